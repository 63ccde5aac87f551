"""A level from shapes: the outline and layer regions traced into polygons, the
level file's JSON as the game reads it, and the checks a piece must pass
before it is written.
"""

import json
import math
import os

from . import shapes as S

BLANK = [1.0, 1.0, 0.2]
ORDER_BACKGROUND = "#F6EFE4"
EDGE_INSET = 0.004      # how far a layer keeps inside the outline
TOLERANCE = 0.0012      # how far a traced polygon may stray from its shape
BLANK_MARGIN = 0.03     # how far the outline keeps from the blank's edge
MIN_REGION_AREA = 2e-4  # smaller crumbs of a traced layer are dropped

# Colour names: (palette index, colour index, the catalogue's colour), checked
# against content/catalogue.json when levels are built.
COLOURS = {
    "red": (0, 0, "#E53935"), "orange": (0, 1, "#FB8C00"), "yellow": (0, 2, "#FDD835"),
    "green": (0, 3, "#43A047"), "blue": (0, 4, "#1E88E5"), "white": (0, 5, "#FAFAFA"),
    "brown": (1, 0, "#6D4C41"), "tan": (1, 1, "#D7B98E"), "olive": (1, 2, "#827717"),
    "cream": (1, 3, "#FFF3D6"), "slate": (1, 4, "#37474F"),
    "pink": (2, 0, "#F8BBD0"), "mint": (2, 1, "#B2DFDB"), "lilac": (2, 2, "#D1C4E9"),
    "peach": (2, 3, "#FFCCBC"), "sky": (2, 4, "#BBDEFB"),
    "navy": (3, 0, "#1A237E"), "teal": (3, 1, "#00897B"), "aqua": (3, 2, "#4DD0E1"), "sand": (3, 3, "#F4E3B2"),
    "purple": (4, 0, "#6A1B9A"), "gold": (4, 1, "#FFB300"), "crimson": (4, 2, "#B71C1C"), "ivory": (4, 3, "#FFFDE7"),
    "magenta": (5, 0, "#FF00A8"), "lime": (5, 1, "#AEEA00"), "cyan": (5, 2, "#00E5FF"),
    "violet": (5, 3, "#7C4DFF"), "tangerine": (5, 4, "#FF6D00"), "black": (5, 5, "#212121"),
}


def check_colours(catalogue_path):
    """Fails when a colour name no longer points at its colour in the catalogue."""
    with open(catalogue_path, encoding="utf-8") as f:
        palettes = json.load(f)["palettes"]
    for name, (p, c, hexcode) in COLOURS.items():
        have = palettes[p]["colors"][c]["color"].upper() if p < len(palettes) and c < len(palettes[p]["colors"]) else None
        if have != hexcode.upper():
            raise ValueError(f"colour {name} is {have} in the catalogue, not {hexcode}")


class Layer:
    def __init__(self, name, colour, shape=None):
        self.name = name
        self.colour = colour
        self.shape = shape  # None: the whole outline


class Piece:
    def __init__(self, level_id, file, name, outline, layers, signature=None):
        self.level_id = level_id
        self.file = file
        self.name = name
        self.outline = outline
        self.layers = layers
        self.signature = signature


class PieceError(Exception):
    pass


def _round(v):
    r = round(v, 4)
    return 0.0 if r == 0 else r


def _points(poly):
    return [[_round(x), _round(y)] for x, y in poly]


def _counter_clockwise(poly):
    return poly if S.area(poly) > 0 else list(reversed(poly))


def trace_polygons(shape, tolerance=TOLERANCE):
    loops = [S.simplify(loop, tolerance) for loop in S.trace(shape)]
    loops = [_counter_clockwise([(_round(x), _round(y)) for x, y in loop]) for loop in loops]
    return [loop for loop in loops if len(loop) >= 3 and abs(S.area(loop)) >= MIN_REGION_AREA]


def build(piece):
    """The level's JSON object, or PieceError saying what is wrong with the piece."""
    loops = trace_polygons(piece.outline)
    if len(loops) != 1:
        raise PieceError(f"{piece.name}: the outline traces into {len(loops)} loops, not one")
    outline = loops[0]
    if not S.is_simple(outline):
        raise PieceError(f"{piece.name}: the outline crosses itself")
    limit = 0.5 - BLANK_MARGIN
    if any(abs(x) > limit or abs(y) > limit for x, y in outline):
        raise PieceError(f"{piece.name}: the outline comes within {BLANK_MARGIN} of the blank's edge")
    if not 2 <= len(piece.layers) <= 5:
        raise PieceError(f"{piece.name}: {len(piece.layers)} layers, not 2 to 5")

    layers, used = [], set()
    inner = S.offset(piece.outline, -EDGE_INSET)
    for layer in piece.layers:
        if layer.colour not in COLOURS:
            raise PieceError(f"{piece.name}: layer {layer.name} has an unknown colour {layer.colour}")
        if layer.colour in used:
            raise PieceError(f"{piece.name}: two layers are {layer.colour}")
        used.add(layer.colour)
        if layer.shape is None:
            regions = [outline]
        else:
            regions = trace_polygons(S.intersection(layer.shape, inner))
            if not regions:
                raise PieceError(f"{piece.name}: layer {layer.name} has nothing inside the outline")
            for region in regions:
                if not S.is_simple(region):
                    raise PieceError(f"{piece.name}: a region of layer {layer.name} crosses itself")
                for x, y in region:
                    if not S.contains(outline, x, y) or S.distance_to_edges(outline, x, y) < 0.0005:
                        raise PieceError(f"{piece.name}: layer {layer.name} reaches outside the outline at {x}, {y}")
        p, c, _ = COLOURS[layer.colour]
        layers.append({"name": layer.name, "palette": p, "color": c, "regions": [_points(r) for r in regions]})

    signature = piece.signature or deepest_point(piece.outline)
    if not S.contains(outline, *signature):
        raise PieceError(f"{piece.name}: the signature point is outside the outline")
    return {
        "levelId": piece.level_id,
        "name": piece.name,
        "blank": BLANK,
        "outline": _points(outline),
        "layers": layers,
        "order": {"background": ORDER_BACKGROUND, "colors": [COLOURS[l.colour][2] for l in piece.layers]},
        "signature": [_round(signature[0]), _round(signature[1])],
    }


def deepest_point(shape, step=0.02):
    best, at = math.inf, (0.0, 0.0)
    n = int(round(1.0 / step))
    for j in range(n + 1):
        for i in range(n + 1):
            x, y = -0.5 + i * step, -0.5 + j * step
            v = shape(x, y)
            if v < best:
                best, at = v, (x, y)
    return at


def to_text(level):
    """The level file's text: one line, as the shipped files are written."""
    return json.dumps(level, separators=(",", ":")) + "\n"


# The narrowest part allowed: `burl levels check` holds parts to 0.06, measured
# on its own grid; a little more here keeps the pieces clear of its edge.
MIN_WIDTH = 0.066
THIN_AREA_IN_RADII = 2.5  # how much a disc of that width may miss in one place (a sharp corner's tip)


def width_faults(level, width=MIN_WIDTH, step=0.004):
    """Where a built level's outline or a layer has a part narrower than width:
    a place no disc of that width inside it reaches, bigger than a corner's tip."""
    faults = []
    least = THIN_AREA_IN_RADII * (width / 2.0) ** 2 / (step * step)
    for what, polys in [("the outline", [level["outline"]])] + [
            (f"layer {l['name']}", l["regions"]) for l in level["layers"]]:
        for x, y, count in S.thin_spots(polys, width, step):
            if count > least:
                faults.append(f"{level['name']}: {what} is narrower than {width} near ({x:.2f}, {y:.2f})")
    return faults


def level_path(levels_dir, piece):
    return os.path.join(levels_dir, piece.file)
