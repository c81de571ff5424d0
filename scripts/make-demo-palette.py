#!/usr/bin/env python3
"""Writes data/palettes/colour-cube.pal, the sample palette of the kelvo tool.

A raw palette: 256 entries of blue, green, red, reserved. Entry 0 is black,
entries 1..216 a 6x6x6 colour cube, entries 217..254 a grey ramp between
black and white, and entry 255 white.
"""
import pathlib

LEVELS = [0, 51, 102, 153, 204, 255]
RAMP = 38


def entries():
    yield 0, 0, 0
    for red in LEVELS:
        for green in LEVELS:
            for blue in LEVELS:
                yield red, green, blue
    for step in range(1, RAMP + 1):
        grey = round(255 * step / (RAMP + 1))
        yield grey, grey, grey
    yield 255, 255, 255


def main():
    data = b"".join(bytes((blue, green, red, 0)) for red, green, blue in entries())
    assert len(data) == 1024
    out = pathlib.Path(__file__).resolve().parent.parent / "data" / "palettes" / "colour-cube.pal"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(data)


if __name__ == "__main__":
    main()
