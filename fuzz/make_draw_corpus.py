#!/usr/bin/env python3
"""Writes the seed corpus of draw_fuzz: each archive of the dar corpus behind
a few draw requests (plain, mirrored and scaled, ROP with a wave, stipple
flipped on an upside-down surface), clipped and unclipped."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "corpus" / "draw"

# flags, x, y, scaleX, scaleY, wavePeriod, waveAmplitude, wavePhase, stipple,
# clip left, top, right, bottom, upside down, table seed
REQUESTS = {
    "plain": (0x000, 10, 10, 256, 256, 0, 0, 0, 0xFFFFFFFF, 0, 0, 64, 48, 0, 1),
    "mirror-scaled": (0x103, 30, 20, 384, 160, 0, 0, 0, 0xFFFFFFFF, 5, 3, 60, 40, 0, 3),
    "rop-wave": (0x204, -4, 8, 256, 256, 16, 12, 5, 0xFFFFFFFF, 0, 0, 64, 48, 0, 7),
    "stipple-flipped": (0x08C, 40, 30, 200, 256, 0, 0, 0, 0xAA55F00F, 2, 2, 50, 46, 1, 1),
    "ripple-dots": (0x423, 20, 40, 700, 256, 9, 0, 3, 0xFFFFFFFF, 0, 0, 64, 48, 0, 5),
}


def header(values):
    return struct.pack("<HhhhhhbbI6B", *values)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for archive in sorted((HERE / "corpus" / "dar").glob("*.dar")):
        for name, values in REQUESTS.items():
            (OUT / f"{archive.stem}-{name}").write_bytes(header(values) + archive.read_bytes())


if __name__ == "__main__":
    main()
