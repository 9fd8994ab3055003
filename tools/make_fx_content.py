#!/usr/bin/env python3
"""Writes the stage's particle effects: their textures, materials and object templates.

    python3 tools/make_fx_content.py [--out-dir content]

Writes, under the content folder:
  textures/Fx*.png          particle pictures (soft dot, spark, smoke puff, ring, star) and the
                            sold-tower glow, drawn with the sprite atlas painter
  materials/Fx*.json        their materials (additive for light, alpha for smoke and splats), and
                            SpriteAtlas.json for the batched sprite drawer
  templates/Fx*.json        one template per effect identifier of the effect registry (1 to 35; NONE
                            stays without an effect), the sold-tower effect FxTowerSold, and
                            FxManager.json, the registry with its table of all of them

Every effect is a world-space burst: the registry moves its one instance to where it fires and emits
each emitter's burst (emitCountMin..emitCountMax), so earlier particles stay where they were born.
"""

import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_ids  # noqa: E402  (the code's identifier lists)
import make_sprite_atlas as atlas  # noqa: E402  (the painter)

WHITE = (1.0, 1.0, 1.0)

# ---------------------------------------------------------------------------------------------
# Textures


def draw_texture(path, size, fn):
    canvas = atlas.Canvas(size)
    cell = atlas.Cell(canvas, 0)
    fn(cell)
    atlas.write_png(path, canvas)


def sold_glow(cell):
    # A soft upright beam: bright at the bottom, fading towards the top, with a few sparkles.
    for y in range(atlas.CELL):
        fade = (y / (atlas.CELL - 1.0)) ** 1.5
        for x in range(atlas.CELL):
            d = abs(x + 0.5 - 32) / 30.0
            if d < 1.0:
                cell.canvas.blend(cell.ox + x, cell.oy + y, (1.0, 0.9, 0.55), fade * (1.0 - d * d))
    for x, y, r in ((20, 40, 5), (44, 28, 4), (30, 14, 3)):
        cell.star(x, y, r, r * 0.3, 4, WHITE, 0.9, rot=0)


TEXTURES = {
    "FxDot": atlas.soft_dot,
    "FxSpark": atlas.spark,
    "FxSmoke": atlas.smoke,
    "FxRing": atlas.ring_particle,
    "FxStar": atlas.star_particle,
    "FxSoldGlow": sold_glow,
}

MATERIALS = {
    "FxDotAdd": {"mainTexture": "FxDot", "blend": "Additive", "shader": "Particles"},
    "FxDotAlpha": {"mainTexture": "FxDot", "blend": "Alpha", "shader": "Particles"},
    "FxSparkAdd": {"mainTexture": "FxSpark", "blend": "Additive", "shader": "Particles"},
    "FxSmokeAlpha": {"mainTexture": "FxSmoke", "blend": "Alpha", "shader": "Particles"},
    "FxRingAdd": {"mainTexture": "FxRing", "blend": "Additive", "shader": "Particles"},
    "FxStarAdd": {"mainTexture": "FxStar", "blend": "Additive", "shader": "Particles"},
    "FxSoldGlow": {"mainTexture": "FxSoldGlow", "blend": "Alpha", "shader": "Unlit"},
    # The batched sprite drawer: the atlas, alpha-blended, drawn over the stage's ground.
    "SpriteAtlas": {"mainTexture": "SpriteAtlas", "blend": "Alpha", "renderQueue": 3100, "shader": "Sprites"},
}

# ---------------------------------------------------------------------------------------------
# Emitters


def rgba(rgb, a=1.0):
    return [round(rgb[0], 3), round(rgb[1], 3), round(rgb[2], 3), a]


def light(rgb, k):
    return tuple(c + (1.0 - c) * k for c in rgb)


def dark(rgb, k):
    return tuple(c * (1.0 - k) for c in rgb)


FADE = [{"time": 0.0, "color": [1, 1, 1, 1]}, {"time": 0.6, "color": [1, 1, 1, 0.8]}, {"time": 1.0, "color": [1, 1, 1, 0]}]
SHRINK = [[0, 1], [1, 0.2]]
GROW = [[0, 0.4], [1, 1.6]]


def emitter(name, material, color, count, life, speed, size, *, color2=None, shape=0, radius=0.1, shell=False,
            gravity=0.0, damping=0.0, size_curve=None, fade=None, rate=0.0, rotation=(0, 0), spin=(0, 0),
            render_mode=0):
    """One particle system. color and color2 bound the start colour; count is the burst (min, max)."""
    return {
        "name": name,
        "type": "ParticleSystem",
        "material": material,
        "duration": 1,
        "looping": True,
        "playOnAwake": True,
        "emissionEnabled": False,
        "rateOverTime": rate,
        "emitCountMin": count[0],
        "emitCountMax": count[1],
        "startLifetime": list(life),
        "startSpeed": list(speed),
        "startSize": list(size),
        "startRotation": list(rotation),
        "angularVelocity": list(spin),
        "startColorMin": rgba(color[:3], color[3] if len(color) > 3 else 1.0),
        "startColorMax": rgba((color2 or color)[:3], (color2 or color)[3] if len(color2 or color) > 3 else 1.0),
        "simulationSpace": 1,
        "shape": shape,
        "shapeRadius": radius,
        "emitFromShell": shell,
        "gravityModifier": gravity,
        "velocityDamping": damping,
        "sizeOverLifetime": {"keys": size_curve or SHRINK},
        "colorOverLifetime": fade or FADE,
        "renderMode": render_mode,
        "maxParticles": 400,
    }


def muzzle(color, count, scale=1.0):
    """A tower's muzzle flash: a hot core and a few quick sparks."""
    return [
        emitter("Flash", "FxDotAdd", light(color, 0.3), (count, count + 2), (0.12, 0.25), (1.0, 3.0),
                (0.35 * scale, 0.6 * scale), color2=color, damping=4.0),
        emitter("Sparks", "FxSparkAdd", light(color, 0.5), (count // 2, count // 2 + 2), (0.15, 0.3), (3.0, 6.0),
                (0.15 * scale, 0.3 * scale), color2=color, damping=3.0, rotation=(0, 360)),
    ]


def hit(color, count, scale=1.0):
    """A projectile's impact: sparks flying out and a short glow."""
    return [
        emitter("Sparks", "FxSparkAdd", light(color, 0.4), (count, count + 3), (0.2, 0.4), (2.5, 5.5),
                (0.15 * scale, 0.3 * scale), color2=color, damping=3.0, rotation=(0, 360)),
        emitter("Glow", "FxDotAdd", color, (2, 3), (0.15, 0.25), (0.0, 0.3), (0.5 * scale, 0.8 * scale),
                size_curve=GROW),
    ]


def splat(color, count, scale=1.0):
    """A monster's death: a splash of its colour and a puff of smoke."""
    return [
        emitter("Splash", "FxDotAlpha", color, (count, count + 6), (0.4, 0.8), (2.0, 5.0), (0.25 * scale, 0.55 * scale),
                color2=dark(color, 0.35), damping=3.5),
        emitter("Puff", "FxSmokeAlpha", (0.85, 0.82, 0.8, 0.7), (count // 3, count // 3 + 2), (0.6, 1.0), (0.5, 1.5),
                (0.6 * scale, 1.0 * scale), size_curve=GROW, damping=1.5, rotation=(0, 360), spin=(-90, 90)),
    ]


def explosion(color, count, scale=1.0):
    """A big blast: fire, a shock ring, smoke."""
    return [
        emitter("Fire", "FxDotAdd", light(color, 0.3) + (0.45,), (count, count + 10), (0.5, 1.1), (3.0, 8.0),
                (0.5 * scale, 1.2 * scale), color2=color + (0.35,), damping=2.5),
        emitter("Ring", "FxRingAdd", light(color, 0.5), (1, 1), (0.45, 0.45), (0.0, 0.0), (1.0 * scale, 1.0 * scale),
                radius=0.0, size_curve=[[0, 0.5], [1, 5.0]]),
        emitter("Smoke", "FxSmokeAlpha", (0.35, 0.3, 0.3, 0.8), (count // 3, count // 3 + 4), (1.0, 1.8), (0.8, 2.5),
                (0.8 * scale, 1.6 * scale), color2=(0.55, 0.5, 0.48, 0.6), size_curve=GROW, damping=1.2,
                rotation=(0, 360), spin=(-60, 60)),
    ]


def construction(color):
    """A tower being built: dust rolling out and sparkles of the tower's colour."""
    return [
        emitter("Dust", "FxSmokeAlpha", (0.8, 0.68, 0.55, 0.8), (16, 20), (0.8, 1.5), (0.8, 2.0), (0.6, 1.2),
                color2=(0.65, 0.55, 0.45, 0.6), shape=0, radius=0.6, shell=True, size_curve=GROW, damping=1.5,
                rotation=(0, 360), spin=(-45, 45)),
        emitter("Sparkles", "FxStarAdd", light(color, 0.3), (8, 10), (0.6, 1.0), (0.5, 1.5), (0.2, 0.4), color2=color,
                radius=0.5, rotation=(0, 360), spin=(-180, 180)),
    ]


def coins(count, rings, scale=1.0):
    """Money banked: golden sparkles, with shining rings for the big sums."""
    parts = [
        emitter("Sparkles", "FxStarAdd", (1.0, 0.9, 0.35), (count, count + 4), (0.4, 0.8), (1.0, 3.0),
                (0.2 * scale, 0.45 * scale), color2=(1.0, 0.75, 0.1), damping=2.0, rotation=(0, 360), spin=(-200, 200)),
        emitter("Glint", "FxDotAdd", (1.0, 0.95, 0.7), (2, 3), (0.2, 0.3), (0.0, 0.2), (0.6 * scale, 0.9 * scale),
                size_curve=GROW),
    ]
    for i in range(rings):
        parts.append(emitter("Ring%d" % (i + 1), "FxRingAdd", (1.0, 0.85, 0.3), (1, 1), (0.4 + 0.15 * i, 0.4 + 0.15 * i),
                             (0.0, 0.0), (0.8 * scale, 0.8 * scale), radius=0.0, size_curve=[[0, 0.3], [1, 3.5 + i]]))
    return parts


RED = (1.0, 0.25, 0.12)
BLUE = (0.25, 0.55, 1.0)
RB = (0.9, 0.3, 0.95)
ICE = (0.65, 0.92, 1.0)
GOLD = (1.0, 0.82, 0.25)

# Identifier value, name, template name, emitters.
EFFECTS = [
    ("RED_FIRE", "FxRedFire", muzzle(RED, 10)),
    ("RED_HIT", "FxRedHit", hit(RED, 8)),
    ("RB_FIRE", "FxRbFire", muzzle(RB, 10)),
    ("RB_HIT", "FxRbHit", hit(RB, 8)),
    ("BLUE_FIRE", "FxBlueFire", muzzle(BLUE, 10)),
    ("BLUE_HIT", "FxBlueHit", hit(BLUE, 8)),
    ("SLOW_FIRE", "FxSlowFire", [
        emitter("Frost", "FxSmokeAlpha", ICE + (0.8,), (12, 16), (0.4, 0.7), (1.0, 2.0), (0.4, 0.8),
                color2=(0.85, 0.97, 1.0, 0.6), size_curve=GROW, damping=2.0, rotation=(0, 360)),
        emitter("Glitter", "FxStarAdd", ICE, (4, 6), (0.3, 0.5), (1.0, 2.5), (0.15, 0.25), rotation=(0, 360)),
    ]),
    ("SLOW_HIT", "FxSlowHit", [
        emitter("Flakes", "FxStarAdd", (0.85, 0.97, 1.0), (10, 14), (0.5, 0.9), (1.0, 2.5), (0.2, 0.35), color2=ICE,
                damping=2.0, rotation=(0, 360), spin=(-120, 120)),
        emitter("Chill", "FxSmokeAlpha", ICE + (0.5,), (3, 4), (0.5, 0.8), (0.2, 0.6), (0.8, 1.2), size_curve=GROW),
    ]),
    ("MONSTER_RED_DIE", "FxMonsterRedDie", splat((0.85, 0.12, 0.1), 18)),
    ("MONSTER_BLUE_DIE", "FxMonsterBlueDie", splat((0.15, 0.35, 0.9), 18)),
    ("RED_BIG_DADDY_DIE", "FxRedBigDaddyDie", explosion(RED, 40, 1.4) + splat((0.8, 0.1, 0.1), 30, 1.5)),
    ("TESLA_FIRE", "FxTeslaFire", [
        emitter("Arcs", "FxSparkAdd", (0.8, 0.9, 1.0), (14, 18), (0.08, 0.2), (5.0, 9.0), (0.25, 0.5),
                color2=(0.5, 0.7, 1.0), rotation=(0, 360)),
        emitter("Core", "FxDotAdd", (0.7, 0.85, 1.0), (2, 3), (0.1, 0.2), (0.0, 0.0), (0.8, 1.1), size_curve=GROW),
    ]),
    ("LASER_FIRE", "FxLaserFire", [
        emitter("Beam", "FxDotAdd", (0.5, 1.0, 0.85), (8, 10), (0.1, 0.2), (0.5, 1.5), (0.3, 0.5), color2=(0.8, 1.0, 0.95)),
        emitter("Sparks", "FxSparkAdd", (0.6, 1.0, 0.9), (4, 6), (0.1, 0.25), (3.0, 6.0), (0.15, 0.25)),
    ]),
    ("TWIN_FIRE", "FxTwinFire", muzzle((1.0, 0.75, 0.25), 6, 0.8)),
    ("METEOR", "FxMeteor", explosion((1.0, 0.55, 0.15), 40, 1.5) + [
        emitter("Rocks", "FxDotAlpha", (0.35, 0.25, 0.2), (10, 14), (0.5, 0.9), (3.0, 7.0), (0.15, 0.3), damping=2.0),
    ]),
    ("FX_UNDERCONSTRACTION_RED", "FxUnderconstractionRed", construction(RED)),
    ("FX_UNDERCONSTRACTION_BLUE", "FxUnderconstractionBlue", construction(BLUE)),
    ("FX_UNDERCONSTRACTION_RED_BLUE", "FxUnderconstractionRedBlue", construction(RB)),
    ("FX_TOWER_AVAILABLE", "FxTowerAvailable", [
        emitter("Ring", "FxRingAdd", (0.5, 1.0, 0.5), (1, 1), (0.6, 0.6), (0.0, 0.0), (1.0, 1.0), radius=0.0,
                size_curve=[[0, 0.5], [1, 3.0]]),
        emitter("Stars", "FxStarAdd", (0.7, 1.0, 0.55), (10, 12), (0.6, 1.0), (0.8, 2.0), (0.2, 0.4),
                color2=(1.0, 0.95, 0.4), radius=0.6, shell=True, rotation=(0, 360), spin=(-150, 150)),
    ]),
    ("BLUE_BIG_DADDY_DIE", "FxBlueBigDaddyDie", explosion(BLUE, 40, 1.4) + splat((0.15, 0.3, 0.85), 30, 1.5)),
    ("BLUE_LV2_FIRE", "FxBlueLv2Fire", muzzle(BLUE, 14, 1.15)),
    ("BLUE_LV3_FIRE", "FxBlueLv3Fire", muzzle(light(BLUE, 0.2), 18, 1.3) + hit(BLUE, 4, 0.8)[1:]),
    ("BLUE_LV4_FIRE", "FxBlueLv4Fire", muzzle(light(BLUE, 0.35), 24, 1.5) + [
        emitter("Ring", "FxRingAdd", light(BLUE, 0.4), (1, 1), (0.3, 0.3), (0.0, 0.0), (0.8, 0.8), radius=0.0,
                size_curve=[[0, 0.3], [1, 2.5]]),
    ]),
    ("COIN_TAKE", "FxCoinTake", coins(8, 0)),
    ("RB_LV2_FIRE", "FxRbLv2Fire", muzzle(RB, 14, 1.15)),
    ("RB_LV3_FIRE", "FxRbLv3Fire", muzzle(light(RB, 0.2), 18, 1.3) + hit(RB, 4, 0.8)[1:]),
    ("RB_LV4_FIRE", "FxRbLv4Fire", muzzle(light(RB, 0.35), 24, 1.5) + [
        emitter("Ring", "FxRingAdd", light(RB, 0.4), (1, 1), (0.3, 0.3), (0.0, 0.0), (0.8, 0.8), radius=0.0,
                size_curve=[[0, 0.3], [1, 2.5]]),
    ]),
    ("RED_LV2_HIT", "FxRedLv2Hit", hit(RED, 12, 1.15)),
    ("RED_LV3_HIT", "FxRedLv3Hit", hit(light(RED, 0.15), 16, 1.3)),
    ("RED_LV4_HIT", "FxRedLv4Hit", hit(light(RED, 0.3), 22, 1.5) + [
        emitter("Ring", "FxRingAdd", light(RED, 0.4), (1, 1), (0.3, 0.3), (0.0, 0.0), (0.8, 0.8), radius=0.0,
                size_curve=[[0, 0.3], [1, 2.5]]),
    ]),
    ("EARTHQUAKE", "FxEarthquake", [
        emitter("DustWave", "FxSmokeAlpha", (0.6, 0.45, 0.3, 0.85), (36, 44), (1.0, 2.0), (2.0, 4.5), (1.0, 2.0),
                color2=(0.45, 0.33, 0.22, 0.7), radius=1.0, shell=True, size_curve=GROW, damping=1.0,
                rotation=(0, 360), spin=(-40, 40)),
        emitter("Pebbles", "FxDotAlpha", (0.4, 0.3, 0.2), (16, 20), (0.5, 1.0), (2.0, 5.0), (0.12, 0.25), damping=2.5),
    ]),
    ("COIN_TAKE_100", "FxCoinTake100", coins(16, 1, 1.2)),
    ("TOWER_UPGRADE", "FxTowerUpgrade", [
        emitter("Stars", "FxStarAdd", (1.0, 0.95, 0.6), (20, 26), (0.6, 1.1), (1.5, 3.5), (0.25, 0.5), color2=GOLD,
                radius=0.4, damping=1.5, rotation=(0, 360), spin=(-180, 180)),
        emitter("Ring", "FxRingAdd", (1.0, 0.9, 0.5), (1, 1), (0.5, 0.5), (0.0, 0.0), (1.0, 1.0), radius=0.0,
                size_curve=[[0, 0.4], [1, 3.5]]),
        emitter("Glow", "FxDotAdd", (1.0, 0.95, 0.75), (2, 2), (0.4, 0.5), (0.0, 0.0), (1.5, 2.0), size_curve=GROW),
    ]),
    ("FINGER_COLL_COINS", "FxFingerCollCoins", [
        # Runs continuously under the finger while coins are being swept up.
        emitter("Trail", "FxStarAdd", (1.0, 0.9, 0.4), (3, 4), (0.3, 0.5), (0.2, 0.8), (0.2, 0.35), color2=GOLD,
                rate=40.0, radius=0.15, rotation=(0, 360), spin=(-200, 200)),
    ]),
    ("COIN_TAKE_1000", "FxCoinTake1000", coins(30, 2, 1.5)),
]


def effect_template(name, parts):
    root = dict(parts[0])
    root.pop("name")
    children = []
    for p in parts[1:]:
        c = dict(p)
        children.append({"name": c.pop("name"), "components": [c]})
    obj = {"name": name, "components": [root]}
    if children:
        obj["children"] = children
    return {"format": 1, "object": obj}


def sold_tower_template():
    # Lies flat on the stage (turned to face the top-down camera); its local y runs up the screen.
    quad = {
        "name": "Quad",
        "components": [
            {"type": "MeshRenderer", "material": "FxSoldGlow"},
            {"type": "FastGUITextureC", "Zaczepienie": "PrawyDolny", "Pozycja": [1.5, 0], "Wymiary": [1.5, 2.0],
             "UvStart": [0, 0], "UvEnd": [1, 1]},
        ],
    }
    return {"format": 1, "object": {"name": "FxTowerSold", "rotation": [90, 0, 0],
                                    "components": [{"type": "FXTowerSell", "MaxScale": 0.1, "ActiveTime": 2}],
                                    "children": [quad]}}


def write_json(path, data):
    # Indented objects, with lists of plain values (vectors, colours, curve keys) on one line.
    text = json.dumps(data, indent=2)
    text = re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "]", text)
    text = re.sub(r"\[\s+(\[[^{}]*?\])\s+\]", lambda m: "[" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")
    with open(path) as f:
        assert json.load(f) == data




def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    for sub in ("textures", "materials", "templates"):
        os.makedirs(os.path.join(args.out_dir, sub), exist_ok=True)
    for name, fn in TEXTURES.items():
        draw_texture(os.path.join(args.out_dir, "textures", name + ".png"), atlas.CELL, fn)
    for name, mat in MATERIALS.items():
        write_json(os.path.join(args.out_dir, "materials", name + ".json"), mat)
    # The effect identifiers are numbered in the code's one list of them.
    numbers = dict(content_ids.fx_ids())
    assert sorted(e[0] for e in EFFECTS) == sorted(n for n in numbers if n != "NONE"), "one effect per identifier"
    rows = []
    for ident, name, parts in sorted(EFFECTS, key=lambda e: numbers[e[0]]):
        write_json(os.path.join(args.out_dir, "templates", name + ".json"), effect_template(name, parts))
        rows.append({"_Fx": name, "_FxId": numbers[ident]})
    write_json(os.path.join(args.out_dir, "templates", "FxTowerSold.json"), sold_tower_template())
    write_json(os.path.join(args.out_dir, "templates", "FxManager.json"),
               {"format": 1, "object": {"name": "FxManager", "components": [{"type": "FxManager", "_Fxs": rows}]}})


if __name__ == "__main__":
    main()
