#!/usr/bin/env bash
# The packed editor in a real SDL window under a virtual X server, as a
# player on a desktop meets it: settings it cannot use are warned about,
# the window is resized (the picture keeps whole scales, centred on black,
# and the pointer lands where it points), F11 fills the screen, the wheel
# steps a menu, Polish letters come through a Polish keyboard layout, and
# one click on a step button steps once. The idle processor time while a
# dialog waits is printed, not judged. Exit 77 (skipped) without the tools.
# Usage: run.sh HALVANE_PACK RUNNER CASE_DIR [SHOT_DIR]
set -uo pipefail

screen_w=1600 screen_h=1200

drive() {
  local root=$1 editor=$2 case_dir=$3 shots=$4 trace=$1/trace.txt
  local failed=0
  fail() { echo "FAILED: $*"; failed=1; }
  await() {
    for _ in $(seq 300); do
      grep -qF -- "$1" "$trace" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || { echo "the editor ended before '$1'"; return 1; }
      sleep 0.1
    done
    echo "timed out waiting for '$1'"
    stuck
    return 1
  }
  # What the next look at a stuck editor needs: the tail of its trace, its
  # standard error, where its threads wait, whether the window manager
  # still runs and what the X server holds.
  stuck() {
    echo "--- last trace lines:"
    tail -n 5 "$trace" 2>/dev/null
    echo "--- standard error of the editor:"
    cat "$root/stderr.txt" 2>/dev/null
    if [ -n "$wm" ]; then
      if kill -0 "$wm" 2>/dev/null; then
        echo "--- the window manager runs: $(tr -s '\0' ' ' <"/proc/$wm/cmdline") ($(awk '{print "state " $3}' "/proc/$wm/stat"))"
      else
        echo "--- the window manager has ended"
      fi
      cat "$root/wm.txt" 2>/dev/null
    fi
    if command -v xwininfo >/dev/null 2>&1; then
      echo "--- windows:"
      xwininfo -root -tree 2>&1 | grep -v '^ *$' | head -n 30
    fi
    if command -v gdb >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
      echo "--- where the editor waits:"
      timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(#|Thread)' | head -n 60
    fi
  }
  # The window's size into WIDTH and HEIGHT.
  geometry() { eval "$(xdotool getwindowgeometry --shell "$WINDOW" | head -n 6)"; }
  # The picture's scale and corner in the window as it is now.
  place() {
    geometry
    scale=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 ))
    left=$(( (WIDTH - 640 * scale) / 2 )) top=$(( (HEIGHT - 480 * scale) / 2 ))
  }
  # Moves the mouse to picture point (x, y).
  point() { xdotool mousemove --window "$WINDOW" $(( left + $1 * scale + scale / 2 )) $(( top + $2 * scale + scale / 2 )); }
  resize() {
    xdotool windowsize "$WINDOW" "$1" "$2"
    for _ in $(seq 50); do geometry; [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && break; sleep 0.1; done
    sleep 0.5
    place
  }
  # Captures the window and checks the picture in it; prints its digest.
  # A busy machine may show the editor still drawing what it was sent
  # last; the picture counts once two captures in a row agree.
  capture() {
    local name=$1 digest="" last=""
    if ! command -v xwd >/dev/null || ! command -v python3 >/dev/null; then
      echo "no-capture"
      return
    fi
    for _ in $(seq 10); do
      xwd -silent -id "$WINDOW" -out "$root/$name.xwd"
      digest=$(python3 "$case_dir/shots.py" picture "$root/$name.xwd" "$scale" | tail -n 1)
      [ "$digest" = "$last" ] && break
      last=$digest
      sleep 0.2
    done
    python3 "$case_dir/shots.py" png "$root/$name.xwd" "$shots/$name.png"
    echo "$digest"
    # Captures run in a subshell that takes their digest, so a failed
    # check is left in a file for the run's end to count.
    python3 "$case_dir/shots.py" picture "$root/$name.xwd" "$scale" >"$root/$name.check" ||
      echo "$name: $(head -n 3 "$root/$name.check" | tr '\n' ' ')" >"$root/$name.failed"
  }

  # A window manager, when there is one, for maximising and the full screen.
  local wm=""
  if command -v openbox >/dev/null 2>&1; then
    openbox >"$root/wm.txt" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "FAILED: the window manager did not start:"
      cat "$root/wm.txt"
      return 1
    fi
  fi

  (cd "$root/run" && exec env -u HALVANE_INPUT -u HALVANE_NO_MOUSE -u HALVANE_HEAP \
     HALVANE_VIDEO=window HALVANE_SCALE=9 \
     ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
     HALVANE_TRACE="$trace" TEMP="$root/temp" "$editor" >"$root/stdout.txt" 2>"$root/stderr.txt") &
  pid=$!
  if ! await "list Pick"; then kill "$pid" 2>/dev/null; wait "$pid"; return 1; fi
  WINDOW=$(xdotool search --sync --name 'Script Halvane' | head -n 1)
  place
  echo "window at $X,$Y size ${WIDTH}x$HEIGHT, scale $scale"
  [ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] || fail "HALVANE_SCALE=9 gave ${WIDTH}x$HEIGHT, not the 1280x960 that fits"
  # Wholly on the screen, so that a capture holds all of it.
  xdotool windowmove "$WINDOW" 0 40
  sleep 0.5

  # The same picture at three sizes; the pointer stays over one point of it.
  place
  point 600 60
  sleep 0.5
  first=$(capture scale2-1280x960)
  resize 1500 1100
  point 600 60
  sleep 0.3
  wide=$(capture scale2-1500x1100)
  resize 1000 800
  point 600 60
  sleep 0.3
  small=$(capture scale1-1000x800)
  echo "pictures: $first $wide $small"
  [ "$first" = "$wide" ] && [ "$wide" = "$small" ] || fail "the picture differs between the sizes"

  if [ -n "$wm" ]; then
    # A double click on the title bar maximises; F11 and Alt+Enter fill the
    # screen and give the window back.
    xdotool mousemove --window "$WINDOW" 200 -8 click --repeat 2 --delay 80 1
    sleep 1
    place
    echo "maximised: ${WIDTH}x$HEIGHT, scale $scale"
    [ "$WIDTH" -gt 1000 ] || fail "the window did not maximise"
    point 600 60
    sleep 0.3
    capture maximised >/dev/null
    xdotool key F11
    sleep 1
    place
    echo "after F11: ${WIDTH}x$HEIGHT"
    [ "$WIDTH" = "$screen_w" ] && [ "$HEIGHT" = "$screen_h" ] || fail "F11 did not fill the screen"
    point 600 60
    sleep 0.3
    capture fullscreen-1600x1200 >/dev/null
    xdotool key F11
    sleep 1
    geometry
    echo "after F11 again: ${WIDTH}x$HEIGHT"
    [ "$WIDTH" -lt "$screen_w" ] || fail "F11 again did not give the window back"
    xdotool key alt+Return
    sleep 1
    geometry
    echo "after Alt+Enter: ${WIDTH}x$HEIGHT"
    [ "$WIDTH" = "$screen_w" ] && [ "$HEIGHT" = "$screen_h" ] || fail "Alt+Enter did not fill the screen"
    xdotool key alt+Return
    sleep 1
  else
    echo "no window manager: maximising and the full screen not tried"
  fi
  resize 1300 1000
  echo "window now ${WIDTH}x$HEIGHT, scale $scale at $left,$top"

  # Idle: the menu waits with nothing happening.
  local ticks0 ticks1 hz idle=${IDLE_SECONDS:-10}
  hz=$(getconf CLK_TCK)
  ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$idle"
  ticks1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v t=$((ticks1 - ticks0)) -v hz="$hz" -v s="$idle" \
    'BEGIN { printf "idle processor time while a dialog waits: %.2f %% of a core over %d s\n", 100 * t / hz / s, s }'
  grep -E 'VmHWM|Threads' "/proc/$pid/status" | tr -s ' \t' ' '

  # Two notches of the wheel down: the third item.
  point 300 200
  sleep 0.2
  xdotool click 5
  sleep 0.2
  xdotool click 5
  sleep 0.3
  xdotool key Return

  # The string to write, typed through a Polish layout: x, then AltGr+a
  # (ą) and Shift+AltGr+a (Ą).
  if await "input "; then
    if setxkbmap -layout pl 2>/dev/null; then
      echo "layout: pl"
    else
      echo "layout: unchanged (setxkbmap failed); keysyms sent as they are"
    fi
    sleep 0.3
    xdotool key --delay 150 x aogonek Aogonek
    sleep 0.3
    capture polish-typed >/dev/null
    xdotool key Return
    setxkbmap -layout us 2>/dev/null
  fi

  # One click on +1 of the highlighted field (Health, row 1): one step.
  if await "records Crew"; then
    point 530 161
    sleep 0.3
    xdotool click 1
    sleep 0.5
    capture stepped-once >/dev/null
    xdotool key s
    sleep 0.5
    xdotool key r
  fi

  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the editor did not end; stopping it"
    kill "$pid"
  fi
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0"
  [ -z "$wm" ] || kill "$wm" 2>/dev/null
  for check in "$root"/*.failed; do
    [ -e "$check" ] && fail "$(cat "$check")"
  done
  return $failed
}
if [ "${1:-}" = --drive ]; then
  drive "$2" "$3" "$4" "$5"
  exit
fi

pack=$1 runner=$2 case_dir=$3
. "${BASH_SOURCE%/*}/../x_run.sh"
need_tools ci xvfb-run xdotool Xvfb xauth

root=$(mktemp -d /tmp/hvd-XXXXXX)
shots=${4:-$root/shots}
mkdir -p "$root/bin" "$root/run" "$root/temp" "$shots"
cp "$case_dir/crew.dat" "$root/run/crew.dat"
editor=$root/bin/EDITOR.EXE
"$pack" pack "$case_dir/script.txt" -o "$editor" --runner "$runner" >"$root/pack.txt" 2>&1 ||
  { cat "$root/pack.txt"; exit 1; }

# A display number of its own range, so that window tests started at once
# never pick the same free number. Without -noreset the server starts afresh
# whenever its last client leaves (each probe for the window manager), and
# a client connecting meanwhile, such as the window manager, is turned away.
xvfb-run -a -n 200 -s "-screen 0 ${screen_w}x${screen_h}x24 -noreset" bash "$0" --drive "$root" "$editor" "$case_dir" "$shots"
status=$?

actual=$(sed "s|$editor|\$EDITOR|g" "$root/trace.txt" 2>/dev/null)
if [ "$actual" != "$(cat "$case_dir/trace.txt")" ]; then
  echo "trace differs:"
  diff -u "$case_dir/trace.txt" <(printf '%s\n' "$actual")
  status=1
fi
expected_err="HALVANE_VIDEO=window is neither headless nor sdl; using sdl
HALVANE_SCALE=9 is not from 1 to 8; using 2"
if [ "$(cat "$root/stderr.txt")" != "$expected_err" ]; then
  echo "standard error differs:"
  diff -u <(printf '%s\n' "$expected_err") "$root/stderr.txt"
  status=1
fi
# Health stepped once (50 to 51), the string xąĄ in code page 852 at 8.
bytes=$(od -An -tx1 -v "$root/run/crew.dat" | tr -s ' \n' ' ')
expected=" 33 00 78 00 00 00 00 00 78 a5 a4 00 00 00 00 00 "
if [ "$bytes" != "$expected" ]; then
  echo "crew.dat holds$bytes"
  echo "expected      $expected"
  status=1
fi
echo "screenshots: $shots"
end_run $status "$root" "${4:-}"
