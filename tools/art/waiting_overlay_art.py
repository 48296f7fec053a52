#!/usr/bin/env python3
"""Draws the spinner images of the waiting overlay.

All four share a 121.5 x 121.5 view box with an invisible circle of radius 60.75 round the
centre, so that they scale and turn as one:

    Waiting_Icon.svg         a small tape cassette, #ddd, a little below the centre
    Waiting_Arc_Outer.svg    half ring, radii 44.46 to 49.46, from half past ten clockwise
                             over the top to half past four, #7f7f7f
    Waiting_Arc_Middle.svg   half ring, radii 36.06 to 41.06, 3 o'clock through 6 to 9, #545454
    Waiting_Arc_Inner.svg    half ring, radii 27.65 to 32.65, from half past seven through 9
                             and 12 to half past one, #353535

The half rings have round ends.
"""

import argparse
import math
import os
import sys

SIZE = 121.5
C = SIZE / 2


def clock_point(radius, hours):
    """Point at the given radius, at a clock position (12 = top, clockwise)."""
    angle = hours / 12.0 * 2.0 * math.pi
    return C + radius * math.sin(angle), C - radius * math.cos(angle)


def half_ring(inner, outer, start_hours):
    """A 180 degree ring segment, clockwise from start_hours, with round ends."""
    end_hours = start_hours + 6.0
    cap = (outer - inner) / 2.0
    o0 = clock_point(outer, start_hours)
    o1 = clock_point(outer, end_hours)
    i1 = clock_point(inner, end_hours)
    i0 = clock_point(inner, start_hours)
    return ("M%.3f %.3f A%.3f %.3f 0 0 1 %.3f %.3f A%.3f %.3f 0 0 1 %.3f %.3f "
            "A%.3f %.3f 0 0 0 %.3f %.3f A%.3f %.3f 0 0 1 %.3f %.3f Z"
            % (o0[0], o0[1], outer, outer, o1[0], o1[1], cap, cap, i1[0], i1[1],
               inner, inner, i0[0], i0[1], cap, cap, o0[0], o0[1]))


def rect(x, y, w, h, clockwise=True):
    if clockwise:
        return "M%.3f %.3f h%.3f v%.3f h%.3f Z" % (x, y, w, h, -w)
    return "M%.3f %.3f v%.3f h%.3f v%.3f Z" % (x, y, h, w, -h)


def circle(cx, cy, r, clockwise=True):
    sweep = 1 if clockwise else 0
    return ("M%.3f %.3f A%.3f %.3f 0 1 %d %.3f %.3f A%.3f %.3f 0 1 %d %.3f %.3f Z"
            % (cx - r, cy, r, r, sweep, cx + r, cy, r, r, sweep, cx - r, cy))


def cassette():
    """A 45 x 32 cassette centred a little below the middle; windows and reels are holes."""
    left, top, w, h = C - 22.5, C - 12.0, 45.0, 32.0
    body = rect(left, top, w, h)
    window = rect(left + 7.0, top + 6.0, w - 14.0, 11.0, clockwise=False)
    reel_l = circle(left + 14.5, top + 11.5, 3.2)
    reel_r = circle(left + w - 14.5, top + 11.5, 3.2)
    # The head opening at the bottom edge: a trapezoid hole.
    foot = ("M%.3f %.3f L%.3f %.3f L%.3f %.3f L%.3f %.3f Z"
            % (left + 10.0, top + h - 1.5, left + w - 10.0, top + h - 1.5,
               left + w - 13.0, top + h - 7.0, left + 13.0, top + h - 7.0))
    return " ".join([body, window, reel_l, reel_r, foot])


def document(shape, fill):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
            '<circle cx="%g" cy="%g" r="%g" fill="none"/>\n'
            '<path fill="%s" fill-rule="evenodd" d="%s"/>\n</svg>\n'
            % (SIZE, SIZE, SIZE, SIZE, C, C, C, fill, shape))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    images = {
        "Waiting_Icon.svg": document(cassette(), "#ddd"),
        "Waiting_Arc_Outer.svg": document(half_ring(44.46, 49.46, 10.5), "#7f7f7f"),
        "Waiting_Arc_Middle.svg": document(half_ring(36.06, 41.06, 3.0), "#545454"),
        "Waiting_Arc_Inner.svg": document(half_ring(27.65, 32.65, 7.5), "#353535"),
    }
    for name, text in images.items():
        with open(os.path.join(args.out, name), "w", encoding="ascii") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
