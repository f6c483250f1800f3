#!/usr/bin/env bash
# The main job on a fresh machine: sets everything up and runs a real transfer on the embedded database.
#
#   1. installs the Debian packages (scripts/setup.sh) and builds velaris-cli and velaris-db (Release, no
#      sanitizers) in build-demo/;
#   2. creates the sample installations SOURCE and TARGET in a demo data directory;
#   3. on SOURCE, a script prepares the common code lists (SKS), the report forms (OBR), the parameters (PARAM)
#      and the sample general tables into a transfer directory; on TARGET, a second script refreshes them — both unattended through velaris-cli with the
#      program's own call parameters (@script src dst include dir logdir);
#   4. shows the log lines, the result files, the run-log rows and a before/after count of the target's rows.
#
# Re-runnable: every run starts from a clean demo directory (it says so) and rebuilds only what changed.
#
# Usage: scripts/demo.sh
# Environment: VELARIS_DEMO_DIR (default: <repo>/demo-run), VELARIS_DEMO_BUILD (default: <repo>/build-demo).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo="${VELARIS_DEMO_DIR:-$root/demo-run}"
build="${VELARIS_DEMO_BUILD:-$root/build-demo}"
general_tables=(KR031ORG PR170DK0 KA116PAL)   # sample structure files in schema/strukture/

step() { printf '\n== %s\n' "$*"; }
fromcp1250() { if command -v iconv >/dev/null 2>&1; then iconv -f CP1250 -t UTF-8 "$@"; else cat "$@"; fi; }

step "set-up: Debian packages"
bash "$root/scripts/setup.sh"

step "build: velaris-cli and velaris-db (Release) in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF -DVELARIS_TESTS=OFF \
  >/dev/null
cmake --build "$build" --target velaris-cli velaris-db -j 2 | tail -n 1
cli="$build/src/cli/velaris-cli"
db="$build/src/tools/velaris-db"

if [ -e "$demo" ]; then
  step "starting clean: removing the previous demo directory $demo"
  rm -rf "$demo"
else
  step "demo directory: $demo"
fi
mkdir -p "$demo/data" "$demo/transfer" "$demo/log"

step "sample installations SOURCE and TARGET"
export VELARIS_DB="$db"
bash "$root/scripts/make-samples.sh" "$demo/data" >/dev/null
echo "created in $demo/data"

# The settings file: transfer and log directories as the call parameters will give them, so the pages'
# path fields and the effective directories agree. No password is stored: the scripts' CONNECT lines log in.
transfer="$demo/transfer/"
printf '[KVT]\r\nCURR_SAVE_DIR=%s\r\nCURR_DIR_LOG=%s\r\nCURR_SAMO_PREVERJANJE=N\r\n' "$transfer" "$demo/log/" \
  >"$demo/VELARIS.INI"
# The general tables' structure files and their empty transfer files (as the structure editor saves them)
# live in the transfer directory, where PREPARE and REFRESH look for them.
for t in "${general_tables[@]}"; do cp "$root/schema/strukture/$t".* "$transfer"; done
# The groups set refills ten fixed transfer files it never creates, and reads which groups to carry from
# its initialisation text.
"$db" templates "$transfer" >/dev/null
printf '###\r\nG1 STORITVE\r\n###\r\nG2\r\n' >"$transfer/xg_grupe.str"
list="$(IFS=,; echo "${general_tables[*]}")"

# Scripts: the first line logs in (XXXXXS stands for the source alias, XXXXXD for the destination).
printf 'CONNECT OMRA OMRA_SAMPLE XXXXXS\r\n# common code lists, every code list of type S\r\nPREPARE SKS\r\n' >"$demo/prepare.txt"
printf '# report forms (all active ones) and parameters\r\nPREPARE OBR,PARAM\r\n' >>"$demo/prepare.txt"
for t in "${general_tables[@]}"; do printf 'PREPARE %s\r\n' "$t" >>"$demo/prepare.txt"; done
printf '# groups and activities named in xg_grupe.str\r\nPREPARE GRUPE\r\n' >>"$demo/prepare.txt"
printf 'CONNECT OMRA OMRA_SAMPLE XXXXXD\r\nREFRESH SKS,OBR,PARAM,GRUPE,%s\r\n' "$list" >"$demo/refresh.txt"
# Groups 023 have no scripted prepare (their desktop page prepares them): the refresh reads the three
# transfer files as they are, here the empty templates, and still writes its closing table.
printf '# groups 023 from xgk23grp.dbf, xgp11hc0.dbf, xgp23grp.dbf\r\nREFRESH GRUPE023\r\n' >>"$demo/refresh.txt"

counts() {
  local sql="select 'KA000HED' tabela, count(*) vrstic from omra.ka000hed union all select 'KG000SS0', count(*) from omra.kg000ss0"
  for t in KA900REP KA901RAT KA902RPR KA007PAR PR107PAR PR207EXT; do sql="$sql union all select '$t', count(*) from omra.$t"; done
  sql="$sql union all select 'KA061GRP', count(*) from omra.ka061grp union all select 'KA060AK0', count(*) from omra.ka060ak0"
  sql="$sql union all select 'PO061GRP', count(*) from omra.po061grp union all select 'KA055HC0', count(*) from omra.ka055hc0"
  sql="$sql union all select 'KA023GRP', count(*) from omra.ka023grp"
  for t in "${general_tables[@]}"; do sql="$sql union all select '$t', count(*) from omra.$t"; done
  VELARIS_DB_PASSWORD=OMRA_SAMPLE "$db" --data-dir "$demo/data" --user OMRA --csv sql TARGET "$sql"
}
counts >"$demo/before.csv"

run_cli() {
  local script="$1" code=0
  # The script's name must be short (at most 50 characters): run from the demo directory.
  (cd "$demo" && "$cli" --ini "$demo/VELARIS.INI" --secrets "$demo/no-secrets.ini" --data-dir "$demo/data" \
    "@$script" SOURCE TARGET DEMO "$transfer" "$demo/log/") 2>"$demo/${script%.txt}.err" || code=$?
  sed 's/^/    /' "$demo/${script%.txt}.err"
  echo "  velaris-cli exit code: $code (0 clean, 1 failures recorded, 2 nothing could run, 130 interrupted)"
  if grep -q "Naloga ni na voljo" "$demo/${script%.txt}.err"; then
    echo "  NOTE: this build's task table does not reach the items marked 'Naloga ni na voljo' yet;"
    echo "        they ran nothing (see src/app/Naloge.cpp)"
  fi
}

step "prepare on SOURCE: velaris-cli @prepare.txt SOURCE TARGET DEMO <transfer> <log>"
sed 's/^/    | /' "$demo/prepare.txt"
run_cli prepare.txt
echo "  transfer files:"
(cd "$transfer" && ls -1 *.DBF *.dbf 2>/dev/null | sed 's/^/    /') || true

step "refresh on TARGET: velaris-cli @refresh.txt SOURCE TARGET DEMO <transfer> <log>"
sed 's/^/    | /' "$demo/refresh.txt"
run_cli refresh.txt

counts >"$demo/after.csv"

step "log file $demo/log/ARDO_SYS.LOG"
if [ -f "$demo/log/ARDO_SYS.LOG" ]; then fromcp1250 "$demo/log/ARDO_SYS.LOG" | sed 's/\r$//; s/^/    /'; else echo "    (none written)"; fi

step "result files $transfer""rezultati/"
shopt -s nullglob
found=0
for f in "$transfer"rezultati/*.rez; do
  found=1
  echo "  -- $(basename "$f")"
  fromcp1250 "$f" | sed 's/\r$//; s/^/    /'
done
[ "$found" = 1 ] || echo "    (none written)"

step "closing table of the groups refresh $demo/napGrupe.txt"
if [ -f "$demo/napGrupe.txt" ]; then fromcp1250 "$demo/napGrupe.txt" | sed 's/\r$//; s/^/    /'; else echo "    (none written)"; fi

step "closing table of the groups 023 refresh $demo/napGrupe023.txt"
if [ -f "$demo/napGrupe023.txt" ]; then fromcp1250 "$demo/napGrupe023.txt" | sed 's/\r$//; s/^/    /'; else echo "    (none written)"; fi
echo "    (groups 023 are prepared on the desktop page only; the demo's files are the empty templates)"

step "run-log rows on TARGET (ARDO_UTIL.ARDO_KVT)"
VELARIS_DB_PASSWORD=OMRA_SAMPLE "$db" --data-dir "$demo/data" --user OMRA \
  sql TARGET "select vrstakvt, napakekvt, user_kvt, izvajakvt from ardo_util.ardo_kvt order by datumkvt" | sed 's/^/    /'

step "rows of the target's tables, before and after"
paste -d, "$demo/before.csv" "$demo/after.csv" | awk -F, 'NR==1 {printf "    %-10s %8s %8s\n", "table", "before", "after"; next}
  {printf "    %-10s %8s %8s\n", $1, $2, $4}'

echo
echo "demo finished; everything is in $demo (run again to start clean)"
