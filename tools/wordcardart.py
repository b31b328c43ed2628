#!/usr/bin/env python3
"""Draws the faces of the word-card fight's cards, the element mark that circles a
shield and the hearts of the player's health, as PNG files into
demo/archives/WordCombat/ and demo/archives/TextAdventure/.

Each element or kind of card (fire, water, wind, earth, life, death, attack, defend)
gets a face of its own colour with its own mark (a flame, a drop, a gust, a
mountain, a sprout, a skull, a sword, a shield) and its name written under the
mark. The top of a card is left plain: the sentence's nameplates reach over the
top of the hand's cards, and the card's own word is written under its foot, so the
mark and the name sit in the middle of the card where nothing else is drawn.

The element mark that circles a shield (Bar_ShieldOrbit) is a white disc the fight
tints with the element's colour, large enough to tell the colour at a glance, with a
dark rim that keeps neighbouring marks apart where they overlap.

The hearts are heart-shaped: two round lobes with a notch between them and a point
below, full, half (the left half filled) and empty, each with a dark rim so they
read on the light and the dark theme.

Run from the repository root: python3 tools/wordcardart.py
Everything is drawn here from plain shapes; no outside art is used."""
import math
import os

from pixelfont import draw_text, text_width
from pngfile import write_rgba

ARCHIVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "archives")
COMBAT_OUT = os.path.join(ARCHIVES, "WordCombat")
LEVEL_OUT = os.path.join(ARCHIVES, "TextAdventure")

CARD_W, CARD_H = 56, 85
CARD_RIM = (240, 240, 230, 255)
INK = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
# The mark stands in rows MARK_TOP to MARK_TOP + MARK_SIZE, the name below it; both
# clear of the top 20 rows and of the bottom 10.
MARK_TOP, MARK_SIZE = 22, 30
NAME_TOP = 58


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.width, self.height = width, height
        self.px = bytearray(bytes(fill) * (width * height))

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            at = (y * self.width + x) * 4
            self.px[at:at + 4] = bytes(c)

    def get(self, x, y):
        at = (y * self.width + x) * 4
        return tuple(self.px[at:at + 4])

    def fill(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def shape(self, inside, c, x0=0, y0=0, w=None, h=None):
        """Fills the pixels whose centres (relative to x0, y0) the test accepts."""
        w = self.width if w is None else w
        h = self.height if h is None else h
        for yy in range(h):
            for xx in range(w):
                if inside(xx + 0.5, yy + 0.5):
                    self.put(x0 + xx, y0 + yy, c)

    def text(self, y, text, scale, ink):
        draw_text(self.fill, (self.width - text_width(text, scale)) // 2, y, text, scale, ink)

    def save(self, folder, name):
        write_rgba(os.path.join(folder, name), self.width, self.height, self.px)


# ---- Marks, each a test on a point of a 30 x 30 square (x right, y down) ----

def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def flame(x, y):
    # A tongue of fire: a round foot narrowing to a point that leans right, with a
    # cut on its left flank.
    if y > 26 or y < 2:
        return False
    if in_circle(x, y, 15, 19, 7.5):
        return not in_circle(x, y, 15, 21, 3.0)
    t = (19 - y) / 17.0
    if t < 0:
        return False
    centre = 15 + 4 * t * t
    half = 7.5 * (1 - t) ** 0.8
    return abs(x - centre) <= half and not in_circle(x, y, 8, 9, 4)


def drop(x, y):
    # A water drop: round below, drawn to a point at the top.
    if in_circle(x, y, 15, 19, 8):
        return True
    if y < 3 or y > 19:
        return False
    half = 8 * (y - 3) / 16.0
    return abs(x - 15) <= half


def gust(x, y):
    # Three wind strokes of different lengths, each curling up at its right end.
    for row, lft, rgt in ((7, 3, 22), (15, 6, 27), (23, 3, 18)):
        if lft <= x <= rgt - 3 and abs(y - row) <= 1.5:
            return True
        if in_circle(x, y, rgt - 3, row - 3, 4.5) and not in_circle(x, y, rgt - 3, row - 3, 1.8) and \
                not (x < rgt - 3 and y < row - 3):
            return True
    return False


def mountain(x, y):
    # Two peaks of rock on a ground line.
    if 25 <= y <= 27 and 1 <= x <= 29:
        return True
    if y > 25:
        return False
    big = y >= 4 and abs(x - 12) <= (y - 4) * 0.55
    small = y >= 11 and abs(x - 22) <= (y - 11) * 0.55
    return big or small


def sprout(x, y):
    # A stem with two leaves: life.
    if abs(x - 15) <= 1.2 and 10 <= y <= 28:
        return True
    left_leaf = ((x - 9) / 7.0) ** 2 + ((y - 12) / 3.5) ** 2 <= 1 and x < 15
    right_leaf = ((x - 21) / 7.0) ** 2 + ((y - 7) / 3.5) ** 2 <= 1 and x > 15
    return left_leaf or right_leaf


def skull(x, y):
    # A round skull with two dark eyes and a jaw of teeth: death.
    head = in_circle(x, y, 15, 12, 10)
    jaw = 9 <= x <= 21 and 19 <= y <= 27 and not (y >= 24 and int(x) % 3 == 0)
    eyes = in_circle(x, y, 11, 13, 3) or in_circle(x, y, 19, 13, 3)
    nose = abs(x - 15) <= 1 and 17 <= y <= 19
    return (head or jaw) and not eyes and not nose


def sword(x, y):
    # A sword pointing up: blade, cross-guard and grip.
    blade = abs(x - 15) <= 2 and 5 <= y <= 20 or (y < 5 and y >= 1 and abs(x - 15) <= 2 * (y - 1) / 4.0)
    guard = abs(x - 15) <= 8 and 20 <= y <= 22
    grip = abs(x - 15) <= 1.5 and 22 < y <= 27
    pommel = in_circle(x, y, 15, 28, 2)
    return blade or guard or grip or pommel


def shield(x, y):
    # A heater shield with a band down its middle left in the card's colour.
    if y < 2 or y > 28:
        return False
    if y <= 14:
        inside = abs(x - 15) <= 12
    else:
        inside = abs(x - 15) <= 12 * math.sqrt(max(0.0, 1 - ((y - 14) / 14.0) ** 2))
    band = abs(x - 15) <= 1.5 and 5 <= y <= 24
    bar = abs(y - 11) <= 1.5 and abs(x - 15) <= 9
    return inside and not band and not bar


# Name, fill colour, mark and the word written under it.
CARDS = (
    ("Card_Attack", (170, 30, 30, 255), sword, "ATTACK"),
    ("Card_Defend", (40, 60, 150, 255), shield, "DEFEND"),
    ("Card_Fire", (200, 80, 20, 255), flame, "FIRE"),
    ("Card_Water", (30, 90, 200, 255), drop, "WATER"),
    ("Card_Wind", (45, 130, 55, 255), gust, "WIND"),
    ("Card_Earth", (120, 80, 40, 255), mountain, "EARTH"),
    ("Card_Life", (160, 60, 140, 255), sprout, "LIFE"),
    ("Card_Death", (40, 40, 48, 255), skull, "DEATH"),
)


def draw_card(fill, mark, word):
    card = Canvas(CARD_W, CARD_H, CARD_RIM)
    card.fill(2, 2, CARD_W - 4, CARD_H - 4, fill)
    left = (CARD_W - MARK_SIZE) // 2
    card.shape(mark, INK, left, MARK_TOP, MARK_SIZE, MARK_SIZE)
    card.text(NAME_TOP, word, 2, INK)
    return card


# ---- Hearts ----

def in_heart(x, y, size, grow=0.0):
    """The classic heart curve, (u^2 + v^2 - 1)^3 <= u^2 v^3, which spans u in
    -1.14..1.14 and v in -1..1.25, fitted to a square with a pixel to spare."""
    scale = (size - 3) / 2.25 + grow
    middle = size / 2.0
    u = (x - middle) / scale
    v = (middle + 0.125 * scale - y) / scale
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


HEART_SIZE = 32
HEART_RED = (220, 40, 55, 255)
HEART_EMPTY = (70, 64, 66, 255)
HEART_RIM = (60, 10, 16, 255)


def draw_heart(left_fill, right_fill):
    heart = Canvas(HEART_SIZE, HEART_SIZE)
    heart.shape(lambda x, y: in_heart(x, y, HEART_SIZE), HEART_RIM)
    half = HEART_SIZE / 2.0
    heart.shape(lambda x, y: x < half and in_heart(x, y, HEART_SIZE, -1.5), left_fill)
    heart.shape(lambda x, y: x >= half and in_heart(x, y, HEART_SIZE, -1.5), right_fill)
    # A small light gleam on the left lobe.
    if left_fill == HEART_RED:
        heart.shape(lambda x, y: in_circle(x, y, 9, 10, 2.2), (255, 170, 170, 255))
    return heart


ORBIT_SIZE = 12
ORBIT_RIM = (20, 20, 20, 255)


def draw_orbit():
    orbit = Canvas(ORBIT_SIZE, ORBIT_SIZE)
    middle = ORBIT_SIZE / 2.0
    orbit.shape(lambda x, y: in_circle(x, y, middle, middle, middle), ORBIT_RIM)
    orbit.shape(lambda x, y: in_circle(x, y, middle, middle, middle - 1.5), INK)
    return orbit


def main():
    for name, fill, mark, word in CARDS:
        draw_card(fill, mark, word).save(COMBAT_OUT, name + ".png")
    draw_orbit().save(COMBAT_OUT, "Bar_ShieldOrbit.png")
    draw_heart(HEART_RED, HEART_RED).save(COMBAT_OUT, "Bar_Heart.png")
    draw_heart(HEART_RED, HEART_RED).save(LEVEL_OUT, "Bar_Heart.png")
    draw_heart(HEART_RED, HEART_EMPTY).save(LEVEL_OUT, "Bar_Half.png")
    draw_heart(HEART_EMPTY, HEART_EMPTY).save(LEVEL_OUT, "Bar_Empty.png")


if __name__ == "__main__":
    main()
