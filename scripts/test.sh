#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every
# test, and the demo's page in a browser against the desktop demo; then the
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer; then
# each fuzz target for a short bounded time over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== build and test"
run_suite build/release
echo "== the demo's page in headless Chromium against the desktop demo"
scripts/build-web.sh
python3 tests/web/browser_test.py build/web/site build/release/examples/kelvo_demo
echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite build/sanitize -DKELVO_SANITIZE=ON -DKELVO_BENCH=OFF

echo "== fuzz"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVO_FUZZ=ON -DKELVO_TESTS=OFF -DKELVO_BENCH=OFF
targets=()
for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")_fuzz"); done
cmake --build build/fuzz -j "$jobs" --target "${targets[@]}"
seconds=${KELVO_FUZZ_SECONDS:-30}
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  work=build/fuzz/corpus-$name
  rm -rf "$work" && mkdir -p "$work" && cp -r "$corpus". "$work"/
  echo "-- ${name}_fuzz for ${seconds}s"
  "build/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 "$work" \
    2>&1 | tail -n 12
done
echo "== all tests passed"
