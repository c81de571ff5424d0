#!/usr/bin/env bash
# Installs what is needed, builds, and makes a 50% translucent ROP table for
# the bundled palette (or the palette given) with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target kelvo-cli

palette=${1:-data/palettes/colour-cube.pal}
mkdir -p out
build/release/cli/kelvo rop "$palette" --opacity 50 -o out/HALF.ROP
echo "wrote out/HALF.ROP (65536 bytes) from $palette"
