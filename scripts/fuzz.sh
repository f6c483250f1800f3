#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in their
# own build directory and runs them for a bounded time on their seed corpora. Fails when a fuzzer finds a
# crash, a sanitizer report, a leak or a hang, and shows the input.
#
# Usage: scripts/fuzz.sh                     every target (CI: VELARIS_FUZZ_SECONDS each, default 20)
#        scripts/fuzz.sh <target> [seconds]  one target, for longer (default 600)
# Targets (seed corpus in the tree):
#   dbf_fuzz        DBF tables and memo files            tests/dbf/fuzz/corpus
#   struktura_fuzz  structure files (.str)               tests/general/fuzz/corpus
#   skripta_fuzz    script lines                         tests/app/fuzz/corpus
#   ini_fuzz        the settings file VELARIS.INI        tests/base/fuzz/corpus
#   secrets_fuzz    the secrets file                     tests/connect/fuzz/corpus
#   sql_fuzz        the SQL translator (and SQLite)      tests/db/fuzz/corpus
# Environment: VELARIS_FUZZ_BUILD (build dir, default build-fuzz), VELARIS_FUZZ_SECONDS, VELARIS_FUZZ_JOBS
# (targets run at once when all run, default 2), VELARIS_WERROR (ON: warnings are errors, as
# scripts/test.sh builds). New inputs a run finds go to a scratch corpus; the seeds stay as they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_FUZZ_BUILD:-$root/build-fuzz}"

declare -A corpus=(
  [dbf_fuzz]=tests/dbf/fuzz/corpus
  [struktura_fuzz]=tests/general/fuzz/corpus
  [skripta_fuzz]=tests/app/fuzz/corpus
  [ini_fuzz]=tests/base/fuzz/corpus
  [secrets_fuzz]=tests/connect/fuzz/corpus
  [sql_fuzz]=tests/db/fuzz/corpus
)
declare -A dir=(
  [dbf_fuzz]=tests/dbf/fuzz [struktura_fuzz]=tests/general/fuzz [skripta_fuzz]=tests/app/fuzz
  [ini_fuzz]=tests/base/fuzz [secrets_fuzz]=tests/connect/fuzz [sql_fuzz]=tests/db/fuzz
)
all=(dbf_fuzz struktura_fuzz skripta_fuzz ini_fuzz secrets_fuzz sql_fuzz)

usage() { sed -n '2,17p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
if [ $# -ge 1 ]; then
  case "$1" in -h|--help) usage ;; esac
  [ -n "${corpus[$1]:-}" ] || { echo "fuzz: unknown target '$1'" >&2; usage; }
  targets=("$1")
  seconds="${2:-${VELARIS_FUZZ_SECONDS:-600}}"
else
  targets=("${all[@]}")
  seconds="${VELARIS_FUZZ_SECONDS:-20}"
fi
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz: seconds must be a whole number, not '$seconds'" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELARIS_SANITIZE=ON -DVELARIS_FUZZ=ON -DVELARIS_TESTS=ON -DVELARIS_BENCH=OFF \
  -DVELARIS_WERROR="${VELARIS_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j 2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Runs one target; its output goes to $work/<target>.log, its findings to $work/<target>/.
run() {
  local t="$1"
  mkdir -p "$work/$t/new"
  "$build/${dir[$t]}/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/$t/" -print_final_stats=1 "$work/$t/new" "$root/${corpus[$t]}" >"$work/$t.log" 2>&1
}

# Reports one finished target: its figures, or the inputs it failed on.
report() {
  local t="$1" status="$2"
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || true)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $t ran ${seconds}s, ${runs:-?} inputs, no finding"
    return 0
  fi
  echo "fuzz: $t failed (exit $status) after ${runs:-?} inputs:" >&2
  tail -n 40 "$work/$t.log" >&2
  for f in "$work/$t"/crash-* "$work/$t"/leak-* "$work/$t"/timeout-* "$work/$t"/oom-*; do
    [ -e "$f" ] && { echo "--- $f" >&2; od -A d -c "$f" | head -n 20 >&2; }
  done
  return 1
}

jobs="${VELARIS_FUZZ_JOBS:-2}"
failed=0
declare -A pids=()
for t in "${targets[@]}"; do
  while [ "${#pids[@]}" -ge "$jobs" ]; do
    wait -n || true
    for p in "${!pids[@]}"; do
      if ! kill -0 "$p" 2>/dev/null; then
        wait "$p" && s=0 || s=$?
        report "${pids[$p]}" "$s" || failed=1
        unset "pids[$p]"
      fi
    done
  done
  run "$t" &
  pids[$!]="$t"
done
for p in "${!pids[@]}"; do
  wait "$p" && s=0 || s=$?
  report "${pids[$p]}" "$s" || failed=1
done
exit "$failed"
