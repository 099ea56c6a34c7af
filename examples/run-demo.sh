#!/usr/bin/env bash
# Packs the demo script and runs it: in a window when a display is
# available, otherwise headless with demo-events.txt, writing screenshots
# into a folder named on standard output.
# Usage: examples/run-demo.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
pack=$build/tools/halvane-pack
[ -x "$pack" ] || pack=$build/halvane-pack
if [ ! -x "$pack" ] || [ ! -x "$build/halvane" ]; then
  echo "run-demo.sh: build the runner and halvane-pack first (make all)" >&2
  exit 1
fi
"$pack" check "$here/demo.txt" >/dev/null

out=$build/demo
mkdir -p "$out"
cd "$out"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${HALVANE_VIDEO:-}" != headless ]; then
  echo "Running the demo in a window; answer its boxes with the mouse or the keys."
  set +e
  "$pack" run "$here/demo.txt" --runner "$build/halvane"
  code=$?
  set -e
  # 3: no window could be opened after all; fall back to the headless run.
  [ $code -ne 3 ] && exit $code
  echo "No window could be opened; running headless instead."
fi

rm -f "$out"/*.png "$out/trace.txt"
set +e
HALVANE_VIDEO=headless HALVANE_INPUT="$here/demo-events.txt" HALVANE_TRACE="$out/trace.txt" \
  "$pack" run "$here/demo.txt" --runner "$build/halvane"
code=$?
set -e
echo
echo "What the demo showed, line by line (the trace):"
sed 's/^/  /' "$out/trace.txt"
echo "Screenshots of the headless run: $out"
ls "$out"/*.png | sed 's/^/  /'
exit $code
