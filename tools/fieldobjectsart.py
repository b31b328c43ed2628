#!/usr/bin/env python3
# Draws the field objects that have no picture of their own yet: the campfire a
# save point shows, unlit and in its two flickering lit frames. Each is a 16 x 16
# image standing on the save point's tile. Written with the standard library only.
# Run from the repository root: python3 tools/fieldobjectsart.py
import os

from pngfile import write_png


CLEAR = (0, 0, 0, 0)
STONE = (185, 185, 195, 255)
STONE_DARK = (90, 90, 105, 255)
LOG = (195, 122, 60, 255)
LOG_DARK = (120, 70, 32, 255)
LOG_END = (240, 205, 140, 255)
ASH = (45, 40, 42, 255)
FLAME_OUTER = (235, 90, 30, 255)
FLAME_MID = (250, 170, 40, 255)
FLAME_CORE = (255, 240, 150, 255)

# The ring of stones round the fire, seen from a little above, rows 9 to 15 of the
# image: stones lit on top and shaded at their foot ("S", "s"), with grass between them,
# round the ash where the fire is laid ("a"). The far stones (above row 12) are drawn
# behind the logs, the near ones over their feet.
RING_TOP = 9
RING = [
    "......SSSS......",
    "..SSS.ssss.SSS..",
    "..sssaaaaaasss..",
    ".SS.aaaaaaaa.SS.",
    ".ss.aaaaaaaa.ss.",
    "..SSS.SSSS.SSS..",
    "..sss.ssss.sss..",
]
NEAR_FROM = 12
RING_INKS = {"S": STONE, "s": STONE_DARK, "a": ASH}


def ring_at(x, y, near):
    if not RING_TOP <= y < RING_TOP + len(RING) or (y >= NEAR_FROM) != near:
        return None
    return RING_INKS.get(RING[y - RING_TOP][x])


# The logs, leant together in a cone over the ring as a fire is laid for lighting: two
# logs cross just under their tops, a third stands between them. Each log is two pixels
# wide, lit on its left and shaded on its right; the crossing tips show their pale cut ends.
LOGS = [((3.5, 12.5), (9.5, 3.5)), ((12.5, 12.5), (6.5, 3.5)), ((8.0, 12.5), (8.0, 6.0))]


def log_at(x, y):
    hit = None
    for (x0, y0), (x1, y1) in LOGS:
        if not (y1 - 0.5 <= y <= y0 + 0.5):
            continue
        cx = x0 + (x1 - x0) * (y - y0) / (y1 - y0)
        d = x + 0.5 - cx
        if -1.0 <= d < 1.0:
            if y < y1 + 0.5 and x1 != x0:
                hit = LOG_END
            else:
                hit = LOG if d < 0.0 else LOG_DARK
    return hit


def base(x, y):
    near = ring_at(x, y, True)
    if near and near != ASH:
        return near
    return log_at(x, y) or ring_at(x, y, False) or near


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
