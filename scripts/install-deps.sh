#!/usr/bin/env bash
# Installs everything the project builds, tests, benchmarks and fuzzes with,
# from Debian packages only. Safe to run again: apt-get skips what is present.
# `install-deps.sh web` installs what the browser's build and its tests need
# instead: Emscripten, the JavaScript modules it runs with, and Chromium.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-dejavu-core
  qt6-base-dev qt6-translations-l10n libgl-dev
  libsdl2-dev libsdl2-ttf-dev
  liballegro4-dev
  groff-base doxygen
)
if [ "${1:-}" = web ]; then
  packages=(emscripten node-acorn chromium chromium-driver python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
