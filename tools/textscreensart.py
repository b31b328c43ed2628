#!/usr/bin/env python3
"""Draws the text adventure options screen's panel, its buttons (Save, Cancel,
Endings, Back) and its confirmation box with No and Yes, and the deck editor's Save,
Cancel and Reset, as PNG files into demo/archives/TextScreens/. Each button is a
framed box placed where its screen looks for clicks, on the 1366 x 768 canvas, with
its word written in the 3 x 5 pixel face the menu art uses.
Also draws the deck editor's backing, opaque all over so that nothing of the level
shows between its card rows, with a darker pane under its bonus texts, its help
page, opaque over the whole editor, and
the layers of the player map that "map" opens: the sheet with the way to close it
written on it, on an opaque surround over the whole screen, and for each room a layer with the room named, one that marks it
visited and one that marks it as where the player stands, into
demo/archives/TextAdventureMap/.
Also draws the text level's two frames (light and dark) with the options button at
its top left, the world pane's mask with the button cut out of it so the map never
covers it, the nine navigation buttons and the zoom bar with their words and
signs, the two wisps of the word-card fight, and the portraits of the wanderer and
the owl, into demo/archives/TextAdventure/.

Run from the repository root: python3 tools/textscreensart.py
Everything is drawn here from plain shapes; no outside art is used."""
import math
import os

from pixelfont import draw_text, text_width
from pngfile import write_rgba

ARCHIVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "archives")
OUT = os.path.join(ARCHIVES, "TextScreens")
LEVEL_OUT = os.path.join(ARCHIVES, "TextAdventure")
MAP_OUT = os.path.join(ARCHIVES, "TextAdventureMap")
CANVAS_W, CANVAS_H = 1366, 768

EDGE = (216, 220, 239, 255)
INK = EDGE
GREEN = (47, 107, 58, 255)
RED = (107, 47, 47, 255)
BLUE = (58, 74, 122, 255)
PANEL = (37, 43, 64, 255)

SCALE = 4
# Face left clear between a button's frame and its word, each side.
LABEL_CLEAR = 3


class Canvas:
    def __init__(self, width=CANVAS_W, height=CANVAS_H):
        self.width, self.height = width, height
        self.px = bytearray(width * height * 4)

    def fill(self, x, y, w, h, c):
        row = bytes(c) * w
        for yy in range(y, y + h):
            at = (yy * self.width + x) * 4
            self.px[at:at + w * 4] = row

    def box(self, x, y, w, h, fill, frame=2):
        self.fill(x, y, w, h, EDGE)
        self.fill(x + frame, y + frame, w - 2 * frame, h - 2 * frame, fill)

    def label(self, x, y, w, h, text, scale=SCALE, ink=INK, gap=None):
        draw_text(self.fill, x + (w - text_width(text, scale, gap)) // 2, y + (h - 5 * scale) // 2, text, scale, ink,
                  gap)

    def button(self, x, y, w, h, fill, text, scale=SCALE, frame=2):
        self.box(x, y, w, h, fill, frame)
        # The word keeps LABEL_CLEAR pixels of face either side of it; one too wide for
        # that closes its letters up to half a column apart rather than touch the frame.
        room = w - 2 * (frame + LABEL_CLEAR)
        gap = None if text_width(text, scale) <= room else max(1, scale // 2)
        self.label(x, y, w, h, text, scale, gap=gap)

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
        write_rgba(os.path.join(folder, name), self.width, self.height, self.px)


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
    draw_navigation()
    draw_wisps()
    draw_portraits()


# The navigation pad: nine 48 x 48 buttons that the level places in three rows at the
# world pane's lower left, each naming the command it types. A single letter stands
# large; longer words take half the size to fit.
NAV_SIZE = 48
NAV_FILL = (70, 80, 110, 255)
NAV_BUTTONS = (("Look", "LOOK"), ("North", "N"), ("Up", "UP"), ("West", "W"), ("Wait", "WAIT"),
               ("East", "E"), ("Think", "THINK"), ("South", "S"), ("Down", "DOWN"))
# The zoom bar: the zoom-out square, the track with a notch under each of the nine
# places of the tick, and the zoom-in square. The level draws it at (828, 374) and
# the tick at 848 + 12 x (8 - zoom), 3 pixels lower.
ZOOM_W, ZOOM_H, ZOOM_BOX = 143, 17, 17
TICK_W, TICK_H = 4, 17
TRACK_DARK = (30, 34, 48, 255)


def draw_navigation():
    for name, word in NAV_BUTTONS:
        canvas = Canvas(NAV_SIZE, NAV_SIZE)
        canvas.button(0, 0, NAV_SIZE, NAV_SIZE, NAV_FILL, word, 4 if len(word) == 1 else 2)
        canvas.save("Nav_%s.png" % name, LEVEL_OUT)

    canvas = Canvas(ZOOM_W, ZOOM_H)
    canvas.fill(ZOOM_BOX, 6, ZOOM_W - 2 * ZOOM_BOX, 5, TRACK_DARK)
    canvas.fill(ZOOM_BOX, 8, ZOOM_W - 2 * ZOOM_BOX, 1, EDGE)
    for place in range(9):
        canvas.fill(20 + 12 * place + 1, 4, 2, 9, EDGE)
    canvas.button(0, 0, ZOOM_BOX, ZOOM_BOX, NAV_FILL, "-", 3)
    canvas.button(ZOOM_W - ZOOM_BOX, 0, ZOOM_BOX, ZOOM_BOX, NAV_FILL, "+", 3)
    canvas.save("Nav_ZoomBar.png", LEVEL_OUT)

    canvas = Canvas(TICK_W, TICK_H)
    canvas.fill(0, 0, TICK_W, TICK_H, TRACK_DARK)
    canvas.fill(1, 1, TICK_W - 2, TICK_H - 2, (255, 214, 96, 255))
    canvas.save("Nav_ZoomTick.png", LEVEL_OUT)


# The word-card fight's two wisps, 96 x 96 like the other enemies: a glowing ball
# with a flickering tail and two dark eyes, one of ember and one of mist. Each stands
# in the middle of a clear picture 376 wide, the width the fight lays its hit-point
# bar over (centred 188 in from the picture's left), so each bar sits over its wisp.
WISP_SIZE = 96
WISP_PICTURE_W = 376
WISP_LEFT = (WISP_PICTURE_W - WISP_SIZE) // 2
WISPS = (("Enemy_WispEmber.png", (255, 140, 60), (255, 232, 160)),
         ("Enemy_WispMist.png", (140, 190, 255), (236, 246, 255)))
WISP_EYES = (30, 34, 48, 255)


def draw_wisp(canvas, glow, core):
    cx, cy = 48.0, 40.0
    for y in range(WISP_SIZE):
        for x in range(WISP_SIZE):
            px, py = x + 0.5, y + 0.5
            # The tail narrows and sways as it falls away below the ball.
            tail = 0.0
            if py > cy:
                depth = (py - cy) / 50.0
                sway = cx + 8.0 * math.sin(depth * 5.0)
                width = 18.0 * (1.0 - depth)
                if width > 0.0:
                    tail = max(0.0, 1.0 - abs(px - sway) / width) * (1.0 - depth)
            r = math.hypot(px - cx, py - cy)
            ball = max(0.0, 1.0 - max(0.0, r - 14.0) / 18.0) if r < 32.0 else 0.0
            strength = min(1.0, max(ball, tail))
            if strength <= 0.0:
                continue
            mix = 1.0 if r <= 12.0 else max(0.0, 1.0 - (r - 12.0) / 10.0)
            colour = tuple(int(round(g + (c - g) * mix)) for g, c in zip(glow, core))
            canvas.fill(WISP_LEFT + x, y, 1, 1, colour + (int(round(255 * strength)),))
    for ex in (41, 53):
        canvas.fill(WISP_LEFT + ex, 36, 3, 5, WISP_EYES)


def draw_wisps():
    for name, glow, core in WISPS:
        canvas = Canvas(WISP_PICTURE_W, WISP_SIZE)
        draw_wisp(canvas, glow, core)
        canvas.save(name, LEVEL_OUT)


# The portraits of the text level's right-hand pane, 128 x 160 each: the wanderer, a
# hooded traveller with a staff, and the owl of the hilltop on its branch. Shapes are
# filled where a test on the pixel's centre holds.
PORTRAIT_W, PORTRAIT_H = 128, 160
WANDERER_SKY = (120, 100, 80, 255)
WANDERER_CLOAK = (58, 86, 62, 255)
WANDERER_FACE = (232, 192, 150, 255)
WANDERER_EYES = (40, 30, 24, 255)
WANDERER_STAFF = (92, 62, 32, 255)
OWL_SKY = (44, 52, 84, 255)
OWL_FEATHERS = (150, 110, 70, 255)
OWL_BREAST = (214, 184, 134, 255)
OWL_EYE_RIM = (246, 240, 226, 255)
OWL_IRIS = (242, 200, 40, 255)
OWL_PUPIL = (20, 16, 12, 255)
OWL_BEAK = (222, 140, 40, 255)
OWL_BRANCH = (70, 48, 28, 255)


def fill_where(canvas, inside, colour):
    for y in range(canvas.height):
        for x in range(canvas.width):
            if inside(x + 0.5, y + 0.5):
                canvas.fill(x, y, 1, 1, colour)


def in_ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def draw_portraits():
    canvas = Canvas(PORTRAIT_W, PORTRAIT_H)
    canvas.fill(0, 0, PORTRAIT_W, PORTRAIT_H, WANDERER_SKY)
    canvas.fill(98, 26, 6, 134, WANDERER_STAFF)
    # The cloak widens from the shoulders to the hem; the hood rounds over the head.
    fill_where(canvas, lambda x, y: y >= 84 and abs(x - 62) <= 24 + (y - 84) * 0.35, WANDERER_CLOAK)
    fill_where(canvas, in_ellipse(62, 66, 30, 32), WANDERER_CLOAK)
    fill_where(canvas, in_ellipse(62, 72, 18, 20), WANDERER_FACE)
    canvas.fill(54, 68, 4, 4, WANDERER_EYES)
    canvas.fill(67, 68, 4, 4, WANDERER_EYES)
    canvas.fill(91, 96, 14, 10, WANDERER_FACE)
    canvas.save("Portrait_Wanderer.png", LEVEL_OUT)

    canvas = Canvas(PORTRAIT_W, PORTRAIT_H)
    canvas.fill(0, 0, PORTRAIT_W, PORTRAIT_H, OWL_SKY)
    canvas.fill(0, 138, PORTRAIT_W, 10, OWL_BRANCH)
    # Ear tufts, the body, and the pale breast.
    fill_where(canvas, lambda x, y: 30 <= y <= 52 and abs(x - 36) <= (y - 30) * 0.45, OWL_FEATHERS)
    fill_where(canvas, lambda x, y: 30 <= y <= 52 and abs(x - 92) <= (y - 30) * 0.45, OWL_FEATHERS)
    fill_where(canvas, in_ellipse(64, 92, 40, 50), OWL_FEATHERS)
    fill_where(canvas, in_ellipse(64, 110, 22, 28), OWL_BREAST)
    for cx in (47, 81):
        fill_where(canvas, in_ellipse(cx, 72, 14, 14), OWL_EYE_RIM)
        fill_where(canvas, in_ellipse(cx, 72, 9, 9), OWL_IRIS)
        fill_where(canvas, in_ellipse(cx, 72, 4, 4), OWL_PUPIL)
    fill_where(canvas, lambda x, y: 80 <= y <= 94 and abs(x - 64) <= (94 - y) * 0.4, OWL_BEAK)
    for cx in (54, 74):
        canvas.fill(cx - 6, 136, 12, 4, OWL_BEAK)
    canvas.save("Portrait_Owl.png", LEVEL_OUT)


# The deck editor's backing: a rimmed panel over the whole editor and, inside it, a
# rimmed pane under the bonus texts the editor writes in white at (915..1200, 150..470).
DECK_RIM = (138, 147, 184, 255)
DECK_FILL = (26, 31, 46, 255)
DECK_STATS = (890, 120, 350, 380)
DECK_STATS_FILL = (16, 20, 32, 255)


def draw_deck_backing():
    canvas = Canvas()
    canvas.fill(20, 20, 1326, 726, DECK_RIM)
    canvas.fill(23, 23, 1320, 720, DECK_FILL)
    x, y, w, h = DECK_STATS
    canvas.fill(x, y, w, h, DECK_RIM)
    canvas.fill(x + 2, y + 2, w - 4, h - 4, DECK_STATS_FILL)
    canvas.save("DeckEd_Backing.trim.png")


# The player map: a sheet of parchment with the title and how to close the map, and
# the four rooms of the sample's floor as squares 120 pixels apart (hilltop and pond
# above, meadow and shed below), each named on a plate and each on a layer of its own,
# which the sample shows once the room has been seen.
MAP_SHEET = (283, 104, 800, 560)
MAP_RIM = (92, 70, 44, 255)
MAP_SURROUND = (34, 27, 20, 255)
MAP_PAPER = (236, 222, 186, 255)
MAP_INK = (70, 50, 30, 255)
MAP_ROOM = 110
MAP_ORIGIN = (563, 223)
MAP_ROOMS = ((0, 0, "HILLTOP", (120, 160, 90, 255)), (1, 0, "POND", (80, 120, 190, 255)),
             (0, 1, "MEADOW", (150, 190, 100, 255)))
MAP_SHED = (1, 1, "SHED", (170, 120, 80, 255))
MAP_CLOSE_HINT = "PRESS ESCAPE TO CLOSE"
# The marks the sample shows room by room: a plate across the top of a room once it
# has been visited, and a red ring around the player's room with a red plate over
# the visited one saying so.
MAP_HERE = (190, 40, 40, 255)
MAP_HERE_RING = 5


def draw_map_room(canvas, column, row, name, fill):
    x = MAP_ORIGIN[0] + 120 * column
    y = MAP_ORIGIN[1] + 120 * row
    canvas.fill(x, y, MAP_ROOM, MAP_ROOM, MAP_INK)
    canvas.fill(x + 4, y + 4, MAP_ROOM - 8, MAP_ROOM - 8, fill)
    canvas.fill(x + 7, y + MAP_ROOM - 31, MAP_ROOM - 14, 23, MAP_PAPER)
    canvas.label(x + 7, y + MAP_ROOM - 31, MAP_ROOM - 14, 23, name, 3, MAP_INK)


def draw_player_map():
    canvas = Canvas()
    # The sheet lies on a dark surround over the whole screen, so that nothing of the
    # panes under it, cut at its edges, shows beside it.
    canvas.fill(0, 0, CANVAS_W, CANVAS_H, MAP_SURROUND)
    x, y, w, h = MAP_SHEET
    canvas.fill(x, y, w, h, MAP_RIM)
    canvas.fill(x + 8, y + 8, w - 16, h - 16, MAP_PAPER)
    canvas.label(x, y + 30, w, 50, "MAP", 8, MAP_INK)
    canvas.label(x, y + h - 90, w, 40, MAP_CLOSE_HINT, 5, MAP_INK)
    canvas.save("PlayerMap_Ground.trim.png", MAP_OUT)

    for column, row, name, fill in MAP_ROOMS + (MAP_SHED,):
        canvas = Canvas()
        draw_map_room(canvas, column, row, name, fill)
        canvas.save("PlayerMap_%s.trim.png" % name.capitalize(), MAP_OUT)

    for column, row, name, _ in MAP_ROOMS + (MAP_SHED,):
        x = MAP_ORIGIN[0] + 120 * column
        y = MAP_ORIGIN[1] + 120 * row
        canvas = Canvas()
        canvas.fill(x + 7, y + 8, MAP_ROOM - 14, 23, MAP_PAPER)
        canvas.label(x + 7, y + 8, MAP_ROOM - 14, 23, "VISITED", 2, MAP_INK)
        canvas.save("PlayerMap_Seen%s.trim.png" % name.capitalize(), MAP_OUT)

        canvas = Canvas()
        ring = MAP_HERE_RING
        canvas.fill(x - ring, y - ring, MAP_ROOM + 2 * ring, ring, MAP_HERE)
        canvas.fill(x - ring, y + MAP_ROOM, MAP_ROOM + 2 * ring, ring, MAP_HERE)
        canvas.fill(x - ring, y, ring, MAP_ROOM, MAP_HERE)
        canvas.fill(x + MAP_ROOM, y, ring, MAP_ROOM, MAP_HERE)
        canvas.fill(x + 4, y + 8, MAP_ROOM - 8, 23, MAP_HERE)
        canvas.label(x + 4, y + 8, MAP_ROOM - 8, 23, "YOU ARE HERE", 2, MAP_PAPER)
        canvas.save("PlayerMap_Here%s.trim.png" % name.capitalize(), MAP_OUT)


def save_screen_buttons(buttons):
    """One canvas-sized image a button: (file name, click box, fill, word)."""
    for name, box, fill, text in buttons:
        canvas = Canvas()
        canvas.button(*box, fill, text)
        canvas.save(name)


# The options screen's buttons, each inside the box its screen looks for clicks in: Save
# (1067, 639, 205 x 73), Cancel (886, 657, 168 x 56), and Endings with Back in the same
# place on the endings page (130, 657, 172 x 56). Save's box is the larger; its button
# is drawn the size of Cancel's on the same rows, so the row reads as one.
OPTIONS_BUTTONS = (
    ("Options_BtnSave.trim.png", (1086, 657, 168, 55), GREEN, "SAVE"),
    ("Options_BtnCancel.trim.png", (886, 657, 168, 55), RED, "CANCEL"),
    ("Options_BtnEndings.trim.png", (130, 657, 172, 55), BLUE, "ENDINGS"),
    ("Options_BtnBack.trim.png", (130, 657, 172, 55), BLUE, "BACK"),
)

# The deck editor's Accept (the deck is saved), Cancel, and Defaults (the counts go
# back to the sample's own), inside the boxes the editor looks for their clicks in:
# (1104, 653, 205 x 74), (923, 675, 168 x 56) and (52, 672, 168 x 56), on the same
# rows. Save and Cancel are the same size; Reset keeps to the right of its box, where
# the help page (from x 80) covers it whole instead of leaving its edge showing.
DECK_BUTTONS = (
    ("DeckEd_ButtonSave.trim.png", (1122, 675, 168, 52), GREEN, "SAVE"),
    ("DeckEd_ButtonCancel.trim.png", (923, 675, 168, 52), RED, "CANCEL"),
    ("DeckEd_ButtonReset.trim.png", (84, 675, 136, 52), BLUE, "RESET"),
)

# The deck editor's help page, drawn at (80, 39) over the editor: opaque, and reaching
# past the editor's buttons, so nothing of the editor shows through it.
DECK_HELP_SIZE = (1226, 700)


def draw_deck_help():
    w, h = DECK_HELP_SIZE
    canvas = Canvas(w, h)
    canvas.fill(0, 0, w, h, EDGE)
    canvas.fill(3, 3, w - 6, h - 6, (16, 19, 28, 255))
    canvas.save("DeckEd_HelpInlay.png")


def main():
    save_screen_buttons(OPTIONS_BUTTONS)

    # The confirmation: a panel whose question the screen writes, its left box
    # turning back and its right box going ahead.
    canvas = Canvas()
    canvas.box(440, 190, 487, 241, PANEL, frame=3)
    canvas.button(470, 354, 159, 56, RED, "NO")
    canvas.button(737, 354, 159, 56, GREEN, "YES")
    canvas.save("Options_Confirm.trim.png")

    # The options panel: wide enough that the Save box (right edge 1272) stands inside
    # its rim, with the same margin on both sides; its field is opaque, so no word of
    # the log or the side pane shows through the options' own text.
    canvas = Canvas()
    canvas.fill(76, 30, CANVAS_W - 152, 710, (138, 147, 184, 255))
    canvas.fill(79, 33, CANVAS_W - 158, 704, (29, 34, 51, 255))
    canvas.save("Options_Backing.trim.png")

    save_screen_buttons(DECK_BUTTONS)
    draw_deck_help()
    draw_deck_backing()
    draw_player_map()
    draw_level_art()


if __name__ == "__main__":
    main()
