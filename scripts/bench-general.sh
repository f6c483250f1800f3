#!/usr/bin/env bash
# Builds the general-table refresh benchmark without sanitizers (Release) in its own build directory and runs
# it. Environment: VELARIS_BENCH_BUILD (default build-bench-general). An argument sets the record count
# (default 100000).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_BENCH_BUILD:-$root/build-bench-general}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF \
  -DVELARIS_TESTS=OFF -DVELARIS_BENCH=ON >/dev/null
cmake --build "$build" --target general_bench -j 2
"$build/bench/general/general_bench" "$@"
