#!/usr/bin/env bash
# Runs every benchmark of one benchmark program once, briefly (ORVEX_BENCH_BRIEF set: one
# iteration, or the least time Google Benchmark takes), to show that each still runs to its
# figures. Fails naming each benchmark that reported an error or skipped, or that never
# printed its figures, and when the program ends with a failure (an abort, an unscripted
# box). No figure is judged here: the figures are the benchmarks' own, run as bench/ says.
#
#   run_benchmarks_briefly.sh PROGRAM [SHARD SHARDS]
#
# With SHARD and SHARDS, only every SHARDS-th benchmark (by name, from the SHARD-th, counted
# from 0) runs, so that the suite can run a program's benchmarks side by side.
set -uo pipefail
program=$1
shard=${2:-0}
shards=${3:-1}
export ORVEX_BENCH_BRIEF=1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

if ! listed=$("$program" --benchmark_list_tests); then
  echo "$(basename "$program") could not list its benchmarks." >&2
  exit 1
fi
# The benchmarks by name (the part before the first "/"), in the program's order; this
# shard's share of them.
mine=$(sed 's|/.*||' <<<"$listed" | awk '!seen[$0]++' | awk -v shard="$shard" -v shards="$shards" '(NR - 1) % shards == shard')
if [ -z "$mine" ]; then
  echo "No benchmark of $(basename "$program") falls to shard $shard of $shards."
  exit 0
fi
filter="^($(paste -sd'|' <<<"$mine"))(/|$)"
listed=$("$program" --benchmark_list_tests --benchmark_filter="$filter")
"$program" --benchmark_min_time=0.000001 --benchmark_counters_tabular=false --benchmark_filter="$filter" >"$out" 2>&1
status=$?
cat "$out"

faults=()
while read -r name; do
  [ -n "$name" ] || continue
  lines=$(awk -v name="$name" '$1 == name' "$out")
  if [ -z "$lines" ]; then
    faults+=("$name: no figures (it did not run to its end)")
  elif problem=$(grep -E 'ERROR OCCURRED|SKIPPED' <<<"$lines"); then
    faults+=("$name: ${problem#"$name"}")
  fi
done <<<"$listed"
[ "$status" -eq 0 ] || faults+=("$(basename "$program") ended with status $status")

if [ ${#faults[@]} -gt 0 ]; then
  echo >&2
  echo "These benchmarks of $(basename "$program") do not run to their figures:" >&2
  for f in "${faults[@]}"; do echo "  $(tr -s ' ' <<<"$f")" >&2; done
  exit 1
fi
echo "$(grep -c . <<<"$listed") benchmarks of $(basename "$program") ran to their figures."
