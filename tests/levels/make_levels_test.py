#!/usr/bin/env python3
"""The level generator: its tracing and checks on small shapes, and the shipped
level files it owns, which must be exactly what its pieces make."""

import math
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)

from levelgen import build as B  # noqa: E402
from levelgen import shapes as S  # noqa: E402


class Tracing(unittest.TestCase):
    def test_loops_follow_the_shapes(self):
        cases = [
            ("one circle", S.circle(0.0, 0.0, 0.3), 1),
            ("two circles apart", S.circle(-0.2, 0.0, 0.1) | S.circle(0.2, 0.0, 0.1), 2),
            ("two circles blended into one", S.smooth_union(0.1, S.circle(-0.12, 0.0, 0.1), S.circle(0.12, 0.0, 0.1)), 1),
            ("a ring: outside and hole", S.ring(0.0, 0.0, 0.25, 0.05), 2),
        ]
        for name, shape, loops in cases:
            with self.subTest(name):
                traced = B.trace_polygons(shape)
                self.assertEqual(len(traced), loops)
                for loop in traced:
                    self.assertTrue(S.is_simple(loop))

    def test_a_traced_circle_keeps_to_its_radius(self):
        (loop,) = B.trace_polygons(S.circle(0.1, -0.05, 0.3))
        radii = [math.hypot(x - 0.1, y + 0.05) for x, y in loop]
        self.assertLess(max(abs(r - 0.3) for r in radii), 0.003)
        self.assertAlmostEqual(abs(S.area(loop)), math.pi * 0.09, delta=0.004)
        self.assertLess(len(loop), 80)  # simplified, not one point a grid cell

    def test_simple_polygons(self):
        cases = [
            ("square", [(0, 0), (1, 0), (1, 1), (0, 1)], True),
            ("bow tie", [(0, 0), (1, 1), (1, 0), (0, 1)], False),
            ("a spike back along an edge", [(0, 0), (2, 0), (1, 0), (1, 1)], False),
            ("a corner touching another edge", [(0, 0), (2, 0), (2, 2), (1, 0), (0, 2)], False),
        ]
        for name, poly, simple in cases:
            with self.subTest(name):
                self.assertEqual(S.is_simple(poly), simple)

    def test_thin_spots_find_strips_narrower_than_the_width(self):
        def strip(w):
            return [[(-0.2, -w / 2), (0.2, -w / 2), (0.2, w / 2), (-0.2, w / 2)]]

        big = [g for g in S.thin_spots(strip(0.03), 0.05) if g[2] >= 8]
        self.assertEqual(len(big), 1)
        self.assertAlmostEqual(big[0][0], 0.0, delta=0.02)
        self.assertEqual([g for g in S.thin_spots(strip(0.06), 0.05) if g[2] >= 8], [])
        # A fat body with one thin arm: only the arm is reported.
        body = B.trace_polygons(S.circle(-0.15, 0.0, 0.2) | S.box(0.2, 0.0, 0.2, 0.012))
        spots = [g for g in S.thin_spots(body, 0.05) if g[2] >= 8]
        self.assertTrue(spots)
        self.assertTrue(all(x > 0.04 for x, _, _ in spots), spots)


class Building(unittest.TestCase):
    def piece(self, outline, layers):
        return B.Piece(99, "test.json", "Test", outline, layers)

    def test_a_piece_builds_into_the_level_format(self):
        level = B.build(self.piece(S.circle(0.0, 0.0, 0.3), [
            B.Layer("Base", "red"), B.Layer("Dot", "white", S.circle(0.1, 0.0, 0.08))]))
        self.assertEqual(list(level), ["levelId", "name", "blank", "outline", "layers", "order", "signature"])
        self.assertEqual(level["blank"], [1.0, 1.0, 0.2])
        self.assertEqual(level["layers"][0]["regions"], [level["outline"]])
        self.assertEqual([(l["palette"], l["color"]) for l in level["layers"]], [(0, 0), (0, 5)])
        self.assertEqual(level["order"]["colors"], ["#E53935", "#FAFAFA"])
        for x, y in level["layers"][1]["regions"][0]:
            self.assertTrue(S.contains(level["outline"], x, y))
        self.assertTrue(S.contains(level["outline"], *level["signature"]))

    def test_broken_pieces_are_refused_with_the_reason(self):
        disc = S.circle(0.0, 0.0, 0.3)
        cases = [
            ("outline off the blank", S.circle(0.3, 0.0, 0.25), [B.Layer("A", "red"), B.Layer("B", "blue")],
             "blank's edge"),
            ("two pieces", S.circle(-0.2, 0.0, 0.1) | S.circle(0.2, 0.0, 0.1),
             [B.Layer("A", "red"), B.Layer("B", "blue")], "2 loops"),
            ("one colour twice", disc, [B.Layer("A", "red"), B.Layer("B", "red", S.circle(0, 0, 0.1))],
             "two layers are red"),
            ("a layer outside the piece", disc, [B.Layer("A", "red"), B.Layer("B", "blue", S.circle(0.4, 0.4, 0.03))],
             "nothing inside"),
            ("one layer", disc, [B.Layer("A", "red")], "1 layers"),
            ("no such colour", disc, [B.Layer("A", "red"), B.Layer("B", "plaid")], "unknown colour"),
        ]
        for name, outline, layers, reason in cases:
            with self.subTest(name):
                with self.assertRaises(B.PieceError) as caught:
                    B.build(self.piece(outline, layers))
                self.assertIn(reason, str(caught.exception))


class ShippedFiles(unittest.TestCase):
    def test_the_level_files_are_what_the_pieces_make(self):
        done = subprocess.run([sys.executable, os.path.join(SCRIPTS, "make-general-levels.py"), "--check"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
