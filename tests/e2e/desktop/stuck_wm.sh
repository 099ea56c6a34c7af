#!/usr/bin/env bash
# The packed editor on a desktop whose window manager has taken over the
# mapping of windows and then stops answering: the editor must not wait for
# its window without end, and once the window manager is gone the window
# comes onto the screen and takes keys. Exit 77 (skipped) without the tools.
# Usage: stuck_wm.sh HALVANE_PACK RUNNER CASE_DIR
set -uo pipefail

drive() {
  local root=$1 editor=$2 trace=$1/trace.txt failed=0
  openbox >"$root/wm.txt" 2>&1 &
  local wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  kill -0 "$wm" 2>/dev/null || { echo "the window manager did not start:"; cat "$root/wm.txt"; return 1; }
  kill -STOP "$wm"

  (cd "$root/run" && exec env -u HALVANE_VIDEO -u HALVANE_INPUT -u HALVANE_NO_MOUSE -u HALVANE_HEAP \
     ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
     HALVANE_TRACE="$trace" TEMP="$root/temp" "$editor" >"$root/stdout.txt" 2>"$root/stderr.txt") &
  local pid=$!
  local started=0
  for _ in $(seq 300); do
    grep -qF "list Pick" "$trace" 2>/dev/null && { started=1; break; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$started" = 1 ]; then
    echo "the editor went on while the window manager stood still"
  else
    echo "FAILED: the editor did not reach its first menu; it waits in:"
    command -v gdb >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null &&
      timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(#|Thread)' | head -n 40
    failed=1
  fi

  # Gone, it took the request to map the window with it.
  kill -KILL "$wm"
  wait "$wm" 2>/dev/null
  if [ "$started" = 1 ]; then
    local shown=""
    for _ in $(seq 100); do
      shown=$(xdotool search --onlyvisible --name 'Script Halvane' 2>/dev/null | head -n 1)
      [ -n "$shown" ] && break
      sleep 0.1
    done
    if [ -n "$shown" ]; then
      echo "the window is on the screen"
      # And the editor still takes keys: Return picks the first item.
      xdotool mousemove --window "$shown" 100 100
      sleep 0.3
      xdotool key Return
      for _ in $(seq 100); do grep -q "^answer:" "$trace" && break; sleep 0.1; done
      grep -q "^answer:" "$trace" || { echo "FAILED: the editor took no key once shown"; failed=1; }
    else
      echo "FAILED: the window never came onto the screen"
      failed=1
    fi
  fi
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return $failed
}
if [ "${1:-}" = --drive ]; then
  drive "$2" "$3"
  exit
fi

pack=$1 runner=$2 case_dir=$3
. "${BASH_SOURCE%/*}/../x_run.sh"
need_tools ci xvfb-run xdotool Xvfb xauth openbox xprop

root=$(mktemp -d /tmp/hvs-XXXXXX)
mkdir -p "$root/bin" "$root/run" "$root/temp"
cp "$case_dir/crew.dat" "$root/run/crew.dat"
editor=$root/bin/EDITOR.EXE
"$pack" pack "$case_dir/script.txt" -o "$editor" --runner "$runner" >"$root/pack.txt" 2>&1 ||
  { cat "$root/pack.txt"; exit 1; }

# Without -noreset the server starts afresh whenever its last client leaves,
# and a client connecting meanwhile is turned away.
xvfb-run -a -n 250 -s "-screen 0 1024x768x24 -noreset" bash "$0" --drive "$root" "$editor"
status=$?
end_run $status "$root"
