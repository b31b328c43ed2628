"""The PNG writer the art generators share: 8-bit RGBA, no filtering, written with the
standard library only."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, rgba):
    """The file for width x height pixels given as RGBA bytes, row after row."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        rows.append(0)
        rows.extend(rgba[y * stride:(y + 1) * stride])
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    return data + _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b"")


def write_rgba(path, width, height, rgba):
    with open(path, "wb") as out:
        out.write(png_bytes(width, height, rgba))


def write_png(path, width, height, pixel):
    """Writes the image whose pixel(x, y) gives each pixel's (r, g, b, a)."""
    rgba = bytearray()
    for y in range(height):
        for x in range(width):
            rgba.extend(pixel(x, y))
    write_rgba(path, width, height, rgba)
