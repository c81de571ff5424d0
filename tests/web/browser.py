"""Headless Chromium driven through chromedriver's WebDriver protocol,
with a page served beside it; everything on the loopback address."""
import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

LOOPBACK = "127.0.0.1"


def free_port():
    with socket.socket() as s:
        s.bind((LOOPBACK, 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class WebDriver:
    def __init__(self, port):
        self.base = f"http://{LOOPBACK}:{port}"
        self.session = None

    def call(self, method, path, body=None):
        request = urllib.request.Request(self.base + path, method=method,
                                         data=None if body is None else json.dumps(body).encode(),
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as answer:
            return json.loads(answer.read())["value"]

    def start(self, chromium, profile):
        args = ["--headless", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--window-size=900,700", f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        # Downloads stay in the profile's folder, which goes with the run.
        prefs = {"download.default_directory": profile, "download.prompt_for_download": False}
        capabilities = {"browserName": "chrome",
                        "goog:chromeOptions": {"binary": chromium, "args": args, "prefs": prefs}}
        self.session = self.call("POST", "/session",
                                 {"capabilities": {"alwaysMatch": capabilities}})["sessionId"]

    def at(self, path):
        return f"/session/{self.session}{path}"

    def open(self, url):
        self.call("POST", self.at("/url"), {"url": url})

    def run(self, script):
        return self.call("POST", self.at("/execute/sync"), {"script": script, "args": []})

    def keys(self, actions):
        self.call("POST", self.at("/actions"),
                  {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def frames_shown(self):
        return self.run("return (window.Module && Module.kelvoFramesShown) || 0;")

    def wait_for_frames(self, count, timeout=60):
        deadline = time.monotonic() + timeout
        while self.frames_shown() < count:
            if time.monotonic() > deadline:
                raise SystemExit(f"the page showed {self.frames_shown()} of {count} frames")
            time.sleep(0.05)

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.call("GET", self.at("/screenshot"))))

    def quit(self):
        if self.session is not None:
            self.call("DELETE", self.at(""))


@contextlib.contextmanager
def served_browser(site):
    """Yields a driver with a browser session and the URL that serves `site`."""
    chromium = shutil.which("chromium")
    chromedriver = shutil.which("chromedriver")
    if chromium is None or chromedriver is None:
        raise SystemExit("needs chromium and chromedriver on PATH (scripts/install-deps.sh web)")
    with tempfile.TemporaryDirectory() as profile:
        handler = functools.partial(QuietHandler, directory=site)
        server = http.server.ThreadingHTTPServer((LOOPBACK, 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        port = free_port()
        driver_process = subprocess.Popen([chromedriver, f"--port={port}", "--allowed-ips="],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        driver = WebDriver(port)
        try:
            for _ in range(100):
                try:
                    driver.call("GET", "/status")
                    break
                except OSError:
                    time.sleep(0.1)
            driver.start(chromium, profile)
            yield driver, f"http://{LOOPBACK}:{server.server_address[1]}"
        finally:
            try:
                driver.quit()
            finally:
                driver_process.terminate()
                driver_process.wait(timeout=30)
                server.shutdown()
