#!/usr/bin/env python3
"""Draws the demo installation's own pictures as 24-bit BMP files, without any image library:
the catalogue tree's icon strip (16 x 16 per icon, one per icon index) and the pictures of the
families the information pane shows. Run again after changing a drawing; the files are committed."""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "installation")


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.put(x, y, colour)
                elif fill is not None:
                    self.put(x, y, fill)

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def blit(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.put(ox + x, oy + y, other.pixels[y][x])

    def save(self, path):
        row = (self.width * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.height - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.pixels[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(header + info + data)


WHITE = (255, 255, 255)
DARK = (40, 44, 52)
GREY = (150, 150, 150)
RED = (200, 30, 30)

# Category colours, by the folders of the demo menu: catalogue, servers, racks, power, console,
# storage, tape, networking, options, services, software, cables, adapters.
COLOURS = [(70, 98, 140), (52, 120, 200), (90, 90, 100), (220, 150, 30), (60, 150, 110), (140, 80, 170),
           (160, 110, 60), (40, 160, 190), (120, 140, 60), (190, 80, 110), (80, 110, 170), (110, 110, 110),
           (150, 150, 60)]


def folder(colour):
    c = Canvas(16, 16, WHITE)
    c.rect(1, 3, 6, 5, DARK, colour)
    c.rect(1, 5, 14, 13, DARK, colour)
    c.hline(2, 13, 6, WHITE)
    return c


def device(kind, colour):
    """A small picture of a kind of part."""
    c = Canvas(16, 16, WHITE)
    if kind == "server":
        for top in (3, 8):
            c.rect(1, top, 14, top + 4, DARK, colour)
            c.put(12, top + 2, (80, 220, 80))
            c.hline(3, 8, top + 2, WHITE)
    elif kind == "rack":
        c.rect(3, 0, 12, 15, DARK, colour)
        for y in range(2, 14, 3):
            c.hline(5, 10, y, WHITE)
    elif kind == "power":
        c.rect(5, 0, 10, 15, DARK, colour)
        for y in (3, 7, 11):
            c.rect(6, y, 9, y + 2, DARK, WHITE)
    elif kind == "console":
        c.rect(1, 1, 14, 10, DARK, colour)
        c.rect(3, 3, 12, 8, DARK, (200, 230, 255))
        c.rect(4, 12, 11, 14, DARK, GREY)
    elif kind == "storage":
        for top in (1, 6, 11):
            c.rect(2, top, 13, top + 3, DARK, colour)
            c.put(11, top + 1, (80, 220, 80))
    elif kind == "tape":
        c.rect(1, 3, 14, 12, DARK, colour)
        c.rect(4, 6, 6, 8, DARK, WHITE)
        c.rect(9, 6, 11, 8, DARK, WHITE)
    elif kind == "switch":
        c.rect(1, 5, 14, 10, DARK, colour)
        for x in range(3, 13, 2):
            c.put(x, 7, WHITE)
            c.put(x, 8, WHITE)
    elif kind == "card":
        c.rect(1, 4, 14, 11, DARK, colour)
        for x in range(3, 13, 2):
            c.put(x, 12, (230, 190, 60))
        c.rect(5, 6, 9, 9, DARK, DARK)
    elif kind == "cable":
        c.line(2, 13, 6, 4, DARK)
        c.line(6, 4, 10, 11, DARK)
        c.line(10, 11, 13, 2, DARK)
        c.rect(0, 12, 3, 15, DARK, colour)
        c.rect(12, 0, 15, 3, DARK, colour)
    else:
        c.rect(3, 3, 12, 12, DARK, colour)
    return c


def withdrawn(picture):
    """The picture greyed out and struck through."""
    c = Canvas(16, 16, WHITE)
    for y in range(16):
        for x in range(16):
            r, g, b = picture.pixels[y][x]
            grey = (r + g + b) // 3
            c.put(x, y, (grey + (255 - grey) // 2,) * 3 if (r, g, b) != WHITE else WHITE)
    c.line(1, 14, 14, 1, RED)
    return c


def icon_strip():
    icons = [folder(COLOURS[i % len(COLOURS)]) for i in range(13)]
    icons.append(withdrawn(folder(COLOURS[0])))                                   # 13
    kinds = ["server", "server", "server", "server", "rack", "rack", "power", "power", "console", "console",
             "storage", "tape", "switch", "switch", "card", "card"]                # 14..29
    parts = [device(kind, COLOURS[1 + i % (len(COLOURS) - 1)]) for i, kind in enumerate(kinds)]
    icons += parts
    icons += [withdrawn(p) for p in parts]                                       # 30..45
    for i, kind in enumerate(["card", "card", "cable", "cable", "switch", "switch", "cable", "cable", "card"]):
        picture = device(kind, COLOURS[(i + 3) % len(COLOURS)])
        icons.append(withdrawn(picture) if i % 2 else picture)                    # 46..54
    strip = Canvas(16 * len(icons), 16, WHITE)
    for i, icon in enumerate(icons):
        strip.blit(icon, 16 * i, 0)
    return strip


def family_picture(kind, colour, units):
    """A family's picture for the information pane: its parts standing in a cabinet."""
    c = Canvas(180, 140, WHITE)
    c.rect(40, 4, 139, 135, DARK, (60, 64, 72))
    top = 10
    for i in range(units):
        height = 22 if kind == "rack" else 14
        c.rect(46, top, 133, top + height, DARK, colour)
        c.hline(52, 100, top + height // 2, WHITE)
        c.rect(122, top + height // 2 - 1, 125, top + height // 2 + 1, (80, 220, 80), (80, 220, 80))
        top += height + 4
        if top > 120:
            break
    return c


def main():
    icon_strip().save(os.path.join(ROOT, "Bitmaps", "CatalogIcons.bmp"))
    family_picture("server", COLOURS[1], 6).save(os.path.join(ROOT, "images", "vx-rack-servers.bmp"))
    family_picture("rack", COLOURS[8], 4).save(os.path.join(ROOT, "images", "vt-tower-servers.bmp"))
    family_picture("server", COLOURS[0], 3).save(os.path.join(ROOT, "images", "vornel.bmp"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
