#!/usr/bin/env python3
"""Draws the tape deck art of the product panel.

Writes into the output folder:
    Links_Fugen_BG.svg, Rechts_Fugen_BG.svg      536 x 431, the deck seams unlit (tape off)
    Links_Fugen_ON.svg                           535.5 x 430, the left deck's seams lit in teal
    Rechts_Fugen_on.svg                          536 x 431, the right deck's seams lit in blue
    Speed_{L,R}_{Off,On}_{Disabled,Normal,Hover,Click}.svg, Speed_On_Normal.svg
                                                 135 x 64.13, the speed keys
    Dot_Lines_{Off,Slow,Normal,Fast}.svg         292 x 40, the reverse light strip

The seams are drawn in the deck's own 535 x 430 grid units and scaled into each view box, so
that the art stretched over the deck's rectangle lands on the panel grid. They run round the
deck's recess, break where the tape's name and the reverse name are written over the frame,
ring the power button, and cut the transport row (reverse, speed) off the knob row.
"""

import argparse
import sys

import panel_art_common as art
from panel_art_common import fmt

DECK_W, DECK_H = 535.0, 430.0

# Deck layout in deck units (the panel grid minus the deck's origin). The tape's name and the
# reverse name are written over the top of each deck in the caption font, so the seam round the
# recess is open at the top: it runs up both sides (stopping under the tape's name and under the
# power button), a ring circles the power button, and a seam cuts the transport row (reverse,
# speed) off the knob row.
FRAME = (7.0, 7.0, 521.0, 416.0, 24.0)   # x, y, w, h, corner radius of the seam round the recess
POWER = {"left": (498.0, 36.5), "right": (38.0, 36.5)}
SIDE_TOPS = {"left": (58.0, 74.0), "right": (74.0, 58.0)}   # where the left and right sides end
ROW_SEAM_Y = 188.0
POWER_RING = 27.0


def seam_paths(side):
    """The seams as centre lines (for strokes)."""
    x, y, w, h, r = FRAME
    left_top, right_top = SIDE_TOPS[side]
    px, py = POWER[side]
    frame = ("M%s %s V%s A%s %s 0 0 0 %s %s H%s A%s %s 0 0 0 %s %s V%s"
             % (fmt(x), fmt(left_top), fmt(y + h - r), fmt(r), fmt(r), fmt(x + r), fmt(y + h),
                fmt(x + w - r), fmt(r), fmt(r), fmt(x + w), fmt(y + h - r), fmt(right_top)))
    row = "M%s %s H%s" % (fmt(x + 16), fmt(ROW_SEAM_Y), fmt(x + w - 16))
    return [frame, art.circle(px, py, POWER_RING), row]


def deck_art(side, lit, colour, view_w, view_h):
    body = ""
    for d in seam_paths(side):
        if lit:
            body += art.glow_strokes(d, colour, 2.2, ((4.5, 0.05), (2.8, 0.12), (1.7, 0.3)))
            body += ('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                     'stroke-width="0.7" stroke-linecap="round"/>\n' % d)
        else:
            # An engraved groove: a dark cut with a faint lit lower lip.
            body += ('<path d="%s" fill="none" stroke="url(#lip)" stroke-width="2.6" '
                     'stroke-linecap="round" transform="translate(0.4 1.1)"/>\n' % d)
            body += ('<path d="%s" fill="none" stroke="url(#cut)" stroke-width="3.4" '
                     'stroke-linecap="round"/>\n' % d)
    defs = ""
    if not lit:
        defs = ("<defs>"
                + art.linear_gradient("cut", [("0", "#000000", 0.47), ("1", "#0c0c0c", 0.47)],
                                      y2=fmt(view_h), user_space=True)
                + art.linear_gradient("lip", [("0", "#8a8a8a", 0.47), ("1", "#5e5e5e", 0.47)],
                                      y2=fmt(view_h), user_space=True)
                + "</defs>\n")
    group = '<g transform="scale(%s %s)">\n%s</g>\n' % (
        fmt(view_w / DECK_W), fmt(view_h / DECK_H), body)
    return art.document(view_w, view_h, defs + group)


def speed_key(face, side_colour, on, state, uid):
    """A key cap in a 135 x 64.13 box. Raised keys (off) show their face higher up with the
    side visible below; a key that is on sits low and flush. The face centres match the
    caption offsets of the drawing code."""
    w, h = 135.0, 64.13
    # Face centre offsets (fractions of the width), as the caption moves.
    offsets = {(False, "normal"): (0, -0.05), (False, "hover"): (-0.007, -0.045),
               (False, "click"): (-0.01, -0.02), (False, "disabled"): (0, -0.05),
               (True, "normal"): (0, 0), (True, "hover"): (0.005, -0.01),
               (True, "click"): (-0.01, -0.01), (True, "disabled"): (0, 0)}
    dx, dy = offsets[(on, state)]
    fw, fh = 127.0, 44.0
    cx, cy = w / 2 + dx * w, h / 2 + dy * w
    fx, fy = cx - fw / 2, cy - fh / 2
    skirt_bottom = min(h - 3.0, fy + fh + (10.0 if not on else 3.0))
    defs = art.linear_gradient("f" + uid, [("0", art.mix(face, "#ffffff", 0.12), 1),
                                           ("1", face, 1)])
    body = "<defs>%s</defs>\n" % defs
    # Well the key sits in.
    body += '<path d="%s" fill="#0a0a0a" fill-opacity="0.85"/>\n' % art.rounded_rect(
        1.0, 4.0, w - 2.0, h - 5.0, 12.0)
    # Side of the key.
    body += '<path d="%s" fill="%s"/>\n' % (
        art.rounded_rect(fx, fy + 4.0, fw, skirt_bottom - fy - 4.0, 10.0), side_colour)
    # Face.
    body += '<path d="%s" fill="url(#f%s)"/>\n' % (art.rounded_rect(fx, fy, fw, fh, 10.0), uid)
    body += ('<path d="M%s %s H%s" stroke="#ffffff" stroke-opacity="%s" stroke-width="1" '
             'stroke-linecap="round"/>\n' % (fmt(fx + 10), fmt(fy + 1.0), fmt(fx + fw - 10),
                                              "0.18" if not on else "0.08"))
    return art.document(w, h, body)


def speed_art(side, on, state):
    tones = {"L": {"off": "#247f68", "on": "#165041", "lit": art.TAPE1},
             "R": {"off": "#226081", "on": "#153b50", "lit": art.TAPE2}}[side]
    face = tones["on"] if on else tones["off"]
    if state == "hover":
        face = art.mix(face, "#ffffff", 0.12)
    elif state == "click":
        face = art.mix(face, "#000000", 0.18)
    elif state == "disabled":
        face = art.mix(art.mix(face, "#2a2a2a", 0.6), "#000000", 0.3)
    side_colour = art.mix(face, "#000000", 0.45)
    body = speed_key(face, side_colour, on, state, "%s%d%s" % (side, on, state))
    if on and state != "disabled":
        # A lit edge under the key that is on.
        lit = tones["lit"] if state != "click" else art.mix(tones["lit"], "#000000", 0.3)
        line = '<path d="M22 60.4 H113" stroke="%s" stroke-width="1.6" stroke-linecap="round" stroke-opacity="0.9"/>\n' % lit
        body = body.replace("</svg>", line + "</svg>")
    return body


def neutral_speed_art():
    body = speed_key("#3a3a3e", "#202022", True, "normal", "n")
    return body


# Dot chevrons of the light strip, pointing left (backwards), three each side of the reverse
# button; slow lights the inner chevron of each side, normal two, fast all three.
CHEVRON_X = {"left": (100.0, 77.0, 54.0), "right": (214.0, 237.0, 260.0)}


def chevron_dots(tip_x):
    pts = []
    for k in range(-2, 3):
        pts.append((tip_x + abs(k) * 5.2, 20.0 + k * 7.0))
    return pts


def dot_lines_art(lit_count):
    body = ""
    for side in ("left", "right"):
        for index, tip_x in enumerate(CHEVRON_X[side]):
            lit = index < lit_count
            for x, y in chevron_dots(tip_x):
                if lit:
                    body += ('<circle cx="%s" cy="%s" r="5.4" fill="#efeff0" fill-opacity="0.1"/>\n'
                             % (fmt(x), fmt(y)))
                    body += ('<circle cx="%s" cy="%s" r="2.9" fill="#efeff0" fill-opacity="0.75"/>\n'
                             % (fmt(x), fmt(y)))
                else:
                    body += ('<circle cx="%s" cy="%s" r="2.9" fill="#080808"/>\n'
                             '<path d="%s" fill="none" stroke="#3c3c3e" stroke-width="0.6" '
                             'stroke-linecap="round"/>\n' % (fmt(x), fmt(y), art.arc_line(x, y, 2.7, 110, 250)))
    return art.document(292, 40, body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = args.out

    art.write(out, "Links_Fugen_BG.svg", deck_art("left", False, None, 536, 431))
    art.write(out, "Links_Fugen_ON.svg", deck_art("left", True, art.TAPE1, 535.5, 430))
    art.write(out, "Rechts_Fugen_BG.svg", deck_art("right", False, None, 536, 431))
    art.write(out, "Rechts_Fugen_on.svg", deck_art("right", True, art.TAPE2, 536, 431))

    for side in ("L", "R"):
        for on_name, on in (("Off", False), ("On", True)):
            for name in ("Disabled", "Normal", "Hover", "Click"):
                art.write(out, "Speed_%s_%s_%s.svg" % (side, on_name, name),
                          speed_art(side, on, name.lower()))
    art.write(out, "Speed_On_Normal.svg", neutral_speed_art())

    for count, name in enumerate(("Off", "Slow", "Normal", "Fast")):
        art.write(out, "Dot_Lines_%s.svg" % name, dot_lines_art(count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
