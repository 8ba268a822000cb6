#!/usr/bin/env python3
"""Draws the demo installation's part pictures and the workspace ruler as 24-bit BMP files.

Each picture is drawn at the pixel size the workspace shows it (six pixels a rack unit), so
that it needs no scaling on screen. Run from the repository root; writes installation/Bitmaps.
"""
import struct
import sys
from pathlib import Path


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(max(0, top), min(self.height, bottom)):
            for x in range(max(0, left), min(self.width, right)):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def save(self, path):
        row = (self.width * 3 + 3) // 4 * 4
        data = bytearray()
        for y in range(self.height - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.pixels[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        Path(path).write_bytes(header + info + data)


def px(mm):
    return int(mm * 6 * (1 / 44.45) + 0.5)


def rack(units, height_mm):
    width, height = px(600), px(height_mm)
    c = Canvas(width, height, (40, 42, 46))
    c.frame(0, 0, width, height, (20, 20, 22))
    # top cap with vents, the bay between the rails, the feet
    c.fill(2, 2, width - 2, 10, (58, 60, 66))
    for x in range(6, width - 6, 4):
        c.fill(x, 4, x + 2, 8, (30, 30, 34))
    bay_left, bay_right = px(80), width - px(80)
    bay_bottom = height - 8
    c.fill(bay_left, 12, bay_right, bay_bottom, (18, 18, 20))
    for x in (bay_left - 3, bay_right):
        c.fill(x, 12, x + 3, bay_bottom, (120, 122, 128))
        for y in range(bay_bottom - 3, 12, -6):
            c.put(x + 1, y, (30, 30, 30))
    c.fill(3, height - 6, 10, height, (25, 25, 25))
    c.fill(width - 10, height - 6, width - 3, height, (25, 25, 25))
    return c


def box(units, body, edge, detail):
    width, height = px(440), px(44.45 * units)
    c = Canvas(width, height, body)
    c.frame(0, 0, width, height, edge)
    c.fill(0, 0, 3, height, edge)
    c.fill(width - 3, 0, width, height, edge)
    detail(c, width, height)
    return c


def server_detail(c, width, height):
    rows = max(1, height // 6)
    for r in range(rows):
        top = r * 6 + 1
        for x in range(6, width // 2, 6):
            c.fill(x, top + 1, x + 5, top + 4, (150, 154, 160))
            c.put(x + 4, top + 2, (40, 180, 60))
    for x in range(width // 2 + 4, width - 8, 3):
        c.fill(x, 2, x + 1, height - 2, (120, 124, 130))
    c.fill(width - 7, 2, width - 5, 4, (40, 200, 70))


def pdu_detail(c, width, height):
    for x in range(6, width - 6, 6):
        c.fill(x, 1, x + 4, height - 1, (70, 70, 74))
        c.put(x + 1, height // 2, (200, 200, 200))
        c.put(x + 2, height // 2, (200, 200, 200))
    c.fill(width - 6, 2, width - 4, 4, (230, 60, 40))


def ups_detail(c, width, height):
    c.fill(8, 3, 24, height - 3, (30, 30, 34))
    c.fill(10, 5, 22, 8, (90, 200, 240))
    for x in range(30, width - 6, 3):
        c.fill(x, 2, x + 1, height - 2, (70, 70, 76))


def kvm_detail(c, width, height):
    for x in range(8, width - 10, 5):
        c.fill(x, 2, x + 3, height - 2, (30, 40, 60))
    c.fill(width - 8, 2, width - 6, 4, (60, 200, 90))


def switch_detail(c, width, height):
    for x in range(6, width - 8, 3):
        c.fill(x, 1, x + 2, 3, (30, 30, 30))
        c.fill(x, 3, x + 2, 5, (30, 30, 30))
    c.fill(width - 6, 2, width - 4, 4, (60, 200, 90))


def console_detail(c, width, height):
    c.fill(10, 1, width - 10, height - 1, (70, 74, 80))
    c.fill(width // 2 - 6, 2, width // 2 + 6, 4, (150, 150, 150))


def storage_detail(c, width, height):
    for r in range(2):
        for x in range(5, width - 5, 4):
            c.fill(x, r * 6 + 1, x + 3, r * 6 + 5, (110, 110, 118))


def blade_detail(c, width, height):
    # six upright blade bays, each blade with its handle at the top and its light at the bottom
    for i in range(6):
        left = 9 + 7 * i
        c.frame(left, 3, left + 5, height - 3, (90, 92, 98))
        c.fill(left + 1, 4, left + 4, height - 4, (150, 154, 160))
        c.fill(left + 2, 6, left + 3, 8, (110, 114, 120))
        c.fill(left + 1, height - 8, left + 3, height - 6, (40, 200, 70))


def tower():
    width, height = px(200), px(440)
    c = Canvas(width, height, (60, 62, 68))
    c.frame(0, 0, width, height, (25, 25, 28))
    for y in range(6, height // 2, 5):
        c.fill(4, y, width - 4, y + 3, (120, 124, 130))
    c.fill(width - 7, 3, width - 5, 5, (60, 200, 90))
    return c


def ruler():
    width, height = 39, 286
    c = Canvas(width, height, (255, 255, 255))
    c.fill(0, 0, 2, height, (0, 0, 0))
    base = height - 1
    for unit in range(0, 43):
        y = base - unit * 6
        length = 10 if unit % 5 == 0 else 5
        c.fill(2, y, 2 + length, y + 1, (0, 0, 0))
        if unit % 5 == 0 and unit:
            draw_number(c, 16, y - 3, unit)
    return c


DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def draw_number(c, x, y, number):
    for digit in str(number):
        for row, bits in enumerate(DIGITS[digit]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.put(x + col, y + row, (0, 0, 0))
        x += 4


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "installation/Bitmaps")
    pictures = {
        "RackVR42.bmp": rack(42, 2020), "RackVR25.bmp": rack(25, 1250),
        "Server1U.bmp": box(1, (196, 200, 206), (90, 92, 98), server_detail),
        "Server2U.bmp": box(2, (196, 200, 206), (90, 92, 98), server_detail),
        "Server4U.bmp": box(4, (196, 200, 206), (90, 92, 98), server_detail),
        "Blade7U.bmp": box(7, (196, 200, 206), (90, 92, 98), blade_detail),
        "Pdu1U.bmp": box(1, (44, 44, 48), (15, 15, 15), pdu_detail),
        "Ups2U.bmp": box(2, (52, 54, 58), (20, 20, 22), ups_detail),
        "Kvm1U.bmp": box(1, (70, 96, 140), (30, 40, 60), kvm_detail),
        "Console1U.bmp": box(1, (40, 40, 44), (15, 15, 15), console_detail),
        "Switch1U.bmp": box(1, (60, 110, 90), (25, 45, 35), switch_detail),
        "Storage2U.bmp": box(2, (170, 176, 184), (80, 82, 88), storage_detail),
        "Tape1U.bmp": box(1, (150, 140, 120), (70, 64, 52), console_detail),
        "Tower.bmp": tower(),
        "ruler.bmp": ruler(),
    }
    for name, canvas in pictures.items():
        canvas.save(out / name)


if __name__ == "__main__":
    main()
