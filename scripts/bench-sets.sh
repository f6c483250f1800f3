#!/usr/bin/env bash
# Builds the fixed-set refresh benchmarks without sanitizers (Release) in their own build directory and runs
# one: "bench-sets.sh [values]" the code lists (values default 100000, in steps of 1000), "bench-sets.sh obr
# [forms]" the report forms (forms default 10000, each with 20 fields and 5 rectangles).
# Environment: VELARIS_BENCH_BUILD (default build-bench-sets).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_BENCH_BUILD:-$root/build-bench-sets}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF \
  -DVELARIS_TESTS=OFF -DVELARIS_BENCH=ON >/dev/null
if [ "${1:-}" = "obr" ]; then
  shift
  cmake --build "$build" --target obr_bench -j 2
  "$build/bench/sets/obr_bench" "$@"
else
  cmake --build "$build" --target sets_bench -j 2
  "$build/bench/sets/sets_bench" "$@"
fi
