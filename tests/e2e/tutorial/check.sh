#!/usr/bin/env bash
# The tutorial, tried as written: its scripts must be the ones in
# docs/tutorial/, credits.txt runs with `halvane-pack run` and courier.txt as
# a packed COURIER.EXE, each headless with its event script on a fresh copy
# of the sample save. Each run must end with code 0, write the trace kept
# here (the editor's path written as $EDITOR), leave the bytes kept here in
# COURIER.SAV and the sample's bytes in COURIER.BAK; check must pass each
# script and print what the page shows it printing.
# Usage: check.sh DOCS_DIR BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
docs=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
pack=$build/halvane-pack
tutorial=$docs/tutorial
failed=0
fail() {
  echo "e2e.tutorial: $1"
  failed=1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Every script block of the page ("```text NAME") is the file of that name.
blocks=0
for name in $(sed -n 's/^```text \(.*\)$/\1/p' "$docs/tutorial.md"); do
  blocks=$((blocks + 1))
  sed -n "/^\`\`\`text $name\$/,/^\`\`\`\$/p" "$docs/tutorial.md" | sed '1d;$d' >"$tmp/$name.block"
  diff -u "$tutorial/$name" "$tmp/$name.block" || fail "the page's $name differs from docs/tutorial/$name (above)"
done
[ $blocks -ge 2 ] || fail "the page shows $blocks script blocks, expected credits.txt and courier.txt"

# run NAME HOW: one headless player's run in a fresh folder; HOW is `run`
# (halvane-pack run) or `exe` (packed COURIER.EXE).
run() {
  local name=$1 how=$2 work=$tmp/$1
  mkdir -p "$work"
  cp "$tutorial/COURIER.SAV" "$tutorial/$name.txt" "$work/"
  (cd "$work" && "$pack" check "$name.txt") >"$tmp/$name.check" ||
    fail "check fails on $name.txt: $(cat "$tmp/$name.check")"
  # Where the page shows what check prints, it prints that.
  local shown
  shown=$(sed -n "/^    \$ halvane-pack check $name.txt\$/{n;s/^    //p}" "$docs/tutorial.md")
  if [ -n "$shown" ] && [ "$shown" != "$(cat "$tmp/$name.check")" ]; then
    fail "check prints '$(cat "$tmp/$name.check")', the page shows '$shown'"
  fi
  local code
  if [ "$how" = exe ]; then
    "$pack" pack "$work/$name.txt" -o "$work/COURIER.EXE" >/dev/null || fail "pack fails on $name.txt"
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HALVANE_VIDEO=headless \
      HALVANE_INPUT="$tutorial/$name-events.txt" HALVANE_TRACE="$tmp/$name.trace" TEMP="$tmp" \
      ./COURIER.EXE >/dev/null)
    code=$?
  else
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HALVANE_VIDEO=headless \
      HALVANE_INPUT="$tutorial/$name-events.txt" HALVANE_TRACE="$tmp/$name.trace" TEMP="$tmp" \
      "$pack" run "$name.txt" >/dev/null)
    code=$?
  fi
  [ $code -eq 0 ] || fail "$name.txt ended with code $code"
  sed -E 's#^(window: Script Halvane \[).*(\])$#\1$EDITOR\2#' "$tmp/$name.trace" >"$tmp/$name.actual"
  diff -u "$here/$name-trace.txt" "$tmp/$name.actual" || fail "the trace of $name.txt differs (above)"
  od -An -tx1 -v "$work/COURIER.SAV" >"$tmp/$name.bytes"
  diff -u "$here/$name-after.txt" "$tmp/$name.bytes" || fail "COURIER.SAV after $name.txt differs (above)"
  cmp -s "$tutorial/COURIER.SAV" "$work/COURIER.BAK" || fail "COURIER.BAK after $name.txt is not the sample save"
}

run credits run
run courier exe
exit $failed
