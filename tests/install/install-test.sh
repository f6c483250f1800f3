#!/usr/bin/env bash
# Installs the build into a temporary prefix (cmake --install, component by component) and checks the
# installed tree: every program answers --version from there with the project's version, the man pages,
# documentation, sample schema and completions are where the packages put them, and the headless component
# (velaris-cli, velaris-db) links no Qt.
#
# Usage: install-test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail=0
bad() { echo "install-test: $*" >&2; fail=1; }

cmake --install "$build" --prefix "$prefix" --component cli >/dev/null
programs=(velaris-cli velaris-db)
if [ -x "$build/src/gui/velaris" ]; then
  cmake --install "$build" --prefix "$prefix" --component gui >/dev/null
  programs+=(velaris)
fi

for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || { bad "bin/$p is not installed"; continue; }
  out="$(env -i PATH=/usr/bin:/bin "$prefix/bin/$p" --version 2>&1)" || bad "$p --version failed: $out"
  [ "$out" = "$p $version" ] || bad "$p --version says '$out', not '$p $version'"
  [ -s "$prefix/share/man/man1/$p.1.gz" ] || bad "the man page of $p is not installed"
done

for f in share/doc/velaris/README.md share/doc/velaris/running.md share/velaris/schema/served.sql \
  share/velaris/schema/source.sql share/velaris/schema/strukture/KR031ORG.str \
  share/bash-completion/completions/velaris-cli share/bash-completion/completions/velaris-db; do
  [ -s "$prefix/$f" ] || bad "$f is not installed"
done
[ ! -e "$prefix/share/doc/velaris/man" ] || bad "the man sources are installed as documentation"

# A headless server: the cli component must not pull in Qt.
for p in velaris-cli velaris-db; do
  if ldd "$prefix/bin/$p" | grep -i 'libQt'; then bad "$p links Qt"; fi
done

exit $fail
