#!/usr/bin/env python3
# Draws the field objects that have no picture of their own yet: the campfire a
# save point shows, unlit and in its two flickering lit frames. Each is a 16 x 16
# image standing on the save point's tile. Written with the standard library only.
# Run from the repository root: python3 tools/fieldobjectsart.py
import os

from pngfile import write_png


CLEAR = (0, 0, 0, 0)
STONE = (150, 150, 160, 255)
STONE_DARK = (95, 95, 110, 255)
LOG = (120, 72, 36, 255)
LOG_DARK = (80, 46, 22, 255)
ASH = (60, 55, 55, 255)
FLAME_OUTER = (235, 90, 30, 255)
FLAME_MID = (250, 170, 40, 255)
FLAME_CORE = (255, 240, 150, 255)


def base(x, y):
    # A ring of stones round two crossed logs, seen from a little above.
    dx, dy = x - 7.5, (y - 11.5) * 1.6
    d = dx * dx + dy * dy
    if 30 <= d <= 56:
        return STONE if (x + y) % 3 else STONE_DARK
    if y in (10, 11) and 3 <= x <= 12:
        return LOG if x % 4 else LOG_DARK
    if y in (12, 13) and 4 <= x <= 11:
        return LOG_DARK if x % 3 else LOG
    if d < 30 and y >= 9:
        return ASH
    return None


def unlit(x, y):
    return base(x, y) or CLEAR


def flame(sway):
    # A tongue of fire over the logs; the second frame leans the other way.
    def draw(x, y):
        if y <= 10:
            centre = 7.5 + sway * (10 - y) / 10.0
            half = (y + 1) * 0.45
            d = abs(x - centre)
            if d <= half * 0.35 and y >= 4:
                return FLAME_CORE
            if d <= half * 0.7 and y >= 2:
                return FLAME_MID
            if d <= half:
                return FLAME_OUTER
        return base(x, y) or CLEAR
    return draw


def main():
    folder = os.path.join("demo", "archives", "FieldObjects")
    write_png(os.path.join(folder, "FireUnlit.png"), 16, 16, unlit)
    write_png(os.path.join(folder, "FireLit0.png"), 16, 16, flame(-1.5))
    write_png(os.path.join(folder, "FireLit1.png"), 16, 16, flame(1.5))


if __name__ == "__main__":
    main()
