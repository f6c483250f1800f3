#!/usr/bin/env bash
# Builds the DBF benchmark without sanitizers (Release) in its own build directory and runs it.
# Environment: VELARIS_BENCH_BUILD (default build-bench-dbf), VELARIS_BENCH_DIR (where the 120 MB test
# files go, default /tmp). Extra arguments go to the benchmark (e.g. --benchmark_filter=Read).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_BENCH_BUILD:-$root/build-bench-dbf}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF \
  -DVELARIS_TESTS=OFF -DVELARIS_BENCH=ON >/dev/null
cmake --build "$build" --target dbf_bench -j 2
"$build/bench/dbf/dbf_bench" "$@"
