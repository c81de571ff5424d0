#!/usr/bin/env python3
"""Writes the seed corpus of image_file_fuzz: the seeds of image_fuzz (indexed
PNGs, 8-bit BMPs) and of true_colour_fuzz (RGB and RGBA PNGs, 24- and 32-bit
BMPs), since PatEntryImageFile reads them all."""
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "corpus" / "image_file"

OUT.mkdir(exist_ok=True)
for seeds in ("image", "true_colour"):
    for seed in sorted((HERE / "corpus" / seeds).iterdir()):
        shutil.copyfile(seed, OUT / seed.name)
