#!/usr/bin/python3
"""Builds level files from shape primitives (circles, ellipses, rounded boxes,
polygons, thick curves) joined and cut with Shapely (Debian's python3-shapely).

    /usr/bin/python3 scripts/make-levels.py [NAME ...]

writes content/levels/NAME.json for each piece below (all of them without
names). The outline is the union of the piece's shapes, rounded a little so the
laser has no needle point to follow; every layer is clipped to the outline.
Add the new files to content/levels/index.json, then run `burl levels check`
and `bash scripts/levels-sheet.sh` and look at the sheet.
"""
import json
import math
import os
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.geometry.polygon import orient
from shapely.ops import unary_union
from shapely import affinity

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "content", "levels")

# Palette (index in catalogue.json) and colour index of each dye used here.
P = {
    "red": (0, 0), "orange": (0, 1), "yellow": (0, 2), "green": (0, 3), "blue": (0, 4), "white": (0, 5),
    "brown": (1, 0), "tan": (1, 1), "olive": (1, 2), "cream": (1, 3), "slate": (1, 4),
    "pink": (2, 0), "mint": (2, 1), "lavender": (2, 2), "peach": (2, 3), "sky": (2, 4),
    "navy": (3, 0), "teal": (3, 1), "cyan": (3, 2), "sand": (3, 3),
    "purple": (4, 0), "amber": (4, 1), "crimson": (4, 2), "ivory": (4, 3),
    "magenta": (5, 0), "lime": (5, 1), "aqua": (5, 2), "violet": (5, 3), "flame": (5, 4), "black": (5, 5),
}
HEX = {
    "red": "#E53935", "orange": "#FB8C00", "yellow": "#FDD835", "green": "#43A047", "blue": "#1E88E5",
    "white": "#FAFAFA", "brown": "#6D4C41", "tan": "#D7B98E", "olive": "#827717", "cream": "#FFF3D6",
    "slate": "#37474F", "pink": "#F8BBD0", "mint": "#B2DFDB", "lavender": "#D1C4E9", "peach": "#FFCCBC",
    "sky": "#BBDEFB", "navy": "#1A237E", "teal": "#00897B", "cyan": "#4DD0E1", "sand": "#F4E3B2",
    "purple": "#6A1B9A", "amber": "#FFB300", "crimson": "#B71C1C", "ivory": "#FFFDE7", "magenta": "#FF00A8",
    "lime": "#AEEA00", "aqua": "#00E5FF", "violet": "#7C4DFF", "flame": "#FF6D00", "black": "#212121",
}


# --- primitives ---------------------------------------------------------------------------------
def circle(x, y, r):
    return Point(x, y).buffer(r, 64)


def ellipse(x, y, rx, ry, angle=0.0):
    e = affinity.scale(Point(0, 0).buffer(1.0, 64), rx, ry)
    return affinity.translate(affinity.rotate(e, angle, origin=(0, 0)), x, y)


def box(x0, y0, x1, y1, r=0.0):
    b = Polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
    r = min(r, 0.49 * (x1 - x0), 0.49 * (y1 - y0))  # a capsule at most
    return b.buffer(-r).buffer(r, 16) if r > 0 else b


def poly(*pts, r=0.0):
    p = Polygon(pts)
    return p.buffer(-r).buffer(r, 16) if r > 0 else p


def curve(pts, width):
    """A thick line through the points with round ends."""
    return LineString(pts).buffer(width / 2.0, 16)


def arc_pts(x, y, r, a0, a1, n=24):
    return [(x + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             y + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def union(*shapes):
    return unary_union(shapes)


def smooth(shape, r=0.012):
    """Rounds inner corners (closing) and outer points (opening) so the cut has no needles."""
    return shape.buffer(r, 16).buffer(-2 * r, 16).buffer(r, 16)


# --- output -------------------------------------------------------------------------------------
def rings(shape):
    """A shape as even-odd polygons: each part's outside and its holes."""
    parts = getattr(shape, "geoms", [shape])
    out = []
    for p in parts:
        if p.is_empty or p.area < 1e-5:
            continue
        p = orient(p.simplify(0.0015, preserve_topology=True))
        out.append(list(p.exterior.coords)[:-1])
        for hole in p.interiors:
            out.append(list(hole.coords)[:-1])
    return out


def pts(ring):
    return [[round(x, 4), round(y, 4)] for x, y in ring]


def level(level_id, name, outline_shape, layers, signature):
    outline = smooth(outline_shape)
    if outline.geom_type != "Polygon" or len(outline.interiors):
        raise SystemExit(f"{name}: the outline must be one piece without holes")
    outline = orient(outline.simplify(0.0015, preserve_topology=True))
    inner = outline.buffer(-0.003)
    json_layers, colours = [], []
    for i, (layer_name, colour, shape) in enumerate(layers):
        clipped = outline if i == 0 and shape is None else shape.intersection(inner)
        regions = rings(clipped)
        if not regions:
            raise SystemExit(f"{name}: layer {layer_name} lies outside the outline")
        palette, index = P[colour]
        json_layers.append({"name": layer_name, "palette": palette, "color": index,
                            "regions": [pts(r) for r in regions]})
        colours.append(HEX[colour])
    if not Point(signature).within(outline):
        raise SystemExit(f"{name}: the signature point is outside the outline")
    return {
        "levelId": level_id, "name": name, "blank": [1.0, 1.0, 0.2],
        "outline": pts(list(outline.exterior.coords)[:-1]),
        "layers": json_layers,
        "order": {"background": "#F6EFE4", "colors": colours},
        "signature": [round(signature[0], 3), round(signature[1], 3)],
    }


PIECES = {}


def piece(file_name):
    def register(make):
        PIECES[file_name] = make
        return make
    return register


# --- premium pieces: richer shapes, four or five layers, the later palettes -------------------------
@piece("owl")
def owl():
    body = union(ellipse(0, -0.04, 0.30, 0.36),
                 poly((-0.27, 0.12), (-0.30, 0.40), (-0.08, 0.24), r=0.02),
                 poly((0.27, 0.12), (0.30, 0.40), (0.08, 0.24), r=0.02),
                 ellipse(-0.13, -0.40, 0.09, 0.04), ellipse(0.13, -0.40, 0.09, 0.04))
    belly = ellipse(0, -0.14, 0.19, 0.22)
    eyes = union(circle(-0.12, 0.12, 0.095), circle(0.12, 0.12, 0.095))
    pupils = union(circle(-0.11, 0.11, 0.045), circle(0.11, 0.11, 0.045))
    beak = poly((-0.06, 0.05), (0.06, 0.05), (0, -0.07), r=0.02)
    feet = union(ellipse(-0.13, -0.40, 0.09, 0.04), ellipse(0.13, -0.40, 0.09, 0.04))
    return level(1004, "Owl", body, [
        ("Feathers", "brown", body), ("Belly", "sand", belly), ("Eyes", "ivory", eyes),
        ("Pupils", "black", pupils), ("Beak and feet", "amber", union(beak, feet))], (0.0, -0.25))


@piece("rocket")
def rocket():
    hull = union(ellipse(0, 0.02, 0.15, 0.34).intersection(box(-0.2, -0.22, 0.2, 0.4)),
                 box(-0.15, -0.24, 0.15, 0.05, 0.01))
    fins = union(poly((-0.14, -0.02), (-0.30, -0.26), (-0.28, -0.34), (-0.12, -0.24), r=0.02),
                 poly((0.14, -0.02), (0.30, -0.26), (0.28, -0.34), (0.12, -0.24), r=0.02))
    flame = poly((-0.10, -0.24), (0.10, -0.24), (0.0, -0.44), r=0.02)
    nose = ellipse(0, 0.02, 0.15, 0.34).intersection(box(-0.2, 0.20, 0.2, 0.4))
    window = circle(0, 0.06, 0.065)
    rim = circle(0, 0.06, 0.13).difference(circle(0, 0.06, 0.065))
    outline = union(hull, fins, flame)
    return level(1005, "Rocket", outline, [
        ("Hull", "white", hull), ("Nose and fins", "crimson", union(nose, fins)), ("Rim", "navy", rim),
        ("Window", "cyan", window), ("Flame", "flame", flame)], (0.0, -0.12))


@piece("balloon")
def balloon():
    envelope = union(circle(0, 0.12, 0.30), poly((-0.26, 0.0), (0.26, 0.0), (0.08, -0.24), (-0.08, -0.24)))
    basket = box(-0.09, -0.42, 0.09, -0.28, 0.015)
    ropes = poly((-0.085, -0.22), (0.085, -0.22), (0.065, -0.30), (-0.065, -0.30))
    outline = union(envelope, basket, ropes)
    stripes = union(*[ellipse(x, 0.09, 0.055, 0.31) for x in (-0.16, 0.0, 0.16)])
    band = box(-0.2, -0.20, 0.2, -0.13)
    return level(1006, "Hot-air balloon", outline, [
        ("Envelope", "crimson", envelope), ("Stripes", "amber", stripes), ("Band", "purple", band),
        ("Basket", "brown", union(basket, ropes))], (0.0, -0.35))


@piece("guitar")
def guitar():
    body = union(circle(-0.08, -0.20, 0.22), circle(0.0, 0.02, 0.16), box(-0.16, -0.16, 0.12, 0.0, 0.03))
    body = affinity.rotate(body, -30, origin=(0, 0))
    neck = affinity.rotate(box(-0.04, 0.08, 0.04, 0.40), -30, origin=(0, 0))
    head = affinity.rotate(box(-0.065, 0.38, 0.065, 0.50, 0.02), -30, origin=(0, 0))
    outline = union(body, neck, head)
    hole = affinity.rotate(circle(-0.02, -0.05, 0.07), -30, origin=(0, 0))
    guard = affinity.rotate(ellipse(0.07, -0.13, 0.08, 0.055, 20), -30, origin=(0, 0))
    bridge = affinity.rotate(box(-0.16, -0.30, 0.0, -0.22, 0.015), -30, origin=(0, 0))
    return level(1007, "Guitar", outline, [
        ("Body", "amber", body), ("Neck", "brown", union(neck, head)), ("Pickguard", "crimson", guard),
        ("Sound hole", "black", hole), ("Bridge", "ivory", bridge)], (-0.2, -0.2))


@piece("teapot")
def teapot():
    pot = ellipse(0, -0.08, 0.26, 0.22)
    spout = curve([(0.20, -0.12), (0.32, -0.02), (0.38, 0.10)], 0.08)
    handle = union(curve(arc_pts(-0.24, -0.06, 0.11, 70, 290, 20), 0.065), ellipse(-0.28, -0.06, 0.08, 0.12))
    lid = union(ellipse(0, 0.13, 0.17, 0.06), circle(0, 0.22, 0.05))
    foot = box(-0.16, -0.34, 0.16, -0.26, 0.02)
    outline = union(pot, spout, handle, lid, foot)
    band = box(-0.3, -0.14, 0.3, -0.05)
    dots = union(circle(-0.12, 0.02, 0.04), circle(0.12, 0.02, 0.04), circle(0, 0.04, 0.04))
    return level(1008, "Teapot", outline, [
        ("Porcelain", "lavender", outline), ("Lid", "violet", union(lid, foot)), ("Band", "teal", band),
        ("Flowers", "pink", dots)], (0.0, -0.2))


@piece("lighthouse")
def lighthouse():
    tower = poly((-0.15, -0.38), (0.15, -0.38), (0.09, 0.14), (-0.09, 0.14))
    gallery = box(-0.15, 0.11, 0.15, 0.19, 0.01)
    lamp = box(-0.08, 0.17, 0.08, 0.29)
    roof = poly((-0.13, 0.28), (0.13, 0.28), (0.0, 0.43), r=0.015)
    base = box(-0.24, -0.44, 0.24, -0.35, 0.02)
    outline = union(tower, gallery, lamp, roof, base)
    stripes = union(box(-0.3, -0.25, 0.3, -0.15), box(-0.3, -0.04, 0.3, 0.05))
    return level(1009, "Lighthouse", outline, [
        ("Tower", "ivory", union(tower, base)), ("Stripes", "crimson", stripes), ("Lamp", "amber", lamp),
        ("Roof and gallery", "navy", union(roof, gallery)), ("Rocks", "slate", base)], (0.0, -0.3))


@piece("octopus")
def octopus():
    head = union(ellipse(0, 0.14, 0.25, 0.24), box(-0.25, -0.02, 0.25, 0.14))
    arms = []
    for i, x in enumerate((-0.21, -0.07, 0.07, 0.21)):
        side = -1 if x < 0 else 1
        wave = [(x + side * 0.04 * math.sin(t * 2.2 + i) + side * 0.10 * t, -0.02 - 0.36 * t) for t in
                [k / 12 for k in range(13)]]
        arms.append(curve(wave, 0.095))
    outline = union(head, *arms)
    spots = union(circle(-0.12, 0.27, 0.045), circle(0.1, 0.29, 0.04), circle(0.17, 0.19, 0.04),
                  circle(-0.18, 0.15, 0.04))
    eyes = union(circle(-0.09, 0.08, 0.065), circle(0.09, 0.08, 0.065))
    pupils = union(circle(-0.08, 0.07, 0.032), circle(0.08, 0.07, 0.032))
    return level(1010, "Octopus", outline, [
        ("Skin", "magenta", outline), ("Spots", "violet", spots), ("Eyes", "white", eyes),
        ("Pupils", "black", pupils)], (0.0, 0.2))


# --- customer orders -----------------------------------------------------------------------------
@piece("teddy")
def teddy():
    head = union(circle(0, -0.02, 0.30), circle(-0.24, 0.24, 0.11), circle(0.24, 0.24, 0.11))
    inner = union(circle(-0.24, 0.24, 0.06), circle(0.24, 0.24, 0.06), ellipse(0, -0.13, 0.14, 0.11))
    face = union(circle(-0.11, 0.06, 0.035), circle(0.11, 0.06, 0.035), ellipse(0, -0.08, 0.055, 0.04))
    return level(105, "Teddy bear", head, [
        ("Fur", "brown", head), ("Muzzle and ears", "tan", inner), ("Eyes and nose", "black", face)],
        (0.0, -0.22))


@piece("duck")
def duck():
    body = union(ellipse(0.02, -0.16, 0.32, 0.2), circle(-0.12, 0.14, 0.16),
                 poly((0.24, -0.12), (0.38, 0.04), (0.30, -0.24), r=0.02))
    beak = ellipse(-0.31, 0.1, 0.09, 0.045, 10)
    outline = union(body, beak)
    wing = ellipse(0.08, -0.13, 0.16, 0.09, 15)
    eye = circle(-0.15, 0.19, 0.035)
    return level(106, "Rubber duck", outline, [
        ("Body", "yellow", body), ("Wing", "amber", wing), ("Beak", "orange", beak), ("Eye", "slate", eye)],
        (0.05, -0.25))


@piece("cupcake")
def cupcake():
    wrapper = poly((-0.24, -0.02), (0.24, -0.02), (0.17, -0.40), (-0.17, -0.40), r=0.02)
    frosting = union(ellipse(0, 0.02, 0.29, 0.1), ellipse(0, 0.12, 0.22, 0.1), ellipse(0, 0.22, 0.14, 0.08))
    cherry = circle(0.02, 0.34, 0.07)
    outline = union(wrapper, frosting, cherry)
    folds = union(*[box(x - 0.035, -0.36, x + 0.035, -0.06) for x in (-0.12, 0.0, 0.12)])
    return level(107, "Cupcake", outline, [
        ("Wrapper", "mint", wrapper), ("Folds", "teal", folds), ("Frosting", "pink", frosting),
        ("Cherry", "red", cherry)], (0.0, -0.3))


@piece("car")
def car():
    body = box(-0.40, -0.16, 0.40, 0.04, 0.05)
    cabin = poly((-0.22, 0.02), (0.16, 0.02), (0.08, 0.20), (-0.16, 0.20), r=0.03)
    wheels = union(circle(-0.22, -0.17, 0.1), circle(0.22, -0.17, 0.1))
    outline = union(body, cabin, wheels)
    windows = union(poly((-0.18, 0.04), (-0.05, 0.04), (-0.05, 0.16), (-0.13, 0.16), r=0.01),
                    poly((-0.01, 0.04), (0.12, 0.04), (0.06, 0.16), (-0.01, 0.16), r=0.01))
    hubs = union(circle(-0.22, -0.17, 0.04), circle(0.22, -0.17, 0.04))
    return level(108, "Car", outline, [
        ("Paint", "blue", union(body, cabin)), ("Windows", "sky", windows), ("Tyres", "slate", wheels),
        ("Hubcaps", "white", hubs)], (0.0, -0.05))


@piece("cactus")
def cactus():
    stem = box(-0.08, -0.14, 0.08, 0.36, 0.08)
    left = union(box(-0.26, 0.0, -0.16, 0.20, 0.05), box(-0.24, -0.02, -0.04, 0.06, 0.04))
    right = union(box(0.16, 0.06, 0.26, 0.26, 0.05), box(0.04, 0.04, 0.24, 0.12, 0.04))
    pot = poly((-0.2, -0.16), (0.2, -0.16), (0.15, -0.42), (-0.15, -0.42), r=0.015)
    rim = box(-0.23, -0.20, 0.23, -0.12, 0.02)
    flower = circle(0, 0.38, 0.06)
    outline = union(stem, left, right, pot, rim, flower)
    return level(109, "Cactus", outline, [
        ("Cactus", "green", union(stem, left, right)), ("Pot", "orange", pot), ("Rim", "brown", rim),
        ("Flower", "pink", flower)], (0.0, -0.3))


@piece("whale")
def whale():
    body = union(ellipse(-0.04, -0.08, 0.32, 0.2), ellipse(0.24, -0.02, 0.12, 0.08, 30))
    tail = poly((0.28, 0.0), (0.44, 0.16), (0.36, -0.01), (0.44, -0.14), r=0.02)
    spout = union(curve([(-0.12, 0.11), (-0.12, 0.26)], 0.085), circle(-0.18, 0.3, 0.05), circle(-0.06, 0.3, 0.05))
    outline = union(body, tail, spout)
    belly = ellipse(-0.08, -0.22, 0.26, 0.1)
    eye = circle(-0.2, -0.05, 0.042)
    return level(110, "Whale", outline, [
        ("Body", "teal", union(body, tail)), ("Belly", "sand", belly), ("Spout", "cyan", spout),
        ("Eye", "navy", eye)], (0.05, -0.12))


@piece("snowman")
def snowman():
    snow = union(circle(0, -0.24, 0.2), circle(0, 0.04, 0.15), circle(0, 0.25, 0.11))
    hat = union(box(-0.13, 0.33, 0.13, 0.37, 0.01), box(-0.08, 0.35, 0.08, 0.47, 0.01))
    outline = union(snow, hat)
    scarf = union(box(-0.15, 0.11, 0.15, 0.19, 0.02), box(0.03, -0.04, 0.12, 0.16, 0.02))
    nose = poly((-0.01, 0.26), (-0.01, 0.17), (0.14, 0.215), r=0.025)
    buttons = union(circle(0, -0.15, 0.04), circle(0, -0.29, 0.04), circle(-0.05, 0.29, 0.035),
                    circle(0.05, 0.29, 0.035))
    return level(111, "Snowman", outline, [
        ("Snow", "white", snow), ("Hat and buttons", "black", union(hat, buttons)), ("Scarf", "red", scarf),
        ("Nose", "orange", nose)], (0.0, -0.3))


@piece("umbrella")
def umbrella():
    dome = circle(0, 0.02, 0.44).intersection(box(-0.5, 0.02, 0.5, 0.5))
    # The rim is scalloped between the ribs.
    canopy = union(dome.intersection(box(-0.5, 0.06, 0.5, 0.5)),
                   dome.difference(union(*[circle(x, 0.0, 0.07) for x in (-0.3, -0.15, 0.0, 0.15, 0.3)])))
    shaft = box(-0.035, -0.34, 0.035, 0.08)
    hook = union(curve(arc_pts(-0.085, -0.34, 0.085, 0, -180, 16), 0.07))
    outline = union(canopy, shaft, hook)
    panels = union(*[affinity.rotate(box(-0.035, 0.06, 0.035, 0.5), a, origin=(0, 0.02)) for a in (-42, 0, 42)])
    return level(103, "Umbrella", outline, [
        ("Canopy", "red", canopy), ("Panels", "white", panels.intersection(canopy)),
        ("Handle", "slate", union(shaft, hook))], (0.2, 0.18))


def main(names):
    for name in names or PIECES:
        data = PIECES[name]()
        with open(os.path.join(LEVELS, name + ".json"), "w") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")
        print(f"{name}.json: level {data['levelId']} ({data['name']}), {len(data['outline'])} outline points, "
              f"{len(data['layers'])} layers")


if __name__ == "__main__":
    main(sys.argv[1:])
