#!/usr/bin/env bash
# The demo's headless tour, as `make demo` runs it without a display: the
# run must end with code 0, write the trace in trace.txt here (the temporary
# editor's folder written as $EDITOR), leave the bytes of hero-after.txt in
# the work folder's HERO.SAV, keep the sample's bytes in HERO.BAK and write
# the screenshots named in screenshots.txt.
# Usage: check.sh RUN_DEMO BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run_demo=$1
build=$(cd "$2" && pwd)
out=$build/demo
sample=$(dirname "$run_demo")/sample/HERO.SAV

# A TEMP of its own: runs at the same time must not share an answer file.
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY TEMP="$temp" bash "$run_demo" "$build"
code=$?
failed=0
fail() {
  echo "e2e.demo: $1"
  failed=1
}

[ $code -eq 0 ] || fail "run-demo.sh ended with code $code"
sed -E 's#^(window: Script Halvane \[).*(\])$#\1$EDITOR\2#' "$out/trace.txt" >"$out/trace-actual.txt"
diff -u "$here/trace.txt" "$out/trace-actual.txt" || fail "the trace differs (above)"
od -An -tx1 -v "$out/work/HERO.SAV" >"$out/hero-actual.txt"
diff -u "$here/hero-after.txt" "$out/hero-actual.txt" || fail "HERO.SAV differs (above)"
cmp -s "$sample" "$out/work/HERO.BAK" || fail "HERO.BAK is not the sample save"
while read -r shot; do
  [ -s "$out/$shot" ] || fail "no screenshot $shot"
done <"$here/screenshots.txt"
exit $failed
