"""The generators' painter: pictures held as floats and written as PNG files, standard library only.

    canvas = painter.Canvas(w, h)      # transparent; px holds (r, g, b, a) floats in 0..1, row by row
    canvas.circle(32, 32, 20, (1, 0, 0), shade=painter.radial(32, 32, 20, light, dark))
    canvas.write("picture.png")

Layers are composited "over" in straight alpha. Shapes are inside-tests in pixel coordinates (y
down); a pixel is covered by the share of its SUB x SUB sub-samples that fall inside, which gives
anti-aliased edges. `shade(x, y)`, where given, colours a shape point by point.

A Region paints into a rectangle of a larger canvas (an atlas cell) in the rectangle's own
coordinates and never past its edges; a Canvas is the region of its whole picture.
"""

import math

import png_file

SUB = 3  # sub-samples per pixel side


class Region:
    """A w x h rectangle of `canvas` at (ox, oy): shapes are given, and clipped, in its coordinates."""

    def __init__(self, canvas, ox, oy, w, h):
        self.canvas = canvas
        self.ox, self.oy = ox, oy
        self.w, self.h = w, h

    def shape(self, inside, bbox, color, alpha=1.0, shade=None):
        """Fills the points where inside(x, y) holds, within bbox = (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = bbox
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        step = 1.0 / SUB
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    rgb = shade(px + 0.5, py + 0.5) if shade else color
                    self.canvas.blend(self.ox + px, self.oy + py, rgb, alpha * hits / (SUB * SUB))

    def field(self, bbox, fn):
        """Paints fn(x, y) -> (rgb, alpha) at every pixel centre of the box."""
        x0, y0, x1, y1 = [int(v) for v in bbox]
        for py in range(max(0, y0), min(self.h, y1)):
            for px in range(max(0, x0), min(self.w, x1)):
                rgb, a = fn(px + 0.5, py + 0.5)
                self.canvas.blend(self.ox + px, self.oy + py, rgb, a)

    def circle(self, cx, cy, r, color, alpha=1.0, shade=None):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r),
                   color, alpha, shade)

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0, shade=None, angle=0.0):
        """An ellipse of half-axes rx and ry, turned by `angle` degrees."""
        ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

        def inside(x, y):
            dx, dy = x - cx, y - cy
            u = dx * ca + dy * sa
            v = -dx * sa + dy * ca
            return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0

        r = max(rx, ry)
        self.shape(inside, (cx - r, cy - r, cx + r, cy + r), color, alpha, shade)

    def ring(self, cx, cy, r_out, r_in, color, alpha=1.0):
        self.shape(lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out,
                   (cx - r_out, cy - r_out, cx + r_out, cy + r_out), color, alpha)

    def polygon(self, pts, color, alpha=1.0, shade=None):
        """A simple polygon, inside by the even-odd rule."""
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(x, y):
            hit = False
            for i in range(len(pts)):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % len(pts)]
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit

        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), color, alpha, shade)

    def line(self, ax, ay, bx, by, width, color, alpha=1.0):
        """A stroke `width` wide with round ends."""
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        hw = width / 2.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            qx, qy = ax + t * dx - x, ay + t * dy - y
            return qx * qx + qy * qy <= hw * hw

        self.shape(inside, (min(ax, bx) - hw, min(ay, by) - hw, max(ax, bx) + hw, max(ay, by) + hw), color, alpha)

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        self.shape(lambda x, y: True, (x0, y0, x1, y1), color, alpha)

    def star(self, cx, cy, r_out, r_in, points, color, alpha=1.0, rot=-90.0, shade=None):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, color, alpha, shade)

    def soft(self, cx, cy, r, color, peak, falloff=2.0, ry=None):
        """A blob whose alpha falls from `peak` at the centre to 0 at its edge (half-axes r and ry)."""
        ry = ry or r
        for py in range(max(0, int(cy - ry)), min(self.h, int(math.ceil(cy + ry)))):
            for px in range(max(0, int(cx - r)), min(self.w, int(math.ceil(cx + r)))):
                dx = (px + 0.5 - cx) / r
                dy = (py + 0.5 - cy) / ry
                d = math.sqrt(dx * dx + dy * dy)
                if d < 1.0:
                    self.canvas.blend(self.ox + px, self.oy + py, color, peak * (1.0 - d) ** falloff)


class Canvas(Region):
    """A w x h picture, transparent at first; `size` is its side when it is square."""

    def __init__(self, w, h=None):
        h = w if h is None else h
        super().__init__(self, 0, 0, w, h)
        self.size = w
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, rgb, alpha):
        """Lays rgb with coverage alpha over the pixel (x, y); points off the picture are ignored."""
        if alpha <= 0.0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        da = p[3]
        oa = alpha + da * (1.0 - alpha)
        if oa <= 0.0:
            return
        for i in range(3):
            p[i] = (rgb[i] * alpha + p[i] * da * (1.0 - alpha)) / oa
        p[3] = oa

    def write(self, path, height=None):
        """Writes the picture (or its top `height` rows) as an 8-bit RGBA PNG."""
        png_file.write_rgba(path, self.w, height or self.h, self.px)


class Cell(Region):
    """The index-th square, `size` pixels a side, of a square canvas cut into a grid of them."""

    def __init__(self, canvas, index, size):
        per_row = canvas.w // size
        super().__init__(canvas, (index % per_row) * size, (index // per_row) * size, size, size)
        self.size = size


def mix(a, b, t):
    """The colour a part t of the way to b (t is not clamped)."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def mix_clamped(a, b, t):
    """mix with t held to 0..1."""
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def radial(cx, cy, r, inner, outer, hx=-0.35, hy=-0.35):
    """A lit-sphere shade: the inner colour at the highlight (towards (hx, hy) of the radius from
    the centre, the top left by default), the outer colour at the far rim."""
    def shade(x, y):
        d = math.sqrt((x - (cx + hx * r)) ** 2 + (y - (cy + hy * r)) ** 2) / (1.6 * r)
        return mix(inner, outer, max(0.0, min(1.0, d)))
    return shade


WHITE = (1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0)
