#!/usr/bin/env python3
"""Draws the product panel's background and rasterises it to Background.png (3257 x 1324), and
reduces that image to Background_Reduced.png, the size an editor of the default size draws it at.

The panel is designed on a grid of 1628 x 662 units; the background is drawn on a view box of
1628.5 x 662 units, so that the 3257 x 1324 pixel image is exactly two pixels per unit and
the recesses sit under the controls the panel places on the grid. The control names and
values are drawn by the panel itself, so the background holds no text but the small stereo
marks of the Spread control.

Layers: a matte panel lit softly from above, the header strip with the preset bar's slot, the two tape
decks as recessed wells, the screen's bezel, and wells for the controls below.
"""

import argparse
import base64
import os
import sys

import panel_art_common as art
from panel_art_common import fmt

VIEW_W, VIEW_H = 1628.5, 662.0
PIXELS_W, PIXELS_H = 3257, 1324
HEADER_H = 69.0
FONT = "Comfortaa"

# Rectangles of the panel grid (x, y, w, h) that the background is drawn around.
DECKS = ((0.0, 70.0, 535.0, 430.0), (1092.0, 70.0, 535.0, 430.0))
DISPLAY = (553.0, 107.0, 524.0, 303.0)
PRESET_BAR = (431.0, 13.0, 766.0, 42.0)
MIX = (53.0, 572.0, 275.0, 15.0)
FREEZE = (465.0, 571.0, 52.0, 52.0)
FEEDBACK = (599.0, 456.0, 180.0, 180.0)
TIME = (850.0, 456.0, 180.0, 180.0)
TIME_MODE = (1075.0, 531.0, 106.0, 67.0)
SPREAD = (1263.0, 539.0, 356.0, 99.0)
SPEED = ((35.0, 185.0, 470.0, 66.0), (1125.0, 185.0, 470.0, 66.0))


def defs():
    out = "<defs>\n"
    # Inner shadow of a recess: the shape's own alpha, blurred and offset, cut by the shape.
    out += ('<filter id="inset" x="-5%" y="-5%" width="110%" height="110%">'
            '<feOffset dx="0" dy="3" in="SourceAlpha" result="o"/>'
            '<feGaussianBlur in="o" stdDeviation="4" result="b"/>'
            '<feComposite in="SourceAlpha" in2="b" operator="out" result="rim"/>'
            '<feFlood flood-color="#000" flood-opacity="0.85"/>'
            '<feComposite in2="rim" operator="in"/>'
            '</filter>\n')
    out += ('<filter id="soft" x="-10%" y="-10%" width="120%" height="120%">'
            '<feGaussianBlur stdDeviation="6"/></filter>\n')
    out += art.linear_gradient("panel", [("0", "#1d1d1e", 1), ("1", "#171717", 1)])
    out += art.linear_gradient("header", [("0", "#141415", 1), ("1", "#101011", 1)])
    out += art.linear_gradient("well", [("0", "#121213", 1), ("1", "#161617", 1)])
    out += art.linear_gradient("lip", [("0", "#000000", 0.0), ("1", "#ffffff", 0.07)])
    out += art.radial_gradient("light", [("0", "#ffffff", 0.035), ("0.6", "#ffffff", 0.0),
                                         ("1", "#000000", 0.12)], cy="20%", r="85%")
    out += "</defs>\n"
    return out


def recess(d, fill="url(#well)", depth=1.0):
    """A recessed shape: its fill, an inner shadow from the top and a faint lit lower lip."""
    return ('<path d="%s" fill="%s"/>\n'
            '<path d="%s" fill="#000" filter="url(#inset)" opacity="%s"/>\n'
            '<path d="%s" fill="none" stroke="url(#lip)" stroke-width="1.2"/>\n'
            % (d, fill, d, fmt(depth), d))


def rect_path(rect, pad=0.0, radius=8.0):
    x, y, w, h = rect
    return art.rounded_rect(x - pad, y - pad, w + 2 * pad, h + 2 * pad, radius)


def background_svg():
    body = defs()
    body += '<rect width="%s" height="%s" fill="url(#panel)"/>\n' % (fmt(VIEW_W), fmt(VIEW_H))
    # Header strip and its bevel.
    body += '<rect width="%s" height="%s" fill="url(#header)"/>\n' % (fmt(VIEW_W), fmt(HEADER_H))
    body += '<rect y="%s" width="%s" height="1.2" fill="#000" fill-opacity="0.7"/>\n' % (
        fmt(HEADER_H - 1.2), fmt(VIEW_W))
    body += '<rect y="%s" width="%s" height="1" fill="#ffffff" fill-opacity="0.05"/>\n' % (
        fmt(HEADER_H), fmt(VIEW_W))
    body += recess(rect_path(PRESET_BAR, 0, 12.0), depth=0.7)
    # Tape decks.
    for deck in DECKS:
        body += recess(rect_path(deck, -7.0, 24.0))
    for speed in SPEED:
        x, y, w, h = speed
        body += recess(art.rounded_rect(x + 20.0, y + 1.0, w - 40.0, h - 1.0, 14.0), "#0d0d0e", 0.8)
    # Screen bezel.
    body += ('<path d="%s" fill="#0c0c0d"/>\n' % rect_path(DISPLAY, 9.0, 16.0))
    body += recess(rect_path(DISPLAY, 5.0, 13.0), "#08080a")
    # Control wells.
    body += recess(rect_path(MIX, 7.0, 14.5), "#101011", 0.8)
    for rect, pad in ((FREEZE, 1.0), (FEEDBACK, -2.0), (TIME, -2.0)):
        x, y, w, h = rect
        body += recess(art.circle(x + w / 2, y + h / 2, w / 2 + pad), "#121213", 0.8)
    body += recess(rect_path(TIME_MODE, -4.0, 22.0), "#101011", 0.7)
    body += recess(rect_path(SPREAD, -2.0, 20.0), "#121213", 0.8)
    # Stereo marks of the Spread control.
    x, y, w, h = SPREAD
    for mark, mx in (("L", x + 0.01 * w), ("R", x + 0.99 * w)):
        anchor = "start" if mark == "L" else "end"
        body += ('<text x="%s" y="%s" font-family="%s" font-weight="bold" font-size="13" '
                 'fill="#5a5862" text-anchor="%s">%s</text>\n'
                 % (fmt(mx), fmt(y - 4.0), FONT, anchor, mark))
    # Light from above the panel, falling off towards the edges.
    body += '<rect width="%s" height="%s" fill="url(#light)"/>\n' % (fmt(VIEW_W), fmt(VIEW_H))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">\n'
            '%s</svg>\n' % (PIXELS_W, PIXELS_H, fmt(VIEW_W), fmt(VIEW_H), body))


def reduced_size():
    """The background's size in an editor of the default size at one screen pixel per point: the
    editor is 400 high and as wide as the image's proportions give, and the image is fitted into
    it, keeping its proportions."""
    height = 400
    width = int(PIXELS_W / PIXELS_H * height)
    scale = min(width / PIXELS_W, height / PIXELS_H)
    return max(1, round(PIXELS_W * scale)), max(1, round(PIXELS_H * scale))


def reduced_svg(png_file, width, height):
    """An SVG that draws the full-size image stretched over the reduced size: rasterised, the
    reduction of that very image (the full-size image stays what it is reduced from)."""
    with open(png_file, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {PIXELS_W} {PIXELS_H}" preserveAspectRatio="none">'
            f'<image xlink:href="data:image/png;base64,{data}" x="0" y="0" width="{PIXELS_W}" height="{PIXELS_H}" '
            'preserveAspectRatio="none"/></svg>\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()
    art.write(args.work, "Background.svg", background_svg())
    art.rasterise(args.rsvg, os.path.join(args.work, "Background.svg"),
                  os.path.join(args.out, "Background.png"), PIXELS_W, PIXELS_H)
    # The same image reduced ahead of time to the size the editor first draws it at.
    width, height = reduced_size()
    art.write(args.work, "Background_Reduced.svg", reduced_svg(os.path.join(args.out, "Background.png"), width, height))
    art.rasterise(args.rsvg, os.path.join(args.work, "Background_Reduced.svg"),
                  os.path.join(args.out, "Background_Reduced.png"), width, height)
    return 0


if __name__ == "__main__":
    sys.exit(main())
