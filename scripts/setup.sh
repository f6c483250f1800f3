#!/usr/bin/env bash
# Installs every Debian package Velaris needs to build, test and run. Idempotent: when all packages are
# present it changes nothing and needs no network.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libsodium-dev
  python3-dbfread shapelib libshp-dev
  qt6-base-dev libqt6test6 qt6-translations-l10n xvfb xauth fonts-dejavu-core
  man-db groff-base dpkg-dev file
  nlohmann-json3-dev python3-jsonschema bash-completion libedit-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
