#!/usr/bin/env python3
"""Draws the 95 frames of the animated Zib Audio logo.

Writes ziblogo000.svg ... ziblogo094.svg (300 x 168) into the output folder and, when a
rasteriser is given, turns each into the PNG of the same name at exactly 300 x 168 pixels.

The logo is the lower-case word mark "zib" drawn with round strokes, with a tape line
under it. The frames fall into seven short animations (first and last frame inclusive):

    0: 0-11    the tape line ripples
    1: 12-27   the letters hop one after the other and settle (27 is the resting pose)
    2: 28-56   a spark circles the word mark once
    3: 57-64   the letters flash bright
    4: 65-72   the dot of the i jumps
    5: 73-85   a band of colour sweeps across the letters
    6: 86-94   the letters wobble

Every animation starts and ends close to the resting pose, so that any one may follow any
other.
"""

import argparse
import math
import os
import subprocess
import sys

WIDTH, HEIGHT = 300, 168
FRAME_COUNT = 95
SEGMENTS = [(0, 11), (12, 27), (28, 56), (57, 64), (65, 72), (73, 85), (86, 94)]

LETTER = (0xD9, 0xD4, 0xDE)
TEAL = (0x50, 0xCE, 0xAE)
BLUE = (0x3E, 0x9A, 0xCC)
RED = (0xE0, 0x29, 0x2C)
STROKE = 9.0

# Word mark geometry: x-height from y 72 to 112, ascender of the b from 44.
BASE, XTOP, ASC = 112.0, 72.0, 44.0


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def segment_of(frame):
    for index, (first, last) in enumerate(SEGMENTS):
        if first <= frame <= last:
            return index, (frame - first) / max(1, last - first)
    raise ValueError(frame)


def envelope(t):
    """0 at both ends of an animation, 1 in its middle."""
    return math.sin(math.pi * t)


class Pose:
    def __init__(self):
        self.offsets = [0.0, 0.0, 0.0]      # vertical offset of z, i, b
        self.angles = [0.0, 0.0, 0.0]       # rotation of each letter in degrees
        self.colours = [LETTER, LETTER, LETTER]
        self.dot_lift = 0.0
        self.wave = 0.0                     # amplitude of the tape line ripple
        self.wave_phase = 0.0
        self.spark = None                   # (x, y, size) of the circling spark


def pose_for(frame):
    pose = Pose()
    segment, t = segment_of(frame)

    if segment == 0:
        pose.wave = 7.0 * envelope(t)
        pose.wave_phase = t * 4.0 * math.pi
    elif segment == 1:
        for letter in range(3):
            local = min(1.0, max(0.0, t * 1.6 - letter * 0.3))
            pose.offsets[letter] = -14.0 * envelope(local) * (1.0 - 0.5 * local)
    elif segment == 2:
        angle = -math.pi / 2 + t * 2.0 * math.pi
        size = 5.0 * envelope(t) + 1.0
        pose.spark = (148 + 112 * math.cos(angle), 88 + 60 * math.sin(angle), size)
    elif segment == 3:
        glow = envelope(t)
        pose.colours = [mix(LETTER, (255, 255, 255), glow)] * 3
        pose.wave = 1.5 * glow
    elif segment == 4:
        pose.dot_lift = -22.0 * envelope(t)
    elif segment == 5:
        centre = -0.2 + t * 1.4
        for letter in range(3):
            distance = abs(letter / 2.0 - centre)
            weight = max(0.0, 1.0 - distance * 2.5) * envelope(t)
            tint = TEAL if letter < 2 else BLUE
            pose.colours[letter] = mix(LETTER, tint, weight)
    elif segment == 6:
        for letter in range(3):
            pose.angles[letter] = 9.0 * envelope(t) * math.sin(t * 3.0 * math.pi + letter)

    return pose


def letter_group(content, pivot, offset, angle, colour):
    px, py = pivot
    transform = "translate(0 %.2f) rotate(%.2f %.2f %.2f)" % (offset, angle, px, py)
    return ('<g transform="%s" stroke="%s" fill="none" stroke-width="%.1f" '
            'stroke-linecap="round" stroke-linejoin="round">%s</g>'
            % (transform, hex_colour(colour), STROKE, content))


def svg_for(frame):
    pose = pose_for(frame)
    parts = []

    z = '<polyline points="98,%g 128,%g 98,%g 128,%g"/>' % (XTOP, XTOP, BASE, BASE)
    parts.append(letter_group(z, (113, 92), pose.offsets[0], pose.angles[0], pose.colours[0]))

    i_stem = '<line x1="148" y1="%g" x2="148" y2="%g"/>' % (XTOP, BASE)
    i_dot = ('<circle cx="148" cy="%.2f" r="5.6" fill="%s" stroke="none"/>'
             % (XTOP - 16 + pose.dot_lift, hex_colour(pose.colours[1])))
    parts.append(letter_group(i_stem + i_dot, (148, 92), pose.offsets[1], pose.angles[1],
                              pose.colours[1]))

    b = ('<line x1="168" y1="%g" x2="168" y2="%g"/>'
         '<circle cx="188" cy="%g" r="20"/>' % (ASC, BASE, BASE - 20))
    parts.append(letter_group(b, (183, 92), pose.offsets[2], pose.angles[2], pose.colours[2]))

    # The tape line under the word mark.
    points = []
    for step in range(61):
        x = 92 + step * 2.0
        fade = math.sin(math.pi * step / 60.0)
        y = 132 + pose.wave * fade * math.sin(pose.wave_phase + step * 0.35)
        points.append("%.2f,%.2f" % (x, y))
    parts.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="3" '
                 'stroke-linecap="round" stroke-linejoin="round"/>'
                 % (" ".join(points), hex_colour(mix(LETTER, RED, 0.35))))

    if pose.spark is not None:
        x, y, size = pose.spark
        parts.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s" fill-opacity="0.25"/>'
                     % (x, y, size * 2.2, hex_colour(TEAL)))
        parts.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#ffffff"/>' % (x, y, size))

    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s\n</svg>\n' % (WIDTH, HEIGHT, WIDTH, HEIGHT, "\n".join(parts)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the frames")
    parser.add_argument("--rsvg", help="path of rsvg-convert; PNGs are made when given")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)

    for frame in range(FRAME_COUNT):
        stem = os.path.join(args.out, "ziblogo%03d" % frame)
        with open(stem + ".svg", "w", encoding="ascii") as svg:
            svg.write(svg_for(frame))

        if args.rsvg:
            subprocess.run([args.rsvg, "-w", str(WIDTH), "-h", str(HEIGHT), "-f", "png",
                            "-o", stem + ".png", stem + ".svg"], check=True)

    return 0


if __name__ == "__main__":
    sys.exit(main())
