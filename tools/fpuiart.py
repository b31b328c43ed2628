#!/usr/bin/env python3
# Draws the first-person sample's placeholder art as PNG files: the billboards of
# a chest, an item and a weapon on their stands, two portraits, the replacement wall and flat
# textures, and the icons of the view's system, skip-turn and console buttons.
# Flat shapes in a few colours, written with the standard library only.
# Run from the repository root: python3 tools/fpuiart.py
import os

from pngfile import write_png


CLEAR = (0, 0, 0, 0)


def chest(x, y):
    # The west hall's box of black lacquered wood: a black body with a grey sheen along
    # its rim and a thin dull brass band along the lid's seam, and no lock.
    if y < 8 or x < 4 or x > 59:
        return CLEAR
    if 23 <= y <= 24:
        return (92, 84, 64, 255)
    if x < 6 or x > 57 or y < 10 or y > 44:
        return (70, 68, 76, 255)
    return (22, 20, 26, 255) if (x + y) % 23 else (40, 38, 46, 255)


def item(x, y):
    dx, dy = x - 16, y - 20
    if dx * dx + dy * dy <= 100:
        return (60, 190, 90, 255)
    if 13 <= x <= 18 and 3 <= y <= 11:
        return (200, 200, 210, 255)
    return CLEAR


def weapon(x, y):
    if 14 <= x <= 17 and 4 <= y <= 32:
        return (200, 205, 215, 255)
    if 8 <= x <= 23 and 33 <= y <= 35:
        return (150, 120, 60, 255)
    if 14 <= x <= 17 and 36 <= y <= 44:
        return (100, 60, 30, 255)
    return CLEAR


# The character card's equipment icons: 16 x 16, so each stays inside its 20-pixel row.
def weapon_icon(x, y):
    # A blade up to the right, a guard across it, a grip down to the left.
    if 6 <= x <= 14 and 14 <= x + y <= 15:
        return (205, 205, 220, 255)
    if 2 <= x <= 7 and y - x == 5:
        return (170, 135, 60, 255)
    if 1 <= x <= 4 and 14 <= x + y <= 15:
        return (100, 60, 30, 255)
    return CLEAR


# A green herb on a pale stalk, for the card's rows of things carried.
def item_icon(x, y):
    dx, dy = x - 7.5, y - 9.5
    if dx * dx + dy * dy <= 25:
        return (60, 190, 90, 255)
    if 7 <= x <= 8 and 1 <= y <= 4:
        return (200, 200, 210, 255)
    return CLEAR


def armor_icon(x, y):
    if 2 <= x <= 13 and 1 <= y <= 8:
        return (120, 90, 60, 255)
    if 9 <= y <= 14 and abs(x - 7.5) <= 14 - y:
        return (120, 90, 60, 255)
    return CLEAR


# The people and things of the view are drawn centred a little above the middle of
# the screen, at about two thirds of their size: a figure 600 high reaches from there
# down to the floor of a long hall, and a thing on its stand, 680 high, to the foot of
# a near wall, so what stands in a hall stands on its floor.
THING_HEIGHT = 680
FIGURE_SCALE = 3.75


def figure(robe, face):
    # A hooded figure drawn on a 96 x 160 grid, scaled up to stand full height.
    def draw(x, y):
        gx, gy = x / FIGURE_SCALE, y / FIGURE_SCALE
        dx, dy = gx - 48, gy - 36
        if dx * dx + dy * dy <= 324:
            return face
        half = 14 + (gy - 56) * 0.35
        if 56 <= gy and abs(gx - 48) <= half:
            return robe
        return CLEAR
    return draw


STONE = (150, 146, 138, 255)
STONE_DARK = (110, 106, 100, 255)


# A thing shown on a stone stand that rises from the floor: the thing's picture
# (drawn on a small grid of grid_w x grid_h, scaled up 3 times) lies on the stand's
# slab, and the rows above it are left clear for the thing's name.
def on_stand(thing, grid_w, grid_h, width):
    scale = 3
    thing_w, thing_h = grid_w * scale, grid_h * scale
    top = 60
    slab = top + thing_h
    centre = (width - 1) / 2.0
    def draw(x, y):
        if top <= y < slab:
            gx = x - (width - thing_w) // 2
            if 0 <= gx < thing_w:
                return thing(gx // scale, (y - top) // scale)
            return CLEAR
        if slab <= y < slab + 14 and abs(x - centre) <= width * 0.45:
            return STONE_DARK if y >= slab + 11 else STONE
        if slab + 14 <= y < THING_HEIGHT - 18 and abs(x - centre) <= width * 0.2:
            return STONE_DARK if x - centre > width * 0.12 else STONE
        if THING_HEIGHT - 18 <= y < THING_HEIGHT and abs(x - centre) <= width * 0.38:
            return STONE_DARK if y < THING_HEIGHT - 15 else STONE
        return CLEAR
    return draw


def portrait(x, y):
    dx, dy = x - 81, y - 84
    if (dx * dx) / 1600.0 + (dy * dy) / 2500.0 <= 1.0:
        if 70 <= y <= 76 and (60 <= x <= 70 or 92 <= x <= 102):
            return (40, 30, 30, 255)
        return (222, 184, 150, 255)
    return (40, 60, 90, 255)


def flagstones(x, y):
    line = x % 32 == 0 or y % 32 == 0
    shade = 110 + ((x // 32 + y // 32) % 2) * 20
    return (60, 60, 64, 255) if line else (shade, shade, shade - 8, 255)


def bricks(x, y):
    row = y // 16
    offset = 16 if row % 2 else 0
    mortar = y % 16 == 0 or (x + offset) % 32 == 0
    return (170, 160, 150, 255) if mortar else (150, 60, 45, 255)


def planks(x, y):
    return (70, 50, 30, 255) if x % 16 == 0 else (110, 80, 50, 255)


def trim(x, y):
    return (180, 150, 60, 255) if (x + y) % 16 < 8 else (120, 100, 40, 255)


# The view's buttons: a dark panel with a light rim and a white icon on it.
PANEL = (48, 52, 64, 255)
RIM = (170, 176, 190, 255)
ICON = (255, 255, 255, 255)


def button(icon):
    def draw(x, y):
        if (x in (0, 31) and 2 <= y <= 29) or (y in (0, 31) and 2 <= x <= 29):
            return RIM
        if x in (0, 31) or y in (0, 31) or (x in (1, 30) and y in (1, 30)):
            return CLEAR
        if x in (1, 30) or y in (1, 30):
            return RIM
        return ICON if icon(x, y) else PANEL
    return draw


def menu_icon(x, y):
    # Three bars: the system menu.
    return 8 <= x <= 23 and any(top <= y <= top + 2 for top in (9, 15, 21))


def skip_icon(x, y):
    # A step forward to a bar: skip the turn.
    if 9 <= y <= 22 and 8 <= x <= 19 and abs(y - 15.5) <= (19 - x) * 0.6 + 0.5:
        return True
    return 21 <= x <= 23 and 9 <= y <= 22


def chevron(down):
    def icon(x, y):
        # A wide V: down hides the console, up shows it again.
        row = (y - 11) if down else (20 - y)
        return 0 <= row <= 9 and abs(abs(x - 15.5) - (9.5 - row)) <= 2.5
    return icon


ui = "demo/archives/FirstPersonUI/"
write_png(ui + "TreasureChest.png", 192, THING_HEIGHT, on_stand(chest, 64, 48, 192))
write_png(ui + "Item.png", 120, THING_HEIGHT, on_stand(item, 32, 31, 120))
write_png(ui + "Weapon3D.png", 120, THING_HEIGHT, on_stand(weapon, 32, 45, 120))
write_png(ui + "Weapon.png", 16, 16, weapon_icon)
write_png(ui + "Armor.png", 16, 16, armor_icon)
write_png(ui + "ItemIcon.png", 16, 16, item_icon)
write_png(ui + "Hermit.png", 360, 600, figure((80, 60, 110, 255), (222, 184, 150, 255)))
write_png(ui + "Traveller.png", 162, 176, portrait)
write_png(ui + "SystemMenuBtn.png", 32, 32, button(menu_icon))
write_png(ui + "SkipTurnBtn.png", 32, 32, button(skip_icon))
# The console's switch is kept with the room graph's images, which the view loads too.
write_png("demo/archives/RoomGraph/HideConsole.png", 32, 32, button(chevron(True)))
write_png("demo/archives/RoomGraph/ShowConsole.png", 32, 32, button(chevron(False)))
textures = "demo/archives/FirstPersonTextures/"
os.makedirs(textures, exist_ok=True)
write_png(textures + "FLOOR1.png", 64, 64, flagstones)
write_png(textures + "BRICK.png", 64, 64, bricks)
write_png(textures + "CEIL1.png", 64, 64, planks)
write_png(textures + "TRIM.png", 64, 64, trim)
