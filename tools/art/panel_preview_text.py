"""Font metrics for the art preview: the panel sizes its fonts by their full height (ascent plus
descent) and centres text in a box by that height, as the plug-in's text drawing does, while
SVG text is sized by the em. The metrics come from the fonts' own hhea and head tables."""

import struct

FONT_FILES = {
    "caption": ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "Comfortaa"),
    "display": ("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf",
                "Roboto Condensed"),
}


def read_metrics(path):
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i: 28 + 16 * i])
        tables[tag.decode("latin-1")] = offset
    units = struct.unpack(">H", data[tables["head"] + 18: tables["head"] + 20])[0]
    ascender, descender = struct.unpack(">hh", data[tables["hhea"] + 4: tables["hhea"] + 8])
    return units, ascender, -descender


class Fonts:
    def __init__(self):
        self.metrics = {key: read_metrics(path) for key, (path, _) in FONT_FILES.items()}

    def family(self, font):
        return FONT_FILES[font][1]

    def place(self, font, height, centre_y):
        """Em size and baseline for text of the given full height centred on centre_y."""
        units, ascent, descent = self.metrics[font]
        total = ascent + descent
        em = height * units / total
        baseline = centre_y - height / 2 + height * ascent / total
        return em, baseline
