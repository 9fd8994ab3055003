#!/usr/bin/env python3
"""Writes the game's sound effects and music as WAV files (22050 Hz, mono, 16-bit).

    python3 tools/make_sounds.py [--out content/sounds] [--only NAME ...]

Everything is synthesised here from fixed seeds, so a run writes the same bytes every time:
content/sounds/sfx/<ESoundID name>.wav for every sound effect identifier (SILENCE has none) and
content/sounds/music/<Name>.wav for the music of each scene kind. Python 3 standard library only.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_ids  # noqa: E402  (the code's identifier lists)

RATE = 22050
PEAK = 0.85            # loudest sample of a sound after normalising
FADE_EDGE = 0.004      # seconds of fade at both ends of an effect, against clicks
TWO_PI = 2.0 * math.pi
A4 = 440.0


# ---------------------------------------------------------------------------------------------
# Building blocks. A sound is a list of floats in [-1, 1] at RATE.

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def note_hz(semitones_from_a4):
    return A4 * 2.0 ** (semitones_from_a4 / 12.0)


def midi_hz(midi):
    return note_hz(midi - 69)


def wave_value(kind, phase, duty=0.5, rng=None):
    """One sample of a periodic wave; phase in cycles."""
    p = phase - math.floor(phase)
    if kind == "sine":
        return math.sin(TWO_PI * p)
    if kind == "square":
        return 1.0 if p < duty else -1.0
    if kind == "saw":
        return 2.0 * p - 1.0
    if kind == "triangle":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if kind == "noise":
        return rng.uniform(-1.0, 1.0)
    raise ValueError(kind)


def envelope(n, attack, release, shape="exp", hold=0.0):
    """Attack, optional hold, then a decay to zero over the rest ("exp" or "lin")."""
    out = [0.0] * n
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    for i in range(n):
        if i < a:
            out[i] = i / a
        elif i < a + h:
            out[i] = 1.0
        else:
            rest = max(1, n - a - h)
            x = (i - a - h) / rest
            out[i] = math.exp(-release * x) * (1.0 - x) if shape == "exp" else 1.0 - x
    return out


def tone(seconds, f0, f1=None, kind="sine", attack=0.005, decay=4.0, shape="exp", hold=0.0,
         duty=0.5, vibrato=(0.0, 0.0), sweep="exp", seed=1, harmonics=None):
    """A voice sweeping from f0 to f1 with an envelope, optional vibrato (depth in semitones, rate)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, shape, hold)
    rng = random.Random(seed)
    f1 = f0 if f1 is None else f1
    out = [0.0] * n
    phase = 0.0
    depth, rate = vibrato
    for i in range(n):
        x = i / max(1, n - 1)
        if sweep == "exp" and f0 > 0 and f1 > 0:
            f = f0 * (f1 / f0) ** x
        else:
            f = f0 + (f1 - f0) * x
        if depth:
            f *= 2.0 ** (depth * math.sin(TWO_PI * rate * i / RATE) / 12.0)
        phase += f / RATE
        if harmonics:
            v = sum(amp * math.sin(TWO_PI * phase * (k + 1)) for k, amp in enumerate(harmonics))
        else:
            v = wave_value(kind, phase, duty, rng)
        out[i] = v * env[i]
    return out


def noise(seconds, attack=0.002, decay=6.0, cutoff=0.3, highpass=0.0, seed=7, shape="exp", hold=0.0):
    """Filtered white noise: a one-pole low-pass (cutoff 0..1) and optional high-pass."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, shape, hold)
    rng = random.Random(seed)
    out = [0.0] * n
    low = 0.0
    prev_low = 0.0
    high = 0.0
    for i in range(n):
        w = rng.uniform(-1.0, 1.0)
        low += cutoff * (w - low)
        v = low
        if highpass:
            high = highpass * (high + low - prev_low)
            prev_low = low
            v = high
        out[i] = v * env[i]
    return out


def mix(length_seconds, parts):
    """parts: (start seconds, sound, gain)."""
    out = [0.0] * int(length_seconds * RATE)
    for start, sound, gain in parts:
        s = int(start * RATE)
        for i, v in enumerate(sound):
            j = s + i
            if j >= len(out):
                break
            out[j] += v * gain
    return out


def seq(notes):
    """notes: (start, sound, gain) list; the length is the end of the last note."""
    end = max(start + len(sound) / RATE for start, sound, _ in notes)
    return mix(end, notes)


def ring(sound, freq):
    return [v * math.sin(TWO_PI * freq * i / RATE) for i, v in enumerate(sound)]


def tremolo(sound, rate, depth):
    return [v * (1.0 - depth * (0.5 + 0.5 * math.sin(TWO_PI * rate * i / RATE))) for i, v in enumerate(sound)]


def lowpass(sound, cutoff):
    out = []
    y = 0.0
    for v in sound:
        y += cutoff * (v - y)
        out.append(y)
    return out


def normalise(sound, peak=PEAK, edge=FADE_EDGE):
    top = max((abs(v) for v in sound), default=0.0)
    scale = peak / top if top > 0 else 0.0
    out = [v * scale for v in sound]
    e = min(int(edge * RATE), len(out) // 2)
    for i in range(e):
        k = i / e
        out[i] *= k
        out[-1 - i] *= k
    return out


def chord(seconds, midis, kind="triangle", attack=0.01, decay=3.0, gain=0.3, **kw):
    return mix(seconds, [(0.0, tone(seconds, midi_hz(m), kind=kind, attack=attack, decay=decay, **kw), gain)
                         for m in midis])


def arpeggio(midis, step, note_len, kind="square", decay=5.0, gain=0.5, duty=0.5):
    return seq([(i * step, tone(note_len, midi_hz(m), kind=kind, decay=decay, duty=duty), gain)
                for i, m in enumerate(midis)])


def thump(seconds, f0, f1, noise_gain=0.3, seed=3, decay=7.0):
    return mix(seconds, [(0.0, tone(seconds, f0, f1, "sine", attack=0.002, decay=decay), 1.0),
                         (0.0, noise(min(seconds, 0.06), decay=8.0, cutoff=0.2, seed=seed), noise_gain)])


def footsteps(count, interval, f0, f1, step_len=0.09, seed=11):
    return seq([(i * interval, thump(step_len, f0 * (1.0 if i % 2 == 0 else 0.9), f1, 0.4, seed + i), 1.0)
                for i in range(count)])


# ---------------------------------------------------------------------------------------------
# Sound effects, one per SoundManager::ESoundID identifier (SILENCE has no clip).

def sfx_table():
    t = {}
    # Carriers entering the stage: horn calls, the fast one short and high, the slow one long and low.
    t["DADDY_NORMAL_ENTER_STAGE"] = lambda: seq([
        (0.0, tone(0.35, 220, 262, "saw", attack=0.03, decay=2.0, vibrato=(0.2, 6)), 0.5),
        (0.3, tone(0.5, 262, 330, "saw", attack=0.03, decay=2.5, vibrato=(0.3, 6)), 0.5)])
    t["DADDY_FAST_ENTER_STAGE"] = lambda: seq([
        (i * 0.09, tone(0.12, f, f * 1.1, "square", decay=4.0, duty=0.3), 0.45) for i, f in enumerate((440, 554, 659, 880))])
    t["DADDY_SLOW_ENTER_STAGE"] = lambda: mix(1.2, [
        (0.0, tone(1.2, 82, 98, "saw", attack=0.15, decay=1.5, vibrato=(0.4, 3)), 0.6),
        (0.0, tone(1.2, 123, 147, "triangle", attack=0.2, decay=1.5), 0.4)])
    t["TOWER_DROP"] = lambda: mix(0.35, [(0.0, thump(0.35, 160, 45, 0.6, seed=21), 1.0),
                                          (0.05, noise(0.2, decay=9.0, cutoff=0.08, seed=22), 0.5)])
    # Tower shots.
    t["TOWER_SHOOT_RED_SLOW"] = lambda: mix(0.45, [(0.0, tone(0.45, 120, 40, "sine", decay=5.0), 0.9),
                                                    (0.0, noise(0.3, decay=7.0, cutoff=0.25, seed=31), 0.6)])
    t["TOWER_SHOOT_RED_BLUE"] = lambda: mix(0.3, [(0.0, tone(0.3, 900, 300, "square", decay=5.0, duty=0.25), 0.5),
                                                   (0.0, tone(0.3, 600, 200, "saw", decay=5.0), 0.4)])
    t["TOWER_SHOOT_RED_GASS"] = lambda: noise(0.7, attack=0.05, decay=3.0, cutoff=0.5, highpass=0.9, seed=33)
    t["TOWER_SHOOT_BLUE_V_FAST"] = lambda: tone(0.08, 1800, 1200, "square", decay=6.0, duty=0.5)
    t["TOWER_SHOOT_BLUE_TESLA"] = lambda: mix(0.5, [
        (0.0, ring(tone(0.5, 110, 140, "square", decay=2.5, duty=0.4), 37), 0.6),
        (0.0, noise(0.5, decay=2.5, cutoff=0.9, highpass=0.7, seed=35), 0.4)])
    t["TOWER_SHOOT_BLUE_LASER"] = lambda: tone(0.35, 2400, 500, "sine", decay=3.0, vibrato=(1.0, 30))
    t["TOWER_SHOOT_TWIN"] = lambda: seq([(0.0, tone(0.07, 1300, 1000, "square", decay=5.0), 0.6),
                                         (0.09, tone(0.07, 1500, 1150, "square", decay=5.0), 0.6)])
    # Monster hits: a tick of noise with a pitched body per kind.
    t["ENEMY_NORMAL_HIT"] = lambda: mix(0.15, [(0.0, noise(0.1, decay=8.0, cutoff=0.5, seed=41), 0.6),
                                                (0.0, tone(0.15, 330, 220, "triangle", decay=6.0), 0.6)])
    t["ENEMY_FAST_HIT"] = lambda: mix(0.1, [(0.0, noise(0.06, decay=8.0, cutoff=0.8, seed=42), 0.6),
                                             (0.0, tone(0.1, 660, 440, "triangle", decay=6.0), 0.6)])
    t["ENEMY_SLOW_HIT"] = lambda: mix(0.25, [(0.0, noise(0.12, decay=6.0, cutoff=0.2, seed=43), 0.6),
                                              (0.0, tone(0.25, 150, 90, "triangle", decay=5.0), 0.8)])
    t["ENEMY_BOSS_HIT"] = lambda: mix(0.4, [(0.0, noise(0.2, decay=5.0, cutoff=0.15, seed=44), 0.7),
                                             (0.0, tone(0.4, 90, 55, "saw", decay=4.0), 0.7)])
    t["ENEMY_BOSS_HIT_2"] = lambda: mix(0.4, [(0.0, noise(0.2, decay=5.0, cutoff=0.3, seed=45), 0.7),
                                               (0.0, tone(0.4, 110, 60, "square", decay=4.0, duty=0.3), 0.5)])
    t["ENEMY_BOSS_HIT_3"] = lambda: mix(0.45, [(0.0, noise(0.25, decay=4.0, cutoff=0.1, seed=46), 0.8),
                                                (0.0, tone(0.45, 70, 45, "sine", decay=3.0), 0.9)])
    t["ENEMY_BOSS_LAUGH"] = lambda: seq([
        (i * 0.22, tone(0.18, f, f * 0.8, "saw", attack=0.02, decay=2.0, vibrato=(0.8, 12), seed=47 + i), 0.6)
        for i, f in enumerate((196, 185, 165, 147))])
    # Deaths: falling sweeps.
    t["ENEMY_NORMAL_DIE"] = lambda: tone(0.4, 500, 120, "square", decay=3.0, duty=0.4)
    t["ENEMY_FAST_DIE"] = lambda: tone(0.25, 900, 250, "square", decay=3.0, duty=0.2)
    t["ENEMY_SLOW_DIE"] = lambda: tone(0.6, 260, 60, "saw", decay=2.5, vibrato=(0.5, 8))
    t["ENEMY_BOSS_DIE"] = lambda: mix(1.6, [(0.0, tone(1.6, 180, 30, "saw", attack=0.01, decay=2.0, vibrato=(0.6, 5)), 0.6),
                                             (0.0, noise(1.6, decay=2.5, cutoff=0.1, seed=48), 0.8)])
    # End of stage.
    t["STAGE_LOST"] = lambda: seq([(i * 0.3, tone(0.5, midi_hz(m), kind="triangle", decay=2.5, vibrato=(0.3, 5)), 0.5)
                                   for i, m in enumerate((67, 63, 60, 55))])
    t["STAGE_WIN"] = lambda: seq([(i * 0.15, tone(0.4, midi_hz(m), kind="square", decay=3.0, duty=0.25), 0.4)
                                  for i, m in enumerate((60, 64, 67, 72))] +
                                 [(0.6, chord(0.8, (60, 64, 67, 72), "triangle", decay=2.0), 1.0)])
    t["STAGE_PERFECT_WIN"] = lambda: seq([(i * 0.12, tone(0.35, midi_hz(m), kind="square", decay=3.0, duty=0.25), 0.4)
                                          for i, m in enumerate((60, 64, 67, 72, 76, 79))] +
                                         [(0.72, chord(1.2, (72, 76, 79, 84), "sine", decay=2.0), 1.0),
                                          (0.72, arpeggio((96, 91, 88, 96, 91), 0.08, 0.15, "sine", 6.0, 0.3), 1.0)])
    # Coins and gems.
    t["STAGE_COIN_DROP"] = lambda: seq([(t0, tone(0.12, 2000 - 200 * k, kind="sine", decay=7.0, harmonics=(1, 0.5, 0.25)), 0.5 / (k + 1))
                                        for k, t0 in enumerate((0.0, 0.12, 0.2, 0.25))])
    t["STAGE_COIN_TAKE"] = lambda: seq([(0.0, tone(0.08, midi_hz(88), kind="square", decay=3.0, duty=0.5), 0.4),
                                        (0.07, tone(0.3, midi_hz(95), kind="square", decay=4.0, duty=0.5), 0.4)])
    t["STAGE_GEM_TAKE"] = lambda: seq([(0.0, chord(0.6, (84, 88, 91), "sine", attack=0.002, decay=4.0), 1.0),
                                       (0.05, tone(0.5, midi_hz(96), kind="sine", decay=5.0, vibrato=(0.2, 9)), 0.3)])
    t["GEM_TAKE_MONSTER"] = lambda: seq([(0.0, tone(0.2, midi_hz(79), kind="triangle", decay=3.0), 0.6),
                                         (0.18, tone(0.35, midi_hz(74), kind="triangle", decay=3.0), 0.6)])
    t["GEM_DROPED"] = lambda: seq([(i * 0.06, tone(0.15, midi_hz(m), kind="sine", decay=6.0, harmonics=(1, 0.3, 0.6)), 0.5)
                                   for i, m in enumerate((91, 86, 83))])
    # Menus and towers.
    t["STAGE_TOWER_MENU_SHOW"] = lambda: mix(0.25, [(0.0, noise(0.25, attack=0.08, decay=3.0, cutoff=0.6, highpass=0.8, seed=51), 0.5),
                                                     (0.0, tone(0.25, 300, 700, "sine", attack=0.05, decay=3.0), 0.4)])
    t["PLANET_DIPLODOK_TURN"] = lambda: mix(0.9, [(0.0, tone(0.9, 70, 110, "saw", attack=0.1, decay=2.0, vibrato=(1.0, 4)), 0.5),
                                                   (0.0, noise(0.9, attack=0.1, decay=2.0, cutoff=0.05, seed=52), 0.8)])
    t["TOWER_UPGRADE"] = lambda: seq([(i * 0.08, tone(0.2, midi_hz(m), kind="square", decay=4.0, duty=0.3), 0.4)
                                      for i, m in enumerate((67, 71, 74, 79, 83))])
    t["START_POWER_UP"] = lambda: tremolo(tone(0.7, 200, 1200, "saw", attack=0.02, decay=1.5), 14, 0.6)
    t["GENERAL_BORN"] = lambda: seq([(0.0, tone(0.15, midi_hz(67), kind="saw", decay=2.0), 0.4),
                                     (0.15, tone(0.15, midi_hz(67), kind="saw", decay=2.0), 0.4),
                                     (0.3, tone(0.5, midi_hz(72), kind="saw", decay=2.0, vibrato=(0.2, 6)), 0.4)])
    t["GENERAL_UPGRADE"] = lambda: seq([(i * 0.12, tone(0.25 if i < 3 else 0.6, midi_hz(m), kind="saw", decay=2.0), 0.4)
                                        for i, m in enumerate((72, 76, 79, 84))])
    t["TOWER_PLACE_SHOW"] = lambda: tone(0.12, 300, 900, "sine", attack=0.002, decay=4.0)
    t["TOWER_BORN"] = lambda: seq([(0.0, tone(0.3, 200, 600, "triangle", decay=3.0), 0.6)] +
                                  [(0.1 + i * 0.05, tone(0.1, midi_hz(m), kind="sine", decay=6.0), 0.3)
                                   for i, m in enumerate((84, 88, 91, 96))])
    t["POWERUP_TAKE"] = lambda: seq([(i * 0.05, tone(0.15, midi_hz(m), kind="triangle", decay=4.0), 0.5)
                                     for i, m in enumerate((72, 79, 84, 91))])
    t["STAGE_POWERUP_DROP"] = lambda: tone(0.25, 800, 250, "sine", attack=0.005, decay=3.0, vibrato=(2.0, 18))
    t["POWERUP_START_EARTHQUAKE"] = lambda: mix(2.0, [(0.0, noise(2.0, attack=0.2, decay=1.5, cutoff=0.03, seed=61), 1.0),
                                                       (0.0, tone(2.0, 45, 35, "sine", attack=0.2, decay=1.5, vibrato=(1.5, 7)), 0.6)])
    t["METEOR_HIT_GROUND"] = lambda: mix(1.0, [(0.0, thump(1.0, 140, 30, 0.2, seed=62, decay=4.0), 0.9),
                                                (0.0, noise(0.8, decay=4.0, cutoff=0.35, seed=63), 0.9)])
    t["STAGE_MENU_TOWER_NOT_ACTIVE"] = lambda: tone(0.09, 180, 150, "square", decay=5.0, duty=0.5)
    t["STAGE_MENU_TOWER_ACTIVE"] = lambda: tone(0.06, 900, 900, "square", decay=6.0, duty=0.5)
    t["STAGE_MENU_TOWER_JUST_ACTIVE"] = lambda: seq([(0.0, tone(0.06, 1000, kind="square", decay=6.0), 0.5),
                                                     (0.08, tone(0.12, 1500, kind="square", decay=5.0), 0.5)])
    t["TOWER_SELL"] = lambda: seq([(0.0, noise(0.08, decay=6.0, cutoff=0.9, highpass=0.6, seed=64), 0.4),
                                   (0.05, tone(0.25, midi_hz(84), kind="sine", decay=4.0, harmonics=(1, 0.4, 0.5)), 0.5),
                                   (0.2, tone(0.4, midi_hz(79), kind="sine", decay=4.0, harmonics=(1, 0.4, 0.5)), 0.5)])
    # Steps of the carriers and the bosses.
    t["DADDY_NORMAL_WALK"] = lambda: footsteps(4, 0.25, 120, 70)
    t["DADDY_FAST_WALK"] = lambda: footsteps(6, 0.13, 170, 100, 0.06)
    t["DADDY_SLOW_WALK"] = lambda: footsteps(3, 0.45, 80, 45, 0.14)
    t["DADDY_LEFT_LEG"] = lambda: thump(0.18, 110, 60, 0.4, seed=71)
    t["DADDY_RIGHT_LEG"] = lambda: thump(0.18, 95, 52, 0.4, seed=72)
    t["BOSS_LEFT_LEG"] = lambda: thump(0.4, 70, 30, 0.7, seed=73, decay=4.0)
    t["BOSS_RIGHT_LEG"] = lambda: thump(0.4, 62, 27, 0.7, seed=74, decay=4.0)
    t["RENIFER_HIT"] = lambda: seq([(i * 0.07, mix(0.25, [(0.0, tone(0.25, f, kind="sine", decay=6.0, harmonics=(1, 0.2, 0.5, 0.3)), 0.6),
                                                           (0.0, noise(0.05, decay=8.0, cutoff=0.9, highpass=0.8, seed=75 + i), 0.3)]), 1.0)
                                    for i, f in enumerate((2100, 2500, 2300))])
    t["MONSTER_CREATE"] = lambda: seq([(i * 0.07, tone(0.09, f, f * 1.6, "sine", decay=4.0), 0.5)
                                       for i, f in enumerate((300, 420, 350, 520))])
    return t


# The effects in identifier order, as the sound manager numbers them.
SFX_ORDER = [name for name, _ in content_ids.sound_ids()]


# ---------------------------------------------------------------------------------------------
# Music: a small band (bass, chords, arpeggio, melody, drums) playing a chord loop.

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (0, 2, 3, 5, 7, 9, 10)


def degree_chord(root_midi, scale, degree, size=3):
    """The chord on a scale degree (0-based), stacked in thirds within the scale."""
    out = []
    for k in range(size):
        step = degree + 2 * k
        octave, idx = divmod(step, len(scale))
        out.append(root_midi + scale[idx] + 12 * octave)
    return out


def kick():
    return thump(0.25, 150, 40, 0.15, seed=101, decay=5.0)


def snare(seed):
    return mix(0.18, [(0.0, noise(0.18, decay=6.0, cutoff=0.7, seed=seed), 0.8),
                      (0.0, tone(0.1, 200, 160, "triangle", decay=6.0), 0.4)])


def hat(seed):
    return noise(0.05, decay=9.0, cutoff=0.95, highpass=0.6, seed=seed)


def song(name, bpm, root, scale, progression, bars_per_chord=1, repeats=1, bass="square", pad="saw",
         arp="square", lead="triangle", drums="rock", arp_pattern=(0, 1, 2, 1), lead_density=0.5, seed=1,
         pad_gain=0.12, swing=0.0):
    beat = 60.0 / bpm
    bar = 4 * beat
    chords = [c for c in progression for _ in range(bars_per_chord)] * repeats
    length = len(chords) * bar
    rng = random.Random(seed)
    parts = []
    lead_note = root + 12 + scale[0]
    for b, degree in enumerate(chords):
        t0 = b * bar
        triad = degree_chord(root, scale, degree)
        # Chords: a soft low-passed pad over the whole bar.
        if pad:
            pad_sound = lowpass(chord(bar, [m for m in triad], pad, attack=0.08, decay=0.8, gain=1.0), 0.15)
            parts.append((t0, pad_sound, pad_gain))
        # Bass: root on the beats, the fifth on the off-beats of beats 2 and 4.
        if bass:
            for k in range(4):
                m = triad[0] - 24 if k % 2 == 0 else triad[0] - 24 + 7
                parts.append((t0 + k * beat, tone(beat * 0.9, midi_hz(m), kind=bass, decay=3.0, duty=0.4), 0.28))
        # Arpeggio in eighths.
        if arp:
            step = beat / 2
            for k in range(8):
                m = triad[arp_pattern[k % len(arp_pattern)]] + 12
                start = t0 + k * step + (swing * step if k % 2 else 0.0)
                parts.append((start, tone(step * 0.9, midi_hz(m), kind=arp, decay=5.0, duty=0.25), 0.1))
        # Melody: a random walk over the scale that lands on chord tones on strong beats.
        if lead:
            k = 0.0
            while k < 4:
                dur = rng.choice((0.5, 1.0, 1.0, 1.5, 2.0))
                dur = min(dur, 4 - k)
                if rng.random() < lead_density:
                    if k == int(k):
                        lead_note = min(triad, key=lambda c: abs(c + 12 - lead_note)) + 12
                    else:
                        lead_note += rng.choice((-2, -1, 1, 2))
                    parts.append((t0 + k * beat, tone(dur * beat * 0.95, midi_hz(lead_note), kind=lead, attack=0.02,
                                                      decay=1.5, vibrato=(0.15, 5.0)), 0.22))
                k += dur
        # Drums.
        if drums == "rock":
            for k in range(4):
                if k in (0, 2):
                    parts.append((t0 + k * beat, kick(), 0.55))
                else:
                    parts.append((t0 + k * beat, snare(200 + b * 4 + k), 0.3))
                parts.append((t0 + k * beat + beat / 2, hat(300 + b * 8 + k), 0.12))
        elif drums == "soft":
            parts.append((t0, kick(), 0.35))
            for k in range(8):
                parts.append((t0 + k * beat / 2, hat(400 + b * 8 + k), 0.06))
        elif drums == "march":
            for k in range(4):
                parts.append((t0 + k * beat, kick(), 0.45))
                parts.append((t0 + k * beat + beat * 0.75, snare(500 + b * 4 + k), 0.15))
    return normalise(mix(length, parts), peak=0.7, edge=0.002)


def ambient(seconds, root, seed):
    """A drone: low chord tones swelling slowly over filtered wind."""
    n = int(seconds * RATE)
    parts = [(0.0, noise(seconds, attack=1.0, decay=0.0, cutoff=0.02, seed=seed, shape="lin"), 0.9)]
    for k, m in enumerate((root - 12, root - 5, root, root + 3)):
        swell = tone(seconds, midi_hz(m), kind="sine", attack=seconds * 0.3, decay=0.0, shape="lin",
                     hold=seconds * 0.4, vibrato=(0.05, 0.3 + 0.1 * k))
        parts.append((0.0, swell, 0.25))
    out = mix(seconds, parts)
    # The drone loops: fade both ends so the loop point is quiet.
    e = int(0.5 * RATE)
    for i in range(e):
        out[i] *= i / e
        out[n - 1 - i] *= i / e
    return normalise(out, peak=0.6, edge=0.002)


def music_table():
    return {
        "Title": lambda: song("Title", 96, 60, MAJOR, (0, 4, 5, 3), lead="sine", arp="sine", drums="soft", seed=11),
        "MainMenu": lambda: song("MainMenu", 112, 67, MAJOR, (0, 3, 4, 3), drums="rock", seed=12, swing=0.2),
        "Planet": lambda: song("Planet", 84, 62, DORIAN, (0, 6, 3, 0), pad="triangle", arp="triangle",
                               lead="sine", drums=None, arp_pattern=(0, 2, 1, 2), seed=13, pad_gain=0.18),
        "Stage1": lambda: song("Stage1", 128, 57, MINOR, (0, 5, 2, 6), repeats=2, seed=14),
        "Stage2": lambda: song("Stage2", 136, 64, MINOR, (0, 3, 6, 2), repeats=2, bass="saw", arp_pattern=(2, 0, 1, 0),
                               seed=15),
        "Stage3": lambda: song("Stage3", 120, 65, MAJOR, (5, 3, 0, 4), repeats=2, bass="triangle", lead="square",
                               drums="march", seed=16),
        "StageAmbient": lambda: ambient(10.0, 45, seed=17),
        "BonusStage": lambda: song("BonusStage", 150, 72, MAJOR, (0, 4, 0, 4, 3, 4, 0, 0), bass="square",
                                   arp="square", lead="square", lead_density=0.8, seed=18),
        "Progress": lambda: song("Progress", 90, 58, MAJOR, (0, 2, 3, 4), pad="triangle", arp="sine", lead="triangle",
                                 drums="soft", seed=19),
        "Ending": lambda: song("Ending", 80, 63, MAJOR, (0, 3, 4, 0), bars_per_chord=1, pad="saw", arp="triangle",
                               lead="saw", drums="march", pad_gain=0.2, seed=20),
        "Results": lambda: song("Results", 100, 65, MAJOR, (0, 5, 3, 4), pad="triangle", arp="sine", lead=None,
                                drums=None, seed=21, pad_gain=0.2),
    }


# ---------------------------------------------------------------------------------------------

def write_wav(path, sound):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    samples = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in sound))
    if sys.byteorder == "big":
        samples.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "sounds"))
    parser.add_argument("--only", nargs="*", help="names of the sounds to write (default: all)")
    args = parser.parse_args()

    effects = sfx_table()
    missing = [n for n in SFX_ORDER if n != "SILENCE" and n not in effects]
    if missing:
        sys.exit("no sound for " + ", ".join(missing))
    jobs = [(os.path.join(args.out, "sfx", name + ".wav"), lambda n=name: normalise(effects[n]()))
            for name in SFX_ORDER if name != "SILENCE"]
    jobs += [(os.path.join(args.out, "music", name + ".wav"), make) for name, make in music_table().items()]
    for path, make in jobs:
        name = os.path.splitext(os.path.basename(path))[0]
        if args.only and name not in args.only:
            continue
        sound = make()
        write_wav(path, sound)
        print("%-40s %6.2f s" % (os.path.relpath(path), len(sound) / RATE))


if __name__ == "__main__":
    main()
