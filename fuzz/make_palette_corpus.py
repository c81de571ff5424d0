#!/usr/bin/env python3
"""Writes the seed corpus of palette_fuzz: one small valid file per format."""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "palette"


def colours(count):
    return [((i * 37) & 255, (i * 91) & 255, (i * 13) & 255) for i in range(count)]


def table(entries):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in entries)


def chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(entries, depth):
    header = struct.pack(">IIBBBBB", 1, 1, depth, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in entries)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(b"\x00\x00")) + chunk(b"IEND", b""))


def bmp(entries):
    offset = 14 + 40 + 4 * len(entries)
    info = struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 8, 0, 4, 2835, 2835, len(entries), 0)
    return b"BM" + struct.pack("<IHHI", offset + 4, 0, 0, offset) + info + table(entries) + bytes(4)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    files = {
        "raw.pal": table(colours(256)),
        "archive.dar": b"DAR:8\x00" + struct.pack("<HI", 0, 4) + table(colours(256)),
        "two-colours.bmp": bmp(colours(2)),
        "full.bmp": bmp(colours(256)),
        "four-colours.png": png(colours(4), 2),
        "full.png": png(colours(256), 8),
    }
    for name, data in files.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
