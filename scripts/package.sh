#!/usr/bin/env bash
# Builds the Debian packages and lists them: velaris-cli_<version>_amd64.deb (velaris-cli, velaris-db, man
# pages, completions, documentation, sample schema; no Qt) and velaris_<version>_amd64.deb (the desktop
# program; depends on velaris-cli and Qt 6). A Release build without tests in build-package/; the packages
# land in build-package/packages/. Not part of scripts/test.sh: it builds the programs a second time.
#
# Usage: scripts/package.sh
# Environment: VELARIS_PACKAGE_BUILD (default: <repo>/build-package).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_PACKAGE_BUILD:-$root/build-package}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_SANITIZE=OFF -DVELARIS_TESTS=OFF \
  -DVELARIS_REQUIRE_GUI=ON -DCPACK_PACKAGE_DIRECTORY="$build/packages" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/packages/*.deb
(cd "$build" && cpack -G DEB)

shopt -s nullglob
debs=("$build"/packages/*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "package: no package was built" >&2; exit 1; }
for deb in "${debs[@]}"; do
  printf '\n== %s\n' "$(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Architecture Depends
  dpkg-deb --contents "$deb"
done
# A headless server installs no Qt: the command-line package must not depend on it.
cli_deb=("$build"/packages/velaris-cli_*.deb)
if dpkg-deb --field "${cli_deb[0]}" Depends | grep -qi qt; then
  echo "package: velaris-cli depends on Qt" >&2
  exit 1
fi
