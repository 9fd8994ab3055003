#!/usr/bin/env python3
"""Builds the stage decorations' looks: the kiwi spaceship that crosses the stage now and then, and
the slowly turning cloud that hides a secret.

    python3 tools/make_decorations.py [--out-dir content]

Writes (standard library only):

    textures/DecoKiwiShip.png      four frames side by side of a flying saucer seen from above, a
                                   kiwi under its glass dome and its rim lights chasing round
    materials/DecoKiwiShip.json    one frame wide (texture scale 1/4), so the ship's texture
                                   scroller steps from frame to frame
    templates/DecoSpaceKiwi.json   the ship: a quad facing the camera, its scroller and its flight
    textures/DecoCloud.png, materials/DecoCloud.json
    templates/DecoSecret.json      the cloud: tapped, it bursts into stars (a secret found)
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sprite_atlas as atlas  # noqa: E402  (the painter)
from make_sprite_atlas import BLACK, DARK, WHITE, Canvas, Cell, mix, radial_shade  # noqa: E402

FRAMES = 4
FRAME = 128           # pixels a frame side
SHIP_SIZE = 1.3       # world units
SHIFT_TIME = 0.15     # seconds a frame shows while the ship flies
METAL = (0.72, 0.75, 0.8)
RIM = (0.45, 0.48, 0.55)
GLASS = (0.6, 0.85, 1.0)
KIWI = (0.55, 0.38, 0.2)
LIGHT_ON = (1.0, 0.9, 0.3)
LIGHT_OFF = (0.5, 0.35, 0.2)
LIGHTS = 8


def ship_frame(cell, frame):
    c = FRAME / 2
    cell.ellipse(c, c + 5, 60, 56, BLACK, 0.35)
    cell.ellipse(c, c, 60, 56, RIM)
    cell.ellipse(c, c - 2, 55, 51, METAL, shade=radial_shade(c, c - 2, 55, mix(METAL, WHITE, 0.6), mix(METAL, BLACK, 0.3)))
    cell.ring(c, c, 40, 37, mix(METAL, BLACK, 0.35))
    # Rim lights, every fourth lit, moving one place a frame.
    for i in range(LIGHTS):
        a = 2 * math.pi * i / LIGHTS
        x, y = c + 47 * math.cos(a), c + 43 * math.sin(a)
        on = (i + frame) % FRAMES == 0
        if on:
            cell.soft(x, y, 13, LIGHT_ON, 0.8, falloff=1.5)
        cell.circle(x, y, 5.5, LIGHT_ON if on else LIGHT_OFF)
    # The glass dome with the kiwi pilot: a round brown body, a long beak to the right.
    cell.circle(c, c, 33, mix(GLASS, BLACK, 0.4))
    cell.circle(c, c, 31, GLASS, 0.85, shade=radial_shade(c, c, 31, WHITE, GLASS))
    cell.ellipse(c - 4, c + 4, 17, 15, mix(KIWI, BLACK, 0.3))
    cell.ellipse(c - 5, c + 2, 16, 14, KIWI, shade=radial_shade(c - 5, c + 2, 16, mix(KIWI, WHITE, 0.3), KIWI))
    cell.line(c + 8, c - 2, c + 27, c + 5, 3.5, (0.95, 0.85, 0.6))
    cell.circle(c + 4, c - 4, 3.5, WHITE)
    cell.circle(c + 5, c - 4, 2, DARK)
    # A highlight on the glass.
    cell.ellipse(c - 12, c - 16, 10, 5, WHITE, 0.55, angle=-30)


def ship_texture():
    canvas = Canvas(FRAME * FRAMES)
    for f in range(FRAMES):
        ship_frame(Cell(canvas, f, FRAME), f)
    return canvas


def ship_template():
    return {"format": 1, "object": {
        "name": "DecoSpaceKiwi", "rotation": [90, 0, 0], "scale": [SHIP_SIZE, SHIP_SIZE, 1],
        "components": [
            {"type": "MeshFilter", "mesh": "Quad"},
            {"type": "MeshRenderer", "material": "DecoKiwiShip"},
            {"type": "MoveMaterialOffset", "_ShiftTime": SHIFT_TIME, "_Offset": [1.0 / FRAMES, 0]},
            {"type": "SpaceKiwiMove", "_AngleDir": 30, "_MoveDistance": 6, "_WaitTime": 2, "_RangeX": 3,
             "_Speed": 0.05},
        ]}}


CLOUD = 128
CLOUD_SHADE = (0.78, 0.84, 0.93)
# Puffs of the cloud: centre and radius in pixels of a CLOUD-wide picture.
PUFFS = ((64, 64, 30), (38, 70, 22), (90, 70, 22), (50, 46, 20), (80, 46, 21), (22, 78, 14), (106, 78, 14))


def cloud_texture():
    canvas = Canvas(CLOUD)
    cell = Cell(canvas, 0, CLOUD)
    for x, y, r in PUFFS:
        cell.circle(x, y + 5, r + 2, (0.3, 0.35, 0.45), 0.35)
    for x, y, r in PUFFS:
        cell.circle(x, y, r + 2, CLOUD_SHADE)
    for x, y, r in PUFFS:
        cell.circle(x, y - 2, r, WHITE, shade=radial_shade(x, y - 2, r, WHITE, mix(CLOUD_SHADE, WHITE, 0.5)))
    return canvas


def secret_template():
    stars = {"type": "ParticleSystem", "material": "FxStarAdd", "duration": 1, "looping": True, "playOnAwake": True,
             "emissionEnabled": False, "rateOverTime": 0.0, "startLifetime": [0.5, 0.9], "startSpeed": [1.0, 2.5],
             "startSize": [0.2, 0.4], "startColorMin": [1.0, 1.0, 0.6, 1.0], "startColorMax": [0.6, 1.0, 1.0, 1.0],
             "simulationSpace": 1, "shape": 0, "shapeRadius": 0.3, "velocityDamping": 1.5,
             "sizeOverLifetime": {"keys": [[0, 1], [1, 0.1]]}, "maxParticles": 200}
    return {"format": 1, "object": {
        "name": "DecoSecret", "rotation": [90, 0, 0], "scale": 1.5,
        "components": [
            {"type": "MeshFilter", "mesh": "Quad"},
            {"type": "MeshRenderer", "material": "DecoCloud"},
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            stars,
            {"type": "InteractiveDecoStarter", "_EmitParticles": 24, "_FreezeTime": 1, "_ID": 1},
            {"type": "Cloud", "m_vRotVector": [0, 1, 0], "m_fRotSpeed": 6},
        ]}}


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    out = parser.parse_args().out_dir
    atlas.write_png(os.path.join(out, "textures", "DecoKiwiShip.png"), ship_texture(), FRAME)
    write_json(os.path.join(out, "materials", "DecoKiwiShip.json"),
               {"blend": "Alpha", "renderQueue": 3100, "shader": "Sprites",
                "textures": {"_MainTex": {"texture": "DecoKiwiShip", "scale": [1.0 / FRAMES, 1]}}})
    write_json(os.path.join(out, "templates", "DecoSpaceKiwi.json"), ship_template())
    atlas.write_png(os.path.join(out, "textures", "DecoCloud.png"), cloud_texture())
    write_json(os.path.join(out, "materials", "DecoCloud.json"),
               {"mainTexture": "DecoCloud", "blend": "Alpha", "renderQueue": 3100, "shader": "Sprites"})
    write_json(os.path.join(out, "templates", "DecoSecret.json"), secret_template())


if __name__ == "__main__":
    main()
