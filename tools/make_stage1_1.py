#!/usr/bin/env python3
"""Builds the first planet stage, "Stage1.1" (Mountain Settlement), and the content it needs.

    python3 tools/make_stage1_1.py [--out-dir content]

One table of paths drives everything, so the roads painted on the ground are the roads the
monsters walk. Writes (standard library only, so the committed output can be remade anywhere):

    textures/Stage1_1Ground.png    the ground picture: grass, rocks, the roads, the ring's clearing,
                                   the trodden ground under the tower places and the hole at the
                                   roads' end
    textures/Stage1_1CoinMask.png  where thrown coins may lie (opaque) and may not (transparent:
                                   the rocks along the top and the hole)
    materials/Stage1_1Ground.json, meshes/Stage1_1Ground.json
    templates/Coin.json, Gem.json
    scenes/Stage1.1.json           the stage scene

The monster templates the waves name come from make_monsters.py.

Stage coordinates: seen from above, the ground is the x-z plane (16 x 9 units around the origin),
+x right, +z up the screen.
"""

import argparse
import json
import math
import os
import random
import sys

import png_file

GROUND_W, GROUND_H = 16.0, 9.0
PX_PER_UNIT = 40
IMG_W, IMG_H = int(GROUND_W * PX_PER_UNIT), int(GROUND_H * PX_PER_UNIT)
MASK_W, MASK_H = 160, 90

RING = (3.0, -0.4)
HOLE = (7.3, -3.7)
EXIT = [RING, (4.4, -1.5), (5.6, -2.2), (6.6, -3.1), HOLE]

# Monster paths: each runs from its carriers' emit point through the gem ring to the hole.
MONSTER_PATHS = {
    "PathNorthWest": [(-6.6, 3.0), (-4.6, 2.5), (-2.6, 3.1), (-0.6, 2.4), (0.9, 1.0), (2.0, 0.1)] + EXIT,
    "PathSouthWest": [(-6.6, -2.6), (-4.8, -1.3), (-2.8, -2.6), (-0.9, -1.9), (1.2, -1.3), (2.1, -0.8)] + EXIT,
    "PathNorth": [(1.8, 3.9), (2.9, 2.9), (2.3, 1.8), (2.9, 0.8)] + EXIT,
}
# The carriers' roads in from beyond the screen to the emit point, and out again.
ENTER_PATHS = {
    "EnterNorthWest": [(-9.8, 3.6), (-8.6, 3.5), (-7.6, 3.2), (-6.6, 3.0)],
    "LeaveNorthWest": [(-6.6, 3.0), (-7.6, 2.5), (-8.6, 2.2), (-9.8, 2.0)],
    "EnterSouthWest": [(-9.8, -3.3), (-8.6, -3.1), (-7.6, -2.8), (-6.6, -2.6)],
    "LeaveSouthWest": [(-6.6, -2.6), (-7.6, -2.0), (-8.6, -1.7), (-9.8, -1.6)],
    "EnterNorth": [(0.6, 5.8), (1.0, 5.1), (1.4, 4.5), (1.8, 3.9)],
    "LeaveNorth": [(1.8, 3.9), (2.5, 4.5), (3.0, 5.1), (3.4, 5.8)],
}
TOWER_PLACES = [(-4.6, 0.6), (-2.0, 1.5), (-1.6, -0.6), (0.4, -3.2), (1.2, 2.9), (4.9, 0.6), (4.4, -3.0),
                (-3.9, -3.6)]
# The research building (template "Tower Brain", tools/make_brain.py), on the grass at the left
# between the two western roads, clear of them and of the tower places, and above the new-enemy
# button that comes up at the middle of the left edge.
BRAIN = (-6.1, 1.5)
DECORATIONS = [("DecoSpaceKiwi", (-5.5, -0.4)), ("DecoSecret", (5.6, 2.6))]

# The balance (measured with the scripted players of debug/Stage11Plans.h; content/README.md has
# the table): nobody building loses during wave 6; the sensible plan of eight towers wins with 5
# gems; the perfect plan keeps all 10, also with 30% more monsters in every wave. The money of a
# wave rises from 100 to 170; each monster kind comes back in a larger wave, the fast waves larger
# (weak but quick monsters) and the slow ones smaller (strong but slow), the boss's wave last and
# largest. The pauses let the money of a wave be spent before the next walks in.
#
# The waves, in order. Each: the monster template, how many, the road, the carrier, the emit
# interval (tenths of a second), the pause before its carrier walks in (seconds, counted from the
# end of the wave before's emitting; the next-wave button cuts it short) and the money its kills
# bring (shared out over its monsters). The last wave's carrier also lets out the boss and further
# monsters on a second road.
class W:
    def __init__(self, template, count, road, carrier, interval, wait, money, boss=None, extra=()):
        self.template, self.count, self.road, self.carrier = template, count, road, carrier
        self.interval, self.wait, self.money, self.boss, self.extra = interval, wait, money, boss, extra


WAVES = [
    W("Monster Red Normal", 4, "NorthWest", "BigDaddyNormal", 7, 1.0, 100),
    W("Monster Blue Normal", 4, "SouthWest", "BigDaddyNormal", 7, 4.0, 100),
    W("Monster Red Normal", 6, "North", "BigDaddyNormal", 6, 4.0, 130),
    W("Monster Red Fast", 10, "North", "BigDaddyFast", 5, 5.0, 130),
    W("Monster Blue Slow", 7, "NorthWest", "BigDaddySlow", 8, 5.0, 140),
    W("Monster Blue Fast", 12, "SouthWest", "BigDaddyFast", 4, 5.0, 140),
    W("Monster Red Slow", 9, "North", "BigDaddySlow", 8, 5.0, 150),
    W("Monster Blue Normal", 13, "NorthWest", "BigDaddyNormal", 5, 5.0, 150),
    W("Monster Red Fast", 15, "SouthWest", "BigDaddyFast", 4, 5.0, 160),
    W("Monster Blue Slow", 12, "North", "BigDaddySlow", 6, 5.0, 160),
    W("Monster Red Normal", 17, "NorthWest", "BigDaddyNormal", 4, 5.0, 170),
    W("Monster Blue Normal", 8, "SouthWest", "BigDaddyNormal", 6, 6.0, 170, boss="Monster Red Boss",
      extra=[(4, "NorthWest")]),
]
# The power-up item one monster of a wave carries (in wave order from the first), so every
# power-up can be met on this stage; made by make_powerups.py. The first is one the player keeps
# and fires (the money rain pours the moment it is caught).
WAVE_ITEMS = ["PowerUpEarthquake", "PowerUpMoneyRain", "PowerUpMeteorShower", "PowerUpSlowCloud",
              "PowerUpStormCloud", "PowerUpTornado", "PowerUpUpgradeAllTowers", "PowerUpMonsterCrasher"]
# The help page of each monster kind the stage shows the first time a wave brings it (the red and
# blue normal ones were met on the tutorial stage).
MONSTER_HELP = {"Monster Red Fast": 0, "Monster Blue Slow": 5, "Monster Blue Fast": 3, "Monster Red Slow": 2}

# The towers the balance was measured with (tools/make_towers.py makes them): the price of each
# level, and per level the weapon's reach (units), power (armour a hit takes) and seconds between
# shots. main() warns when the templates say otherwise: the stage must then be measured again.
BALANCED_WITH = {
    "Red": {"TowerCost": [60, 50, 80, 120], "WeaponRange": [4.2, 4.6, 5.0, 5.4],
            "WeaponMaxPower": [5, 7, 10, 14], "WeaponFiringSpeed": [0.8, 0.7, 0.6, 0.5]},
    "Blue": {"TowerCost": [60, 50, 80, 120], "WeaponRange": [4.0, 4.4, 4.8, 5.2],
             "WeaponMaxPower": [3.5, 5, 7, 10], "WeaponFiringSpeed": [0.6, 0.55, 0.5, 0.45]},
    "RedBlue": {"TowerCost": [100, 80, 120, 160], "WeaponRange": [4.4, 4.8, 5.2, 5.6],
                "WeaponMaxPower": [5, 7, 10, 13], "WeaponFiringSpeed": [0.9, 0.8, 0.7, 0.6]},
}
INIT_MONEY = 100

# The hint script of the stage: the new-enemy button comes up with the help page of each monster
# kind met here for the first time (new_monster_help), and with a power-up's help page the first
# time it is caught. Help pages are numbered as in the encyclopedia; power-ups as
# PowerUpStage::EPowerUp.


def new_monster_help():
    """(wave index, help page) for each kind of MONSTER_HELP at the first wave that brings it."""
    out, seen = [], set()
    for i, w in enumerate(WAVES):
        if w.template in MONSTER_HELP and w.template not in seen:
            seen.add(w.template)
            out.append((i, MONSTER_HELP[w.template]))
    return out


POWER_UP_HELP = [(1, 8), (2, 6), (3, 7), (4, 11), (5, 9), (6, 12), (7, 13), (8, 10)]  # (power-up, help page)


# ---------------------------------------------------------------------------------------------
# Curves: the same piecewise Hermite the game's path spline uses is not needed for painting; a
# Catmull-Rom through the points is within a few pixels of it.

def sample(points, step=0.04):
    out = []
    pts = [points[0]] + list(points) + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        seg = math.dist(p1, p2)
        n = max(2, int(seg / step))
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(points[-1])
    return out


def to_px(x, z, w=IMG_W, h=IMG_H):
    return (x + GROUND_W / 2) / GROUND_W * w, (GROUND_H / 2 - z) / GROUND_H * h


# ---------------------------------------------------------------------------------------------
# Pictures

class Image:
    def __init__(self, w, h, rgba):
        self.w, self.h = w, h
        self.px = [list(rgba) for _ in range(w * h)]

    def over(self, x, y, rgb, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = p[i] * (1 - a) + rgb[i] * a
            p[3] = max(p[3], a)

    def disc(self, cx, cy, r, rgb, a=1.0, soft=1.5):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cov = max(0.0, min(1.0, (r - d) / soft + 0.5))
                self.over(x, y, rgb, a * cov)

    def set_alpha_disc(self, cx, cy, r, alpha):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if 0 <= x < self.w and 0 <= y < self.h and math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                    self.px[y * self.w + x][3] = alpha

    def write(self, path):
        png_file.write_rgba(path, self.w, self.h, self.px)


def rock_line(z):
    """The foot of the rocks along the top edge, in stage units."""
    return lambda x: 3.9 + 0.35 * math.sin(x * 0.9) + 0.2 * math.sin(x * 2.3 + 1.0)


def paint_ground(rng):
    img = Image(IMG_W, IMG_H, (0.0, 0.0, 0.0, 1.0))
    foot = rock_line(0)
    for y in range(IMG_H):
        z = GROUND_H / 2 - (y + 0.5) / PX_PER_UNIT
        for x in range(IMG_W):
            xs = (x + 0.5) / PX_PER_UNIT - GROUND_W / 2
            n = 0.04 * math.sin(xs * 3.1 + z * 1.7) + 0.03 * math.sin(xs * 7.3 - z * 5.1) + rng.uniform(-0.025, 0.025)
            p = img.px[y * IMG_W + x]
            if z > foot(xs) and not (0.2 < xs < 3.6):
                grey = 0.5 + n + 0.08 * math.sin(xs * 5 + z * 9)
                p[0], p[1], p[2] = grey * 0.95, grey * 0.93, grey
            else:
                p[0], p[1], p[2] = 0.30 + n, 0.55 + n * 1.4, 0.22 + n
    # Snow caps on the rocks.
    for cx in (-6.5, -4.0, -1.3, 5.0, 7.0):
        px, py = to_px(cx, 4.55)
        img.disc(px, py, 16, (0.95, 0.96, 1.0), 0.9, 6)
    # Roads: a dark edge under a sandy top, so the path reads at a glance.
    roads = list(MONSTER_PATHS.values()) + [p for k, p in ENTER_PATHS.items() if k.startswith("Enter")]
    for width, rgb in ((0.42, (0.42, 0.30, 0.18)), (0.34, (0.80, 0.66, 0.42))):
        for pts in roads:
            for (x, z) in sample(pts):
                px, py = to_px(x, z)
                img.disc(px, py, width * PX_PER_UNIT, rgb, 1.0, 2.0)
    # The ring's clearing and the hole at the end.
    px, py = to_px(*RING)
    img.disc(px, py, 1.35 * PX_PER_UNIT, (0.62, 0.58, 0.52), 1.0, 3)
    img.disc(px, py, 1.15 * PX_PER_UNIT, (0.78, 0.74, 0.66), 1.0, 3)
    hx, hy = to_px(*HOLE)
    img.disc(hx, hy, 0.6 * PX_PER_UNIT, (0.25, 0.18, 0.12), 1.0, 3)
    img.disc(hx, hy, 0.45 * PX_PER_UNIT, (0.05, 0.03, 0.02), 1.0, 3)
    # Trodden ground where the tower places pop up (their stone pads are objects of their own).
    for (x, z) in TOWER_PLACES:
        px, py = to_px(x, z)
        img.disc(px, py, 0.56 * PX_PER_UNIT, (0.36, 0.42, 0.2), 0.7, 4)
        img.disc(px, py, 0.46 * PX_PER_UNIT, (0.5, 0.45, 0.3), 0.8, 4)
    # Flowers and tufts.
    for _ in range(260):
        x, z = rng.uniform(-7.8, 7.8), rng.uniform(-4.4, 3.6)
        px, py = to_px(x, z)
        col = rng.choice(((0.95, 0.9, 0.35), (0.95, 0.95, 0.95), (0.2, 0.42, 0.15), (0.2, 0.42, 0.15)))
        p = img.px[int(py) * IMG_W + int(px)]
        if p[1] > p[0] + 0.15:
            img.disc(px, py, rng.uniform(1.2, 2.4), col, 0.9, 1)
    return img


def paint_mask():
    img = Image(MASK_W, MASK_H, (1.0, 1.0, 1.0, 1.0))
    foot = rock_line(0)
    for y in range(MASK_H):
        z = GROUND_H / 2 - (y + 0.5) / MASK_H * GROUND_H
        for x in range(MASK_W):
            xs = (x + 0.5) / MASK_W * GROUND_W - GROUND_W / 2
            if z > foot(xs) and not (0.2 < xs < 3.6):
                img.px[y * MASK_W + x][3] = 0.0
    hx, hy = to_px(*HOLE, MASK_W, MASK_H)
    img.set_alpha_disc(hx, hy, 0.7 * MASK_W / GROUND_W, 0.0)
    return img


# ---------------------------------------------------------------------------------------------
# Data

def r3(v):
    return round(v, 4)


# Monsters jump out of their carrier within this many degrees either side of their road's first
# direction, and blend onto the road (growing in meanwhile).
JUMP_SPREAD = 35.0


def path_entry(name, pts, color, jump=False):
    comps = [{"type": "RNS"}]
    if jump:
        # The engine turns (1, 0, 0) by an angle a about the vertical into (cos a, 0, -sin a).
        (x0, z0), (x1, z1) = pts[0], pts[1]
        ahead = math.degrees(math.atan2(-(z1 - z0), x1 - x0))
        comps.append({"type": "MonsterOutAngle", "MonsterOutAngles": [
            {"StartAngle": r3(ahead - JUMP_SPREAD), "EndAngle": r3(ahead + JUMP_SPREAD),
             "StartForce": 0.04, "EndForce": 0.08}]})
    return {"name": name, "components": comps,
            "children": [{"name": "%s_%d" % (name, i), "position": [r3(x), 0, r3(z)]} for i, (x, z) in enumerate(pts)]}


def quad_mesh(w, h):
    hw, hh = w / 2, h / 2
    # Corners top left, top right, bottom right, bottom left (the sprite cells' order), facing +y.
    return {"vertices": [[-hw, 0, hh], [hw, 0, hh], [hw, 0, -hh], [-hw, 0, -hh]],
            "uv": [[0, 1], [1, 1], [1, 0], [0, 0]], "colors": [[1, 1, 1, 1]] * 4, "triangles": [0, 1, 2, 0, 2, 3]}


def sprite_quad(size, cell):
    col, row = cell % 8, cell // 8
    return {"type": "OXT_MeshQuad", "_Axis": "Y_PLUS", "_QuadSize": [size, size],
            "_UVs": [col * 0.125, 1 - (row + 1) * 0.125, 0.125, 0.125]}


def coin_template():
    return {"format": 1, "object": {"name": "Coin", "layer": 13, "components": [
        {"type": "Coin"}, sprite_quad(0.45, 1), {"type": "MeshRenderer", "material": "SpriteAtlas"},
        {"type": "SphereCollider", "radius": 0.3, "isTrigger": True}]}}


def gem_template():
    return {"format": 1, "object": {"name": "Gem", "layer": 13, "components": [
        {"type": "Gem"}, {"type": "GemLikeCoin", "enabled": False}, sprite_quad(0.5, 7),
        {"type": "MeshRenderer", "material": "SpriteAtlas"}],
        "children": [{"name": "Shine", "position": [0.08, 0.01, 0.1], "components": [
            sprite_quad(0.35, 18), {"type": "MeshRenderer", "material": "SpriteAtlas"},
            {"type": "ItemBlinking", "_TimeFadeIn": 0.4, "_TimeActive": 0.3, "_TimeFadeOut": 0.6}]}]}}


def wave_entry(i, w):
    wave = {"type": "Wave", "MonstersToSpawn": w.template, "NumMonstersToSpawn": w.count,
            "MonstersPath": "Path" + w.road, "WavePathEnter": "Enter" + w.road, "WavePathLeave": "Leave" + w.road,
            "MonstersDaddy": w.carrier, "TimeBtwEmitMonsters": w.interval, "WaitTimeToMove": w.wait,
            "WaveDestroyMoney": w.money}
    if w.boss:
        wave["MonstersBoss"] = w.boss
    if w.extra:
        wave["_ExtraWaves"] = [{"_MonstersPath": "Path" + road, "_NumMonsters": n} for (n, road) in w.extra]
    if i < len(WAVE_ITEMS):
        wave["PowerUp"] = WAVE_ITEMS[i]
    return {"name": "Wave%d" % (i + 1), "components": [wave]}


def scene():
    objects = [
        # The stage camera draws everything but the in-stage GUI's layers (5, 8, 9) and the curtain's (31).
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": GROUND_H / 2, "clearFlags": 2,
                         "backgroundColor": [0.1, 0.12, 0.1, 1], "nearClipPlane": 0.3, "farClipPlane": 40,
                         "cullingMask": 0x7FFFFFFF & ~((1 << 5) | (1 << 8) | (1 << 9))},
                        # The opening flight: from a close look at the gem ring out to the whole stage.
                        {"type": "CameraStageEnter", "_MoveFrom": [RING[0] * 0.6, 20, RING[1] * 0.6],
                         "_MoveTo": [0, 20, 0], "_StartFov": GROUND_H / 4, "_EndFov": GROUND_H / 2,
                         "_ShowTime": 2.0}]},
        {"name": "GameplayInput", "components": [{"type": "GameplayInput"}]},
        {"name": "LogicManager", "components": [{"type": "LogicManager"}]},
        {"name": "Ground", "layer": 10,
         "components": [{"type": "MeshFilter", "mesh": "Stage1_1Ground"},
                        {"type": "MeshRenderer", "material": "Stage1_1Ground"},
                        {"type": "MeshCollider"},
                        {"type": "Level", "defaultWavePathIn": "EnterNorthWest", "defaultWavePathOut": "LeaveNorthWest",
                         "defaultMonstersPath": "PathNorthWest", "MaskForCoins": "Stage1_1CoinMask",
                         "initMoney": INIT_MONEY,
                         "m_tAvailableTowers": ["Tower Red", "Tower Blue", "Tower RedBlue"]},
                        {"type": "Drag"}],
         "children": [{"name": "GemsPool", "position": [RING[0], 0.2, RING[1]],
                       "components": [{"type": "GemsPool", "PoolGem": "Gem", "GemsNum": 10,
                                                     "_SfxGemsTaken": ["GemTaken%d" % i for i in range(10)]}],
                       # One sound per gem taken, each a little higher than the one before.
                       # The money, in the middle of the ring, lying flat under the camera.
                       "children": [{"name": "MoneyText", "template": "GuiText", "layer": 0,
                                     "position": [0, 0.1, 0], "rotation": [90, 0, 0],
                                     "components": [{"type": "TextMesh", "text": "0", "fontSize": 40,
                                                     "characterSize": 0.14, "color": [1, 0.86, 0.4, 1]},
                                                    {"type": "GUITextShadow", "_Offset": [0.02, -0.02, 0.01]}]}] +
                                    [{"name": "GemTaken%d" % i, "components": [
                           {"type": "AudioSource", "clip": "sfx/GEM_TAKE_MONSTER", "playOnAwake": False, "volume": 0.8,
                            "pitch": r3(1.0 + 0.06 * i)}]} for i in range(10)]}]},
        {"name": "GameStatus", "components": [{"type": "GameStatus"}]},
        {"name": "MonsterManager", "components": [{"type": "MonsterManager"}]},
        {"name": "CoinsManager", "components": [{"type": "CoinsManager", "_LevelCoin": "Coin",
                                                 "_CoinsParent": "Coins", "_PowerUpsParent": "PowerUps"}]},
        {"name": "Coins"},
        {"name": "PowerUps"},
        {"name": "SpriteManager", "components": [{"type": "MeshRenderer", "material": "SpriteAtlas"},
                                                 {"type": "SpriteManager", "SpritesNumber": 400, "Zaczepienie": "Center",
                                                  "_CellTable": "SpriteAtlas"}]},
        {"name": "BulletsSpriteManager", "template": "BulletsSpriteManager"},
        {"name": "FxManager", "template": "FxManager"},
        {"name": "SoundManager", "template": "SoundManager"},
        {"name": "Music", "template": "Music_Stage"},
        {"name": "PowerUpManager", "components": [{"type": "PowerUpManager", "_FxEarthQuake": "FxEarthquakeRumble"}]},
    ]
    colours = {"PathNorthWest": [1, 0.9, 0.3, 1], "PathSouthWest": [0.3, 1, 0.9, 1], "PathNorth": [1, 0.5, 1, 1]}
    for name, pts in MONSTER_PATHS.items():
        objects.append(path_entry(name, pts, colours[name], jump=True))
    for name, pts in ENTER_PATHS.items():
        objects.append(path_entry(name, pts, [1, 1, 1, 1]))
    waves = [wave_entry(i, w) for i, w in enumerate(WAVES)]
    objects.append({"name": "WaveManager", "components": [{"type": "WaveManager"}], "children": waves})
    # The tower places (template "TowerPlace", tools/make_towers.py) pop up one after another once
    # the camera's opening move has ended; placed towers become children of the tower manager.
    objects.append({"name": "TowerPlaceManager", "components": [{"type": "TowerPlaceManager", "_TimeSinglePopUp": 0.2}],
                    "children": [{"name": "TowerPlace%d" % (i + 1), "template": "TowerPlace", "position": [x, 0.05, z]}
                                 for i, (x, z) in enumerate(TOWER_PLACES)]})
    objects.append({"name": "TowerManager", "components": [{"type": "TowerManager"}]})
    objects.append({"name": "TowerBrain", "template": "Tower Brain", "position": [BRAIN[0], 0.1, BRAIN[1]]})
    objects.append({"name": "Hints", "components": [{
        "type": "Tutorial",
        "_TutorialWaveActivated": [{"_WaveIndex": w, "_HelpID": h} for w, h in new_monster_help()],
        "_TutorialCatchPowerup": [{"_PowerUpID": p, "_HelpID": h} for p, h in POWER_UP_HELP]}]})
    objects.append({"name": "Decorations", "children": [
        {"name": name, "template": name, "position": [x, 0.15, z]} for name, (x, z) in DECORATIONS]})
    return {"format": 1, "objects": objects}


def component(data, kind):
    return next((c for c in data["object"]["components"] if c["type"] == kind), {})


def balance_differences(content):
    """What the tower templates in content say otherwise than BALANCED_WITH, one line each."""
    out = []
    for kind, numbers in BALANCED_WITH.items():
        try:
            with open(os.path.join(content, "templates", "Tower %s.json" % kind)) as f:
                tower = component(json.load(f), "Tower")
            found = {"TowerCost": tower.get("TowerCost")}
            for level in range(4):
                with open(os.path.join(content, "templates", "Tower%sWeapon%d.json" % (kind, level))) as f:
                    weapon = component(json.load(f), "TowerWeapon")
                for key in ("WeaponRange", "WeaponMaxPower", "WeaponFiringSpeed"):
                    found.setdefault(key, []).append(weapon.get(key))
        except (OSError, ValueError, KeyError) as e:
            out.append("Tower %s: cannot be read (%s)" % (kind, e))
            continue
        for key, want in numbers.items():
            if found.get(key) != want:
                out.append("Tower %s: %s is %s, the balance was measured with %s" % (kind, key, found.get(key), want))
    return out


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    out = args.out_dir
    for sub in ("textures", "materials", "meshes", "templates", "scenes"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    rng = random.Random(11)
    paint_ground(rng).write(os.path.join(out, "textures", "Stage1_1Ground.png"))
    paint_mask().write(os.path.join(out, "textures", "Stage1_1CoinMask.png"))
    write_json(os.path.join(out, "materials", "Stage1_1Ground.json"),
               {"mainTexture": "Stage1_1Ground", "blend": "Opaque", "renderQueue": 1000})
    ground = quad_mesh(GROUND_W, GROUND_H)
    write_json(os.path.join(out, "meshes", "Stage1_1Ground.json"), ground)
    write_json(os.path.join(out, "templates", "Coin.json"), coin_template())
    write_json(os.path.join(out, "templates", "Gem.json"), gem_template())
    write_json(os.path.join(out, "scenes", "Stage1.1.json"), scene())
    for line in balance_differences(out):
        print("make_stage1_1: warning: %s; measure Stage1.1's balance again (content/README.md)" % line,
              file=sys.stderr)


if __name__ == "__main__":
    main()
