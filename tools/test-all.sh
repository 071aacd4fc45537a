#!/bin/bash
# Builds everything and runs every test: native unit tests, then the Windows
# tests under Wine on a private Xvfb display. On a host that runs no 32-bit
# code the Windows tests run a 64-bit build of the same sources, and then
# the 32-bit programs' own set runs in an emulated machine
# (tools/test-win32-vm.sh; RPGITEM_SKIP_VM=1 leaves it out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${RPGITEM_JOBS:-2}

"$root/tools/setup-debian.sh"

echo "== native build and tests"
cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/native" -j"$jobs"
ctest --test-dir "$root/build/native" --output-on-failure

. "$root/tools/wine-env.sh"
echo "== Windows build and tests (Wine, $RPGITEM_WINE_BITS-bit)"
cmake -S "$root" -B "$RPGITEM_WINDOWS_BUILD" -DCMAKE_TOOLCHAIN_FILE="$RPGITEM_TOOLCHAIN" >/dev/null
cmake --build "$RPGITEM_WINDOWS_BUILD" -j"$jobs"
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's server and system processes start here, outside ctest's pipes.
"$root/tools/wine-run.sh" --prepare
ctest --test-dir "$RPGITEM_WINDOWS_BUILD" --output-on-failure --timeout 900
trap - EXIT
wineserver -k 2>/dev/null || true

if [ "$RPGITEM_WINE_BITS" != 32 ] && [ "${RPGITEM_SKIP_VM:-}" != 1 ]; then
  echo "== 32-bit Windows programs in an emulated machine"
  "$root/tools/test-win32-vm.sh"
fi
