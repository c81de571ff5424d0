#!/usr/bin/env bash
# Installs what is needed, builds Tintora and starts it on the bundled
# sample archive, or on the archive given.
set -euo pipefail
# A path given relative to where we were called from stays valid after the cd.
archive=${1:+$(realpath -m "$1")}
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target tintora
exec build/release/app/qt/tintora "${archive:-data/samples/sample.DAR}"
