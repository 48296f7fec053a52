#!/usr/bin/env python3
"""Draws the knob art of the product panel.

Writes into the output folder (view boxes in units, PNGs in pixels):
    Age_BG.svg, Age_Mask.svg, Age_Shadow.png                      207 x 207, Age and Shine knobs
    Age_Symbol_BG.svg, Age_Symbol_Mask.svg, Age_Shadow_Symbol.png 207 x 207, the hourglass
    Bright_Symbol_BG.svg, Bright_Symbol_Mask.svg, Bright_Shadow_Symbol.png   the sun
    Basetime_BG.svg, Basetime_Mask.svg, Basetime_Shadow.png       180 x 180, Feedback and time
    Gain_BG.svg, Gain_Indicator_{L,R,Disabled}.svg                80.86 x 80.86
    Gain_Mask.svg, Gain_Shadow.png                                81 x 81
    Mix_BG.svg, Mix_Mask.svg                                      275 x 15

A knob is a dark bezel with a groove along its sweep, open at the bottom where the knob's name
is written; the value arc lights the groove through the mask, which is that groove's shape.
The shadow images lay shading and a soft sheen over the lit arc. PNG sources are written to
the folder given by --work and rasterised with rsvg-convert.
"""

import argparse
import os
import sys

import panel_art_common as art
from panel_art_common import fmt

SWEEP = (art.SWEEP_START, art.SWEEP_END)


def groove(cx, cy, r_in, r_out, uid):
    """The recessed track of a knob: dark, with a shaded upper edge."""
    band = art.arc_band(cx, cy, r_in, r_out, *SWEEP)
    return ('<path d="%s" fill="#070707"/>\n'
            '<path d="%s" fill="none" stroke="#2e2e30" stroke-width="%s" stroke-opacity="0.8"/>\n'
            % (band, band, fmt((r_out - r_in) * 0.06)))


def bezel(cx, cy, r, uid):
    defs = (art.linear_gradient("bz" + uid, [("0", "#0a0a0a", 1), ("0.55", "#161617", 1),
                                             ("1", "#2a2a2c", 1)])
            + art.radial_gradient("fc" + uid, [("0", "#26262a", 1), ("0.85", "#1c1c1f", 1),
                                               ("1", "#131315", 1)], cy="40%", r="60%"))
    return ("<defs>%s</defs>\n" % defs
            + '<circle cx="%s" cy="%s" r="%s" fill="url(#bz%s)"/>\n' % (fmt(cx), fmt(cy), fmt(r), uid)
            + '<circle cx="%s" cy="%s" r="%s" fill="#111112"/>\n' % (fmt(cx), fmt(cy), fmt(r * 0.965)))


def face(cx, cy, r, uid):
    return ('<circle cx="%s" cy="%s" r="%s" fill="#060606" fill-opacity="0.6"/>\n'
            '<circle cx="%s" cy="%s" r="%s" fill="url(#fc%s)"/>\n'
            '<path d="%s" fill="none" stroke="#3a3a3e" stroke-width="%s" stroke-linecap="round"/>\n'
            % (fmt(cx), fmt(cy + r * 0.04), fmt(r), fmt(cx), fmt(cy), fmt(r), uid,
               art.arc_line(cx, cy, r * 0.985, -60, 60), fmt(r * 0.02)))


def ticks(cx, cy, r0, r1, count, colour, width):
    d = []
    for k in range(count):
        a = SWEEP[0] + (SWEEP[1] - SWEEP[0]) * k / (count - 1)
        p0, p1 = art.polar(cx, cy, r0, a), art.polar(cx, cy, r1, a)
        d.append("M%s %s L%s %s" % (fmt(p0[0]), fmt(p0[1]), fmt(p1[0]), fmt(p1[1])))
    return ('<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>\n'
            % (" ".join(d), colour, fmt(width)))


# --- Age and Shine -------------------------------------------------------------------------

AGE = 207.0
AGE_C = AGE / 2
AGE_BAND = (69.9, 89.9)
SYMBOL_CY = 92.0


def age_bg():
    c = AGE_C
    body = bezel(c, c, 101.5, "a")
    body += ticks(c, c, 93.0, 97.5, 11, "#38383c", 1.8)
    body += groove(c, c, AGE_BAND[0], AGE_BAND[1], "a")
    body += face(c, c, 63.5, "a")
    return art.document(AGE, AGE, body)


def age_mask():
    return art.mask_document(AGE, AGE, art.arc_band(AGE_C, AGE_C, AGE_BAND[0], AGE_BAND[1], *SWEEP))


def hourglass_path():
    """Hourglass of three separate pieces: top bar, glass, bottom bar."""
    cx, cy = AGE_C, SYMBOL_CY
    top = art.rounded_rect(cx - 25, cy - 37, 50, 7, 3.5)
    bottom = art.rounded_rect(cx - 25, cy + 30, 50, 7, 3.5)
    hw, neck, y0, y1 = 19.0, 3.2, cy - 26, cy + 26
    glass = ("M%s %s H%s C%s %s %s %s %s %s C%s %s %s %s %s %s H%s C%s %s %s %s %s %s "
             "C%s %s %s %s %s %s Z"
             % (fmt(cx - hw), fmt(y0), fmt(cx + hw),
                fmt(cx + hw), fmt(y0 + 14), fmt(cx + neck), fmt(cy - 8), fmt(cx + neck), fmt(cy),
                fmt(cx + neck), fmt(cy + 8), fmt(cx + hw), fmt(y1 - 14), fmt(cx + hw), fmt(y1),
                fmt(cx - hw),
                fmt(cx - hw), fmt(y1 - 14), fmt(cx - neck), fmt(cy + 8), fmt(cx - neck), fmt(cy),
                fmt(cx - neck), fmt(cy - 8), fmt(cx - hw), fmt(y0 + 14), fmt(cx - hw), fmt(y0)))
    return " ".join((top, glass, bottom))


def sun_path():
    """Sun of nine separate pieces: a disc and eight rays."""
    cx, cy = AGE_C, SYMBOL_CY
    parts = [art.circle(cx, cy, 14.5)]
    for k in range(8):
        a = k * 45
        r0, r1, half = 21.5, 34.0, 3.4
        p0, p1 = art.polar(cx, cy, r0, a), art.polar(cx, cy, r1, a)
        # A ray: a stadium along the angle.
        n = art.polar(0, 0, half, a + 90)
        parts.append("M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 1 %s %s Z"
                     % (fmt(p0[0] + n[0]), fmt(p0[1] + n[1]), fmt(p1[0] + n[0]), fmt(p1[1] + n[1]),
                        fmt(half), fmt(half), fmt(p1[0] - n[0]), fmt(p1[1] - n[1]),
                        fmt(p0[0] - n[0]), fmt(p0[1] - n[1]), fmt(half), fmt(half),
                        fmt(p0[0] + n[0]), fmt(p0[1] + n[1])))
    return " ".join(parts)


def symbol_bg(shape):
    body = ('<path d="%s" fill="#000" fill-opacity="0.55" fill-rule="evenodd" '
            'transform="translate(0 1.2)"/>\n'
            '<path d="%s" fill="#0c0c0d" fill-rule="evenodd" stroke="#2c2c30" stroke-width="0.9"/>\n'
            % (shape, shape))
    return art.document(AGE, AGE, body)


def symbol_shadow_svg(shape):
    """Shading over the symbol: darker towards its top edge, a faint sheen lower down."""
    defs = art.linear_gradient("sh", [("0", "#000000", 0.55), ("0.45", "#000000", 0.05),
                                      ("0.75", "#ffffff", 0.06), ("1", "#000000", 0.25)],
                               x1="0", y1="0.25", x2="0", y2="0.7")
    body = ("<defs>%s</defs>\n" % defs
            + '<path d="%s" fill="url(#sh)" fill-rule="evenodd"/>\n' % shape
            + '<path d="%s" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="1.4"/>\n'
            % shape)
    return art.document(AGE, AGE, body)


def knob_shadow_svg(size, band, cap_r):
    """Shading laid over a knob after its arc: the groove's upper inner edge in shadow, a
    sheen on the bezel, and the face's rim."""
    c = size / 2
    defs = (art.radial_gradient("gs", [("0", "#000000", 0), (fmt(band[0] / (size / 2) - 0.01), "#000000", 0),
                                       (fmt(band[0] / (size / 2)), "#000000", 0.35),
                                       (fmt((band[0] + band[1]) / size), "#000000", 0.0),
                                       (fmt(band[1] / (size / 2) - 0.01), "#000000", 0.18),
                                       (fmt(band[1] / (size / 2)), "#000000", 0), ("1", "#000000", 0)])
            + art.linear_gradient("sheen", [("0", "#ffffff", 0.10), ("0.5", "#ffffff", 0.0),
                                            ("1", "#ffffff", 0.0)]))
    body = ("<defs>%s</defs>\n" % defs
            + '<circle cx="%s" cy="%s" r="%s" fill="url(#gs)"/>\n' % (fmt(c), fmt(c), fmt(c))
            + '<path d="%s" fill="url(#sheen)"/>\n' % art.arc_band(c, c, band[0], band[1], *SWEEP))
    return art.document(size, size, body)


# --- Feedback and time ----------------------------------------------------------------------

BASE = 180.0
BASE_C = BASE / 2
BASE_BAND = (76.9, 82.9)


def basetime_bg():
    c = BASE_C
    body = bezel(c, c, 88.5, "b")
    body += groove(c, c, BASE_BAND[0] - 1.5, BASE_BAND[1] + 1.5, "b")
    body += ticks(c, c, 66.5, 70.5, 11, "#36363a", 1.6)
    body += face(c, c, 60.0, "b")
    return art.document(BASE, BASE, body)


def basetime_mask():
    return art.mask_document(BASE, BASE, art.arc_band(BASE_C, BASE_C, BASE_BAND[0], BASE_BAND[1], *SWEEP))


# --- Gain -----------------------------------------------------------------------------------

GAIN = 80.86
GAIN_C = GAIN / 2
GAIN_MASK = 81.0
GAIN_BAND = (22.4, 25.8)


def gain_bg():
    c = GAIN_C
    body = bezel(c, c, 39.5, "g")
    body += groove(c, c, GAIN_BAND[0], GAIN_BAND[1], "g")
    body += ticks(c, c, 29.0, 32.0, 9, "#3a3a3e", 1.1)
    body += face(c, c, 19.0, "g")
    return art.document(GAIN, GAIN, body)


def gain_mask():
    c = GAIN_MASK / 2
    return art.mask_document(GAIN_MASK, GAIN_MASK, art.arc_band(c, c, GAIN_BAND[0], GAIN_BAND[1], *SWEEP))


def gain_indicator(colour, glow):
    c = GAIN_C
    d = "M%s %s V%s" % (fmt(c), fmt(c - 16.5), fmt(c - 8.0))
    if glow:
        body = art.glow_strokes(d, colour, 2.6, ((2.6, 0.12), (1.7, 0.3)))
    else:
        body = '<path d="%s" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>\n' % (d, colour)
    return art.document(GAIN, GAIN, body)


# --- Mix ------------------------------------------------------------------------------------

MIX_W, MIX_H = 275.0, 15.0
MIX_DOTS = 17
MIX_R = 4.6


def mix_dot_centres():
    pitch = (MIX_W - 2 * MIX_R) / (MIX_DOTS - 1)
    return [(MIX_R + i * pitch, MIX_H / 2) for i in range(MIX_DOTS)]


def mix_bg():
    body = ""
    for x, y in mix_dot_centres():
        body += ('<circle cx="%s" cy="%s" r="%s" fill="#0a0b0b"/>\n'
                 '<path d="%s" fill="none" stroke="#3a3a3c" stroke-width="0.7" stroke-linecap="round"/>\n'
                 % (fmt(x), fmt(y), fmt(MIX_R), art.arc_line(x, y, MIX_R - 0.35, 110, 250)))
    return art.document(MIX_W, MIX_H, body)


def mix_mask():
    # No corner squares: the dots themselves span the width, so the outline's bounds have the
    # bar's proportions and the lit dots land on the unlit ones.
    shape = " ".join(art.circle(x, y, MIX_R) for x, y in mix_dot_centres())
    return art.document(MIX_W, MIX_H, '<path fill="#000" fill-rule="evenodd" d="%s"/>\n' % shape,
                        frame=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()
    out, work = args.out, args.work

    art.write(out, "Age_BG.svg", age_bg())
    art.write(out, "Age_Mask.svg", age_mask())
    art.write(out, "Age_Symbol_BG.svg", symbol_bg(hourglass_path()))
    art.write(out, "Age_Symbol_Mask.svg", art.mask_document(AGE, AGE, hourglass_path()))
    art.write(out, "Bright_Symbol_BG.svg", symbol_bg(sun_path()))
    art.write(out, "Bright_Symbol_Mask.svg", art.mask_document(AGE, AGE, sun_path()))
    art.write(out, "Basetime_BG.svg", basetime_bg())
    art.write(out, "Basetime_Mask.svg", basetime_mask())
    art.write(out, "Gain_BG.svg", gain_bg())
    art.write(out, "Gain_Mask.svg", gain_mask())
    art.write(out, "Gain_Indicator_L.svg", gain_indicator(art.TAPE1, True))
    art.write(out, "Gain_Indicator_R.svg", gain_indicator(art.TAPE2, True))
    art.write(out, "Gain_Indicator_Disabled.svg", gain_indicator("#606060", False))
    art.write(out, "Mix_BG.svg", mix_bg())
    art.write(out, "Mix_Mask.svg", mix_mask())

    shadows = {
        "Age_Shadow": (knob_shadow_svg(AGE, AGE_BAND, 63.5), 207),
        "Age_Shadow_Symbol": (symbol_shadow_svg(hourglass_path()), 207),
        "Bright_Shadow_Symbol": (symbol_shadow_svg(sun_path()), 207),
        "Basetime_Shadow": (knob_shadow_svg(BASE, BASE_BAND, 60.0), 180),
        "Gain_Shadow": (knob_shadow_svg(GAIN_MASK, GAIN_BAND, 19.0), 81),
    }
    for name, (svg, pixels) in shadows.items():
        art.write(work, name + ".svg", svg)
        art.rasterise(args.rsvg, os.path.join(work, name + ".svg"), os.path.join(out, name + ".png"),
                      pixels, pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
