#!/usr/bin/env python3
"""The frame's cost in headless Chromium against the desktop, in one run.

Runs the desktop's frame_speed and the same program's page
(frame_speed.html) in the browser, prints each frame kind's microseconds
on both and their ratio (the browser's over the desktop's), and the sizes
of the demo's page files.

usage: frame_speed.py SITE_DIR NATIVE_FRAME_SPEED
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import served_browser  # noqa: E402

PAGE_FILES = ["kelvo_demo.html", "kelvo_demo.js", "kelvo_demo.wasm", "kelvo_demo.data"]


def main():
    site, native = sys.argv[1], sys.argv[2]
    desktop = {}
    for line in subprocess.run([native], check=True, capture_output=True, text=True).stdout.splitlines():
        name, value = line.split()
        desktop[name] = float(value)
    with served_browser(site) as (driver, site_url):
        driver.open(f"{site_url}/frame_speed.html")
        deadline = time.monotonic() + 300
        while not driver.run("return !!(window.Module && Module.kelvoSpeed && Module.kelvoSpeed.done);"):
            if time.monotonic() > deadline:
                raise SystemExit("the page did not finish")
            time.sleep(0.2)
        browser = driver.run("return Module.kelvoSpeed;")
    print(f"{'frame':<18}{'desktop us':>12}{'browser us':>12}{'ratio':>8}")
    for name, native_us in desktop.items():
        print(f"{name:<18}{native_us:>12.1f}{browser[name]:>12.1f}{browser[name] / native_us:>8.2f}")
    total = 0
    for name in PAGE_FILES:
        size = os.path.getsize(os.path.join(site, name))
        total += size
        print(f"{name:<18}{size:>12} bytes")
    print(f"{'the page in all':<18}{total:>12} bytes")


if __name__ == "__main__":
    main()
