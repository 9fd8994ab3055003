#!/usr/bin/env python3
"""Draws the research building and writes its template and clips.

The building is a glass dome on a stone foot with a pink brain inside that glows while it thinks;
a bouncing arrow points at it while the research tutorial asks the player to hold it. Its clips:
"idle" (a slow breath) and "think" (the brain pulses and the dome wobbles). Standard library only;
the pictures are fixed (no randomness).
"""
import argparse
import math
import os

from make_bullets import Image, mix, smooth, write_json

STONE = (0.55, 0.52, 0.5)
STONE_DARK = (0.3, 0.28, 0.3)
BRAIN = (1.0, 0.6, 0.72)
BRAIN_DARK = (0.7, 0.25, 0.42)
GLASS = (0.75, 0.9, 1.0)
WHITE = (1.0, 1.0, 1.0)


def building():
    """128 x 128, seen from above: the foot's ring, the brain's folds, the dome's glint."""
    img = Image(128, 128)
    c = 64.0

    def foot(x, y):
        r = math.hypot(x - c, y - c)
        if r > 60:
            return None
        a = smooth(min(1.0, (60 - r) / 2.0))
        if r > 48:
            notch = 0.5 + 0.5 * math.cos(math.atan2(y - c, x - c) * 12)
            return (mix(STONE, STONE_DARK, 0.25 + 0.35 * notch), a)
        return (STONE_DARK, a)

    def brain(x, y):
        dx, dy = (x - c) / 40.0, (y - c) / 34.0
        r = math.hypot(dx, dy)
        if r > 1.0:
            return None
        fold = 0.5 + 0.5 * math.sin(dx * 11 + math.sin(dy * 9) * 2.2) * math.cos(dy * 7 - dx * 3)
        split = math.exp(-(dx / 0.05) ** 2)                     # the two halves
        shade = 1.0 - 0.45 * r * r
        col = mix(BRAIN_DARK, BRAIN, shade * (0.55 + 0.45 * fold))
        col = mix(col, BRAIN_DARK, split * 0.8)
        return (col, smooth(min(1.0, (1.0 - r) * 12)))

    def dome(x, y):
        r = math.hypot(x - c, y - c) / 47.0
        if r > 1.0:
            return None
        rim = smooth(max(0.0, (r - 0.82) / 0.18))
        glint = math.exp(-(((x - 44) / 10.0) ** 2 + ((y - 40) / 6.0) ** 2))
        return (mix(GLASS, WHITE, glint), 0.12 + 0.35 * rim + 0.7 * glint)

    img.fill(foot)
    img.fill(brain)
    img.fill(dome)
    return img


def pointer():
    """64 x 64: a yellow arrow pointing down."""
    img = Image(64, 64)

    def fn(x, y):
        inside = False
        if 22 <= x <= 42 and 4 <= y <= 34:
            inside = True
        if 34 <= y <= 60 and abs(x - 32) <= (60 - y) * 0.85:
            inside = True
        if not inside:
            return None
        edge = min(abs(x - 22), abs(x - 42)) if y < 34 else abs(abs(x - 32) - (60 - y) * 0.85)
        return (mix((0.85, 0.5, 0.05), (1.0, 0.9, 0.3), min(1.0, edge / 4.0)), 1.0)

    img.fill(fn)
    return img


def flat(name, material, scale, y=0.0):
    return {"name": name, "position": [0, y, 0], "rotation": [90, 0, 0], "scale": [scale, scale, scale],
            "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": material}]}


def sound(name, clip):
    return {"name": name, "components": [{"type": "AudioSource", "clip": "sfx/" + clip, "playOnAwake": False}]}


def building_template():
    brain = {"type": "TowerBrain", "_TowerVector": "Body", "_Tutorial": "Pointer", "_ShowTutorial": False,
             "_SfxShowIcons": "SfxShowIcons", "_SfxStartThinking": "SfxStartThinking",
             "_SfxEndThinking": "SfxEndThinking", "_StartUvEureka": [0, 0], "_EndUvEureka": [1, 1],
             "_AvailableTowers": [{"_Tower": "Tower Twin", "_ResearchTime": 20.0, "_ResearchCost": 150.0},
                                  {"_Tower": "Tower Laser", "_ResearchTime": 25.0, "_ResearchCost": 200.0}]}
    body = {"name": "Body", "components": [{"type": "Animation", "clips": ["BrainIdle", "BrainThink"],
                                            "playAutomatically": True}],
            "children": [flat("Dome", "TowerBrain", 1.4, 0.05)]}
    pointer_object = flat("Pointer", "BrainPointer", 0.6, 0.4)
    pointer_object["position"] = [0, 0.4, 0.9]
    return {"format": 1, "object": {
        "name": "Tower Brain", "tag": "BrainTower", "layer": 14,
        "components": [brain, {"type": "SphereCollider", "radius": 0.65}],
        "children": [body, pointer_object, sound("SfxShowIcons", "STAGE_TOWER_MENU_SHOW"),
                     sound("SfxStartThinking", "TOWER_UPGRADE"), sound("SfxEndThinking", "STAGE_PERFECT_WIN")]}}


def clips():
    idle = {"format": 1, "name": "idle", "length": 2.0, "wrapMode": "Loop", "frameRate": 30, "curves": [
        {"path": "Dome", "property": "localScale.x", "keys": [[0, 1.4], [1.0, 1.45], [2.0, 1.4]]},
        {"path": "Dome", "property": "localScale.y", "keys": [[0, 1.4], [1.0, 1.45], [2.0, 1.4]]}]}
    think = {"format": 1, "name": "think", "length": 0.5, "wrapMode": "Loop", "frameRate": 30, "curves": [
        {"path": "Dome", "property": "localScale.x", "keys": [[0, 1.4], [0.12, 1.6], [0.25, 1.35], [0.5, 1.4]]},
        {"path": "Dome", "property": "localScale.y", "keys": [[0, 1.4], [0.12, 1.3], [0.25, 1.6], [0.5, 1.4]]},
        {"path": "Dome", "property": "localPosition.y", "keys": [[0, 0.05], [0.25, 0.12], [0.5, 0.05]]}]}
    return {"BrainIdle": idle, "BrainThink": think}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    out = parser.parse_args().out_dir
    building().write(os.path.join(out, "textures", "TowerBrain.png"))
    pointer().write(os.path.join(out, "textures", "BrainPointer.png"))
    write_json(os.path.join(out, "materials", "TowerBrain.json"), {"mainTexture": "TowerBrain", "blend": "Alpha"})
    write_json(os.path.join(out, "materials", "BrainPointer.json"), {"mainTexture": "BrainPointer", "blend": "Alpha"})
    for name, clip in clips().items():
        write_json(os.path.join(out, "animations", name + ".json"), clip)
    write_json(os.path.join(out, "templates", "Tower Brain.json"), building_template())


if __name__ == "__main__":
    main()
