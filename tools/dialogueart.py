#!/usr/bin/env python3
"""Draws the dialogue box's own frames as PNG files into demo/archives/Dialogue/: the box
along the bottom of the 1366 x 768 canvas, and the card behind the box's choices.
Both are a dark blue fill inside a light frame, opaque all over, so that nothing of the
field shows through them whatever lies under them (the map, or the black bars the field
draws while the box is up).
The card is a nine-slice of three by three cells of 30 pixels: its frame runs along the
outer edge of the outer cells and every cell holds the same fill inside it, so the card
stretched to any size shows one frame and one fill, with no seams between the cells.
Run from the repository root: python3 tools/dialogueart.py
"""
from pngfile import write_png

FRAME = (200, 200, 230, 255)
FILL = (20, 30, 90, 255)
CLEAR = (0, 0, 0, 0)
BORDER = 4

OUT = "demo/archives/Dialogue/"


def framed(left, top, right, bottom):
    """The pixel function of a frame of BORDER pixels around a fill, over the rectangle
    from (left, top) to (right, bottom), edges excluded; clear outside it."""
    def pixel(x, y):
        if x < left or x >= right or y < top or y >= bottom:
            return CLEAR
        if x < left + BORDER or x >= right - BORDER or y < top + BORDER or y >= bottom - BORDER:
            return FRAME
        return FILL
    return pixel


# The box: the lower quarter of the canvas, from y 576 down.
write_png(OUT + "NamelessBox.trim.png", 1366, 768, framed(0, 576, 1366, 768))
# The choice card.
write_png(OUT + "BorderCard.png", 90, 90, framed(0, 0, 90, 90))
