#!/usr/bin/env python3
"""Draws the room-graph sample's map symbols, stair arrows, two portraits and the
manor's ground-floor plan as PNG files into demo/archives/RoomGraph/.

Run from the repository root: python3 tools/roomgraphart.py
Everything is drawn here from plain shapes; no outside art is used."""
import os

from pngfile import write_rgba

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "archives", "RoomGraph")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def tri(self, pts, c):
        (ax, ay), (bx, by), (cx, cy) = pts
        def side(px, py, x0, y0, x1, y1):
            return (px - x1) * (y0 - y1) - (x0 - x1) * (py - y1)
        for y in range(self.h):
            for x in range(self.w):
                d1 = side(x + .5, y + .5, ax, ay, bx, by)
                d2 = side(x + .5, y + .5, bx, by, cx, cy)
                d3 = side(x + .5, y + .5, cx, cy, ax, ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.put(x, y, c)

    def save(self, name):
        rgba = bytes(v for p in self.px for v in p)
        write_rgba(os.path.join(OUT, name + ".png"), self.w, self.h, rgba)


WHITE = (255, 255, 255, 255)
DARK = (40, 40, 40, 255)


def symbols():
    # Human and monster are white so that each actor's colour tints them.
    c = Canvas(8, 10); c.disc(3.5, 2, 2, WHITE); c.rect(2, 4, 6, 8, WHITE); c.rect(2, 8, 3, 10, WHITE); c.rect(5, 8, 6, 10, WHITE); c.save("Human")
    c = Canvas(10, 10); c.disc(4.5, 5.5, 4, WHITE); c.tri([(1, 0), (3, 3), (0, 4)], WHITE); c.tri([(8, 0), (9, 4), (6, 3)], WHITE); c.put(3, 5, DARK); c.put(6, 5, DARK); c.save("Monster")
    c = Canvas(8, 12); c.rect(1, 0, 7, 12, (90, 200, 120, 255)); c.rect(2, 1, 6, 11, (30, 90, 60, 255)); c.save("Tube")
    c = Canvas(8, 12); c.rect(0, 0, 8, 12, (200, 200, 210, 255)); c.rect(1, 1, 7, 11, (150, 190, 230, 255)); c.save("Mirror")
    c = Canvas(10, 6); c.rect(0, 2, 10, 6, (140, 100, 50, 255)); c.disc(3, 2, 1.5, (230, 220, 200, 255)); c.disc(6.5, 2, 1.5, (230, 220, 200, 255)); c.save("Nest")
    c = Canvas(10, 6); c.tri([(0, 3), (2, 0), (2, 6)], (110, 70, 40, 255)); c.rect(2, 0, 10, 6, (110, 70, 40, 255)); c.save("Coffin")
    c = Canvas(12, 12)
    for i in range(12):
        c.put(i, i, (200, 120, 255, 255)); c.put(11 - i, i, (200, 120, 255, 255)); c.put(i, 6, (200, 120, 255, 255)); c.put(6, i, (200, 120, 255, 255))
    c.save("Glyph")
    c = Canvas(8, 6); c.rect(0, 1, 8, 6, (150, 100, 40, 255)); c.rect(0, 0, 8, 2, (190, 140, 60, 255)); c.put(4, 3, (250, 220, 80, 255)); c.save("Chest")
    c = Canvas(6, 6); c.disc(2.5, 2.5, 2.5, (80, 200, 80, 255)); c.save("Item")
    c = Canvas(6, 6)
    for i in range(6):
        c.put(i, 5 - i, (220, 220, 230, 255))
    c.put(1, 3, (150, 100, 40, 255)); c.put(2, 4, (150, 100, 40, 255)); c.save("Weapon")


def arrows():
    gold = (240, 200, 60, 255)
    c = Canvas(12, 12); c.tri([(6, 0), (12, 7), (0, 7)], gold); c.rect(4, 7, 8, 12, gold); c.save("UpArrow")
    c = Canvas(12, 12); c.tri([(6, 12), (12, 5), (0, 5)], gold); c.rect(4, 0, 8, 5, gold); c.save("DnArrow")
    c = Canvas(12, 14); c.tri([(6, 0), (12, 5), (0, 5)], gold); c.tri([(6, 14), (12, 9), (0, 9)], gold); c.rect(4, 5, 8, 9, gold); c.save("UpDnArrow")


def portraits():
    c = Canvas(96, 128)
    c.disc(48, 36, 22, (230, 190, 150, 255)); c.rect(20, 62, 76, 128, (60, 90, 150, 255)); c.rect(24, 10, 72, 22, (90, 60, 30, 255))
    c.disc(40, 36, 3, DARK); c.disc(56, 36, 3, DARK); c.rect(40, 48, 56, 51, (150, 70, 60, 255)); c.save("PortraitTraveller")
    c = Canvas(96, 96)
    c.disc(52, 58, 30, (120, 120, 120, 255)); c.disc(26, 44, 16, (130, 130, 130, 255)); c.disc(18, 28, 7, (200, 150, 150, 255))
    c.disc(20, 42, 3, (200, 30, 30, 255)); c.tri([(4, 48), (14, 40), (14, 54)], (130, 130, 130, 255)); c.rect(80, 70, 94, 74, (200, 150, 150, 255)); c.save("PortraitRat")


def floor_plan():
    # The ground floor: nine rooms of 100 map units, drawn at 0.45, so 222 pixels a room.
    c = Canvas(666, 666, (0, 0, 0, 0))
    floor = (70, 55, 40, 255)
    wall = (150, 130, 100, 255)
    c.rect(0, 0, 666, 666, wall)
    c.rect(8, 8, 658, 658, floor)
    for i in range(1, 3):
        c.rect(i * 222 - 3, 8, i * 222 + 3, 658, wall)
        c.rect(8, i * 222 - 3, 658, i * 222 + 3, wall)
    # Doorways where the rooms connect.
    for x0, y0, x1, y1 in [(100, 216, 122, 228), (322, 216, 344, 228), (544, 216, 566, 228), (100, 438, 122, 450), (322, 438, 344, 450),
                           (544, 438, 566, 450), (216, 100, 228, 122), (438, 100, 450, 122), (216, 322, 228, 344), (438, 322, 450, 344),
                           (216, 544, 228, 566), (438, 544, 450, 566)]:
        c.rect(x0, y0, x1, y1, floor)
    c.save("ManorGround")


if __name__ == "__main__":
    symbols()
    arrows()
    portraits()
    floor_plan()
