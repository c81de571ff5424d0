#!/usr/bin/env python3
"""Writes the seed corpus of sheet_fuzz: each BMP seed of image_fuzz, and the
8 x 4 test sheet, behind cell sizes and keys (width and height as 16-bit
numbers, the key as a signed byte, a key-colour switch)."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "corpus" / "sheet"
BMPS = sorted((HERE / "corpus" / "image").glob("*.bmp")) + [HERE.parent / "tests" / "data" / "sheet_8x4.bmp"]
CUTS = {"whole": (0, 0, -1, 0), "cells-corner": (2, 2, -2, 0), "cells-key": (1, 3, 5, 0), "colour": (2, 1, 0, 1)}

OUT.mkdir(parents=True, exist_ok=True)
for bmp in BMPS:
    for tag, (width, height, key, colour) in CUTS.items():
        (OUT / f"{bmp.stem}-{tag}").write_bytes(struct.pack("<HHbB", width, height, key, colour) + bmp.read_bytes())
