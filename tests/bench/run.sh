#!/usr/bin/env bash
# Runs the benchmarks of a build made with -DHALVANE_BENCH=ON: the table of
# measures beside their anchors, then, with --micro, the micro-benchmarks.
# Usage: tests/bench/run.sh BUILD [--micro [benchmark options...]]
set -euo pipefail
build=${1:?usage: run.sh BUILD [--micro [options]]}
shift
table="$build/tests/bench/halvane_bench_table"
bench="$build/tests/bench/halvane_bench"
if [ ! -x "$table" ]; then
  echo "no $table (configure with -DHALVANE_BENCH=ON)" >&2
  exit 1
fi
status=0
"$table" "$build" || status=$?
if [ "${1:-}" = --micro ]; then
  shift
  "$bench" --benchmark_counters_tabular=true "$@"
fi
exit $status
