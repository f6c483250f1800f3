#!/usr/bin/env bash
# End-to-end benchmark of a general-table transfer as a user runs it (not a test; figures only).
#
#   1. builds velaris-cli and velaris-db (Release, no sanitizers) in build-bench/ (reuses what is there);
#   2. creates the sample installations SOURCE and TARGET (scripts/make-samples.sh) in a scratch directory;
#   3. fills the departments table OMRA.KR031ORG on SOURCE with N generated rows (INSERT ... SELECT doubling
#      the rows each step) and puts its structure file and empty transfer file into the transfer directory;
#   4. runs velaris-cli three times under /usr/bin/time -v: PREPARE on SOURCE, REFRESH on TARGET (every row
#      new), REFRESH on TARGET again (every row equal); the refreshes use the default, a sync per commit;
#   5. prints per process the wall time, records per second and the peak resident memory.
#
# Run it with two record counts (e.g. 100000 and 1000000) to see whether the memory stays flat.
#
# Usage: scripts/bench-e2e.sh [rows (default 1000000)]
# Environment: VELARIS_BENCH_DIR (scratch directory, default: <repo>/bench-e2e-run, replaced on every run),
#              VELARIS_BENCH_BUILD (default: <repo>/build-bench).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
case "$rows" in '' | *[!0-9]*) echo "bench-e2e: rows must be a positive number, not '$rows'" >&2; exit 2 ;; esac
[ "$rows" -ge 1 ] || { echo "bench-e2e: rows must be at least 1" >&2; exit 2; }
run="${VELARIS_BENCH_DIR:-$root/bench-e2e-run}"
build="${VELARIS_BENCH_BUILD:-$root/build-bench}"
table=KR031ORG
base=1000000   # generated keys are base+1 .. base+rows, clear of the samples' own rows

if [ ! -x /usr/bin/time ]; then
  echo "bench-e2e: /usr/bin/time is missing; installing the package time" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y time >/dev/null; else sudo apt-get install -y time >/dev/null; fi
fi

echo "== build: velaris-cli and velaris-db (Release) in $build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF -DVELARIS_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target velaris-cli velaris-db -j 2 | tail -n 1
cli="$build/src/cli/velaris-cli"
db="$build/src/tools/velaris-db"

rm -rf "$run"
mkdir -p "$run/data" "$run/transfer" "$run/log"
transfer="$run/transfer/"

echo "== sample installations SOURCE and TARGET in $run/data"
VELARIS_DB="$db" bash "$root/scripts/make-samples.sh" "$run/data" >/dev/null

echo "== $rows generated rows of OMRA.$table on SOURCE"
# One seed row, then each step copies the rows made so far with their keys shifted by the count so far,
# until there are N: about log2(N) statements instead of N inserts.
gen="$run/generate.sql"
{
  printf "INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (%d, 'B1', 'Oddelek 1', '1', to_date('01.03.2024','DD.MM.YYYY'), 'BENCH');\n" $((base + 1))
  k=1
  while [ "$k" -lt "$rows" ]; do
    printf "INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl)
  SELECT sifra031 + %d, 'B' || to_char(sifra031 - %d + %d), 'Oddelek ' || to_char(sifra031 - %d + %d), stat_031, datumipl, user_ipl
  FROM omra.kr031org WHERE sifra031 > %d AND sifra031 <= %d AND sifra031 + %d <= %d;\n" \
      "$k" "$base" "$k" "$base" "$k" "$base" $((base + k)) "$k" $((base + rows))
    k=$((k * 2))
  done
  printf "COMMIT;\n"
} >"$gen"
gen_start=$(date +%s.%N)
VELARIS_DB_PASSWORD=OMRA_SAMPLE "$db" --data-dir "$run/data" --user OMRA run SOURCE "$gen" >/dev/null
gen_end=$(date +%s.%N)
count_rows() {
  VELARIS_DB_PASSWORD=OMRA_SAMPLE "$db" --data-dir "$run/data" --user OMRA --csv sql "$1" \
    "select count(*) from omra.kr031org" | tail -n 1 | tr -d '\r"'
}
src_rows="$(count_rows SOURCE)"
printf '   SOURCE has %s rows in OMRA.%s (generated in %.1f s)\n' "$src_rows" "$table" "$(echo "$gen_end - $gen_start" | bc)"

# The settings file and the structure file with its empty transfer file, as the structure editor saves them.
printf '[KVT]\r\nCURR_SAVE_DIR=%s\r\nCURR_DIR_LOG=%s\r\nCURR_SAMO_PREVERJANJE=N\r\n' "$transfer" "$run/log/" >"$run/VELARIS.INI"
cp "$root/schema/strukture/$table".* "$transfer"
printf 'CONNECT OMRA OMRA_SAMPLE XXXXXS\r\nPREPARE %s\r\n' "$table" >"$run/prepare.txt"
printf 'CONNECT OMRA OMRA_SAMPLE XXXXXD\r\nREFRESH %s\r\n' "$table" >"$run/refresh.txt"

# Runs one script under /usr/bin/time -v and keeps its wall time (s) and peak resident set (KiB).
results=()
timed() {
  local label="$1" script="$2" code=0
  (cd "$run" && /usr/bin/time -v -o "$run/$label.time" "$cli" --ini "$run/VELARIS.INI" \
    --secrets "$run/no-secrets.ini" --data-dir "$run/data" "@$script" SOURCE TARGET BENCH "$transfer" "$run/log/") \
    >"$run/$label.out" 2>"$run/$label.err" || code=$?
  local wall rss secs
  wall="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$run/$label.time")"
  rss="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$run/$label.time")"
  secs="$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')"
  results+=("$label $secs $rss $code")
  printf '   %-16s exit %d, %s s, peak RSS %s KiB\n' "$label" "$code" "$secs" "$rss"
  [ "$code" = 0 ] || sed 's/^/     | /' "$run/$label.err" | tail -n 20
}

echo "== velaris-cli runs (machine load: $(uptime | sed 's/.*load average: //'))"
timed prepare prepare.txt
dbf_bytes="$(stat -c %s "$transfer$table.DBF")"
timed refresh-new refresh.txt
tgt_rows="$(count_rows TARGET)"
timed refresh-equal refresh.txt

echo
echo "== results: $src_rows source rows, transfer file $dbf_bytes bytes, TARGET has $tgt_rows rows after the refresh"
printf '   %-16s %10s %12s %14s\n' process "wall (s)" "records/s" "peak RSS (MiB)"
for r in "${results[@]}"; do
  set -- $r
  awk -v l="$1" -v s="$2" -v k="$3" -v n="$src_rows" \
    'BEGIN { printf "   %-16s %10.2f %12.0f %14.1f\n", l, s, (s > 0 ? n / s : 0), k / 1024 }'
done
echo "   (machine load after: $(uptime | sed 's/.*load average: //'))"
echo "everything is in $run"
