#!/usr/bin/env bash
# SDL is loaded only when the window starts: the runner is not linked with
# it, a headless run never loads it, and a window run without a display
# loads it and stops with the missing-display message, a line on standard
# error saying what is missing; a runner that finds no SDL names it.
# Usage: check.sh HALVANE_PACK RUNNER
set -uo pipefail
pack=$1 runner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

ldd "$runner" | grep -i sdl && fail "the runner is linked with SDL"

printf '172\n' >"$work/script.txt"
"$pack" pack "$work/script.txt" -o "$work/editor" >/dev/null || fail "packing"

# The loader names every library it maps, also those opened later.
out=$(cd "$work" && env HALVANE_VIDEO=headless LD_DEBUG=files ./editor 2>&1)
code=$?
[ "$code" = 0 ] || fail "headless run ended with $code: $out"
grep -q 'file=libc\.so' <<<"$out" || fail "no loader report: $out"
grep -i 'file=libSDL' <<<"$out" && fail "a headless run loaded SDL"

# The display libraries keep a few blocks until exit in a sanitizer build.
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HALVANE_VIDEO=sdl \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LD_DEBUG=files ./editor 2>&1)
code=$?
[ "$code" = 3 ] || fail "window run without a display ended with $code: $out"
grep -q 'Not detect VGA card!' <<<"$out" || fail "no missing-display message: $out"
grep -q 'file=libSDL2-2.0.so.0' <<<"$out" || fail "the window run did not load SDL: $out"
grep -q '^No window: no display is set' <<<"$out" || fail "no line naming the missing display: $out"

# The same runner looking for an SDL that no machine has (its name changed
# in a copy, the length kept) stops as without a display and names it.
perl -pe 's/libSDL2-2\.0\.so\.0/libSDL2-0.0.so.9/g' "$work/editor" >"$work/no-sdl" && chmod +x "$work/no-sdl"
out=$(cd "$work" && env HALVANE_VIDEO=sdl DISPLAY=:0 ./no-sdl 2>&1)
code=$?
[ "$code" = 3 ] || fail "a run without SDL ended with $code: $out"
grep -q '^No window: SDL cannot be loaded: libSDL2-0.0.so.9: ' <<<"$out" ||
  fail "no line naming the missing SDL: $out"
echo "ok"
