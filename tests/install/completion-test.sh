#!/usr/bin/env bash
# The bash completions of velaris-cli and velaris-db, driven as bash-completion drives them: a table of command
# lines (the cursor at the end) and the words that must be offered.
#
# Usage: completion-test.sh SOURCE_DIR VELARIS_DB
set -uo pipefail
src="$1"
db="$2"
if [ ! -f /usr/share/bash-completion/bash_completion ]; then
  echo "completion-test: bash-completion is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
source "$src/scripts/completion/velaris-cli"
source "$src/scripts/completion/velaris-db"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/kvt"
touch "$work/nightly.txt"
VELARIS_DB_PASSWORD=x "$db" --data-dir "$work/data" create SOURCE >/dev/null
VELARIS_DB_PASSWORD=x "$db" --data-dir "$work/data" create TARGET >/dev/null
PATH="$(dirname "$db"):$PATH"
cd "$work" || exit 1

fail=0
# complete LINE FUNCTION: the words offered for LINE (the last word is the one being completed).
offered() {
  local line="$1" fn="$2"
  COMP_LINE="$line"
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$fn" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {  # LINE FUNCTION WORDS...: every word must be offered
  local line="$1" fn="$2"
  shift 2
  local got
  got=" $(offered "$line" "$fn")"
  for w in "$@"; do
    [[ $got == *" $w "* ]] || { echo "completion-test: '$line' does not offer '$w' (got:$got)" >&2; fail=1; }
  done
}
refuse() {  # LINE FUNCTION WORD: the word must not be offered
  local got
  got=" $(offered "$1" "$2")"
  [[ $got != *" $3 "* ]] || { echo "completion-test: '$1' offers '$3'" >&2; fail=1; }
}

expect "velaris-cli --" _velaris_cli --ini --secrets --data-dir --report --check-only --help --version
expect "velaris-cli --check-only @nigh" _velaris_cli @nightly.txt
expect "velaris-cli RE" _velaris_cli REFRESH REPLIKACIJA
expect "velaris-cli REFRESH " _velaris_cli SKS OBR PARAM GRUPE GRUPE023 PALETE ANALIZEHC
refuse "velaris-cli PREPARE " _velaris_cli ANALIZEHC
expect "velaris-cli --ini nigh" _velaris_cli nightly.txt
expect "velaris-cli @nightly.txt NU" _velaris_cli NULL
expect "velaris-cli @nightly.txt NULL NULL LAB1 kv" _velaris_cli kvt
expect "velaris-db " _velaris_db create run sql shell aliases templates
expect "velaris-db --data-dir $work/data shell " _velaris_db SOURCE TARGET
expect "velaris-db --data-dir $work/data --user OMRA run TA" _velaris_db TARGET
expect "velaris-db --c" _velaris_db --csv
exit $fail
