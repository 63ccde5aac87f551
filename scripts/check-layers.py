#!/usr/bin/env python3
"""Checks that every #include under src/ keeps to the folder order.

The order lives in cmake/layers.txt (lowest folder first; folders on one line
are siblings). A file may include headers of its own folder and of folders
below it. Anything else fails the check, and so does an outside library (SDL,
GL, SQLite, curl, stb, ...) included anywhere but src/platform/.

  python3 scripts/check-layers.py              # the repository this script is in
  python3 scripts/check-layers.py --root DIR   # another tree with src/ and cmake/layers.txt

Known exceptions, one "file include" pair a line, go in cmake/layers-allow.txt
(or --allow FILE); the goal is an empty list. Exit status: 0 clean, 1 a rule
broken, 2 the table or the tree could not be read.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


def read_table(path):
    """Returns ({folder: rank}, [outside-library prefixes])."""
    ranks = {}
    outside = []
    try:
        lines = open(path, encoding="utf-8").read().splitlines()
    except OSError as e:
        raise TableError(f"{path}: {e.strerror}")
    rank = 0
    for number, raw in enumerate(lines, 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("outside:"):
            outside.extend(line[len("outside:"):].split())
            continue
        for folder in line.split():
            if folder in ranks:
                raise TableError(f"{path}:{number}: folder {folder} is listed twice")
            ranks[folder] = rank
        rank += 1
    if not ranks:
        raise TableError(f"{path}: no folders listed")
    return ranks, outside


def read_allowed(path):
    """Returns the set of (file, include) pairs allowed for now."""
    allowed = set()
    if not path or not os.path.exists(path):
        return allowed
    for number, raw in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) != 2:
            raise TableError(f"{path}:{number}: expected \"file include\", got \"{line}\"")
        allowed.add((parts[0], parts[1]))
    return allowed


def source_files(src):
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def folder_of(path_under_src, ranks=()):
    """The folder of a path relative to src/: its first component, or the first
    two when the table lists that subfolder as a folder of its own ("sdk/startup");
    "" for a file right in src/."""
    parts = path_under_src.replace(os.sep, "/").split("/")
    if len(parts) > 2 and f"{parts[0]}/{parts[1]}" in ranks:
        return f"{parts[0]}/{parts[1]}"
    return parts[0] if len(parts) > 1 else ""


def resolve(src, includer, written, ranks=()):
    """(folder under src/, whether the header is a file there); folder None for an outside header."""
    candidates = [os.path.join(src, written), os.path.join(os.path.dirname(includer), written)]
    for candidate in candidates:
        if os.path.isfile(candidate):
            rel = os.path.relpath(os.path.normpath(candidate), src)
            if not rel.startswith(".."):
                return folder_of(rel, ranks), True
    # Not on disk (a header a build would generate): judge it by the folder it
    # names when that is a folder of ours; anything else is an outside header.
    first = written.split("/", 1)[0]
    return (first if "/" in written and os.path.isdir(os.path.join(src, first)) else None), False


def check(root, table_path, allow_path):
    src = os.path.join(root, "src")
    if not os.path.isdir(src):
        raise TableError(f"{root}: no src/ folder")
    ranks, outside = read_table(table_path)
    allowed = read_allowed(allow_path)
    lowest = min(ranks, key=lambda f: ranks[f])
    problems = []
    used_allowances = set()

    scanned = 0
    for path in source_files(src):
        scanned += 1
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        own = folder_of(os.path.relpath(path, src), ranks)
        if own not in ranks:
            problems.append(f"{rel}: folder {own or '(src itself)'} is not in {os.path.basename(table_path)}")
            continue
        try:
            text = open(path, encoding="utf-8", errors="replace").read().splitlines()
        except OSError as e:
            problems.append(f"{rel}: cannot read ({e.strerror})")
            continue
        for number, line in enumerate(text, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            written = m.group(2).strip()
            target, ours = resolve(src, path, written, ranks)
            library = None if ours else next((p for p in outside if written.startswith(p)), None)
            if library is not None:
                if own != lowest and (rel, written) not in allowed:
                    problems.append(f"{rel}:{number}: {own} includes {written}: outside libraries "
                                    f"({library}...) belong to {lowest} only")
                elif own != lowest:
                    used_allowances.add((rel, written))
                continue
            if target is None or target == own:
                continue
            if target not in ranks:
                if m.group(1) == '"':
                    problems.append(f"{rel}:{number}: {own} includes {written}: folder {target} "
                                    f"is not in {os.path.basename(table_path)}")
                continue
            if ranks[target] < ranks[own]:
                continue
            if (rel, written) in allowed:
                used_allowances.add((rel, written))
                continue
            how = "beside" if ranks[target] == ranks[own] else "above"
            problems.append(f"{rel}:{number}: {own} includes {written}: {target} is {how} {own}")

    stale = sorted(allowed - used_allowances)
    return problems, stale, scanned


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks the include order of the folders under src/.")
    parser.add_argument("--root", default=os.path.dirname(here), help="tree with src/ (default: this repository)")
    parser.add_argument("--layers", help="the order (default: ROOT/cmake/layers.txt)")
    parser.add_argument("--allow", help="known exceptions (default: ROOT/cmake/layers-allow.txt)")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    table = args.layers or os.path.join(root, "cmake", "layers.txt")
    allow = args.allow or os.path.join(root, "cmake", "layers-allow.txt")
    try:
        problems, stale, scanned = check(root, table, allow)
    except TableError as e:
        print(f"check-layers: {e}", file=sys.stderr)
        return 2
    for pair in stale:
        print(f"check-layers: note: allowed but no longer there: {pair[0]} {pair[1]}")
    for line in problems:
        print(line)
    sys.stdout.flush()
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the folder order in {table}", file=sys.stderr)
        return 1
    print(f"check-layers: {scanned} files keep the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
