#!/usr/bin/env bash
# Runs every benchmark of one benchmark program once, briefly (ORVEX_BENCH_BRIEF set: one
# iteration, or the least time Google Benchmark takes), to show that each still runs to its
# figures. Fails naming each benchmark that reported an error or skipped, or that never
# printed its figures, and when the program ends with a failure (an abort, an unscripted
# box). No figure is judged here: the figures are the benchmarks' own, run as bench/ says.
set -uo pipefail
program=$1
shift
export ORVEX_BENCH_BRIEF=1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

if ! listed=$("$program" --benchmark_list_tests "$@"); then
  echo "$(basename "$program") could not list its benchmarks." >&2
  exit 1
fi
"$program" --benchmark_min_time=0.000001 --benchmark_counters_tabular=false "$@" >"$out" 2>&1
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
