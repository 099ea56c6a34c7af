#!/usr/bin/env bash
# Packs one of the examples and runs it in a fresh work folder holding
# copies of its sample files, so that the repository's files never change:
#   roster    a table of twelve named records, stepped through in the
#             record editor
#   checksum  a save with a checksum that the helper program TOOLS\FIXSUM
#             (built from examples/checksum/fixsum.cpp) mends after each change
#   armory    a game data file edited through a list file and a find; the
#             list file is written in UTF-8 and converted with halvane-pack list
#   wad       an editor for WAD files that follows the file's own directory,
#             run on a made-up SAMPLE.WAD that the build writes with makewad
# With a display it runs in a window; otherwise headless with
# NAME-events.txt, writing its trace and screenshots into the folder it names.
# Usage: examples/run-example.sh NAME [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=${1:-}
example=$here/$name
if [ -z "$name" ] || [ ! -f "$example/$name.txt" ]; then
  echo "usage: examples/run-example.sh roster|checksum|armory|wad [BUILD_DIR]" >&2
  exit 2
fi
build=$(cd "${2:-build}" && pwd)
pack=$build/halvane-pack
if [ ! -x "$pack" ] || [ ! -x "$build/halvane" ]; then
  echo "run-example.sh: build the runner and halvane-pack first (make all)" >&2
  exit 1
fi
"$pack" check "$example/$name.txt" >/dev/null

out=$build/examples/$name
work=$out/work
samples=$example/sample

# A fresh work folder: the sample files and what the example needs besides.
fresh_work() {
  rm -rf "$work"
  mkdir -p "$work"
  if [ -d "$example/sample" ]; then cp -R "$example/sample/." "$work/"; fi
  case $name in
    checksum)
      if [ ! -x "$build/examples/fixsum" ]; then
        echo "run-example.sh: build the helper program first (make all)" >&2
        exit 1
      fi
      mkdir -p "$work/TOOLS"
      cp "$build/examples/fixsum" "$work/TOOLS/FIXSUM"
      ;;
    armory)
      mkdir -p "$work/LISTS"
      "$pack" list "$example/LISTS/ARMORY.LST" -o "$work/LISTS/ARMORY.LST" >/dev/null
      ;;
    wad)
      samples=$build/examples/SAMPLE.WAD
      if [ ! -f "$samples" ]; then
        echo "run-example.sh: build the sample WAD file first (make all)" >&2
        exit 1
      fi
      cp "$samples" "$work/"
      mkdir -p "$work/LISTS"
      cp "$example/LISTS/THINGS.LST" "$work/LISTS/"
      ;;
  esac
}

# Which bytes changed, for every file the runner backed up.
report() {
  echo
  echo "The work folder: $work"
  local bak data found=0
  for bak in "$work"/*.BAK; do
    [ -f "$bak" ] || continue
    found=1
    data=$(find "$work" -maxdepth 1 -name "$(basename "${bak%.BAK}").*" ! -name '*.BAK' | head -n 1)
    echo "  the changed file: $data"
    echo "  its backup, as it was before the first change: $bak"
    if cmp -s "$bak" "$data"; then
      echo "  no byte differs between them."
    else
      echo "  bytes changed (offset: before -> after, in hex):"
      # cmp -l gives the offset from 1 in decimal and the bytes in octal.
      { cmp -l "$bak" "$data" || true; } | while read -r at before after; do
        printf '    $%04X: %02X -> %02X\n' $((at - 1)) "0$before" "0$after"
      done
    fi
  done
  [ $found -eq 1 ] || echo "  nothing was written, so there is no backup."
  echo "The run worked on copies; the samples stay as they were: $samples"
}

. "$here/run-common.sh"
run_in_window_or_headless "$example/$name.txt" "$example/$name-events.txt" example
