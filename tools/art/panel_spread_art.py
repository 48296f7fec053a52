#!/usr/bin/env python3
"""Draws the Spread control's art: a small knob between two fields of dots.

Writes into the output folder, all on one canvas of 356.3 x 99.3 units with the knob at its
centre (the unlit dot field 356 x 99):
    Spread_Dots_BG.svg        the unlit dots
    Spread_Dots_Mono.svg      the dots of the disabled control
    Spread_Dots_Mask.svg      the dot shapes the lit bars show through
    Spread_Knob_BG.svg        the knob
    Spread_Knob_Mono.svg      the knob of the disabled control
    Spread_Knob_Mask.svg      the knob's ring, open at the bottom, that the lit arc shows through
    Spread_Dot_Indicator_12.svg   the knob's pointer at 12 o'clock (turned by the drawing code)
    Spread_Dot_Indicator_0.svg    the pointer at the start of the sweep

Each side has eight rows of eleven dots between 0.018 and 0.375 of the width (mirrored on the
right), where the lit bars grow outwards from the knob. The middle rows have the largest
dots, so the fields read as a stereo image that widens.
"""

import argparse
import sys

import panel_art_common as art
from panel_art_common import fmt

W, H = 356.3, 99.3
DOTS_W, DOTS_H = 356.0, 99.0
CX, CY = W / 2, H / 2
ROWS, COLUMNS = 8, 11
RING = (34.5, 39.0)


def dot_centres():
    inner, outer = 0.375 * W, 0.018 * W
    pitch_x = (inner - outer) / COLUMNS
    pitch_y = 11.4
    dots = []
    for row in range(ROWS):
        y = CY + (row - (ROWS - 1) / 2) * pitch_y
        r = 3.7 - 0.33 * abs(row - (ROWS - 1) / 2)
        for col in range(COLUMNS):
            x = inner - pitch_x * (col + 0.5)
            dots.append((x, y, r))
            dots.append((W - x, y, r))
    return dots


def corners(width, height):
    return ('<rect x="0" y="0" width="1" height="1" fill="none"/>\n'
            '<rect x="%s" y="%s" width="1" height="1" fill="none"/>\n'
            % (fmt(width - 1), fmt(height - 1)))


def dots_art(mono):
    # One path for all the dots and one for all their rims: the fields stay two shapes, which
    # an editor makes in a fraction of the time of two shapes per dot. No two dots touch, so
    # the pixels are those of the dots drawn one by one.
    dots = dot_centres()
    fills = " ".join(art.ellipse_curves(x, y, r) for x, y, r in dots)
    if mono:
        body = '<path d="%s" fill="#252527"/>\n' % fills
    else:
        rims = " ".join(art.arc_line(x, y, r - 0.3, 115, 245) for x, y, r in dots)
        body = ('<path d="%s" fill="#0a0b0b"/>\n'
                '<path d="%s" fill="none" stroke="#38383b" stroke-width="0.6" stroke-linecap="round"/>\n'
                % (fills, rims))
    width, height = (W, H) if mono else (DOTS_W, DOTS_H)
    return art.document(width, height, body)


def dots_mask():
    shape = " ".join(art.circle(x, y, r) for x, y, r in dot_centres())
    return art.mask_document(W, H, shape)


def knob_art(mono):
    if mono:
        body = ('<circle cx="%s" cy="%s" r="44" fill="#1d1d1f"/>\n'
                '<path d="%s" fill="#141415"/>\n'
                '<circle cx="%s" cy="%s" r="29" fill="#2a2a2c"/>\n'
                % (fmt(CX), fmt(CY), art.arc_band(CX, CY, RING[0], RING[1], art.SWEEP_START, art.SWEEP_END),
                   fmt(CX), fmt(CY)))
        return art.document(W, H, body)
    defs = (art.linear_gradient("bz", [("0", "#0a0a0a", 1), ("0.6", "#161617", 1), ("1", "#2a2a2c", 1)])
            + art.radial_gradient("cap", [("0", "#36363b", 1), ("0.8", "#25252a", 1), ("1", "#1a1a1d", 1)],
                                  cy="35%", r="65%"))
    body = "<defs>%s</defs>\n" % defs
    body += '<circle cx="%s" cy="%s" r="46" fill="url(#bz)"/>\n' % (fmt(CX), fmt(CY))
    body += '<circle cx="%s" cy="%s" r="44.4" fill="#111112"/>\n' % (fmt(CX), fmt(CY))
    band = art.arc_band(CX, CY, RING[0], RING[1], art.SWEEP_START, art.SWEEP_END)
    body += '<path d="%s" fill="#070707"/>\n' % band
    body += '<circle cx="%s" cy="%s" r="29.5" fill="#000" fill-opacity="0.55"/>\n' % (fmt(CX), fmt(CY + 1.4))
    body += '<circle cx="%s" cy="%s" r="29" fill="url(#cap)"/>\n' % (fmt(CX), fmt(CY))
    body += ('<path d="%s" fill="none" stroke="#4a4a50" stroke-width="0.8" stroke-linecap="round"/>\n'
             % art.arc_line(CX, CY, 28.4, -60, 60))
    return art.document(W, H, body)


def knob_mask():
    return art.mask_document(W, H, art.arc_band(CX, CY, RING[0], RING[1], art.SWEEP_START, art.SWEEP_END))


def indicator(angle):
    tip, base, half = 25.0, 15.0, 4.2
    p_tip = art.polar(CX, CY, tip, angle)
    p_base = art.polar(CX, CY, base, angle)
    n = art.polar(0, 0, half, angle + 90)
    triangle = "M%s %s L%s %s L%s %s Z" % (fmt(p_tip[0]), fmt(p_tip[1]), fmt(p_base[0] + n[0]),
                                          fmt(p_base[1] + n[1]), fmt(p_base[0] - n[0]),
                                          fmt(p_base[1] - n[1]))
    body = ('<path d="%s" fill="#efeff0" stroke="#efeff0" stroke-width="1.2" stroke-linejoin="round"/>\n'
            % triangle)
    return art.document(W, H, body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = args.out
    art.write(out, "Spread_Dots_BG.svg", dots_art(False))
    art.write(out, "Spread_Dots_Mono.svg", dots_art(True))
    art.write(out, "Spread_Dots_Mask.svg", dots_mask())
    art.write(out, "Spread_Knob_BG.svg", knob_art(False))
    art.write(out, "Spread_Knob_Mono.svg", knob_art(True))
    art.write(out, "Spread_Knob_Mask.svg", knob_mask())
    art.write(out, "Spread_Dot_Indicator_12.svg", indicator(0.0))
    art.write(out, "Spread_Dot_Indicator_0.svg", indicator(art.SWEEP_START))
    return 0


if __name__ == "__main__":
    sys.exit(main())
