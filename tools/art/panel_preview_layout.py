"""The product panel's design grid (1628 x 662 units) and its rule for turning grid values into
pixels, for the art preview: v becomes trunc(float(S) x k) in single precision, with k the
single-precision constant nearest v / 1628 (x, width) or v / 662 (y, height)."""

import struct

DESIGN_W, DESIGN_H = 1628, 662

GRID = {
    "display": (553, 107, 524, 303),
    "deck0": (0, 70, 535, 430),
    "deck1": (1092, 70, 535, 430),
    "speed0": (35, 185, 470, 66),
    "speed1": (1125, 185, 470, 66),
    "power1": (480, 87, 36, 39),
    "power2": (1112, 87, 36, 39),
    "freeze": (465, 571, 52, 52),
    "timemode": (1075, 531, 106, 67),
    "reverse1": (249, 110, 50, 50),
    "reverse2": (1343, 110, 50, 50),
    "strip0": (114, 110, 320, 90),
    "strip1": (1208, 110, 320, 90),
    "age1": (19, 254, 207, 207),
    "age2": (1111, 254, 207, 207),
    "shine1": (307, 254, 207, 207),
    "shine2": (1398, 254, 207, 207),
    "feedback": (599, 456, 180, 180),
    "time": (850, 456, 180, 180),
    "mix": (53, 572, 275, 15),
    "spread": (1263, 539, 356, 99),
    "gain1": (227, 315, 81, 81),
    "gain2": (1318, 315, 81, 81),
    "label_age1": (89, 446, 64, 34),
    "label_shine1": (376, 446, 64, 34),
    "label_gain1": (236, 446, 64, 34),
    "label_age2": (1183, 446, 64, 34),
    "label_shine2": (1470, 446, 64, 34),
    "label_gain2": (1326, 446, 64, 34),
    "label_feedback": (655, 525, 64, 34),
    "label_timems": (892, 525, 92, 34),
    "label_timenotes": (910, 525, 64, 34),
    "label_spread": (1409, 513, 64, 34),
    "label_mix": (51, 532, 64, 34),
    "freeze_line": (488, 534, 89, 33),
    "timemode_line": (1028, 562, 33, 3),
}

# Hover names: name, grid rectangle whose centre carries it, font (A or B).
NAMES = (
    ("Mix", (53, 596, 55, 65), "A", "mix"),
    ("Feedback", (625, 608, 127, 65), "A", "feedback"),
    ("Basetime", (878, 608, 127, 65), "A", "time"),
    ("Spread", (1376, 608, 127, 65), "A", "spread"),
    ("Tape I", (26, 72, 73, 41), "B", "power1"),
    ("Tape II", (1522, 72, 80, 41), "B", "power2"),
    ("Reverse", (232, 72, 74, 33), "A", "reverse1"),
    ("Reverse", (1319, 72, 74, 33), "A", "reverse2"),
    ("Age", (100, 397, 38, 33), "A", "age1"),
    ("Shine", (383, 397, 48, 33), "A", "shine1"),
    ("Gain", (247, 397, 38, 33), "A", "gain1"),
    ("Age", (1194, 397, 38, 33), "A", "age2"),
    ("Shine", (1475, 397, 48, 33), "A", "shine2"),
    ("Gain", (1327, 397, 38, 33), "A", "gain2"),
    ("Freeze", (458, 608, 66, 65), "A", "freeze"),
)


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def to_px(value, size, design):
    return int(f32(f32(float(size)) * f32(value / design)))


def rect_px(grid_rect, width, height):
    x, y, w, h = grid_rect
    return (to_px(x, width, DESIGN_W), to_px(y, height, DESIGN_H),
            to_px(w, width, DESIGN_W), to_px(h, height, DESIGN_H))


def name_centre(grid_rect, width, height):
    x, y, w, h = rect_px(grid_rect, width, height)
    return x + w // 2, y + h // 2


def time_mode_name_centre(width, height):
    x, _, w, _ = rect_px(GRID["timemode"], width, height)
    return x + w // 2, int(f32(float(height)) * f32(640 / 662))


def logos(width, height):
    """Maker and product logo rectangles (frames are 300 x 168, so r = 0.56)."""
    r = f32(168 / 300)
    fw = f32(width) * f32(0.13)
    fp = f32(width) * f32(0.06)
    maker = (int(f32(width) * f32(-0.022)), int(f32(height) * f32(-0.035)), int(fw), int(f32(r * fw)))
    product = (int(f32(width) * f32(0.93)), int(f32(height) * f32(0.015)), int(fp), int(f32(r * fp)))
    return maker, product
