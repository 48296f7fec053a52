#!/usr/bin/env python3
"""Draws the plates of the panel's value labels.

Writes into the output folder:
    Number_Frame_{Off,On}_{Normal,Hover,Click}.svg      63.53 x 33.69, the standard plates
    Number_Frame_MS_Off_Normal.svg,
    Number_Frame_MS_On_{Normal,Hover,Click}.svg         93.03 x 38.91, the wide plates

A plate is a rounded frame with a slightly uneven, hand-drawn line over a dark, half-clear
ground. Normal (and disabled): a fine dark outline. Pointer over: the frame becomes a ring in
the label colour at 85 % opacity; pressed: the same ring fully opaque. The remaining states
(off-hover, off-click, on-normal) are quieter variants kept with the set.
"""

import argparse
import math
import sys

import panel_art_common as art
from panel_art_common import fmt

LABEL = "#c0b6c4"
DARK = "#0a0a09"


def wobbly_frame(w, h, inset, radius, seed, steps=72):
    """Closed contour of a rounded rectangle inset from (0, 0, w, h), with a small even wobble
    so that it looks drawn by hand; the same seed gives the same wobble at every inset."""
    x0, y0, x1, y1 = inset, inset, w - inset, h - inset
    r = max(0.5, radius - inset * 0.5)
    # Walk the perimeter: straight edges and quarter circles, parameterised by length.
    segments = []
    straight_w, straight_h = (x1 - x0) - 2 * r, (y1 - y0) - 2 * r
    corner = math.pi * r / 2
    lengths = [straight_w, corner, straight_h, corner, straight_w, corner, straight_h, corner]
    total = sum(lengths)
    points = []
    for i in range(steps):
        s = total * i / steps
        k = 0
        while s > lengths[k]:
            s -= lengths[k]
            k += 1
        if k == 0:
            x, y, nx, ny = x0 + r + s, y0, 0, -1
        elif k == 2:
            x, y, nx, ny = x1, y0 + r + s, 1, 0
        elif k == 4:
            x, y, nx, ny = x1 - r - s, y1, 0, 1
        elif k == 6:
            x, y, nx, ny = x0, y1 - r - s, -1, 0
        else:
            centres = {1: (x1 - r, y0 + r, -90), 3: (x1 - r, y1 - r, 0),
                       5: (x0 + r, y1 - r, 90), 7: (x0 + r, y0 + r, 180)}
            cx, cy, a0 = centres[k]
            a = math.radians(a0 + 90 * s / corner)
            nx, ny = math.cos(a), math.sin(a)
            x, y = cx + r * nx, cy + r * ny
        t = i / steps * 2 * math.pi
        wobble = 0.28 * math.sin(3 * t + seed) + 0.18 * math.sin(7 * t + 2 * seed)
        points.append((x + nx * wobble, y + ny * wobble))
    d = "M%s %s " % (fmt(points[0][0]), fmt(points[0][1]))
    d += " ".join("L%s %s" % (fmt(x), fmt(y)) for x, y in points[1:])
    return d + " Z"


def plate(w, h, state, seed):
    radius = h * 0.34
    body = '<path d="%s" fill="#0b0b0b" fill-opacity="0.6"/>\n' % wobbly_frame(w, h, 1.2, radius, seed)
    ring = wobbly_frame(w, h, 0.6, radius, seed) + " " + wobbly_frame(w, h, 2.4, radius, seed)
    if state == "outline":
        body += ('<path d="%s" fill="none" stroke="%s" stroke-width="0.91"/>\n'
                 % (wobbly_frame(w, h, 1.0, radius, seed), DARK))
    elif state == "outline-lit":
        body += ('<path d="%s" fill="none" stroke="#4a4650" stroke-width="0.91"/>\n'
                 % wobbly_frame(w, h, 1.0, radius, seed))
    elif state == "outline-pressed":
        body += ('<path d="%s" fill="none" stroke="#6e6874" stroke-width="0.91"/>\n'
                 % wobbly_frame(w, h, 1.0, radius, seed))
    elif state == "ring-dark":
        body += '<path d="%s" fill="%s" fill-rule="evenodd"/>\n' % (ring, DARK)
    else:
        opacity = {"ring-over": 0.85, "ring-pressed": 1.0, "ring-quiet": 0.45}[state]
        body += ('<path d="%s" fill="%s" fill-opacity="%s" fill-rule="evenodd"/>\n'
                 % (ring, LABEL, fmt(opacity)))
    return art.document(w, h, body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = args.out
    w, h = 63.53, 33.69
    standard = {"Off_Normal": "outline", "Off_Hover": "outline-lit", "Off_Click": "outline-pressed",
                "On_Normal": "ring-quiet", "On_Hover": "ring-over", "On_Click": "ring-pressed"}
    for name, state in standard.items():
        art.write(out, "Number_Frame_%s.svg" % name, plate(w, h, state, 0.7))
    w, h = 93.03, 38.91
    wide = {"Off_Normal": "ring-dark", "On_Normal": "ring-quiet", "On_Hover": "ring-over",
            "On_Click": "ring-pressed"}
    for name, state in wide.items():
        art.write(out, "Number_Frame_MS_%s.svg" % name, plate(w, h, state, 1.9))
    return 0


if __name__ == "__main__":
    sys.exit(main())
