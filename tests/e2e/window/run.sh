#!/usr/bin/env bash
# The packed editor in a real SDL window under a virtual X server: a key
# closes the information box, a click on No answers the question, Esc stops
# the program that runs next, and the trace must match trace.txt here. Exit 77 (skipped) without the tools.
# Usage: run.sh HALVANE_PACK RUNNER CASE_DIR
set -uo pipefail

# Runs inside the virtual display: starts the editor and drives it.
drive() {
  local root=$1 editor=$2 trace=$1/trace.txt
  # Waits until a trace line holds the text; fails after 30 seconds.
  await() {
    for _ in $(seq 300); do
      grep -qF -- "$1" "$trace" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || { echo "the editor ended before '$1'"; return 1; }
      sleep 0.1
    done
    echo "timed out waiting for '$1'"
    return 1
  }
  # The display libraries under SDL keep a few blocks until exit; in a
  # sanitizer build leak checking stays on for every other test.
  (cd "$root/run" && exec env -u HALVANE_VIDEO -u HALVANE_INPUT -u HALVANE_NO_MOUSE -u HALVANE_HEAP HALVANE_SCALE=1 \
     ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
     HALVANE_TRACE="$trace" TEMP="$root/temp" "$editor" >"$root/stdout.txt" 2>"$root/stderr.txt") &
  pid=$!
  local ok=0
  if await "box Information: Press Enter"; then
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool search --sync --name 'Script Halvane' getwindowgeometry --shell | head -n 6)"
    echo "window $WINDOW at $X,$Y size ${WIDTH}x$HEIGHT"
    # Keys go to the window under the pointer when no window manager runs.
    xdotool mousemove $((X + 600)) $((Y + 40))
    sleep 0.3
    xdotool key Return
    if await "box Question: Click No"; then
      # A one-line question: the box is 244 x 115 at (199, 182) and its No
      # button spans x 331 to 421, y 247 to 277.
      xdotool mousemove $((X + 376)) $((Y + 262))
      sleep 0.3
      xdotool click 1
      # A program that sleeps runs next; the window still takes keys, and
      # Esc offers to stop the program.
      await "status: No was clicked" && sleep 0.5 && xdotool key Escape &&
        await "box Question: Stop the external program?" && sleep 0.3 && xdotool key y &&
        await "box Error: External program" && sleep 0.3 && xdotool key Return || ok=1
    else
      ok=1
    fi
  else
    ok=1
  fi
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the editor did not end; stopping it"
    kill "$pid"
    ok=1
  fi
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || { echo "exit code $code, expected 0"; ok=1; }
  return $ok
}
if [ "${1:-}" = --drive ]; then
  drive "$2" "$3"
  exit
fi

pack=$1 runner=$2 case_dir=$3
. "${BASH_SOURCE%/*}/../x_run.sh"
need_tools ci xvfb-run xdotool Xvfb xauth

root=$(mktemp -d /tmp/hvw-XXXXXX)
mkdir -p "$root/bin" "$root/run" "$root/temp"
printf '#!/bin/sh\nexec sleep 30\n' >"$root/run/SLEEPER"
chmod +x "$root/run/SLEEPER"
editor=$root/bin/EDITOR.EXE
"$pack" pack "$case_dir/script.txt" -o "$editor" --runner "$runner" >"$root/pack.txt" 2>&1 ||
  { cat "$root/pack.txt"; exit 1; }

xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --drive "$root" "$editor"
status=$?

actual=$(sed "s|$editor|\$EDITOR|g" "$root/trace.txt" 2>/dev/null)
if [ "$actual" != "$(cat "$case_dir/trace.txt")" ]; then
  echo "trace differs:"
  diff -u "$case_dir/trace.txt" <(printf '%s\n' "$actual")
  status=1
fi
end_run $status "$root"
