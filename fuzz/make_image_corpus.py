#!/usr/bin/env python3
"""Writes the seed corpus of image_fuzz: small indexed PNGs and 8-bit BMPs."""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "image"


def chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colours, trns=None, interlace=0):
    per_byte = 8 // depth
    rows = b""
    for y in range(height):
        values = [(x + y) % colours for x in range(width)]
        packed = bytearray()
        for i in range(0, width, per_byte):
            byte = 0
            for j, v in enumerate(values[i:i + per_byte]):
                byte |= v << (8 - depth * (j + 1))
            packed.append(byte)
        rows += b"\x00" + bytes(packed)
    header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, interlace)
    plte = b"".join(bytes(((i * 37) & 255, (i * 91) & 255, (i * 13) & 255)) for i in range(colours))
    extra = chunk(b"tRNS", bytes(trns)) if trns else b""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) + extra
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def bmp(width, height, colours, signature=b"BM"):
    stride = (width + 3) & ~3
    offset = 14 + 40 + 4 * colours
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, stride * abs(height),
                       2835, 2835, colours, 0)
    table = b"".join(bytes(((i * 5) & 255, i & 255, (255 - i) & 255, 0)) for i in range(colours))
    pixels = b"".join(bytes((x * 3 + y) % colours for x in range(width)) + bytes(stride - width)
                      for y in range(abs(height)))
    size = offset + len(pixels)
    return signature + struct.pack("<IHHI", size, 0, 0, offset) + info + table + pixels


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    files = {
        "keyed.png": png(5, 3, 8, 16, trns=[255, 0, 255]),
        "four-colours.png": png(7, 2, 2, 4),
        "interlaced.png": png(9, 9, 4, 16, interlace=1),
        "sixteen.bmp": bmp(5, 3, 16),
        "top-down.bmp": bmp(6, -2, 256),
        "swapped.bmp": bmp(3, 1, 2, signature=b"MB"),
    }
    for name, data in files.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
