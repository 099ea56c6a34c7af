#!/usr/bin/env bash
# Takes the guide's screenshots again: packs the tutorial's scripts and the
# screenshot tour, runs each headless on a fresh copy of the sample save
# with its event script, and copies the screens the events take into
# docs/images/.
# Usage: docs/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$docs/../build}" && pwd)
pack=$build/halvane-pack
if [ ! -x "$pack" ] || [ ! -x "$build/halvane" ]; then
  echo "make-screenshots.sh: build the runner and halvane-pack first (make all)" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The title bar shows the editor's path cut to its last 34 characters, so the
# folder is named to fill them.
game=$tmp/my-games/star-courier
mkdir -p "$game"

# shoot SCRIPT EVENTS: one player's run of SCRIPT, packed as COURIER.EXE.
shoot() {
  rm -rf "${game:?}"/*
  cp "$docs/tutorial/COURIER.SAV" "$game/"
  # The file selector shows the file's date and the folder: keep both fixed.
  touch -d '2026-05-01 12:00' "$game/COURIER.SAV"
  "$pack" pack "$1" -o "$game/COURIER.EXE" >/dev/null
  (cd "$game" && HALVANE_DRIVES="C=$tmp" HALVANE_VIDEO=headless HALVANE_INPUT="$2" TEMP="$tmp" \
    ./COURIER.EXE >/dev/null)
  cp "$game"/*.png "$docs/images/"
}

shoot "$docs/tutorial/credits.txt" "$docs/tutorial/credits-events.txt"
shoot "$docs/tutorial/courier.txt" "$docs/tutorial/courier-events.txt"
shoot "$docs/screenshots/tour.txt" "$docs/screenshots/tour-events.txt"
ls "$docs/images"
