#!/usr/bin/env bash
# Installs what the project builds, tests, benchmarks and fuzzes with, from
# Debian packages only. Safe to run again: apt-get skips what is present.
#
#   scripts/install-deps.sh [--library | web] [--print]
#
# --library  only what the library, the kelvo command, the SDL2 host and the
#            examples need (no Qt, GoogleTest, Google Benchmark, clang or
#            Doxygen); configure with the options the README names for it.
# web        instead, what the browser's build and its tests need:
#            Emscripten, the JavaScript modules it runs with, and Chromium.
# --print    list the packages, one a line, and install nothing.
set -euo pipefail

library=(
  build-essential cmake ninja-build pkg-config
  libpng-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-dejavu-core
  libsdl2-dev
)
everything_else=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libgl-dev
  libsdl2-ttf-dev
  liballegro4-dev
  groff-base doxygen
)
web=(emscripten node-acorn chromium chromium-driver python3)

packages=("${library[@]}" "${everything_else[@]}")
print=0
for option in "$@"; do
  case "$option" in
    --library) packages=("${library[@]}") ;;
    web) packages=("${web[@]}") ;;
    --print) print=1 ;;
    *) echo "usage: $0 [--library | web] [--print]" >&2; exit 2 ;;
  esac
done
if [ "$print" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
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
