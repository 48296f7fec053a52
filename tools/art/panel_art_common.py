"""Shared helpers of the product panel's art scripts: SVG documents, path shapes, the panel's
colours and rasterising with rsvg-convert.

Angles are in degrees, measured clockwise from 12 o'clock, as the knobs turn. Every SVG that is
drawn fitted into a control carries an unfilled rectangle over its whole view box, because the
drawing code fits a drawable by the bounds of its shapes: with the rectangle those bounds are
the view box, so every state of a control lines up with its siblings. Masks instead carry two
unfilled 1 x 1 squares in opposite corners (a full rectangle would become part of the mask).
"""

import math
import os
import subprocess

# Panel colours.
PANEL = "#1a1a1a"
CAPTION = "#c0b6c4"
TAPE1 = "#50ceae"
TAPE2 = "#3e9acc"
TAPE1_ACCENT = "#106e80"
TAPE2_ACCENT = "#2f84b1"

# Knob sweep (radians 3.8 to 8.66) in degrees clockwise from 12 o'clock.
SWEEP_START = math.degrees(3.8)
SWEEP_END = math.degrees(8.66)


def fmt(value):
    """A coordinate with at most three decimals and no trailing zeros."""
    text = "%.3f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def document(width, height, body, frame=True):
    """An SVG document whose size equals its view box (0, 0, width, height)."""
    w, h = fmt(width), fmt(height)
    frame_rect = ('<rect x="0" y="0" width="%s" height="%s" fill="none"/>\n' % (w, h)) if frame else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
            '%s%s</svg>\n' % (w, h, w, h, frame_rect, body))


def mask_document(width, height, shape_path):
    """A mask: its shape in one even-odd path plus the two unfilled corner squares that make
    its outline span the whole canvas."""
    corners = ('<rect x="0" y="0" width="1" height="1" fill="none"/>\n'
               '<rect x="%s" y="%s" width="1" height="1" fill="none"/>\n'
               % (fmt(width - 1), fmt(height - 1)))
    body = corners + '<path fill="#000" fill-rule="evenodd" d="%s"/>\n' % shape_path
    return document(width, height, body, frame=False)


def write(out_dir, name, text):
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, name), "w", encoding="ascii") as f:
        f.write(text)


def rasterise(rsvg, svg_file, png_file, width, height):
    """Renders an SVG file to a PNG of exactly width x height pixels."""
    subprocess.run([rsvg, "-w", str(width), "-h", str(height), "-o", png_file, svg_file],
                   check=True)


def polar(cx, cy, radius, degrees):
    a = math.radians(degrees)
    return cx + radius * math.sin(a), cy - radius * math.cos(a)


def circle(cx, cy, r, clockwise=True):
    """A closed circle contour; the direction decides whether it cuts a hole under non-zero."""
    sweep = 1 if clockwise else 0
    return ("M%s %s A%s %s 0 1 %d %s %s A%s %s 0 1 %d %s %s Z"
            % (fmt(cx - r), fmt(cy), fmt(r), fmt(r), sweep, fmt(cx + r), fmt(cy),
               fmt(r), fmt(r), sweep, fmt(cx - r), fmt(cy)))


def ellipse_curves(cx, cy, r):
    """A circle as the four cubic curves a <circle> element is drawn with (so it draws the same),
    starting at the top and running clockwise."""
    k = r * 0.55228475
    points = [(cx, cy - r),
              (cx + k, cy - r), (cx + r, cy - k), (cx + r, cy),
              (cx + r, cy + k), (cx + k, cy + r), (cx, cy + r),
              (cx - k, cy + r), (cx - r, cy + k), (cx - r, cy),
              (cx - r, cy - k), (cx - k, cy - r), (cx, cy - r)]
    text = "M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(1, 13, 3):
        text += " C" + " ".join("%s %s" % (fmt(x), fmt(y)) for x, y in points[i:i + 3])
    return text + " Z"


def ring(cx, cy, r_in, r_out):
    """A full ring as an outer and a reversed inner contour."""
    return circle(cx, cy, r_out) + " " + circle(cx, cy, r_in, clockwise=False)


def rounded_rect(x, y, w, h, r, clockwise=True):
    r = min(r, w / 2, h / 2)
    if clockwise:
        return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s "
                "V%s A%s %s 0 0 1 %s %s Z"
                % (fmt(x + r), fmt(y), fmt(x + w - r), fmt(r), fmt(r), fmt(x + w), fmt(y + r),
                   fmt(y + h - r), fmt(r), fmt(r), fmt(x + w - r), fmt(y + h),
                   fmt(x + r), fmt(r), fmt(r), fmt(x), fmt(y + h - r),
                   fmt(y + r), fmt(r), fmt(r), fmt(x + r), fmt(y)))
    return ("M%s %s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 0 %s %s H%s A%s %s 0 0 0 %s %s "
            "V%s A%s %s 0 0 0 %s %s Z"
            % (fmt(x + r), fmt(y), fmt(r), fmt(r), fmt(x), fmt(y + r), fmt(y + h - r),
               fmt(r), fmt(r), fmt(x + r), fmt(y + h), fmt(x + w - r), fmt(r), fmt(r),
               fmt(x + w), fmt(y + h - r), fmt(y + r), fmt(r), fmt(r), fmt(x + w - r), fmt(y)))


def arc_band(cx, cy, r_in, r_out, start, end):
    """A band between two radii from angle start to angle end (clockwise), with round ends."""
    cap = (r_out - r_in) / 2
    large = 1 if (end - start) % 360 > 180 else 0
    o0, o1 = polar(cx, cy, r_out, start), polar(cx, cy, r_out, end)
    i0, i1 = polar(cx, cy, r_in, start), polar(cx, cy, r_in, end)
    return ("M%s %s A%s %s 0 %d 1 %s %s A%s %s 0 0 1 %s %s A%s %s 0 %d 0 %s %s "
            "A%s %s 0 0 1 %s %s Z"
            % (fmt(o0[0]), fmt(o0[1]), fmt(r_out), fmt(r_out), large, fmt(o1[0]), fmt(o1[1]),
               fmt(cap), fmt(cap), fmt(i1[0]), fmt(i1[1]),
               fmt(r_in), fmt(r_in), large, fmt(i0[0]), fmt(i0[1]),
               fmt(cap), fmt(cap), fmt(o0[0]), fmt(o0[1])))


def arc_line(cx, cy, r, start, end):
    """An open arc of radius r from angle start to angle end (clockwise), for strokes."""
    p0, p1 = polar(cx, cy, r, start), polar(cx, cy, r, end)
    large = 1 if (end - start) % 360 > 180 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (fmt(p0[0]), fmt(p0[1]), fmt(r), fmt(r), large,
                                           fmt(p1[0]), fmt(p1[1]))


def radial_gradient(gid, stops, cx="50%", cy="50%", r="50%", fx=None, fy=None):
    """stops: (offset, colour, opacity) triples."""
    focus = ""
    if fx is not None:
        focus = ' fx="%s" fy="%s"' % (fx, fy)
    body = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, fmt(a))
                   for o, c, a in stops)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>\n' % (
        gid, cx, cy, r, focus, body)


def linear_gradient(gid, stops, x1="0", y1="0", x2="0", y2="1", user_space=False):
    """stops: (offset, colour, opacity) triples. With user_space the end points are in the
    drawing's units (needed for strokes of straight lines, whose bounding box is flat)."""
    body = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, fmt(a))
                   for o, c, a in stops)
    units = ' gradientUnits="userSpaceOnUse"' if user_space else ""
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>\n'
            % (gid, x1, y1, x2, y2, units, body))


def mix(colour_a, colour_b, t):
    """Linear blend of two #rrggbb colours; t = 0 gives a, 1 gives b."""
    a = [int(colour_a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(colour_b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def glow_strokes(d, colour, width, layers=((5.0, 0.06), (3.2, 0.12), (1.9, 0.25)),
                 extra=""):
    """A soft glow for renderers without filters: wide faint strokes under the line itself."""
    out = []
    for factor, opacity in layers:
        out.append('<path d="%s" fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s" '
                   'stroke-linecap="round" stroke-linejoin="round"%s/>\n'
                   % (d, colour, fmt(opacity), fmt(width * factor), extra))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
               'stroke-linejoin="round"%s/>\n' % (d, colour, fmt(width), extra))
    return "".join(out)
