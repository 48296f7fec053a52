#!/usr/bin/env python3
"""Draws the images of the window-size selector.

Radio images (23 x 23, all #d0d0d0): a ring of radii 10.5 to 11.5 round (11.5, 11.5) and a
centre dot whose radius depends on the state:

    WindowSize_Radio_Off_Normal.svg   ring only
    WindowSize_Radio_Off_Over.svg     dot 3.5
    WindowSize_Radio_Off_Down.svg     dot 4.99
    WindowSize_Radio_On_Normal.svg    dot 7.5
    WindowSize_Radio_On_Over.svg      dot 4.99
    WindowSize_Radio_On_Down.svg      dot 3.5

Box images (77 x 29): a rounded frame one unit wide (corner radii 7 outside, 6 inside) and a
chevron near the right end:

    WindowSize_Box_Normal.svg   #a8a8a8, apex up    (normal and disabled)
    WindowSize_Box_Over.svg     #e0e0e0, apex up    (mouse over)
    WindowSize_Box_Down.svg     #e0e0e0, apex down  (pressed or list open)

Holes are drawn as contours that run the other way round, so the shapes are the same under
either fill rule.
"""

import argparse
import os
import sys

RADIO_COLOUR = "#d0d0d0"


def circle(cx, cy, r, clockwise=True):
    sweep = 1 if clockwise else 0
    return ("M%.3f %.3f A%.3f %.3f 0 1 %d %.3f %.3f A%.3f %.3f 0 1 %d %.3f %.3f Z"
            % (cx - r, cy, r, r, sweep, cx + r, cy, r, r, sweep, cx - r, cy))


def rounded_rect(x, y, w, h, r):
    """Clockwise contour of a rounded rectangle."""
    return ("M%.3f %.3f H%.3f A%.3f %.3f 0 0 1 %.3f %.3f V%.3f A%.3f %.3f 0 0 1 %.3f %.3f "
            "H%.3f A%.3f %.3f 0 0 1 %.3f %.3f V%.3f A%.3f %.3f 0 0 1 %.3f %.3f Z"
            % (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
               x + r, r, r, x, y + h - r, y + r, r, r, x + r, y))


def rounded_rect_reversed(x, y, w, h, r):
    """The same rectangle, counter-clockwise (a hole)."""
    return ("M%.3f %.3f A%.3f %.3f 0 0 0 %.3f %.3f V%.3f A%.3f %.3f 0 0 0 %.3f %.3f "
            "H%.3f A%.3f %.3f 0 0 0 %.3f %.3f V%.3f A%.3f %.3f 0 0 0 %.3f %.3f Z"
            % (x + r, y, r, r, x, y + r, y + h - r, r, r, x + r, y + h,
               x + w - r, r, r, x + w, y + h - r, y + r, r, r, x + w - r, y))


def radio(dot_radius):
    ring = circle(11.5, 11.5, 11.5) + " " + circle(11.5, 11.5, 10.5, clockwise=False)
    dot = ""
    if dot_radius > 0:
        dot = '\n<path fill="%s" d="%s"/>' % (RADIO_COLOUR, circle(11.5, 11.5, dot_radius))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="23" height="23" viewBox="0 0 23 23">\n'
            '<path fill="%s" fill-rule="evenodd" d="%s"/>%s\n</svg>\n' % (RADIO_COLOUR, ring, dot))


def box(colour, apex_up):
    frame = rounded_rect(0, 0, 77, 29, 7) + " " + rounded_rect_reversed(1, 1, 75, 27, 6)
    # Centre line of the chevron; the round caps of the 1.25 wide stroke reach 0.625 further,
    # so the arms span x 57.4 to 68.5 and y 12.3 to 19.2 with the apex at x 62.95.
    top, bottom = 12.925, 18.575
    if apex_up:
        points = "58.025,%.3f 62.95,%.3f 67.875,%.3f" % (bottom, top, bottom)
    else:
        points = "58.025,%.3f 62.95,%.3f 67.875,%.3f" % (top, bottom, top)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="77" height="29" viewBox="0 0 77 29">\n'
            '<path fill="%s" fill-rule="evenodd" d="%s"/>\n'
            '<polyline fill="none" stroke="%s" stroke-width="1.25" stroke-linecap="round" '
            'stroke-linejoin="round" points="%s"/>\n</svg>\n' % (colour, frame, colour, points))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    images = {
        "WindowSize_Radio_Off_Normal.svg": radio(0),
        "WindowSize_Radio_Off_Over.svg": radio(3.5),
        "WindowSize_Radio_Off_Down.svg": radio(4.99),
        "WindowSize_Radio_On_Normal.svg": radio(7.5),
        "WindowSize_Radio_On_Over.svg": radio(4.99),
        "WindowSize_Radio_On_Down.svg": radio(3.5),
        "WindowSize_Box_Normal.svg": box("#a8a8a8", True),
        "WindowSize_Box_Over.svg": box("#e0e0e0", True),
        "WindowSize_Box_Down.svg": box("#e0e0e0", False),
    }
    for name, text in images.items():
        with open(os.path.join(args.out, name), "w", encoding="ascii") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
