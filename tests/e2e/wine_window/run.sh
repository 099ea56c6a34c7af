#!/usr/bin/env bash
# The Windows editor in its SDL window under wine and a virtual X server: a
# key closes the information box, a click on No and the key Y answer the
# questions, and the trace must match trace.txt here. Exit 77 (skipped)
# without the tools.
# Usage: run.sh HALVANE_PACK RUNNER CASE_DIR WINE_RUN
set -uo pipefail

# Runs inside the virtual display: starts the editor and drives it.
drive() {
  local root=$1 editor=$2 wine_run=$3 trace=$1/trace.txt
  # Waits until a trace line holds the text; fails after 60 seconds.
  await() {
    for _ in $(seq 600); do
      grep -qF -- "$1" "$trace" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || { echo "the editor ended before '$1'"; return 1; }
      sleep 0.1
    done
    echo "timed out waiting for '$1'"
    return 1
  }
  (cd "$root/run" && exec env -u HALVANE_VIDEO -u HALVANE_INPUT -u HALVANE_NO_MOUSE -u HALVANE_HEAP \
     HALVANE_SCALE=1 HALVANE_TRACE="$trace" "$wine_run" "$editor" >"$root/stdout.txt" 2>"$root/stderr.txt") &
  pid=$!
  local ok=0
  if await "box Information: Press Enter"; then
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool search --sync --name 'Script Halvane' getwindowgeometry --shell | head -n 6)"
    echo "window $WINDOW at $X,$Y size ${WIDTH}x$HEIGHT"
    # Keys go to the window under the pointer when no window manager runs.
    xdotool mousemove $((X + 600)) $((Y + 40))
    sleep 0.5
    xdotool key Return
    # A one-line question: the box is 244 x 115 at (199, 182) and its No
    # button spans x 331 to 421, y 247 to 277.
    await "box Question: Click No" && sleep 0.5 && xdotool mousemove $((X + 376)) $((Y + 262)) &&
      sleep 0.5 && xdotool click 1 &&
      await "box Question: Press Y" && sleep 0.5 && xdotool key y || ok=1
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
  "$4" "$5" pack "$6" -o "$3" --runner "$7" >"$2/pack.txt" 2>&1 || { cat "$2/pack.txt"; exit 1; }
  drive "$2" "$3" "$4"
  exit
fi

pack=$1 runner=$2 case_dir=$3 wine_run=$4
. "${BASH_SOURCE%/*}/../x_run.sh"
need_tools windows xvfb-run xdotool Xvfb xauth

# The window needs a wineserver of its own: wine's desktop process, started
# by the first program that uses windows, keeps the display it started with
# (none for a headless test). So this case runs in a wine prefix no other
# test uses, and ends its server before and after.
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine}
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server=$(command -v wineserver)
"$server" -k 2>/dev/null
trap '"$server" -k 2>/dev/null' EXIT

root=$(mktemp -d /tmp/hvw-XXXXXX)
mkdir -p "$root/bin" "$root/run"
editor=$root/bin/EDITOR.EXE
# The packer too runs on the display, so that no program of this server
# starts wine's desktop without one.
# A display number of its own range, so that window tests started at once
# never pick the same free number.
xvfb-run -a -n 300 -s "-screen 0 1024x768x24" bash "$0" --drive "$root" "$editor" "$wine_run" \
  "$pack" "$case_dir/script.txt" "$runner"
status=$?

# Under wine the editor's own path lies on drive Z:.
# The title shows the editor's path as Windows writes it, with backslashes.
shown=$(printf '%s' "Z:$editor" | sed 's|/|\\\\|g')
actual=$(sed -e "s|$shown|\$EDITOR|g" -e "s|Z:$editor|\$EDITOR|g" -e "s|$editor|\$EDITOR|g" \
  "$root/trace.txt" 2>/dev/null)
if [ "$actual" != "$(cat "$case_dir/trace.txt")" ]; then
  echo "trace differs:"
  diff -u "$case_dir/trace.txt" <(printf '%s\n' "$actual")
  status=1
fi
end_run $status "$root"
