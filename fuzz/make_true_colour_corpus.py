#!/usr/bin/env python3
"""Writes the seed corpus of true_colour_fuzz: small RGB and RGBA PNGs and 24- and 32-bit BMPs."""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "true_colour"


def chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, colour_type, channels):
    rows = b""
    for y in range(height):
        row = bytearray()
        for x in range(width):
            pixel = [(x * 40) & 255, (y * 60) & 255, ((x + y) * 25) & 255, 0 if (x + y) % 3 == 0 else 255]
            row += bytes(pixel[:channels])
        rows += b"\x00" + bytes(row)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def bmp(width, height, bits, alpha_masks=False):
    stride = (width * bits // 8 + 3) & ~3
    pixels = b""
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes(((x * 40) & 255, (y * 60) & 255, ((x + y) * 25) & 255))
            if bits == 32:
                row.append(0 if (x + y) % 3 == 0 else 255)
        pixels += bytes(row) + b"\x00" * (stride - len(row))
    if alpha_masks:
        info = struct.pack("<IiiHHIIiiII", 56, width, height, 1, bits, 3, len(pixels), 0, 0, 0, 0)
        info += struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 0, 0, 0, 0)
    offset = 14 + len(info)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + pixels


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "rgb.png").write_bytes(png(5, 4, 2, 3))
    (OUT / "rgba.png").write_bytes(png(4, 3, 6, 4))
    (OUT / "rgb24.bmp").write_bytes(bmp(5, 3, 24))
    (OUT / "rgb32.bmp").write_bytes(bmp(3, 2, 32))
    (OUT / "rgba32.bmp").write_bytes(bmp(4, 4, 32, alpha_masks=True))


if __name__ == "__main__":
    main()
