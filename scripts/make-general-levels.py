#!/usr/bin/env python3
"""Builds the general levels' files from the pieces in scripts/levelgen/pieces.py.

Each piece is made of shapes (circles, ellipses, rounded boxes and polygons,
thick curves, their unions and differences); its outline and layer regions are
traced from them into clean polygons and written as content/levels/<file>.

It needs nothing but Python 3.

  python3 scripts/make-general-levels.py            # write every piece's file (parts narrower than 0.06 fail)
  python3 scripts/make-general-levels.py --check    # exit 1 when a file differs from what the pieces make
  python3 scripts/make-general-levels.py --only 13,14          # just these level ids
  python3 scripts/make-general-levels.py --pictures DIR        # one picture per piece, in its own colours
  python3 scripts/make-general-levels.py --pieces-sheet a.png  # the pieces made, side by side
  python3 scripts/make-general-levels.py --sheet a.png         # the general levels in play order

Then run `burl levels check`, which holds every level of the catalogue to the
same rules and more.

Exit status: 0 fine, 1 a piece is broken or a file differs, 2 bad arguments.
"""

import argparse
import json
import os
import sys
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from levelgen import build as B  # noqa: E402
from levelgen import picture as P  # noqa: E402
from levelgen import pieces  # noqa: E402


def make(piece_id):
    piece = pieces.by_id()[piece_id]
    try:
        return piece_id, B.to_text(B.build(piece)), None
    except B.PieceError as e:
        return piece_id, None, str(e)


def widths(text):
    return B.width_faults(json.loads(text))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--content", default=os.path.join(HERE, "..", "content"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--only", default="")
    ap.add_argument("--sheet")
    ap.add_argument("--pictures")
    ap.add_argument("--pieces-sheet")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    levels_dir = os.path.join(args.content, "levels")
    catalogue = os.path.join(args.content, "catalogue.json")
    B.check_colours(catalogue)
    with open(catalogue, encoding="utf-8") as f:
        palettes = json.load(f)["palettes"]

    ids = sorted(pieces.by_id())
    if args.only:
        wanted = {int(t) for t in args.only.split(",") if t.strip()}
        unknown = wanted - set(ids)
        if unknown:
            print("no piece with id " + ", ".join(map(str, sorted(unknown))), file=sys.stderr)
            return 2
        ids = [i for i in ids if i in wanted]

    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        made = list(pool.map(make, ids))
        # Widths take a while; --check only asks whether the files are what the pieces make.
        width_reports = [] if args.check else list(pool.map(widths, [text for _, text, _ in made if text]))

    failed = False
    texts = {}
    for piece_id, text, error in made:
        piece = pieces.by_id()[piece_id]
        if error:
            print(error)
            failed = True
            continue
        texts[piece_id] = text
        path = B.level_path(levels_dir, piece)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    have = f.read()
            except OSError:
                have = None
            if have != text:
                print(f"{piece.file}: differs from what its piece makes (run scripts/make-general-levels.py)")
                failed = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for report in width_reports:
        for line in report:
            print(line)
            failed = True

    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
        for piece_id, text in texts.items():
            level = json.loads(text)
            P.write_png(os.path.join(args.pictures, f"{piece_id:03d}-{pieces.by_id()[piece_id].file[:-5]}.png"),
                        P.render(level, palettes, 256))
    if args.pieces_sheet:
        P.write_png(args.pieces_sheet, P.sheet([json.loads(t) for t in texts.values()], palettes))
    if args.sheet:
        with open(os.path.join(levels_dir, "index.json"), encoding="utf-8") as f:
            order = json.load(f)["general"]
        levels = []
        for name in order:
            with open(os.path.join(levels_dir, name), encoding="utf-8") as f:
                levels.append(json.load(f))
        P.write_png(args.sheet, P.sheet(levels, palettes))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
