#!/usr/bin/env python3
"""Draws the art of the notification views: bubble, bell, cards, buttons, panel parts.

Writes one SVG per image into the output folder (and DefaultPicture.svg, the 48 x 48 picture
a card shows when its notification has none; the build rasterises it). The looks follow the
product panel: dark matte surfaces and thin grey outlines, with blue accents for what the user
acts on (bubble, hover outline, unread dot, buttons, smiley). Button lettering is set
in the notification font (Inter Medium from Debian's fonts-inter) and turned into outlines
here, one path per letter, so the art needs no font at run time.

Every image keeps its drawable bounds equal to its canvas (the views take their aspect ratios
from those bounds): outlines are inset by half their width, and images whose shape does not
reach the canvas edges carry an invisible frame rectangle.
"""

import argparse
import os
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

BLUE = "#2F71F1"          # bubble, smiley, default picture's emblem
BLUE_BRIGHT = "#366FF5"   # hover outline top, Clear All lettering, Open Manual pressed
BLUE_DEEP = "#3E40F5"     # hover outline and unread dot bottom
BLUE_VIOLET = "#4645F3"   # Open Manual fill top, Clear All outline
BLUE_PALE = "#7BA3FF"     # Open Manual hover outline top, Clear All pressed
WHITE = "#FEFEFF"

FONT = None


def load_font(path):
    global FONT
    FONT = TTFont(path)


def text_paths(text, size, x, baseline, fill, centre=False):
    """The text as filled outlines, one path per visible letter; (x, baseline) is the start of
    the text (its centre when `centre`)."""
    glyph_set = FONT.getGlyphSet()
    cmap = FONT.getBestCmap()
    scale = size / FONT["head"].unitsPerEm
    names = [cmap[ord(c)] for c in text]
    width = sum(glyph_set[n].width for n in names) * scale
    pen_x = x - width / 2 if centre else x
    paths = []
    for name in names:
        pen = SVGPathPen(glyph_set)
        glyph_set[name].draw(TransformPen(pen, (scale, 0, 0, -scale, pen_x, baseline)))
        commands = pen.getCommands()
        if commands:
            paths.append('<path fill="%s" d="%s"/>' % (fill, commands))
        pen_x += glyph_set[name].width * scale
    return "\n".join(paths)


def text_width(text, size):
    glyph_set = FONT.getGlyphSet()
    cmap = FONT.getBestCmap()
    return sum(glyph_set[cmap[ord(c)]].width for c in text) * size / FONT["head"].unitsPerEm


def svg(width, height, body, defs=""):
    defs_block = "<defs>\n%s\n</defs>\n" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
            '%s%s\n</svg>\n' % (width, height, width, height, defs_block, body))


def frame(width, height):
    """An invisible rectangle that keeps the drawable's bounds equal to the canvas."""
    return '<rect x="0" y="0" width="%g" height="%g" fill="none"/>' % (width, height)


def vertical_gradient(gid, top, bottom, y0, y1):
    return ('<linearGradient id="%s" x1="0" y1="%g" x2="0" y2="%g" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (gid, y0, y1, top, bottom))


# --- bubble and bell -------------------------------------------------------------------------

def bubble():
    # A rounded body from y 13.5 to the bottom with a rounded tip rising from the middle of the
    # top edge to y 0.4, pointing up at the logo; one flat filled path. A frame keeps the art's
    # bounds at 90 x 75.
    inset = 0.0
    r = 12.0
    top, bottom, left, right = 13.5 + inset, 75.0 - inset, inset, 90.0 - inset
    tip = 0.4 + inset
    d = ("M%g %g H38 C41 %g 42.2 %g 43.6 %g C44.4 %g 45.6 %g 46.4 %g C47.8 %g 49 %g 52 %g "
         "H%g Q%g %g %g %g V%g Q%g %g %g %g H%g Q%g %g %g %g V%g Q%g %g %g %gZ"
         % (left + r, top, top, tip + 1.8, tip + 0.5, tip - 0.2, tip - 0.2, tip + 0.5, tip + 1.8, top, top,
            right - r, right, top, right, top + r,
            bottom - r, right, bottom, right - r, bottom,
            left + r, left, bottom, left, bottom - r,
            top + r, left, top, left + r, top))
    body = frame(90, 75) + "\n" + '<path fill="%s" d="%s"/>' % (BLUE, d)
    return svg(90, 75, body)


def bell():
    # Bell outline (a dome with a flared rim) and the clapper under it, inside the
    # 25.63 x 32.1632 box at (0.832031, 0.737549).
    dome = ("M13.65 0.74 C14.9 0.74 15.8 1.6 15.8 2.8 V3.6 C20.4 4.6 23.3 8.5 23.3 13.4 V20.2 "
            "C23.3 21.9 24.2 23.3 25.6 24.3 C26.5 25 26.46 26.9 25.2 26.9 H2.1 C0.84 26.9 0.8 25 1.7 24.3 "
            "C3.1 23.3 4.0 21.9 4.0 20.2 V13.4 C4.0 8.5 6.9 4.6 11.5 3.6 V2.8 C11.5 1.6 12.4 0.74 13.65 0.74Z")
    clapper = "M9.6 28.4 H17.7 C17.4 30.9 15.7 32.9 13.65 32.9 C11.6 32.9 9.9 30.9 9.6 28.4Z"
    body = (frame(27, 33) + "\n"
            '<path fill="#E7E7E7" d="%s"/>\n<path fill="#E7E7E7" d="%s"/>' % (dome, clapper))
    return svg(27, 33, body)


# --- cards -----------------------------------------------------------------------------------

def card(hover):
    if not hover:
        body = ('<rect x="0.5" y="0.5" width="643" height="151" rx="11.5" fill="#212123" '
                'stroke="#2F2F33" stroke-width="1"/>')
        return svg(644, 152, body)
    defs = vertical_gradient("edge", BLUE_BRIGHT, BLUE_DEEP, 0, 152)
    body = ('<rect x="1" y="1" width="642" height="150" rx="11" fill="#202022" '
            'stroke="url(#edge)" stroke-width="2"/>')
    return svg(644, 152, body, defs)


def unread_dot():
    defs = vertical_gradient("dot", "#5354F6", BLUE_DEEP, 0, 12)
    return svg(12, 12, '<circle cx="6" cy="6" r="6" fill="url(#dot)"/>', defs)


def dismiss(outline, lettering):
    body = ('<rect x="1" y="1" width="96" height="37" rx="8" fill="none" stroke="%s" stroke-width="2"/>\n'
            % outline) + text_paths("Dismiss", 16, 49, 25, lettering, centre=True)
    return svg(98, 39, body)


def default_picture():
    # A dark rounded tile with a blue bowl-shaped emblem: the picture of a notification that has
    # none. The bowl is a half disc under a rim, standing on a small foot.
    defs = (vertical_gradient("tile", "#2a2a2e", "#19191b", 0, 48) +
            vertical_gradient("bowl", BLUE_BRIGHT, BLUE_DEEP, 20, 36))
    body = ('<rect x="0.5" y="0.5" width="47" height="47" rx="10" fill="url(#tile)" stroke="#38383d"/>\n'
            '<path fill="url(#bowl)" d="M10 21.5 H38 C38 29.6 31.7 35 24 35 C16.3 35 10 29.6 10 21.5Z"/>\n'
            '<rect x="8.5" y="18.6" width="31" height="2.6" rx="1.3" fill="%s"/>\n'
            '<rect x="18.5" y="35.8" width="11" height="2.6" rx="1.3" fill="%s"/>'
            % (BLUE, BLUE_DEEP))
    return svg(48, 48, body, defs)


# --- panel parts -----------------------------------------------------------------------------

def cap(left):
    # Straight side at the panel's middle, rounded corners (radius 13) at the outer side.
    if left:
        d = "M22 0 V501 H13 Q0 501 0 488 V13 Q0 0 13 0Z"
    else:
        d = "M0 0 V501 H9 Q22 501 22 488 V13 Q22 0 9 0Z"
    return svg(22, 501, '<path fill="#161617" d="%s"/>' % d)


def divider():
    return svg(695, 1, '<path fill="none" stroke="#3D3D3D" stroke-width="2" d="M695 0 H-1"/>')


def close(outline, cross):
    d = ("M8.9 8 L15 14.1 L21.1 8 L22 8.9 L15.9 15 L22 21.1 L21.1 22 L15 15.9 L8.9 22 L8 21.1 "
         "L14.1 15 L8 8.9Z")
    body = ('<rect x="0.5" y="0.5" width="29" height="29" rx="5.5" fill="#1c1c1e" stroke="%s"/>\n'
            '<path fill="%s" fill-rule="evenodd" d="%s"/>' % (outline, cross, d))
    return svg(30, 30, body)


def manual(state):
    icon = ('<path fill="none" stroke="%s" stroke-width="2.02105" stroke-linecap="round" '
            'stroke-linejoin="round" d="M14 10 H25 L31.2 16.2 V32 H14Z M25 10 V16.2 H31.2 '
            'M18 21.5 H27.2 M18 25.3 H27.2 M18 29 H23.5"/>' % WHITE)
    words = text_paths("Open Manual", 16.5, 38, 27.2, WHITE)
    if state == "down":
        defs = ""
        plate = '<rect x="0" y="0" width="172" height="43" rx="9" fill="%s"/>' % BLUE_BRIGHT
    else:
        edge_top, edge_bottom = (("#5B5AF5", "#2B32E3") if state == "normal" else (BLUE_PALE, BLUE_BRIGHT))
        defs = (vertical_gradient("fill", BLUE_VIOLET, "#2E34E1", 0, 43) + "\n" +
                vertical_gradient("edge", edge_top, edge_bottom, 0, 43))
        plate = ('<rect x="0.5" y="0.5" width="171" height="42" rx="8.5" fill="url(#fill)" '
                 'stroke="url(#edge)" stroke-width="1"/>')
    return svg(172, 43, plate + "\n" + icon + "\n" + words, defs)


def clear_all(outline, lettering):
    body = ('<rect x="1" y="1" width="127" height="41" rx="8" fill="none" stroke="%s" stroke-width="2"/>\n'
            % outline) + text_paths("Clear All", 16.5, 64.5, 27.2, lettering, centre=True)
    return svg(129, 43, body)


def smiley():
    # Two round eyes in the upper corners (y 0 to 29), a wide smile across the lower half.
    smile = ("M4 44 C4 41.8 5.8 40.4 8 40.6 L10.4 40.9 C12.4 41.1 13.7 42.6 14.2 44.5 "
             "C17 56.7 31.6 68.4 49 68.4 C66.4 68.4 81 56.7 83.8 44.5 C84.3 42.6 85.6 41.1 87.6 40.9 "
             "L90 40.6 C92.2 40.4 94 41.8 94 44 C91 69.4 71.3 89 49 89 C26.7 89 7 69.4 4 44Z")
    body = (frame(98, 89) + "\n"
            '<circle cx="14.5" cy="14.5" r="14.5" fill="%s"/>\n'
            '<circle cx="83.5" cy="14.5" r="14.5" fill="%s"/>\n'
            '<path fill="%s" d="%s"/>' % (BLUE, BLUE, BLUE, smile))
    return svg(98, 89, body)


def counter_frame():
    return svg(48, 36, '<rect x="0.5" y="0.5" width="47" height="35" rx="5.5" fill="none" stroke="#505056"/>')


def images():
    return {
        "Notification_Bubble.svg": bubble(),
        "Notification_Bell.svg": bell(),
        "Notification_Card.svg": card(False),
        "Notification_Card_Hover.svg": card(True),
        "Notification_Dot.svg": unread_dot(),
        "Notification_Dismiss_Normal.svg": dismiss("#383838", "#7E7E7E"),
        "Notification_Dismiss_Hover.svg": dismiss("#9E9999", "#7E7E7E"),
        "Notification_Dismiss_Click.svg": dismiss("#D9D9D9", "#A5A5A5"),
        "Notification_Cap_Left.svg": cap(True),
        "Notification_Cap_Right.svg": cap(False),
        "Notification_Divider.svg": divider(),
        "Notification_Close_Normal.svg": close("#2F2F32", "#414453"),
        "Notification_Close_Hover.svg": close("#9E9999", "#9E9E9E"),
        "Notification_Close_Click.svg": close("#535353", "#7E7E7E"),
        "Notification_Manual_Normal.svg": manual("normal"),
        "Notification_Manual_Hover.svg": manual("over"),
        "Notification_Manual_Click.svg": manual("down"),
        "Notification_ClearAll_Normal.svg": clear_all(BLUE_VIOLET, BLUE_BRIGHT),
        "Notification_ClearAll_Hover.svg": clear_all(BLUE_BRIGHT, BLUE_BRIGHT),
        "Notification_ClearAll_Click.svg": clear_all(BLUE_PALE, BLUE_PALE),
        "Notification_Smiley.svg": smiley(),
        "Notification_Counter.svg": counter_frame(),
        "DefaultPicture.svg": default_picture(),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--font", required=True, help="the lettering's font (Inter Medium)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    load_font(args.font)
    for name, text in images().items():
        with open(os.path.join(args.out, name), "w", encoding="ascii") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
