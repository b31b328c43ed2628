"""The small capitals the art generators letter their pictures with."""

# Each row's bits left to right as 4, 2, 1; the same face as tools/menuart.cpp. M, N
# and W cannot be told from other letters in three columns, so they take five (WIDE).
GLYPHS = {
    "A": (2, 5, 7, 5, 5), "B": (6, 5, 6, 5, 6), "C": (3, 4, 4, 4, 3), "D": (6, 5, 5, 5, 6),
    "E": (7, 4, 6, 4, 7), "F": (7, 4, 6, 4, 4), "G": (3, 4, 5, 5, 3), "H": (5, 5, 7, 5, 5),
    "I": (7, 2, 2, 2, 7), "K": (5, 5, 6, 5, 5), "L": (4, 4, 4, 4, 7), "M": (17, 27, 21, 17, 17),
    "N": (17, 25, 21, 19, 17), "O": (2, 5, 5, 5, 2), "P": (6, 5, 6, 4, 4), "R": (6, 5, 6, 5, 5),
    "S": (3, 4, 2, 1, 6), "T": (7, 2, 2, 2, 2), "U": (5, 5, 5, 5, 7), "V": (5, 5, 5, 5, 2),
    "W": (17, 17, 21, 21, 10), "Y": (5, 5, 2, 2, 2),
    "-": (0, 0, 7, 0, 0), "+": (0, 2, 7, 2, 0), " ": (0, 0, 0, 0, 0),
}
WIDE = {"M", "N", "W"}


def glyph_columns(ch):
    return 5 if ch in WIDE else 3


def text_width(text, scale, gap=None):
    # Each letter is followed by one column of space, or by gap pixels when given.
    gap = scale if gap is None else gap
    return sum(glyph_columns(ch) * scale + gap for ch in text) - gap


def draw_text(fill, pen, top, text, scale, ink, gap=None):
    """Letters the text from (pen, top), each pixel of a letter a scale x scale square
    given to fill(x, y, w, h, ink), the letters gap pixels apart (one column's width
    unless given)."""
    gap = scale if gap is None else gap
    for ch in text:
        columns = glyph_columns(ch)
        for r, bits in enumerate(GLYPHS[ch]):
            for col in range(columns):
                if bits & (1 << (columns - 1 - col)):
                    fill(pen + col * scale, top + r * scale, scale, scale, ink)
        pen += columns * scale + gap
