#!/usr/bin/env bash
# Runs every fuzz target of a build for a while; a crash fails the run.
# Usage: tests/fuzz/run.sh BUILD [SECONDS]   (SECONDS defaults to 30)
set -euo pipefail
build=${1:?usage: run.sh BUILD [SECONDS]}
seconds=${2:-30}
[ -n "$seconds" ] || seconds=30
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-work"
mkdir -p "$work"
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz (configure with -DHALVANE_FUZZ=ON)" >&2
  exit 1
fi
status=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  # Seeds: the checked-in ones, if any, and the example scripts.
  [ -d "$here/seeds/$name" ] && cp -n "$here/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  if [ "$name" = fuzz_load_package ] && [ -x "$build/halvane-pack" ]; then
    printf '170 Hello\n\n31 <?> 1 9 Value\n120 End\n173 End\n172\n' >"$work/seed.txt"
    printf 'R' >"$work/seed-runner"
    "$build/halvane-pack" pack "$work/seed.txt" -o "$corpus/seed-packed" --runner "$work/seed-runner" >/dev/null
  fi
  # The round trip reads at most 1024 bytes of an input; longer ones would
  # only be mutated in vain.
  max_len=70000
  [ "$name" = fuzz_pack_round_trip ] && max_len=1024
  echo "== $name for $seconds s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$target" -max_total_time="$seconds" -timeout=20 -max_len=$max_len \
      -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1; then
    echo "FAILED: $name (see $work/$name.log)" >&2
    tail -n 40 "$work/$name.log" >&2
    status=1
  else
    tail -n 1 "$work/$name.log"
  fi
done
exit $status
