#!/usr/bin/env bash
# One example's headless run, as run-example.sh takes it without a display:
# the run must end with code 0, write the trace in NAME/trace.txt here (the
# temporary editor's path written as $EDITOR), leave in each work file the
# bytes of its NAME/FILE.hex, keep in each backup named in NAME/backups the
# sample it was copied from, and write the screenshots its events take.
# Usage: check.sh NAME RUN_EXAMPLE BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1
run_example=$2
build=$(cd "$3" && pwd)
expect=$here/$name
example=$(dirname "$run_example")/$name
out=$build/examples/$name

# A TEMP of its own: runs at the same time must not share an answer file.
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY TEMP="$temp" bash "$run_example" "$name" "$build"
code=$?
failed=0
fail() {
  echo "e2e.example.$name: $1"
  failed=1
}

[ $code -eq 0 ] || fail "run-example.sh ended with code $code"
sed -E 's#^(window: Script Halvane \[).*(\])$#\1$EDITOR\2#' "$out/trace.txt" >"$out/trace-actual.txt"
diff -u "$expect/trace.txt" "$out/trace-actual.txt" || fail "the trace differs (above)"
for hex in "$expect"/*.hex; do
  file=$(basename "$hex" .hex)
  od -An -tx1 -v "$out/work/$file" >"$out/$file.actual"
  diff -u "$hex" "$out/$file.actual" || fail "$file differs (above)"
done
while read -r backup sample; do
  cmp -s "$example/sample/$sample" "$out/work/$backup" || fail "$backup is not the sample $sample"
done <"$expect/backups"
for shot in $(sed -n 's#^shot \.\./##p' "$example/$name-events.txt"); do
  [ -s "$out/$shot" ] || fail "no screenshot $shot"
done
exit $failed
