#!/usr/bin/env bash
# Benchmark of the database layer: builds a release build without sanitizers in its own directory and runs
# velaris_db_bench, which measures the embedded engine beside SQLite driven directly (same durability
# settings, same run, same disk). Arguments are passed on: [lookups] [inserts] [work directory].
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_BENCH_BUILD:-$root/build-bench-db}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF -DVELARIS_BENCH=ON \
  -DVELARIS_TESTS=OFF >/dev/null
cmake --build "$build" --target velaris_db_bench -j 2
"$build/bench/db/velaris_db_bench" "$@"
