#!/usr/bin/env python3
"""Composes a preview of the product panel from its art, for judging the art by eye before
(and apart from) the real editor: the background fitted into the panel, every control's art in
the rectangle the panel gives it on the 1628 x 662 grid, with the value arcs, masks, shadows
and captions drawn the way the looks draw them, rendered with rsvg-convert.

    panel_preview.py --art build/tests/resources/panel-art \
        --widgets build/tests/resources/widget-art --size 983x400 --out preview.png

--state picks a set of control values and states (see STATES). Screenshots of the real editor
remain the reference; this preview only mirrors its drawing rules.
"""

import argparse
import math
import os
import re
import struct
import subprocess
import sys

import panel_art_common as art
from panel_art_common import fmt
from panel_preview_layout import GRID, rect_px, f32
from panel_preview_text import Fonts

STATES = {
    "playing": dict(tape1=True, tape2=True, reverse1=True, reverse2=False, speed1=2, speed2=3,
                    age1=0.35, shine1=0.7, gain1=0.65, age2=0.8, shine2=0.25, gain2=0.3,
                    feedback=0.55, time=0.6, mix=0.5, spread=0.6, freeze=False, timemode=False,
                    hover=None, stereo=True),
    "tape2-off": dict(tape1=True, tape2=False, reverse1=False, reverse2=True, speed1=1, speed2=2,
                      age1=0.0, shine1=1.0, gain1=0.5, age2=0.5, shine2=0.5, gain2=0.8,
                      feedback=1.0, time=0.0, mix=1.0, spread=1.0, freeze=True, timemode=True,
                      hover="age1", stereo=False),
}
SPEEDS = ("Slow", "Normal", "Fast")


class Composer:
    def __init__(self, art_dir, widget_dir, width, height, state, fonts):
        self.art_dir, self.widget_dir = art_dir, widget_dir
        self.W, self.H = width, height
        self.s = state
        self.fonts = fonts
        self.defs = []
        self.body = []
        self.ids = 0

    # --- primitives ------------------------------------------------------------------------
    def uid(self):
        self.ids += 1
        return "c%d" % self.ids

    def href(self, name):
        directory = self.widget_dir if name.startswith(("Drellow_", "logo/")) else self.art_dir
        return "file://" + os.path.abspath(os.path.join(directory, name))

    def image(self, name, rect, mode="meet", opacity=1.0, transform=""):
        x, y, w, h = rect
        aspect = {"meet": "xMidYMid meet", "stretch": "none"}[mode]
        t = ' transform="%s"' % transform if transform else ""
        self.body.append('<image x="%s" y="%s" width="%s" height="%s" href="%s" '
                         'preserveAspectRatio="%s" opacity="%s"%s/>'
                         % (fmt(x), fmt(y), fmt(w), fmt(h), self.href(name), aspect, fmt(opacity), t))

    def mask_clip(self, name, rect, uniform):
        """A clip path from a mask SVG: its even-odd path, fitted by the outline's bounds."""
        with open(os.path.join(self.art_dir, name), encoding="ascii") as f:
            text = f.read()
        paths = re.findall(r'<path[^>]* d="([^"]+)"', text)
        corners = re.findall(r'<rect x="([0-9.]+)" y="([0-9.]+)" width="1" height="1"', text)
        view = [float(v) for v in re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', text).groups()]
        if corners:
            bx, by, bw, bh = 0.0, 0.0, view[0], view[1]
        else:
            # A row of circles, each starting at its leftmost point: "Mx y Ar r ...".
            circles = [(float(x), float(y), float(r)) for x, y, r in
                       re.findall(r"M(-?[0-9.]+) (-?[0-9.]+) A([0-9.]+)", " ".join(paths))]
            bx = min(x for x, _, _ in circles)
            by = min(y - r for _, y, r in circles)
            bw = max(x + 2 * r for x, _, r in circles) - bx
            bh = max(y + r for _, y, r in circles) - by
        x, y, w, h = rect
        if uniform:
            k = min(w / bw, h / bh)
            tx, ty = x + w / 2 - (bx + bw / 2) * k, y + h / 2 - (by + bh / 2) * k
            transform = "translate(%s %s) scale(%s)" % (fmt(tx), fmt(ty), fmt(k))
        else:
            transform = "translate(%s %s) scale(%s %s) translate(%s %s)" % (
                fmt(x), fmt(y), fmt(w / bw), fmt(h / bh), fmt(-bx), fmt(-by))
        cid = self.uid()
        self.defs.append('<clipPath id="%s"><path clip-rule="evenodd" transform="%s" d="%s"/></clipPath>'
                         % (cid, transform, " ".join(paths)))
        return cid

    def pie(self, cx, cy, d, a0, a1, inner):
        if a1 < a0:
            a0, a1 = a1, a0
        if a1 - a0 < 1e-4:
            return ""
        r, ri = d / 2, d / 2 * inner
        deg0, deg1 = math.degrees(a0), math.degrees(a1)
        large = 1 if deg1 - deg0 > 180 else 0
        o0, o1 = art.polar(cx, cy, r, deg0), art.polar(cx, cy, r, deg1)
        i0, i1 = art.polar(cx, cy, ri, deg0), art.polar(cx, cy, ri, deg1)
        return ("M%s %s A%s %s 0 %d 1 %s %s L%s %s A%s %s 0 %d 0 %s %s Z"
                % (fmt(o0[0]), fmt(o0[1]), fmt(r), fmt(r), large, fmt(o1[0]), fmt(o1[1]),
                   fmt(i1[0]), fmt(i1[1]), fmt(ri), fmt(ri), large, fmt(i0[0]), fmt(i0[1])))

    def text(self, string, font, height, centre_box, colour, opacity, weight=None):
        x, y, w, h = centre_box
        em, baseline = self.fonts.place(font, height, y + h / 2)
        self.body.append('<text x="%s" y="%s" font-family="%s" font-size="%s"%s fill="%s" '
                         'fill-opacity="%s" text-anchor="middle">%s</text>'
                         % (fmt(x + w / 2), fmt(baseline), self.fonts.family(font), fmt(em),
                            ' font-weight="bold"' if font == "caption" else "", colour,
                            fmt(opacity), string))

    def rect(self, key):
        return rect_px(GRID[key], self.W, self.H)

    # --- controls ----------------------------------------------------------------------------
    def knob(self, key, bg, mask, shadow, p, colours, enabled, hovered, from_centre=False,
             start=3.8, dot=(0.12, 0.38, 0.38)):
        x, y, w, h = self.rect(key)
        self.image(bg, (x, y, w, h), "stretch", 1.0 if enabled else 0.5)
        colour = colours[2] if not enabled else (colours[1] if hovered else colours[0])
        end = 8.66
        angle = start + (end - start) * p
        cid = self.mask_clip(mask, (x, y, w, h), uniform=False)
        size, rx, ry = dot
        dx, dy = x + w / 2 + math.sin(angle) * rx * h, y + h / 2 - math.cos(angle) * ry * h
        arc = (self.pie(x + w / 2, y + h / 2, 1.2 * h, start + (end - start) * 0.5, angle, 0.1)
               if from_centre else self.pie(x + w / 2, y + h / 2, 1.2 * h, start, angle, 0.1))
        self.body.append('<g clip-path="url(#%s)"><circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                         '<path d="%s" fill="%s"/></g>'
                         % (cid, fmt(dx), fmt(dy), fmt(size * h / 2), colour, arc, colour))
        self.image(shadow, (x, y, w, h), "stretch")
        return (x, y, w, h), angle, colour

    def symbol_face(self, bounds, symbol, p, colour, enabled):
        x, y, w, h = bounds
        self.image(symbol + "_Symbol_BG.svg", bounds, "meet", 1.0 if enabled else 0.5)
        cid = self.mask_clip(symbol + "_Symbol_Mask.svg", bounds, uniform=True)
        d = 0.05 * h
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" fill-opacity="%s" '
                         'clip-path="url(#%s)"/>' % (fmt(x + d), fmt(y + d), fmt(w - 2 * d),
                                                    fmt(h - 2 * d), colour, fmt(round(p * 255) / 255), cid))
        shadow = "Age_Shadow_Symbol.png" if symbol == "Age" else "Bright_Shadow_Symbol.png"
        self.image(shadow, bounds, "meet")

    def age_knobs(self):
        s = self.s
        for tape in (1, 2):
            on = s["tape%d" % tape]
            for kind, symbol, colours in (("age", "Age", ("#ba1b1d", "#e0292c", "#590d0e")),
                                          ("shine", "Bright", ("#f7b32b", "#f9c04e", "#624304"))):
                key = "%s%d" % (kind, tape)
                p = s[key]
                bounds, _, colour = self.knob(key, "Age_BG.svg", "Age_Mask.svg", "Age_Shadow.png", p,
                                              colours, on, s["hover"] == key)
                self.symbol_face(bounds, symbol, p, colour, on)

    def gain_knobs(self):
        for tape, colours in ((1, ("#247f68", "#50ceae", "#333333")), (2, ("#226081", "#3e9acc", "#333333"))):
            key = "gain%d" % tape
            on = self.s["tape%d" % tape]
            bounds, angle, _ = self.knob(key, "Gain_BG.svg", "Gain_Mask.svg", "Gain_Shadow.png",
                                         self.s[key], colours, on, self.s["hover"] == key, True)
            x, y, w, h = bounds
            indicator = ("Gain_Indicator_%s.svg" % ("L" if tape == 1 else "R")) if on else "Gain_Indicator_Disabled.svg"
            self.image(indicator, bounds, "meet",
                       transform="rotate(%s %s %s)" % (fmt(math.degrees(angle)), fmt(x + w / 2), fmt(y + h / 2)))

    def time_knobs(self):
        colours = ("#0074cc", "#33a7ff", "#333333")
        self.knob("feedback", "Basetime_BG.svg", "Basetime_Mask.svg", "Basetime_Shadow.png",
                  self.s["feedback"], colours, True, self.s["hover"] == "feedback", start=3.89,
                  dot=(0.06, 0.44, 0.45))
        self.knob("time", "Basetime_BG.svg", "Basetime_Mask.svg", "Basetime_Shadow.png",
                  self.s["time"], colours, True, self.s["hover"] == "time", start=3.89,
                  dot=(0.06, 0.44, 0.45))

    def mix_bar(self):
        x, y, w, h = self.rect("mix")
        # Track art at its natural size at most, centred.
        k = min(1.0, w / 275.0, h / 15.0)
        self.image("Mix_BG.svg", (x + (w - 275 * k) / 2, y + (h - 15 * k) / 2, 275 * k, 15 * k))
        cid = self.mask_clip("Mix_Mask.svg", (x, y, w, h), uniform=True)
        alpha = 1.0 if self.s["hover"] == "mix" else 0.7
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#efeff0" fill-opacity="%s" '
                         'clip-path="url(#%s)"/>' % (fmt(x), fmt(y), fmt(int(w * self.s["mix"])), fmt(h),
                                                     fmt(alpha), cid))

    def spread(self):
        x, y, w, h = self.rect("spread")
        p = self.s["spread"]
        if not self.s["stereo"]:
            self.image("Spread_Dots_Mono.svg", (x, y, w, h))
            self.image("Spread_Knob_Mono.svg", (x, y, w, h))
            return
        self.image("Spread_Dots_BG.svg", (x, y, w, h))
        self.image("Spread_Knob_BG.svg", (x, y, w, h))
        colour_alpha = 1.0 if self.s["hover"] == "spread" else 0xc4 / 255
        cid = self.mask_clip("Spread_Dots_Mask.svg", (x, y, w, h), uniform=False)
        span = 0.357 * w
        b = p * span
        self.body.append('<g clip-path="url(#%s)" fill="#efeff0" fill-opacity="%s">'
                         '<rect x="%s" y="%s" width="%s" height="%s"/><rect x="%s" y="%s" width="%s" height="%s"/></g>'
                         % (cid, fmt(colour_alpha), fmt(x + 0.018 * w + span - b), fmt(y), fmt(b), fmt(h),
                            fmt(x + 0.625 * w), fmt(y), fmt(b), fmt(h)))
        angle = 3.8 + (8.66 - 3.8) * p
        self.image("Spread_Dot_Indicator_12.svg", (x, y, w, h),
                   transform="rotate(%s %s %s)" % (fmt(math.degrees(angle)), fmt(x + w / 2), fmt(y + h / 2)))
        cid = self.mask_clip("Spread_Knob_Mask.svg", (x, y, w, h), uniform=True)
        self.body.append('<path d="%s" fill="#efeff0" fill-opacity="%s" clip-path="url(#%s)"/>'
                         % (self.pie(x + w / 2, y + h / 2, 1.2 * h, 3.8, angle, 0.4), fmt(colour_alpha), cid))

    def switch(self, key, prefix, on, enabled=True, has_disabled=False):
        state = "Normal"
        if self.s["hover"] == key:
            state = "Hover"
        name = "%s_%s_%s.svg" % (prefix, "On" if on else "Off", state)
        if not enabled:
            name = "%s_%s_Disabled.svg" % (prefix, "On" if on else "Off")
        self.image(name, self.rect(key))

    def speed_selector(self, side):
        x, y, w, h = self.rect("speed%d" % side)
        tape = side + 1
        on = self.s["tape%d" % tape]
        bw = w / 3 * 0.9
        x0 = x + (w - 3 * bw) / 2
        for i, caption in enumerate(SPEEDS):
            lit = self.s["speed%d" % tape] == i + 1
            state = "Normal" if on else "Disabled"
            name = "Speed_%s_%s_%s.svg" % ("L" if side == 0 else "R", "On" if lit else "Off", state)
            box = (x0 + i * bw, y, bw, h)
            self.image(name, box)
            dx, dy = (0, 0) if lit else (0, -0.05)
            colour = "#c0b6c4" if lit else "#1c1230"
            self.text(caption, "caption", 0.55 * h, (box[0] + dx * bw, box[1] + dy * bw, bw, h), colour,
                      1.0 if on else 0.5)

    def strip(self, side):
        tape = side + 1
        index = self.s["speed%d" % tape] if self.s["reverse%d" % tape] else 0
        name = "Dot_Lines_%s.svg" % ("Off", "Slow", "Normal", "Fast")[index]
        self.image(name, self.rect("strip%d" % side), opacity=1.0 if self.s["tape%d" % tape] else 0.5)

    def labels(self):
        values = {"age1": "%d" % round(self.s["age1"] * 100), "shine1": "%d" % round(self.s["shine1"] * 100),
                  "gain1": "%.1f" % (self.s["gain1"] * 24 - 12), "age2": "%d" % round(self.s["age2"] * 100),
                  "shine2": "%d" % round(self.s["shine2"] * 100), "gain2": "%.1f" % (self.s["gain2"] * 24 - 12),
                  "feedback": "%d" % round(self.s["feedback"] * 100), "mix": "%d" % round(self.s["mix"] * 100),
                  "spread": "%d" % round(self.s["spread"] * 100)}
        units = {"gain1": "dB", "gain2": "dB"}
        for key, value in values.items():
            if key == "spread" and not self.s["stereo"]:
                continue
            tape_off = key[-1] in "12" and not key.startswith("gain") and not self.s["tape" + key[-1]]
            self.plate("label_" + key, "Number_Frame_Off_Normal.svg", value, units.get(key, "%"), tape_off)
        if self.s["timemode"]:
            self.plate("label_timenotes", "Number_Frame_Off_Normal.svg", "1/8D", "", False)
        else:
            self.plate("label_timems", "Number_Frame_MS_Off_Normal.svg", "%d" % round(self.s["time"] * 3999 + 1), "ms", False)

    def plate(self, key, art_name, value, unit, disabled):
        x, y, w, h = self.rect(key)
        self.image(art_name, (x, y, w, h), opacity=0.6 if disabled else 1.0)
        alpha = 0x4c / 255 if disabled else 0x80 / 255
        self.text(value, "display", 0.8 * h, (x - 0.06 * w, y + 0.07 * h, w, h), "#c0b6c4", alpha)
        if unit:
            em, baseline = self.fonts.place("caption" if unit == "ms" else "display", 0.8 * h, y + 0.07 * h + h / 2)
            ux = x + w - 0.11 * w + (0.08 * w if unit == "dB" else 0)
            self.body.append('<text x="%s" y="%s" font-family="%s" font-size="%s" fill="#c0b6c4" '
                             'fill-opacity="%s" text-anchor="end">%s</text>'
                             % (fmt(ux), fmt(baseline), self.fonts.family("display"), fmt(em), fmt(alpha), unit))

    def names(self):
        from panel_preview_layout import NAMES, name_centre, time_mode_name_centre
        entries = [(n, r, f, k) for n, r, f, k in NAMES]
        for name, grid_rect, font, key in entries + [("Time Mode", None, "A", "timemode")]:
            cx, cy = (time_mode_name_centre(self.W, self.H) if grid_rect is None
                      else name_centre(grid_rect, self.W, self.H))
            height = self.H * (60 / 662 if font == "B" else 50 / 662)
            disabled = key[-1] in "12" and key[:-1] in ("age", "shine", "gain", "reverse") and not self.s["tape" + key[-1]]
            colour, alpha = ("#9b9aa6", 1.0) if self.s["hover"] == key else ("#9c9ba7", 0x3b / 255)
            if disabled:
                colour, alpha = "#9c9ba7", 0x21 / 255
            self.text(name, "caption", int(height), (0, cy - int(height) / 2, 2 * cx, int(height)), colour, alpha)

    def display(self):
        x, y, w, h = self.rect("display")
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#050607"/>'
                         % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(h * 0.04)))
        for row, colour in ((0, art.TAPE1), (1, art.TAPE2)):
            cy = y + h * (0.3 + 0.42 * row)
            pts = " ".join("%s,%s" % (fmt(x + w * (0.03 + 0.94 * i / 200)),
                                      fmt(cy + h * 0.09 * math.sin(i * 0.37 + row) * math.sin(i * 0.05)))
                           for i in range(201))
            self.body.append('<polyline points="%s" fill="none" stroke="%s" stroke-opacity="0.6" '
                             'stroke-width="1"/>' % (pts, colour))

    def logos(self):
        from panel_preview_layout import logos
        maker, product = logos(self.W, self.H)
        self.image("logo/ziblogo000.png", maker, opacity=0.45)
        self.image("Drellow_Normal.svg", product)

    def compose(self):
        s = self.s
        self.body.append('<rect width="%d" height="%d" fill="#1a1a1a"/>' % (self.W, self.H))
        self.image("Background.png", (0, 0, self.W, self.H))
        self.switch("power1", "Power_L", s["tape1"])
        self.switch("power2", "Power_R", s["tape2"])
        self.switch("reverse1", "Reverse_L", s["reverse1"], s["tape1"])
        self.switch("reverse2", "Reverse_R", s["reverse2"], s["tape2"])
        for side in (0, 1):
            on = s["tape%d" % (side + 1)]
            name = ("Links_Fugen_ON.svg" if on else "Links_Fugen_BG.svg") if side == 0 else \
                   ("Rechts_Fugen_on.svg" if on else "Rechts_Fugen_BG.svg")
            self.image(name, self.rect("deck%d" % side), "stretch")
            self.speed_selector(side)
            self.strip(side)
        self.age_knobs()
        self.time_knobs()
        self.gain_knobs()
        self.switch("freeze", "Freeze", s["freeze"])
        self.switch("timemode", "Note", s["timemode"])
        self.mix_bar()
        self.spread()
        self.image("Freeze_Line_%s_Normal.svg" % ("On" if s["freeze"] else "Off"), self.rect("freeze_line"))
        self.image("Note_Line_Normal.svg", self.rect("timemode_line"))
        self.names()
        self.display()
        self.logos()
        self.labels()
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (self.W, self.H, "\n".join(self.defs), "\n".join(self.body)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--art", required=True)
    parser.add_argument("--widgets", required=True)
    parser.add_argument("--size", default="983x400")
    parser.add_argument("--state", default="playing", choices=sorted(STATES))
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    composer = Composer(args.art, args.widgets, width, height, STATES[args.state], Fonts())
    # rsvg-convert only loads images from the folder of the SVG and below it.
    base = os.path.commonpath([os.path.abspath(args.art), os.path.abspath(args.widgets)])
    svg_file = os.path.join(base, ".panel-preview.svg")
    with open(svg_file, "w", encoding="utf-8") as f:
        f.write(composer.compose())
    subprocess.run(["rsvg-convert", "-o", args.out, svg_file], check=True)
    os.remove(svg_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
