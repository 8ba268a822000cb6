#!/usr/bin/env python3
"""Draws the demo installation's own pictures without any image library: as 24-bit BMP files the
catalogue tree's icon strip (16 x 16 per icon, one per icon index), the connection lists' state
images and the pictures of the
families the information pane shows; as PNG files with transparency the toolbar pictures that
stand in where the desktop's icon theme has none, and the program's own icon. Run again after
changing a drawing; the files are committed."""
import os
import struct
import sys
import zlib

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

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + radius // 2:
                    self.put(x, y, colour)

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


def save_png(canvas, path, transparent=(255, 255, 255)):
    """The canvas as an RGBA PNG; pixels of the transparent colour are left clear."""
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)
        for colour in row:
            raw += bytes(colour) + (b"\0" if colour == transparent else b"\xff")

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                  chunk(b"IEND", b""))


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


MASK = (255, 0, 0)


def connection_states():
    """The connection lists' state images on a pure red mask: 1 a loose plug beside its socket,
    2 the plug in it; then overlay 1, a link badge in the lower left corner of a row's icon."""
    strip = Canvas(48, 16, MASK)
    loose = Canvas(16, 16, MASK)
    loose.rect(9, 3, 14, 12, DARK, GREY)
    loose.rect(1, 5, 5, 10, DARK, WHITE)
    loose.hline(6, 7, 6, DARK)
    loose.hline(6, 7, 9, DARK)
    joined = Canvas(16, 16, MASK)
    joined.rect(9, 3, 14, 12, DARK, GREEN)
    joined.rect(4, 5, 8, 10, DARK, WHITE)
    joined.hline(0, 3, 7, DARK)
    joined.hline(0, 3, 8, DARK)
    badge = Canvas(16, 16, MASK)
    badge.rect(0, 8, 7, 15, DARK, WHITE)
    badge.line(2, 13, 5, 10, BLUE)
    badge.hline(3, 5, 10, BLUE)
    badge.line(5, 10, 5, 12, BLUE)
    for i, picture in enumerate((loose, joined, badge)):
        strip.blit(picture, 16 * i, 0)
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


def scaled(picture, factor):
    c = Canvas(picture.width * factor, picture.height * factor, WHITE)
    for y in range(picture.height):
        for x in range(picture.width):
            for dy in range(factor):
                for dx in range(factor):
                    c.put(x * factor + dx, y * factor + dy, picture.pixels[y][x])
    return c


BLUE = (52, 110, 190)
GREEN = (40, 150, 70)
PAPER = (245, 245, 240)


def page():
    c = Canvas(16, 16, WHITE)
    c.rect(3, 1, 12, 14, DARK, PAPER)
    c.line(9, 1, 12, 4, DARK)
    return c


ORANGE = (235, 150, 30)


def small_part(c, x0, y0, x1, y1):
    """A rack part's front: a box with a drive slot and a light."""
    c.rect(x0, y0, x1, y1, DARK, BLUE)
    c.hline(x0 + 2, (x0 + x1) // 2, (y0 + y1) // 2, WHITE)
    c.put(x1 - 2, (y0 + y1) // 2, (80, 220, 80))


def glyph(name):
    """A 16 x 16 toolbar picture by its freedesktop name."""
    c = Canvas(16, 16, WHITE)
    if name == "document-new":
        c = page()
        c.rect(9, 9, 14, 14, GREEN, GREEN)
        c.hline(10, 13, 11, WHITE)
        c.line(11, 10, 11, 13, WHITE)
        c.line(12, 10, 12, 13, WHITE)
    elif name == "document-open":
        c = folder((230, 180, 60))
    elif name == "document-save":
        c.rect(1, 1, 14, 14, DARK, BLUE)
        c.rect(4, 2, 11, 6, DARK, PAPER)
        c.rect(4, 9, 11, 14, DARK, GREY)
    elif name == "document-print":
        c.rect(4, 1, 11, 6, DARK, PAPER)
        c.rect(1, 6, 14, 12, DARK, GREY)
        c.rect(4, 10, 11, 15, DARK, PAPER)
    elif name in ("list-add", "list-remove"):
        c.rect(1, 6, 14, 9, DARK, GREEN if name == "list-add" else RED)
        if name == "list-add":
            c.rect(6, 1, 9, 14, DARK, GREEN)
            c.rect(7, 6, 8, 9, GREEN, GREEN)
    elif name == "edit-delete":
        for i in range(12):
            for w in range(2):
                c.put(2 + i + w, 2 + i, RED)
                c.put(13 - i + w, 2 + i, RED)
    elif name == "edit-copy":
        c.rect(1, 1, 9, 11, DARK, PAPER)
        c.rect(6, 4, 14, 14, DARK, PAPER)
    elif name == "edit-paste":
        c.rect(2, 2, 13, 15, DARK, (200, 150, 90))
        c.rect(5, 1, 10, 3, DARK, GREY)
        c.rect(5, 6, 11, 13, DARK, PAPER)
    elif name == "edit-find":
        c.rect(2, 2, 9, 9, DARK, (200, 230, 255))
        c.line(9, 9, 14, 14, DARK)
        c.line(10, 9, 14, 13, DARK)
    elif name == "help-contents":
        c.rect(2, 1, 13, 14, DARK, BLUE)
        c.hline(5, 10, 4, WHITE)
        c.hline(5, 10, 6, WHITE)
        c.hline(5, 8, 8, WHITE)
    elif name == "help-about":
        c.rect(2, 2, 13, 13, DARK, BLUE)
        c.rect(7, 4, 8, 5, WHITE, WHITE)
        c.rect(7, 7, 8, 11, WHITE, WHITE)
    elif name == "dialog-ok":
        c.line(2, 8, 6, 12, GREEN)
        c.line(2, 9, 6, 13, GREEN)
        c.line(6, 12, 13, 3, GREEN)
        c.line(6, 13, 13, 4, GREEN)
    elif name == "configure":
        c.rect(3, 3, 12, 12, DARK, GREY)
        c.rect(6, 6, 9, 9, DARK, WHITE)
        for x, y in ((7, 1), (7, 14), (1, 7), (14, 7)):
            c.rect(x, y, x + 1, y + 1, DARK, DARK)
    elif name == "tools-wizard":
        c.line(2, 14, 11, 5, DARK)
        c.line(3, 14, 12, 5, DARK)
        for x, y in ((12, 1), (14, 4), (9, 2), (13, 7)):
            c.put(x, y, (230, 180, 60))
    elif name == "view-catalogue":
        c.rect(1, 1, 5, 4, DARK, BLUE)
        c.rect(6, 6, 10, 9, DARK, BLUE)
        c.rect(6, 11, 10, 14, DARK, BLUE)
        c.line(3, 5, 3, 12, DARK)
        c.hline(3, 5, 7, DARK)
        c.hline(3, 5, 12, DARK)
    elif name == "view-information":
        c.rect(1, 2, 14, 13, DARK, PAPER)
        c.rect(3, 4, 6, 8, DARK, BLUE)
        for y in (4, 6, 8, 10):
            c.hline(8, 12, y, DARK)
    elif name == "view-expand":
        c.rect(1, 1, 14, 14, DARK, PAPER)
        c.hline(4, 11, 7, DARK)
        c.line(7, 4, 7, 11, DARK)
    elif name == "network-wired":
        c = device("cable", BLUE)
    elif name == "view-rack":
        c = device("rack", COLOURS[2])
    elif name == "database":
        for top in (2, 6, 10):
            c.rect(3, top, 12, top + 3, DARK, BLUE)
    elif name == "status-new":
        # A part with a spark: ordered new.
        small_part(c, 1, 7, 11, 13)
        for x0, y0, x1, y1 in ((12, 0, 12, 6), (9, 3, 15, 3), (10, 1, 14, 5), (14, 1, 10, 5)):
            c.line(x0, y0, x1, y1, ORANGE)
        c.put(12, 3, WHITE)
    elif name == "status-existing":
        # A part with a tick: the customer has it already.
        small_part(c, 1, 2, 12, 8)
        c.disc(11, 11, 4, GREEN)
        c.line(9, 11, 10, 12, WHITE)
        c.line(10, 12, 13, 9, WHITE)
    elif name == "status-installed":
        # A part fastened between the rails of a rack.
        for x in (1, 13):
            c.rect(x, 0, x + 1, 15, DARK, DARK)
            for y in (2, 6, 10, 14):
                c.put(x + (1 if x == 1 else 0), y, WHITE)
        small_part(c, 3, 5, 12, 10)
        for x in (2, 13):
            c.rect(x, 7, x, 8, (230, 190, 60), (230, 190, 60))
    elif name == "mode-configuration":
        # A rack being filled, with a gear.
        c.rect(1, 0, 10, 15, DARK, (60, 64, 72))
        for top in (2, 6):
            c.rect(2, top, 9, top + 2, DARK, BLUE)
            c.put(8, top + 1, (80, 220, 80))
        c.disc(11, 11, 4, DARK)
        for x, y in ((11, 6), (11, 15), (6, 11), (15, 11)):
            c.rect(x - 1 if x > 11 else x, y - 1 if y > 11 else y, x if x > 11 else x + 1,
                   y if y > 11 else y + 1, DARK, DARK)
        c.disc(11, 11, 2, ORANGE)
        c.put(11, 11, WHITE)
    elif name == "mode-solution":
        # The whole solution: racks in a row on a sheet with its list.
        c.rect(0, 1, 15, 14, DARK, PAPER)
        for x in (2, 6):
            c.rect(x, 3, x + 3, 12, DARK, (60, 64, 72))
            for y in (5, 8):
                c.hline(x + 1, x + 2, y, BLUE)
        for y in (4, 6, 8, 10, 12):
            c.hline(11, 13, y, DARK)
    elif name in ("workspace-new", "workspace-delete"):
        c.rect(1, 2, 14, 13, DARK, PAPER)
        c.hline(1, 14, 4, DARK)
        c.rect(9, 8, 14, 13, DARK, GREEN if name == "workspace-new" else RED)
    elif name in ("arrange-on", "arrange-off"):
        for i, top in enumerate((2, 7, 12)):
            c.rect(2 + (0 if name == "arrange-on" else i * 2), top, 9 + (0 if name == "arrange-on" else i * 2),
                   top + 2, DARK, BLUE)
    return c


TOOLBAR = ["document-new", "document-open", "document-save", "document-print", "list-add", "list-remove",
           "edit-delete", "edit-copy", "edit-paste", "edit-find", "help-contents", "help-about", "dialog-ok",
           "configure", "tools-wizard", "view-catalogue", "view-information", "view-expand", "network-wired",
           "view-rack", "database", "status-new", "status-existing", "status-installed", "mode-configuration",
           "mode-solution", "workspace-new", "workspace-delete", "arrange-on", "arrange-off"]


def program_icon(size):
    """The program's icon: a rack with servers on a blue tile."""
    unit = size // 16
    tile = Canvas(16, 16, WHITE)
    tile.rect(0, 0, 15, 15, (40, 70, 120), (52, 110, 190))
    tile.rect(4, 1, 11, 14, DARK, (60, 64, 72))
    for top in (3, 6, 9):
        tile.rect(5, top, 10, top + 1, (200, 210, 220), (200, 210, 220))
        tile.put(9, top, (80, 220, 80))
    return scaled(tile, unit)


def server_picture():
    """A rack server's front for the information pane: drive bays, vents and its lights."""
    c = Canvas(180, 140, WHITE)
    c.rect(4, 40, 175, 99, DARK, (70, 74, 84))
    for i in range(6):
        x = 10 + i * 18
        c.rect(x, 48, x + 14, 90, (30, 30, 36), (120, 126, 138))
        c.rect(x + 4, 52, x + 10, 54, (80, 220, 80), (80, 220, 80))
    for y in range(50, 90, 5):
        c.hline(122, 160, y, (40, 42, 48))
    c.rect(164, 48, 170, 54, (52, 110, 190), (52, 110, 190))
    return c


def main():
    icon_strip().save(os.path.join(ROOT, "Bitmaps", "CatalogIcons.bmp"))
    connection_states().save(os.path.join(ROOT, "Bitmaps", "ConnectionStates.bmp"))
    family_picture("server", COLOURS[1], 6).save(os.path.join(ROOT, "images", "vx-rack-servers.bmp"))
    family_picture("rack", COLOURS[8], 4).save(os.path.join(ROOT, "images", "vt-tower-servers.bmp"))
    family_picture("server", COLOURS[0], 3).save(os.path.join(ROOT, "images", "vornel.bmp"))
    server_picture().save(os.path.join(ROOT, "images", "server.bmp"))
    # Toolbar pictures are bitmaps like every other picture of the windows; white is their mask.
    for name in TOOLBAR:
        scaled(glyph(name), 2).save(os.path.join(ROOT, "Bitmaps", "Toolbar", name + ".bmp"))
    desktop = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icons")
    for size in (16, 32, 48, 128):
        save_png(program_icon(size), os.path.join(desktop, "hicolor", "%dx%d" % (size, size), "apps",
                                                  "vornel-tessaly.png"), transparent=None)
    save_png(program_icon(48), os.path.join(ROOT, "Bitmaps", "vornel-tessaly.png"), transparent=None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
