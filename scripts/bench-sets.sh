#!/usr/bin/env bash
# Builds the code-list refresh benchmark without sanitizers (Release) in its own build directory and runs it.
# Environment: VELARIS_BENCH_BUILD (default build-bench-sets). An argument sets the number of values
# (default 100000, in steps of 1000).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_BENCH_BUILD:-$root/build-bench-sets}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF \
  -DVELARIS_TESTS=OFF -DVELARIS_BENCH=ON >/dev/null
cmake --build "$build" --target sets_bench -j 2
"$build/bench/sets/sets_bench" "$@"
