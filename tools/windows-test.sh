#!/usr/bin/env bash
# Runs the Windows build's tests under wine with ctest, leaving out the
# tests named in tests/windows-skips.txt (each with its reason there).
# Usage: windows-test.sh BUILD_DIR [JOBS [CTEST_ARGS...]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: windows-test.sh BUILD_DIR [JOBS]}" && pwd)
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
# A wine prefix of the build's own, made at the first run.
export WINEPREFIX=$build/wine-prefix
# The skipped names, joined into one ctest exclusion.
skips=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' -e 's/[[:space:]].*//' \
  "$here/tests/windows-skips.txt" | paste -sd'|')
"$here/tools/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true
# A test that fails is run once more: now and then a wine start fails
# before the program runs (no output, a hundredth of a second). A test
# that fails twice fails the run.
exec ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2 \
  ${skips:+-E "^($skips)\$"} "$@"
