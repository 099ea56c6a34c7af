#!/usr/bin/env bash
# Times whole runs of a script of 1,000 small writes into a 64 KiB game
# file with its backup: start, backup, writes, flushes and exit.
# Usage: tests/bench/write_run.sh BUILD [RUNS]
set -euo pipefail
build=${1:?usage: write_run.sh BUILD [RUNS]}
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "10 GAME.DAT"
  for i in $(seq 0 999); do
    echo "51 $((i * 61))"
    echo "90 $((i % 256))"
  done
  echo "172"
} > "$work/script.txt"
head -c 65536 /dev/urandom > "$work/GAME.ORIG"
"$build/halvane-pack" pack "$work/script.txt" -o "$work/EDITOR.EXE" --runner "$build/halvane" >/dev/null
mkdir -p "$work/run" "$work/temp"
total=0
for _ in $(seq "$runs"); do
  cp "$work/GAME.ORIG" "$work/run/GAME.DAT"
  rm -f "$work/run/GAME.BAK"
  start=$(date +%s%N)
  (cd "$work/run" && HALVANE_VIDEO=headless TEMP="$work/temp" "$work/EDITOR.EXE" >/dev/null)
  end=$(date +%s%N)
  total=$((total + (end - start) / 1000))
done
echo "1000 writes with a backup: $((total / runs)) us a run (mean of $runs)"
