#!/usr/bin/env python3
"""Draws the stage sprite atlas and writes its cell table.

    python3 tools/make_sprite_atlas.py [--out-dir content]

Writes content/textures/SpriteAtlas.png (512 x 512, RGBA, an 8 x 8 grid of 64-pixel cells) and
content/data/SpriteAtlas.json (one row per cell, in index order: the cell's top-left corner and
size in texture units, v measured down from the top edge). Only the standard library is used, so
the committed output can be remade on any machine. The layout:

    0        empty (the sprite drawer parks unused quads on it)
    1 - 4    coins: gold, silver, hundred, thousand
    5 - 8    gems: red, blue, green, violet
    9 - 16   power-up items, in power-up order: earthquake, money rain, upgrade all towers,
             meteor shower, slow cloud, storm cloud, monster crasher, tornado
    17       slow cloud drawn over a slowed monster
    18 - 23  sparkle, meteor rock, heart, glow ring, dust puff, stun stars
    24       shadow of coins and gems
    25       meteor shadow
    26       item shadow
    27 - 31  particles: soft dot, spark, smoke puff, ring, star
    32 - 63  monsters, four cells each (three walk frames, then the stunned look):
             red normal, red fast, red slow, red boss, blue normal, blue fast, blue slow, blue boss
"""

import argparse
import json
import math
import os

import painter

CELL = 64
GRID = 8
SIZE = CELL * GRID


# ---------------------------------------------------------------------------------------------
# The painter (tools/painter.py): shapes in cell coordinates (0..64, y down).

Canvas = painter.Canvas
mix = painter.mix
radial_shade = painter.radial


class Cell(painter.Cell):
    """A square of the atlas, CELL pixels a side unless told, the index-th in the grid."""

    def __init__(self, canvas, index, size=CELL):
        super().__init__(canvas, index, size)


WHITE = (1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0)
DARK = (0.12, 0.08, 0.1)


# ---------------------------------------------------------------------------------------------
# Cells

def coin(cell, face, rim, mark, label_bars):
    cell.circle(32, 33, 26, mix(rim, BLACK, 0.45))
    cell.circle(32, 31, 26, rim, shade=radial_shade(32, 31, 26, mix(rim, WHITE, 0.5), rim))
    cell.circle(32, 31, 20, face, shade=radial_shade(32, 31, 20, mix(face, WHITE, 0.55), mix(face, BLACK, 0.15)))
    # Embossed mark: a diamond, and one bar per order of magnitude.
    cell.polygon([(32, 18), (41, 31), (32, 44), (23, 31)], mark)
    cell.polygon([(32, 22), (37, 31), (32, 40), (27, 31)], mix(mark, WHITE, 0.45))
    for i in range(label_bars):
        x = 32 - (label_bars - 1) * 4 + i * 8
        cell.line(x, 50, x, 54, 3, mix(rim, BLACK, 0.3))
    cell.ellipse(23, 21, 6, 3, WHITE, 0.55, angle=-35)


def gem(cell, color):
    dark = mix(color, BLACK, 0.45)
    light = mix(color, WHITE, 0.55)
    cell.polygon([(14, 22), (24, 10), (40, 10), (50, 22), (32, 56)], dark)
    cell.polygon([(16, 22), (25, 12), (39, 12), (48, 22), (32, 52)], color)
    cell.polygon([(16, 22), (25, 12), (32, 22)], light)
    cell.polygon([(32, 22), (39, 12), (48, 22)], mix(color, WHITE, 0.25))
    cell.polygon([(16, 22), (32, 22), (32, 52)], mix(color, BLACK, 0.15))
    cell.polygon([(25, 12), (39, 12), (32, 22)], mix(color, WHITE, 0.7))
    cell.star(22, 17, 5, 1.5, 4, WHITE, 0.9, rot=0)


def badge(cell, color):
    cell.circle(32, 34, 27, mix(color, BLACK, 0.55))
    cell.circle(32, 32, 27, (0.95, 0.9, 0.7))
    cell.circle(32, 32, 24, color, shade=radial_shade(32, 32, 24, mix(color, WHITE, 0.45), mix(color, BLACK, 0.2)))


def item_earthquake(cell):
    badge(cell, (0.55, 0.36, 0.18))
    cell.polygon([(10, 36), (54, 36), (54, 46), (10, 46)], (0.35, 0.22, 0.1), 0.8)
    pts = [(20, 14), (30, 26), (24, 32), (36, 42), (30, 52)]
    for a, b in zip(pts, pts[1:]):
        cell.line(a[0], a[1], b[0], b[1], 4, (0.15, 0.08, 0.03))


def item_money_rain(cell):
    badge(cell, (0.2, 0.6, 0.28))
    cell.ellipse(32, 22, 14, 7, WHITE, 0.9)
    cell.ellipse(24, 24, 8, 6, WHITE, 0.9)
    cell.ellipse(41, 24, 8, 6, WHITE, 0.9)
    for x, y in ((22, 38), (34, 44), (42, 35)):
        cell.circle(x, y, 5, (0.95, 0.75, 0.15))
        cell.circle(x, y, 3, (1.0, 0.9, 0.4))


def item_upgrade(cell):
    badge(cell, (0.85, 0.6, 0.1))
    cell.polygon([(32, 12), (48, 30), (38, 30), (38, 50), (26, 50), (26, 30), (16, 30)], WHITE)
    cell.polygon([(32, 17), (43, 28), (35, 28), (35, 47), (29, 47), (29, 28), (21, 28)], (1.0, 0.92, 0.5))


def item_meteor(cell):
    badge(cell, (0.8, 0.3, 0.08))
    for i, w in enumerate((10, 7, 4)):
        cell.line(44 - i * 2, 16 + i * 2, 28, 32, w, (1.0, 0.75 - i * 0.15, 0.2), 0.8)
    cell.circle(26, 36, 9, (0.4, 0.25, 0.2))
    cell.circle(24, 34, 4, (0.6, 0.45, 0.35))


def item_slow_cloud(cell):
    badge(cell, (0.35, 0.6, 0.85))
    for cx, cy, r in ((24, 32, 9), (34, 28, 11), (42, 34, 8), (32, 36, 9)):
        cell.circle(cx, cy, r, (0.9, 0.96, 1.0))
    for a in range(0, 180, 60):
        dx, dy = 6 * math.cos(math.radians(a)), 6 * math.sin(math.radians(a))
        cell.line(32 - dx, 46 - dy, 32 + dx, 46 + dy, 2, (0.3, 0.55, 0.9))


def item_storm_cloud(cell):
    badge(cell, (0.3, 0.3, 0.38))
    for cx, cy, r in ((23, 26, 9), (33, 22, 11), (42, 27, 8), (32, 30, 9)):
        cell.circle(cx, cy, r, (0.55, 0.55, 0.62))
    cell.polygon([(34, 32), (26, 44), (32, 44), (28, 56), (40, 40), (34, 40), (38, 32)], (1.0, 0.92, 0.2))


def item_crasher(cell):
    badge(cell, (0.75, 0.12, 0.15))
    cell.star(32, 32, 20, 9, 8, (0.9, 0.85, 0.8), rot=-90)
    cell.circle(32, 32, 8, (0.5, 0.08, 0.1))


def item_tornado(cell):
    badge(cell, (0.45, 0.5, 0.55))
    for i in range(5):
        y = 16 + i * 7
        w = 20 - i * 3.5
        cell.ellipse(32 + (i % 2) * 3 - 1.5, y, w, 3, (0.9, 0.92, 0.95))


def slow_overlay(cell):
    for cx, cy, r in ((20, 34, 12), (32, 28, 15), (45, 34, 11), (32, 40, 12)):
        cell.soft(cx, cy, r + 4, (0.75, 0.9, 1.0), 0.55, falloff=0.8)


def sparkle(cell):
    cell.soft(32, 32, 28, (1.0, 1.0, 0.8), 0.6)
    cell.star(32, 32, 28, 4, 4, (1.0, 1.0, 0.9), rot=-90)
    cell.star(32, 32, 14, 3, 4, WHITE, rot=-45)


def meteor_rock(cell):
    cell.polygon([(14, 30), (22, 14), (40, 12), (52, 26), (48, 46), (30, 52), (16, 44)], (0.35, 0.24, 0.2),
                 shade=radial_shade(32, 32, 20, (0.6, 0.45, 0.35), (0.25, 0.15, 0.12)))
    for x, y, r in ((26, 26, 5), (40, 36, 4), (30, 42, 3)):
        cell.circle(x, y, r, (0.22, 0.14, 0.12))


def heart(cell):
    def inside(x, y):
        u = (x - 32) / 22.0
        v = -(y - 34) / 22.0
        return (u * u + v * v - 0.6) ** 3 - u * u * v ** 3 <= 0.0
    cell.shape(inside, (6, 6, 58, 58), (0.9, 0.15, 0.3),
               shade=radial_shade(32, 30, 22, (1.0, 0.55, 0.65), (0.75, 0.05, 0.2)))


def glow_ring(cell):
    for r in range(30, 18, -1):
        cell.ring(32, 32, r, r - 1, (1.0, 1.0, 1.0), 0.1 + 0.5 * (1.0 - abs(r - 24) / 6.0) ** 2)


def dust_puff(cell):
    for cx, cy, r in ((24, 36, 14), (38, 30, 16), (32, 42, 12)):
        cell.soft(cx, cy, r, (0.8, 0.72, 0.6), 0.7, falloff=1.2)


def stun_stars(cell):
    for i in range(3):
        a = math.radians(-90 + i * 120)
        cell.star(32 + 18 * math.cos(a), 32 + 18 * math.sin(a), 10, 4, 5, (1.0, 0.9, 0.2))


def shadow(cell, rx, ry, peak):
    cell.soft(32, 32, rx, BLACK, peak, falloff=0.6, ry=ry)


def soft_dot(cell):
    cell.soft(32, 32, 30, WHITE, 1.0, falloff=1.5)


def spark(cell):
    cell.soft(32, 32, 30, WHITE, 0.5, falloff=3.0)
    cell.ellipse(32, 32, 28, 3, WHITE)
    cell.ellipse(32, 32, 3, 28, WHITE)


def smoke(cell):
    for cx, cy, r in ((26, 34, 20), (38, 28, 18), (34, 40, 16)):
        cell.soft(cx, cy, r, WHITE, 0.55, falloff=1.0)


def ring_particle(cell):
    cell.ring(32, 32, 28, 22, WHITE, 0.95)
    cell.ring(32, 32, 30, 28, WHITE, 0.4)


def star_particle(cell):
    cell.soft(32, 32, 28, WHITE, 0.35)
    cell.star(32, 32, 26, 11, 5, WHITE)


# Monsters, seen from above: a body, two eyes looking up the screen, feet that step.

MONSTER_KINDS = (
    # name, body colour, shape
    ("RedNormal", (0.85, 0.18, 0.16), "normal"),
    ("RedFast", (0.95, 0.35, 0.15), "fast"),
    ("RedSlow", (0.65, 0.12, 0.18), "slow"),
    ("RedBoss", (0.7, 0.05, 0.08), "boss"),
    ("BlueNormal", (0.2, 0.4, 0.9), "normal"),
    ("BlueFast", (0.15, 0.65, 0.95), "fast"),
    ("BlueSlow", (0.25, 0.25, 0.75), "slow"),
    ("BlueBoss", (0.1, 0.15, 0.6), "boss"),
)


def monster(cell, color, kind, frame, stunned):
    dark = mix(color, BLACK, 0.5)
    light = mix(color, WHITE, 0.45)
    step = (-1, 0, 1)[frame] if not stunned else 0
    rx, ry = {"normal": (19, 17), "fast": (14, 19), "slow": (23, 19), "boss": (25, 23)}[kind]
    cy = 34
    # Feet, stepping: the left pair forward while the right pair is back, and the other way round.
    foot_r = 6 if kind != "boss" else 8
    for side in (-1, 1):
        for fy in (-1, 1):
            dy = fy * (ry * 0.55) + side * step * 5
            cell.ellipse(32 + side * (rx - 2), cy + dy, foot_r, foot_r * 0.8, dark)
    if kind == "fast":
        for i in range(3):
            cell.line(32 - 8 + i * 8, cy + ry + 2, 32 - 10 + i * 8, cy + ry + 10, 2, light, 0.7)
    if kind == "slow":
        cell.ellipse(32, cy + 2, rx, ry, dark)
    cell.ellipse(32, cy, rx, ry, color, shade=radial_shade(32, cy, max(rx, ry), light, mix(color, BLACK, 0.2)))
    if kind == "slow":
        for hx, hy in ((-9, -2), (9, -2), (0, 8), (0, -10)):
            cell.circle(32 + hx, cy + hy, 5, mix(color, BLACK, 0.3), 0.8)
    if kind == "boss":
        for side in (-1, 1):
            cell.polygon([(32 + side * 10, cy - ry + 6), (32 + side * 20, cy - ry - 8), (32 + side * 18, cy - ry + 10)],
                         (0.95, 0.9, 0.75))
        cell.polygon([(22, cy - ry + 2), (26, cy - ry - 6), (32, cy - ry + 0), (38, cy - ry - 6), (42, cy - ry + 2)],
                     (1.0, 0.8, 0.15))
    # Eyes near the top edge (the direction of walking is up the screen).
    ey = cy - ry * 0.4
    for side in (-1, 1):
        ex = 32 + side * rx * 0.42
        cell.circle(ex, ey, 6 if kind != "boss" else 7, WHITE)
        if stunned:
            cell.line(ex - 3.5, ey - 3.5, ex + 3.5, ey + 3.5, 2.2, DARK)
            cell.line(ex - 3.5, ey + 3.5, ex + 3.5, ey - 3.5, 2.2, DARK)
        else:
            cell.circle(ex, ey - 2, 3, DARK)
    if kind == "fast":
        cell.polygon([(26, cy + 4), (38, cy + 4), (32, cy + 10)], dark)
    else:
        cell.ellipse(32, cy + ry * 0.3, rx * 0.35, 2.5 if not stunned else 4, DARK)
    if stunned:
        for i in range(3):
            a = math.radians(-90 + i * 120)
            cell.star(32 + 14 * math.cos(a), cy - ry - 2 + 5 * math.sin(a), 5, 2, 5, (1.0, 0.9, 0.2))


# ---------------------------------------------------------------------------------------------

def build():
    canvas = Canvas(SIZE)
    names = ["Park"] * (GRID * GRID)

    def draw(index, name, fn, *args):
        names[index] = name
        fn(Cell(canvas, index), *args)

    draw(1, "CoinGold", coin, (0.98, 0.8, 0.2), (0.85, 0.6, 0.1), (0.95, 0.65, 0.1), 1)
    draw(2, "CoinSilver", coin, (0.85, 0.87, 0.9), (0.6, 0.62, 0.68), (0.65, 0.7, 0.78), 1)
    draw(3, "Coin100", coin, (1.0, 0.85, 0.3), (0.8, 0.5, 0.1), (0.9, 0.2, 0.2), 2)
    draw(4, "Coin1000", coin, (0.92, 0.95, 1.0), (0.5, 0.6, 0.8), (0.3, 0.5, 0.95), 3)
    for i, (name, color) in enumerate((("GemRed", (0.9, 0.1, 0.2)), ("GemBlue", (0.15, 0.35, 0.95)),
                                       ("GemGreen", (0.1, 0.75, 0.3)), ("GemViolet", (0.6, 0.2, 0.85)))):
        draw(5 + i, name, gem, color)
    items = (("ItemEarthquake", item_earthquake), ("ItemMoneyRain", item_money_rain),
             ("ItemUpgradeAllTowers", item_upgrade), ("ItemMeteorShower", item_meteor),
             ("ItemSlowCloud", item_slow_cloud), ("ItemStormCloud", item_storm_cloud),
             ("ItemMonsterCrasher", item_crasher), ("ItemTornado", item_tornado))
    for i, (name, fn) in enumerate(items):
        draw(9 + i, name, fn)
    draw(17, "SlowCloudOverlay", slow_overlay)
    draw(18, "Sparkle", sparkle)
    draw(19, "MeteorRock", meteor_rock)
    draw(20, "Heart", heart)
    draw(21, "GlowRing", glow_ring)
    draw(22, "DustPuff", dust_puff)
    draw(23, "StunStars", stun_stars)
    # Drawn 1.7 coin sizes across: a soft spot a little wider than the coin, light enough that a
    # heap of coins does not read as a hole in the ground.
    draw(24, "Shadow", shadow, 13, 8, 0.45)
    draw(25, "MeteorShadow", shadow, 30, 27, 0.7)
    draw(26, "ItemShadow", shadow, 28, 17, 0.65)
    draw(27, "ParticleDot", soft_dot)
    draw(28, "ParticleSpark", spark)
    draw(29, "ParticleSmoke", smoke)
    draw(30, "ParticleRing", ring_particle)
    draw(31, "ParticleStar", star_particle)
    for k, (name, color, kind) in enumerate(MONSTER_KINDS):
        base = 32 + k * 4
        for f in range(3):
            draw(base + f, "%sWalk%d" % (name, f), monster, color, kind, f, False)
        draw(base + 3, name + "Stunned", monster, color, kind, 1, True)
    return canvas, names


def write_png(path, canvas, height=None):
    """Writes the canvas (or its top `height` rows) as an RGBA PNG."""
    canvas.write(path, height)


def write_table(path, names):
    cells = []
    for i, name in enumerate(names):
        col, row = i % GRID, i // GRID
        cells.append({"index": i, "name": name, "UvStart": [col / GRID, row / GRID],
                      "UvSize": [1.0 / GRID, 1.0 / GRID]})
    table = {"format": 1, "texture": "SpriteAtlas", "columns": GRID, "rows": GRID, "cells": cells}
    with open(path, "w") as f:
        f.write("{\n")
        f.write('  "format": 1,\n  "texture": "SpriteAtlas",\n  "columns": %d,\n  "rows": %d,\n' % (GRID, GRID))
        f.write('  "cells": [\n')
        lines = [("    " + json.dumps(c)) for c in cells]
        f.write(",\n".join(lines))
        f.write("\n  ]\n}\n")
    # The writer above lays one cell a line; check it still reads as the same table.
    with open(path) as f:
        assert json.load(f) == table


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    canvas, names = build()
    os.makedirs(os.path.join(args.out_dir, "textures"), exist_ok=True)
    os.makedirs(os.path.join(args.out_dir, "data"), exist_ok=True)
    write_png(os.path.join(args.out_dir, "textures", "SpriteAtlas.png"), canvas)
    write_table(os.path.join(args.out_dir, "data", "SpriteAtlas.json"), names)


if __name__ == "__main__":
    main()
