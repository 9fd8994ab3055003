#!/usr/bin/env python3
"""Builds the power-ups' content: pictures, sounds, clips, meshes and templates.

    python3 tools/make_powerups.py [--out-dir content]

Writes (standard library only, fixed seeds, so the committed output can be remade anywhere):

    textures/PowerUpFx.png       512 x 512, a 4 x 4 grid of 128-pixel cells:
                                 0 meteor with its flaming tail, 1 the monster crasher,
                                 3 lightning flash, 4-5 storm cloud (two cells wide),
                                 6 tornado seen from above
    materials/PowerUpFx.json, PowerUpFxAdd.json, PowerUpCloud.json, PowerUpTornado.json
    meshes/PowerUpItemQuad.json  the items' picture quad (its UVs come from the sprite atlas)
    sounds/powerups/StormRain.wav, CrasherStomp.wav (looping)
    animations/CrasherWalk, CrasherDead, StormCloudLeave, TornadoSpin (.json)
    templates/PowerUp<Kind>.json the eight items, in power-up order (the sprite atlas's cells 9-16)
    templates/PowerUpMeteor.json, MonsterCrasher.json, StormCloud.json, Tornado.json,
             SlowCloud.json, FxEarthquakeRumble.json

Stage coordinates: the ground is the x-z plane seen from above, +x right, +z up the screen; the
visible stage is 16 x 9 units.
"""

import argparse
import array
import json
import math
import os
import random
import wave

import content_ids

import painter

SFX = content_ids.sound_names()
FX = content_ids.fx_names()

CELL = 128
GRID = 4
SIZE = CELL * GRID


# ---------------------------------------------------------------------------------------------
# The painter (tools/painter.py): shapes in texture pixels (y down).

Canvas = painter.Canvas
mix = painter.mix_clamped
radial = painter.radial


# ---------------------------------------------------------------------------------------------
# Pictures

def cell_origin(index):
    return (index % GRID) * CELL, (index // GRID) * CELL


def meteor(c, rng):
    ox, oy = cell_origin(0)
    # The meteor flies towards the lower left: its flames trail to the upper right.
    hx, hy = ox + 46, oy + 82
    tx, ty = ox + 124, oy + 4
    length = math.hypot(tx - hx, ty - hy)
    ux, uy = (tx - hx) / length, (ty - hy) / length

    def tail(x, y):
        along = (x - hx) * ux + (y - hy) * uy
        across = abs(-(x - hx) * uy + (y - hy) * ux)
        if along < -6 or along > length:
            return (0, 0, 0), 0.0
        t = max(0.0, along) / length
        width = 30 * (1.0 - t) ** 0.8 + 1.0
        if across > width:
            return (0, 0, 0), 0.0
        k = across / width
        core = mix((1.0, 0.95, 0.55), (1.0, 0.45, 0.05), k * 1.4 + t * 0.8)
        rgb = mix(core, (0.8, 0.1, 0.02), t * 1.2)
        return rgb, min(1.0, 1.3 * (1.0 - k ** 2) * (1.0 - t) ** 0.5)
    c.field((ox, oy, ox + CELL, oy + CELL), tail)
    c.soft(hx, hy, 40, (1.0, 0.6, 0.15), 0.7, 1.5)
    # The rock: a lumpy disc, dark brown, lit orange-yellow on its leading (lower left) side.
    lumps = [rng.uniform(-3.0, 3.0) for _ in range(9)]

    def rock(x, y):
        a = math.atan2(y - hy, x - hx)
        r = 24 + sum(lumps[i] * math.sin((i + 2) * a + i) for i in range(len(lumps))) * 0.5
        return math.hypot(x - hx, y - hy) <= r
    c.shape(rock, (hx - 32, hy - 32, hx + 33, hy + 33), (0.3, 0.2, 0.15),
            shade=radial(hx, hy, 26, (0.98, 0.72, 0.3), (0.22, 0.12, 0.08), hx=-0.45, hy=0.45))
    for (dx, dy, r) in [(8, -8, 6), (-6, 6, 4), (10, 10, 3.5), (-10, -5, 3)]:
        c.circle(hx + dx, hy + dy, r, (0.18, 0.1, 0.07), 0.7)


def crasher(c):
    ox, oy = cell_origin(1)
    cx, cy = ox + 64, oy + 70
    green_hi, green_lo = (0.55, 0.95, 0.3), (0.08, 0.38, 0.1)
    # Horns, feet, then the furry body.
    for s in (-1, 1):
        c.polygon([(cx + s * 22, cy - 34), (cx + s * 44, cy - 64), (cx + s * 36, cy - 28)], (1.0, 0.85, 0.25),
                  shade=lambda x, y: mix((1.0, 0.95, 0.55), (0.8, 0.5, 0.1), (y - oy) / 60.0))
        c.ellipse(cx + s * 26, cy + 46, 16, 9, (0.05, 0.25, 0.06))

    def fur(x, y):
        a = math.atan2(y - cy, x - cx)
        return math.hypot(x - cx, y - cy) <= 46 + 4.5 * math.sin(14 * a)
    c.shape(fur, (cx - 52, cy - 52, cx + 53, cy + 53), green_lo, shade=radial(cx, cy, 48, green_hi, green_lo))
    c.ellipse(cx, cy + 14, 28, 22, (0.95, 0.9, 0.45), 0.9,
              shade=lambda x, y: mix((1.0, 0.98, 0.65), (0.8, 0.7, 0.25), (y - cy) / 40.0))
    # Eyes looking down-left, where the monsters come from.
    for ex in (cx - 18, cx + 18):
        c.circle(ex, cy - 16, 13, (1, 1, 1))
        c.circle(ex - 4, cy - 12, 6.5, (0.75, 0.05, 0.05))
        c.circle(ex - 4, cy - 12, 3, (0.05, 0.0, 0.0))
        c.circle(ex - 6, cy - 15, 1.8, (1, 1, 1))
    for s in (-1, 1):   # angry brows
        c.line(cx + s * 6, cy - 28, cx + s * 30, cy - 36, 5, (0.04, 0.2, 0.05))
    # The grin with fangs.
    c.ellipse(cx, cy + 16, 24, 11, (0.45, 0.02, 0.05))
    for fx in (-16, -6, 6, 16):
        c.polygon([(cx + fx - 5, cy + 7), (cx + fx + 5, cy + 7), (cx + fx, cy + 19)], (1, 1, 0.95))


def lightning(c, rng):
    ox, oy = cell_origin(3)
    cx, cy = ox + 64, oy + 64
    c.soft(cx, cy, 62, (0.75, 0.85, 1.0), 0.55, 1.6)
    c.soft(cx, cy, 34, (1.0, 1.0, 0.85), 0.9, 1.2)
    for k in range(6):
        a = k * math.pi / 3 + rng.uniform(-0.3, 0.3)
        x, y = cx, cy
        for seg in range(4):
            r = 13 + seg * 2
            a2 = a + rng.uniform(-0.5, 0.5)
            nx, ny = x + r * math.cos(a2), y + r * math.sin(a2)
            c.line(x, y, nx, ny, 5.0 - seg, (1.0, 1.0, 0.9))
            x, y = nx, ny
    c.circle(cx, cy, 10, (1, 1, 1))


def storm_cloud(c, rng):
    ox, oy = cell_origin(4)
    w, h = 2 * CELL, CELL
    puffs = [(60, 70, 40), (105, 50, 46), (155, 52, 44), (196, 72, 38), (128, 82, 44), (78, 90, 30), (180, 92, 30)]
    dark, mid, light = (0.16, 0.18, 0.26), (0.33, 0.36, 0.46), (0.72, 0.75, 0.84)
    # Rim light first (a little larger), then the body puffs lit from the upper left.
    for (x, y, r) in puffs:
        c.circle(ox + x, oy + y, r + 3, light, 0.9)
    for (x, y, r) in puffs:
        c.circle(ox + x, oy + y, r, mid, shade=radial(ox + x, oy + y, r, mix(mid, light, 0.45), dark, -0.5, -0.6))
    # A darker belly where the rain falls from.
    c.ellipse(ox + 128, oy + 92, 70, 16, dark, 0.55)
    # Heavy drops under it.
    for _ in range(14):
        x, y = ox + rng.uniform(40, w - 40), oy + rng.uniform(98, h - 6)
        c.line(x, y, x - 3, y + 8, 2.2, (0.55, 0.75, 1.0), 0.8)


def tornado(c):
    ox, oy = cell_origin(6)
    cx, cy = ox + 64, oy + 64

    def swirl(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r > 62:
            return (0, 0, 0), 0.0
        a = math.atan2(dy, dx)
        band = 0.5 + 0.5 * math.sin(3 * a + r * 0.2)
        fade = min(1.0, 1.6 * (1.0 - (r / 62.0) ** 2))
        rgb = mix((0.97, 0.95, 0.9), (0.3, 0.25, 0.22), band ** 0.7)
        rgb = mix((0.2, 0.15, 0.12), rgb, min(1.0, r / 14.0))
        return rgb, min(1.0, (0.55 + 0.45 * band) * fade)
    c.field((ox, oy, ox + CELL, oy + CELL), swirl)


def write_png(path, canvas):
    canvas.write(path)


def paint():
    rng = random.Random(2207)
    c = Canvas(SIZE)
    meteor(c, rng)
    crasher(c)
    lightning(c, rng)
    storm_cloud(c, rng)
    tornado(c)
    return c


# ---------------------------------------------------------------------------------------------
# Sounds (22050 Hz, mono, 16-bit), both loop seamlessly.

RATE = 22050


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    data = array.array("h", (int(s / peak * 0.8 * 32767) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def storm_rain():
    rng = random.Random(61)
    n = int(3.0 * RATE)
    out = [0.0] * n
    lp = 0.0
    for i in range(n):
        lp += 0.25 * (rng.uniform(-1, 1) - lp)          # soft hiss of rain
        out[i] = lp * 0.5
    # Distant rumbles, a low filtered noise swelling twice.
    lp = 0.0
    for i in range(n):
        lp += 0.02 * (rng.uniform(-1, 1) - lp)
        t = i / n
        out[i] += lp * 6.0 * (math.sin(math.pi * (2 * t % 1.0)) ** 2)
    return out


def crasher_stomp():
    rng = random.Random(62)
    n = int(0.8 * RATE)
    out = [0.0] * n
    for start in (0.0, 0.4):
        s = int(start * RATE)
        for i in range(int(0.25 * RATE)):
            t = i / RATE
            env = math.exp(-t * 18.0)
            out[s + i] += env * (math.sin(2 * math.pi * (70 - 60 * t) * t) + 0.3 * rng.uniform(-1, 1))
    return out


# ---------------------------------------------------------------------------------------------
# Data

def r3(v):
    return round(v, 4)


def quad_mesh(w, h):
    hw, hh = w / 2, h / 2
    # Corners top left, top right, bottom right, bottom left (the sprite cells' order), facing +y.
    return {"vertices": [[-hw, 0, hh], [hw, 0, hh], [hw, 0, -hh], [-hw, 0, -hh]],
            "uv": [[0, 1], [1, 1], [1, 0], [0, 0]], "colors": [[1, 1, 1, 1]] * 4, "triangles": [0, 1, 2, 0, 2, 3]}


def fx_quad(w, h, col, row, cols=1, rows=1):
    """A flat picture of cells of PowerUpFx.png, lying on the ground plane."""
    u, v = col / GRID, 1.0 - (row + rows) / GRID
    return {"type": "OXT_MeshQuad", "_Axis": "Y_PLUS", "_QuadSize": [w, h], "_UVs": [u, v, cols / GRID, rows / GRID]}


def particles(material, **kw):
    p = {"type": "ParticleSystem", "material": material, "duration": 1, "looping": True, "playOnAwake": True,
         "simulationSpace": 1, "maxParticles": 300, "renderMode": 1}
    p.update(kw)
    return p


def fade_keys(peak=1.0):
    return [{"time": 0.0, "color": [1, 1, 1, 0]}, {"time": 0.2, "color": [1, 1, 1, peak]},
            {"time": 1.0, "color": [1, 1, 1, 0]}]


# The eight items in power-up order, their sprite-atlas cells 9-16 and their records.
ITEMS = [
    ("Earthquake", {"_EarthquakeActiveTime": 1.0, "_EarthquakeAmplitude": 0.1, "_EarthquakePower": 15.0}),
    ("MoneyRain", {"_NumCoins": 10.0, "_ActiveTime": 10.0, "_WholeStage": True}),
    ("UpgradeAllTowers", None),
    ("MeteorShower", {"_NumMeteors": 10.0, "_ActiveTime": 10.0, "_ShootRange": 1.0, "_Meteor": "PowerUpMeteor"}),
    ("SlowCloud", {"_SlowCloud": "SlowCloud"}),
    ("StormCloud", {"_StormCloud": "StormCloud"}),
    ("MonsterCrasher", {"_MonsterCrasher": "MonsterCrasher"}),
    ("Tornado", {"_Tornado": "Tornado"}),
]
FIRST_ITEM_CELL = 9


def item_template(i, kind, record):
    comp = {"type": "PowerUp" + kind, "_SpriteId": FIRST_ITEM_CELL + i, "_ShadowSpriteId": 26,
            "FlyTime": 1.0, "FlyAmplitude": 0.6, "FallDist": 0.05, "MinThrowDist": 0.4, "MaxThrowDist": 0.7}
    if record is not None:
        comp["_PowerUpData"] = record
    return {"format": 1, "object": {"name": "PowerUp" + kind, "layer": 13, "components": [
        comp, {"type": "SphereCollider", "radius": 0.4, "isTrigger": True}],
        "children": [{"name": "Picture", "components": [
            {"type": "MeshFilter", "mesh": "PowerUpItemQuad"},
            {"type": "MeshRenderer", "material": "SpriteAtlas"},
            {"type": "ScaleObjFromZero", "ScaleTime": 0.4, "ScaleObject": True},
            {"type": "ScaleObjToZero", "ScaleTime": 0.5, "ScaleObject": False, "ScaleSprite": True}]}]}}


def meteor_template():
    flames = particles("FxDotAdd", rateOverTime=70, startLifetime=[0.25, 0.5], startSpeed=[0.2, 0.8],
                       startSize=[0.35, 0.8], startColorMin=[1.0, 0.8, 0.35, 0.9], startColorMax=[1.0, 0.4, 0.1, 0.8],
                       shape=0, shapeRadius=0.2, colorOverLifetime=fade_keys(), renderMode=0,
                       sizeOverLifetime={"keys": [[0, 1], [1, 0.3]]})
    return {"format": 1, "object": {"name": "PowerUpMeteor", "components": [
        {"type": "PowerUpMeteor", "_Speed": 5, "_ShadowSpriteId": 25, "_FxFlames": "Flames", "_FxExplosion": FX["METEOR"],
         "_HitSFX": SFX["METEOR_HIT_GROUND"], "_MeteorRange": 2, "_MeteorPower": 4, "_FadeTime": 0.5}],
        "children": [
            {"name": "Flames", "components": [flames, {"type": "LifeTime", "enabled": False, "lifeTime": 1.0}]},
            {"name": "Rock", "position": [0, 0.2, 0], "components": [
                fx_quad(1.3, 1.3, 0, 0), {"type": "MeshRenderer", "material": "PowerUpFx"}]}]}}


def crasher_template():
    return {"format": 1, "object": {"name": "MonsterCrasher", "components": [
        {"type": "MonsterCrasher", "_SplineSpeed": 60, "_BSRange": 0.8, "_Health": 30},
        {"type": "AudioSource", "clip": "powerups/CrasherStomp", "loop": True, "playOnAwake": True, "volume": 0.6},
        {"type": "Animation", "clip": "CrasherWalk", "clips": ["CrasherWalk", "CrasherDead"],
         "playAutomatically": True}],
        "children": [{"name": "Body", "position": [0, 0.05, 0], "components": [
            fx_quad(1.4, 1.4, 1, 0), {"type": "MeshRenderer", "material": "PowerUpFx"}]}]}}


def storm_template():
    rain = particles("FxRingAdd", emissionEnabled=False, rateOverTime=28, startLifetime=[0.3, 0.55],
                     startSpeed=[0, 0], startSize=[0.15, 0.35], startColorMin=[0.6, 0.8, 1.0, 0.9],
                     startColorMax=[0.4, 0.6, 1.0, 0.7], shape=3, shapeBoxSize=[1.8, 0.9, 0.01],
                     colorOverLifetime=fade_keys(), sizeOverLifetime={"keys": [[0, 0.4], [1, 1.6]]})
    return {"format": 1, "object": {"name": "StormCloud", "components": [
        {"type": "StormCloud", "_ActiveTime": 10, "_StormPower": 5, "_BSRadius": 0.8, "_AccelerometrSpeed": 1.5,
         "_TimeBtwLightnings": 0.5, "_FxStorm": "Rain", "_TimeAnimShowing": 0.6,
         "_AnimShowing": {"keys": [[0, 0, 0, 2.2], [1, 1, 0, 0]]}, "_Car": "Body", "_Bolt": "Bolt", "_BoltTime": 0.15},
        {"type": "AudioSource", "clip": "powerups/StormRain", "loop": True, "playOnAwake": False, "volume": 0.7},
        {"type": "Animation", "clip": "StormCloudLeave", "playAutomatically": False}],
        "children": [
            # The rain lies on the ground under the cloud: the box is turned flat.
            {"name": "Rain", "position": [0, -0.8, -0.2], "rotation": [90, 0, 0], "components": [rain]},
            {"name": "Bolt", "active": False, "components": [
                fx_quad(1.3, 1.3, 3, 0), {"type": "MeshRenderer", "material": "PowerUpFxAdd"}]},
            {"name": "Body", "components": [fx_quad(3.0, 1.5, 0, 1, 2, 1),
                                            {"type": "MeshRenderer", "material": "PowerUpCloud"}]}]}}


def tornado_template():
    dust = particles("FxSmokeAlpha", rateOverTime=40, startLifetime=[0.5, 0.9], startSpeed=[0.8, 1.6],
                     startSize=[0.4, 0.9], startRotation=[0, 360], angularVelocity=[-200, 200],
                     startColorMin=[0.55, 0.45, 0.33, 0.9], startColorMax=[0.42, 0.33, 0.24, 0.8], shape=0,
                     shapeRadius=0.7, emitFromShell=True, colorOverLifetime=fade_keys(),
                     sizeOverLifetime={"keys": [[0, 0.6], [1, 1.5]]})
    return {"format": 1, "object": {"name": "Tornado", "components": [
        {"type": "Tornado", "_ActiveTime": 10, "_AccelerometrSpeed": 1.5, "_BSRadius": 0.6, "_TimeScaleUpDown": 0.3}],
        "children": [
            {"name": "Dust", "components": [dust]},
            {"name": "Funnel", "components": [
                fx_quad(2.3, 2.3, 2, 1), {"type": "MeshRenderer", "material": "PowerUpTornado"},
                {"type": "Animation", "clip": "TornadoSpin", "playAutomatically": True}]}]}}


def slow_cloud_template():
    mist = particles("FxSmokeAlpha", playOnAwake=False, looping=False, duration=4, rateOverTime=14,
                     bursts=[{"time": 0, "count": 60}], startLifetime=[2.0, 3.2], startSpeed=[0.05, 0.3],
                     startSize=[2.2, 3.6], startRotation=[0, 360], angularVelocity=[-15, 15],
                     startColorMin=[0.7, 0.88, 1.0, 0.7], startColorMax=[0.5, 0.75, 1.0, 0.6], shape=3,
                     shapeBoxSize=[15, 8, 0.01], colorOverLifetime=fade_keys(0.9))
    return {"format": 1, "object": {"name": "SlowCloud", "components": [
        {"type": "SlowCloud", "_ActiveTime": 10, "_SlowValue": 0.5, "_SlowValueActiveTime": 4,
         "_AccelerometrSpeed": 1.5, "_FxMist": "Mist"}],
        "children": [{"name": "Mist", "position": [0, 1.5, 0], "rotation": [90, 0, 0], "components": [
            mist, {"type": "LifeTime", "enabled": False, "lifeTime": 7.5}]}]}}


def earthquake_fx_template():
    def rumble(material, **kw):
        return particles(material, emissionEnabled=False, shape=3, shapeBoxSize=[15, 8, 0.01],
                         colorOverLifetime=fade_keys(), **kw)
    return {"format": 1, "object": {"name": "FxEarthquakeRumble", "position": [0, 0.6, 0], "rotation": [90, 0, 0],
                                    "components": [rumble("FxSmokeAlpha", rateOverTime=140, startLifetime=[0.6, 1.1],
                                                          startSpeed=[0.2, 0.8], startSize=[0.9, 1.8],
                                                          startRotation=[0, 360],
                                                          startColorMin=[0.5, 0.38, 0.24, 0.95],
                                                          startColorMax=[0.38, 0.28, 0.18, 0.85])],
                                    "children": [{"name": "Pebbles", "components": [
                                        rumble("FxDotAlpha", rateOverTime=160, startLifetime=[0.3, 0.6],
                                               startSpeed=[0.5, 1.5], startSize=[0.12, 0.26],
                                               startColorMin=[0.35, 0.25, 0.15, 1.0],
                                               startColorMax=[0.25, 0.18, 0.1, 1.0])]}]}}


def clip(name, length, wrap, curves, events=()):
    data = {"format": 1, "name": name, "length": length, "wrapMode": wrap, "frameRate": 30, "curves": curves}
    if events:
        data["events"] = list(events)
    return data


def animations():
    return {
        "CrasherWalk": clip("CrasherWalk", 0.5, "Loop", [
            {"path": "Body", "property": "localScale.z", "keys": [[0, 1.0], [0.25, 0.9], [0.5, 1.0]]},
            {"path": "Body", "property": "localScale.x", "keys": [[0, 1.0], [0.25, 1.08], [0.5, 1.0]]},
            {"path": "Body", "property": "localEulerAngles.y", "keys": [[0, -6], [0.25, 6], [0.5, -6]]}]),
        "CrasherDead": clip("Dead", 0.8, "Once", [
            {"path": "Body", "property": "localEulerAngles.y", "keys": [[0, 0], [0.8, 540]]},
            {"path": "Body", "property": "localScale.x", "keys": [[0, 1.0], [0.15, 1.3], [0.8, 0.0]]},
            {"path": "Body", "property": "localScale.z", "keys": [[0, 1.0], [0.15, 1.3], [0.8, 0.0]]},
            {"path": "Body", "property": "material._Color.a", "keys": [[0, 1.0], [0.5, 1.0], [0.8, 0.0]]}]),
        "StormCloudLeave": clip("StormCloudLeave", 0.7, "Once", [
            {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [0.7, 3.0]]},
            {"path": "Body", "property": "localScale.x", "keys": [[0, 1.0], [0.7, 0.3]]},
            {"path": "Body", "property": "localScale.z", "keys": [[0, 1.0], [0.7, 0.3]]},
            {"path": "Body", "property": "material._Color.a", "keys": [[0, 1.0], [0.7, 0.0]]}],
            [{"time": 0.7, "function": "EvEndAnimation"}]),
        "TornadoSpin": clip("TornadoSpin", 0.5, "Loop", [
            {"path": "", "property": "localEulerAngles.y", "keys": [[0, 0, -720, -720], [0.5, -360, -720, -720]]}]),
    }


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    out = parser.parse_args().out_dir
    for sub in ("textures", "materials", "meshes", "templates", "animations", os.path.join("sounds", "powerups")):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    write_png(os.path.join(out, "textures", "PowerUpFx.png"), paint())
    materials = {
        "PowerUpFx": {"mainTexture": "PowerUpFx", "blend": "Alpha", "renderQueue": 3200, "shader": "Sprites"},
        "PowerUpFxAdd": {"mainTexture": "PowerUpFx", "blend": "Additive", "renderQueue": 3400, "shader": "Sprites"},
        "PowerUpCloud": {"mainTexture": "PowerUpFx", "blend": "Alpha", "renderQueue": 3350, "shader": "Sprites"},
        "PowerUpTornado": {"mainTexture": "PowerUpFx", "blend": "Alpha", "renderQueue": 3300, "shader": "Sprites"},
    }
    for name, data in materials.items():
        write_json(os.path.join(out, "materials", name + ".json"), data)
    write_json(os.path.join(out, "meshes", "PowerUpItemQuad.json"), quad_mesh(0.8, 0.8))

    write_wav(os.path.join(out, "sounds", "powerups", "StormRain.wav"), storm_rain())
    write_wav(os.path.join(out, "sounds", "powerups", "CrasherStomp.wav"), crasher_stomp())

    for name, data in animations().items():
        write_json(os.path.join(out, "animations", name + ".json"), data)

    for i, (kind, record) in enumerate(ITEMS):
        write_json(os.path.join(out, "templates", "PowerUp%s.json" % kind), item_template(i, kind, record))
    write_json(os.path.join(out, "templates", "PowerUpMeteor.json"), meteor_template())
    write_json(os.path.join(out, "templates", "MonsterCrasher.json"), crasher_template())
    write_json(os.path.join(out, "templates", "StormCloud.json"), storm_template())
    write_json(os.path.join(out, "templates", "Tornado.json"), tornado_template())
    write_json(os.path.join(out, "templates", "SlowCloud.json"), slow_cloud_template())
    write_json(os.path.join(out, "templates", "FxEarthquakeRumble.json"), earthquake_fx_template())


if __name__ == "__main__":
    main()
