"""The pieces: each level's outline and layers, built from shapes.

Board units, y up; a piece keeps within about 0.44 of the centre. The first
layer is usually the whole piece (no shape); the others are clipped to it.
"""

import math

from .build import Layer, Piece
from .shapes import (arc, around, bezier, box, circle, difference, ellipse, half_plane, intersection, mirrored,
                     moved, offset, polygon, ring, smooth_difference, smooth_union, stroke, turned, union)


def egg():
    white = smooth_union(0.12, circle(0.0, 0.0, 0.26), circle(0.17, 0.12, 0.19), circle(-0.18, 0.1, 0.18),
                         circle(-0.1, -0.18, 0.2), circle(0.17, -0.14, 0.17))
    return Piece(13, "egg.json", "Fried egg", white, [
        Layer("White", "white"),
        Layer("Yolk", "yellow", circle(0.03, 0.03, 0.14)),
        Layer("Shine", "cream", ellipse(-0.03, 0.09, 0.055, 0.035, 25)),
    ])


def cherries():
    left, right = circle(-0.2, -0.2, 0.17), circle(0.2, -0.24, 0.16)
    stems = union(stroke(bezier((-0.18, -0.05), (-0.14, 0.1), (-0.03, 0.24), (0.05, 0.3)), 0.032),
                  stroke(bezier((0.19, -0.1), (0.16, 0.06), (0.1, 0.2), (0.05, 0.3)), 0.032))
    leaf = ellipse(0.2, 0.35, 0.14, 0.07, 18)
    return Piece(15, "cherries.json", "Cherries", smooth_union(0.04, left, right, stems, leaf), [
        Layer("Stems", "brown"),
        Layer("Cherries", "red", union(left, right)),
        Layer("Leaf", "green", ellipse(0.21, 0.35, 0.13, 0.06, 18)),
    ])


def carrot():
    root = polygon([(-0.15, 0.16), (0.15, 0.16), (0.0, -0.38)], r=0.055)
    leaves = union(stroke([(0.0, 0.2), (0.0, 0.42)], 0.05), stroke([(-0.03, 0.2), (-0.17, 0.38)], 0.045),
                   stroke([(0.03, 0.2), (0.17, 0.38)], 0.045))
    rings = union(stroke([(-0.13, 0.07), (-0.03, 0.07)], 0.036), stroke([(0.11, -0.06), (0.02, -0.06)], 0.036),
                  stroke([(-0.09, -0.19), (-0.01, -0.19)], 0.036))
    return Piece(16, "carrot.json", "Carrot", smooth_union(0.05, root, leaves), [
        Layer("Root", "orange"),
        Layer("Leaves", "green", union(leaves, box(0.0, 0.26, 0.12, 0.06, r=0.03))),
        Layer("Rings", "brown", rings),
    ])


def lightning():
    zigzag = [(0.12, 0.42), (-0.22, -0.03), (-0.03, -0.03), (-0.13, -0.42), (0.23, 0.07), (0.04, 0.07)]
    bolt = polygon(zigzag, r=0.035)
    return Piece(17, "lightning.json", "Lightning", bolt, [
        Layer("Bolt", "yellow"),
        Layer("Rim", "orange", difference(bolt, polygon(zigzag, r=-0.035))),
    ])


def ladybug():
    shell = circle(0.0, -0.06, 0.33)
    head = circle(0.0, 0.27, 0.15)
    feelers = union(stroke(bezier((-0.06, 0.36), (-0.08, 0.42), (-0.14, 0.43), (-0.17, 0.41)), 0.031),
                    stroke(bezier((0.06, 0.36), (0.08, 0.42), (0.14, 0.43), (0.17, 0.41)), 0.031),
                    circle(-0.18, 0.41, 0.04), circle(0.18, 0.41, 0.04))
    spots = union(circle(-0.16, 0.06, 0.06), circle(0.17, 0.04, 0.065), circle(-0.2, -0.17, 0.055),
                  circle(0.19, -0.2, 0.06), circle(-0.07, -0.3, 0.05), circle(0.08, -0.29, 0.045))
    return Piece(18, "ladybug.json", "Ladybug", smooth_union(0.04, shell, head, feelers), [
        Layer("Shell", "red"),
        Layer("Head and spots", "slate", union(head, feelers, spots, stroke([(0.0, 0.2), (0.0, -0.42)], 0.032))),
        Layer("Eyes", "white", union(circle(-0.06, 0.3, 0.035), circle(0.06, 0.3, 0.035))),
    ], signature=(0.1, -0.12))


def sun():
    ray = polygon([(0.26, -0.07), (0.4, 0.0), (0.26, 0.07)], r=0.033)
    disc = circle(0.0, 0.0, 0.25)
    return Piece(19, "sun.json", "Sun", smooth_union(0.03, disc, around(ray, 8, start=22.5)), [
        Layer("Rays", "orange"),
        Layer("Disc", "yellow", circle(0.0, 0.0, 0.235)),
        Layer("Face", "brown", union(circle(-0.08, 0.06, 0.032), circle(0.08, 0.06, 0.032),
                                     stroke(arc(0.0, 0.0, 0.12, 205, 335, 16), 0.032))),
    ], signature=(0.0, -0.17))


def tulip():
    cup = smooth_union(0.05, circle(0.0, 0.12, 0.17),
                       polygon([(-0.17, 0.13), (-0.16, 0.37), (-0.05, 0.24)], r=0.03),
                       polygon([(0.17, 0.13), (0.16, 0.37), (0.05, 0.24)], r=0.03),
                       polygon([(-0.08, 0.2), (0.0, 0.4), (0.08, 0.2)], r=0.03))
    stem = stroke([(0.0, -0.02), (0.0, -0.42)], 0.032)
    leaves = union(stroke(bezier((0.0, -0.38), (-0.12, -0.3), (-0.22, -0.18), (-0.24, -0.04)), 0.055, 0.033),
                   stroke(bezier((0.0, -0.34), (0.1, -0.3), (0.18, -0.22), (0.2, -0.12)), 0.05, 0.033))
    return Piece(20, "tulip.json", "Tulip", smooth_union(0.04, cup, stem, leaves), [
        Layer("Stem and leaves", "green"),
        Layer("Bloom", "red", offset(cup, -0.005)),
        Layer("Middle petal", "orange", polygon([(-0.06, 0.08), (0.0, 0.36), (0.06, 0.08)], r=0.035)),
    ], signature=(0.0, 0.08))


def pear():
    body = smooth_union(0.16, circle(0.0, -0.14, 0.25), circle(0.0, 0.12, 0.15))
    stem = stroke(bezier((0.0, 0.22), (0.0, 0.3), (0.02, 0.36), (0.06, 0.41)), 0.038)
    leaf = ellipse(0.15, 0.33, 0.11, 0.055, 25)
    return Piece(21, "pear.json", "Pear", smooth_union(0.03, body, stem, leaf), [
        Layer("Skin", "yellow"),
        Layer("Stem", "brown", stem),
        Layer("Leaf", "green", leaf),
        Layer("Shine", "white", ellipse(-0.13, -0.08, 0.04, 0.1, -15)),
    ], signature=(0.05, -0.2))


def acorn():
    nut = smooth_union(0.05, ellipse(0.0, -0.06, 0.22, 0.26), circle(0.0, -0.33, 0.04))
    cap = intersection(ellipse(0.0, 0.12, 0.28, 0.16), box(0.0, 0.2, 0.3, 0.12))
    cap = smooth_union(0.02, cap, box(0.0, 0.1, 0.28, 0.03, r=0.03))
    stem = stroke(bezier((0.0, 0.25), (0.0, 0.32), (0.04, 0.37), (0.09, 0.39)), 0.04)
    return Piece(24, "acorn.json", "Acorn", smooth_union(0.03, nut, cap, stem), [
        Layer("Nut", "tan"),
        Layer("Cap", "brown", union(cap, stem)),
        Layer("Shine", "cream", ellipse(-0.1, -0.08, 0.04, 0.1, -10)),
    ], signature=(0.06, -0.12))


def pumpkin():
    lobes = smooth_union(0.06, ellipse(0.0, -0.05, 0.17, 0.27), ellipse(-0.16, -0.06, 0.17, 0.24),
                         ellipse(0.16, -0.06, 0.17, 0.24), ellipse(-0.26, -0.07, 0.13, 0.19),
                         ellipse(0.26, -0.07, 0.13, 0.19))
    stem = stroke(bezier((0.0, 0.16), (0.0, 0.25), (0.03, 0.3), (0.07, 0.34)), 0.045, 0.035)
    leaf = ellipse(-0.12, 0.27, 0.11, 0.05, -20)
    grooves = union(stroke(bezier((-0.1, 0.16), (-0.15, 0.05), (-0.15, -0.15), (-0.1, -0.26)), 0.032),
                    stroke(bezier((0.1, 0.16), (0.15, 0.05), (0.15, -0.15), (0.1, -0.26)), 0.032))
    return Piece(25, "pumpkin.json", "Pumpkin", smooth_union(0.03, lobes, stem, leaf), [
        Layer("Pumpkin", "orange"),
        Layer("Grooves", "brown", grooves),
        Layer("Stem", "green", stem),
        Layer("Leaf", "olive", leaf),
    ], signature=(0.0, -0.15))


def snail():
    foot = smooth_union(0.05, box(-0.02, -0.27, 0.36, 0.06, r=0.06), circle(-0.3, -0.15, 0.09))
    stalks = union(stroke([(-0.34, -0.1), (-0.4, 0.06)], 0.036), stroke([(-0.29, -0.1), (-0.29, 0.1)], 0.036),
                   circle(-0.4, 0.07, 0.05), circle(-0.29, 0.11, 0.05))
    shell = circle(0.08, 0.0, 0.25)
    spiral = [(0.08 + (0.2 - 0.17 * t) * math.cos(math.radians(200 + 560 * t)),
               0.0 + (0.2 - 0.17 * t) * math.sin(math.radians(200 + 560 * t))) for t in [k / 40 for k in range(41)]]
    return Piece(26, "snail.json", "Snail", smooth_union(0.04, foot, stalks, shell), [
        Layer("Body", "tan"),
        Layer("Shell", "orange", shell),
        Layer("Spiral", "brown", stroke(spiral, 0.032)),
        Layer("Eyes", "slate", union(circle(-0.4, 0.07, 0.037), circle(-0.29, 0.11, 0.037))),
    ], signature=(0.06, -0.27))


def kite():
    top, side, bottom, bar = 0.43, 0.2, -0.02, 0.23
    sail = polygon([(0.0, top), (side, bar), (0.0, bottom), (-side, bar)], r=0.03)
    tail_line = [(0.09 * math.sin(2.0 * math.pi * k / 30), bottom - 0.39 * k / 30) for k in range(31)]
    bows = union(*[moved(turned(mirrored(polygon([(0.0, 0.0), (0.06, 0.04), (0.06, -0.04)], r=0.03)), a),
                         tail_line[k][0], tail_line[k][1]) for k, a in ((8, 0), (23, 0))])
    panels = union(polygon([(0.0, top - 0.09), (side - 0.06, bar), (0.0, bar)], r=0.025),
                   polygon([(0.0, bottom + 0.08), (-side + 0.06, bar), (0.0, bar)], r=0.025))
    spars = union(stroke([(0.0, top - 0.045), (0.0, bottom + 0.045)], 0.036),
                  stroke([(-side + 0.05, bar), (side - 0.05, bar)], 0.036))
    return Piece(30, "kite.json", "Kite", smooth_union(0.03, sail, stroke(tail_line, 0.032), bows), [
        Layer("Sail", "blue"),
        Layer("Panels", "yellow", panels),
        Layer("Spars", "white", spars),
        Layer("Bows", "red", bows),
    ], signature=(-0.1, 0.1))


def gift():
    base = box(0.0, -0.14, 0.3, 0.24, r=0.03)
    lid = box(0.0, 0.13, 0.35, 0.07, r=0.03)
    loops = union(ellipse(-0.13, 0.31, 0.13, 0.07, -25), ellipse(0.13, 0.31, 0.13, 0.07, 25),
                  circle(0.0, 0.23, 0.06))
    return Piece(32, "gift.json", "Gift box", smooth_union(0.02, base, lid, loops), [
        Layer("Paper", "purple"),
        Layer("Ribbon", "gold", union(box(0.0, -0.1, 0.06, 0.32), loops)),
        Layer("Bow knot", "crimson", circle(0.0, 0.235, 0.05)),
        Layer("Spots", "ivory", union(circle(-0.18, -0.04, 0.035), circle(0.18, -0.06, 0.035),
                                      circle(-0.15, -0.27, 0.035), circle(0.17, -0.28, 0.035))),
    ], signature=(-0.18, -0.15))


def rainbow():
    outer, inner = 0.42, 0.15
    band = (outer - inner) / 4.0
    base = -0.08
    arch = difference(circle(0.0, base, outer), circle(0.0, base, inner), half_plane(0.0, 1.0, base))
    clouds = union(*[smooth_union(0.05, circle(sx * 0.3, base - 0.04, 0.09), circle(sx * 0.2, base - 0.07, 0.07),
                                  circle(sx * 0.4, base - 0.08, 0.065), circle(sx * 0.29, base - 0.12, 0.07))
                     for sx in (-1.0, 1.0)])
    rings = [intersection(circle(0.0, base, outer - band * k), half_plane(0.0, -1.0, -base + 0.0))
             for k in range(1, 4)]
    return Piece(34, "rainbow.json", "Rainbow", smooth_union(0.03, arch, clouds), [
        Layer("Red", "red"),
        Layer("Yellow", "yellow", rings[0]),
        Layer("Green", "green", rings[1]),
        Layer("Blue", "blue", rings[2]),
        Layer("Clouds", "white", clouds),
    ], signature=(0.0, 0.24))


def strawberry():
    berry = smooth_union(0.1, polygon([(-0.22, 0.12), (0.22, 0.12), (0.0, -0.33)], r=0.09),
                         circle(-0.14, 0.1, 0.16), circle(0.14, 0.1, 0.16))
    leaves = union(*[turned(ellipse(0.0, 0.32, 0.05, 0.11), a, 0.0, 0.24) for a in (-70, -35, 0, 35, 70)])
    seeds = union(*[ellipse(x, y, 0.033, 0.042) for x, y in
                    [(-0.18, 0.08), (0.0, 0.1), (0.18, 0.08), (-0.1, -0.04), (0.1, -0.04), (0.0, -0.17)]])
    return Piece(35, "strawberry.json", "Strawberry", smooth_union(0.04, berry, leaves), [
        Layer("Berry", "red"),
        Layer("Leaves", "green", union(leaves, ellipse(0.0, 0.24, 0.17, 0.05))),
        Layer("Seeds", "yellow", seeds),
    ], signature=(0.0, -0.1))


def watermelon():
    rim = arc(0.0, 0.16, 0.4, 180, 360, 40)
    slice_ = polygon(rim, r=0.03)
    inner = lambda d: polygon(arc(0.0, 0.16, 0.4 - d, 180, 360, 40), r=0.03 - d * 0.5)
    seeds = union(*[turned(ellipse(x, y, 0.033, 0.048), -x * 90, x, y) for x, y in
                    [(-0.2, 0.05), (0.0, 0.04), (0.2, 0.05), (-0.1, -0.08), (0.1, -0.08), (0.0, -0.18)]])
    return Piece(36, "watermelon.json", "Watermelon", slice_, [
        Layer("Rind", "green"),
        Layer("Pith", "ivory", inner(0.06)),
        Layer("Flesh", "red", inner(0.1)),
        Layer("Seeds", "black", seeds),
    ], signature=(-0.2, -0.05))


def bauble():
    ball = circle(0.0, -0.06, 0.34)
    cap = box(0.0, 0.3, 0.085, 0.06, r=0.02)
    loop = circle(0.0, 0.39, 0.045)
    wave = [(x / 20 * 0.8 - 0.4, -0.06 + 0.03 * math.sin(x / 20 * 4 * math.pi)) for x in range(21)]
    return Piece(38, "bauble.json", "Bauble", smooth_union(0.03, ball, cap, loop), [
        Layer("Glass", "crimson"),
        Layer("Band", "gold", stroke(wave, 0.045)),
        Layer("Cap", "slate", union(cap, loop)),
        Layer("Shine", "ivory", ellipse(-0.16, 0.1, 0.05, 0.09, 35)),
    ], signature=(0.1, -0.25))


def penguin():
    body = ellipse(0.0, -0.03, 0.23, 0.37)
    flippers = union(ellipse(-0.22, -0.06, 0.06, 0.16, -20), ellipse(0.22, -0.06, 0.06, 0.16, 20))
    feet = union(box(-0.09, -0.39, 0.075, 0.04, r=0.035), box(0.09, -0.39, 0.075, 0.04, r=0.035))
    face = smooth_union(0.06, circle(-0.07, 0.15, 0.09), circle(0.07, 0.15, 0.09), ellipse(0.0, -0.1, 0.16, 0.24))
    beak = polygon([(-0.035, 0.1), (0.035, 0.1), (0.0, 0.05)], r=0.025)
    return Piece(39, "penguin.json", "Penguin", smooth_union(0.04, body, flippers, feet), [
        Layer("Back", "slate"),
        Layer("Belly", "white", face),
        Layer("Beak and feet", "orange", union(beak, feet)),
        Layer("Eyes", "black", union(circle(-0.07, 0.17, 0.035), circle(0.07, 0.17, 0.035))),
    ], signature=(0.0, -0.15))


def key():
    bow = circle(-0.2, 0.12, 0.17)
    shaft = box(0.1, 0.12, 0.28, 0.05, r=0.03)
    teeth = union(box(0.24, 0.01, 0.035, 0.07, r=0.02), box(0.34, 0.02, 0.035, 0.06, r=0.02))
    shape = turned(smooth_union(0.04, bow, shaft, teeth), -35, 0.0, 0.0)
    return Piece(42, "key.json", "Key", shape, [
        Layer("Brass", "gold"),
        Layer("Hole", "brown", turned(circle(-0.2, 0.12, 0.07), -35, 0.0, 0.0)),
    ], signature=turn_point((-0.2, 0.2), -35))


def turn_point(p, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (c * p[0] - s * p[1], s * p[0] + c * p[1])


def turtle():
    shell = smooth_difference(0.04, ellipse(0.0, -0.04, 0.3, 0.24), half_plane(0.0, 1.0, -0.12))
    head = circle(-0.37, -0.03, 0.09)
    neck = stroke([(-0.22, -0.12), (-0.35, -0.05)], 0.06)
    legs = union(ellipse(-0.18, -0.19, 0.065, 0.09, -20), ellipse(0.18, -0.19, 0.065, 0.09, 20),
                 box(0.0, -0.13, 0.27, 0.035, r=0.035))
    tail = polygon([(0.26, -0.1), (0.26, -0.16), (0.34, -0.15)], r=0.03)
    plates = union(*[polygon([(x + 0.07 * math.cos(math.radians(60 * k + 30)),
                               y + 0.07 * math.sin(math.radians(60 * k + 30))) for k in range(6)], r=0.01)
                     for x, y in [(0.0, 0.07), (-0.15, 0.0), (0.15, 0.0), (-0.07, -0.06), (0.07, -0.06)]])
    return Piece(43, "turtle.json", "Turtle", smooth_union(0.04, shell, head, neck, legs, tail), [
        Layer("Skin", "green"),
        Layer("Shell", "olive", shell),
        Layer("Plates", "sand", plates),
        Layer("Eye", "slate", circle(-0.39, 0.0, 0.025)),
    ], signature=(0.0, -0.05))


def cookie():
    bites = union(circle(0.36, 0.2, 0.1), circle(0.28, 0.31, 0.08))
    dough = smooth_difference(0.04, circle(0.0, 0.0, 0.38), bites)
    chips = union(*[polygon([(x - 0.035, y - 0.025), (x + 0.035, y - 0.025), (x, y + 0.035)], r=0.015)
                    for x, y in [(-0.18, 0.15), (0.02, 0.22), (-0.05, 0.0), (0.18, 0.02), (-0.22, -0.1),
                                 (0.05, -0.2), (-0.08, -0.27), (0.22, -0.17), (-0.02, 0.12)]])
    return Piece(14, "cookie.json", "Cookie", dough, [
        Layer("Dough", "tan"),
        Layer("Chips", "brown", chips),
    ], signature=(0.1, -0.06))


def frog():
    head = smooth_union(0.08, ellipse(0.0, -0.04, 0.36, 0.26), circle(-0.17, 0.2, 0.12), circle(0.17, 0.2, 0.12))
    feet = union(ellipse(-0.24, -0.3, 0.12, 0.06, 15), ellipse(0.24, -0.3, 0.12, 0.06, -15))
    return Piece(22, "frog.json", "Frog", smooth_union(0.04, head, feet), [
        Layer("Skin", "green"),
        Layer("Belly", "lime", ellipse(0.0, -0.16, 0.2, 0.12)),
        Layer("Eyes", "white", union(circle(-0.17, 0.21, 0.085), circle(0.17, 0.21, 0.085))),
        Layer("Pupils and smile", "black", union(circle(-0.16, 0.21, 0.04), circle(0.16, 0.21, 0.04),
                                                  stroke(arc(0.0, 0.1, 0.18, 235, 305, 12), 0.032))),
    ], signature=(0.0, -0.18))


def bus():
    body = smooth_union(0.03, box(0.0, 0.02, 0.43, 0.2, r=0.07), circle(-0.25, -0.19, 0.09),
                        circle(0.25, -0.19, 0.09))
    windows = union(*[box(x, 0.1, 0.065, 0.06, r=0.025) for x in (-0.3, -0.14, 0.02, 0.18)])
    return Piece(23, "bus.json", "Bus", body, [
        Layer("Body", "yellow"),
        Layer("Windows", "blue", union(windows, box(0.35, 0.06, 0.05, 0.1, r=0.025))),
        Layer("Stripe", "orange", box(-0.04, -0.06, 0.34, 0.032, r=0.03)),
        Layer("Wheels", "slate", union(circle(-0.25, -0.19, 0.085), circle(0.25, -0.19, 0.085))),
        Layer("Hubcaps", "white", union(circle(-0.25, -0.19, 0.04), circle(0.25, -0.19, 0.04))),
    ], signature=(-0.05, -0.12))


def pizza():
    slice_ = polygon([(-0.3, 0.3), (0.3, 0.3), (0.0, -0.4)], r=0.04)
    crust = box(0.0, 0.33, 0.36, 0.07, r=0.07)
    cheese = polygon([(-0.27, 0.26), (0.27, 0.26), (0.0, -0.37)], r=0.02)
    return Piece(27, "pizza.json", "Pizza slice", smooth_union(0.03, slice_, crust), [
        Layer("Crust", "tan"),
        Layer("Cheese", "yellow", smooth_union(0.03, cheese, circle(0.12, 0.12, 0.06))),
        Layer("Pepperoni", "red", union(circle(-0.1, 0.15, 0.065), circle(0.1, 0.05, 0.06),
                                        circle(-0.03, -0.12, 0.05))),
        Layer("Basil", "green", union(ellipse(0.06, 0.18, 0.055, 0.037, 30), ellipse(-0.09, 0.0, 0.055, 0.037, -20),
                                      ellipse(0.04, -0.23, 0.05, 0.036, 10))),
    ], signature=(0.0, 0.05))


def submarine():
    hull = ellipse(-0.02, -0.05, 0.36, 0.17)
    tower = box(-0.04, 0.15, 0.1, 0.08, r=0.04)
    periscope = stroke([(0.0, 0.2), (0.0, 0.33), (0.09, 0.33)], 0.043)
    blades = union(ellipse(0.4, 0.05, 0.045, 0.075), ellipse(0.4, -0.15, 0.045, 0.075))
    propeller = union(blades, circle(0.37, -0.05, 0.05))
    portholes = [(-0.2, -0.04), (-0.02, -0.04), (0.16, -0.04)]
    return Piece(28, "submarine.json", "Submarine", smooth_union(0.04, hull, tower, periscope, propeller), [
        Layer("Hull", "gold"),
        Layer("Rims", "navy", union(*[circle(x, y, 0.07) for x, y in portholes],
                                    stroke([(0.0, 0.2), (0.0, 0.33), (0.09, 0.33)], 0.037))),
        Layer("Portholes", "sky", union(*[circle(x, y, 0.037) for x, y in portholes])),
        Layer("Propeller", "slate", blades),
    ], signature=(-0.04, 0.13))


def crab():
    body = ellipse(0.0, -0.08, 0.26, 0.17)
    def claw(sx):
        pincer = smooth_difference(0.02, circle(sx * 0.3, 0.24, 0.1),
                                   polygon([(sx * 0.3, 0.24), (sx * 0.38, 0.42), (sx * 0.45, 0.3)]))
        arm = stroke([(sx * 0.18, 0.0), (sx * 0.3, 0.16)], 0.045)
        return union(pincer, arm)
    legs = union(*[stroke([(sx * 0.2, y), (sx * 0.42, y - 0.1)], 0.032)
                   for sx in (-1.0, 1.0) for y in (-0.02, -0.17)])
    stalks = union(stroke([(-0.07, 0.05), (-0.09, 0.17)], 0.032), stroke([(0.07, 0.05), (0.09, 0.17)], 0.032),
                   circle(-0.09, 0.19, 0.058), circle(0.09, 0.19, 0.058))
    return Piece(29, "crab.json", "Crab", smooth_union(0.04, body, claw(-1.0), claw(1.0), legs, stalks), [
        Layer("Shell", "red"),
        Layer("Belly", "peach", ellipse(0.0, -0.13, 0.16, 0.08)),
        Layer("Eyes", "white", union(circle(-0.09, 0.19, 0.05), circle(0.09, 0.19, 0.05))),
        Layer("Pupils", "black", union(circle(-0.085, 0.2, 0.037), circle(0.085, 0.2, 0.037))),
    ], signature=(0.0, -0.02))


def fox():
    face = smooth_union(0.06, polygon([(-0.32, 0.12), (0.32, 0.12), (0.0, -0.34)], r=0.06),
                        ellipse(0.0, 0.08, 0.3, 0.18))
    ears = mirrored(polygon([(0.1, 0.2), (0.3, 0.42), (0.3, 0.14)], r=0.035))
    inner_ears = mirrored(polygon([(0.17, 0.22), (0.27, 0.34), (0.27, 0.18)], r=0.02))
    cheeks = mirrored(polygon([(0.02, -0.1), (0.33, 0.06), (0.2, -0.12), (0.02, -0.34)], r=0.04))
    return Piece(31, "fox.json", "Fox", smooth_union(0.04, face, ears), [
        Layer("Fur", "tangerine"),
        Layer("Cheeks", "white", cheeks),
        Layer("Ears", "brown", inner_ears),
        Layer("Eyes and nose", "black", union(ellipse(-0.12, 0.06, 0.035, 0.045), ellipse(0.12, 0.06, 0.035, 0.045),
                                              ellipse(0.0, -0.3, 0.05, 0.035))),
    ], signature=(0.0, 0.14))


def chick():
    shell_top = [(-0.3, -0.06), (-0.22, 0.04), (-0.13, -0.05), (-0.04, 0.05), (0.05, -0.05), (0.14, 0.05),
                 (0.23, -0.05), (0.3, 0.03)]
    shell = polygon(arc(0.0, -0.12, 0.27, 0, -180, 20) + shell_top[1:-1], r=0.03)
    body = circle(0.0, 0.1, 0.22)
    tuft = union(stroke(bezier((0.0, 0.3), (0.0, 0.38), (0.04, 0.41), (0.08, 0.41)), 0.032),
                 stroke(bezier((-0.02, 0.3), (-0.04, 0.37), (-0.08, 0.4), (-0.12, 0.39)), 0.032))
    beak = polygon([(-0.05, 0.12), (0.05, 0.12), (0.0, 0.05)], r=0.025)
    return Piece(33, "chick.json", "Chick", smooth_union(0.03, shell, body, tuft), [
        Layer("Chick", "yellow"),
        Layer("Wing", "gold", ellipse(0.15, 0.1, 0.075, 0.045, 35)),
        Layer("Shell", "white", offset(shell, -0.005)),
        Layer("Beak", "orange", beak),
        Layer("Eyes", "slate", union(circle(-0.08, 0.18, 0.033), circle(0.08, 0.18, 0.033))),
    ], signature=(0.0, -0.25))


def gingerbread():
    head = circle(0.0, 0.24, 0.15)
    torso = box(0.0, -0.03, 0.13, 0.17, r=0.08)
    arms = stroke([(-0.3, 0.1), (0.0, 0.06), (0.3, 0.1)], 0.075)
    legs = union(stroke([(-0.05, -0.1), (-0.17, -0.38)], 0.08), stroke([(0.05, -0.1), (0.17, -0.38)], 0.08))
    icing = union(stroke([(-0.3, 0.16), (-0.3, 0.04)], 0.016 + 0.016), stroke([(0.3, 0.16), (0.3, 0.04)], 0.032),
                  stroke([(-0.22, -0.33), (-0.11, -0.38)], 0.032), stroke([(0.22, -0.33), (0.11, -0.38)], 0.032))
    return Piece(37, "gingerbread.json", "Gingerbread man", smooth_union(0.05, head, torso, arms, legs), [
        Layer("Dough", "tan"),
        Layer("Icing", "white", icing),
        Layer("Buttons", "red", union(circle(0.0, 0.0, 0.035), circle(0.0, -0.12, 0.035))),
        Layer("Eyes", "brown", union(circle(-0.06, 0.27, 0.037), circle(0.06, 0.27, 0.037))),
        Layer("Bow tie", "green", mirrored(polygon([(0.0, 0.12), (0.08, 0.16), (0.08, 0.08)], r=0.02))),
    ], signature=(0.0, -0.06))


def candle():
    wax = box(0.0, -0.06, 0.13, 0.24, r=0.03)
    drip = stroke([(0.08, 0.14), (0.08, 0.02)], 0.035)
    dish = smooth_union(0.03, ellipse(0.0, -0.32, 0.3, 0.07), box(0.0, -0.28, 0.17, 0.04, r=0.02))
    flame = smooth_union(0.04, circle(0.0, 0.28, 0.07), polygon([(-0.035, 0.3), (0.035, 0.3), (0.0, 0.44)], r=0.02))
    wick = stroke([(0.0, 0.17), (0.0, 0.23)], 0.032)
    return Piece(40, "candle.json", "Candle", smooth_union(0.03, wax, drip, dish, flame, wick), [
        Layer("Wax", "crimson"),
        Layer("Dish", "gold", dish),
        Layer("Flame", "orange", flame),
        Layer("Heart of the flame", "yellow", circle(0.0, 0.27, 0.035)),
    ], signature=(0.0, -0.05))


def lollipop():
    candy = circle(0.0, 0.14, 0.28)
    stick = box(0.0, -0.26, 0.042, 0.18, r=0.035)
    spiral = [((0.19 * (1 - t) + 0.03) * math.cos(math.radians(90 + 900 * t)),
               0.14 + (0.19 * (1 - t) + 0.03) * math.sin(math.radians(90 + 900 * t))) for t in [k / 60 for k in range(61)]]
    bow = mirrored(polygon([(0.0, -0.15), (0.09, -0.1), (0.09, -0.2)], r=0.035))
    return Piece(41, "lollipop.json", "Lollipop", smooth_union(0.03, candy, stick, bow), [
        Layer("Candy", "pink"),
        Layer("Swirl", "magenta", stroke(spiral, 0.032)),
        Layer("Stick", "white", box(0.0, -0.26, 0.036, 0.17, r=0.03)),
        Layer("Bow", "violet", bow),
    ], signature=(0.0, -0.3))


PIECES = [egg, cookie, cherries, carrot, lightning, ladybug, sun, tulip, pear, frog, bus, acorn, pumpkin, snail,
          pizza, submarine, crab, kite, fox, gift, chick, rainbow, strawberry, watermelon, gingerbread, bauble,
          penguin, candle, lollipop, key, turtle]
_BY_ID = None


def by_id():
    global _BY_ID
    if _BY_ID is None:
        _BY_ID = {p.level_id: p for p in (make() for make in PIECES)}
    return _BY_ID
