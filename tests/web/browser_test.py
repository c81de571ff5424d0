#!/usr/bin/env python3
"""The demo's page in headless Chromium against the desktop demo.

After N frames the page's canvas holds the pixels of the desktop's
`kelvo_demo --frames N` snapshot, but where text is drawn (the browser's
fonts draw it, not FreeType): there the page must show text's ink. Arrow
keys sent through the browser move the rocket, and F12 offers a snapshot
as a download. Everything runs on the loopback address; the browser is
driven through chromedriver's WebDriver protocol (browser.py).

usage: browser_test.py SITE_DIR NATIVE_DEMO [--frames N] [--screenshot OUT.png]

--screenshot saves the browser's window after the N frames (the README's
picture).
"""
import argparse
import base64
import os
import subprocess
import sys
import tempfile
import time

from browser import served_browser

WIDTH, HEIGHT = 640, 480
# Where the demo's two lines of text lie, with room for either font's
# metrics: the title at (12, 8) and the frame counter at (12, 450).
TEXT_BOXES = [(0, 0, 320, 48), (0, 436, 320, HEIGHT)]
MIN_INK_PIXELS = 40
def read_bmp_rgb(path):
    """An 8-bit bottom-up BMP as rows of (r, g, b), and its palette."""
    data = open(path, "rb").read()
    offset = int.from_bytes(data[10:14], "little")
    header = int.from_bytes(data[14:18], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    bits = int.from_bytes(data[28:30], "little")
    if bits != 8 or (width, abs(height)) != (WIDTH, HEIGHT):
        raise SystemExit(f"unexpected snapshot: {width}x{height}, {bits} bits")
    table = data[14 + header:offset]
    palette = [(table[i + 2], table[i + 1], table[i]) for i in range(0, len(table), 4)]
    stride = (width + 3) & ~3
    rows = []
    for y in range(HEIGHT):
        source = HEIGHT - 1 - y if height > 0 else y
        start = offset + source * stride
        rows.append([palette[i] for i in data[start:start + width]])
    return rows, palette


def in_text(x, y):
    return any(left <= x < right and top <= y < bottom for left, top, right, bottom in TEXT_BOXES)


CANVAS_RGBA = """
const canvas = document.getElementById("game");
const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
let text = "";
for (let i = 0; i < pixels.length; i += 8192)
  text += String.fromCharCode.apply(null, pixels.subarray(i, i + 8192));
return btoa(text);
"""


def check_pixels(driver, site_url, native_rows, palette, frames, screenshot):
    driver.open(f"{site_url}/kelvo_demo.html?frames={frames}")
    driver.wait_for_frames(frames)
    time.sleep(0.5)
    if driver.frames_shown() != frames:
        return [f"the page went on past {frames} frames: {driver.frames_shown()}"]
    rgba = base64.b64decode(driver.run(CANVAS_RGBA))
    if screenshot:
        driver.screenshot(screenshot)
    ink = max(palette, key=sum)
    failures = []
    differing = 0
    ink_in_box = [0] * len(TEXT_BOXES)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = (y * WIDTH + x) * 4
            shown = (rgba[i], rgba[i + 1], rgba[i + 2])
            if in_text(x, y):
                for n, (left, top, right, bottom) in enumerate(TEXT_BOXES):
                    if left <= x < right and top <= y < bottom and shown == ink:
                        ink_in_box[n] += 1
            elif shown != native_rows[y][x]:
                if differing < 5:
                    failures.append(f"pixel ({x}, {y}): page {shown}, desktop {native_rows[y][x]}")
                differing += 1
    if differing:
        failures.append(f"{differing} pixels outside the text differ from the desktop's")
    for n, count in enumerate(ink_in_box):
        if count < MIN_INK_PIXELS:
            failures.append(f"text box {TEXT_BOXES[n]} has {count} pixels of ink, "
                            f"fewer than {MIN_INK_PIXELS}")
    return failures


def check_keys(driver, site_url):
    driver.open(f"{site_url}/kelvo_demo.html")
    driver.wait_for_frames(5)
    x0 = driver.run("return Module._KelvoDemoPlayerX();")
    y0 = driver.run("return Module._KelvoDemoPlayerY();")
    failures = []
    for key, axis, sign, start in (("\ue014", "X", 1, x0), ("\ue015", "Y", 1, y0),
                                   ("\ue012", "X", -1, None)):
        before = driver.run(f"return Module._KelvoDemoPlayer{axis}();") if start is None else start
        driver.keys([{"type": "keyDown", "value": key}])
        shown = driver.frames_shown()
        driver.wait_for_frames(shown + 5)
        driver.keys([{"type": "keyUp", "value": key}])
        after = driver.run(f"return Module._KelvoDemoPlayer{axis}();")
        if (after - before) * sign <= 0:
            failures.append(f"key {key!r} held: the rocket's {axis} went {before} -> {after}")
    driver.keys([{"type": "keyDown", "value": "\ue03c"}, {"type": "keyUp", "value": "\ue03c"}])
    driver.wait_for_frames(driver.frames_shown() + 3)
    offered = driver.run("return Module.kelvoLastDownload || '';")
    if not (offered.startswith("kelvo_demo_") and offered.endswith(".bmp")):
        failures.append(f"F12 offered {offered!r}, not a kelvo_demo_FRAME.bmp snapshot")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("native_demo")
    parser.add_argument("--frames", type=int, default=60)
    parser.add_argument("--screenshot")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        snapshot = os.path.join(work, "native.bmp")
        environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([options.native_demo, "--frames", str(options.frames), "--snapshot", snapshot],
                       check=True, env=environment)
        native_rows, palette = read_bmp_rgb(snapshot)
    with served_browser(options.site) as (driver, site_url):
        failures = check_pixels(driver, site_url, native_rows, palette, options.frames,
                                options.screenshot)
        failures += check_keys(driver, site_url)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"the page's frame {options.frames} matches the desktop's, and the keys move the rocket")
    return 0


if __name__ == "__main__":
    sys.exit(main())
