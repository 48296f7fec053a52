#!/usr/bin/env python3
"""Draws the three looks of the Drellow product logo.

Writes Drellow_Normal.svg, Drellow_Hover.svg and Drellow_Click.svg into the output folder.
Each is pixel-style lettering on a 102.08 x 40.84 view box: the product name large on the
upper line, the maker's name small below it. The normal look is all grey at 80 % opacity;
the hover look lights the product name, the pressed look the maker's name.
"""

import argparse
import os
import sys

VIEW_W, VIEW_H = 102.08, 40.84
GREY = "#878693"
LIT = "#f0f"

# 5 x 7 pixel glyphs, one string per row, "#" = lit pixel.
GLYPHS = {
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}


def text_width(text):
    return sum(len(GLYPHS[c][0]) for c in text) + (len(text) - 1)


def pixel_path(text, left, top, cell):
    """One path of square pixels for the text, starting at (left, top)."""
    commands = []
    x = left
    for char in text:
        glyph = GLYPHS[char]
        for row, line in enumerate(glyph):
            for col, bit in enumerate(line):
                if bit == "#":
                    px, py = x + col * cell, top + row * cell
                    commands.append("M%.3f %.3fh%.3fv%.3fh-%.3fz" % (px, py, cell, cell, cell))
        x += (len(glyph[0]) + 1) * cell
    return " ".join(commands)


def svg(upper_fill, lower_fill, opacity):
    upper_text, lower_text = "DRELLOW", "ZIB AUDIO"
    upper_cell = 2.4
    lower_cell = 1.5
    upper_w = text_width(upper_text) * upper_cell
    lower_w = text_width(lower_text) * lower_cell
    upper_top, lower_top = 4.2, 4.2 + 7 * upper_cell + 4.6

    upper = pixel_path(upper_text, (VIEW_W - upper_w) / 2, upper_top, upper_cell)
    lower = pixel_path(lower_text, (VIEW_W - lower_w) / 2, lower_top, lower_cell)

    # The transparent frame keeps the drawable's bounds equal to the view box, so that the
    # three looks line up whatever is lit.
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %.2f %.2f">\n'
            '<g opacity="%s">\n'
            '<rect x="0" y="0" width="%.2f" height="%.2f" fill="none"/>\n'
            '<path fill="%s" d="%s"/>\n'
            '<path fill="%s" d="%s"/>\n'
            '</g>\n</svg>\n'
            % (VIEW_W, VIEW_H, opacity, VIEW_W, VIEW_H, upper_fill, upper, lower_fill, lower))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    looks = {
        "Drellow_Normal.svg": (GREY, GREY, "0.8"),
        "Drellow_Hover.svg": (LIT, GREY, "1"),
        "Drellow_Click.svg": (GREY, LIT, "1"),
    }
    for name, (upper, lower, opacity) in looks.items():
        with open(os.path.join(args.out, name), "w", encoding="ascii") as f:
            f.write(svg(upper, lower, opacity))
    return 0


if __name__ == "__main__":
    sys.exit(main())
