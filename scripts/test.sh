#!/usr/bin/env bash
# The test command: installs what is needed, checks the layering of src/, configures and builds with
# AddressSanitizer and UndefinedBehaviorSanitizer and with warnings as errors, runs every test through CTest
# and then every fuzzer for a bounded time (scripts/fuzz.sh). Qt 6 is required here (VELARIS_REQUIRE_GUI), so
# the desktop program's tests are never left out silently. Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELARIS_TEST_BUILD:-$root/build-test}"

bash "$root/scripts/setup.sh"
bash "$root/scripts/check-layers.sh" "$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARIS_SANITIZE=ON -DVELARIS_TESTS=ON \
  -DVELARIS_WERROR=ON -DVELARIS_REQUIRE_GUI=ON
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
VELARIS_WERROR=ON bash "$root/scripts/fuzz.sh"
