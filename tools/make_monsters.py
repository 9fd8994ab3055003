#!/usr/bin/env python3
"""Builds the monster content: the monster templates of every kind and the boss's body.

    python3 tools/make_monsters.py [--out-dir content]

Writes (standard library only, so the committed output can be remade anywhere):

    templates/Monster {Red,Blue} {Normal,Fast,Slow,Boss}.json
    meshes/MonsterQuad.json        the 1 x 1 quad every monster part is drawn on, facing up
    textures/Boss{Red,Blue}{Normal,Slow,Gems,Stunned}.png, BossEyes.png, BossFoot.png,
    BossHealthBar.png              the boss's looks
    materials/Boss*.json           their materials
    animations/BossWalk.json, BossDie.json
    templates/BigDaddy{Normal,Fast,Slow}.json   the wave carriers, with their textures and materials

The ordinary monsters are sprite-cell quads (cells of the sprite atlas, see make_sprite_atlas.py):
three walk frames and the stunned look. Each kind's drawn size is the full-health scale of its
grow-in animator (ScaleObjFromZero.BasicSpriteScale), so the monster grows from nothing to its
kind's size when it is emitted, and shrinks from there with its health.

The boss is a body of its own: a skin quad whose texture shows its condition (normal, slowed,
carrying gems), eyes, two feet and two hands that step in its walk clip, a stunned look shown
instead of skin and eyes, a health bar over it and a death animation (a swelling, spinning body
that bursts into dust). Parts are layered by height above the ground (the camera looks down).
"""

import argparse
import json
import math
import os

import content_ids
import make_sprite_atlas as atlas
from make_sprite_atlas import BLACK, DARK, WHITE, Canvas, Cell, mix, radial_shade

# Sounds (SoundManager ids, by name): hit and death per kind; the boss's second hit sound.
_SOUND = content_ids.sound_names()
_FX = content_ids.fx_names()
SFX = {kind: (_SOUND["ENEMY_%s_HIT" % kind.upper()], _SOUND["ENEMY_%s_DIE" % kind.upper()])
       for kind in ("Normal", "Fast", "Slow", "Boss")}
BOSS_SECOND_HIT = _SOUND["ENEMY_BOSS_HIT_2"]
# Ordinary kinds: first sprite cell (of four) after the colour's base, editor speed (hundredths of
# a unit a second), health, reach and drawn size in world units.
KINDS = {
    "Normal": {"cell": 0, "speed": 50, "armor": 10, "reach": 0.3, "size": 0.7},
    "Fast": {"cell": 4, "speed": 80, "armor": 6, "reach": 0.25, "size": 0.55},
    "Slow": {"cell": 8, "speed": 35, "armor": 20, "reach": 0.35, "size": 0.9},
}
BOSS = {"speed": 30, "armor": 150, "reach": 0.5}
COLOURS = {
    "Red": {"type": "MONSTER_RED", "base": 32, "fx": _FX["MONSTER_RED_DIE"], "skin": (0.72, 0.1, 0.12), "limb": (0.5, 0.06, 0.09)},
    "Blue": {"type": "MONSTER_BLUE", "base": 48, "fx": _FX["MONSTER_BLUE_DIE"], "skin": (0.16, 0.24, 0.72), "limb": (0.1, 0.14, 0.48)},
}
SLOW_CLOUD_CELL = 17
SHADOW_CELL, PUFF_CELL, GLOW_CELL, STARS_CELL = 24, 22, 21, 23
GROW_TIME = 0.5            # seconds a new monster takes to grow to its size
SHRINK_TO = 0.5            # share of its size a monster shrinks to as its health runs out
BOSS_SIZE = 1.7            # the boss's skin quad, world units
TEX = 256                  # boss texture side, pixels


def r3(v):
    return round(v, 4)


# ---------------------------------------------------------------------------------------------
# Templates

def quad_mesh(w, h):
    hw, hh = w / 2, h / 2
    # Corners top left, top right, bottom right, bottom left (the sprite cells' order), facing +y.
    return {"vertices": [[-hw, 0, hh], [hw, 0, hh], [hw, 0, -hh], [-hw, 0, -hh]],
            "uv": [[0, 1], [1, 1], [1, 0], [0, 0]], "colors": [[1, 1, 1, 1]] * 4, "triangles": [0, 1, 2, 0, 2, 3]}


def monster_template(colour, kind):
    c, k = COLOURS[colour], KINDS[kind]
    hit, die = SFX[kind]
    monster = {"type": "Monster", "splineSpeed": k["speed"], "Armor": k["armor"], "MonsterType": c["type"],
               # The reach at full size is k["reach"]; the radius is given at scale 1.
               "m_fRadius": r3(k["reach"] / k["size"]), "MinScale": r3(k["size"] * SHRINK_TO),
               "_SpriteId": c["base"] + k["cell"], "_SpiteSlowId": SLOW_CLOUD_CELL, "_NumFrames": 3,
               "_TimeBtwFrames": 0.15, "SfxHit": hit, "SfxDie": die, "_FxDie": c["fx"], "_GOMonster": "Body"}
    grow = {"type": "ScaleObjFromZero", "ScaleTime": GROW_TIME, "ScaleSprite": True, "BasicSpriteScale": k["size"]}
    body = {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "MonsterQuad"},
                                           {"type": "MeshRenderer", "material": "SpriteAtlas"}]}
    return {"format": 1, "object": {"name": "Monster %s %s" % (colour, kind), "components": [monster, grow],
                                    "children": [body]}}


def atlas_quad(name, cell, size, pos, extra=()):
    col, row = cell % atlas.GRID, cell // atlas.GRID
    g = 1.0 / atlas.GRID
    comps = [{"type": "OXT_MeshQuad", "_Axis": "Y_PLUS", "_QuadSize": [size[0], size[1]],
              "_UVs": [col * g, 1 - (row + 1) * g, g, g]},
             {"type": "MeshRenderer", "material": "SpriteAtlas"}]
    return {"name": name, "position": [r3(v) for v in pos], "components": comps + list(extra)}


def part(name, material, pos, scale, active=True):
    o = {"name": name, "position": [r3(v) for v in pos], "scale": [r3(scale[0]), 1, r3(scale[1])],
         "components": [{"type": "MeshFilter", "mesh": "MonsterQuad"}, {"type": "MeshRenderer", "material": material}]}
    if not active:
        o["active"] = False
    return o


# Heights of the boss's layers above its ground point: shadow, limbs, skin, eyes, stunned look.
Y_SHADOW, Y_LIMB, Y_SKIN, Y_EYES, Y_STUN, Y_BAR = 0.0, 0.01, 0.02, 0.03, 0.035, 0.06
FOOT = (0.5, 0.5)
FEET = {"BossFootL": (-0.5, -0.62), "BossFootR": (0.5, -0.62)}
HANDS = {"BossHandL": (-0.86, -0.05), "BossHandR": (0.86, -0.05)}
EYES_POS, EYES_SIZE = (0.0, 0.26), (0.95, 0.475)
# The health bar hangs under the boss's feet: above its head it would pass under the HUD's top row
# wherever a road runs along the top edge.
BAR_W, BAR_H, BAR_Z = 1.3, 0.17, -0.95


def boss_template(colour):
    c = COLOURS[colour]
    hit, die = SFX["Boss"]
    boss = {"type": "MonsterBoss", "splineSpeed": BOSS["speed"], "Armor": BOSS["armor"], "MonsterType": c["type"],
            "m_fRadius": BOSS["reach"], "SfxHit": hit, "SfxDie": die, "_SfxHit1": BOSS_SECOND_HIT, "_FxDie": c["fx"],
            "_GOMonster": "BossBody", "_SkinnedMeshBody": "BossSkin", "_SkinnedMeshEye": "BossEyes",
            "_HitByLaser": "BossStunned", "_AnimDieing": "BossDying", "_BossAnimation": "BossBody",
            "_TextureBossNormal": "Boss%sNormal" % colour, "_TextureBossSlow": "Boss%sSlow" % colour,
            "_TextureBossGems": "Boss%sGems" % colour}
    limb = "Boss%sLimb" % colour
    body_parts = [atlas_quad("BossShadow", SHADOW_CELL, (2.1, 1.5), (0, Y_SHADOW, -0.2))]
    for name, (x, z) in sorted(FEET.items()) + sorted(HANDS.items()):
        body_parts.append(part(name, limb, (x, Y_LIMB, z), FOOT if name in FEET else (0.42, 0.42)))
    body_parts += [
        part("BossSkin", "Boss%sSkin" % colour, (0, Y_SKIN, 0), (BOSS_SIZE, BOSS_SIZE)),
        part("BossEyes", "BossEyes", (EYES_POS[0], Y_EYES, EYES_POS[1]), EYES_SIZE),
        part("BossStunned", "Boss%sStunned" % colour, (0, Y_STUN, 0), (BOSS_SIZE, BOSS_SIZE), active=False),
    ]
    walk = {"type": "Animation", "clip": "BossWalk", "playAutomatically": True}
    body = {"name": "BossBody", "components": [walk], "children": body_parts}
    # The bar hangs from its top-left corner in its own x-y plane, turned to face the camera.
    bar = {"name": "BossHealthBar", "position": [-BAR_W / 2, Y_BAR, BAR_Z], "rotation": [90, 0, 0],
           "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "material": "BossHealthBar"},
                          {"type": "MyProgressBar", "Wymiary": [BAR_W, BAR_H]}]}
    dying_parts = [part("BossDyingBody", "Boss%sStunned" % colour, (0, Y_STUN, 0), (BOSS_SIZE, BOSS_SIZE)),
                   atlas_quad("BossDyingGlow", GLOW_CELL, (1.0, 1.0), (0, Y_STUN + 0.01, 0)),
                   atlas_quad("BossDyingStars", STARS_CELL, (1.0, 1.0), (0, Y_STUN + 0.015, 0.7))]
    for i in range(PUFFS):
        dying_parts.append(atlas_quad("BossDyingPuff%d" % i, PUFF_CELL, (0.9, 0.9), (0, Y_STUN + 0.02, 0)))
    dying = {"name": "BossDying", "active": False,
             "components": [{"type": "Animation", "clip": "BossDie", "playAutomatically": False}],
             "children": dying_parts}
    return {"format": 1, "object": {"name": "Monster %s Boss" % colour, "components": [boss],
                                    "children": [body, bar, dying]}}


# ---------------------------------------------------------------------------------------------
# Clips

WALK_TIME = 0.9
PUFFS = 6
DIE_TIME = 1.6


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[r3(t), r3(v)] for t, v in keys]}


def walk_clip():
    t = WALK_TIME
    step = 0.13
    curves = []
    for name, (x, z) in sorted(FEET.items()):
        sign = -1 if name.endswith("L") else 1
        curves.append(curve(name, "localPosition.z",
                            [(0, z + sign * step), (t / 2, z - sign * step), (t, z + sign * step)]))
    for name, (x, z) in sorted(HANDS.items()):
        sign = 1 if name.endswith("L") else -1
        curves.append(curve(name, "localPosition.z",
                            [(0, z + sign * 0.1), (t / 2, z - sign * 0.1), (t, z + sign * 0.1)]))
    # A stomp: the body squashes as each foot lands.
    for axis, a, b in (("x", BOSS_SIZE, BOSS_SIZE * 1.04), ("z", BOSS_SIZE, BOSS_SIZE * 0.96)):
        curves.append(curve("BossSkin", "localScale." + axis,
                            [(0, b), (t / 4, a), (t / 2, b), (3 * t / 4, a), (t, b)]))
    curves.append(curve("BossEyes", "localPosition.z",
                        [(0, EYES_POS[1] - 0.02), (t / 4, EYES_POS[1]), (t / 2, EYES_POS[1] - 0.02),
                         (3 * t / 4, EYES_POS[1]), (t, EYES_POS[1] - 0.02)]))
    return {"format": 1, "name": "BossWalk", "length": t, "wrapMode": "Loop", "frameRate": 30, "curves": curves}


def die_clip():
    t = DIE_TIME
    s = BOSS_SIZE
    body = "BossDyingBody"
    curves = [
        # Swells twice, then spins and shrinks into the burst.
        curve(body, "localScale.x", [(0, s), (0.25, s * 1.2), (0.45, s * 1.05), (0.7, s * 1.3), (1.2, 0.0), (t, 0.0)]),
        curve(body, "localScale.z", [(0, s), (0.25, s * 1.2), (0.45, s * 1.05), (0.7, s * 1.3), (1.2, 0.0), (t, 0.0)]),
        curve(body, "localEulerAngles.y", [(0, 0), (0.7, 0), (1.2, 540)]),
        curve(body, "material._Color.g", [(0, 1), (0.25, 0.6), (0.45, 1), (0.7, 0.5), (1.2, 1)]),
        curve(body, "material._Color.b", [(0, 1), (0.25, 0.6), (0.45, 1), (0.7, 0.5), (1.2, 1)]),
        curve("BossDyingStars", "localEulerAngles.y", [(0, 0), (1.0, 720)]),
        curve("BossDyingStars", "localScale.x", [(0, 1.4), (0.9, 1.4), (1.1, 0)]),
        curve("BossDyingStars", "localScale.z", [(0, 1.4), (0.9, 1.4), (1.1, 0)]),
        curve("BossDyingGlow", "localScale.x", [(0, 0), (1.0, 0), (1.25, 3.2), (t, 4.0)]),
        curve("BossDyingGlow", "localScale.z", [(0, 0), (1.0, 0), (1.25, 3.2), (t, 4.0)]),
        curve("BossDyingGlow", "material._Color.a", [(0, 1), (1.25, 1), (t, 0)]),
    ]
    for i in range(PUFFS):
        a = 2 * math.pi * (i + 0.5) / PUFFS
        name = "BossDyingPuff%d" % i
        dx, dz = math.cos(a), math.sin(a)
        curves += [
            curve(name, "localPosition.x", [(0, 0), (1.05, 0), (t, 1.3 * dx)]),
            curve(name, "localPosition.z", [(0, 0), (1.05, 0), (t, 1.1 * dz)]),
            curve(name, "localScale.x", [(0, 0), (1.05, 0), (1.2, 1.2), (t, 1.8)]),
            curve(name, "localScale.z", [(0, 0), (1.05, 0), (1.2, 1.2), (t, 1.8)]),
            curve(name, "material._Color.a", [(0, 1), (1.2, 1), (t, 0)]),
        ]
    return {"format": 1, "name": "BossDie", "length": t, "wrapMode": "Once", "frameRate": 30, "curves": curves}


# ---------------------------------------------------------------------------------------------
# The boss's pictures (TEX x TEX, y down; the boss faces up the screen)

CX, CY, RX, RY = 128, 136, 98, 90
# Where the eyes' quad lies on the skin picture: its centre row (the skin quad is BOSS_SIZE units
# over TEX pixels).
EYE_Y = TEX / 2 - 0.26 * TEX / 1.7
HORN = (0.95, 0.9, 0.76)
GOLD = (1.0, 0.78, 0.15)
FROST = (0.82, 0.93, 1.0)
GEMS = ((0.9, 0.1, 0.2), (0.15, 0.75, 0.3), (0.15, 0.35, 0.95), (0.6, 0.2, 0.85), (0.95, 0.8, 0.15))


def boss_cell():
    canvas = Canvas(TEX)
    return canvas, Cell(canvas, 0, TEX)


def horns(cell):
    # Curved, tapering horns: a quadratic curve from the body's top to the tip, 30 px thick at the
    # root.
    for side in (-1, 1):
        p0 = (CX + side * 44, CY - RY + 34)
        p1 = (CX + side * 96, CY - RY + 16)
        p2 = (CX + side * 88, CY - RY - 34)
        left, right = [], []
        n = 16
        for i in range(n + 1):
            t = i / n
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
            dx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
            dy = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
            length = math.hypot(dx, dy) or 1.0
            nx, ny = -dy / length, dx / length
            w = 15.0 * (1 - t) + 1.0
            left.append((x + nx * w, y + ny * w))
            right.append((x - nx * w, y - ny * w))
        outline = left + right[::-1]
        cell.polygon([(x, y + 3) for x, y in outline], mix(HORN, BLACK, 0.55))
        cell.polygon(outline, HORN, shade=radial_shade(p1[0], p1[1], 40, WHITE, mix(HORN, BLACK, 0.2)))
        for k in range(1, 4):
            t = k / 4.5
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
            cell.circle(x, y, 3.0 * (1 - t) + 1, mix(HORN, BLACK, 0.3), 0.6)


def crown(cell):
    top = CY - RY + 4
    pts = [(CX - 34, top + 26), (CX - 38, top - 8), (CX - 20, top + 8), (CX, top - 18), (CX + 20, top + 8),
           (CX + 38, top - 8), (CX + 34, top + 26)]
    cell.polygon([(x, y + 3) for x, y in pts], mix(GOLD, BLACK, 0.5))
    cell.polygon(pts, GOLD, shade=radial_shade(CX, top, 36, (1.0, 0.95, 0.6), (0.85, 0.55, 0.05)))
    for x, y in ((CX - 38, top - 8), (CX, top - 18), (CX + 38, top - 8)):
        cell.circle(x, y, 5, (1.0, 0.95, 0.7))
    cell.circle(CX, top + 12, 7, (0.85, 0.1, 0.2))
    cell.circle(CX - 2, top + 10, 2.5, WHITE, 0.8)


def body(cell, skin, pale=0.0):
    skin = mix(skin, WHITE, pale)
    light = mix(skin, WHITE, 0.45)
    cell.ellipse(CX, CY + 5, RX + 6, RY + 6, mix(skin, BLACK, 0.65))
    cell.ellipse(CX, CY, RX, RY, skin, shade=radial_shade(CX, CY, RX, light, mix(skin, BLACK, 0.25)))
    # Back spots and a lighter belly.
    for dx, dy, r in ((-58, -20, 11), (62, -8, 9), (-42, 38, 8), (55, 40, 12), (-70, 14, 7), (30, -52, 7)):
        cell.circle(CX + dx, CY + dy, r, mix(skin, BLACK, 0.3), 0.7)
    cell.ellipse(CX, CY + 34, 56, 42, mix(skin, WHITE, 0.3), 0.55)


def mouth(cell, skin, open_=1.0, my=CY + 36):
    cell.ellipse(CX, my, 48, 16 + 10 * open_, (0.22, 0.03, 0.06))
    cell.ellipse(CX, my + 8 * open_, 26, 7 * open_ + 2, (0.8, 0.25, 0.35), 0.9)
    for i in range(5):
        x = CX - 36 + i * 18
        cell.polygon([(x - 6, my - 10 - 4 * open_), (x + 6, my - 10 - 4 * open_), (x, my + 2)], WHITE)
    for side in (-1, 1):
        x = CX + side * 30
        cell.polygon([(x - 5, my + 12 + 8 * open_), (x + 5, my + 12 + 8 * open_), (x, my + 2)], WHITE)


def brow_shadow(cell, skin):
    # The eyes (their own quad) sit here; a darker band under them frames them.
    for side in (-1, 1):
        cell.ellipse(CX + side * 34, EYE_Y, 32, 30, mix(skin, BLACK, 0.45), 0.8)


def frost(cell):
    for dx, dy, r in ((-50, -30, 40), (20, -40, 44), (60, 10, 38), (-30, 30, 42), (30, 50, 36), (-70, 5, 26)):
        cell.soft(CX + dx, CY + dy, r, FROST, 0.55, falloff=0.9)
    for x, y, r in ((CX - 62, CY - 46, 9), (CX + 54, CY - 40, 8), (CX + 70, CY + 26, 7), (CX - 66, CY + 40, 8)):
        cell.star(x, y, r, r * 0.3, 6, WHITE, 0.95, rot=0)
    # Icicles along the lower edge.
    for i in range(7):
        x = CX - 60 + i * 20
        y = CY + math.sqrt(max(0.0, 1 - ((x - CX) / RX) ** 2)) * RY - 6
        cell.polygon([(x - 6, y), (x + 6, y), (x, y + 18 - (i % 2) * 6)], FROST, 0.95)


def gem_shape(cell, x, y, r, color):
    dark = mix(color, BLACK, 0.45)
    cell.polygon([(x - r, y - r * 0.3), (x - r * 0.5, y - r), (x + r * 0.5, y - r), (x + r, y - r * 0.3), (x, y + r)],
                 dark)
    cell.polygon([(x - r * 0.8, y - r * 0.3), (x - r * 0.4, y - r * 0.8), (x + r * 0.4, y - r * 0.8),
                  (x + r * 0.8, y - r * 0.3), (x, y + r * 0.8)], color)
    cell.polygon([(x - r * 0.8, y - r * 0.3), (x - r * 0.4, y - r * 0.8), (x, y - r * 0.3)], mix(color, WHITE, 0.6))


def gem_belly(cell):
    # The eaten gems shine through a swollen belly, under a grinning mouth.
    by = CY + 52
    cell.ellipse(CX, by, 70, 34, (1.0, 0.95, 0.8), 0.4)
    for (dx, dy, r), col in zip(((-44, 2, 14), (-15, -6, 16), (15, -6, 16), (44, 2, 14), (0, 18, 13)), GEMS):
        gem_shape(cell, CX + dx, by + dy, r, col)
    for x, y in ((CX - 62, by - 12), (CX + 58, by - 16), (CX + 6, by + 30)):
        cell.star(x, y, 11, 2.5, 4, WHITE, 0.95, rot=0)


def dizzy_face(cell, skin):
    for side in (-1, 1):
        ex, ey = CX + side * 34, EYE_Y
        cell.circle(ex, ey, 26, WHITE)
        for k in range(3):
            cell.ring(ex, ey, 22 - k * 7, 19 - k * 7, DARK)
    # Tongue out, stars going round.
    cell.ellipse(CX, CY + 40, 40, 16, (0.22, 0.03, 0.06))
    cell.ellipse(CX + 12, CY + 56, 14, 18, (0.9, 0.35, 0.45))
    for i in range(5):
        a = math.radians(-90 + i * 72 + 18)
        cell.star(CX + 70 * math.cos(a), CY - RY + 10 + 26 * math.sin(a), 14, 5, 5, (1.0, 0.9, 0.2))


def boss_skin(colour, look):
    skin = COLOURS[colour]["skin"]
    canvas, cell = boss_cell()
    horns(cell)
    body(cell, skin, pale=0.15 if look == "Slow" else 0.0)
    if look == "Stunned":
        crown(cell)
        dizzy_face(cell, skin)
        return canvas
    brow_shadow(cell, skin)
    if look == "Gems":
        mouth(cell, skin, open_=0.3, my=CY + 12)
        gem_belly(cell)
    else:
        mouth(cell, skin)
    crown(cell)
    if look == "Slow":
        frost(cell)
    return canvas


def boss_eyes():
    # A TEX x TEX/2 picture (the eyes' quad is twice as wide as high).
    canvas, cell = boss_cell()
    h = TEX // 2
    for side in (-1, 1):
        ex, ey = TEX / 2 + side * 60, h / 2 + 8
        cell.ellipse(ex, ey + 3, 44, 40, DARK)
        cell.ellipse(ex, ey, 42, 38, WHITE, shade=radial_shade(ex, ey, 40, WHITE, (0.85, 0.85, 0.9)))
        cell.circle(ex + side * 6, ey - 8, 18, (0.95, 0.7, 0.1))
        cell.circle(ex + side * 6, ey - 8, 10, DARK)
        cell.circle(ex + side * 2, ey - 14, 5, WHITE)
        # Angry brows slanting to the middle.
        cell.line(ex - side * 36, ey - 42, ex + side * 36, ey - 26, 13, DARK)
    return canvas, h


def boss_foot():
    # White, tinted by its material; three claws up the screen.
    canvas, cell = boss_cell()
    c = TEX / 2
    cell.ellipse(c, c + 14, 96, 84, (0.35, 0.35, 0.35))
    cell.ellipse(c, c + 8, 92, 80, WHITE, shade=radial_shade(c, c + 8, 90, WHITE, (0.6, 0.6, 0.6)))
    for dx in (-52, 0, 52):
        cell.polygon([(c + dx - 18, c - 44), (c + dx + 18, c - 44), (c + dx, c - 98)], (0.98, 0.95, 0.85))
    return canvas


def health_bar():
    # Upper half: the frame behind; lower half: the fill.
    w, h = TEX, 64
    canvas = Canvas(w)
    cell = Cell(canvas, 0, w)
    half = h // 2

    def rounded(y0, y1, inset, color, alpha=1.0, shade=None):
        r = (y1 - y0) / 2 - inset

        def inside(x, y):
            cy = (y0 + y1) / 2
            if x < inset + r:
                return (x - inset - r) ** 2 + (y - cy) ** 2 <= r * r
            if x > w - inset - r:
                return (x - (w - inset - r)) ** 2 + (y - cy) ** 2 <= r * r
            return abs(y - cy) <= r
        cell.shape(inside, (0, y0, w, y1), color, alpha, shade)

    rounded(0, half, 0, (0.05, 0.03, 0.04))
    rounded(0, half, 4, (0.25, 0.08, 0.1))
    rounded(half, h, 0, (0.05, 0.03, 0.04))
    rounded(half, h, 4, (0.9, 0.15, 0.1), shade=lambda x, y: mix((1.0, 0.55, 0.2), (0.85, 0.1, 0.08), (y - half) / half))
    rounded(half + 6, half + 14, 10, WHITE, 0.45)
    return canvas, h


def material(texture, colour=None, queue=3100):
    m = {"mainTexture": texture, "blend": "Alpha", "renderQueue": queue, "shader": "Sprites"}
    if colour:
        m["color"] = [r3(v) for v in colour] + [1]
    return m


# ---------------------------------------------------------------------------------------------
# The wave carriers (BigDaddyNormal, BigDaddyFast, BigDaddySlow): a big creature seen from above,
# walking up the screen with a basket of monsters on its back. Its parts keep the names its clips
# move: Body (scaled by the arrive, emit and idle clips around 1, so its picture is a child),
# Head, Mouth (widened by the emit clip), LegL and LegR (stepping along z). Parts are quads turned
# to face the camera, layered by height.

CARRIERS = {
    # kind: template scale, skin colour, enter and walk sounds (by name).
    "Normal": {"scale": 1.0, "skin": (0.55, 0.35, 0.75), "sfx": (_SOUND["DADDY_NORMAL_ENTER_STAGE"], _SOUND["DADDY_NORMAL_WALK"])},
    "Fast": {"scale": 0.8, "skin": (0.92, 0.55, 0.2), "sfx": (_SOUND["DADDY_FAST_ENTER_STAGE"], _SOUND["DADDY_FAST_WALK"])},
    "Slow": {"scale": 1.3, "skin": (0.3, 0.66, 0.4), "sfx": (_SOUND["DADDY_SLOW_ENTER_STAGE"], _SOUND["DADDY_SLOW_WALK"])},
}
CARRIER_BODY = (1.3, 1.2)    # the body picture, world units at scale 1
CARRIER_HEAD = (0.8, 0.8)
CARRIER_HEAD_Z = 0.55
CARRIER_MOUTH = (0.2, 0.13)  # the emit clip widens the mouth to 0.5
CARRIER_MOUTH_Z = 0.42
CARRIER_FOOT = (0.34, 0.34)
CARRIER_FOOT_X = 0.6
BASKET = (0.62, 0.42, 0.2)
BASKET_DARK = (0.38, 0.24, 0.1)


def turned_quad(name, material, pos, size, children=()):
    o = {"name": name, "position": [r3(v) for v in pos], "rotation": [90, 0, 0], "scale": [r3(size[0]), r3(size[1]), 1],
         "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": material}]}
    if children:
        o["children"] = list(children)
    return o


def carrier_template(kind):
    k = CARRIERS[kind]
    enter, walk = k["sfx"]
    clips = ["BigDaddyWalkIn", "BigDaddyArrive", "BigDaddyEmit", "BigDaddyIdle", "BigDaddySetOff", "BigDaddyWalkOut",
             "BigDaddyCheer", "BigDaddyCheerLoop"]
    feet = "BigDaddy%sFoot" % kind
    body = {"name": "Body", "position": [0, 0.01, 0],
            "children": [turned_quad("BodySkin", "BigDaddy%sBody" % kind, (0, 0, 0), CARRIER_BODY)]}
    return {"format": 1, "object": {
        "name": "BigDaddy" + kind, "scale": k["scale"],
        "components": [{"type": "BigDaddyData", "SfxStageEnter": enter, "_SfxStageWalk": walk},
                       {"type": "Animation", "playAutomatically": False, "clips": clips},
                       {"type": "BigDaddyAnimation"}],
        "children": [
            turned_quad("LegL", feet, (-CARRIER_FOOT_X, 0.0, 0.0), CARRIER_FOOT),
            turned_quad("LegR", feet, (CARRIER_FOOT_X, 0.0, 0.0), CARRIER_FOOT),
            body,
            turned_quad("Head", "BigDaddy%sHead" % kind, (0, 0.02, CARRIER_HEAD_Z), CARRIER_HEAD),
            turned_quad("Mouth", "BigDaddyMouth", (0, 0.03, CARRIER_MOUTH_Z), CARRIER_MOUTH),
        ]}}


def fur_outline(cx, cy, rx, ry, tufts, depth):
    pts = []
    n = tufts * 2
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1.0 if i % 2 == 0 else 1.0 - depth
        pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    return pts


def carried_monster(cell, x, y, r, color):
    cell.circle(x, y + 2, r, mix(color, BLACK, 0.5))
    cell.circle(x, y, r, color, shade=radial_shade(x, y, r, mix(color, WHITE, 0.45), mix(color, BLACK, 0.2)))
    for side in (-1, 1):
        cell.circle(x + side * r * 0.4, y - r * 0.25, r * 0.3, WHITE)
        cell.circle(x + side * r * 0.4, y - r * 0.35, r * 0.15, DARK)


def carrier_body(kind):
    skin = CARRIERS[kind]["skin"]
    light, dark = mix(skin, WHITE, 0.4), mix(skin, BLACK, 0.35)
    canvas, cell = boss_cell()
    c = TEX / 2
    rx, ry = (112, 100) if kind != "Fast" else (100, 104)
    tufts = {"Normal": 22, "Fast": 16, "Slow": 12}[kind]
    depth = {"Normal": 0.07, "Fast": 0.1, "Slow": 0.04}[kind]
    cell.polygon([(x, y + 6) for x, y in fur_outline(c, c + 8, rx, ry, tufts, depth)], mix(skin, BLACK, 0.7), 0.8)
    cell.polygon(fur_outline(c, c + 4, rx, ry, tufts, depth), skin,
                 shade=radial_shade(c, c + 4, rx, light, dark))
    if kind == "Slow":
        # A shell of plates.
        for dx, dy in ((0, 0), (-52, -30), (52, -30), (-52, 38), (52, 38), (0, -62), (0, 66)):
            cell.polygon([(c + dx + 24 * math.cos(math.radians(a)), c + 4 + dy + 24 * math.sin(math.radians(a)))
                          for a in range(0, 360, 60)], mix(skin, BLACK, 0.25), 0.9)
    elif kind == "Fast":
        # Speed stripes down the back.
        for dx in (-60, -30, 30, 60):
            cell.line(c + dx, c - 70, c + dx * 1.1, c + 80, 12, mix(skin, BLACK, 0.3), 0.75)
    else:
        for dx, dy, r in ((-70, -30, 12), (72, -20, 10), (-64, 50, 10), (66, 56, 13), (10, 84, 8)):
            cell.circle(c + dx, c + 4 + dy, r, dark, 0.7)
    # The basket strapped on the back, full of monsters looking out.
    bx, by, bw, bh = c, c + 18, 70, 52
    cell.ellipse(bx, by + 6, bw + 4, bh + 4, mix(BASKET_DARK, BLACK, 0.5))
    cell.ellipse(bx, by, bw, bh, BASKET, shade=radial_shade(bx, by, bw, mix(BASKET, WHITE, 0.3), BASKET_DARK))
    for i in range(-3, 4):
        cell.line(bx + i * 18, by - bh + 8, bx + i * 18, by + bh - 8, 3, BASKET_DARK, 0.6)
    for j in (-1, 0, 1):
        cell.line(bx - bw + 10, by + j * 18, bx + bw - 10, by + j * 18, 3, BASKET_DARK, 0.6)
    cell.ellipse(bx, by - 8, bw - 14, bh - 20, (0.18, 0.1, 0.05))
    for (dx, dy, r), col in zip(((-30, -14, 17), (4, -20, 18), (34, -10, 16), (-12, 8, 14), (20, 10, 14)),
                                (COLOURS["Red"]["skin"], COLOURS["Blue"]["skin"], COLOURS["Red"]["skin"],
                                 COLOURS["Blue"]["skin"], COLOURS["Red"]["skin"])):
        carried_monster(cell, bx + dx, by + dy, r, col)
    # Straps over the shoulders to the head.
    for side in (-1, 1):
        cell.line(bx + side * 40, by - bh + 6, c + side * 58, c - ry + 20, 9, BASKET_DARK, 0.9)
    return canvas


def carrier_head(kind):
    skin = CARRIERS[kind]["skin"]
    light, dark = mix(skin, WHITE, 0.45), mix(skin, BLACK, 0.3)
    canvas, cell = boss_cell()
    c = TEX / 2
    # Ears (round for the normal one, long for the fast one, none for the slow one).
    if kind == "Normal":
        for side in (-1, 1):
            cell.circle(c + side * 84, c - 66, 30, dark)
            cell.circle(c + side * 84, c - 66, 17, mix(skin, (1.0, 0.7, 0.8), 0.5))
    elif kind == "Fast":
        for side in (-1, 1):
            cell.ellipse(c + side * 62, c - 84, 18, 44, dark, angle=side * 20)
            cell.ellipse(c + side * 62, c - 84, 9, 32, mix(skin, (1.0, 0.8, 0.7), 0.5), angle=side * 20)
    cell.ellipse(c, c + 6, 104, 96, mix(skin, BLACK, 0.65), 0.85)
    cell.ellipse(c, c, 100, 92, skin, shade=radial_shade(c, c, 100, light, dark))
    # Big friendly eyes on the upper half, a snout below (the mouth is a quad of its own).
    for side in (-1, 1):
        ex, ey = c + side * 40, c - 22
        cell.ellipse(ex, ey + 3, 30, 34, DARK)
        cell.ellipse(ex, ey, 28, 32, WHITE, shade=radial_shade(ex, ey, 30, WHITE, (0.85, 0.85, 0.9)))
        cell.circle(ex + side * 3, ey + 4, 15, DARK)
        cell.circle(ex + side * 3 - 5, ey - 2, 5, WHITE)
        if kind == "Slow":
            cell.ellipse(ex, ey - 18, 30, 16, dark)  # sleepy lids
    cell.ellipse(c, c + 44, 56, 30, mix(skin, WHITE, 0.25), 0.8)
    for side in (-1, 1):
        cell.circle(c + side * 12, c + 30, 5, DARK, 0.8)
    return canvas


def carrier_mouth():
    canvas, cell = boss_cell()
    c = TEX / 2
    cell.ellipse(c, c, 124, 120, DARK)
    cell.ellipse(c, c, 116, 110, (0.35, 0.05, 0.1))
    cell.ellipse(c, c + 50, 70, 46, (0.85, 0.3, 0.4), 0.95)
    for i in range(4):
        x = c - 66 + i * 44
        cell.polygon([(x - 16, c - 100), (x + 16, c - 100), (x, c - 50)], WHITE)
    return canvas


def carrier_foot(kind):
    return material("BossFoot", mix(CARRIERS[kind]["skin"], BLACK, 0.35), queue=3090)

# ---------------------------------------------------------------------------------------------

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
    for sub in ("templates", "meshes", "textures", "materials", "animations"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    def path(sub, name):
        return os.path.join(out, sub, name)

    write_json(path("meshes", "MonsterQuad.json"), quad_mesh(1.0, 1.0))
    for colour in COLOURS:
        for kind in KINDS:
            write_json(path("templates", "Monster %s %s.json" % (colour, kind)), monster_template(colour, kind))
        write_json(path("templates", "Monster %s Boss.json" % colour), boss_template(colour))
        for look in ("Normal", "Slow", "Gems", "Stunned"):
            atlas.write_png(path("textures", "Boss%s%s.png" % (colour, look)), boss_skin(colour, look))
        write_json(path("materials", "Boss%sSkin.json" % colour), material("Boss%sNormal" % colour))
        write_json(path("materials", "Boss%sStunned.json" % colour), material("Boss%sStunned" % colour))
        write_json(path("materials", "Boss%sLimb.json" % colour), material("BossFoot", COLOURS[colour]["limb"]))
    eyes, eyes_h = boss_eyes()
    atlas.write_png(path("textures", "BossEyes.png"), eyes, eyes_h)
    atlas.write_png(path("textures", "BossFoot.png"), boss_foot())
    bar, bar_h = health_bar()
    atlas.write_png(path("textures", "BossHealthBar.png"), bar, bar_h)
    write_json(path("materials", "BossEyes.json"), material("BossEyes"))
    write_json(path("materials", "BossHealthBar.json"), material("BossHealthBar", queue=3200))
    write_json(path("animations", "BossWalk.json"), walk_clip())
    write_json(path("animations", "BossDie.json"), die_clip())
    for kind in CARRIERS:
        write_json(path("templates", "BigDaddy%s.json" % kind), carrier_template(kind))
        atlas.write_png(path("textures", "BigDaddy%sBody.png" % kind), carrier_body(kind))
        atlas.write_png(path("textures", "BigDaddy%sHead.png" % kind), carrier_head(kind))
        write_json(path("materials", "BigDaddy%sBody.json" % kind), material("BigDaddy%sBody" % kind, queue=3095))
        write_json(path("materials", "BigDaddy%sHead.json" % kind), material("BigDaddy%sHead" % kind, queue=3096))
        write_json(path("materials", "BigDaddy%sFoot.json" % kind), carrier_foot(kind))
    atlas.write_png(path("textures", "BigDaddyMouth.png"), carrier_mouth())
    write_json(path("materials", "BigDaddyMouth.json"), material("BigDaddyMouth", queue=3097))


if __name__ == "__main__":
    main()
