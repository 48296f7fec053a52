#!/usr/bin/env python3
"""Renders a contact sheet of SVG or PNG art for looking at it: every file matching the given
patterns, scaled to a common cell height, on the panel colour, with its name below.

    art_sheet.py --dir build/tests/resources/panel-art --out sheet.png 'Power_*' 'Reverse_*'
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys


def view_size(path):
    if path.endswith(".png"):
        with open(path, "rb") as f:
            head = f.read(24)
        return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
    with open(path, encoding="ascii") as f:
        text = f.read(2000)
    match = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', text)
    return float(match.group(1)), float(match.group(2))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cell", type=float, default=120)
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--background", default="#1a1a1a")
    parser.add_argument("patterns", nargs="+")
    args = parser.parse_args()

    names = sorted(os.listdir(args.dir))
    files = []
    for pattern in args.patterns:
        files += [n for n in names if fnmatch.fnmatch(n, pattern) and n not in files]
    cells = []
    for name in files:
        w, h = view_size(os.path.join(args.dir, name))
        scale = args.cell / h if h * 3 > w else args.cell * 3 / w
        cells.append((name, w * scale, h * scale))
    cell_w = max(c[1] for c in cells) + 20
    cell_h = args.cell + 40
    rows = (len(cells) + args.columns - 1) // args.columns
    width, height = cell_w * args.columns, cell_h * rows
    body = '<rect width="%d" height="%d" fill="%s"/>\n' % (width, height, args.background)
    for i, (name, w, h) in enumerate(cells):
        x0 = (i % args.columns) * cell_w + 10
        y0 = (i // args.columns) * cell_h + 10
        href = os.path.abspath(os.path.join(args.dir, name))
        body += ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#333"/>\n'
                 % (x0, y0, w, h))
        body += ('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" href="file://%s" '
                 'preserveAspectRatio="none"/>\n' % (x0, y0, w, h, href))
        body += ('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="11" fill="#aaa">'
                 '%s</text>\n' % (x0, y0 + args.cell + 22, name))
    sheet = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n%s</svg>\n'
             % (width, height, body))
    # rsvg-convert only loads images from the folder of the SVG and below it.
    svg_file = os.path.join(args.dir, ".art-sheet.svg")
    with open(svg_file, "w", encoding="ascii") as f:
        f.write(sheet)
    subprocess.run(["rsvg-convert", "-o", args.out, svg_file], check=True)
    os.remove(svg_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
