"""Writes the generators' pictures as PNG files, with the standard library only.

    write_rgba(path, width, height, px)

px holds width * height pixels row by row from the top, each an (r, g, b, a) of floats in 0..1
(clamped and rounded to 8 bits). The file is 8-bit RGBA, unfiltered rows, zlib level 9, so the
same picture always writes the same bytes.
"""

import struct
import zlib


def _chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_rgba(path, width, height, px):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in px[y * width + x])
    png = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
