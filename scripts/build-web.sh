#!/usr/bin/env bash
# Builds the library and the demo's page for the browser into build/web/
# with Debian's Emscripten; the page's files land in build/web/site/. Serve
# them with `python3 -m http.server -d build/web/site` and open
# http://localhost:8000/kelvo_demo.html. Nothing is fetched while building.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web
# Debian's Emscripten runs its JavaScript tools with the system's Node.js,
# which finds Debian's modules (acorn) here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/web.cmake \
  -DCMAKE_BUILD_TYPE=Release -DKELVO_WERROR=ON
cmake --build build/web -j "$(nproc)"
ls -l build/web/site
