#!/usr/bin/env python3
"""Draws the projectiles and writes their templates.

    python3 tools/make_bullets.py [--out-dir content]

Every projectile kind gets a look that reads at a glance from above (80 pixels a unit in a
1280 x 720 window): glowing balls for the straight shots (red gas, a blue bolt with a streak, green
slowing goo), an iron mortar shell that leaves smoke, a widening blue laser, red and blue rays that
flicker, a tracer for the sniper, and lightning for the tesla bolts. Explosions are soft clouds
that grow; impacts use the effect registry's bursts.

Writes, under the content folder (standard library only, fixed output):
  textures/BulletAtlas.png   the bullet sprite batcher's atlas: 16 rows of 32 x 512 pixels; row 0 is
                             empty (unused quads are parked on it), rows 1-12 are the tesla bolt's
                             three bands (short, middle, long) of four frames each
  textures/Shot*.png, Boom*.png, Trail*.png, Ray*.png, LaserRay.png, SniperTracer.png
  materials/...              their materials; meshes/SniperTracer.json (the tracer's two rows)
  templates/Bullet *.json    the projectiles, and their parts: flight objects "Shot *", explosions
                             "Boom *", trails "Trail *", flight effects "FxFly *", and the batcher
                             "BulletsSpriteManager"

Projectile numbers that belong to the weapons (speed, active time, explosion scale, slow) are set
where the weapons are written (tools/make_towers.py).
"""

import argparse
import json
import math
import os
import random

import content_ids

import painter

# ---------------------------------------------------------------------------------------------
# A pixel buffer painted by per-pixel functions (soft shapes need no sub-sampling).


class Image(painter.Canvas):
    def add(self, x, y, rgb, alpha):
        """Composites rgb with alpha (at most 1) over the pixel."""
        self.blend(x, y, rgb, min(1.0, alpha))

    def fill(self, fn, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                r = fn(x + 0.5, y + 0.5)
                if r:
                    self.add(x, y, r[0], r[1])


mix = painter.mix_clamped


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3.0 - 2.0 * t)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy or 1e-9
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


# ---------------------------------------------------------------------------------------------
# Pictures

WHITE = painter.WHITE


def glow_ball(size, core, mid, rim_alpha=0.0, lumps=0, seed=0):
    """A glowing ball: a white-hot core, the kind's colour, a soft edge."""
    img = Image(size, size)
    c = size / 2.0
    rnd = random.Random(seed)
    bumps = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.06, 0.14)) for _ in range(lumps)]

    def fn(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        r = math.sqrt(dx * dx + dy * dy)
        if bumps:
            a = math.atan2(dy, dx)
            r *= 1.0 - sum(h * math.cos(3 * (a - p)) for p, h in bumps) * 0.5
        if r >= 1.0:
            return None
        body = 1.0 - smooth((r - 0.55) / 0.45)
        rgb = mix(core, mid, r / 0.6)
        return rgb, max(body, rim_alpha * (1.0 - r))

    img.fill(fn)
    return img


def gas_cloud(size, inner, outer, seed):
    """A lumpy, half-transparent cloud for an explosion seen from above."""
    img = Image(size, size)
    c = size / 2.0
    rnd = random.Random(seed)
    blobs = []
    for _ in range(9):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.15, 0.45)
        blobs.append((c + math.cos(a) * d * c, c + math.sin(a) * d * c, rnd.uniform(0.35, 0.55) * c))
    blobs.append((c, c, 0.6 * c))

    def fn(x, y):
        v = 0.0
        for bx, by, br in blobs:
            d = math.sqrt((x - bx) ** 2 + (y - by) ** 2) / br
            if d < 1.0:
                v = max(v, 1.0 - d * d)
        r = math.sqrt((x - c) ** 2 + (y - c) ** 2) / c
        if v <= 0.0 or r >= 1.0:
            return None
        return mix(inner, outer, r * 1.2), min(1.0, v * 1.4) * (1.0 - smooth((r - 0.7) / 0.3)) * 0.85

    img.fill(fn)
    return img


def blast(size, seed):
    """The mortar's blast: a fiery core and a bright shock ring."""
    img = gas_cloud(size, (1.0, 0.95, 0.55), (0.85, 0.25, 0.05), seed)
    c = size / 2.0

    def ring(x, y):
        r = math.sqrt((x - c) ** 2 + (y - c) ** 2) / c
        a = math.exp(-((r - 0.86) / 0.06) ** 2)
        return ((1.0, 0.8, 0.45), a * 0.9) if a > 0.01 else None

    img.fill(ring)
    return img


def mortar_shell(size):
    """An iron shell, lit from the top left, with a red-hot fuse glow."""
    img = Image(size, size)
    c = size / 2.0

    def fn(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        r = math.sqrt(dx * dx + dy * dy)
        if r > 1.0:
            return None
        if r > 0.72:
            return (1.0, 0.45, 0.1), 0.8 * (1.0 - (r - 0.72) / 0.28)
        h = math.sqrt(max(0.0, (dx + 0.3) ** 2 + (dy + 0.3) ** 2))
        return mix((0.75, 0.74, 0.78), (0.16, 0.15, 0.18), h / 0.9), 1.0

    img.fill(fn)
    return img


def jagged(rnd, x0, x1, yc, segments, amp):
    pts = [(x0, yc)]
    for i in range(1, segments):
        pts.append((x0 + (x1 - x0) * i / segments + rnd.uniform(-4, 4), yc + rnd.uniform(-amp, amp)))
    pts.append((x1, yc))
    return pts


def draw_bolt(img, oy, paths, core, glow, core_w, glow_w):
    """Lines of light through the points of each path (points, strength), in the row starting at
    oy. Overlapping segments take the brightest value, so the joints show no beads."""
    light = {}
    for pts, strength in paths:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            pad = glow_w * 2.5
            for y in range(max(0, int(min(ay, by) - pad)), int(math.ceil(max(ay, by) + pad))):
                for x in range(max(0, int(min(ax, bx) - pad)), min(img.w, int(math.ceil(max(ax, bx) + pad)))):
                    d = seg_dist(x + 0.5, y + 0.5, ax, ay, bx, by)
                    k = math.exp(-(d / core_w) ** 2) * strength
                    g = math.exp(-(d / glow_w) ** 2) * 0.55 * strength
                    old = light.get((x, y), (0.0, 0.0))
                    light[(x, y)] = (max(old[0], k), max(old[1], g))
    for (x, y), (k, g) in light.items():
        a = max(k, g)
        if a > 0.01 and 0 <= oy + y < img.h:
            img.add(x, oy + y, mix(glow, core, k / a), a)


ATLAS_W, ATLAS_ROW, ATLAS_ROWS = 512, 32, 16
TESLA_BANDS = [(6, 9.0), (10, 10.0), (16, 10.0)]  # zig-zags and their height per band, short to long
TESLA_FRAMES = 4


def bullet_atlas():
    img = Image(ATLAS_W, ATLAS_ROW * ATLAS_ROWS)
    rnd = random.Random(17)
    for band, (segments, amp) in enumerate(TESLA_BANDS):
        for frame in range(TESLA_FRAMES):
            row = 1 + band * TESLA_FRAMES + frame
            oy = row * ATLAS_ROW
            pts = jagged(rnd, 6, ATLAS_W - 6, ATLAS_ROW / 2.0, segments, amp)
            # A short fork off one of the corners.
            i = rnd.randrange(1, len(pts) - 1)
            fx, fy = pts[i]
            fork = [(fx, fy), (fx + rnd.uniform(25, 45), max(3.0, min(ATLAS_ROW - 3.0, fy + rnd.uniform(-9, 9))))]
            draw_bolt(img, oy, [(pts, 1.0), (fork, 0.75)], WHITE, (0.35, 0.7, 1.0), 1.3, 4.5)
    return img


def atlas_cells():
    return [{"UvStart": [0.0, row / float(ATLAS_ROWS)], "UvSize": [1.0, 1.0 / ATLAS_ROWS]} for row in range(ATLAS_ROWS)]


def trail_glow():
    """Bright along the middle, fading to the edges (the trail's colours fade it along)."""
    img = Image(64, 16)
    img.fill(lambda x, y: (WHITE, math.exp(-((y - 8.0) / 3.5) ** 2)))
    return img


FRAME_H = 64


def laser_ray():
    """Four frames stacked from the bottom (frame 0, full) to the top (frame 3, faint): a white core
    in a blue glow with pulses along it that scroll."""
    img = Image(128, FRAME_H * 4)
    for f in range(4):
        strength = [1.0, 0.7, 0.45, 0.2][f]
        width = [1.0, 0.85, 0.65, 0.45][f]
        oy = (3 - f) * FRAME_H

        def fn(x, y, oy=oy, strength=strength, width=width):
            v = (y - oy) / FRAME_H - 0.5
            pulse = 0.8 + 0.2 * math.cos(2 * math.pi * x / 128.0 * 3)
            core = math.exp(-(v / (0.1 * width)) ** 2)
            glow = math.exp(-(v / (0.26 * width)) ** 2) * 0.85 * pulse
            a = max(core, glow) * strength
            return (mix((0.3, 0.6, 1.0), WHITE, core), a) if a > 0.01 else None

        img.fill(fn, (0, oy, 128, oy + FRAME_H))
    return img


RAY_FRAME = 32


def ray_frames():
    """Four flickering frames of a white ray (tinted red or blue by its material), bottom first."""
    img = Image(256, RAY_FRAME * 4)
    rnd = random.Random(5)
    for f in range(4):
        oy = (3 - f) * RAY_FRAME
        pts = jagged(rnd, 0, 256, RAY_FRAME / 2.0, 8, 4.0)
        pts[0] = (0, RAY_FRAME / 2.0)
        pts[-1] = (256, RAY_FRAME / 2.0)
        draw_bolt(img, oy, [(pts, 1.0)], WHITE, (0.85, 0.85, 0.85), 1.6, 5.0)
    return img


def sniper_tracer():
    """A streak that repeats along the tracer: a bright head and a fading tail."""
    img = Image(128, 16)

    def fn(x, y):
        along = (x / 128.0) % 1.0
        across = math.exp(-((y - 8.0) / 2.5) ** 2)
        a = across * (0.25 + 0.75 * along ** 2)
        return (mix((1.0, 0.9, 0.5), WHITE, along), a)

    img.fill(fn)
    return img


def twin_beam():
    """The twin towers' beam, along u and repeating: a red core with bands that scroll."""
    img = Image(128, 32)

    def fn(x, y):
        v = (y - 16.0) / 16.0
        band = 0.75 + 0.25 * math.cos(2 * math.pi * x / 64.0)
        core = math.exp(-(v / 0.18) ** 2)
        glow = math.exp(-(v / 0.55) ** 2) * 0.7 * band
        a = max(core, glow)
        return (mix((1.0, 0.25, 0.2), (1.0, 0.95, 0.85), core), a)

    img.fill(fn)
    return img


# ---------------------------------------------------------------------------------------------
# Data

# FxManager ids, written by name; checked against the code's list.
FX = content_ids.fx_names()


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def template(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return {"format": 1, "object": o}


def flat_quad(name, material, scale, y=0.0):
    """A quad lying in the ground plane; its x half-extent is half its scale."""
    return template(name, [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": material}],
                    position=[0, y, 0], rotation=[90, 0, 0], scale=[scale, scale, scale])


def line(name, material, width):
    return {"name": name, "components": [{"type": "LineRenderer", "material": material, "alignment": 1,
                                          "startWidth": width, "endWidth": width}]}


def trail(name, colour, width, time):
    c = list(colour)
    return template(name, children=[{"name": "Laser_Start", "children": [{"name": "Laser_End", "components": [
        {"type": "TrailRenderer", "material": "TrailGlow", "time": time, "startWidth": width, "endWidth": 0.0,
         "startColor": c + [0.9], "endColor": c + [0.0], "minVertexDistance": 0.04, "alignment": 1}]}]}])


def fx_fly(name, material, colour_a, colour_b, rate, life, size, speed):
    return template(name, [{
        "type": "ParticleSystem", "material": material, "duration": 1, "looping": True, "playOnAwake": True,
        "rateOverTime": rate, "startLifetime": life, "startSpeed": speed, "startSize": size,
        "startColorMin": list(colour_a) + [1.0], "startColorMax": list(colour_b) + [1.0], "simulationSpace": 1,
        "shape": 0, "shapeRadius": 0.04, "velocityDamping": 2.0, "maxParticles": 80,
        "sizeOverLifetime": {"keys": [[0, 1], [1, 0.2]]},
        "colorOverLifetime": [{"time": 0.0, "color": [1, 1, 1, 0.9]}, {"time": 1.0, "color": [1, 1, 1, 0]}]}])


def straight(name, moving, exploding=None, fx=None, trail_name=None, trail_life=0.25, grow=0.0, die="NONE"):
    c = {"type": "TowerBullet", "ObjMoving": moving, "_FxDie": FX[die], "TrailLifeTime": trail_life}
    if exploding:
        c["ObjExploding"] = exploding
        c["TimeExplosionScale"] = grow
    if fx:
        c["FxFly"] = fx
    if trail_name:
        c["ObjectTrail"] = trail_name
    return template(name, [c])


def projectiles():
    t = {}
    # Flight objects (the flight radius is half the scale) and explosions (radius half the scale,
    # times the weapon's BulletScaleRadius).
    t["Shot Red"] = flat_quad("Shot Red", "ShotRed", 0.32)
    t["Shot Blue"] = flat_quad("Shot Blue", "ShotBlue", 0.26)
    t["Shot Slow"] = flat_quad("Shot Slow", "ShotSlow", 0.3)
    t["Shot Mortar"] = flat_quad("Shot Mortar", "ShotMortar", 0.3)
    t["Boom Red"] = flat_quad("Boom Red", "BoomRed", 1.0)
    t["Boom Mortar"] = flat_quad("Boom Mortar", "BoomMortar", 1.0)
    t["Trail Blue"] = trail("Trail Blue", (0.45, 0.75, 1.0), 0.14, 0.22)
    t["Trail Red"] = trail("Trail Red", (1.0, 0.45, 0.2), 0.16, 0.18)
    t["FxFly Red"] = fx_fly("FxFly Red", "FxSparkAdd", (1.0, 0.7, 0.3), (1.0, 0.3, 0.1), 45, [0.15, 0.3],
                            [0.06, 0.12], [0.2, 0.6])
    t["FxFly Slow"] = fx_fly("FxFly Slow", "FxDotAdd", (0.6, 1.0, 0.4), (0.2, 0.8, 0.3), 35, [0.2, 0.35],
                             [0.06, 0.12], [0.1, 0.3])
    t["FxFly Smoke"] = fx_fly("FxFly Smoke", "FxSmokeAlpha", (0.55, 0.52, 0.5), (0.35, 0.33, 0.32), 30,
                              [0.3, 0.5], [0.12, 0.22], [0.05, 0.2])

    t["Bullet Red"] = straight("Bullet Red", "Shot Red", "Boom Red", fx="FxFly Red", trail_name="Trail Red",
                               grow=0.12, die="RED_HIT")
    t["Bullet Blue"] = straight("Bullet Blue", "Shot Blue", trail_name="Trail Blue", die="BLUE_HIT")
    t["Bullet Red Slow"] = straight("Bullet Red Slow", "Shot Slow", fx="FxFly Slow", die="SLOW_HIT")
    t["Bullet Red Lob"] = template("Bullet Red Lob", [{
        "type": "TowerBulletLob", "ObjMoving": "Shot Mortar", "ObjExploding": "Boom Mortar", "FxFly": "FxFly Smoke",
        "TimeExplosionScale": 0.15, "_FxDie": FX["RED_LV4_HIT"]}])
    t["Bullet Blue Instant"] = template("Bullet Blue Instant", [{"type": "TowerBulletInstantHit",
                                                                 "_FxID": FX["BLUE_HIT"]}])
    t["Bullet Blue Sniper"] = template("Bullet Blue Sniper", [
        {"type": "MeshFilter", "mesh": "SniperTracer"}, {"type": "MeshRenderer", "material": "SniperTracer"},
        {"type": "TowerBulletSniper", "_BulletRadius": 0.25}])
    t["Bullet RedBlue"] = template("Bullet RedBlue", [{
        "type": "TowerBulletRB", "_NumFrames": 4, "_FrameTime": 0.05, "_FxDie": FX["RB_HIT"],
        "_LineRendererRed": "Red", "_LineRendererBlue": "Blue"}],
        [line("Red", "RayRed", 0.2), line("Blue", "RayBlue", 0.2)])
    t["Bullet RedBlue Single"] = template("Bullet RedBlue Single", [{"type": "TowerBulletSingle"}])
    t["Bullet RedBlue Dual"] = template("Bullet RedBlue Dual", [{"type": "TowerBulletDual"}])
    t["Bullet Laser"] = template("Bullet Laser", [{
        "type": "TowerBulletLaser", "_LaserWidth": 0.32, "_LaserRange": 3.0, "_NumFrames": 4, "_FrameSpeed": 0.08,
        "_OffsetSpeedX": 2.0, "_LineRenderer": "Ray"}], [line("Ray", "LaserRay", 0.0)])
    # The twin towers' beam: a quad lying in the ground plane, stretched along its root's x axis from
    # one tower to the other (the root's z scale is the width).
    t["Bullet Twin"] = template("Bullet Twin", [{
        "type": "TowerBulletTwin1", "_LaserWidth": 0.42, "_NumFrames": 4, "_FrameSpeed": 0.1, "_OffsetSpeedX": -2.5,
        "_TailPerWorldUnit": 0.6, "_LaserRoot": "Beam", "_LaserRenderer": "BeamQuad"}],
        [{"name": "Beam", "children": [{"name": "BeamQuad", "rotation": [90, 0, 0], "components": [
            {"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": "TwinBeam"}]}]}])
    t["Bullet Tesla"] = template("Bullet Tesla", [{
        "type": "TowerBulletTesla", "_MaxRange": 3.0, "_LifeTime": 0.35, "_BulletSprites": [
            {"_SpriteID": 1 + b * TESLA_FRAMES, "_NumFrames": TESLA_FRAMES, "_AnimationSpeed": 0.04,
             "_ScaleH": [0.3, 0.38, 0.46][b]} for b in range(len(TESLA_BANDS))]}])
    t["BulletsSpriteManager"] = template("BulletsSpriteManager", [
        {"type": "MeshRenderer", "material": "BulletAtlas"},
        {"type": "BulletsSpriteManager", "SpritesNumber": 200, "Zaczepienie": "Center", "sprajty": atlas_cells()}])
    return t


def materials():
    alpha = lambda tex: {"mainTexture": tex, "blend": "Alpha"}  # noqa: E731
    add = lambda tex: {"mainTexture": tex, "blend": "Additive"}  # noqa: E731
    frames = lambda tex, color, blend="Additive": {  # noqa: E731
        "blend": blend, "color": color, "textures": {"_MainTex": {"texture": tex, "scale": [1.0, 0.25]}}}
    return {
        "BulletAtlas": alpha("BulletAtlas"),
        "ShotRed": add("ShotRed"), "ShotBlue": add("ShotBlue"), "ShotSlow": alpha("ShotSlow"),
        "ShotMortar": alpha("ShotMortar"), "BoomRed": alpha("BoomRed"), "BoomMortar": alpha("BoomMortar"),
        "TrailGlow": add("TrailGlow"),
        "LaserRay": frames("LaserRay", [1, 1, 1, 1]),
        "RayRed": frames("RayFrames", [1.0, 0.22, 0.15, 1.0], "Alpha"),
        "RayBlue": frames("RayFrames", [0.2, 0.45, 1.0, 1.0], "Alpha"),
        "SniperTracer": add("SniperTracer"),
        "TwinBeam": add("TwinBeam"),
    }


TRACER_POINTS = 12
TRACER_LENGTH = 4.301684  # the tracer's full length: a shot shows its length / this of it
TRACER_WIDTH = 0.07


def tracer_mesh():
    """Two rows of points along -x (the shot turns its -x onto its flight), lying flat."""
    n = TRACER_POINTS
    verts, uvs, cols = [], [], []
    for row in (0, 1):
        for i in range(n):
            verts.append([-TRACER_LENGTH * i / (n - 1), 0.0, (row - 0.5) * TRACER_WIDTH])
            uvs.append([0.08 * i, float(row)])
            cols.append([1.0, 1.0, 1.0, 1.0])
    tris = []
    for i in range(n - 1):
        a, b, c, d = i, i + 1, n + i, n + i + 1
        tris += [a, c, b, b, c, d]
    return {"vertices": verts, "uv": uvs, "colors": cols, "triangles": tris}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    out = args.out_dir
    for sub in ("textures", "materials", "meshes", "templates"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    tex = lambda name: os.path.join(out, "textures", name + ".png")  # noqa: E731

    bullet_atlas().write(tex("BulletAtlas"))
    glow_ball(64, (1.0, 0.95, 0.7), (1.0, 0.3, 0.08), 0.3).write(tex("ShotRed"))
    glow_ball(64, WHITE, (0.25, 0.55, 1.0), 0.3).write(tex("ShotBlue"))
    glow_ball(64, (0.85, 1.0, 0.7), (0.25, 0.75, 0.2), 0.2, lumps=4, seed=2).write(tex("ShotSlow"))
    mortar_shell(64).write(tex("ShotMortar"))
    gas_cloud(128, (1.0, 0.75, 0.35), (0.75, 0.12, 0.05), seed=3).write(tex("BoomRed"))
    blast(128, seed=4).write(tex("BoomMortar"))
    trail_glow().write(tex("TrailGlow"))
    laser_ray().write(tex("LaserRay"))
    ray_frames().write(tex("RayFrames"))
    sniper_tracer().write(tex("SniperTracer"))
    twin_beam().write(tex("TwinBeam"))

    for name, m in materials().items():
        write_json(os.path.join(out, "materials", name + ".json"), m)
    write_json(os.path.join(out, "meshes", "SniperTracer.json"), tracer_mesh())
    for name, t in projectiles().items():
        write_json(os.path.join(out, "templates", name + ".json"), t)


if __name__ == "__main__":
    main()
