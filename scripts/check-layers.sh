#!/usr/bin/env bash
# Checks the layering of src/ through its #include lines and prints every offending file:line:
#   - Qt is included only in src/gui/;
#   - SQLite is included only in src/db/embedded/;
#   - a folder includes "x/..." only when x is the folder itself or one of the layers below it:
#
#       gui, cli  ->  app  ->  sets  ->  connect, general  ->  core  ->  dbf, db, view  ->  base
#       tools     ->  general, core, db, dbf, view, base    (the console writes the transfer-file templates as
#                     DBF files, and a structure file's transfer file through general/)
#
#     (db/embedded belongs to db; folders on one level do not include each other);
#   - every folder of src/ is in that table, so a new folder is placed in it before it is used.
#
# Usage: scripts/check-layers.sh [source root]     (default: this repository)
#        scripts/check-layers.sh --self-test       (runs the checker on small trees with known faults)
# Exit status: 0 clean, 1 offences found, 2 usage error.
set -euo pipefail

# What each folder may include besides itself: every layer below it.
declare -A below=(
  [base]=""
  [dbf]="base"
  [db]="base"
  [view]="base"
  [core]="dbf db view base"
  [connect]="core dbf db view base"
  [general]="core dbf db view base"
  [sets]="connect general core dbf db view base"
  [app]="sets connect general core dbf db view base"
  [gui]="app sets connect general core dbf db view base"
  [cli]="app sets connect general core dbf db view base"
  [tools]="general core dbf db view base"
)

# Offences known and accepted for now (file -> included folder), printed as notes rather than failures.
# The console's transfer-file templates are DBF files written through dbf/.
declare -A known=()

check_tree() {
  local root="$1" bad=0 file line text folder target sub
  if [ ! -d "$root/src" ]; then
    echo "check-layers: $root/src is not a directory" >&2
    return 2
  fi
  for dir in "$root"/src/*/; do
    folder="$(basename "$dir")"
    if [ -z "${below[$folder]+set}" ]; then
      echo "src/$folder/: folder not in the layer table of scripts/check-layers.sh"
      bad=1
    fi
  done
  # Every include line of src/, as file:line:text (paths relative to the root).
  while IFS= read -r hit; do
    file="${hit%%:*}"
    text="${hit#*:}"
    line="${text%%:*}"
    text="${text#*:}"
    folder="${file#src/}"
    folder="${folder%%/*}"
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<(Qt[A-Za-z0-9]*[/\>]|Q[A-Z][A-Za-z0-9]*\>) ]]; then
      if [ "$folder" != gui ]; then
        echo "$file:$line: Qt included outside src/gui: ${text#"${text%%[![:space:]]*}"}"
        bad=1
      fi
      continue
    fi
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*[\<\"]sqlite3(ext)?\.h[\>\"] ]]; then
      sub="${file#src/}"
      if [[ "$sub" != db/embedded/* ]]; then
        echo "$file:$line: SQLite included outside src/db/embedded: ${text#"${text%%[![:space:]]*}"}"
        bad=1
      fi
      continue
    fi
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"\.\./ ]]; then
      echo "$file:$line: include by a relative path out of the folder (name it from src/): ${text#"${text%%[![:space:]]*}"}"
      bad=1
      continue
    fi
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([A-Za-z0-9_]+)/ ]]; then
      target="${BASH_REMATCH[1]}"
      [ "$target" = "$folder" ] && continue
      [ -n "${below[$target]+set}" ] || continue   # not a folder of src/ (a library's own path)
      [ -n "${below[$folder]+set}" ] || continue   # reported above
      if [[ " ${below[$folder]} " != *" $target "* ]]; then
        if [ -n "${known["$file $target"]+set}" ]; then
          echo "note: $file:$line: $folder includes $target/ (accepted for now)" >&2
          continue
        fi
        echo "$file:$line: $folder/ may not include $target/ (not below it): ${text#"${text%%[![:space:]]*}"}"
        bad=1
      fi
    fi
  done < <(cd "$root" && grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
             --include='*.in' '^[[:space:]]*#[[:space:]]*include' src | sort -t: -k1,1 -k2,2n)
  return "$bad"
}

self_test() {
  local work failures=0
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  # Each case: a name, the expected exit status, the file to add to a clean tree and its include line. Every
  # folder of the tree holds a file that includes its own folder and a standard header.
  local cases=(
    "clean|0|src/core/A.cpp|#include \"db/Query.h\""
    "lower includes higher|1|src/core/A.cpp|#include \"app/main.h\""
    "peer includes peer|1|src/general/A.cpp|#include \"connect/connOn.h\""
    "Qt outside gui|1|src/cli/A.cpp|#include <QString>"
    "Qt module path outside gui|1|src/view/A.h|  #  include <QtCore/QObject>"
    "Qt module header outside gui|1|src/core/A.cpp|#include <QtWidgets>"
    "Qt inside gui|0|src/gui/A.cpp|#include <QWidget>"
    "SQLite outside the engine|1|src/db/A.cpp|#include <sqlite3.h>"
    "SQLite in the engine|0|src/db/embedded/A.cpp|#include <sqlite3.h>"
    "relative path upwards|1|src/base/A.cpp|#include \"../core/KvtState.h\""
    "tools on the database|0|src/tools/A.cpp|#include \"db/Session.h\""
    "tools on the general layer|0|src/tools/A.cpp|#include \"general/Struktura.h\""
    "tools on the sets|1|src/tools/A.cpp|#include \"sets/Sks.h\""
    "unknown folder|1|src/extra/A.cpp|#include \"base/Text.h\""
  )
  local c name want file inc where got out n=0
  for c in "${cases[@]}"; do
    IFS='|' read -r name want file inc <<<"$c"
    where="$file:3:"   # the include is the third line of the file
    [[ "$file" == src/extra/* ]] && where="src/extra/:"
    n=$((n + 1))
    rm -rf "$work/t"
    for d in base dbf db db/embedded view core connect general sets app gui cli tools; do
      mkdir -p "$work/t/src/$d"
      printf '#include "%s/Own.h"\n#include <string>\n' "${d%%/*}" >"$work/t/src/$d/Own.cpp"
    done
    mkdir -p "$work/t/$(dirname "$file")"
    printf '// case %s\n#include <vector>\n%s\n' "$name" "$inc" >"$work/t/$file"
    got=0
    out="$(check_tree "$work/t" 2>/dev/null)" || got=$?
    if [ "$got" != "$want" ]; then
      echo "self-test FAILED: $name: exit $got, expected $want; output: $out"
      failures=$((failures + 1))
    elif [ "$want" = 1 ] && [[ "$out" != "$where"* ]]; then
      echo "self-test FAILED: $name: the offence is not reported as $where: $out"
      failures=$((failures + 1))
    fi
  done
  if [ "$failures" -ne 0 ]; then
    echo "check-layers self-test: $failures of $n cases failed"
    return 1
  fi
  echo "check-layers self-test: $n cases passed"
}

case "${1:-}" in
  --self-test) self_test ;;
  -h|--help) sed -n '2,16p' "$0" ;;
  -*) echo "check-layers: unknown option $1" >&2; exit 2 ;;
  *)
    root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
    status=0
    check_tree "$root" || status=$?
    if [ "$status" -eq 0 ]; then echo "check-layers: src/ keeps its layers"; fi
    exit "$status"
    ;;
esac
