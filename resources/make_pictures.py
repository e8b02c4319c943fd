#!/usr/bin/env python3
"""Draws Kiltwick's pictures (menu and button icons, the about-box pictures and the graphics
board's sheets) and writes them as PNG files with a Qt resource file that names each picture by
its exact resource name.

Usage: make_pictures.py --tables <RevIdozTables.h> --out <folder>   draws everything
       make_pictures.py --list                                      prints the file names

Only the standard library is used: a small supersampling rasteriser and a PNG writer.
"""

import argparse
import os
import re
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# PNG writer and canvas


def png_bytes(width, height, rgba):
    """RGBA rows, 8 bits per channel, no interlace."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def rgba(color):
    if len(color) == 3:
        return bytes((color[0], color[1], color[2], 255))
    return bytes(color)


class Canvas:
    """Draws opaque shapes into a buffer `ss` times finer than the picture; downsampling gives
    the edges their smoothness. With ss=1 every pixel keeps its exact colour."""

    def __init__(self, width, height, ss=4, background=(0, 0, 0, 0)):
        self.w, self.h, self.ss = width, height, ss
        self.W, self.H = width * ss, height * ss
        self.buf = bytearray(rgba(background) * (self.W * self.H))

    def _span(self, y, x0, x1, color):
        if y < 0 or y >= self.H:
            return
        x0, x1 = max(0, x0), min(self.W, x1)
        if x1 <= x0:
            return
        start = (y * self.W + x0) * 4
        self.buf[start:start + (x1 - x0) * 4] = color * (x1 - x0)

    def rect(self, x, y, w, h, color):
        c, s = rgba(color), self.ss
        for yy in range(int(round(y * s)), int(round((y + h) * s))):
            self._span(yy, int(round(x * s)), int(round((x + w) * s)), c)

    def frame(self, x, y, w, h, t, color):
        self.rect(x, y, w, t, color)
        self.rect(x, y + h - t, w, t, color)
        self.rect(x, y, t, h, color)
        self.rect(x + w - t, y, t, h, color)

    def ellipse(self, cx, cy, rx, ry, color):
        c, s = rgba(color), self.ss
        for yy in range(int((cy - ry) * s), int((cy + ry) * s) + 1):
            dy = (yy + 0.5) / s - cy
            if abs(dy) > ry:
                continue
            dx = rx * (1 - (dy / ry) ** 2) ** 0.5
            self._span(yy, int(round((cx - dx) * s)), int(round((cx + dx) * s)), c)

    def ring(self, cx, cy, r, t, color, background):
        self.ellipse(cx, cy, r, r, color)
        self.ellipse(cx, cy, r - t, r - t, background)

    def polygon(self, points, color):
        c, s = rgba(color), self.ss
        pts = [(px * s, py * s) for px, py in points]
        ys = [p[1] for p in pts]
        for yy in range(int(min(ys)), int(max(ys)) + 1):
            yc = yy + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self._span(yy, int(round(a)), int(round(b)), c)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5 or 1
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color)

    def polyline(self, points, width, color):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, color)
            self.ellipse(b[0], b[1], width / 2, width / 2, color)

    def text(self, x, y, string, size, color, font=None):
        """Draws string with its cells `size` pixels wide (glyphs 5 x 7 cells), left at x."""
        font = font or FONT5x7
        cols = len(next(iter(font.values()))[0])
        for ch in string:
            glyph = font.get(ch)
            if glyph:
                for gy, row in enumerate(glyph):
                    for gx, bit in enumerate(row):
                        if bit == "#":
                            self.rect(x + gx * size, y + gy * size, size, size, color)
            x += (cols + 1) * size

    def put(self, x, y, color):
        self.rect(x, y, 1, 1, color)

    def pixels(self):
        if self.ss == 1:
            return self.buf
        out = bytearray(self.w * self.h * 4)
        s, n = self.ss, self.ss * self.ss
        for y in range(self.h):
            for x in range(self.w):
                r = g = b = a = 0
                for sy in range(s):
                    base = ((y * s + sy) * self.W + x * s) * 4
                    for sx in range(s):
                        i = base + sx * 4
                        pa = self.buf[i + 3]
                        r += self.buf[i] * pa
                        g += self.buf[i + 1] * pa
                        b += self.buf[i + 2] * pa
                        a += pa
                o = (y * self.w + x) * 4
                if a:
                    out[o:o + 4] = bytes((r // a, g // a, b // a, a // n))
        return out

    def png(self):
        return png_bytes(self.w, self.h, self.pixels())


def text_width(string, size, font=None):
    font = font or FONT5x7
    cols = len(next(iter(font.values()))[0])
    return len(string) * (cols + 1) * size - size


# A 5 x 7 font for the few texts the pictures carry.
FONT5x7 = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "c": [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "<": ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    ">": [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

# A 3 x 5 font for the sprite numbers under the sprite sheet's cells.
FONT3x5 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}

# ---------------------------------------------------------------------------------------------
# Colours of the icon set

INK = (52, 58, 70)
GREY = (128, 134, 144)
LIGHT = (226, 230, 236)
WHITE = (255, 255, 255)
PAPER = (250, 250, 246)
BLUE = (46, 110, 200)
SKY = (110, 170, 230)
GREEN = (48, 160, 80)
LIME = (120, 200, 70)
RED = (214, 52, 52)
ORANGE = (236, 140, 40)
YELLOW = (246, 200, 60)
FOLDER = (232, 178, 64)
PURPLE = (120, 80, 190)
PCB = (30, 120, 80)
CHIP = (40, 40, 46)
TEAL = (20, 120, 130)

# ---------------------------------------------------------------------------------------------
# Icons (16 x 16 unless noted)


def page(c, x=3, y=1, w=10, h=14, fill=PAPER):
    c.polygon([(x, y), (x + w - 4, y), (x + w, y + 4), (x + w, y + h), (x, y + h)], INK)
    c.polygon([(x + 1, y + 1), (x + w - 4.5, y + 1), (x + w - 1, y + 4.5), (x + w - 1, y + h - 1), (x + 1, y + h - 1)], fill)
    c.polygon([(x + w - 4, y), (x + w, y + 4), (x + w - 4, y + 4)], GREY)


def folder(c, fill=FOLDER):
    c.polygon([(1, 3), (6, 3), (7.5, 5), (15, 5), (15, 14), (1, 14)], (150, 100, 30))
    c.polygon([(2, 4), (5.5, 4), (7, 6), (14, 6), (14, 13), (2, 13)], fill)
    c.rect(2, 7, 12, 1, (255, 220, 130))


def arrow_down(c, x, y, color, length=9):
    c.rect(x - 1.5, y, 3, length - 4, color)
    c.polygon([(x - 4.5, y + length - 5), (x + 4.5, y + length - 5), (x, y + length)], color)


def arrow_up(c, x, y, color, length=9):
    c.rect(x - 1.5, y + 4, 3, length - 4, color)
    c.polygon([(x - 4.5, y + 5), (x + 4.5, y + 5), (x, y)], color)


def tray(c):
    c.polygon([(1, 10), (4, 10), (4, 13), (12, 13), (12, 10), (15, 10), (15, 15), (1, 15)], GREY)


def magnifier(c, cx=6.5, cy=6.5, r=4.5):
    c.ring(cx, cy, r, 1.6, INK, (0, 0, 0, 0))
    c.ellipse(cx, cy, r - 1.6, r - 1.6, (200, 225, 250))
    c.line(cx + r * 0.7, cy + r * 0.7, 14.5, 14.5, 2.6, INK)


def chip(c, x=3, y=3, w=10, h=10, body=CHIP):
    for i in range(4):
        c.rect(x + 1 + i * 2.4, y - 2, 1.2, 2, GREY)
        c.rect(x + 1 + i * 2.4, y + h, 1.2, 2, GREY)
    c.rect(x, y, w, h, body)
    c.ellipse(x + 2, y + 2, 0.9, 0.9, GREY)


def usb(color):
    c = Canvas(32, 32)
    c.line(16, 5, 16, 27, 2.6, color)
    c.polygon([(16, 1), (20, 7), (12, 7)], color)
    c.polyline([(16, 21), (8, 15), (8, 11)], 2.6, color)
    c.rect(5.5, 8, 5, 5, color)
    c.polyline([(16, 18), (24, 12), (24, 9)], 2.6, color)
    c.ellipse(24, 8, 2.8, 2.8, color)
    c.ellipse(16, 27, 3.5, 3.5, color)
    return c


def i_disc():
    c = Canvas(16, 16)
    c.polygon([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)], (30, 70, 150))
    c.rect(4, 1, 8, 5, LIGHT)
    c.rect(9, 2, 2, 3, (30, 70, 150))
    c.rect(3, 9, 10, 6, WHITE)
    c.rect(4, 11, 8, 1, GREY)
    c.rect(4, 13, 6, 1, GREY)
    return c


def i_download():
    c = Canvas(16, 16)
    tray(c)
    arrow_down(c, 8, 1, GREEN, 11)
    return c


def i_upload():
    c = Canvas(16, 16)
    tray(c)
    arrow_up(c, 8, 1, ORANGE, 11)
    return c


def app_icon(size):
    c = Canvas(size, size, 4 if size <= 32 else 2)
    u = size / 16.0
    c.ellipse(3 * u, 3 * u, 3 * u, 3 * u, TEAL)
    c.ellipse(13 * u, 3 * u, 3 * u, 3 * u, TEAL)
    c.ellipse(3 * u, 13 * u, 3 * u, 3 * u, TEAL)
    c.ellipse(13 * u, 13 * u, 3 * u, 3 * u, TEAL)
    c.rect(0, 3 * u, 16 * u, 10 * u, TEAL)
    c.rect(3 * u, 0, 10 * u, 16 * u, TEAL)
    # pins of a board along the top and the bottom
    for i in range(5):
        c.rect((3.2 + i * 2.2) * u, 1 * u, 1.2 * u, 1.6 * u, YELLOW)
        c.rect((3.2 + i * 2.2) * u, 13.4 * u, 1.2 * u, 1.6 * u, YELLOW)
    # a "K" of strokes
    c.line(5.2 * u, 4 * u, 5.2 * u, 12 * u, 2.2 * u, WHITE)
    c.line(5.6 * u, 8.6 * u, 11 * u, 4 * u, 2.2 * u, WHITE)
    c.line(7.2 * u, 7.4 * u, 11.2 * u, 12 * u, 2.2 * u, WHITE)
    return c


def i_openfile():
    c = Canvas(16, 16)
    folder(c)
    c.polygon([(3, 8), (16, 8), (13.5, 14), (1.5, 14)], (250, 206, 100))
    arrow_up(c, 11, 0, GREEN, 7)
    return c


def i_newfile():
    c = Canvas(16, 16)
    page(c, 2, 1, 10, 14)
    c.ellipse(11.5, 11.5, 4.4, 4.4, GREEN)
    c.rect(9, 10.7, 5, 1.6, WHITE)
    c.rect(10.7, 9, 1.6, 5, WHITE)
    return c


def i_langref():
    c = Canvas(16, 16)
    c.rect(2, 1, 12, 14, (150, 30, 40))
    c.rect(3.5, 1, 10.5, 12.5, (200, 50, 60))
    c.rect(4, 13.5, 10, 1.5, PAPER)
    c.rect(6, 4, 6, 1.2, PAPER)
    c.rect(6, 6.4, 4.5, 1.2, PAPER)
    return c


def i_gear():
    c = Canvas(16, 16)
    import math
    pts = []
    for k in range(16):
        r = 7.5 if k % 2 == 0 else 5.6
        a = (k - 0.5) * math.pi / 8 if k % 2 == 0 else k * math.pi / 8
        for d in ((-0.18, 0.18) if k % 2 == 0 else (0,)):
            pts.append((8 + r * math.cos(k * math.pi / 8 + d), 8 + r * math.sin(k * math.pi / 8 + d)))
    c.polygon(pts, GREY)
    c.ellipse(8, 8, 2.4, 2.4, (0, 0, 0, 0))
    return c


def board(c, color=PCB):
    c.rect(1, 3, 14, 10, color)
    for i in range(6):
        c.rect(2.5 + i * 2, 4, 1, 1.6, YELLOW)
    c.rect(6, 7.5, 5, 4, CHIP)


def i_ov():
    c = Canvas(16, 16)
    board(c)
    return c


def i_logo():
    c = Canvas(300, 66, 3)
    c.rect(0, 0, 300, 66, (0, 0, 0, 0))
    icon_u = 62 / 16.0
    c.rect(2, 2, 62, 62, TEAL)
    c.line(22, 14, 22, 52, 8, WHITE)
    c.line(24, 36, 46, 14, 8, WHITE)
    c.line(30, 30, 46, 52, 8, WHITE)
    for i in range(5):
        c.rect(2 + (3.2 + i * 2.2) * icon_u, 3, 1.2 * icon_u, 4, YELLOW)
        c.rect(2 + (3.2 + i * 2.2) * icon_u, 59, 1.2 * icon_u, 4, YELLOW)
    c.text(76, 8, "Kiltwick", 4.5, (30, 40, 60))
    c.text(78, 50, "BASIC board workbench", 1.6, GREY)
    return c


def i_location():
    c = Canvas(16, 16)
    c.ellipse(8, 8, 7, 7, BLUE)
    c.ellipse(8, 8, 5.6, 5.6, SKY)
    c.polygon([(4, 4), (8, 3), (9, 6), (6, 8), (7, 11), (4, 10)], LIME)
    c.polygon([(10, 8), (13, 7), (13, 11), (11, 13)], LIME)
    return c


def i_serial():
    c = Canvas(16, 16)
    c.polygon([(1, 4), (15, 4), (13, 12), (3, 12)], GREY)
    c.polygon([(2.4, 5), (13.6, 5), (12, 11), (4, 11)], LIGHT)
    for i in range(5):
        c.ellipse(4 + i * 2, 7, 0.8, 0.8, INK)
    for i in range(4):
        c.ellipse(5 + i * 2, 9.3, 0.8, 0.8, INK)
    return c


def i_buildapp():
    c = Canvas(16, 16)
    c.rect(1, 6, 14, 9, (190, 50, 40))
    c.rect(1, 6, 14, 2, (150, 30, 30))
    c.frame(5, 3, 6, 4, 1.2, GREY)
    c.rect(7, 9, 2, 3, YELLOW)
    return c


def i_cut():
    c = Canvas(16, 16)
    c.line(4, 1, 10.5, 11, 1.6, GREY)
    c.line(12, 1, 5.5, 11, 1.6, GREY)
    c.ring(4.5, 12.5, 2.8, 1.3, RED, (0, 0, 0, 0))
    c.ring(11.5, 12.5, 2.8, 1.3, RED, (0, 0, 0, 0))
    return c


def i_delete():
    c = Canvas(16, 16)
    c.line(3, 3, 13, 13, 3, RED)
    c.line(13, 3, 3, 13, 3, RED)
    return c


def i_copy():
    c = Canvas(16, 16)
    page(c, 1, 1, 9, 11)
    page(c, 6, 4, 9, 11)
    return c


def i_paste():
    c = Canvas(16, 16)
    c.rect(2, 2, 11, 13, (160, 110, 60))
    c.rect(5, 1, 5, 3, GREY)
    page(c, 6, 6, 9, 9)
    return c


def i_print():
    c = Canvas(16, 16)
    c.rect(4, 1, 8, 5, PAPER)
    c.frame(4, 1, 8, 5, 0.8, GREY)
    c.rect(1, 6, 14, 6, GREY)
    c.rect(2, 7, 12, 1, LIGHT)
    c.rect(4, 10, 8, 5, PAPER)
    c.frame(4, 10, 8, 5, 0.8, INK)
    c.ellipse(12.5, 8.5, 0.8, 0.8, LIME)
    return c


def i_empty16():
    return Canvas(16, 16, 1)


def i_pagesource():
    c = Canvas(16, 16)
    page(c, 2, 1, 12, 14)
    c.text(3.5, 5, "<>", 1, BLUE)
    return c


def i_databasequery():
    c = Canvas(16, 16)
    c.rect(1, 3, 9, 9, (90, 120, 170))
    c.ellipse(5.5, 3, 4.5, 2, (150, 180, 220))
    c.ellipse(5.5, 12, 4.5, 2, (90, 120, 170))
    c.ring(11, 10, 3.3, 1.2, INK, (0, 0, 0, 0))
    c.ellipse(11, 10, 2.1, 2.1, (220, 235, 250))
    c.line(13.2, 12.2, 15.5, 14.8, 1.8, INK)
    return c


def i_folder():
    c = Canvas(16, 16)
    folder(c)
    return c


def i_ovfile():
    c = Canvas(16, 16)
    page(c)
    c.rect(4, 5, 8, 2, PCB)
    c.rect(4, 8.5, 6, 1, GREY)
    c.rect(4, 10.5, 7, 1, GREY)
    return c


def i_eeprom():
    c = Canvas(16, 16)
    chip(c, 2, 4, 12, 8)
    c.text(4, 6, "01", 0.6, LIGHT)
    return c


def i_ovup():
    c = Canvas(16, 16)
    chip(c, 1, 6, 9, 8)
    arrow_up(c, 12.5, 1, ORANGE, 12)
    return c


def i_bin2poke():
    c = Canvas(16, 16)
    c.text(0.5, 1, "01", 1, BLUE)
    c.line(4, 10, 11, 10, 1.6, GREY)
    c.polygon([(11, 7.5), (15, 10), (11, 12.5)], GREY)
    c.rect(1, 13, 9, 2, GREEN)
    return c


def i_console():
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 11, GREY)
    c.rect(2, 3, 12, 9, (20, 24, 30))
    c.polyline([(3.5, 5), (5.5, 7), (3.5, 9)], 1.1, LIME)
    c.rect(7, 8.5, 4, 1.1, LIME)
    c.rect(5, 13, 6, 2, GREY)
    return c


def i_undo():
    c = Canvas(16, 16)
    import math
    pts = [(8 + 5 * math.cos(math.radians(a)), 9 + 5 * math.sin(math.radians(a))) for a in range(200, 470, 15)]
    c.polyline(pts, 2, BLUE)
    c.polygon([(0.5, 6), (6.5, 5), (3, 10.5)], BLUE)
    return c


def i_lowercase():
    c = Canvas(16, 16)
    c.text(3, 2, "a", 2, INK)
    return c


def i_uppercase():
    c = Canvas(16, 16)
    c.text(3, 1, "A", 2, INK)
    return c


def link(broken):
    c = Canvas(16, 16)
    color = (70, 90, 120)
    c.ring(5, 11, 3.8, 1.5, color, (0, 0, 0, 0))
    c.ring(11, 5, 3.8, 1.5, color, (0, 0, 0, 0))
    if broken:
        c.rect(6.3, 6.3, 3.4, 3.4, (0, 0, 0, 0))
        c.line(1, 1, 4, 4, 1, RED)
        c.line(12, 12, 15, 15, 1, RED)
    else:
        c.line(5.5, 10.5, 10.5, 5.5, 2, color)
    return c



def i_pcicon():
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 10, INK)
    bars = [(255, 255, 255), (255, 203, 61), (67, 175, 215), (145, 202, 24), (178, 63, 171), (227, 27, 41)]
    for i, col in enumerate(bars):
        c.rect(2 + i * 2, 3, 2, 8, col)
    c.rect(6, 12, 4, 1.5, GREY)
    c.rect(4, 13.5, 8, 1.5, GREY)
    return c


def i_esptool():
    c = Canvas(16, 16)
    c.rect(2, 5, 12, 10, (40, 80, 150))
    c.rect(4, 9, 8, 5, (200, 200, 210))
    c.polyline([(3, 4), (5, 1.5), (7, 4), (9, 1.5), (11, 4), (13, 1.5)], 1.2, YELLOW)
    return c


def i_aqm():
    c = Canvas(16, 16)
    c.rect(0.5, 3, 15, 10, (40, 100, 50))
    c.rect(1.5, 4, 13, 8, (170, 215, 100))
    for row in range(2):
        for col in range(5):
            c.rect(2.3 + col * 2.5, 5 + row * 3.5, 2, 2.5, (50, 80, 40))
    return c


def i_pcg():
    c = Canvas(16, 16, 1)
    c.rect(0, 0, 16, 16, (230, 235, 240))
    pattern = ["..##..", ".#..#.", "#....#", "######", "#....#", "#....#"]
    for y, row in enumerate(pattern):
        for x, bit in enumerate(row):
            c.rect(2 + x * 2, 2 + y * 2, 2, 2, INK if bit == "#" else WHITE)
    return c


def badge(text_items):
    c = Canvas(75, 26, 3)
    c.rect(0, 0, 75, 26, (170, 175, 170))
    c.rect(1, 1, 73, 24, (20, 20, 20))
    # a person: credit goes to whoever made the work
    c.ellipse(13, 7.5, 3, 3, WHITE)
    c.polygon([(7.5, 21), (8.5, 12.5), (17.5, 12.5), (18.5, 21)], WHITE)
    x = 28
    for label in text_items:
        c.text(x, 8, label, 1.4, WHITE)
        x += text_width(label, 1.4) + 6
    return c


def i_razivozi():
    c = Canvas(16, 16)
    import math
    for r in (4, 7.5, 11):
        pts = [(8 + r * math.cos(math.radians(a)), 14 + r * math.sin(math.radians(a))) for a in range(-140, -35, 7)]
        c.polyline(pts, 1.8, BLUE)
    c.ellipse(8, 13.5, 1.8, 1.8, BLUE)
    return c


def i_vuzazarez():
    c = Canvas(16, 16)
    board(c, (40, 90, 170))
    c.text(2, 6.5, "OV", 0.7, WHITE)
    return c


def i_fencap():
    c = Canvas(16, 16)
    c.ellipse(8, 10, 7, 5, ORANGE)
    c.rect(0, 10, 16, 6, (0, 0, 0, 0))
    c.rect(1, 10, 15, 2.4, (190, 90, 20))
    c.ellipse(8, 4.5, 1.5, 1.5, (190, 90, 20))
    return c


def i_tovsord():
    c = Canvas(16, 16)
    c.polygon([(13.5, 1), (15, 2.5), (6, 11.5), (4.5, 10)], (170, 180, 190))
    c.line(3, 8.5, 7.5, 13, 1.6, YELLOW)
    c.line(1.5, 14.5, 5, 11, 2, (120, 70, 30))
    return c


def i_spotlight():
    c = Canvas(16, 16)
    magnifier(c)
    return c


def i_microbit():
    c = Canvas(16, 16)
    c.rect(0.5, 0.5, 15, 15, (30, 34, 40))
    smile = [".....", ".#.#.", ".....", "#...#", ".###."]
    for y, row in enumerate(smile):
        for x, bit in enumerate(row):
            c.rect(2 + x * 2.5, 2 + y * 2.5, 1.6, 1.6, RED if bit == "#" else (70, 70, 76))
    return c


def bubble(color):
    c = Canvas(32, 32)
    c.ellipse(16, 14, 14, 10, color)
    c.polygon([(8, 20), (14, 22), (5, 30)], color)
    for x in (10, 16, 22):
        c.ellipse(x, 14, 2, 2, WHITE)
    return c


def i_refresh():
    c = Canvas(16, 16)
    import math
    pts = [(8 + 5.5 * math.cos(math.radians(a)), 8 + 5.5 * math.sin(math.radians(a))) for a in range(-60, 240, 15)]
    c.polyline(pts, 2, GREEN)
    c.polygon([(10, 0.5), (15, 4.5), (9.5, 6.5)], GREEN)
    return c


# ---------------------------------------------------------------------------------------------
# Graphics-board sheets, from the shared tables


def read_tables(path):
    text = open(path, encoding="utf-8").read()

    def block(name):
        m = re.search(name + r"\s*=\s*\{\{(.*?)\}\};", text, re.S)
        return [tuple(int(v) for v in row) for row in re.findall(r"\{(\d+), (\d+), (\d+)\}", m.group(1))]

    palette = block("kPalette")
    second = block("kSecondTransparent")
    m = re.search(r"kTransparentRanges\[\]\s*=\s*\{(.*?)\};", text, re.S)
    ranges = [tuple(int(v) for v in r) for r in re.findall(r"\{(\d+), (\d+), (\d+)\}", m.group(1))]
    transparent = {}
    for first, last, index in ranges:
        for n in range(first, last + 1):
            if n in transparent:
                raise SystemExit("sprite %d stands in two rows" % n)
            transparent[n] = index
    if len(palette) != 16 or len(second) != 16 or sorted(transparent) != list(range(176)):
        raise SystemExit("RevIdozTables.h: palette, second colours or sprite rows incomplete")
    return palette, second, transparent


SPRITE_SHAPES = [
    ["..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."],  # ball
    [".##..##.", "########", "########", "########", ".######.", "..####..", "...##...", "........"],  # heart
    ["...##...", "...##...", "########", ".######.", "..####..", ".##..##.", "##....##", "........"],  # star
    ["...##...", "..####..", ".######.", "########", "########", ".######.", "..####..", "...##..."],  # diamond
    ["...##...", "..####..", ".######.", "########", "...##...", "...##...", "...##...", "...##..."],  # arrow
    ["..####..", "..####..", "...##...", ".######.", "#.####.#", "..####..", "..#..#..", ".##..##."],  # person
    ["..####..", ".######.", "##.##.##", "########", "########", "########", "##.##.##", "#..#..#."],  # ghost
    ["...##...", "..####..", ".######.", "..####..", ".######.", "########", "...##...", "...##..."],  # tree
    ["...##...", "..####..", ".######.", "########", ".##..##.", ".##..##.", ".######.", "........"],  # house
    ["........", "..####..", ".######.", "########", "########", ".##..##.", ".##..##.", "........"],  # car
    ["........", "#..###..", "##.####.", "########", "##.####.", "#..###..", "........", "........"],  # fish
    ["##....##", ".##..##.", "..####..", "########", "..####..", "...##...", "...##...", "........"],  # bird
    [".#.##.#.", "########", ".######.", "########", ".#.##.#.", "...##...", "..####..", "...##..."],  # flower
    [".###....", "#...#...", "#...####", "#...#.##", ".###..#.", "........", "........", "........"],  # key
    ["....###.", "....####", "....#..#", "....#...", "....#...", ".####...", "#####...", ".###...."],  # note
    ["...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##..."],  # cross
]


def sprite_colours(n, t):
    """Two palette colours for sprite n, neither of them its transparent colour."""
    usable = [i for i in range(16) if i != t and i != (1 if t == 1 else -1)]
    first = usable[(n * 5) % len(usable)]
    second = usable[(n * 5 + 7) % len(usable)]
    if second == first:
        second = usable[(usable.index(first) + 3) % len(usable)]
    return first, second


def i_pcspriite(tables):
    palette, _second, transparent = tables
    c = Canvas(192, 231, 1, (255, 255, 255, 255))
    for n in range(176):
        x, y, t = (n % 16) * 12, (n // 16) * 21, transparent[n]
        c.rect(x, y, 8, 8, palette[t])
        shape = SPRITE_SHAPES[n % len(SPRITE_SHAPES)]
        fg, edge = sprite_colours(n, t)
        for sy, row in enumerate(shape):
            for sx, bit in enumerate(row):
                if bit == "#":
                    outline = (sx == 0 or row[sx - 1] != "#" or sy == 0 or shape[sy - 1][sx] != "#")
                    c.put(x + sx, y + sy, palette[edge if outline and n // 16 % 2 else fg])
        # the sprite number below its cell, for people choosing sprites from the sheet
        # (neighbouring three-digit numbers touch, so they alternate in shade)
        label = (150, 150, 150) if n < 100 or n % 2 == 0 else (90, 120, 170)
        c.text(x if n < 100 else x - 1, y + 11, str(n), 1, label, FONT3x5)
    return c


def i_pcimage(tables):
    palette = tables[0]
    c = Canvas(400, 130, 1, (255, 255, 255, 255))
    scenes = [
        (10, 8, 5),   # sky, grass, sun
        (12, 15, 1),  # night, city, moon
        (4, 7, 5),    # sunset, hills
        (11, 6, 1),   # sea, sand
        (9, 8, 2),    # forest
        (3, 14, 1),   # pink clouds
        (0, 13, 5),   # space
        (15, 7, 12),  # room
    ]
    for n, (sky, ground, light) in enumerate(scenes):
        x, y = (n % 4) * 100, (n // 4) * 65
        c.rect(x, y, 80, 45, palette[sky])
        c.ellipse(x + 62, y + 10, 6, 6, palette[light])
        c.polygon([(x, y + 30), (x + 20, y + 22), (x + 45, y + 32), (x + 80, y + 24), (x + 80, y + 45), (x, y + 45)],
                  palette[ground])
        for k in range(n + 1):
            c.rect(x + 6 + k * 9, y + 36 - (k % 3) * 2, 5, 4, palette[(ground + 5) % 16])
    return c


def i_pcpallete(tables):
    palette = tables[0]
    c = Canvas(256, 16, 1)
    for i, col in enumerate(palette):
        c.rect(i * 16, 0, 16, 16, col)
    return c


# ---------------------------------------------------------------------------------------------
# Resource names, files and drawers

PICTURES = [
    # (resource name, file name, drawer, needs tables)
    ("pcspriite.png", "pcspriite.png", i_pcspriite, True),
    ("1325038313_USB.png", "1325038313_USB.png", lambda: usb(GREY), False),
    ("1324959982_disc.png", "1324959982_disc.png", i_disc, False),
    ("AppIcon128.png", "AppIcon128.png", lambda: app_icon(128), False),
    ("1325038343_USB green.png", "1325038343_USB_green.png", lambda: usb(GREEN), False),
    ("1324960188_download.png", "1324960188_download.png", i_download, False),
    ("1324960230_upload.png", "1324960230_upload.png", i_upload, False),
    ("OpenFile-small.png", "OpenFile-small.png", i_openfile, False),
    ("cmd_NewFileType.png", "cmd_NewFileType.png", i_newfile, False),
    ("LanguageReference-small.png", "LanguageReference-small.png", i_langref, False),
    ("BuildSettings-small.png", "BuildSettings-small.png", i_gear, False),
    ("OV.png", "OV.png", i_ov, False),
    ("logo.png", "logo.png", i_logo, False),
    ("AppIcon16.png", "AppIcon16.png", lambda: app_icon(16), False),
    ("LocationIcon.png", "LocationIcon.png", i_location, False),
    ("ctl-Serial.png", "ctl-Serial.png", i_serial, False),
    ("BuildApp-small.png", "BuildApp-small.png", i_buildapp, False),
    ("Cut-small.png", "Cut-small.png", i_cut, False),
    ("Delete-small.png", "Delete-small.png", i_delete, False),
    ("Copy-small.png", "Copy-small.png", i_copy, False),
    ("Paste-small.png", "Paste-small.png", i_paste, False),
    ("Print-small.png", "Print-small.png", i_print, False),
    ("empty16.png", "empty16.png", i_empty16, False),
    ("PageSource16.png", "PageSource16.png", i_pagesource, False),
    ("DatabaseQuery16.png", "DatabaseQuery16.png", i_databasequery, False),
    ("Folder16.png", "Folder16.png", i_folder, False),
    ("OVFile16.png", "OVFile16.png", i_ovfile, False),
    ("EEPROM2.png", "EEPROM2.png", i_eeprom, False),
    ("OVup.png", "OVup.png", i_ovup, False),
    ("bin2poke16.png", "bin2poke16.png", i_bin2poke, False),
    ("Console16.png", "Console16.png", i_console, False),
    ("Undo-small.png", "Undo-small.png", i_undo, False),
    ("lowercase.png", "lowercase.png", i_lowercase, False),
    ("Uppercase.png", "Uppercase.png", i_uppercase, False),
    ("LINK.png", "LINK.png", lambda: link(False), False),
    ("UNLINK.png", "UNLINK.png", lambda: link(True), False),
    ("pcimage.png", "pcimage.png", i_pcimage, True),
    ("pcpallete.png", "pcpallete.png", i_pcpallete, True),
    ("pcicon.png", "pcicon.png", i_pcicon, False),
    ("ESPTool.png", "ESPTool.png", i_esptool, False),
    ("AQM0802.png", "AQM0802.png", i_aqm, False),
    ("PCG.png", "PCG.png", i_pcg, False),
    ("by-nc2.png", "by-nc2.png", lambda: badge(["BY", "NC"]), False),
    ("by2.png", "by2.png", lambda: badge(["BY"]), False),
    ("razivozi16.png", "razivozi16.png", i_razivozi, False),
    ("VuzazaRez", "VuzazaRez.png", i_vuzazarez, False),
    ("FenCap", "FenCap.png", i_fencap, False),
    ("SpotlightQuery16", "SpotlightQuery16.png", i_spotlight, False),
    ("microbit", "microbit.png", i_microbit, False),
    ("TovSord", "TovSord.png", i_tovsord, False),
    ("BottomBarMessagesNormal32", "BottomBarMessagesNormal32.png", lambda: bubble(GREY), False),
    ("BottomBarMessagesSelected32", "BottomBarMessagesSelected32.png", lambda: bubble(BLUE), False),
    ("RefreshSearch", "RefreshSearch.png", i_refresh, False),
]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tables")
    parser.add_argument("--out")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        print(";".join(["pictures.qrc"] + ["png/" + f for _, f, _, _ in PICTURES]))
        return 0
    tables = read_tables(args.tables)
    os.makedirs(os.path.join(args.out, "png"), exist_ok=True)
    entries = []
    for resource, file_name, draw, needs_tables in PICTURES:
        canvas = draw(tables) if needs_tables else draw()
        write(os.path.join(args.out, "png", file_name), canvas.png())
        entries.append('    <file alias="%s">png/%s</file>' % (resource, file_name))
    qrc = "<RCC>\n  <qresource prefix=\"/pictures\">\n" + "\n".join(entries) + "\n  </qresource>\n</RCC>\n"
    write(os.path.join(args.out, "pictures.qrc"), qrc.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
