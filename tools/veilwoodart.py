#!/usr/bin/env python3
"""Draws the visual-novel sample's interface art as PNG files: the dialogue's boxes,
plates, corner buttons, overlays and investigation bar into demo/archives/VeilwoodUI/,
the title, disclaimer, load screen, gallery and settings art into
demo/archives/VeilwoodTitle/, and the cast's portrait pages into demo/archives/Portraits/
with the skeleton that wears them in demo/Data/Veilwood/Portraits/Cast/.

Images named "*.trim.png" are drawn on the whole 1366 x 768 canvas where the screens
draw them; the archive packer keeps only their visible part and its place. Words are
written in two pixel faces drawn here (5 x 7 with lower case, and 3 x 5 capitals for
small buttons); every word is checked to fit the shape that holds it.

Run from the repository root: python3 tools/veilwoodart.py
Everything is drawn from plain shapes, so each run writes the same bytes; no outside
art is used."""
import json
import math
import os

from pngfile import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
UI_DIR = os.path.join(ROOT, "demo", "archives", "VeilwoodUI")
TITLE_DIR = os.path.join(ROOT, "demo", "archives", "VeilwoodTitle")
PORTRAIT_DIR = os.path.join(ROOT, "demo", "archives", "Portraits")
CAST_DIR = os.path.join(ROOT, "demo", "Data", "Veilwood", "Portraits", "Cast")
CANVAS_W, CANVAS_H = 1366, 768

# The sample's palette.
PANEL = (24, 26, 40, 230)
PANEL_EDGE = (84, 86, 100, 230)
BUTTON = (70, 74, 96, 255)
BUTTON_EDGE = (130, 134, 156, 255)
LIGHT = (236, 236, 240, 255)
LIGHT_EDGE = (255, 255, 255, 255)
INK = (236, 236, 240, 255)
DARK_INK = (24, 26, 40, 255)
GREEN = (40, 120, 70, 255)
GREEN_EDGE = (100, 180, 130, 255)
RED = (150, 40, 40, 255)
RED_EDGE = (210, 100, 100, 255)
BLUE = (40, 70, 150, 255)
BLUE_EDGE = (100, 130, 210, 255)
GOLD = (230, 200, 60, 255)

# The large face: 5 columns by 7 rows above the baseline and 2 below for descenders.
FACE7 = {
    "A": (".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "B": ("####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."),
    "C": (".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."),
    "D": ("###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."),
    "E": ("#####", "#....", "#....", "####.", "#....", "#....", "#####"),
    "F": ("#####", "#....", "#....", "####.", "#....", "#....", "#...."),
    "G": (".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"),
    "H": ("#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "I": ("###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"),
    "J": ("..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."),
    "K": ("#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"),
    "L": ("#....", "#....", "#....", "#....", "#....", "#....", "#####"),
    "M": ("#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"),
    "N": ("#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"),
    "O": (".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."),
    "P": ("####.", "#...#", "#...#", "####.", "#....", "#....", "#...."),
    "Q": (".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"),
    "R": ("####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"),
    "S": (".####", "#....", "#....", ".###.", "....#", "....#", "####."),
    "T": ("#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."),
    "U": ("#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."),
    "V": ("#...#", "#...#", "#...#", ".#.#.", ".#.#.", ".#.#.", "..#.."),
    "W": ("#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."),
    "X": ("#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"),
    "Y": ("#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."),
    "Z": ("#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"),
    "a": ("....", "....", ".###", "...#", ".###", "#..#", ".###"),
    "b": ("#...", "#...", "###.", "#..#", "#..#", "#..#", "###."),
    "c": ("...", "...", ".##", "#..", "#..", "#..", ".##"),
    "d": ("...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"),
    "e": ("....", "....", ".##.", "#..#", "####", "#...", ".###"),
    "f": ("..#", ".#.", "###", ".#.", ".#.", ".#.", ".#."),
    "g": ("....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."),
    "h": ("#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"),
    "i": ("#", ".", "#", "#", "#", "#", "#"),
    "j": ("..#", "...", "..#", "..#", "..#", "..#", "..#", "#.#", ".#."),
    "k": ("#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"),
    "l": ("#.", "#.", "#.", "#.", "#.", "#.", ".#"),
    "m": (".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"),
    "n": ("....", "....", "###.", "#..#", "#..#", "#..#", "#..#"),
    "o": ("....", "....", ".##.", "#..#", "#..#", "#..#", ".##."),
    "p": ("....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."),
    "q": ("....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", "...#"),
    "r": ("...", "...", "#.#", "##.", "#..", "#..", "#.."),
    "s": ("....", "....", ".###", "#...", ".##.", "...#", "###."),
    "t": (".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"),
    "u": ("....", "....", "#..#", "#..#", "#..#", "#..#", ".###"),
    "v": (".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."),
    "w": (".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."),
    "x": ("....", "....", "#..#", "#..#", ".##.", "#..#", "#..#"),
    "y": ("....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "...#", ".##."),
    "z": ("....", "....", "####", "...#", ".##.", "#...", "####"),
    "0": (".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."),
    "1": ("..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."),
    "2": (".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    "3": ("#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."),
    "4": ("...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."),
    "5": ("#####", "#....", "####.", "....#", "....#", "#...#", ".###."),
    "6": ("..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."),
    "7": ("#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."),
    "8": (".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."),
    "9": (".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."),
    ".": (".", ".", ".", ".", ".", ".", "#"),
    ",": ("..", "..", "..", "..", "..", "..", ".#", "#."),
    "!": ("#", "#", "#", "#", "#", ".", "#"),
    "?": (".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."),
    "'": ("#", "#", ".", ".", ".", ".", "."),
    ":": (".", ".", "#", ".", ".", ".", "#"),
    ";": ("..", "..", ".#", "..", "..", "..", ".#", "#."),
    "-": ("....", "....", "....", "####", "....", "....", "...."),
    "/": ("....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."),
    "(": (".#", "#.", "#.", "#.", "#.", "#.", ".#"),
    ")": ("#.", ".#", ".#", ".#", ".#", ".#", "#."),
    " ": ("...", "...", "...", "...", "...", "...", "..."),
}

# The small face: 3 x 5 capitals, each row's bits left to right as 4, 2, 1 (the face
# of tools/textscreensart.py, with the letters the small buttons need).
FACE3 = {
    "A": (2, 5, 7, 5, 5), "C": (3, 4, 4, 4, 3), "D": (6, 5, 5, 5, 6), "E": (7, 4, 6, 4, 7),
    "F": (7, 4, 6, 4, 4), "I": (7, 2, 2, 2, 7), "K": (5, 5, 6, 5, 5), "L": (4, 4, 4, 4, 7),
    "M": (5, 7, 7, 5, 5), "N": (6, 5, 5, 5, 5), "O": (2, 5, 5, 5, 2), "P": (6, 5, 6, 4, 4),
    "S": (3, 4, 2, 1, 6), "T": (7, 2, 2, 2, 2), "U": (5, 5, 5, 5, 7), "V": (5, 5, 5, 2, 2),
    " ": (0, 0, 0, 0, 0),
}


class Canvas:
    def __init__(self, w=CANVAS_W, h=CANVAS_H):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def fill(self, x, y, w, h, c):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.w, x + w), min(self.h, y + h)
        if x1 <= x0 or y1 <= y0:
            return
        row = bytes(c) * (x1 - x0)
        for yy in range(y0, y1):
            at = (yy * self.w + x0) * 4
            self.px[at:at + (x1 - x0) * 4] = row

    def blend(self, x, y, c, cover=1.0):
        """Lays colour c over the pixel with coverage cover (0..1)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0.0:
            return
        at = (y * self.w + x) * 4
        src_a = c[3] / 255.0 * min(1.0, cover)
        dst_a = self.px[at + 3] / 255.0
        out_a = src_a + dst_a * (1.0 - src_a)
        if out_a <= 0.0:
            return
        for i in range(3):
            value = (c[i] * src_a + self.px[at + i] * dst_a * (1.0 - src_a)) / out_a
            self.px[at + i] = int(round(value))
        self.px[at + 3] = int(round(out_a * 255.0))

    def shape(self, x0, y0, x1, y1, inside, c, samples=4):
        """Covers the pixels of (x0, y0)-(x1, y1) where inside(x, y) holds, smoothed
        over samples x samples points a pixel."""
        step = 1.0 / samples
        for y in range(int(math.floor(y0)), int(math.ceil(y1))):
            for x in range(int(math.floor(x0)), int(math.ceil(x1))):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, c, hits / float(samples * samples))

    def box(self, x, y, w, h, fill, edge, frame=2):
        self.fill(x, y, w, h, edge)
        self.fill(x + frame, y + frame, w - 2 * frame, h - 2 * frame, fill)

    def disc(self, cx, cy, r, c):
        self.shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
                   lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def ring(self, cx, cy, r_out, r_in, c):
        self.shape(cx - r_out - 1, cy - r_out - 1, cx + r_out + 1, cy + r_out + 1,
                   lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out, c)

    def polygon(self, points, c):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.shape(min(xs), min(ys), max(xs), max(ys), inside, c)

    def line(self, xa, ya, xb, yb, width, c):
        dx, dy = xb - xa, yb - ya
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * width / 2.0, dx / length * width / 2.0
        self.polygon([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], c)

    def save(self, folder, name):
        write_rgba(os.path.join(folder, name), self.w, self.h, self.px)


# --- Words ---------------------------------------------------------------------

def text_width(text, scale):
    """Width in pixels of text in the large face: each glyph and one column between."""
    if not text:
        return 0
    return sum((len(FACE7[ch][0]) + 1) * scale for ch in text) - scale


def small_width(text, scale):
    return (len(text) * 4 - 1) * scale


def write(canvas, x, y, text, scale, c, shadow=None):
    """Writes text in the large face with its cap top at (x, y)."""
    if shadow:
        drop = max(1, scale // 3)
        write(canvas, x + drop, y + drop, text, scale, shadow)
    for ch in text:
        rows = FACE7[ch]
        for r, bits in enumerate(rows):
            for col, bit in enumerate(bits):
                if bit == "#":
                    canvas.fill(x + col * scale, y + r * scale, scale, scale, c)
        x += (len(rows[0]) + 1) * scale


def write_small(canvas, x, y, text, scale, c):
    for i, ch in enumerate(text):
        for r, bits in enumerate(FACE3[ch]):
            for col in range(3):
                if bits & (4 >> col):
                    canvas.fill(x + (i * 4 + col) * scale, y + r * scale, scale, scale, c)


def fits(what, width, room):
    if width > room:
        raise SystemExit("veilwoodart: %s is %i pixels wide, its room only %i" % (what, width, room))


def write_centred(canvas, box, y, text, scale, c, shadow=None, margin=8):
    """Writes text centred in the box (x, y, w, h) with its cap top at y."""
    width = text_width(text, scale)
    fits('"%s"' % text, width, box[2] - 2 * margin)
    write(canvas, box[0] + (box[2] - width) // 2, y, text, scale, c, shadow)


def write_small_centred(canvas, box, y, text, scale, c, margin=3):
    width = small_width(text, scale)
    fits('"%s"' % text, width, box[2] - 2 * margin)
    write_small(canvas, box[0] + (box[2] - width) // 2, y, text, scale, c)


# --- Icons -----------------------------------------------------------------------

def icon_cross(canvas, cx, cy, half, width, c):
    canvas.line(cx - half, cy - half, cx + half, cy + half, width, c)
    canvas.line(cx - half, cy + half, cx + half, cy - half, width, c)


def icon_tick(canvas, cx, cy, size, width, c):
    canvas.line(cx - size, cy, cx - size * 0.3, cy + size * 0.7, width, c)
    canvas.line(cx - size * 0.3, cy + size * 0.7, cx + size, cy - size * 0.8, width, c)


def icon_gear(canvas, cx, cy, r, c, hole):
    teeth = 8
    for i in range(teeth):
        angle = i * 2.0 * math.pi / teeth
        ca, sa = math.cos(angle), math.sin(angle)
        w, l0, l1 = r * 0.28, r * 0.6, r * 1.0
        canvas.polygon([(cx + ca * l0 - sa * w, cy + sa * l0 + ca * w), (cx + ca * l1 - sa * w, cy + sa * l1 + ca * w),
                        (cx + ca * l1 + sa * w, cy + sa * l1 - ca * w), (cx + ca * l0 + sa * w, cy + sa * l0 - ca * w)], c)
    canvas.disc(cx, cy, r * 0.72, c)
    canvas.disc(cx, cy, r * 0.3, hole)


def icon_arrow(canvas, cx, cy, size, pointing_left, c):
    d = -1 if pointing_left else 1
    canvas.polygon([(cx + d * size, cy), (cx - d * size * 0.6, cy - size), (cx - d * size * 0.6, cy + size)], c)


def icon_back(canvas, cx, cy, size, c):
    canvas.polygon([(cx - size, cy), (cx - size * 0.2, cy - size * 0.8), (cx - size * 0.2, cy + size * 0.8)], c)
    canvas.fill(int(cx - size * 0.3), int(cy - size * 0.3), int(size * 1.3), int(size * 0.6) + 1, c)


def icon_lens(canvas, cx, cy, r, c):
    canvas.ring(cx, cy, r, r * 0.65, c)
    canvas.line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.7, cy + r * 1.7, r * 0.45, c)


def icon_hand(canvas, x, y, c):
    """A raised open hand in a 26 x 30 square from (x, y)."""
    for i, (fx, top) in enumerate(((3, 8), (8, 2), (13, 0), (18, 3))):
        canvas.shape(x + fx, y + top, x + fx + 4.5, y + 18, lambda px, py: True, c)
        canvas.disc(x + fx + 2.25, y + top + 0.5, 2.25, c)
    canvas.polygon([(x + 22, y + 20), (x + 25, y + 11), (x + 28, y + 12), (x + 25, y + 24)], c)
    canvas.shape(x + 3, y + 16, x + 24, y + 30, lambda px, py: True, c)


def icon_house(canvas, cx, top, w, h, c, door):
    roof = h * 0.45
    canvas.polygon([(cx - w / 2.0 - 3, top + roof), (cx, top), (cx + w / 2.0 + 3, top + roof)], c)
    canvas.shape(cx - w / 2.0 + 3, top + roof - 1, cx + w / 2.0 - 3, top + h, lambda px, py: True, c)
    canvas.shape(cx - 3.5, top + h - 10, cx + 3.5, top + h, lambda px, py: True, door)


def icon_pencil(canvas, x, y, size):
    s = float(size)
    canvas.line(x + s * 0.25, y + s * 0.75, x + s * 0.85, y + s * 0.15, s * 0.3, GOLD)
    canvas.polygon([(x + s * 0.05, y + s * 0.95), (x + s * 0.13, y + s * 0.63), (x + s * 0.37, y + s * 0.87)], (245, 220, 180, 255))
    canvas.line(x + s * 0.8, y + s * 0.2, x + s * 0.92, y + s * 0.08, s * 0.3, (220, 120, 130, 255))


def icon_bin(canvas, cx, top, c):
    canvas.fill(cx - 11, top, 22, 3, c)
    canvas.fill(cx - 4, top - 3, 8, 3, c)
    canvas.polygon([(cx - 9, top + 5), (cx + 9, top + 5), (cx + 7, top + 25), (cx - 7, top + 25)], c)


def icon_reset(canvas, cx, cy, r, c):
    canvas.shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
                 lambda x, y: (r * 0.62) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r and not (x > cx and y < cy), c)
    canvas.polygon([(cx, cy - r - 4), (cx + 9, cy - r * 0.8), (cx, cy - r * 0.35 + 2)], c)


def plate(canvas, box, fill=BUTTON, edge=BUTTON_EDGE, frame=2):
    canvas.box(box[0], box[1], box[2], box[3], fill, edge, frame)


# --- The dialogue's interface (VeilwoodUI) -----------------------------------------

# The text box: the dialogue lays its lines out 1200 pixels wide from 20 pixels inside
# the box's left edge, so the box spans the canvas with the left margin on both sides.
TEXT_BOX = (56, 572, CANVAS_W - 2 * 56, 162)
# The corner buttons fill the 34-pixel border bar of the story, one beside the other.
CLOSE_RECT = (2, 2, 38, 32)
SETTINGS_RECT = (46, 2, 38, 32)
TALK_TOGGLE = (24, 622, 49, 52)
GO_HOME = (940, 629, 57, 45)
INVENTORY_LEFT = (65, 720, 21, 32)
INVENTORY_RIGHT = (937, 720, 21, 32)
SLOT_W, SLOT_H = 84, 73
TALK_LEFT_ARROW = (0, 169, 76, 450)
TALK_RIGHT_ARROW = (909, 169, 115, 450)
TALK_BUTTON = (444, 75)
TIME_BAR = (762, 15, 220, 5)


def draw_corner_buttons(close, settings):
    plate(close, CLOSE_RECT)
    icon_cross(close, CLOSE_RECT[0] + CLOSE_RECT[2] / 2.0, CLOSE_RECT[1] + CLOSE_RECT[3] / 2.0, 10, 4, LIGHT)
    plate(settings, SETTINGS_RECT)
    icon_gear(settings, SETTINGS_RECT[0] + SETTINGS_RECT[2] / 2.0, SETTINGS_RECT[1] + SETTINGS_RECT[3] / 2.0, 13, LIGHT, BUTTON)


def draw_dialogue():
    out = UI_DIR
    canvas = Canvas()
    canvas.fill(0, 0, CANVAS_W, 34, (0, 0, 0, 255))
    canvas.save(out, "BorderBarsTop.trim.png")
    canvas = Canvas()
    canvas.fill(0, 734, CANVAS_W, 34, (0, 0, 0, 255))
    canvas.save(out, "BorderBarsBot.trim.png")
    canvas = Canvas()
    canvas.fill(0, 560, CANVAS_W, 208, (10, 10, 20, 140))
    canvas.save(out, "Underbar.trim.png")

    for name, fill, edge in (("DialogueBlack.trim.png", (16, 16, 24, 235), (84, 86, 100, 235)),
                             ("DialogueWhite.trim.png", (250, 250, 245, 245), (190, 190, 180, 245))):
        canvas = Canvas()
        canvas.box(*TEXT_BOX, fill, edge, frame=3)
        canvas.save(out, name)

    # The continue marker sits in the box's lower right corner, past the longest line.
    canvas = Canvas()
    right, bottom = TEXT_BOX[0] + TEXT_BOX[2], TEXT_BOX[1] + TEXT_BOX[3]
    canvas.polygon([(right - 40, bottom - 30), (right - 16, bottom - 30), (right - 28, bottom - 14)], (200, 40, 40, 255))
    canvas.save(out, "ContinueIcon.trim.png")

    # The name plates hold a name written at y 530 (the player's at 532) in the 40-pixel
    # interface face, whose capitals stand 10 to 39 pixels below that: each plate leaves
    # 12 pixels above and below them. A plate reaches down over the text box's edge, its
    # frame still above the box's first line, and is opaque there, so that it reads as
    # one plate rather than a lighter band under the name.
    for name, box in (("NameBarLft.trim.png", (80, 528, 300, 54)), ("NameBarRgt.trim.png", (940, 530, 300, 54))):
        canvas = Canvas()
        canvas.box(*box, (30, 30, 50, 255), (90, 92, 120, 255))
        canvas.save(out, name)
    canvas = Canvas()
    canvas.box(416, 290, 534, 230, (20, 20, 30, 255), (84, 86, 100, 255))
    canvas.save(out, "InfoBoxBot.trim.png")
    # The info plate holds the word "Info", written at y 260 in the 40-pixel interface
    # face, and reaches over the info box's top edge down to just above its first line.
    canvas = Canvas()
    canvas.box(531, 252, 319, 60, (40, 40, 70, 255), (90, 92, 120, 255))
    canvas.save(out, "InfoBoxTop.trim.png")

    # The decision buttons are drawn 15 left and 10 up of their 686 x 75 click boxes
    # (hovered, 49 left and 5 up): each box fills exactly what answers a click.
    canvas = Canvas(716, 95)
    canvas.box(15, 10, 686, 75, (20, 20, 30, 230), (84, 86, 100, 230))
    canvas.save(out, "DecisionBlack.trim.png")
    canvas = Canvas(784, 85)
    canvas.box(49, 5, 686, 75, (245, 245, 240, 250), (190, 190, 180, 250))
    canvas.save(out, "DecisionWhite.trim.png")

    close, settings = Canvas(), Canvas()
    draw_corner_buttons(close, settings)
    close.save(out, "Close.trim.png")
    settings.save(out, "Settings.trim.png")

    # Overlays: a television's scan lines and four tints of the glitches.
    canvas = Canvas()
    for y in range(0, 765, 4):
        canvas.fill(0, y, CANVAS_W, 1, (255, 255, 255, 36))
    canvas.save(out, "VHS.trim.png")
    # The level lays a tint over the whole scene at 0.12 alpha: solid colours keep it
    # plain to see.
    for i, tint in enumerate(((200, 0, 0, 255), (0, 160, 40, 255), (120, 0, 200, 255), (0, 0, 0, 255))):
        canvas = Canvas()
        canvas.fill(0, 0, CANVAS_W, CANVAS_H, tint)
        canvas.save(out, "Creepy%i.trim.png" % i)


def draw_investigation():
    out = UI_DIR

    # The bar's mode toggle: the lens while looking around, the hand while talking.
    # Each says in a word what mode it shows.
    for name, word in (("InvMagnifyingLens.png", "LOOK"), ("InvHand.png", "TALK")):
        canvas = Canvas()
        plate(canvas, TALK_TOGGLE, PANEL, BUTTON_EDGE)
        x, y = TALK_TOGGLE[0], TALK_TOGGLE[1]
        if word == "LOOK":
            icon_lens(canvas, x + 21, y + 15, 8.5, LIGHT)
        else:
            icon_hand(canvas, x + 11, y + 4, LIGHT)
        write_small_centred(canvas, TALK_TOGGLE, y + 38, word, 2, INK)
        canvas.save(out, name.replace(".png", ".trim.png"))

    # The way out: the house where the go-home click lands, with its word.
    canvas = Canvas()
    plate(canvas, GO_HOME, GREEN, GREEN_EDGE)
    icon_house(canvas, GO_HOME[0] + GO_HOME[2] / 2.0, GO_HOME[1] + 4, 24, 24, LIGHT, GREEN)
    write_small_centred(canvas, GO_HOME, GO_HOME[1] + 32, "LEAVE", 2, INK)
    canvas.save(out, "InvHouse.trim.png")

    # The arrows that scroll the found objects. The row is opaque: the talk panel's
    # portraits and the scene stand behind it and must not show through.
    row_fill = PANEL[:3] + (255,)
    canvas = Canvas()
    for box, left in ((INVENTORY_LEFT, True), (INVENTORY_RIGHT, False)):
        plate(canvas, box, row_fill, BUTTON_EDGE)
        icon_arrow(canvas, box[0] + box[2] / 2.0, box[1] + box[3] / 2.0, 7, left, LIGHT)
    canvas.save(out, "InvArrows.trim.png")

    # One slot of the bar, drawn 21 pixels up and left of the slot it frames.
    canvas = Canvas(SLOT_W + 42, SLOT_H + 42)
    canvas.box(21 - 3, 21 - 3, SLOT_W + 6, SLOT_H + 6, row_fill, BUTTON_EDGE, frame=3)
    canvas.save(out, "InvIconBacking.png")
    canvas = Canvas(300, 40)
    canvas.box(0, 0, 300, 40, PANEL, BUTTON_EDGE)
    canvas.save(out, "InvItemNameBacking.png")

    # The close-up of a found object: a frame around (300, 164)-(732, 516).
    canvas = Canvas()
    canvas.box(275, 139, 482, 402, PANEL, PANEL_EDGE, frame=3)
    canvas.box(297, 161, 438, 358, (10, 10, 16, 255), BUTTON_EDGE, frame=3)
    canvas.save(out, "InvCloseupBacking.trim.png")

    # The time bar in the top letterbox: its track with the word, and the fill.
    canvas = Canvas()
    x, y, w, h = TIME_BAR
    canvas.box(x - 4, y - 4, w + 8, h + 8, (40, 40, 56, 255), BUTTON_EDGE)
    # The word at three times the small face, 15 pixels high, inside the top letterbox.
    write_small(canvas, x - 4 - 8 - small_width("TIME", 3), y - 5, "TIME", 3, INK)
    canvas.save(out, "InvTimerBarBlack.trim.png")
    canvas = Canvas(64, 4)
    canvas.fill(0, 0, 64, 4, (240, 220, 140, 255))
    canvas.save(out, "InvTimerBarWhite.png")

    # The talk panel's arrows to more portraits.
    for name, box, left in (("InvMoreDiaLft.trim.png", TALK_LEFT_ARROW, True),
                            ("InvMoreDiaRgt.trim.png", TALK_RIGHT_ARROW, False)):
        canvas = Canvas()
        cx, cy = box[0] + box[2] / 2.0, box[1] + box[3] / 2.0
        canvas.disc(cx, cy, 26, PANEL)
        icon_arrow(canvas, cx, cy, 14, left, LIGHT)
        canvas.save(out, name)

    # The prompt of a chosen talker: a light box under its two black lines, the
    # talker's name plate, and the two buttons (drawn 15 left and 10 up of their click boxes).
    canvas = Canvas()
    canvas.box(415, 186, 440, 104, LIGHT, BUTTON_EDGE)
    canvas.save(out, "InvGotSomeToShowMeBox.trim.png")
    canvas = Canvas()
    canvas.box(482, 128, 280, 54, (30, 30, 50, 240), (90, 92, 120, 240))
    canvas.save(out, "InvGotSomeToShowMeNameBox.trim.png")
    for name, fill, edge in (("InvButtonBlack.png", PANEL, BUTTON_EDGE), ("InvButtonWhite.png", LIGHT, LIGHT_EDGE)):
        canvas = Canvas(TALK_BUTTON[0] + 30, TALK_BUTTON[1] + 20)
        canvas.box(15, 10, TALK_BUTTON[0], TALK_BUTTON[1], fill, edge)
        canvas.save(out, name)


# --- The title, load, gallery, disclaimer and settings screens (VeilwoodTitle) ----

BACK_RECT = (37, 2, 33, 28)
DISCLAIMER_PANEL = (300, 80, 766, 400)
NOT_READY_BUTTON = (421, 504, 520, 93)
# The agree button holds its two lines as the title writes them: centred on 668 at
# 0.9 of the 40-pixel face they reach from x 327 to 1008, from y 630 to about 712.
READY_BUTTON = (301, 605, 734, 126)
LOAD_HEADER = (483, 40, 400, 80)
PLAY_BUTTON = (417, 549, 393, 91)
DELETE_BUTTON = (860, 557, 71, 71)
# The settings panel reaches right past its longest label ("Investigation Hints" at
# x 771 runs to about 1153) and is centred on the canvas.
SETTINGS_PANEL = (186, 40, 994, 700)
# The lower buttons are wide enough for their words in the large face at twice its
# size ("DEFAULTS" is 94 pixels), in a row that ends at x 1055, below the choices.
SETTINGS_BUTTONS = (("SettingsLowerBtnDefaults.trim.png", (703, 635, 112, 73), BLUE, BLUE_EDGE, "DEFAULTS"),
                    ("SettingsLowerBtnClose.trim.png", (823, 635, 112, 73), RED, RED_EDGE, "CANCEL"),
                    ("SettingsLowerBtnAccept.trim.png", (943, 635, 112, 73), GREEN, GREEN_EDGE, "ACCEPT"))
SLIDER_TRACKS = ((654, 141, 274, 31), (654, 201, 274, 31), (654, 261, 274, 31))

DISCLAIMER_LINES = (
    "Veilwood is a short sample story.",
    "Its people and places are made up:",
    "any likeness to real people, online",
    "celebrities included, is chance.",
    "Some scenes flicker and flash; turn",
    "Flashing Images off in the Settings.",
)


def draw_title():
    out = TITLE_DIR

    canvas = Canvas()
    plate(canvas, BACK_RECT)
    icon_back(canvas, BACK_RECT[0] + BACK_RECT[2] / 2.0, BACK_RECT[1] + BACK_RECT[3] / 2.0, 10, LIGHT)
    canvas.save(out, "Back.trim.png")

    for name, fill, edge in (("BoxBlack.png", (16, 16, 20, 220), (76, 76, 80, 220)), ("BoxWhite.png", LIGHT, LIGHT_EDGE)):
        canvas = Canvas(452, 65)
        canvas.box(0, 0, 452, 65, fill, edge, frame=1)
        canvas.save(out, name)

    # The title card: the story's name over a line on what it is.
    canvas = Canvas(720, 200)
    canvas.box(0, 0, 720, 200, (90, 40, 110, 255), (150, 100, 170, 255), frame=3)
    write_centred(canvas, (0, 0, 720, 200), 34, "Veilwood", 12, LIGHT, shadow=(40, 16, 50, 255))
    write_centred(canvas, (0, 0, 720, 200), 146, "A Kestrel Engine sample story", 3, (220, 200, 230, 255))
    canvas.save(out, "TitleCard.png")

    # The disclaimer: its heading and its note.
    canvas = Canvas()
    canvas.box(*DISCLAIMER_PANEL, PANEL, PANEL_EDGE)
    write_centred(canvas, DISCLAIMER_PANEL, DISCLAIMER_PANEL[1] + 26, "Before you begin", 5, LIGHT)
    for i, line in enumerate(DISCLAIMER_LINES):
        write_centred(canvas, DISCLAIMER_PANEL, DISCLAIMER_PANEL[1] + 96 + i * 46, line, 4, INK, margin=24)
    canvas.save(out, "Disclaimer.trim.png")
    for state, fill, edge in (("Selected", LIGHT, LIGHT_EDGE), ("Unselected", BUTTON, BUTTON_EDGE)):
        canvas = Canvas()
        canvas.box(*NOT_READY_BUTTON, fill, edge)
        canvas.save(out, "DisclaimerNotReady%s.trim.png" % state)
        canvas = Canvas()
        canvas.box(*READY_BUTTON, fill, edge)
        canvas.save(out, "DisclaimerReady%s.trim.png" % state)

    # The gallery.
    canvas = Canvas()
    canvas.box(290, 105, 786, 570, PANEL, PANEL_EDGE)
    canvas.save(out, "GalleryBlackBack.trim.png")
    canvas = Canvas(270, 200)
    canvas.box(0, 0, 270, 200, BUTTON, BUTTON_EDGE)
    canvas.save(out, "GalleryBack.png")
    for name, left in (("GalleryLft.png", True), ("GalleryRgt.png", False)):
        canvas = Canvas(100, 90)
        canvas.box(15, 10, 71, 71, BUTTON, BUTTON_EDGE)
        icon_arrow(canvas, 15 + 35.5, 10 + 35.5, 16, left, LIGHT)
        canvas.save(out, name)

    # The load screen: its panel and header, Play and Delete, the pencil and the
    # backing of the chosen card.
    canvas = Canvas()
    canvas.box(280, 150, 820, 360, PANEL, PANEL_EDGE)
    canvas.save(out, "LoadBacking.trim.png")
    canvas = Canvas()
    plate(canvas, LOAD_HEADER)
    write_centred(canvas, LOAD_HEADER, LOAD_HEADER[1] + 22, "Load Game", 5, LIGHT)
    canvas.save(out, "LoadHeader.trim.png")
    canvas = Canvas()
    plate(canvas, PLAY_BUTTON, GREEN, GREEN_EDGE)
    write_centred(canvas, PLAY_BUTTON, PLAY_BUTTON[1] + 28, "Play", 5, LIGHT)
    canvas.save(out, "LoadPlayBtn.trim.png")
    canvas = Canvas()
    plate(canvas, DELETE_BUTTON, RED, RED_EDGE)
    icon_bin(canvas, DELETE_BUTTON[0] + DELETE_BUTTON[2] // 2, DELETE_BUTTON[1] + 14, LIGHT)
    write_small_centred(canvas, DELETE_BUTTON, DELETE_BUTTON[1] + 50, "DELETE", 2, LIGHT)
    canvas.save(out, "LoadDeleteBtn.trim.png")
    canvas = Canvas(25, 25)
    icon_pencil(canvas, 0, 0, 25)
    canvas.save(out, "LoadPencil.png")
    canvas = Canvas(263, 330)
    canvas.box(0, 0, 263, 330, (200, 200, 210, 255), LIGHT_EDGE, frame=4)
    canvas.save(out, "LoadSelectedBacking.png")

    # The settings: the panel, the header, the three lower buttons with their words,
    # the slider tracks and the two check boxes.
    canvas = Canvas()
    canvas.box(*SETTINGS_PANEL, PANEL, PANEL_EDGE)
    canvas.save(out, "SettingsBacking.trim.png")
    canvas = Canvas()
    plate(canvas, (470, 50, 300, 60))
    canvas.save(out, "SettingsHeaderBox.trim.png")
    for name, box, fill, edge, word in SETTINGS_BUTTONS:
        canvas = Canvas()
        plate(canvas, box, fill, edge)
        cx, cy = box[0] + box[2] / 2.0, box[1] + 26
        if word == "DEFAULTS":
            icon_reset(canvas, cx, cy, 13, LIGHT)
        elif word == "CANCEL":
            icon_cross(canvas, cx, cy, 10, 5, LIGHT)
        else:
            icon_tick(canvas, cx, cy, 13, 5, LIGHT)
        write_centred(canvas, box, box[1] + 48, word, 2, LIGHT)
        canvas.save(out, name)
    canvas = Canvas()
    for x, y, w, h in SLIDER_TRACKS:
        canvas.fill(x, y + 13, w, 5, BUTTON)
        canvas.fill(x, y + 8, 2, 15, BUTTON_EDGE)
        canvas.fill(x + w - 2, y + 8, 2, 15, BUTTON_EDGE)
    canvas.save(out, "SettingsVolumeSliders.trim.png")
    canvas = Canvas(63, 63)
    canvas.box(13, 19, 37, 37, LIGHT, LIGHT_EDGE)
    icon_tick(canvas, 31.5, 36, 12, 5, DARK_INK)
    canvas.save(out, "SettingsBoxChecked.png")
    canvas = Canvas(37, 37)
    canvas.box(0, 0, 37, 37, BUTTON, BUTTON_EDGE)
    canvas.save(out, "SettingsBoxUnchecked.png")


# --- The cast ------------------------------------------------------------------------

# Each portrait page holds a coat (left) and a head (right); the one skeleton in
# Cast/ wears either page. Units are canvas pixels at a zoom of 1: the coat is 300
# wide and 360 high from 60 below the feet line (behind the text box), the head 170
# by 190 above it, so a character stands about 470 pixels above the text box's top.
PAGE_W, PAGE_H = 512, 512
BODY_REGION = (0, 0, 300, 360)
HEAD_REGION = (320, 0, 170, 190)
CAST = {
    "Mei": {"coat": (56, 128, 130, 255), "trim": (230, 230, 220, 255), "hair": (150, 60, 50, 255),
            "skin": (245, 210, 180, 255), "long_hair": True},
    "Rook": {"coat": (80, 82, 96, 255), "trim": (190, 70, 60, 255), "hair": (40, 34, 30, 255),
             "skin": (225, 185, 150, 255), "long_hair": False},
}


def draw_portrait(name, look):
    canvas = Canvas(PAGE_W, PAGE_H)
    bx, by, bw, bh = BODY_REGION
    cx = bx + bw / 2.0
    # Coat: shoulders that round off, a collar and a row of buttons.
    canvas.polygon([(bx + 10, by + bh), (bx + 18, by + 70), (cx - 40, by + 30), (cx + 40, by + 30),
                    (bx + bw - 18, by + 70), (bx + bw - 10, by + bh)], look["coat"])
    canvas.polygon([(cx - 42, by + 30), (cx, by + 110), (cx + 42, by + 30), (cx + 22, by + 26), (cx, by + 70),
                    (cx - 22, by + 26)], look["trim"])
    canvas.shape(cx - 22, by + 6, cx + 22, by + 42, lambda x, y: True, look["skin"])
    for i in range(4):
        canvas.disc(cx, by + 140 + i * 50, 6, look["trim"])
    if look["long_hair"]:
        canvas.polygon([(cx - 70, by + 0), (cx + 70, by + 0), (cx + 80, by + 90), (cx + 50, by + 96), (cx + 40, by + 20),
                        (cx - 40, by + 20), (cx - 50, by + 96), (cx - 80, by + 90)], look["hair"])
    # Head: hair behind, the face, eyes, brows and mouth, hair in front.
    hx, hy, hw, hh = HEAD_REGION
    hcx = hx + hw / 2.0
    canvas.shape(hx, hy, hx + hw, hy + hh,
                 lambda x, y: ((x - hcx) / 80.0) ** 2 + ((y - (hy + 88)) / 86.0) ** 2 <= 1.0, look["hair"])
    canvas.shape(hx, hy, hx + hw, hy + hh,
                 lambda x, y: ((x - hcx) / 62.0) ** 2 + ((y - (hy + 108)) / 74.0) ** 2 <= 1.0, look["skin"])
    canvas.shape(hx, hy, hx + hw, hy + 80,
                 lambda x, y: ((x - hcx) / 72.0) ** 2 + ((y - (hy + 62)) / 56.0) ** 2 <= 1.0 and y < hy + 70 - (x - hx) * 0.12,
                 look["hair"])
    for side in (-1, 1):
        ex = hcx + side * 24
        canvas.shape(ex - 10, hy + 100, ex + 10, hy + 124,
                     lambda x, y, ex=ex: ((x - ex) / 8.0) ** 2 + ((y - (hy + 112)) / 10.0) ** 2 <= 1.0, (40, 30, 40, 255))
        canvas.disc(ex + 2, hy + 108, 2.5, (255, 255, 255, 255))
        canvas.line(ex - 10, hy + 92, ex + 10, hy + 90 - side * 2, 4, look["hair"])
    canvas.line(hcx - 12, hy + 152, hcx + 12, hy + 152, 3, (170, 80, 80, 255))
    canvas.save(PORTRAIT_DIR, "%sPortrait.png" % name)


def write_skeleton():
    """The cast's skeleton: a torso bone standing up from the feet line and a head on
    it; a slow breath when idle, a nod while talking."""
    os.makedirs(CAST_DIR, exist_ok=True)
    atlas = ("# The visual-novel sample's cast. The page is the portrait that the character's\n"
             "# script names (lumps \"MeiPortrait\" and \"RookPortrait\" of Data/Portraits.blf),\n"
             "# drawn by tools/veilwoodart.py: a coat on the left, a head on the right.\n"
             "page CastPortrait.png %i %i linear none\n" % (PAGE_W, PAGE_H) +
             "region body %i %i %i %i 0 %i %i 0 0 -1\n" % (BODY_REGION + BODY_REGION[2:]) +
             "region face %i %i %i %i 0 %i %i 0 0 -1\n" % (HEAD_REGION + HEAD_REGION[2:]))
    with open(os.path.join(CAST_DIR, "skeleton.atlas"), "w") as out:
        out.write(atlas)
    skeleton = {
        "bones": [
            {"name": "root"},
            {"name": "torso", "parent": "root", "length": 290, "rotation": 90},
            {"name": "head", "parent": "torso", "x": 290, "length": 190, "rotation": -90},
        ],
        "slots": [
            {"name": "body", "bone": "torso", "attachment": "body"},
            {"name": "face", "bone": "head", "attachment": "face"},
        ],
        "attachments": [
            {"slot": "body", "name": "body", "type": "region", "x": 120, "rotation": -90,
             "width": BODY_REGION[2], "height": BODY_REGION[3]},
            {"slot": "face", "name": "face", "type": "region", "y": 78, "width": HEAD_REGION[2], "height": HEAD_REGION[3]},
        ],
        "animations": {
            "Idle": {"bones": {
                "torso": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]},
                                     {"time": 1.5, "angle": 0.6, "curve": [0.25, 0, 0.75, 1]},
                                     {"time": 3, "angle": 0}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": -1.2}, {"time": 3, "angle": 0}]},
            }},
            "Talk": {"bones": {
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": 2}, {"time": 0.4, "angle": 0}],
                         "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.2, "x": 0, "y": 3}, {"time": 0.4, "x": 0, "y": 0}]},
            }},
        },
    }
    with open(os.path.join(CAST_DIR, "skeleton.json"), "w") as out:
        json.dump(skeleton, out, indent=1, sort_keys=False)
        out.write("\n")


def main():
    draw_dialogue()
    draw_investigation()
    draw_title()
    for name, look in sorted(CAST.items()):
        draw_portrait(name, look)
    write_skeleton()


if __name__ == "__main__":
    main()
