#!/usr/bin/env bash
# Creates the sample databases from schema/: SOURCE (a rich installation), TARGET (an older copy that
# differs from it) and MULTI (two installations, OMRA/RAVIDO with the source's rows and OMRA2/RAVIDO2 with
# the target's). Existing databases of those aliases are replaced.
#
# Usage: scripts/make-samples.sh [data-dir]
#   data-dir      where the databases go (default: VELARIS_DATA_DIR, else the console's default)
# Environment:
#   VELARIS_DB              the velaris-db program (default: the newest build*/src/tools/velaris-db)
#   VELARIS_DB_PASSWORD     password of the administrator SYSTEM of the new databases
#                           (default for the samples: SYSTEM_SAMPLE)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
schema="$root/schema"

db="${VELARIS_DB:-}"
if [ -z "$db" ]; then
  db="$(ls -t "$root"/build*/src/tools/velaris-db 2>/dev/null | head -n 1 || true)"
  [ -n "$db" ] || db="$(command -v velaris-db || true)"
fi
if [ -z "$db" ] || [ ! -x "$db" ]; then
  echo "make-samples: velaris-db not found; build it (cmake --build build --target velaris-db) or set VELARIS_DB" >&2
  exit 2
fi

export VELARIS_DB_PASSWORD="${VELARIS_DB_PASSWORD:-SYSTEM_SAMPLE}"
opts=()
[ $# -ge 1 ] && opts=(--data-dir "$1")
second=(--map OMRA=OMRA2 --map RAVIDO=RAVIDO2)

"$db" "${opts[@]}" create SOURCE --replace
"$db" "${opts[@]}" run SOURCE "$schema/served.sql" "$schema/source.sql"

"$db" "${opts[@]}" create TARGET --replace
"$db" "${opts[@]}" run TARGET "$schema/served.sql" "$schema/target.sql"

"$db" "${opts[@]}" create MULTI --replace
"$db" "${opts[@]}" run MULTI "$schema/served.sql" "$schema/source.sql" "$schema/multi.sql"
"$db" "${opts[@]}" "${second[@]}" run MULTI "$schema/installation.sql" "$schema/target.sql"

echo "make-samples: SOURCE, TARGET and MULTI are ready; copy $schema/vecInstalacij into the program's working directory to use MULTI as several installations"
