#!/usr/bin/env bash
# Runs every benchmark program of a build folder and prints medians of repeated runs.
build="${1:-build}"
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 | grep -E 'median|^-|Benchmark'
done
