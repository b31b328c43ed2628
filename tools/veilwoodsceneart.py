#!/usr/bin/env python3
"""Draws the visual-novel sample's harbour at night as demo/archives/VeilwoodBackgrounds/
Harbour.png, the lighthouse that one ending walks to as Lighthouse.png beside it, and the
portrait page of Hale, the keeper the player talks to on the pier, into
demo/archives/Portraits/ (worn by the cast's skeleton of tools/veilwoodart.py).

The harbour is 3200 x 1536 pixels, drawn at half scale, so it is wider than the screen
and pans. The pier's three examinable spots (demo/archives/VeilwoodScene/Layer 00.layer)
stand on its deck in these pixels, above the investigation's bar: the lantern, the
coil of rope and the stacked crates, each in a colour of its own that the sample's
tests look for.

The lighthouse is 2732 x 1536, one screen at half scale: the tower stands close on its
rock at the right, clear of the speaker in the middle of the stage, the causeway of
rocks leads to it from the lower left, and its beam sweeps the black water under a
sky that the storm's clouds creep over from the left.

Run from the repository root: python3 tools/veilwoodsceneart.py
Everything is drawn from plain shapes and a fixed number sequence, so each run writes
the same bytes."""
import os

from veilwoodart import ROOT, Canvas, draw_portrait

BACKGROUND_DIR = os.path.join(ROOT, "demo", "archives", "VeilwoodBackgrounds")
HARBOUR_W, HARBOUR_H = 3200, 1536
HORIZON = 820
DECK = (0, 960, 2700, 80)

LANTERN = (240, 200, 90, 255)
ROPE = (200, 170, 110, 255)
CRATE = (170, 110, 50, 255)
CRATE_EDGE = (110, 66, 30, 255)
WOOD = (96, 74, 56, 255)
WOOD_DARK = (60, 46, 36, 255)

HALE = {"coat": (200, 160, 50, 255), "trim": (70, 60, 50, 255), "hair": (170, 170, 176, 255),
        "skin": (230, 190, 160, 255), "long_hair": False}


def numbers(seed):
    """A fixed sequence of numbers in 0..1 (a linear congruential generator)."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) % 2147483648
        yield state / 2147483648.0


def draw_sky_and_sea(canvas):
    for y in range(HORIZON):
        t = y / float(HORIZON)
        canvas.fill(0, y, HARBOUR_W, 1, (int(16 + 14 * t), int(20 + 30 * t), int(52 + 40 * t), 255))
    for y in range(HORIZON, HARBOUR_H):
        t = (y - HORIZON) / float(HARBOUR_H - HORIZON)
        canvas.fill(0, y, HARBOUR_W, 1, (int(14 - 6 * t), int(44 - 16 * t), int(70 - 24 * t), 255))
    rolls = numbers(7)
    for i in range(90):
        x, y = int(next(rolls) * HARBOUR_W), int(next(rolls) * (HORIZON - 200))
        canvas.fill(x, y, 3, 3, (210, 214, 230, 255))
    canvas.disc(560, 190, 70, (226, 228, 236, 255))
    canvas.disc(590, 176, 62, (20, 28, 62, 255))
    # The far shore, and the swell of the water in light strokes.
    canvas.polygon([(0, HORIZON), (0, 760), (400, 730), (900, 770), (1500, 720), (2200, 760), (2800, 700),
                    (3200, 740), (3200, HORIZON)], (12, 16, 34, 255))
    for i in range(140):
        x, y = int(next(rolls) * HARBOUR_W), HORIZON + 20 + int(next(rolls) * (HARBOUR_H - HORIZON - 40))
        canvas.fill(x, y, 60 + int(next(rolls) * 120), 3, (40, 78, 104, 255))


def draw_lighthouse(canvas):
    """On the far rock at the right, inside the screen before any panning (half scale:
    x 1220 to 1280 of the 1366-wide canvas), its beam reaching back over the water."""
    dx = -520
    canvas.polygon([(2880 + dx, HORIZON + 10), (2920 + dx, 780), (3140 + dx, 770), (3200 + dx, HORIZON + 10)], (20, 22, 30, 255))
    canvas.polygon([(2960 + dx, 790), (2990 + dx, 430), (3050 + dx, 430), (3080 + dx, 790)], (220, 220, 226, 255))
    for y in (520, 640):
        canvas.fill(2975 + dx, y, 95, 30, (170, 50, 50, 255))
    canvas.fill(2980 + dx, 370, 80, 60, (250, 236, 160, 255))
    canvas.polygon([(2970 + dx, 372), (3020 + dx, 320), (3070 + dx, 372)], (60, 60, 70, 255))
    canvas.polygon([(2980 + dx, 390), (2500 + dx, 300), (2500 + dx, 480)], (250, 236, 160, 50))


def draw_pier(canvas):
    x, y, w, h = DECK
    for post in range(60, w, 240):
        canvas.fill(post, y + h, 40, 330, WOOD_DARK)
    canvas.fill(x, y, w, h, WOOD)
    for plank in range(x, w, 60):
        canvas.fill(plank, y, 3, h, WOOD_DARK)
    canvas.fill(x, y + h, w, 30, WOOD_DARK)
    # Two boats moored below the deck.
    for left in (500, 1500):
        canvas.polygon([(left, 1150), (left + 420, 1150), (left + 360, 1240), (left + 60, 1240)], (70, 44, 40, 255))
        canvas.fill(left + 200, 1010, 10, 140, WOOD_DARK)


def draw_lantern(canvas):
    canvas.disc(348, 640, 110, (240, 200, 90, 40))
    canvas.fill(340, 640, 16, 320, WOOD_DARK)
    canvas.fill(312, 590, 72, 14, WOOD_DARK)
    canvas.fill(318, 604, 60, 80, LANTERN)
    canvas.fill(318, 684, 60, 10, WOOD_DARK)


# The coil lies well right of where the keeper stands when he is talked to (his
# portrait reaches x 1260 of the picture before any panning), clear of his shoulder.
ROPE_X = 1500


def draw_rope(canvas):
    for ring in range(5):
        rx, ry = 120 - ring * 20, 50 - ring * 8
        canvas.shape(ROPE_X - rx - 1, 930 - ry - 1, ROPE_X + rx + 1, 930 + ry + 1,
                     lambda px, py, rx=rx, ry=ry: 0.72 <= ((px - ROPE_X) / rx) ** 2 + ((py - 930) / ry) ** 2 <= 1.0, ROPE)
    canvas.line(ROPE_X + 110, 940, ROPE_X + 170, 1000, 12, ROPE)


def draw_crates(canvas):
    for left, top in ((1900, 800), (2060, 800), (1980, 640)):
        canvas.box(left, top, 160, 160, CRATE, CRATE_EDGE, frame=8)
        canvas.line(left + 10, top + 10, left + 150, top + 150, 10, CRATE_EDGE)
        canvas.line(left + 150, top + 10, left + 10, top + 150, 10, CRATE_EDGE)


def draw_harbour():
    canvas = Canvas(HARBOUR_W, HARBOUR_H)
    draw_sky_and_sea(canvas)
    draw_lighthouse(canvas)
    draw_pier(canvas)
    draw_lantern(canvas)
    draw_rope(canvas)
    draw_crates(canvas)
    canvas.save(BACKGROUND_DIR, "Harbour.png")


LIGHTHOUSE_W, LIGHTHOUSE_H = 2732, 1536
LIGHTHOUSE_HORIZON = 880
# The tower's white and its lamp, which the sample's tests look for on screen.
TOWER = (226, 226, 232, 255)
TOWER_SHADE = (180, 182, 194, 255)
TOWER_BAND = (170, 50, 50, 255)
LAMP = (250, 236, 160, 255)
ROCK = (34, 34, 42, 255)
ROCK_LIGHT = (58, 58, 68, 255)
CLOUD = (40, 44, 60, 255)
CLOUD_DARK = (28, 30, 44, 255)


def draw_lighthouse_sky_and_sea(canvas):
    for y in range(LIGHTHOUSE_HORIZON):
        t = y / float(LIGHTHOUSE_HORIZON)
        canvas.fill(0, y, LIGHTHOUSE_W, 1, (int(12 + 14 * t), int(16 + 24 * t), int(42 + 34 * t), 255))
    for y in range(LIGHTHOUSE_HORIZON, LIGHTHOUSE_H):
        t = (y - LIGHTHOUSE_HORIZON) / float(LIGHTHOUSE_H - LIGHTHOUSE_HORIZON)
        canvas.fill(0, y, LIGHTHOUSE_W, 1, (int(10 - 6 * t), int(22 - 12 * t), int(38 - 20 * t), 255))
    rolls = numbers(11)
    # Stars over the clear right half only: the storm has covered the rest.
    for i in range(60):
        x, y = 1300 + int(next(rolls) * (LIGHTHOUSE_W - 1300)), int(next(rolls) * (LIGHTHOUSE_HORIZON - 260))
        canvas.fill(x, y, 3, 3, (210, 214, 230, 255))
    # The storm's clouds, heaped low over the sea at the left and thinning to the right.
    for i in range(46):
        x = int(next(rolls) * 1500) - 100
        y = 80 + int(next(rolls) * 560)
        r = 90 + int(next(rolls) * 120)
        canvas.disc(x, y, r, CLOUD_DARK if i % 3 == 0 else CLOUD)
    for i in range(120):
        x, y = int(next(rolls) * LIGHTHOUSE_W), LIGHTHOUSE_HORIZON + 20 + int(next(rolls) * (LIGHTHOUSE_H - LIGHTHOUSE_HORIZON - 40))
        canvas.fill(x, y, 60 + int(next(rolls) * 120), 3, (26, 48, 66, 255))


def draw_beam(canvas):
    """From the lamp out to the left and down onto the water, which it lights in a
    broad streak."""
    canvas.polygon([(2090, 280), (0, 560), (0, 1000), (2090, 330)], (250, 236, 160, 46))
    rolls = numbers(13)
    for i in range(70):
        x = int(next(rolls) * 1700)
        y = LIGHTHOUSE_HORIZON + 10 + int(next(rolls) * 110)
        canvas.fill(x, y, 50 + int(next(rolls) * 110), 4, (150, 150, 120, 255))


def draw_causeway(canvas):
    canvas.polygon([(0, 1250), (0, 1536), (760, 1536), (2080, 990), (1940, 980)], ROCK)
    rolls = numbers(17)
    for i in range(90):
        t = next(rolls)
        # A stone along the causeway, larger where it comes nearer.
        cx = int(60 + t * 1950 + (next(rolls) - 0.5) * (260 - 200 * t))
        cy = int(1400 - t * 420 + (next(rolls) - 0.5) * 60)
        canvas.disc(cx, cy, int(34 - 24 * t), ROCK_LIGHT)


def draw_tower(canvas):
    canvas.polygon([(1820, 1010), (1900, 900), (2080, 870), (2420, 890), (2560, 1010)], ROCK)
    canvas.polygon([(2040, 940), (2080, 330), (2220, 330), (2260, 940)], TOWER)
    canvas.polygon([(2170, 940), (2200, 330), (2220, 330), (2260, 940)], TOWER_SHADE)
    for top, bottom in ((480, 540), (700, 760)):
        left_top, right_top = 2080 - (top - 330) / 610.0 * 40, 2220 + (top - 330) / 610.0 * 40
        left_bottom, right_bottom = 2080 - (bottom - 330) / 610.0 * 40, 2220 + (bottom - 330) / 610.0 * 40
        canvas.polygon([(left_top, top), (right_top, top), (right_bottom, bottom), (left_bottom, bottom)], TOWER_BAND)
    canvas.fill(2125, 860, 50, 80, ROCK)
    # The gallery, the lamp room and its roof.
    canvas.fill(2060, 316, 180, 16, WOOD_DARK)
    canvas.disc(2150, 280, 90, (250, 236, 160, 60))
    canvas.fill(2090, 236, 120, 80, LAMP)
    for post in (2090, 2130, 2170, 2204):
        canvas.fill(post, 236, 6, 80, WOOD_DARK)
    canvas.polygon([(2076, 238), (2150, 170), (2224, 238)], (60, 60, 70, 255))


def draw_lighthouse_scene():
    canvas = Canvas(LIGHTHOUSE_W, LIGHTHOUSE_H)
    draw_lighthouse_sky_and_sea(canvas)
    draw_beam(canvas)
    draw_causeway(canvas)
    draw_tower(canvas)
    canvas.save(BACKGROUND_DIR, "Lighthouse.png")


def main():
    draw_harbour()
    draw_lighthouse_scene()
    draw_portrait("Hale", HALE)


if __name__ == "__main__":
    main()
