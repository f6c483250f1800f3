#!/usr/bin/env bash
# Renders each man page with man -l and fails on any warning of groff or man, and checks that the page is
# complete against its program: every option that --help lists appears on the page.
#
# Usage: man-test.sh PAGE PROGRAM [PAGE PROGRAM ...]
set -euo pipefail
fail=0
while [ $# -ge 2 ]; do
  page="$1"
  program="$2"
  shift 2
  name="$(basename "$page")"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then
    echo "man-test: $name renders with warnings:" >&2
    echo "$warnings" >&2
    fail=1
  fi
  # Not a terminal: man prints plain text; no hyphenation, so an option is never split at a line end.
  text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man --nh --nj -l "$page" 2>/dev/null)"
  [ -n "$text" ] || { echo "man-test: $name renders empty" >&2; fail=1; continue; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS"; do
    grep -q "^$section" <<<"$text" || { echo "man-test: $name has no section $section" >&2; fail=1; }
  done
  # Every long option of --help is on the page.
  options="$("$program" --help | grep -oE '(^|[ ,[])--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u)"
  [ -n "$options" ] || { echo "man-test: $program --help lists no options" >&2; fail=1; }
  for option in $options; do
    grep -qe "$option" <<<"$text" || { echo "man-test: $name does not describe $option" >&2; fail=1; }
  done
done
exit $fail
