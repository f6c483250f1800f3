#!/usr/bin/env bash
# Builds one benchmark without sanitizers (Release, in one build directory shared by all of them) and runs it.
# Each benchmark measures against a baseline in the same run.
#
# Usage: scripts/bench.sh <area> [arguments for the benchmark]
#   dbf       the DBF engine against a pread loop and shapelib (Google Benchmark arguments, e.g.
#             --benchmark_filter=Read); VELARIS_BENCH_DIR: where its 120 MB files go (default /tmp)
#   db        the database layer against SQLite driven directly: [lookups] [inserts] [work directory]
#   general   the general-table refresh against direct db:: work: [records (default 100000)]; with
#             "durable" first: N new records with a sync per commit against db:: and the bare fdatasync rate,
#             in eight interleaved rounds, with user, kernel and disk-wait time of each side
#   sets      the code-list refresh against direct db:: work: [values (default 100000, in steps of 1000)]
#   obr       the report-form refresh against direct db:: work: [forms (default 10000)]
#   analize   the analysis-definition refresh with 20 KB documents against direct db:: work: [definitions]
#   browse    the DBF browse window on a 1,000,000-record file against the DBF engine alone (Google Benchmark
#             arguments); VELARIS_BENCH_DIR: where its 120 MB file goes (default /tmp)
#   grupe     the groups prepare and refresh (sub-test chains 20 deep) against direct db:: work: [groups
#             (default 10000)]
# Environment: VELARIS_BENCH_BUILD (build directory, default build-bench).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_BENCH_BUILD:-$root/build-bench}"

usage() { sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
area="$1"
shift
case "$area" in
  dbf) target=dbf_bench ;;
  db) target=velaris_db_bench ;;
  general) target=general_bench ;;
  sets) target=sets_bench ;;
  obr) target=obr_bench; area=sets ;;
  analize) target=analize_bench; area=sets ;;
  browse) target=browse_bench; area=gui ;;
  grupe) target=grupe_bench; area=sets ;;
  -h|--help) usage ;;
  *) echo "bench: unknown area '$area' (dbf, db, general, sets, obr, analize, grupe or browse)" >&2; exit 2 ;;
esac

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF \
  -DVELARIS_TESTS=OFF -DVELARIS_BENCH=ON >/dev/null
cmake --build "$build" --target "$target" -j 2
"$build/bench/$area/$target" "$@"
