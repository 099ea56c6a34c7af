#!/usr/bin/env bash
# Packs the demo script, a save-game editor for examples/sample/HERO.SAV, and
# runs it in a fresh work folder holding copies of the sample save, the list
# file and the helper program, so that the repository's files never change.
# With a display it runs in a window; otherwise headless with
# demo-events.txt, writing screenshots into the folder it names.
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
work=$out/work

# A fresh work folder: the save, LISTS\ITEMS.LST and TOOLS\DOUBLE.
fresh_work() {
  rm -rf "$work"
  mkdir -p "$work/LISTS" "$work/TOOLS"
  cp "$here/sample/HERO.SAV" "$work/HERO.SAV"
  cp "$here/lists/ITEMS.LST" "$work/LISTS/ITEMS.LST"
  cp "$here/tools/DOUBLE" "$work/TOOLS/DOUBLE"
  chmod +x "$work/TOOLS/DOUBLE"
}

# Where the results are, and which bytes of the save changed.
report() {
  echo
  echo "The work folder: $work"
  if [ -f "$work/HERO.BAK" ]; then
    echo "  the changed save: $work/HERO.SAV"
    echo "  its backup, as the save was before the first change: $work/HERO.BAK"
    if cmp -s "$work/HERO.BAK" "$work/HERO.SAV"; then
      echo "  no byte differs between them."
    else
      echo "  bytes changed (offset: before -> after, in hex):"
      # cmp -l gives the offset from 1 in decimal and the bytes in octal.
      { cmp -l "$work/HERO.BAK" "$work/HERO.SAV" || true; } | while read -r at before after; do
        printf '    $%02X: %02X -> %02X\n' $((at - 1)) "0$before" "0$after"
      done
    fi
  else
    echo "  the save, unchanged (nothing was written, so no backup): $work/HERO.SAV"
  fi
  echo "The run worked on copies; the sample stays as it was: $here/sample/HERO.SAV"
}

. "$here/run-common.sh"
run_in_window_or_headless "$here/demo.txt" "$here/demo-events.txt" demo
