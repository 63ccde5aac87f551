#!/usr/bin/env python3
"""The include-order check on a small tree (fixture/) and on changed copies of it.

fixture/ holds a planted upward include (base/Wood.cpp reaches top/Shop.h); each
case copies the tree, changes one thing and runs scripts/check-layers.py on it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
FIXTURE = os.path.join(HERE, "fixture")
PLANTED = "src/base/Wood.cpp:5: base includes top/Shop.h: top is above base"


def run(root, *extra):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root, *extra], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="layers-")
        self.root = self.fresh()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def fresh(self):
        """A new copy of the fixture, without the planted include when asked."""
        root = tempfile.mkdtemp(dir=self.tmp)
        shutil.rmtree(root)
        shutil.copytree(FIXTURE, root)
        return root

    def write(self, rel, text, root=None):
        path = os.path.join(root or self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def remove_planted(self, root=None):
        self.write("src/base/Wood.cpp", '#include "base/Wood.h"\n\n#include "Wood.h"\n', root)

    def test_planted_upward_include_fails_naming_file_line_and_folders(self):
        code, lines = run(FIXTURE)
        self.assertEqual(code, 1)
        self.assertEqual(lines, [PLANTED])

    def test_tree_without_the_planted_include_passes(self):
        self.remove_planted()
        # Headers of outside libraries written in quotes are no folders of ours.
        self.write("src/top/Ledger.cpp", '#include "fmt/format.h"\n#include "Shop.h"\n')
        code, lines = run(self.root)
        self.assertEqual(code, 0, lines)

    def test_broken_rules(self):
        cases = [
            # (file, text, expected line)
            ("src/left/Cut.cpp", '#include "right/Brush.h"\n',
             "src/left/Cut.cpp:1: left includes right/Brush.h: right is beside left"),
            ("src/base/Knot.h", '#pragma once\n#include "../top/Shop.h"\n',
             "src/base/Knot.h:2: base includes ../top/Shop.h: top is above base"),
            ("src/engine/Board.cpp", '#include "base/Wood.h"\n',
             "src/engine/Board.cpp:1: engine includes base/Wood.h: base is above engine"),
            ("src/right/Spray.cpp", "#include <string>\n  #  include <sqlite3.h>\n",
             "src/right/Spray.cpp:2: right includes sqlite3.h: outside libraries (sqlite3...) belong to engine only"),
        ]
        for rel, text, expected in cases:
            with self.subTest(rel=rel):
                root = self.fresh()
                self.remove_planted(root)
                self.write(rel, text, root)
                code, lines = run(root)
                self.assertEqual(code, 1)
                self.assertEqual(lines, [expected])

    def test_folder_missing_from_the_table_fails_for_its_files(self):
        self.remove_planted()
        self.write("src/dock/Pier.h", "#pragma once\n")
        self.write("src/top/Dock.cpp", '#include "dock/Pier.h"\n')
        code, lines = run(self.root)
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["src/dock/Pier.h: folder dock is not in layers.txt",
                                 "src/top/Dock.cpp:1: top includes dock/Pier.h: folder dock is not in layers.txt"])

    def test_allowed_include_passes_and_a_gone_one_is_only_noted(self):
        self.write("cmake/layers-allow.txt",
                   "# known for now\nsrc/base/Wood.cpp top/Shop.h\nsrc/left/Gone.cpp right/Brush.h\n")
        code, lines = run(self.root)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ["check-layers: note: allowed but no longer there: src/left/Gone.cpp right/Brush.h",
                                 "check-layers: 7 files keep the folder order"])

    def test_a_subfolder_listed_on_its_own_sits_where_the_table_puts_it(self):
        self.remove_planted()
        self.write("cmake/layers.txt", "engine\nbase\nleft right\nbase/kiln\ntop\n")
        self.write("src/base/kiln/Oven.h", '#pragma once\n#include "left/Saw.h"\n')  # above left: fine
        self.write("src/base/Ash.cpp", '#include "base/kiln/Oven.h"\n')            # base reaches up
        code, lines = run(self.root)
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["src/base/Ash.cpp:1: base includes base/kiln/Oven.h: base/kiln is above base"])

    def test_unreadable_table_is_its_own_failure(self):
        code, _ = run(self.root, "--layers", os.path.join(self.root, "missing.txt"))
        self.assertEqual(code, 2)
        self.write("cmake/twice.txt", "engine\nbase engine\n")
        code, _ = run(self.root, "--layers", os.path.join(self.root, "cmake/twice.txt"))
        self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
