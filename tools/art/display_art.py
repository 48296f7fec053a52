#!/usr/bin/env python3
"""Draws the visualiser screen's art.

    Display_BG.svg / .png     1050 x 613  the screen: a matte bezel, a header strip with the
                                          two tape marks (I in tape 1's teal, II in tape 2's
                                          blue), and a dark recessed screen with a faint grid
                                          whose centre lines follow the two lane bands
    Display_Glanz.svg / .png  1049 x 606  the glass: a soft diagonal highlight and a thin rim
                                          light, mostly transparent, drawn over the traces
    DisplayBG_Drellow_Fallback.svg        a light vector version of the screen (bezel, screen,
                                          centre lines) on the same view box as the background

The lanes are drawn by the display into the frame x 1 % .. 99 % of the width and y from
0.07 W + 0.05 H to H - 0.07 W + 0.05 H, so the screen recess covers that frame with a small
margin, and the grid's centre lines sit at the middles of the two bands (the upper band is the
top 47 % of the frame, the lower one starts at 53 %).
"""

import argparse
import os
import subprocess
import sys

BG_W, BG_H = 1050, 613
GLOSS_W, GLOSS_H = 1049, 606

TAPE1 = "#50ceae"
TAPE2 = "#3e9acc"
TAPE1_DARK = "#106e80"
TAPE2_DARK = "#2f84b1"


def frame(w, h):
    """The lanes' frame in the art's pixels: (x, y, width, height)."""
    x = 0.01 * w
    y = 0.07 * w + 0.05 * h
    return x, y, w - 0.02 * w, h - 0.14 * w


def rounded(x, y, w, h, r):
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" ry="%.2f"' % (x, y, w, h, r, r)


def grid_lines(fx, fy, fw, fh):
    """Faint divisions: 16 columns, 4 rows per band, and brighter band centre lines."""
    out = []
    for i in range(1, 16):
        x = fx + fw * i / 16.0
        opacity = 0.075 if i % 4 == 0 else 0.04
        out.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#d8e6e2" stroke-opacity="%.3f" '
                   'stroke-width="1"/>' % (x, fy + 2, x, fy + fh - 2, opacity))
    bands = [(0.0, 0.47), (0.53, 1.0)]
    for top, bottom in bands:
        y0, y1 = fy + fh * top, fy + fh * bottom
        for j in range(1, 4):
            y = y0 + (y1 - y0) * j / 4.0
            centre = j == 2
            out.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#d8e6e2" stroke-opacity="%.3f" '
                       'stroke-width="%s"/>' % (fx + 2, y, fx + fw - 2, y, 0.11 if centre else 0.04,
                                                "1.4" if centre else "1"))
        # small ticks along the centre line
        yc = (y0 + y1) / 2.0
        for i in range(1, 80):
            x = fx + fw * i / 80.0
            out.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#d8e6e2" stroke-opacity="0.09" '
                       'stroke-width="1"/>' % (x, yc - 3, x, yc + 3))
    # the gap between the bands
    gy = fy + fh * 0.5
    out.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#000000" stroke-opacity="0.55" '
               'stroke-width="%.2f"/>' % (fx, gy, fx + fw, gy, fh * 0.05))
    out.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#ffffff" stroke-opacity="0.05" '
               'stroke-width="1"/>' % (fx + 4, gy, fx + fw - 4, gy))
    return "\n  ".join(out)


def tape_mark(cx, cy, colour, dark, bars):
    """A pill in the tape's colour with one or two engraved bars (the Roman numeral)."""
    w, h = 58.0, 26.0
    parts = ['<g>',
             rounded(cx - w / 2 - 2, cy - h / 2 - 2, w + 4, h + 4, (h + 4) / 2) + ' fill="#0b0b0b"/>',
             rounded(cx - w / 2, cy - h / 2, w, h, h / 2) + ' fill="url(#pill_%s)"/>' % bars]
    gap = 10.0
    for i in range(bars):
        bx = cx + (i - (bars - 1) / 2.0) * gap
        parts.append('<rect x="%.2f" y="%.2f" width="4.5" height="14" rx="1.2" fill="#0e1412" fill-opacity="0.85"/>'
                     % (bx - 2.25, cy - 7))
    parts.append('</g>')
    return "".join(parts), ('<linearGradient id="pill_%d" x1="0" y1="0" x2="0" y2="1">'
                            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
                            % (bars, colour, dark))


def background_svg():
    w, h = BG_W, BG_H
    fx, fy, fw, fh = frame(w, h)
    sx, sy, sw, sh = fx - 4, fy - 8, fw + 8, fh + 14
    mark1, grad1 = tape_mark(52, 50, TAPE1, TAPE1_DARK, 1)
    mark2, grad2 = tape_mark(122, 50, TAPE2, TAPE2_DARK, 2)
    vents = "".join('<rect x="%.2f" y="41" width="5" height="18" rx="2.5" fill="#0c0c0c"/>'
                    '<rect x="%.2f" y="42" width="5" height="17" rx="2.5" fill="#2a2a2a" fill-opacity="0.6"/>'
                    % (w - 60 - i * 13, w - 60 - i * 13) for i in range(6))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
 <defs>
  <linearGradient id="bezel" x1="0" y1="0" x2="0" y2="1">
   <stop offset="0" stop-color="#2b2b2b"/><stop offset="0.5" stop-color="#202020"/><stop offset="1" stop-color="#171717"/>
  </linearGradient>
  <linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">
   <stop offset="0" stop-color="#4a4a4a"/><stop offset="1" stop-color="#101010"/>
  </linearGradient>
  <radialGradient id="screen" cx="0.5" cy="0.45" r="0.75">
   <stop offset="0" stop-color="#0d1514"/><stop offset="0.7" stop-color="#080c0c"/><stop offset="1" stop-color="#030505"/>
  </radialGradient>
  <linearGradient id="inner_shadow" x1="0" y1="0" x2="0" y2="1">
   <stop offset="0" stop-color="#000000" stop-opacity="0.7"/><stop offset="0.06" stop-color="#000000" stop-opacity="0"/>
  </linearGradient>
  {grad1}
  {grad2}
 </defs>
 {rounded(1, 1, w - 2, h - 2, 22)} fill="url(#rim)"/>
 {rounded(3, 3, w - 6, h - 6, 20)} fill="url(#bezel)"/>
 <line x1="24" y1="84" x2="{w - 24}" y2="84" stroke="#0c0c0c" stroke-width="2"/>
 <line x1="24" y1="86" x2="{w - 24}" y2="86" stroke="#3a3a3a" stroke-opacity="0.6" stroke-width="1"/>
 {mark1}
 {mark2}
 {vents}
 {rounded(sx - 3, sy - 3, sw + 6, sh + 6, 14)} fill="#050505"/>
 {rounded(sx - 1, sy - 1, sw + 2, sh + 2, 13)} fill="#3a3a3a" fill-opacity="0.35"/>
 {rounded(sx, sy, sw, sh, 12)} fill="url(#screen)"/>
 {grid_lines(fx, fy, fw, fh)}
 {rounded(sx, sy, sw, sh, 12)} fill="url(#inner_shadow)"/>
</svg>
'''


def gloss_svg():
    w, h = GLOSS_W, GLOSS_H
    fx, fy, fw, fh = frame(w, h)
    sx, sy, sw, sh = fx - 4, fy - 8, fw + 8, fh + 14
    # A broad diagonal sheen over the upper left of the screen, fading out towards the middle.
    sheen = ("M{x0:.2f} {y0:.2f} H{x1:.2f} C{c1x:.2f} {c1y:.2f} {c2x:.2f} {c2y:.2f} {x2:.2f} {y2:.2f} "
             "V{y0:.2f} Z").format(x0=sx + 12, y0=sy + 2, x1=sx + sw * 0.62,
                                   c1x=sx + sw * 0.45, c1y=sy + sh * 0.25, c2x=sx + sw * 0.2, c2y=sy + sh * 0.45,
                                   x2=sx + 12, y2=sy + sh * 0.62)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
 <defs>
  <linearGradient id="sheen" x1="0" y1="0" x2="1" y2="1">
   <stop offset="0" stop-color="#ffffff" stop-opacity="0.14"/>
   <stop offset="0.55" stop-color="#ffffff" stop-opacity="0.045"/>
   <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
  </linearGradient>
  <linearGradient id="rimlight" x1="0" y1="0" x2="1" y2="0">
   <stop offset="0" stop-color="#ffffff" stop-opacity="0"/>
   <stop offset="0.3" stop-color="#ffffff" stop-opacity="0.22"/>
   <stop offset="0.7" stop-color="#ffffff" stop-opacity="0.12"/>
   <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
  </linearGradient>
  <filter id="soft" x="-0.2" y="-0.2" width="1.4" height="1.4"><feGaussianBlur stdDeviation="22"/></filter>
  <clipPath id="glass">{rounded(sx, sy, sw, sh, 12)}/></clipPath>
 </defs>
 <g clip-path="url(#glass)">
  <path d="{sheen}" fill="url(#sheen)" filter="url(#soft)"/>
 </g>
 <line x1="{sx + 20:.2f}" y1="{sy + 1.5:.2f}" x2="{sx + sw - 20:.2f}" y2="{sy + 1.5:.2f}" stroke="url(#rimlight)" stroke-width="1.5"/>
</svg>
'''


def fallback_svg():
    w, h = BG_W, BG_H
    fx, fy, fw, fh = frame(w, h)
    sx, sy, sw, sh = fx - 4, fy - 8, fw + 8, fh + 14
    lines = []
    for top, bottom in [(0.0, 0.47), (0.53, 1.0)]:
        yc = fy + fh * (top + bottom) / 2.0
        lines.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#d8e6e2" stroke-opacity="0.12" '
                     'stroke-width="1.4"/>' % (fx + 2, yc, fx + fw - 2, yc))
    for i in range(1, 4):
        x = fx + fw * i / 4.0
        lines.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#d8e6e2" stroke-opacity="0.06" '
                     'stroke-width="1"/>' % (x, fy + 2, x, fy + fh - 2))
    joined = "\n ".join(lines)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
 {rounded(1, 1, w - 2, h - 2, 22)} fill="#1f1f1f" stroke="#3a3a3a" stroke-width="2"/>
 {rounded(30, 37, 58, 26, 13)} fill="{TAPE1}"/>
 {rounded(100, 37, 58, 26, 13)} fill="{TAPE2}"/>
 {rounded(sx, sy, sw, sh, 12)} fill="#070b0b" stroke="#050505" stroke-width="3"/>
 {joined}
</svg>
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the SVG and PNG files")
    parser.add_argument("--rsvg", help="path of rsvg-convert; PNGs are made when given")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    files = {
        "Display_BG": (background_svg(), BG_W, BG_H),
        "Display_Glanz": (gloss_svg(), GLOSS_W, GLOSS_H),
        "DisplayBG_Drellow_Fallback": (fallback_svg(), None, None),
    }
    for name, (svg, w, h) in files.items():
        path = os.path.join(args.out, name + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg)
        if args.rsvg and w is not None:
            subprocess.run([args.rsvg, "-w", str(w), "-h", str(h), "-f", "png",
                            "-o", os.path.join(args.out, name + ".png"), path], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
