"""Pictures of levels for the author: each piece in its own colours on its wood,
with the finishing lines along every region, as PNG files (no image library)."""

import struct
import zlib

WOOD = (0xC8, 0xA0, 0x6A)
PAPER = (0xF6, 0xEF, 0xE4)
LINE = (0x1F, 0x14, 0x0D)
LINE_ALPHA = 0.55


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def _mask(polys, size, extent=0.5):
    """Even-odd coverage of polygons on a size x size grid (pixel centres), y up."""
    rows = []
    edges = []
    for poly in polys:
        n = len(poly)
        for i in range(n):
            edges.append((poly[i], poly[(i + 1) % n]))
    scale = size / (2 * extent)
    for row in range(size):
        y = extent - (row + 0.5) / scale
        xs = []
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y):
                xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        xs.sort()
        line = bytearray(size)
        for k in range(0, len(xs) - 1, 2):
            c0 = max(0, int((xs[k] + extent) * scale + 0.5))
            c1 = min(size, int((xs[k + 1] + extent) * scale + 0.5))
            for c in range(c0, c1):
                line[c] ^= 1
        rows.append(line)
    return rows


def render(level, palettes, size=192, colours=None):
    """Rows of (r, g, b) for one level: paper, the wood of the outline, each
    layer in its colour (or the given colours), the dark lines over them."""
    img = [[PAPER] * size for _ in range(size)]
    masks = [_mask([level["outline"]], size)]
    for y in range(size):
        for x in range(size):
            if masks[0][y][x]:
                img[y][x] = WOOD
    for k, layer in enumerate(level["layers"]):
        if colours and k < len(colours):
            rgb = hex_rgb(colours[k])
        else:
            rgb = hex_rgb(palettes[layer["palette"]]["colors"][layer["color"]]["color"])
        m = _mask(layer["regions"], size)
        masks.append(m)
        for y in range(size):
            row = m[y]
            for x in range(size):
                if row[x]:
                    img[y][x] = rgb
    for m in masks:
        for y in range(size):
            for x in range(size):
                v = m[y][x]
                if (x + 1 < size and m[y][x + 1] != v) or (y + 1 < size and m[y + 1][x] != v):
                    r, g, b = img[y][x]
                    img[y][x] = tuple(int(c * (1 - LINE_ALPHA) + l * LINE_ALPHA) for c, l in zip((r, g, b), LINE))
    return img


# A 3 x 5 figure font for the ids under the sheet's pictures.
_DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111",
}


def _write_number(img, text, x0, y0, scale=3, colour=(40, 40, 40)):
    for k, ch in enumerate(text):
        bits = _DIGITS.get(ch)
        if not bits:
            continue
        for by in range(5):
            for bx in range(3):
                if bits[by * 3 + bx] == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            x, y = x0 + (k * 4 + bx) * scale + dx, y0 + by * scale + dy
                            if 0 <= y < len(img) and 0 <= x < len(img[0]):
                                img[y][x] = colour


def sheet(levels, palettes, columns=6, size=160):
    """The levels in a grid, each with its id under it."""
    label = 20
    rows = (len(levels) + columns - 1) // columns
    w, h = columns * size, rows * (size + label)
    img = [[(255, 255, 255)] * w for _ in range(h)]
    for n, level in enumerate(levels):
        pic = render(level, palettes, size)
        ox, oy = (n % columns) * size, (n // columns) * (size + label)
        for y in range(size):
            img[oy + y][ox:ox + size] = pic[y]
        _write_number(img, str(level["levelId"]), ox + 6, oy + size + 2)
    return img


def write_png(path, img):
    h, w = len(img), len(img[0])
    raw = bytearray()
    for row in img:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
