#!/usr/bin/env python3
"""Draws the switch art of the product panel.

Writes into the output folder:
    Power_{L,R}_{Off,On}_{Normal,Hover,Click}.svg           36.47 x 39.07, tape power buttons
    Reverse_{L,R}_{Off,On}_{Disabled,Normal,Hover,Click}.svg 46.5 x 46.5, tape reverse buttons
    Freeze_{Off,On}_{Normal,Hover,Click}.svg                 59 x 59 (some states smaller)
    Note_{Off,On}_{Normal,Hover,Click}.svg                   106 x 67, the time-mode slide switch
    Freeze_Line_{Off,On}_{Normal,Hover,Click}.svg            92.61 x 36.39 / 92.6 x 36.4
    Note_Line_{Normal,Hover,Click}.svg                       33 x 3

Round buttons share one design: a dark bezel, a cap lit from above that is drawn darker and a
little smaller while pressed, and an icon that is grey while off and glows in the switch's
colour while on.
"""

import argparse
import math
import sys

import panel_art_common as art
from panel_art_common import fmt

ICON_OFF = "#5c5b66"
ICON_OFF_HOVER = "#8d8c99"
FREEZE_LIT = "#e6f4ff"
FREEZE_GLOW = "#8fd3ff"


def round_button(cx, cy, radius, icon, state, lit, uid, ring_colour=None, cap_tint=None):
    """A round push button. state: "normal", "hover", "click" or "disabled".
    icon(colour, glow) returns the icon's SVG; lit says whether the switch is on."""
    pressed = state == "click"
    bezel_r = radius
    cap_r = radius * (0.80 if pressed else 0.83)
    top, bottom = ("#2f2f33", "#1b1b1d")
    if state == "hover":
        top, bottom = ("#3a3a3f", "#202023")
    if pressed:
        top, bottom = ("#161618", "#242427")
    if state == "disabled":
        top, bottom = ("#1e1e20", "#161617")
    if cap_tint is not None:
        top, bottom = art.mix(top, cap_tint, 0.45), art.mix(bottom, cap_tint, 0.35)
    defs = (art.linear_gradient("bz" + uid, [("0", "#050505", 1), ("1", "#2c2c2c", 1)])
            + art.linear_gradient("cp" + uid, [("0", top, 1), ("1", bottom, 1)]))
    body = "<defs>%s</defs>\n" % defs
    # Bezel: a recess whose lower lip catches the light.
    body += '<circle cx="%s" cy="%s" r="%s" fill="url(#bz%s)"/>\n' % (
        fmt(cx), fmt(cy), fmt(bezel_r), uid)
    body += '<circle cx="%s" cy="%s" r="%s" fill="#0b0b0c"/>\n' % (
        fmt(cx), fmt(cy), fmt(bezel_r * 0.9))
    if ring_colour is not None:
        body += ('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s" '
                 'stroke-opacity="0.9"/>\n' % (fmt(cx), fmt(cy), fmt(bezel_r * 0.87), ring_colour,
                                              fmt(radius * 0.06)))
    # Cap with a soft drop shadow while raised.
    if not pressed:
        body += '<circle cx="%s" cy="%s" r="%s" fill="#000" fill-opacity="0.45"/>\n' % (
            fmt(cx), fmt(cy + radius * 0.05), fmt(cap_r))
    body += '<circle cx="%s" cy="%s" r="%s" fill="url(#cp%s)"/>\n' % (
        fmt(cx), fmt(cy), fmt(cap_r), uid)
    rim = "#4a4a50" if not pressed else "#2a2a2e"
    if state == "disabled":
        rim = "#2a2a2c"
    body += ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>\n'
             % (art.arc_line(cx, cy, cap_r - radius * 0.03, -70, 70), rim, fmt(radius * 0.04)))
    body += icon(lit)
    return body


def power_icon(cx, cy, size, colour, glow):
    arc = art.arc_line(cx, cy, size, 38, 322)
    stem = "M%s %s V%s" % (fmt(cx), fmt(cy - size * 1.25), fmt(cy - size * 0.3))
    width = size * 0.34
    if glow:
        return (art.glow_strokes(arc, colour, width, ((3.0, 0.10), (2.0, 0.22)))
                + art.glow_strokes(stem, colour, width, ((3.0, 0.10), (2.0, 0.22))))
    out = ""
    for d in (arc, stem):
        out += ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                'stroke-linecap="round"/>\n' % (d, colour, fmt(width)))
    return out


def power_art(tape_colour, on, state):
    w, h = 36.47, 39.07
    cx, cy = w / 2, h / 2
    if not on:
        colour = {"normal": ICON_OFF, "hover": art.mix(ICON_OFF, tape_colour, 0.55),
                  "click": art.mix(ICON_OFF, tape_colour, 0.8)}[state]
        glow = False
        ring = None
    else:
        colour = {"normal": tape_colour, "hover": art.mix(tape_colour, "#ffffff", 0.35),
                  "click": art.mix(tape_colour, "#000000", 0.2)}[state]
        glow = True
        ring = art.mix(tape_colour, "#000000", 0.35)
    uid = "p%d%s" % (on, state)
    body = round_button(cx, cy, 17.6, lambda lit: power_icon(cx, cy, 6.2, colour, glow),
                        state, on, uid, ring_colour=ring)
    return art.document(w, h, body)


def reverse_icon(cx, cy, size, colour, width):
    """A circular arrow turning anticlockwise (playback backwards): the arc runs clockwise
    from 12 o'clock round to 10 o'clock, and the head at 12 o'clock points left."""
    end_angle = 0.0
    arc = art.arc_line(cx, cy, size, end_angle + 6, 292)
    px, py = art.polar(cx, cy, size, end_angle)
    a = math.radians(end_angle)
    tx, ty = -math.cos(a), -math.sin(a)          # anticlockwise tangent
    nx, ny = math.sin(a), -math.cos(a)           # outward normal
    k = size * 0.62
    tip = (px + tx * k * 1.45, py + ty * k * 1.45)
    left = (px - tx * k * 0.1 + nx * k * 0.72, py - ty * k * 0.1 + ny * k * 0.72)
    right = (px - tx * k * 0.1 - nx * k * 0.72, py - ty * k * 0.1 - ny * k * 0.72)
    head = "M%s %s L%s %s L%s %s Z" % (fmt(tip[0]), fmt(tip[1]), fmt(left[0]), fmt(left[1]),
                                      fmt(right[0]), fmt(right[1]))
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>\n'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>\n'
            % (arc, colour, fmt(width), head, colour, colour, fmt(width * 0.5)))


def reverse_art(accent, tape_colour, on, state):
    w = h = 46.5
    cx, cy = w / 2, h / 2
    tint = None
    ring = None
    if state == "disabled":
        colour = "#3a3a3e" if not on else "#6a6a70"
        if on:
            tint = "#3a3a3a"
    elif not on:
        colour = {"normal": ICON_OFF, "hover": art.mix(ICON_OFF, tape_colour, 0.5),
                  "click": art.mix(ICON_OFF, tape_colour, 0.7)}[state]
    else:
        colour = {"normal": art.mix(tape_colour, "#ffffff", 0.55),
                  "hover": art.mix(tape_colour, "#ffffff", 0.8),
                  "click": art.mix(tape_colour, "#ffffff", 0.4)}[state]
        tint = {"normal": accent, "hover": art.mix(accent, "#ffffff", 0.15),
                "click": art.mix(accent, "#000000", 0.25)}[state]
        ring = tape_colour
    uid = "r%d%s" % (on, state)
    body = round_button(cx, cy, 22.6, lambda lit: reverse_icon(cx + 0.9, cy + 0.9, 7.4, colour, 2.6),
                        state, on, uid, ring_colour=ring, cap_tint=tint)
    return art.document(w, h, body)


def snowflake(cx, cy, size, colour, width):
    d = []
    for k in range(6):
        angle = k * 60
        p = art.polar(cx, cy, size, angle)
        d.append("M%s %s L%s %s" % (fmt(cx), fmt(cy), fmt(p[0]), fmt(p[1])))
        base = art.polar(cx, cy, size * 0.58, angle)
        for side in (-1, 1):
            q = art.polar(base[0], base[1], size * 0.32, angle + side * 45)
            d.append("M%s %s L%s %s" % (fmt(base[0]), fmt(base[1]), fmt(q[0]), fmt(q[1])))
    return " ".join(d)


def freeze_art(on, state, view_w, view_h):
    # Drawn in a 59 x 59 space and scaled into the smaller view boxes of some states, so that
    # every state lines up when fitted into the switch.
    colour = ICON_OFF
    if not on:
        colour = {"normal": ICON_OFF, "hover": ICON_OFF_HOVER, "click": "#a9b7c2"}[state]
    else:
        colour = {"normal": FREEZE_LIT, "hover": "#ffffff", "click": "#9fc4dc"}[state]
    flake = snowflake(29.5, 29.5, 10.5, colour, 2.2)
    if on:
        icon = art.glow_strokes(flake, FREEZE_GLOW if state != "click" else "#6fb8e0", 2.2,
                                ((3.2, 0.08), (2.0, 0.2)))
        icon += '<path d="%s" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>\n' % (
            flake, colour)
    else:
        icon = '<path d="%s" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>\n' % (
            flake, colour)
    ring = art.mix(FREEZE_GLOW, "#000000", 0.3) if on else None
    body = round_button(29.5, 29.5, 28.4, lambda lit: icon, state, on, "f%d%s" % (on, state),
                        ring_colour=ring)
    scale = min(view_w, view_h) / 59.0
    group = '<g transform="translate(%s %s) scale(%s) translate(-29.5 -29.5)">\n%s</g>\n' % (
        fmt(view_w / 2), fmt(view_h / 2), fmt(scale), body)
    return art.document(view_w, view_h, group)


def ms_glyph(x, y, height, colour, width):
    """The letters "ms" as round-capped strokes, left edge x, baseline y."""
    h = height
    r = h * 0.28
    m = ("M%s %s V%s " % (fmt(x), fmt(y), fmt(y - h + r))
         + "A%s %s 0 0 1 %s %s V%s " % (fmt(r), fmt(r), fmt(x + 2 * r), fmt(y - h + r), fmt(y))
         + "M%s %s A%s %s 0 0 1 %s %s V%s" % (fmt(x + 2 * r), fmt(y - h + r), fmt(r), fmt(r),
                                              fmt(x + 4 * r), fmt(y - h + r), fmt(y)))
    sx = x + 4 * r + h * 0.42
    sw = h * 0.52
    s = ("M%s %s C%s %s %s %s %s %s " % (fmt(sx + sw), fmt(y - h + 1.2),
                                          fmt(sx + sw * 0.6), fmt(y - h - 0.4),
                                          fmt(sx - 0.4), fmt(y - h + 0.2),
                                          fmt(sx + 0.3), fmt(y - h * 0.62))
         + "C%s %s %s %s %s %s " % (fmt(sx + 1.2), fmt(y - h * 0.42), fmt(sx + sw), fmt(y - h * 0.52),
                                     fmt(sx + sw), fmt(y - h * 0.22))
         + "C%s %s %s %s %s %s" % (fmt(sx + sw), fmt(y + 0.4), fmt(sx + 0.6), fmt(y + 0.6),
                                    fmt(sx - 0.2), fmt(y - 1.0)))
    return ('<path d="%s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>\n' % (m, s, colour, fmt(width)))


def note_glyph(cx, cy, height, colour):
    """An eighth note centred on (cx, cy)."""
    head_rx, head_ry = height * 0.2, height * 0.14
    hx, hy = cx - height * 0.12, cy + height * 0.36
    stem_x = hx + head_rx * 0.92
    top = cy - height * 0.5
    flag = "M%s %s C%s %s %s %s %s %s" % (
        fmt(stem_x), fmt(top), fmt(stem_x + height * 0.05), fmt(top + height * 0.22),
        fmt(stem_x + height * 0.4), fmt(top + height * 0.25), fmt(stem_x + height * 0.26),
        fmt(top + height * 0.58))
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(-22 %s %s)"/>\n'
            '<path d="M%s %s V%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>\n'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>\n'
            % (fmt(hx), fmt(hy), fmt(head_rx), fmt(head_ry), colour, fmt(hx), fmt(hy),
               fmt(stem_x), fmt(hy - head_ry * 0.3), fmt(top), colour, fmt(height * 0.085),
               flag, colour, fmt(height * 0.085)))


def note_art(on, state):
    """The time-mode switch: milliseconds (off) on the left, note values (on) on the right."""
    w, h = 106.0, 67.0
    track_x, track_y, track_w, track_h = 6.0, 12.5, 94.0, 42.0
    uid = "n%d%s" % (on, state)
    thumb_r = 17.5 if state != "click" else 16.6
    left_cx, right_cx = track_x + 21.0, track_x + track_w - 21.0
    shift = 2.0 if state == "click" else 0.0
    thumb_cx = (right_cx - shift) if on else (left_cx + shift)
    cy = track_y + track_h / 2
    face_top, face_bottom = "#34343a", "#222226"
    if state == "hover":
        face_top, face_bottom = "#404047", "#28282c"
    if state == "click":
        face_top, face_bottom = "#1c1c1f", "#29292d"
    lit = {"normal": CAPTION_LIT, "hover": "#ece6f0", "click": "#a59caa"}[state]
    dim = "#4a4952" if state != "hover" else "#5e5d68"
    defs = (art.linear_gradient("tr" + uid, [("0", "#070707", 1), ("1", "#161617", 1)])
            + art.linear_gradient("th" + uid, [("0", face_top, 1), ("1", face_bottom, 1)]))
    body = "<defs>%s</defs>\n" % defs
    body += '<path d="%s" fill="#2a2a2c"/>\n' % art.rounded_rect(
        track_x - 1.5, track_y - 1.5, track_w + 3, track_h + 3, track_h / 2 + 1.5)
    body += '<path d="%s" fill="url(#tr%s)"/>\n' % (
        art.rounded_rect(track_x, track_y, track_w, track_h, track_h / 2), uid)
    # The inactive mode's symbol rests in the track; the active one rides on the thumb.
    if on:
        body += ms_glyph(left_cx - 8.6, cy + 4.6, 9.5, dim, 2.1)
    else:
        body += note_glyph(right_cx, cy, 17.0, dim)
    if state != "click":
        body += '<circle cx="%s" cy="%s" r="%s" fill="#000" fill-opacity="0.5"/>\n' % (
            fmt(thumb_cx), fmt(cy + 1.2), fmt(thumb_r))
    body += '<circle cx="%s" cy="%s" r="%s" fill="url(#th%s)"/>\n' % (
        fmt(thumb_cx), fmt(cy), fmt(thumb_r), uid)
    body += ('<path d="%s" fill="none" stroke="#55555c" stroke-width="0.9" stroke-linecap="round"/>\n'
             % art.arc_line(thumb_cx, cy, thumb_r - 0.6, -65, 65))
    if on:
        body += note_glyph(thumb_cx, cy, 17.0, lit)
    else:
        body += ms_glyph(thumb_cx - 8.6, cy + 4.6, 9.5, lit, 2.1)
    return art.document(w, h, body)


CAPTION_LIT = "#c0b6c4"


def freeze_line_path():
    """Centre line of the bracket: along the top from the right edge, round the corner at the
    left, down the left edge."""
    return "M90 2.1 H12.1 A10 10 0 0 0 2.1 12.1 V33.6"


def freeze_line_art(on, state):
    d = freeze_line_path()
    if on:
        w, h = 92.6, 36.4
        fill = {"normal": "gray", "hover": "#999", "click": "#666"}[state]
        body = ('<path d="%s" fill="none" stroke="#666" stroke-width="3.2" stroke-linecap="round" '
                'stroke-linejoin="round" transform="translate(0.5 0.7)"/>\n' % d)
        body += ('<path d="%s" fill="none" stroke="%s" stroke-width="3.2" stroke-linecap="round" '
                 'stroke-linejoin="round"/>\n' % (d, fill))
    else:
        w, h = 92.61, 36.39
        fill = {"normal": "#000", "hover": "#4d4d4d", "click": "#666"}[state]
        body = ('<path d="%s" fill="none" stroke="#666" stroke-width="3.4" stroke-linecap="round" '
                'stroke-linejoin="round"/>\n' % d)
        body += ('<path d="%s" fill="none" stroke="%s" stroke-width="2.4" stroke-linecap="round" '
                 'stroke-linejoin="round"/>\n' % (d, fill))
    return art.document(w, h, body)


def note_line_art(state):
    fill = {"Normal": "#040c0f", "Hover": "gray", "Click": "#4d4d4d"}[state]
    return art.document(33, 3, '<path d="%s" fill="%s"/>\n' % (
        art.rounded_rect(0, 0, 33, 3, 1.5), fill))


STATES = (("Normal", "normal"), ("Hover", "hover"), ("Click", "click"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = args.out

    for side, colour, accent in (("L", art.TAPE1, art.TAPE1_ACCENT), ("R", art.TAPE2, art.TAPE2_ACCENT)):
        for on_name, on in (("Off", False), ("On", True)):
            for name, state in STATES:
                art.write(out, "Power_%s_%s_%s.svg" % (side, on_name, name),
                          power_art(colour, on, state))
            for name, state in STATES + (("Disabled", "disabled"),):
                art.write(out, "Reverse_%s_%s_%s.svg" % (side, on_name, name),
                          reverse_art(accent, colour, on, state))

    freeze_boxes = {("Off", "Normal"): (59, 59), ("Off", "Hover"): (59, 59),
                    ("Off", "Click"): (58, 59), ("On", "Normal"): (59, 59),
                    ("On", "Hover"): (57, 57), ("On", "Click"): (56, 56)}
    for (on_name, name), (vw, vh) in freeze_boxes.items():
        on = on_name == "On"
        state = name.lower()
        art.write(out, "Freeze_%s_%s.svg" % (on_name, name), freeze_art(on, state, vw, vh))
        art.write(out, "Note_%s_%s.svg" % (on_name, name), note_art(on, state))
        art.write(out, "Freeze_Line_%s_%s.svg" % (on_name, name), freeze_line_art(on, state))
    for name, _ in STATES:
        art.write(out, "Note_Line_%s.svg" % name, note_line_art(name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
