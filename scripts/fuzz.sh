#!/usr/bin/env bash
# Builds the DBF fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in its own
# build directory and runs it for a bounded time on the seed corpus. Fails when the fuzzer finds a crash.
# Environment: VELARIS_FUZZ_BUILD (build dir, default build-fuzz), VELARIS_FUZZ_SECONDS (default 25),
# VELARIS_WERROR (ON: warnings are errors, as scripts/test.sh builds).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${VELARIS_FUZZ_SECONDS:-25}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELARIS_SANITIZE=ON -DVELARIS_FUZZ=ON -DVELARIS_TESTS=ON -DVELARIS_BENCH=OFF \
  -DVELARIS_WERROR="${VELARIS_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target dbf_fuzz -j 2

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
set +e
"$build/tests/dbf/fuzz/dbf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" -print_final_stats=1 "$work" "$root/tests/dbf/fuzz/corpus" 2>&1 | tail -n 12
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "fuzz: dbf_fuzz failed (exit $status); crashing inputs:" >&2
  ls -l "$work"/crash-* "$work"/leak-* "$work"/timeout-* 2>/dev/null >&2 || true
  for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-*; do
    [ -e "$f" ] && { echo "--- $f" >&2; od -A d -t x1 "$f" | head -n 20 >&2; }
  done
  exit "$status"
fi
echo "fuzz: dbf_fuzz ran ${seconds}s without a finding"
