#!/usr/bin/env python3
"""Draws the GUI skin and writes its cell table, the ring mesh and the skin's materials.

    python3 tools/make_gui_art.py [--out-dir content]

Writes content/textures/GuiSkin.png (1024 x 1024, RGBA), content/data/GuiSkin.json (every named
cell: its rectangle and, for pictures that are sliced, the borders that keep their size, in pixels
from the top-left), content/meshes/GuiRing.json (a ring of two vertex rows for the progress ring)
and content/materials/GuiSkin*.json. Only the standard library is used, so the committed output can
be remade anywhere.

The skin is drawn for a GUI where one unit is one pixel of a 720-pixel-high window: panels and
buttons are sliced (their corners and rims stay sharp at any size), icons are drawn at the size
they are shown.
"""

import argparse
import json
import math
import os

import painter
import png_file

SIZE = 1024


# ---------------------------------------------------------------------------------------------
# Painting: shapes are signed distance functions (negative inside, in pixels); a pixel is covered
# by clamp(0.5 - d) of a shape, which gives one-pixel anti-aliased edges. Layers are composited
# "over" in straight alpha.

class Canvas(painter.Canvas):
    """The painter's canvas (tools/painter.py), filled by signed distance functions."""

    def fill(self, box, sdf, color, alpha=1.0):
        """color: (r, g, b) or a function (x, y) -> (r, g, b); box: x0, y0, x1, y1 in pixels."""
        x0, y0, x1, y1 = (int(math.floor(box[0])), int(math.floor(box[1])),
                          int(math.ceil(box[2])), int(math.ceil(box[3])))
        for y in range(max(0, y0), min(self.size, y1)):
            for x in range(max(0, x0), min(self.size, x1)):
                cx, cy = x + 0.5, y + 0.5
                cover = 0.5 - sdf(cx, cy)
                if cover <= 0.0:
                    continue
                if cover > 1.0:
                    cover = 1.0
                c = color(cx, cy) if callable(color) else color
                a = alpha(cx, cy) if callable(alpha) else alpha
                self.blend(x, y, c, cover * a)


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: max(math.hypot(x - cx, y - cy) - r_out, r_in - math.hypot(x - cx, y - cy))


def polygon(pts):
    """Signed distance to a convex or simple polygon (even-odd inside test)."""
    n = len(pts)

    def sdf(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey if ey else 1e-9):
                inside = not inside
        return -d if inside else d
    return sdf


def segment(ax, ay, bx, by, half_width):
    def sdf(x, y):
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t) - half_width
    return sdf


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def grow(sdf, amount):
    return lambda x, y: sdf(x, y) - amount


def hexc(s):
    return (int(s[1:3], 16) / 255.0, int(s[3:5], 16) / 255.0, int(s[5:7], 16) / 255.0)


mix = painter.mix_clamped


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(1.0, (y1 - y0)))


# ---------------------------------------------------------------------------------------------
# The pictures.

CELLS = {}


def cell(name, x, y, w, h, border=None):
    CELLS[name] = {"rect": [x, y, w, h]}
    if border:
        CELLS[name]["border"] = border


def touching_cells(cv):
    """The pairs of cells that share an edge where either side has a pixel that is not clear.

    A picture drawn with filtering reads up to half a pixel beyond its cell's edge wherever the
    edge falls near a pixel centre on screen (a button drawn a little scaled): a neighbour's shadow
    or fill there shows as a faint line along the edge. Cells that touch must both leave the line
    they share transparent; a picture that fills its edge (stretched backgrounds, plain squares)
    stands apart from every other cell."""
    def alpha(x, y):  # as written to the file, in whole steps of 1/255
        return round(cv.px[y * SIZE + x][3] * 255) > 0

    found = []
    for a, (ax, ay, aw, ah) in ((n, c["rect"]) for n, c in CELLS.items()):
        for b, (bx, by, bw, bh) in ((n, c["rect"]) for n, c in CELLS.items()):
            if by == ay + ah and bx < ax + aw and ax < bx + bw:  # b right below a
                span = range(max(ax, bx), min(ax + aw, bx + bw))
                if any(alpha(x, ay + ah - 1) or alpha(x, by) for x in span):
                    found.append((a, b))
            if bx == ax + aw and by < ay + ah and ay < by + bh:  # b right of a
                span = range(max(ay, by), min(ay + ah, by + bh))
                if any(alpha(ax + aw - 1, y) or alpha(bx, y) for y in span):
                    found.append((a, b))
    return sorted(found)


def panel(cv, x, y, w, h, face_top, face_bottom, rim, rim_dark, radius=30, name=None, border=None):
    """A window frame: soft shadow, dark outline, bright rim, a face with a gradient and a gloss."""
    m = 6  # room for the shadow
    x0, y0, x1, y1 = x + m, y + m, x + w - m, y + h - m
    shadow = rounded_rect(x0 + 1, y0 + 2, x1 + 1, y1 + 2, radius)
    cv.fill((x, y, x + w, y + h), grow(shadow, 3), (0.0, 0.0, 0.05), 0.35)
    cv.fill((x0, y0, x1, y1), rounded_rect(x0, y0, x1, y1, radius), rim_dark)
    cv.fill((x0, y0, x1, y1), rounded_rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, radius - 3),
            vertical(mix(rim, (1, 1, 1), 0.35), rim, y0, y0 + 40))
    cv.fill((x0, y0, x1, y1), rounded_rect(x0 + 9, y0 + 9, x1 - 9, y1 - 9, radius - 9), rim_dark)
    cv.fill((x0, y0, x1, y1), rounded_rect(x0 + 11, y0 + 11, x1 - 11, y1 - 11, radius - 11),
            vertical(face_top, face_bottom, y0 + 11, y1 - 11))
    gloss = rounded_rect(x0 + 16, y0 + 14, x1 - 16, y0 + 40, 12)
    cv.fill((x0, y0, x1, y0 + 44), gloss, (1, 1, 1), lambda px, py: 0.10 * (1.0 - (py - y0 - 14) / 26.0))
    if name:
        cell(name, x, y, w, h, border)


def button(cv, x, y, w, h, top, bottom, outline, pressed=False, name=None):
    """A pill button: outline, a darker base (its thickness), the face with a gloss; pressed, the
    face sits lower on a thinner base and the gloss is dim."""
    r = (h - 12) / 2.0
    x0, y0, x1, y1 = x + 4, y + 4, x + w - 4, y + h - 4
    cv.fill((x, y, x + w, y + h), grow(rounded_rect(x0, y0 + 1, x1, y1 + 1, r), 2), (0, 0, 0.05), 0.3)
    cv.fill((x0, y0, x1, y1), rounded_rect(x0, y0, x1, y1, r), outline)
    base = mix(bottom, (0, 0, 0), 0.35)
    drop = 2 if pressed else 6
    lift = 3 if pressed else 0
    cv.fill((x0, y0, x1, y1), rounded_rect(x0 + 3, y0 + 3 + lift, x1 - 3, y1 - 3, r - 3), base)
    fy0, fy1 = y0 + 3 + lift, y1 - 3 - drop
    face_top = mix(top, (0, 0, 0), 0.12) if pressed else top
    cv.fill((x0, y0, x1, y1), rounded_rect(x0 + 3, fy0, x1 - 3, fy1, r - 3), vertical(face_top, bottom, fy0, fy1))
    gy1 = fy0 + (fy1 - fy0) * 0.45
    gloss = rounded_rect(x0 + 12, fy0 + 3, x1 - 12, gy1, (gy1 - fy0 - 3) / 2.0)
    cv.fill((x0, fy0, x1, gy1 + 1), gloss, (1, 1, 1), 0.12 if pressed else 0.28)
    if name:
        bw = int(r + 8)
        cell(name, x, y, w, h, [bw, 16, bw, 18])


def round_button(cv, x, y, d, face, rim, name, glyph=None, glyph_color=(1, 1, 1), pressed=False):
    """A round icon button of diameter d with a glyph drawn by `glyph(cx, cy, s)` returning an SDF."""
    cx, cy = x + d / 2.0, y + d / 2.0 - 2
    r = d / 2.0 - 6
    cv.fill((x, y, x + d, y + d), circle(cx + 1, cy + 4, r + 2), (0, 0, 0.05), 0.3)
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r), mix(rim, (0, 0, 0), 0.45))
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r - 3), vertical(mix(rim, (1, 1, 1), 0.4), rim, cy - r, cy + r))
    face_c = mix(face, (0, 0, 0), 0.18) if pressed else face
    cv.fill((x, y, x + d, y + d), circle(cx, cy + (2 if pressed else 0), r - 8),
            vertical(mix(face_c, (1, 1, 1), 0.25), mix(face_c, (0, 0, 0), 0.25), cy - r, cy + r))
    cv.fill((x, y, x + d, y + d), lambda px, py: max(circle(cx, cy - r * 0.35, r * 0.55)(px, py),
                                                      circle(cx, cy, r - 10)(px, py)), (1, 1, 1), 0.18)
    if glyph:
        g = glyph(cx, cy + (2 if pressed else 0), r - 8)
        cv.fill((x, y, x + d, y + d), grow(g, 2.5), mix(face_c, (0, 0, 0), 0.6))
        cv.fill((x, y, x + d, y + d), g, glyph_color)
    cell(name, x, y, d, d)


# Glyphs: each takes the centre and the face radius and gives an SDF.
def g_pause(cx, cy, s):
    w, h, gap = s * 0.26, s * 0.55, s * 0.12
    return union(rounded_rect(cx - gap - w, cy - h, cx - gap, cy + h, 3),
                 rounded_rect(cx + gap, cy - h, cx + gap + w, cy + h, 3))


def g_play(cx, cy, s):
    return polygon([(cx - s * 0.32, cy - s * 0.5), (cx + s * 0.52, cy), (cx - s * 0.32, cy + s * 0.5)])


def g_fast(cx, cy, s):
    a = polygon([(cx - s * 0.6, cy - s * 0.42), (cx, cy), (cx - s * 0.6, cy + s * 0.42)])
    b = polygon([(cx - s * 0.05, cy - s * 0.42), (cx + s * 0.55, cy), (cx - s * 0.05, cy + s * 0.42)])
    return union(a, b)


def g_next(cx, cy, s):
    # A play arrow against a bar: "the next wave now".
    a = polygon([(cx - s * 0.45, cy - s * 0.45), (cx + s * 0.25, cy), (cx - s * 0.45, cy + s * 0.45)])
    return union(a, rounded_rect(cx + s * 0.28, cy - s * 0.45, cx + s * 0.48, cy + s * 0.45, 2))


def g_close(cx, cy, s):
    k = s * 0.42
    return union(segment(cx - k, cy - k, cx + k, cy + k, s * 0.13), segment(cx - k, cy + k, cx + k, cy - k, s * 0.13))


def g_check(cx, cy, s):
    return union(segment(cx - s * 0.45, cy + s * 0.02, cx - s * 0.12, cy + s * 0.35, s * 0.13),
                 segment(cx - s * 0.12, cy + s * 0.35, cx + s * 0.48, cy - s * 0.35, s * 0.13))


def g_question(cx, cy, s):
    # The hook: the part of a ring from the left, over the top, down to the lower right.
    ay = cy - s * 0.22
    rr = s * 0.3

    def hook(x, y):
        a = math.degrees(math.atan2(y - ay, x - cx))   # y down: -90 is the top
        if -200.0 <= a <= 60.0 or a >= 160.0:
            return abs(math.hypot(x - cx, y - ay) - rr) - s * 0.11
        return float("inf")
    end_x, end_y = cx + rr * math.cos(math.radians(60)), ay + rr * math.sin(math.radians(60))
    stem = segment(end_x, end_y, cx, cy + s * 0.22, s * 0.11)
    dot = circle(cx, cy + s * 0.5, s * 0.13)
    return union(hook, stem, dot)


def g_list(cx, cy, s):
    bars = [rounded_rect(cx - s * 0.5, cy + k * s * 0.32 - s * 0.09, cx + s * 0.5, cy + k * s * 0.32 + s * 0.09, 3)
            for k in (-1, 0, 1)]
    return union(*bars)


def g_sparkle(cx, cy, s):
    pts = []
    for i in range(8):
        a = -math.pi / 2 + i * math.pi / 4
        rr = s * (0.62 if i % 2 == 0 else 0.2)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return polygon(pts)


def coin_icon(cv, x, y, d, name):
    cx, cy, r = x + d / 2.0, y + d / 2.0, d / 2.0 - 4
    cv.fill((x, y, x + d, y + d), circle(cx + 1, cy + 2, r), (0.2, 0.1, 0.0), 0.4)
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r), hexc("#8a5a0c"))
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r - 2.5), vertical(hexc("#ffe27a"), hexc("#e0a21c"), cy - r, cy + r))
    cv.fill((x, y, x + d, y + d), ring(cx, cy, r - 7, r - 9.5), hexc("#b9780f"), 0.8)
    star = g_sparkle(cx, cy, r * 0.9)
    cv.fill((x, y, x + d, y + d), star, hexc("#fff6c9"), 0.9)
    cell(name, x, y, d, d)


def gem_icon(cv, x, y, d, name, color):
    cx, cy, r = x + d / 2.0, y + d / 2.0, d / 2.0 - 5
    outline = [(cx - r, cy - r * 0.25), (cx - r * 0.5, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.8),
               (cx + r, cy - r * 0.25), (cx, cy + r)]
    cv.fill((x, y, x + d, y + d), grow(polygon(outline), 2.5), mix(color, (0, 0, 0), 0.6))
    cv.fill((x, y, x + d, y + d), polygon(outline), vertical(mix(color, (1, 1, 1), 0.45), color, cy - r, cy + r))
    crown = [(cx - r, cy - r * 0.25), (cx - r * 0.5, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.8), (cx + r, cy - r * 0.25)]
    cv.fill((x, y, x + d, y + d), polygon(crown), mix(color, (1, 1, 1), 0.6), 0.7)
    cv.fill((x, y, x + d, y + d), polygon([(cx - r * 0.35, cy - r * 0.25), (cx + r * 0.35, cy - r * 0.25), (cx, cy + r * 0.8)]),
            (1, 1, 1), 0.25)
    cell(name, x, y, d, d)


def bar(cv, x, y, w, h, name):
    """A progress bar cell: the upper half is the empty groove, the lower half the fill."""
    hh = h // 2
    r = (hh - 8) / 2.0
    # Groove.
    cv.fill((x, y, x + w, y + hh), rounded_rect(x + 3, y + 3, x + w - 3, y + hh - 3, r + 1), hexc("#2a1a08"))
    cv.fill((x, y, x + w, y + hh), rounded_rect(x + 5, y + 5, x + w - 5, y + hh - 5, r - 1),
            vertical(hexc("#141a33"), hexc("#283260"), y + 5, y + hh - 5))
    # Fill.
    fy = y + hh
    cv.fill((x, fy, x + w, fy + hh), rounded_rect(x + 5, fy + 5, x + w - 5, fy + hh - 5, r - 1),
            vertical(hexc("#b6f56a"), hexc("#3fae2a"), fy + 5, fy + hh - 5))
    cv.fill((x, fy, x + w, fy + hh), rounded_rect(x + 10, fy + 7, x + w - 10, fy + hh / 2.0, 4), (1, 1, 1), 0.35)
    cell(name, x, y, w, h)


def soft_square(cv, x, y, w, h, name):
    cv.fill((x, y, x + w, y + h), rounded_rect(x, y, x + w, y + h, 0.01), (1, 1, 1))
    cell(name, x, y, w, h)


def ring_face(cv, x, y, w, h, name):
    """The ring's picture: a bright band, lighter towards its outer edge (the mesh maps u along the
    ring and v across it)."""
    cv.fill((x, y, x + w, y + h), rounded_rect(x, y, x + w, y + h, 0.01),
            lambda px, py: mix(hexc("#fff2a8"), hexc("#f0a020"), (py - y) / h))
    cell(name, x, y, w, h)


def glow(cv, x, y, d, name):
    cx, cy = x + d / 2.0, y + d / 2.0
    cv.fill((x, y, x + d, y + d), circle(cx, cy, d / 2.0 - 1), (1, 0.95, 0.75),
            lambda px, py: max(0.0, 1.0 - math.hypot(px - cx, py - cy) / (d / 2.0)) ** 2)
    cell(name, x, y, d, d)


def backdrop(cv, x, y, w, h, name):
    """A night-sky gradient for full-screen backgrounds (it is stretched, so it carries no detail)."""
    top, mid, bottom = hexc("#0e1633"), hexc("#2b3f7a"), hexc("#4a7db8")

    def col(px, py):
        t = (py - y) / h
        return mix(top, mid, t / 0.6) if t < 0.6 else mix(mid, bottom, (t - 0.6) / 0.4)
    cv.fill((x, y, x + w, y + h), rounded_rect(x, y, x + w, y + h, 0.01), col)
    cell(name, x, y, w, h)


def tower_icon(cv, x, y, d, name, left, right, grey=False, style=None):
    """A tower seen from above, as on the stage: a round stone base, a coloured rim and the gem on
    top (split in two colours for the red-blue tower). Grey: the same shape, unlit. Style "twin":
    two smaller gems side by side (the twin towers); "lens": the gem inside a glass ring (the laser)."""
    cx, cy, r = x + d / 2.0, y + d / 2.0 + 2, d / 2.0 - 8
    if grey:
        left = right = hexc("#8a8f98")
    cv.fill((x, y, x + d, y + d), circle(cx + 1, cy + 4, r + 1), (0, 0, 0.05), 0.35)
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r), mix(left, (0, 0, 0), 0.55))
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r - 3),
            lambda px, py: mix(left, (1, 1, 1), 0.2) if px < cx else mix(right, (1, 1, 1), 0.2))
    stone_top, stone_bottom = (hexc("#b9b6ad"), hexc("#7d7a73")) if not grey else (hexc("#9a9ca0"), hexc("#6c6e72"))
    cv.fill((x, y, x + d, y + d), circle(cx, cy, r - 9), vertical(stone_top, stone_bottom, cy - r, cy + r))
    for k in range(8):
        a = k * math.pi / 4
        cv.fill((x, y, x + d, y + d), segment(cx + math.cos(a) * (r - 16), cy + math.sin(a) * (r - 16),
                                              cx + math.cos(a) * (r - 11), cy + math.sin(a) * (r - 11), 1.2),
                hexc("#5e5b55"), 0.8)
    if style == "lens":
        cv.fill((x, y, x + d, y + d), circle(cx, cy, 22), hexc("#dff4ff"), 0.9)
        cv.fill((x, y, x + d, y + d), circle(cx, cy, 18), mix(left, (0, 0, 0), 0.35))
    gems = [(cx - 10, 0.62), (cx + 10, 0.62)] if style == "twin" else [(cx, 1.0)]
    for gx, k in gems:
        gem = [(gx, cy - 20 * k), (gx + 17 * k, cy - 3 * k), (gx, cy + 20 * k), (gx - 17 * k, cy - 3 * k)]
        cv.fill((x, y, x + d, y + d), grow(polygon(gem), 2), mix(left, (0, 0, 0), 0.6))
        cv.fill((x, y, x + d, y + d), polygon(gem),
                lambda px, py, gx=gx: mix(left if px < gx else right, (1, 1, 1), max(0.0, (cy - py) / 30.0) + 0.1))
        cv.fill((x, y, x + d, y + d),
                polygon([(gx - 5 * k, cy - 13 * k), (gx + 4 * k, cy - 9 * k), (gx - 2 * k, cy - 2 * k)]), (1, 1, 1), 0.6)
    if style == "twin":
        cv.fill((x, y, x + d, y + d), segment(cx - 4, cy, cx + 4, cy, 1.5), hexc("#ffe08a"), 0.9)
    cell(name, x, y, d, d)


def arrow_left(cv, x, y, d, name):
    cx, cy = x + d / 2.0, y + d / 2.0
    shape = polygon([(x + 10, cy), (cx, y + 14), (cx, cy - 12), (x + d - 10, cy - 12), (x + d - 10, cy + 12),
                     (cx, cy + 12), (cx, y + d - 14)])
    cv.fill((x, y, x + d, y + d), grow(shape, 3), hexc("#3a2204"))
    cv.fill((x, y, x + d, y + d), shape, vertical(hexc("#fff2a8"), hexc("#f0a020"), y, y + d))
    cell(name, x, y, d, d)


def draw(cv):
    # Row 1: the window frames (sliced) and the title ribbon.
    panel(cv, 0, 0, 192, 192, hexc("#34478a"), hexc("#1c2550"), hexc("#f5c451"), hexc("#5a3508"),
          name="Panel", border=[48, 48, 48, 48])
    panel(cv, 192, 0, 192, 192, hexc("#f3e6c4"), hexc("#d9c393"), hexc("#c98a3a"), hexc("#4e2a06"),
          name="PanelLight", border=[48, 48, 48, 48])
    panel(cv, 384, 0, 128, 128, hexc("#2a376d"), hexc("#1f2854"), hexc("#8fa4de"), hexc("#141a38"),
          radius=18, name="Row", border=[30, 30, 30, 30])
    # The ribbon for titles.
    rx, ry, rw, rh = 512, 0, 320, 96
    cv.fill((rx, ry, rx + rw, ry + rh), rounded_rect(rx + 6, ry + 10, rx + rw - 6, ry + rh - 6, 22), hexc("#5a1208"))
    cv.fill((rx, ry, rx + rw, ry + rh), rounded_rect(rx + 9, ry + 13, rx + rw - 9, ry + rh - 9, 19),
            vertical(hexc("#ff7b52"), hexc("#c2321b"), ry + 13, ry + rh - 9))
    cv.fill((rx, ry, rx + rw, ry + rh), rounded_rect(rx + 20, ry + 17, rx + rw - 20, ry + 40, 10), (1, 1, 1), 0.22)
    cell("Ribbon", rx, ry, rw, rh, [40, 30, 40, 30])
    glow(cv, 832, 0, 96, "Glow")
    soft_square(cv, 960, 40, 16, 16, "White")
    ring_face(cv, 944, 0, 64, 16, "RingFace")

    # Rows 2 and 3: the pill buttons in their states.
    green = (hexc("#8fe05a"), hexc("#3a9a22"), hexc("#173d0c"))
    red = (hexc("#ff8a6e"), hexc("#c8321f"), hexc("#4d0d05"))
    blue = (hexc("#7cc6ff"), hexc("#2a74c9"), hexc("#0c254d"))
    orange = (hexc("#ffd36e"), hexc("#e08a16"), hexc("#4d2a05"))
    grey = (hexc("#c4c8cf"), hexc("#7c828b"), hexc("#2f3338"))
    x = 0
    for nm, (top, bottom, outline) in (("Green", green), ("Red", red), ("Blue", blue), ("Orange", orange)):
        button(cv, x, 192, 192, 88, top, bottom, outline, name="Button" + nm)
        button(cv, x, 280, 192, 88, top, bottom, outline, pressed=True, name="Button" + nm + "Pressed")
        x += 192
    button(cv, 768, 192, 192, 88, grey[0], grey[1], grey[2], name="ButtonDisabled")

    # Row 4: round icon buttons, 96 pixels.
    gold_rim = hexc("#f5c451")
    icons = [("IconPause", hexc("#3d7be0"), g_pause), ("IconPlay", hexc("#3fb33a"), g_play),
             ("IconFast", hexc("#e08a16"), g_fast), ("IconNextWave", hexc("#d23c2a"), g_next),
             ("IconClose", hexc("#c8321f"), g_close), ("IconCheck", hexc("#3a9a22"), g_check),
             ("IconHelp", hexc("#7a4fc9"), g_question), ("IconList", hexc("#2a74c9"), g_list)]
    for i, (nm, face, glyph) in enumerate(icons):
        round_button(cv, i * 96, 368, 96, face, gold_rim, nm, glyph)
        round_button(cv, i * 96, 464, 96, face, gold_rim, nm + "Pressed", glyph, pressed=True)
    round_button(cv, 768, 368, 96, hexc("#7c828b"), hexc("#aab0b8"), "IconDisabled", None)
    round_button(cv, 864, 368, 96, hexc("#e08a16"), gold_rim, "IconSparkle", g_sparkle)

    # Row 5: the bar, coin and gems, the HUD plate.
    bar(cv, 0, 560, 384, 64, "Bar")
    coin_icon(cv, 384, 560, 64, "Coin")
    gem_icon(cv, 448, 560, 64, "GemRed", hexc("#ff3b3b"))
    gem_icon(cv, 512, 560, 64, "GemBlue", hexc("#3b8bff"))
    gem_icon(cv, 576, 560, 64, "GemGreen", hexc("#3bd96a"))
    panel(cv, 640, 560, 128, 96, hexc("#1d2447"), hexc("#121733"), hexc("#f5c451"), hexc("#3a2204"),
          radius=22, name="Plate", border=[36, 36, 36, 36])
    backdrop(cv, 768, 768, 256, 256, "Backdrop")

    # Row 6: the tower-buy icons, their unlit look, the power-up slot and the drag hint.
    red, blue = hexc("#e0402c"), hexc("#3a7be0")
    tower_icon(cv, 0, 656, 96, "TowerIconRed", red, red)
    tower_icon(cv, 96, 656, 96, "TowerIconBlue", blue, blue)
    tower_icon(cv, 192, 656, 96, "TowerIconRedBlue", red, blue)
    tower_icon(cv, 288, 656, 96, "TowerIconGrey", red, red, grey=True)
    round_button(cv, 384, 656, 96, hexc("#1d2447"), hexc("#f5c451"), "Slot", None)
    arrow_left(cv, 480, 656, 96, "ArrowLeft")
    # The towers a research unlocks: the twin towers (red) and the laser (blue).
    tower_icon(cv, 576, 656, 96, "TowerIconTwin", red, red, style="twin")
    tower_icon(cv, 672, 656, 96, "TowerIconLaser", blue, blue, style="lens")


def ring_mesh(path, segments=48, r_in=38.0, r_out=54.0):
    """Two rows of vertices around a circle (inner edge first, then the outer edge), pair i at the
    i-th step clockwise from the top, so a progress ring fills clockwise; UVs from the RingFace
    cell, v across the band."""
    c = CELLS["RingFace"]["rect"]
    u0, v_top = c[0] / SIZE, 1.0 - c[1] / SIZE
    u1, v_bottom = (c[0] + c[2]) / SIZE, 1.0 - (c[1] + c[3]) / SIZE
    verts, uvs = [], []
    for row, r in ((0, r_in), (1, r_out)):
        for i in range(segments + 1):
            a = math.pi / 2 - 2 * math.pi * i / segments
            verts.append([round(math.cos(a) * r, 4), round(math.sin(a) * r, 4), 0.0])
            uvs.append([round(u0 + (u1 - u0) * i / segments, 6), round(v_bottom if row == 0 else v_top, 6)])
    n = segments + 1
    tris = []
    for i in range(segments):
        a, b, c2, d = i, i + 1, n + i, n + i + 1
        tris += [a, c2, b, b, c2, d]
    with open(path, "w") as f:
        json.dump({"vertices": verts, "uv": uvs, "colors": [[1, 1, 1, 1]] * (2 * n), "triangles": tris}, f)
        f.write("\n")


def write_png(path, px, width, height):
    png_file.write_rgba(path, width, height, px)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = ap.parse_args()
    out = os.path.abspath(args.out_dir)
    for sub in ("textures", "data", "meshes", "materials"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    cv = Canvas(SIZE)
    draw(cv)
    touching = touching_cells(cv)
    if touching:
        raise SystemExit("cells whose pictures meet at a shared edge: " +
                         ", ".join("%s and %s" % pair for pair in touching))
    write_png(os.path.join(out, "textures", "GuiSkin.png"), cv.px, SIZE, SIZE)
    with open(os.path.join(out, "data", "GuiSkin.json"), "w") as f:
        json.dump({"format": 1, "texture": "GuiSkin", "size": [SIZE, SIZE], "cells": CELLS}, f, indent=1, sort_keys=True)
        f.write("\n")
    ring_mesh(os.path.join(out, "meshes", "GuiRing.json"))
    # The bar picture alone: a bar's mesh takes the upper half of its texture as the groove and the
    # lower half as the fill.
    bx, by, bw, bh = CELLS["Bar"]["rect"]
    bar_px = [cv.px[(by + y) * SIZE + bx + x] for y in range(bh) for x in range(bw)]
    write_png(os.path.join(out, "textures", "GuiBar.png"), bar_px, bw, bh)
    materials = {
        "GuiSkin": {"mainTexture": "GuiSkin", "blend": "Alpha", "shader": "Unlit"},
        "GuiDarken": {"mainTexture": "GuiSkin", "blend": "Alpha", "shader": "Unlit", "color": [0.02, 0.03, 0.08, 0.6]},
        "GuiGlow": {"mainTexture": "GuiSkin", "blend": "Additive", "shader": "Unlit"},
        "GuiBar": {"mainTexture": "GuiBar", "blend": "Alpha", "shader": "Unlit"},
        "GuiItems": {"mainTexture": "SpriteAtlas", "blend": "Alpha", "shader": "Unlit"},
        "GuiRingBack": {"mainTexture": "GuiSkin", "blend": "Alpha", "shader": "Unlit", "color": [0.1, 0.12, 0.24, 0.9]},
    }
    for name, m in materials.items():
        with open(os.path.join(out, "materials", name + ".json"), "w") as f:
            json.dump(m, f, indent=2)
            f.write("\n")
    print("wrote the GUI skin (%d cells) to %s" % (len(CELLS), out))


if __name__ == "__main__":
    main()
