#!/usr/bin/env python3
"""Draws the towers and writes their templates.

    python3 tools/make_towers.py [--out-dir content]

Every tower kind has four levels. A tower is seen from above: a stone base whose rim carries the
kind's colour and one gold stud per level gained, and on it (the animated joint) a gem whose spikes
grow with the level (0, 4, 6, 8 spikes; gold tips at the top level), with an eye that glances about
and a lid that shuts it while the tower sleeps. Colour tells the kind at a glance: red towers are
crimson, blue ones azure, red-blue ones split red and blue.

Writes, under the content folder (standard library only, fixed output):
  textures/Tower*.png        bases, gems, eye and lids, the construction sheet (4 x 4 frames, one
                             row per colour), the range discs, the firing-bar sheets, the medals
  materials/Tower*.json      their materials
  animations/Tower*.json     the body clips: shoot, idle, sleep (their lengths drive the towers'
                             animation timing) and the construction site's "idle" clip
  templates/Tower *.json     the towers ("Tower Red", "Tower Blue", "Tower RedBlue"), and per kind
                             and level their body and weapon (with its projectile); the construction site
                             "TowerSite", the medals "TowerMedals" and the tower place "TowerPlace"

The numbers below are a first guess that makes Stage1.1 winnable with sensible placement and lost
when idle (measured by tests/towers/Stage11BalanceTest.cpp); balancing them is a later task.

    kind      price  upgrades      reload s             range diameter     power
    red        60    50  80 120    0.8  0.7  0.6  0.5    4.2 4.6 5.0 5.4    5    7  10  14
    blue       60    50  80 120    0.6  0.55 0.5  0.45   4.0 4.4 4.8 5.2    3.5  5   7  10
    red-blue  100    80 120 160    0.9  0.8  0.7  0.6    4.4 4.8 5.2 5.6    5    7  10  13

Measured with them and the projectiles of SHOTS (any seed; the stage's waves do not depend on it):
nobody building loses with all 10 lives gone; the test's player (eight towers bought from the
tapped coins in a fixed order, spare money into upgrades) wins with 6 lives left, 27 monsters
killed.
"""

import argparse
import json
import math
import os

import content_ids

import painter

# ---------------------------------------------------------------------------------------------
# The kinds and their numbers.

# Tower::ETowerType names.
RED, BLUE, RED_BLUE = "TOWER_RED", "TOWER_BLUE", "TOWER_RED_BLUE"
# SoundManager and FxManager ids are written by name; checked against the code's lists.
SFX = content_ids.sound_names()
FX = content_ids.fx_names()

KINDS = {
    "Red": {
        "type": RED, "cost": [60, 50, 80, 120],
        "reload": [0.8, 0.7, 0.6, 0.5], "range": [4.2, 4.6, 5.0, 5.4], "power": [5, 7, 10, 14],
        "sfx": "TOWER_SHOOT_RED_SLOW", "site_fx": "FX_UNDERCONSTRACTION_RED",
        "fire": ["RED_FIRE"] * 4, "hit": ["RED_HIT", "RED_LV2_HIT", "RED_LV3_HIT", "RED_LV4_HIT"],
        "gem": [(1.0, 0.45, 0.4), (0.85, 0.1, 0.12), (0.45, 0.02, 0.05)],
        "rim": (0.75, 0.18, 0.15),
    },
    "Blue": {
        "type": BLUE, "cost": [60, 50, 80, 120],
        "reload": [0.6, 0.55, 0.5, 0.45], "range": [4.0, 4.4, 4.8, 5.2], "power": [3.5, 5, 7, 10],
        "sfx": "TOWER_SHOOT_BLUE_V_FAST", "site_fx": "FX_UNDERCONSTRACTION_BLUE",
        "fire": ["BLUE_FIRE", "BLUE_LV2_FIRE", "BLUE_LV3_FIRE", "BLUE_LV4_FIRE"], "hit": ["BLUE_HIT"] * 4,
        "gem": [(0.5, 0.85, 1.0), (0.1, 0.45, 0.95), (0.03, 0.15, 0.5)],
        "rim": (0.15, 0.4, 0.85),
    },
    "RedBlue": {
        "type": RED_BLUE, "cost": [100, 80, 120, 160],
        "reload": [0.9, 0.8, 0.7, 0.6], "range": [4.4, 4.8, 5.2, 5.6], "power": [5, 7, 10, 13],
        "sfx": "TOWER_SHOOT_RED_BLUE", "site_fx": "FX_UNDERCONSTRACTION_RED_BLUE",
        "fire": ["RB_FIRE", "RB_LV2_FIRE", "RB_LV3_FIRE", "RB_LV4_FIRE"], "hit": ["RB_HIT"] * 4,
        "gem": None,  # split: the red gem on the left, the blue one on the right
        "rim": (0.6, 0.25, 0.7),
    },
}
# The special kinds. Their gems are drawn in their own style; their weapons carry their own
# numbers (a general's are buff factors, the coin tower's power is its share of the money).
KINDS.update({
    "General": {
        "type": RED_BLUE, "cls": "TowerGeneral", "name": "Tower General", "cost": [150, 100, 150, 200],
        "reload": [0.9, 0.85, 0.8, 0.75], "range": [5.0, 5.8, 6.6, 7.4], "power": [1.2, 1.3, 1.4, 1.5],
        "slow_time": [1.0] * 4, "scale_range": [1.1, 1.15, 1.2, 1.25],
        "sfx": "TOWER_DROP", "site_fx": "FX_UNDERCONSTRACTION_RED_BLUE", "fire": ["NONE"] * 4, "shot": None,
        "gem": [(0.75, 0.8, 0.45), (0.42, 0.48, 0.2), (0.2, 0.24, 0.08)], "rim": (0.8, 0.62, 0.2),
        "style": "general",
    },
    "DropCoins": {
        "type": RED_BLUE, "cls": "TowerDropCoins", "name": "Tower Drop Coins", "cost": [120, 80, 120, 160],
        "reload": [1.0] * 4, "range": [2.0] * 4, "power": [0.1, 0.12, 0.14, 0.16],
        "sfx": "TOWER_DROP", "site_fx": "FX_UNDERCONSTRACTION_RED_BLUE", "fire": ["NONE"] * 4, "shot": None,
        "gem": [(1.0, 0.95, 0.6), (0.95, 0.72, 0.15), (0.55, 0.35, 0.05)], "rim": (0.9, 0.7, 0.15),
        "style": "coin", "offset": [0, 0.3, 0.45],
    },
    "RedLob": {
        "type": RED, "cls": "TowerRedLob", "name": "Tower Red Lob", "cost": [120, 90, 130, 180],
        "reload": [1.6, 1.5, 1.4, 1.3], "range": [5.0, 5.5, 6.0, 6.5], "power": [8, 11, 15, 20],
        "sfx": "TOWER_SHOOT_RED_GASS", "site_fx": "FX_UNDERCONSTRACTION_RED",
        "fire": ["RED_FIRE"] * 4, "hit": ["RED_HIT", "RED_LV2_HIT", "RED_LV3_HIT", "RED_LV4_HIT"],
        "gem": [(0.5, 0.45, 0.45), (0.22, 0.2, 0.22), (0.06, 0.05, 0.06)], "rim": (0.65, 0.12, 0.1),
        "style": "mortar",
    },
    "Slow": {
        "type": RED, "cls": "TowerRedSlow", "name": "Tower Slow", "cost": [80, 60, 90, 130],
        "reload": [1.0, 0.95, 0.9, 0.85], "range": [4.0, 4.4, 4.8, 5.2], "power": [2, 3, 4, 5],
        "slow": [40, 45, 50, 55], "slow_time": [2.0, 2.2, 2.4, 2.6],
        "sfx": "TOWER_SHOOT_RED_SLOW", "site_fx": "FX_UNDERCONSTRACTION_RED",
        "fire": ["RED_FIRE"] * 4, "hit": ["SLOW_HIT"] * 4,
        "gem": [(1.0, 0.7, 0.75), (0.85, 0.3, 0.45), (0.45, 0.08, 0.2)], "rim": (0.85, 0.35, 0.5),
        "style": "swirl",
    },
    "Laser": {
        "type": BLUE, "cls": "TowerLaser", "name": "Tower Laser", "cost": [140, 100, 150, 200],
        "reload": [2.0, 1.8, 1.6, 1.4], "range": [5.0, 5.5, 6.0, 6.5], "power": [6, 8, 11, 15],
        "sfx": "TOWER_SHOOT_BLUE_LASER", "site_fx": "FX_UNDERCONSTRACTION_BLUE",
        "fire": ["LASER_FIRE"] * 4, "hit": ["BLUE_HIT"] * 4,
        "gem": [(0.75, 1.0, 1.0), (0.2, 0.85, 0.95), (0.02, 0.3, 0.45)], "rim": (0.1, 0.6, 0.7),
        "style": "lens",
    },
    "Twin": {
        "type": RED, "cls": "TowerTwin", "name": "Tower Twin", "cost": [90, 70, 100, 140],
        "reload": [2.0, 1.8, 1.6, 1.4], "range": [3.0, 3.3, 3.6, 3.9], "power": [0.3, 0.4, 0.55, 0.7],
        "sfx": "TOWER_SHOOT_TWIN", "site_fx": "FX_UNDERCONSTRACTION_RED",
        "fire": ["RED_FIRE"] * 4, "hit": ["RED_HIT"] * 4,
        "gem": [(1.0, 0.75, 0.55), (0.9, 0.35, 0.2), (0.5, 0.12, 0.06)], "rim": (0.85, 0.3, 0.15),
        "style": "twin",
    },
})
BASE_KINDS = ("Red", "Blue", "RedBlue")
LEVELS = 4
SPIKES = [0, 4, 6, 8]
# The body grows a little with the level; the gem sits on the joint the clips animate.
BODY_SCALE = [0.9, 0.97, 1.04, 1.12]
# Heights above the tower's root, so parts draw in order seen from above.
Y_DISC, Y_BASE, Y_GEM, Y_EYE, Y_LID, Y_BAR = -0.08, 0.02, 0.05, 0.08, 0.09, 0.1

GOLD = (1.0, 0.82, 0.25)
WHITE = (1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0)
STONE = (0.62, 0.6, 0.56)


# ---------------------------------------------------------------------------------------------
# The painter (tools/painter.py): shapes in pixel coordinates (y down).

Canvas = painter.Canvas
mix = painter.mix
radial = painter.radial


# ---------------------------------------------------------------------------------------------
# Pictures (128-pixel bodies: the quad spans one unit at body scale 1)

def paint_base(kind, level):
    c = Canvas(128, 128)
    rim = KINDS[kind]["rim"]
    c.circle(64, 67, 58, mix(STONE, BLACK, 0.7), 0.55)                      # shadow
    c.circle(64, 64, 58, mix(rim, BLACK, 0.35))                              # coloured rim
    c.circle(64, 64, 54, rim, shade=radial(64, 64, 54, mix(rim, WHITE, 0.35), mix(rim, BLACK, 0.3)))
    c.circle(64, 64, 45, mix(STONE, BLACK, 0.4))
    c.circle(64, 64, 43, STONE, shade=radial(64, 64, 43, mix(STONE, WHITE, 0.4), mix(STONE, BLACK, 0.25)))
    for i in range(8):                                                        # stone joints
        a = math.radians(22.5 + i * 45)
        c.line(64 + 30 * math.cos(a), 64 + 30 * math.sin(a), 64 + 43 * math.cos(a), 64 + 43 * math.sin(a),
               1.6, mix(STONE, BLACK, 0.45), 0.8)
    for i in range(level):                                                    # a gold stud per level
        a = math.radians(-90 + (i - (level - 1) / 2.0) * 28)
        x, y = 64 + 50 * math.cos(a), 64 + 50 * math.sin(a)
        c.circle(x, y + 1, 6, mix(GOLD, BLACK, 0.6))
        c.circle(x, y, 5.5, GOLD, shade=radial(x, y, 5.5, (1.0, 0.97, 0.75), (0.8, 0.55, 0.1)))
    return c


def gem_colours(kind, left):
    if kind == "RedBlue":
        return KINDS["Red"]["gem"] if left else KINDS["Blue"]["gem"]
    return KINDS[kind]["gem"]


def paint_emblem(c, kind, level, r):
    """The special kinds' tops: a general's star, the coin tower's coin, the mortar's barrel, the
    slowing tower's swirl, the laser's lens."""
    hi, mid, lo = KINDS[kind]["gem"]
    style = KINDS[kind]["style"]
    c.circle(64, 64, r, mid, shade=radial(64, 64, r, hi, lo))
    if style == "general":
        c.star(64, 64, r * 0.85, r * 0.38, 5, GOLD, shade=radial(64, 64, r * 0.85, (1.0, 0.97, 0.7), (0.75, 0.5, 0.1)))
        for i in range(level):                                   # chevrons of rank
            y = 64 + r * 0.55 + i * 5 - level * 2.5
            c.line(64 - 12, y - 4, 64, y + 2, 3, GOLD)
            c.line(64, y + 2, 64 + 12, y - 4, 3, GOLD)
    elif style == "coin":
        c.ring(64, 64, r * 0.8, r * 0.66, mix(lo, BLACK, 0.2), 0.8)
        c.rect(64 - 3, 64 - r * 0.45, 64 + 3, 64 + r * 0.45, mix(lo, BLACK, 0.3))
        c.ring(64, 64 - 6, 9, 5, mix(lo, BLACK, 0.3))
        c.ring(64, 64 + 6, 9, 5, mix(lo, BLACK, 0.3))
    elif style == "mortar":
        c.circle(64, 64, r * 0.72, (0.05, 0.04, 0.05))          # the barrel's mouth
        c.ring(64, 64, r * 0.78, r * 0.66, (0.6, 0.15, 0.1))
        c.circle(64, 64, r * 0.4, (0.35, 0.08, 0.05), 0.8)
    elif style == "swirl":
        for arm in range(3):
            for i in range(24):
                t = i / 23.0
                a = math.radians(arm * 120 + t * 300)
                rr = r * (0.15 + 0.7 * t)
                c.circle(64 + rr * math.cos(a), 64 + rr * math.sin(a), 2.6 - 1.2 * t, (1.0, 0.95, 1.0), 0.85)
    elif style == "twin":                                      # two linked sparks
        c.line(64 - r * 0.42, 64, 64 + r * 0.42, 64, 4, (1.0, 0.9, 0.7), 0.9)
        for sx in (-1, 1):
            c.circle(64 + sx * r * 0.42, 64, r * 0.26, (1.0, 0.95, 0.85), 0.95)
            c.ring(64 + sx * r * 0.42, 64, r * 0.34, r * 0.26, (1.0, 0.4, 0.2), 0.8)
    elif style == "lens":
        for k, a in ((0.8, 0.5), (0.6, 0.65), (0.4, 0.8)):
            c.ring(64, 64, r * k + 1.5, r * k - 1.5, WHITE, a)
        c.circle(64, 64, r * 0.22, (0.9, 1.0, 1.0))


def paint_gem(kind, level):
    c = Canvas(128, 128)
    spikes = SPIKES[level]
    r = 30 + 2 * level
    if "style" in KINDS[kind]:
        for i in range(spikes):                                  # the level's spikes, in the rim colour
            a = math.radians(-90 + i * 360.0 / spikes)
            ox, oy = 64 + (r + 14) * math.cos(a), 64 + (r + 14) * math.sin(a)
            bx, by = 8 * math.cos(a + math.pi / 2), 8 * math.sin(a + math.pi / 2)
            base = (64 + (r - 4) * math.cos(a), 64 + (r - 4) * math.sin(a))
            c.polygon([(base[0] + bx, base[1] + by), (ox, oy), (base[0] - bx, base[1] - by)],
                      mix(KINDS[kind]["rim"], BLACK, 0.15))
            if level == LEVELS - 1:
                c.circle(ox, oy, 4, GOLD)
        paint_emblem(c, kind, level, r)
        c.circle(64 - r * 0.4, 64 - r * 0.45, r * 0.2, WHITE, 0.45)
        c.ring(64, 64, r + 1.5, r - 1.0, mix(KINDS[kind]["gem"][2], BLACK, 0.4), 0.8)
        return c
    if spikes:
        tip = GOLD if level == LEVELS - 1 else None
        for i in range(spikes):
            a = math.radians(-90 + i * 360.0 / spikes)
            left = math.cos(a) < 0 or (abs(math.cos(a)) < 1e-6 and i == 0)
            hi, mid, lo = gem_colours(kind, left)
            ox, oy = 64 + (r + 16) * math.cos(a), 64 + (r + 16) * math.sin(a)
            side = math.radians(90)
            bx, by = 9 * math.cos(a + side), 9 * math.sin(a + side)
            base = (64 + (r - 4) * math.cos(a), 64 + (r - 4) * math.sin(a))
            c.polygon([(base[0] + bx, base[1] + by), (ox, oy), (base[0] - bx, base[1] - by)], mix(mid, BLACK, 0.15))
            if tip:
                c.circle(ox, oy, 4, tip)
    if kind == "RedBlue":
        for left in (True, False):
            hi, mid, lo = gem_colours(kind, left)
            sign = -1 if left else 1
            c.shape(lambda x, y, s=sign: (x - 64) ** 2 + (y - 64) ** 2 <= r * r and (x - 64) * s >= 0,
                    (64 - r, 64 - r, 64 + r, 64 + r), mid, shade=radial(64, 64, r, hi, lo))
        c.line(64, 64 - r, 64, 64 + r, 2.5, (0.95, 0.9, 1.0), 0.9)
    else:
        hi, mid, lo = gem_colours(kind, True)
        c.circle(64, 64, r, mid, shade=radial(64, 64, r, hi, lo))
    # Facets and a highlight.
    for i in range(6):
        a = math.radians(i * 60)
        c.line(64, 64, 64 + r * 0.95 * math.cos(a), 64 + r * 0.95 * math.sin(a), 1.2, WHITE, 0.18)
    c.circle(64 - r * 0.4, 64 - r * 0.45, r * 0.22, WHITE, 0.55)
    c.ring(64, 64, r + 1.5, r - 1.0, mix(gem_colours(kind, True)[2], BLACK, 0.4), 0.8)
    return c


def paint_eye():
    c = Canvas(64, 64)
    c.circle(32, 32, 26, mix(BLACK, WHITE, 0.15))
    c.circle(32, 32, 24, WHITE, shade=radial(32, 32, 24, WHITE, (0.82, 0.84, 0.9)))
    c.circle(32, 33, 12, (0.12, 0.1, 0.08))
    c.circle(27, 27, 4.5, WHITE, 0.9)
    return c


def paint_lid(kind):
    c = Canvas(64, 64)
    hi, mid, lo = gem_colours(kind, True) if kind != "RedBlue" else ((0.8, 0.5, 0.9), (0.55, 0.25, 0.65), (0.3, 0.1, 0.4))
    if "style" in KINDS[kind]:
        hi, mid, lo = KINDS[kind]["gem"]
    c.circle(32, 32, 27, mid, shade=radial(32, 32, 27, hi, lo))
    # The shut eye: a sleepy arc with lashes.
    for i in range(17):
        t = i / 16.0
        a = math.radians(200 + 140 * t)
        x, y = 32 + 16 * math.cos(a), 26 - 12 * math.sin(a)
        c.circle(x, y, 2.2, (0.1, 0.05, 0.08))
    for k in (-10, 0, 10):
        c.line(32 + k, 37, 32 + k * 1.3, 44, 2.0, (0.1, 0.05, 0.08))
    return c


def paint_site():
    """4 x 4 frames of 128 px: columns are the four construction steps; rows from the top: red,
    blue, (unused), red-blue (the tower sets the row by colour)."""
    c = Canvas(512, 512)
    rows = [KINDS["Red"]["rim"], KINDS["Blue"]["rim"], (0.5, 0.5, 0.5), KINDS["RedBlue"]["rim"]]  # by type
    wood = (0.62, 0.43, 0.22)
    for row, colour in enumerate(rows):
        for step in range(4):
            ox, oy = step * 128, row * 128
            cx, cy = ox + 64, oy + 64
            c.circle(cx, cy + 3, 54, BLACK, 0.35)
            c.circle(cx, cy, 52, (0.55, 0.48, 0.38))                         # dug ground
            c.ring(cx, cy, 52, 47, colour, 0.85)                              # marked out in colour
            for i in range(10):                                              # foundation stones
                a = math.radians(i * 36)
                x, y = cx + 40 * math.cos(a), cy + 40 * math.sin(a)
                c.circle(x, y, 8, mix(STONE, BLACK, 0.2))
                c.circle(x - 1, y - 1, 6.5, STONE)
            if step >= 1:                                                    # scaffold poles
                for dx, dy in ((-30, -30), (30, -30), (30, 30), (-30, 30)):
                    c.circle(cx + dx, cy + dy, 6, mix(wood, BLACK, 0.3))
                    c.circle(cx + dx, cy + dy, 4.5, wood)
                for (ax, ay), (bx, by) in (((-30, -30), (30, -30)), ((30, -30), (30, 30)),
                                          ((30, 30), (-30, 30)), ((-30, 30), (-30, -30))):
                    c.line(cx + ax, cy + ay, cx + bx, cy + by, 3.5, wood, 0.9)
            if step >= 2:                                                    # the wall rising in colour
                c.ring(cx, cy, 26, 17, mix(colour, STONE, 0.3))
                c.ring(cx, cy, 26, 24, mix(colour, BLACK, 0.3), 0.8)
            if step >= 3:                                                    # the seed gem glows
                c.circle(cx, cy, 14, mix(colour, WHITE, 0.55), 0.6)
                c.circle(cx, cy, 9, mix(colour, WHITE, 0.2))
                c.circle(cx - 3, cy - 3, 3, WHITE, 0.8)
            for i in range(step + 1):                                        # progress pips
                c.circle(ox + 20 + i * 10, oy + 116, 3.5, GOLD)
    return c


def paint_disc(colour, fill_alpha, ring_alpha):
    c = Canvas(256, 256)
    c.circle(128, 128, 126, colour, fill_alpha)
    c.ring(128, 128, 127, 119, colour, ring_alpha)
    c.ring(128, 128, 116, 113, WHITE, ring_alpha * 0.35)
    return c


def paint_bar(ready):
    """A 4 x 2 sheet of 64 x 16 frames: frame n at column n % 4, row n // 4 counted from the
    bottom. Loading: the bar fills over the eight frames; ready: a glow runs along the full bar."""
    c = Canvas(256, 32)
    for n in range(8):
        col, row = n % 4, n // 4
        ox, oy = col * 64, (1 - row) * 16            # rows counted from the bottom of the picture
        c.rect(ox + 2, oy + 3, ox + 62, oy + 13, (0.08, 0.06, 0.05), 0.85)
        if ready:
            c.rect(ox + 4, oy + 5, ox + 60, oy + 11, (0.35, 0.95, 0.35))
            gx = ox + 4 + (n + 0.5) * 56 / 8.0
            c.shape(lambda x, y, g=gx: abs(x - g) < 7, (ox + 4, oy + 5, ox + 60, oy + 11), WHITE, 0.7)
        else:
            fill = 56 * n / 7.0
            if fill > 0:
                c.rect(ox + 4, oy + 5, ox + 4 + fill, oy + 11, (1.0, 0.72, 0.2))
    return c


def paint_place():
    """A tower place: a ring of stones around a flat slab, with a soft golden edge that says a tower
    may stand here."""
    c = Canvas(128, 128)
    c.circle(64, 66, 56, BLACK, 0.3)
    c.ring(64, 64, 58, 50, GOLD, 0.55)
    c.circle(64, 64, 50, mix(STONE, BLACK, 0.35))
    c.circle(64, 64, 47, STONE, shade=radial(64, 64, 47, mix(STONE, WHITE, 0.35), mix(STONE, BLACK, 0.2)))
    for i in range(12):
        a = math.radians(i * 30 + 15)
        x, y = 64 + 40 * math.cos(a), 64 + 40 * math.sin(a)
        c.circle(x, y + 1, 7, mix(STONE, BLACK, 0.5))
        c.circle(x, y, 6, mix(STONE, WHITE, 0.15))
    c.circle(64, 64, 24, mix(STONE, BLACK, 0.15), 0.6)
    return c


def paint_medals():
    c = Canvas(64, 64)
    for dx in (-12, 12):
        c.polygon([(32 + dx - 6, 6), (32 + dx + 6, 6), (32 + dx + 3, 30), (32 + dx - 3, 30)], (0.8, 0.15, 0.15))
        c.star(32 + dx, 40, 13, 6, 5, GOLD, shade=radial(32 + dx, 40, 13, (1.0, 0.97, 0.7), (0.8, 0.5, 0.1)))
    return c


# ---------------------------------------------------------------------------------------------
# Data

def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def quad(name, material, y, scale, position_xz=(0.0, 0.0), children=None, extra=None):
    o = {"name": name, "position": [position_xz[0], y, position_xz[1]], "rotation": [90, 0, 0], "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": material}]}
    if extra:
        o["components"] += extra
    if children:
        o["children"] = children
    return o


def clip(name, length, curves, file_name=None):
    return {"format": 1, "name": name, "length": length, "wrapMode": "Once", "frameRate": 30, "curves": curves}


def body_template(kind, level):
    s = BODY_SCALE[level]
    gem = quad("Gem", "TowerGem%s%d" % (kind, level), 0.0, 1.0)
    eye = quad("Eye", "TowerEye", Y_EYE - Y_GEM, 0.28)
    lid = quad("Lid", "TowerLid%s" % kind, Y_LID - Y_GEM, 0.31)
    joint2 = {"name": "joint2", "children": [eye, lid]}
    joint1 = {"name": "joint1", "position": [0, Y_GEM, 0], "children": [gem, joint2]}
    bar = quad("Bar", "TowerBar", Y_BAR, [0.7, 0.16, 1], (0.0, -0.58))
    return {"format": 1, "object": {
        "name": "Tower%sBody%d" % (kind, level), "scale": s,
        "components": [
            {"type": "Animation", "clips": ["TowerShoot", "TowerIdle", "TowerSleep"], "playAutomatically": False},
            {"type": "TowerAnimation", "_FiringBar": [{
                "_NumRows": 2, "_NumColumns": 4, "_FiringBar": "Bar", "_LoadingTexture": "TowerBarLoading",
                "_ReadyTexture": "TowerBarReady", "_AnimReadySpeed": 0.12}]}],
        "children": [quad("Base", "TowerBase%s%d" % (kind, level), Y_BASE, 1.0), joint1, bar]}}


# The projectile of each level and the weapon's numbers that shape it (tools/make_bullets.py draws
# the projectiles): BulletSpeed (units a second; a mortar's flight seconds), BulletActiveTime (an
# explosion's or a ray's seconds; 0 for a plain hit), BulletScaleRadius (the explosion's growth),
# Slow (the speed left to a slowed monster, percent), SlowTime (seconds) and the shoot offset (a
# red-blue ray's red half starts there, its blue half at the mirror image).
SHOTS = {
    "Red": {"bullet": ["Bullet Red"] * 4, "speed": 8.0, "active": 0.25, "scale": [0.8, 0.9, 1.0, 1.1],
            "slow": 100, "slow_time": 0.0, "offset": [0, 0.3, 0]},
    "Blue": {"bullet": ["Bullet Blue", "Bullet Blue", "Bullet Blue Instant", "Bullet Blue Sniper"], "speed": 11.0,
             "active": 0.0, "scale": [1.0] * 4, "slow": 75, "slow_time": 0.5, "offset": [0, 0.3, 0]},
    "RedBlue": {"bullet": ["Bullet RedBlue", "Bullet RedBlue", "Bullet RedBlue Single", "Bullet RedBlue Dual"],
                "speed": 1.0, "active": 0.3, "scale": [1.0] * 4, "slow": 100, "slow_time": 0.0,
                "offset": [0.2, 0.3, 0]},
    "RedLob": {"bullet": ["Bullet Red Lob"] * 4, "speed": 1.1, "active": 0.3, "scale": [1.0, 1.1, 1.2, 1.3],
               "slow": 100, "slow_time": 0.0, "offset": [0, 0.45, 0]},
    "Slow": {"bullet": ["Bullet Red Slow"] * 4, "speed": 7.0, "active": 0.0, "scale": [1.0] * 4,
             "slow": 100, "slow_time": 0.0, "offset": [0, 0.3, 0]},
    "Twin": {"bullet": ["Bullet Twin"] * 4, "speed": 1.0, "active": 0.6, "scale": [1.0] * 4,
             "slow": 100, "slow_time": 0.0, "offset": [0, 0.45, 0]},
    "Laser": {"bullet": ["Bullet Laser"] * 4, "speed": 1.0, "active": 0.6, "scale": [1.0] * 4,
              "slow": 100, "slow_time": 0.0, "offset": [0, 0.3, 0]},
}


def weapon_template(kind, level):
    k = KINDS[kind]
    shot = SHOTS.get(kind)
    w = {"type": "TowerWeapon", "_FxShootID": FX[k["fire"][level]], "WeaponFiringSpeed": k["reload"][level],
         "WeaponRange": k["range"][level], "WeaponMaxPower": k["power"][level],
         "ShootOffset": shot["offset"] if shot else k.get("offset", [0, 0.3, 0]), "_FxOffset": [0, 0.3, 0]}
    if shot:
        w.update({"Bullet": shot["bullet"][level], "BulletSpeed": shot["speed"], "BulletActiveTime": shot["active"],
                  "BulletScaleRadius": shot["scale"][level], "Slow": shot["slow"], "SlowTime": shot["slow_time"]})
    for key, field in (("slow", "Slow"), ("slow_time", "SlowTime"), ("scale_range", "_GeneralScaleRange")):
        if key in k:
            w[field] = k[key][level]
    return {"format": 1, "object": {"name": "Tower%sWeapon%d" % (kind, level), "components": [w]}}


def disc(name, material):
    return {"name": name, "position": [0, Y_DISC, 0], "rotation": [90, 0, 0],
            "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": material},
                           {"type": "FadeInOutTowerRange", "_COMeshReneder": name}, {"type": "TowerRange"}]}


def tower_template(kind):
    k = KINDS[kind]
    tower = {"type": k.get("cls", "Tower"), "m_eTowerType": k["type"], "_TowerRangeActive": "RangeActive",
             "_TowerRangeNotActive": "RangeRed", "TowerCost": k["cost"],
             "Tower_Weapon": ["Tower%sWeapon%d" % (kind, i) for i in range(LEVELS)],
             "Tower_Vectors": ["Tower%sBody%d" % (kind, i) for i in range(LEVELS)],
             "SfxDrop": SFX["TOWER_DROP"], "SfxShoot": SFX[k["sfx"]], "_SfxUpgrade": SFX["TOWER_UPGRADE"],
             "_ObjUnderConstraction": "TowerSite", "_FxUnderConstraction": FX[k["site_fx"]],
             "_AnimSpeedUnderConstraction": 1.0, "_UpgradeTime": 2.0, "_Order": "TowerMedals",
             "_OrderLocalPos": [[0.28 * BODY_SCALE[i], 0.2, 0.3 * BODY_SCALE[i]] for i in range(LEVELS)]}
    name = k.get("name", "Tower %s" % kind)
    return {"format": 1, "object": {"name": name, "layer": 14, "tag": "Tower",
                                    "components": [tower, {"type": "SphereCollider", "radius": 0.45}],
                                    "children": [disc("RangeActive", "TowerRangeDisc"), disc("RangeRed", "TowerRangeDiscRed")]}}


def site_template():
    site = quad("Site", "TowerSite", 0.03, 1.05,
                extra=[{"type": "Animation", "clips": ["TowerSiteIdle"], "playAutomatically": False}])
    return {"format": 1, "object": {"name": "TowerSite", "children": [site]}}


def place_template():
    return {"format": 1, "object": {"name": "TowerPlace", "tag": "TowerPlace", "components": [
        {"type": "TowerPlace"}, {"type": "SphereCollider", "radius": 0.55, "isTrigger": True}],
        "children": [quad("Pad", "TowerPlace", 0.0, 1.15)]}}


def medals_template():
    return {"format": 1, "object": quad("TowerMedals", "TowerMedals", 0.0, 0.35)}


def materials():
    out = {}
    for kind in KINDS:
        for lv in range(LEVELS):
            out["TowerBase%s%d" % (kind, lv)] = {"mainTexture": "TowerBase%s%d" % (kind, lv), "blend": "Alpha"}
            out["TowerGem%s%d" % (kind, lv)] = {"mainTexture": "TowerGem%s%d" % (kind, lv), "blend": "Alpha"}
        out["TowerLid%s" % kind] = {"mainTexture": "TowerLid%s" % kind, "blend": "Alpha"}
    out["TowerEye"] = {"mainTexture": "TowerEye", "blend": "Alpha"}
    out["TowerSite"] = {"blend": "Alpha", "textures": {"_MainTex": {"texture": "TowerSite", "scale": [0.25, 0.25]}}}
    out["TowerRangeDisc"] = {"mainTexture": "TowerRangeDisc", "blend": "Alpha"}
    out["TowerRangeDiscRed"] = {"mainTexture": "TowerRangeDiscRed", "blend": "Alpha"}
    out["TowerBar"] = {"blend": "Alpha", "textures": {"_MainTex": {"texture": "TowerBarReady", "scale": [0.25, 0.5]}}}
    out["TowerMedals"] = {"mainTexture": "TowerMedals", "blend": "Alpha"}
    out["TowerPlace"] = {"mainTexture": "TowerPlace", "blend": "Alpha"}
    return out


def animations():
    # The joint carries the gem and the eye: a recoil when shooting, a slow breath when idle, a
    # sleepy sag while asleep. The site bobs while it is being built.
    return {
        "TowerShoot": clip("TowerShoot", 0.3, [
            {"path": "joint1", "property": "localScale.x", "keys": [[0, 1.0], [0.08, 1.18], [0.3, 1.0]]},
            {"path": "joint1", "property": "localScale.z", "keys": [[0, 1.0], [0.08, 1.18], [0.3, 1.0]]}]),
        "TowerIdle": clip("TowerIdle", 0.8, [
            {"path": "joint1", "property": "localScale.x", "keys": [[0, 1.0], [0.4, 1.05], [0.8, 1.0]]},
            {"path": "joint1", "property": "localScale.z", "keys": [[0, 1.0], [0.4, 1.05], [0.8, 1.0]]}]),
        "TowerSleep": clip("TowerSleep", 1.6, [
            {"path": "joint1", "property": "localScale.x", "keys": [[0, 0.94], [0.8, 0.9], [1.6, 0.94]]},
            {"path": "joint1", "property": "localScale.z", "keys": [[0, 0.94], [0.8, 0.9], [1.6, 0.94]]}]),
        # Four plays of this clip build a tower (2 s at normal speed).
        "TowerSiteIdle": dict(clip("idle", 0.5, [
            {"path": "", "property": "localScale.x", "keys": [[0, 1.05], [0.25, 1.1], [0.5, 1.05]]},
            {"path": "", "property": "localScale.z", "keys": [[0, 1.05], [0.25, 1.1], [0.5, 1.05]]}])),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    out = args.out_dir
    for sub in ("textures", "materials", "animations", "templates"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    tex = lambda name: os.path.join(out, "textures", name + ".png")  # noqa: E731
    for kind in KINDS:
        for lv in range(LEVELS):
            paint_base(kind, lv).write(tex("TowerBase%s%d" % (kind, lv)))
            paint_gem(kind, lv).write(tex("TowerGem%s%d" % (kind, lv)))
        paint_lid(kind).write(tex("TowerLid%s" % kind))
    paint_eye().write(tex("TowerEye"))
    paint_site().write(tex("TowerSite"))
    paint_disc((0.75, 1.0, 0.75), 0.12, 0.75).write(tex("TowerRangeDisc"))
    paint_disc((1.0, 0.25, 0.2), 0.18, 0.85).write(tex("TowerRangeDiscRed"))
    paint_bar(False).write(tex("TowerBarLoading"))
    paint_bar(True).write(tex("TowerBarReady"))
    paint_medals().write(tex("TowerMedals"))
    paint_place().write(tex("TowerPlace"))

    for name, m in materials().items():
        write_json(os.path.join(out, "materials", name + ".json"), m)
    for name, a in animations().items():
        write_json(os.path.join(out, "animations", name + ".json"), a)
    t = lambda name: os.path.join(out, "templates", name + ".json")  # noqa: E731
    for kind, k in KINDS.items():
        write_json(t(k.get("name", "Tower %s" % kind)), tower_template(kind))
        for lv in range(LEVELS):
            write_json(t("Tower%sBody%d" % (kind, lv)), body_template(kind, lv))
            write_json(t("Tower%sWeapon%d" % (kind, lv)), weapon_template(kind, lv))
    write_json(t("TowerSite"), site_template())
    write_json(t("TowerMedals"), medals_template())
    write_json(t("TowerPlace"), place_template())


if __name__ == "__main__":
    main()
