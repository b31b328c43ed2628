#!/usr/bin/env python3
"""Draws the text adventure options screen's buttons (Save, Cancel, Endings, Back)
and its confirmation box with No and Yes as PNG files into demo/archives/TextScreens/.
Each is a framed box placed where the screen looks for clicks, on the 1366 x 768
canvas, with its word written in the 3 x 5 pixel face the menu art uses.
Also draws the text level's two frames (light and dark) with the options button at
its top left, and the world pane's mask with the button cut out of it so the map
never covers it, into demo/archives/TextAdventure/.

Run from the repository root: python3 tools/textscreensart.py
Everything is drawn here from plain shapes; no outside art is used."""
import math
import os
import struct
import zlib

ARCHIVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "archives")
OUT = os.path.join(ARCHIVES, "TextScreens")
LEVEL_OUT = os.path.join(ARCHIVES, "TextAdventure")
CANVAS_W, CANVAS_H = 1366, 768

EDGE = (216, 220, 239, 255)
INK = EDGE
GREEN = (47, 107, 58, 255)
RED = (107, 47, 47, 255)
BLUE = (58, 74, 122, 255)
PANEL = (37, 43, 64, 255)

# Each row's bits left to right as 4, 2, 1; the same face as tools/menuart.cpp.
GLYPHS = {
    "A": (2, 5, 7, 5, 5), "B": (6, 5, 6, 5, 6), "C": (3, 4, 4, 4, 3), "D": (6, 5, 5, 5, 6),
    "E": (7, 4, 6, 4, 7), "G": (3, 4, 5, 5, 3), "I": (7, 2, 2, 2, 7), "K": (5, 5, 6, 5, 5),
    "L": (4, 4, 4, 4, 7), "N": (6, 5, 5, 5, 5), "O": (2, 5, 5, 5, 2), "S": (3, 4, 2, 1, 6),
    "V": (5, 5, 5, 5, 2), "Y": (5, 5, 2, 2, 2),
}
SCALE = 4
ADVANCE = 4 * SCALE


class Canvas:
    def __init__(self):
        self.px = bytearray(CANVAS_W * CANVAS_H * 4)

    def fill(self, x, y, w, h, c):
        row = bytes(c) * w
        for yy in range(y, y + h):
            at = (yy * CANVAS_W + x) * 4
            self.px[at:at + w * 4] = row

    def box(self, x, y, w, h, fill, frame=2):
        self.fill(x, y, w, h, EDGE)
        self.fill(x + frame, y + frame, w - 2 * frame, h - 2 * frame, fill)

    def label(self, x, y, w, h, text):
        left = x + (w - (len(text) * ADVANCE - SCALE)) // 2
        top = y + (h - 5 * SCALE) // 2
        for i, ch in enumerate(text):
            for r, bits in enumerate(GLYPHS[ch]):
                for c in range(3):
                    if bits & (4 >> c):
                        self.fill(left + i * ADVANCE + c * SCALE, top + r * SCALE, SCALE, SCALE, INK)

    def button(self, x, y, w, h, fill, text):
        self.box(x, y, w, h, fill)
        self.label(x, y, w, h, text)

    def gear(self, x, y, size, c):
        """A cog of eight teeth filling the square (x, y, size): the usual sign for settings."""
        centre = size / 2.0
        outer, body, hole = size * 0.46, size * 0.33, size * 0.13
        for yy in range(size):
            for xx in range(size):
                dx, dy = xx + 0.5 - centre, yy + 0.5 - centre
                r = math.hypot(dx, dy)
                on_tooth = (math.degrees(math.atan2(dy, dx)) + 360.0 + 11.25) % 45.0 < 22.5
                if hole < r <= body or (body < r <= outer and on_tooth):
                    self.fill(x + xx, y + yy, 1, 1, c)

    def save(self, name, folder=OUT):
        rows = bytearray()
        stride = CANVAS_W * 4
        for y in range(CANVAS_H):
            rows.append(0)
            rows.extend(self.px[y * stride:(y + 1) * stride])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", CANVAS_W, CANVAS_H, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


# The text level's frame: the surround, a 2-pixel rim around each group of panes,
# and the panes themselves. The world pane (2, 3, 968, 397) and the text log
# (2, 404, 968, 362) share the left rim; the portrait and locality windows stand
# on the right. Surround, rim and pane colours by theme.
FRAME_THEMES = (
    ("TextInput.png", (120, 92, 64, 255), (90, 66, 44, 255), (242, 234, 214, 255)),
    ("TextInputDark.png", (44, 38, 34, 255), (96, 84, 70, 255), (22, 22, 28, 255)),
)
FRAME_RIMS = ((0, 1, 972, 767), (980, 1, 386, 454), (980, 483, 386, 285))
FRAME_PANES = ((2, 3, 968, 397), (982, 3, 382, 450), (2, 404, 968, 362), (982, 485, 382, 281))
# Where the text level takes clicks for its options screen, inside the world pane.
OPTIONS_BUTTON = (6, 4, 42, 42)
BUTTON_RIM = (90, 66, 44, 255)
BUTTON_FILL = (120, 92, 64, 255)
BUTTON_INK = (242, 234, 214, 255)
CLEAR = (0, 0, 0, 0)
MASK = (255, 255, 255, 255)


def draw_level_art():
    bx, by, bw, bh = OPTIONS_BUTTON
    for name, surround, rim, pane in FRAME_THEMES:
        canvas = Canvas()
        canvas.fill(0, 0, CANVAS_W, CANVAS_H, surround)
        for box in FRAME_RIMS:
            canvas.fill(*box, rim)
        for box in FRAME_PANES:
            canvas.fill(*box, pane)
        # The options button keeps its own colours in both themes.
        canvas.fill(bx, by, bw, bh, BUTTON_RIM)
        canvas.fill(bx + 2, by + 2, bw - 4, bh - 4, BUTTON_FILL)
        canvas.gear(bx + 5, by + 5, bw - 10, BUTTON_INK)
        canvas.save(name, LEVEL_OUT)

    # The map draws only where the world mask is opaque: the whole world pane but
    # the options button, which the frame shows through.
    canvas = Canvas()
    canvas.fill(*FRAME_PANES[0], MASK)
    canvas.fill(bx, by, bw, bh, CLEAR)
    canvas.save("Mask_WorldRender.trim.png", LEVEL_OUT)


def main():
    # The click boxes of the options screen: Save, Cancel, and Endings with Back in
    # the same place on the endings page.
    for name, box, fill, text in (
        ("Options_BtnSave.trim.png", (1067, 639, 205, 73), GREEN, "SAVE"),
        ("Options_BtnCancel.trim.png", (886, 657, 168, 56), RED, "CANCEL"),
        ("Options_BtnEndings.trim.png", (130, 657, 172, 56), BLUE, "ENDINGS"),
        ("Options_BtnBack.trim.png", (130, 657, 172, 56), BLUE, "BACK"),
    ):
        canvas = Canvas()
        canvas.button(*box, fill, text)
        canvas.save(name)

    # The confirmation: a panel whose question the screen writes, its left box
    # turning back and its right box going ahead.
    canvas = Canvas()
    canvas.box(440, 190, 487, 241, PANEL, frame=3)
    canvas.button(470, 354, 159, 56, RED, "NO")
    canvas.button(737, 354, 159, 56, GREEN, "YES")
    canvas.save("Options_Confirm.trim.png")

    draw_level_art()


if __name__ == "__main__":
    main()
