#!/usr/bin/env python3
# Draws the meadow's tileset, which the cave shares: eight 16 x 16 tiles, two to a row.
# Written with the standard library only. Run from the repository root:
# python3 tools/meadowtiles.py
#
#   0 grass          1 path           2 wall top       3 water
#   4 signpost       5 steps down     6 wall face      7 flagstone
#
# A wall cell shows the wall's top. The cell below a wall (its foot) takes the face
# tile over its ground: the upper half is the wall's brick face, the lower half is left
# clear so that the ground shows, and the collision layer blocks that upper half, so a
# figure held against the wall stands in front of the face.
import os

from pngfile import write_png

TILE = 16
COLUMNS = 2
ROWS = 4


CLEAR = (0, 0, 0, 0)


def grass(x, y):
    return (40, 110, 40, 255) if (x + 2 * y) % 11 == 0 else (60, 140, 60, 255)


def path(x, y):
    edge = x in (0, TILE - 1) or y in (0, TILE - 1)
    return (170, 140, 95, 255) if edge else (190, 160, 110, 255)


def wall_top(x, y):
    # The wall's flat top seen from above: capstones in two courses, lit along the
    # far edge, with a dark lip along the near edge where the face drops away.
    if y == TILE - 1:
        return (60, 58, 66, 255)
    if y == 0:
        return (175, 175, 185, 255)
    joint = y == 7 or (y < 7 and x == 0) or (y > 7 and x == 8)
    return (105, 105, 115, 255) if joint else (150, 150, 160, 255)


def water(x, y):
    return (90, 140, 230, 255) if (x + y) % 6 == 0 else (40, 90, 200, 255)


SIGNPOST = [
    "................",
    "................",
    ".bbbbbbbbbbbbbb.",
    ".bccccccccccccb.",
    ".bccccccccccccb.",
    ".bccddddddddccb.",
    ".bccccccccccccb.",
    ".bccddddddccccb.",
    ".bccccccccccccb.",
    ".bccccccccccccb.",
    ".bbbbbbbbbbbbbb.",
    ".......dd.......",
    ".......dd.......",
    ".......dd.......",
    ".......dd.......",
    ".......dd.......",
]
SIGNPOST_INKS = {".": CLEAR, "b": (59, 37, 16, 255), "c": (176, 122, 60, 255), "d": (90, 58, 30, 255)}

STEPS = [
    "aaaaaaaaaaaaaaaa",
    "abbbbbbbbbbbbbba",
    "abbbbbbbbbbbbbba",
    "abbbbbbbbbbbbbba",
    "aaaaaaaaaaaaaaaa",
    "aaccccccccccccaa",
    "aaccccccccccccaa",
    "aaccccccccccccaa",
    "aaaaaaaaaaaaaaaa",
    "aaaddddddddddaaa",
    "aaaddddddddddaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaeeeeeeeeaaaa",
    "aaaaeeeeeeeeaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
]
STEPS_INKS = {"a": (28, 22, 17, 255), "b": (138, 111, 74, 255), "c": (107, 85, 56, 255),
              "d": (76, 60, 40, 255), "e": (51, 41, 28, 255)}


def picture(rows, inks):
    return lambda x, y: inks[rows[y][x]]


def wall_face(x, y):
    # Bricks in running bond down to the wall's foot, shadowed at the bottom; below the
    # foot line the ground of the cell shows.
    half = TILE // 2
    if y >= half:
        return CLEAR
    if y == half - 1:
        return (40, 36, 42, 255)
    course = y // 3
    if y % 3 == 2:
        return (55, 50, 58, 255)
    if (x + (4 if course % 2 else 0)) % 8 == 0:
        return (55, 50, 58, 255)
    return (96, 90, 98, 255)


def flagstone(x, y):
    # Four worn slabs: the sage and the merchant each stand on one.
    if x in (0, 8) or y in (0, 8):
        return (112, 106, 96, 255)
    if (x % 8, y % 8) in ((3, 5), (6, 2)):
        return (150, 144, 134, 255)
    return (170, 164, 152, 255)


TILES = [grass, path, wall_top, water, picture(SIGNPOST, SIGNPOST_INKS), picture(STEPS, STEPS_INKS),
         wall_face, flagstone]


def pixel(x, y):
    return TILES[(y // TILE) * COLUMNS + x // TILE](x % TILE, y % TILE)


def main():
    for name in ("Meadow", "Cave"):
        out = os.path.join("demo", "maps", name, "Tilesets", "Meadow.png")
        write_png(out, COLUMNS * TILE, ROWS * TILE, pixel)


if __name__ == "__main__":
    main()
