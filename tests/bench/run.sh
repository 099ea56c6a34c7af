#!/usr/bin/env bash
# Runs the benchmarks of a build made with -DHALVANE_BENCH=ON.
# Usage: tests/bench/run.sh BUILD [benchmark options...]
set -euo pipefail
build=${1:?usage: run.sh BUILD [options]}
shift
bench="$build/tests/bench/halvane_bench"
if [ ! -x "$bench" ]; then
  echo "no $bench (configure with -DHALVANE_BENCH=ON)" >&2
  exit 1
fi
exec "$bench" --benchmark_counters_tabular=true "$@"
