#!/usr/bin/env bash
# The runner and the packer handed out to players need nothing but the C
# library, glibc 2.31 or later: no glibc symbol version past 2.31, no C++
# runtime (libstdc++, libgcc_s), SDL, libpng or zlib of the machine. The
# runner runs headless, and without a display it says so on standard error.
# Usage: check.sh OBJDUMP RUNNER PACKER
set -uo pipefail
objdump=$1 runner=$2 pack=$3
fail() { echo "FAIL: $*"; exit 1; }
newest=2.31
# Before glibc 2.34 threads and dlopen lived in libraries of their own.
allowed='^(libc\.so\.6|libm\.so\.6|libpthread\.so\.0|libdl\.so\.2|ld-linux-x86-64\.so\.2)$'

for program in "$runner" "$pack"; do
  name=$(basename "$program")
  symbols=$("$objdump" -T "$program") || fail "$objdump -T $program"
  needed=$("$objdump" -p "$program" | awk '$1 == "NEEDED" { print $2 }')
  echo "$name needs: $(echo $needed)"
  others=$(grep -Ev "$allowed" <<<"$needed")
  [ -z "$others" ] && [ -n "$needed" ] || fail "$name needs libraries beyond the C library: $others"
  versions=$(grep -o 'GLIBC_[0-9][0-9.]*' <<<"$symbols" | sed 's/GLIBC_//' | sort -uV)
  echo "$name glibc versions: $(echo $versions)"
  [ "$(printf '%s\n' "$versions" "$newest" | sort -V | tail -1)" = "$newest" ] ||
    fail "$name needs glibc $(tail -1 <<<"$versions"): $(grep -E 'GLIBC_2\.(3[2-9]|[4-9][0-9])' <<<"$symbols")"
  runtime=$(grep -E 'GLIBCXX_|CXXABI_|GCC_[0-9]' <<<"$symbols")
  [ -z "$runtime" ] || fail "$name takes the C++ runtime from the machine: $runtime"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '170 Ready\n172\n' >"$work/script.txt"
printf 'await box Information: Ready\nkey Enter\n' >"$work/events.txt"
"$pack" pack "$work/script.txt" -o "$work/editor" >/dev/null || fail "packing"
out=$(cd "$work" && env HALVANE_VIDEO=headless HALVANE_INPUT=events.txt HALVANE_TRACE=trace.txt \
      ./editor 2>&1) || fail "headless run: $out"
grep -q 'box Information: Ready' "$work/trace.txt" || fail "the headless run showed no box"
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HALVANE_VIDEO=sdl ./editor 2>&1)
code=$?
[ "$code" = 3 ] || fail "window run without a display ended with $code: $out"
grep -q '^No window: no display is set' <<<"$out" || fail "no line naming the missing display: $out"
echo "ok"
