#!/usr/bin/env python3
"""Draws the program's icons, cursor and bitmaps and writes them under images/.

    python3 make_images.py [output-folder]

The outputs are committed; run this again only after changing a design. Standard library only.
Icons are 32x32 and 16x16 images of 32-bit colour with alpha (plus the AND mask that older
readers use); the cursor is monochrome; the bitmaps are 24-bit on a white background, the
editor's default background colour.
"""
import os
import struct
import sys

SUPERSAMPLE = 4  # sub-samples per pixel side for smooth edges


# ---- Shapes, in pixel coordinates of the image being drawn. ----

def polygon(points):
    """Even-odd inside test of a simple polygon."""
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def rectangle(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size, layers, background=None):
    """Paints the layers (shape, (r, g, b)) in order; returns rows of (r, g, b, a) pixels.
    Without a background, uncovered parts are transparent."""
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = px + (sx + 0.5) / n
                    y = py + (sy + 0.5) / n
                    colour = background
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


# ---- Designs. ----

OUTLINE = (64, 72, 88)
PAPER = (255, 255, 255)
FOLD = (200, 208, 220)
MARK = (32, 96, 192)


def page_layers(size):
    """A page with its top right corner folded, outlined one pixel wide."""
    left, right = size * 0.16, size * 0.84
    top, bottom = size * 0.04, size * 0.96
    fold = size * 0.25
    outer = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    inner = [(left + 1, top + 1), (right - fold - 0.6, top + 1), (right - 1, top + fold + 0.6),
             (right - 1, bottom - 1), (left + 1, bottom - 1)]
    corner_outer = [(right - fold, top), (right - fold, top + fold), (right, top + fold)]
    corner_inner = [(right - fold + 1, top + 2.4), (right - fold + 1, top + fold - 1), (right - 2.4, top + fold - 1)]
    return [(polygon(outer), OUTLINE), (polygon(inner), PAPER),
            (polygon(corner_outer), OUTLINE), (polygon(corner_inner), FOLD)]


def v_mark(cx, top, bottom, half_width, stroke, colour):
    """A "V" as one polygon: two strokes meeting at the bottom."""
    points = [(cx - half_width, top), (cx - half_width + stroke, top), (cx, bottom - stroke * 1.1),
              (cx + half_width - stroke, top), (cx + half_width, top), (cx + stroke * 0.55, bottom),
              (cx - stroke * 0.55, bottom)]
    return (polygon(points), colour)


def frame_icon(size):
    """DOCICON: the program's page with a large "V"."""
    s = size
    return render(size, page_layers(size) + [v_mark(s * 0.47, s * 0.36, s * 0.86, s * 0.24, max(2.0, s * 0.11), MARK)])


def document_icon(size):
    """EDICON: a page of source text (indented lines), with a small "V" in its lower corner."""
    s = size
    layers = page_layers(size)
    line = max(1.0, round(s / 16))
    step = s * 0.125
    lines = [(0.26, 0.62, (48, 48, 48)), (0.34, 0.66, MARK), (0.34, 0.56, (48, 140, 64)),
             (0.42, 0.56, (48, 48, 48)), (0.26, 0.40, (48, 48, 48))]
    y = s * 0.30
    for start, end, colour in lines:
        layers.append((rectangle(round(s * start), round(y), round(s * end), round(y) + line), colour))
        y += step
    if size >= 32:  # too small to read at 16 pixels: the text lines say enough there
        layers.append(v_mark(s * 0.68, s * 0.66, s * 0.90, s * 0.11, s * 0.06, MARK))
    return render(size, layers)


def current_line_bitmap(size):
    """DbgCur: a yellow arrow pointing right, outlined in dark brown."""
    s = size
    shaft_top, shaft_bottom = s * 0.34, s * 0.66
    head_x = s * 0.52
    outer = [(s * 0.08, shaft_top), (head_x, shaft_top), (head_x, s * 0.10), (s * 0.94, s * 0.5),
             (head_x, s * 0.90), (head_x, shaft_bottom), (s * 0.08, shaft_bottom)]
    inner = [(s * 0.08 + 1, shaft_top + 1), (head_x + 1, shaft_top + 1), (head_x + 1, s * 0.10 + 2.4),
             (s * 0.94 - 2.0, s * 0.5), (head_x + 1, s * 0.90 - 2.4), (head_x + 1, shaft_bottom - 1),
             (s * 0.08 + 1, shaft_bottom - 1)]
    return render(size, [(polygon(outer), (96, 64, 0)), (polygon(inner), (255, 216, 0))], background=PAPER)


def breakpoint_bitmap(size):
    """bkpt: a red dot with a darker rim and a small highlight."""
    s = size
    c = s / 2
    return render(size, [(disc(c, c, s * 0.42), (128, 0, 0)), (disc(c, c, s * 0.42 - 1.2), (220, 30, 30)),
                         (disc(c - s * 0.12, c - s * 0.12, s * 0.10), (255, 150, 150))], background=PAPER)


# The hand shown over clickable objects: '#' black, 'o' white, anything else transparent.
HAND = [
    ".....##.........",
    "....#oo#........",
    "....#oo#........",
    "....#oo#........",
    "....#oo#........",
    "....#oo###......",
    "....#oo#oo###...",
    "....#oo#oo#oo##.",
    ".##.#oo#oo#oo#o#",
    "#oo##oo#oo#oo#o#",
    "#ooo#oooooooooo#",
    ".#oooooooooooo#.",
    "..#ooooooooooo#.",
    "..#ooooooooooo#.",
    "...#oooooooooo#.",
    "...#ooooooooo#..",
    "....#oooooooo#..",
    "....#oooooooo#..",
    ".....#ooooooo#..",
    ".....#########..",
]
HAND_HOTSPOT = (5, 0)


# ---- File formats. ----

def dib_32(rows):
    """BITMAPINFOHEADER (height doubled for the mask), bottom-up BGRA pixels, 1-bit AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    return header + pixels + and_mask([[a == 0 for (_, _, _, a) in row] for row in rows])


def and_mask(transparent_rows):
    """1 bit per pixel, 1 where transparent, rows bottom-up and padded to 32 bits."""
    out = bytearray()
    for row in reversed(transparent_rows):
        bits = bytearray((len(row) + 31) // 32 * 4)
        for x, transparent in enumerate(row):
            if transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def icon_file(images):
    """An .ico holding one 32-bit image per size."""
    blobs = [dib_32(rows) for rows in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for rows, blob in zip(images, blobs):
        size = len(rows)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def cursor_file(art, hotspot, size=32):
    """A monochrome .cur: the XOR image (black and white) and the AND mask (transparency)."""
    grid = [[(art[y][x] if y < len(art) and x < len(art[y]) else ".") for x in range(size)] for y in range(size)]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    xor = and_mask([[c == "o" for c in row] for row in grid])  # same packing: 1 = white
    mask = and_mask([[c not in "#o" for c in row] for row in grid])
    blob = header + palette + xor + mask
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1], len(blob), 22)
    return out + blob


def bitmap_file(rows):
    """A 24-bit .bmp, bottom-up, rows padded to 4 bytes."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(b for (r, g, b_, _) in row for b in (b_, g, r))
        pixels += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
    os.makedirs(folder, exist_ok=True)
    outputs = {
        "docicon.ico": icon_file([frame_icon(32), frame_icon(16)]),
        "edicon.ico": icon_file([document_icon(32), document_icon(16)]),
        "hand.cur": cursor_file(HAND, HAND_HOTSPOT),
        "dbgcur.bmp": bitmap_file(current_line_bitmap(16)),
        "bkpt.bmp": bitmap_file(breakpoint_bitmap(16)),
    }
    for name, data in outputs.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
