#!/usr/bin/env bash
# Writes the influence line of the moment at the middle support of two equal spans of
# uniform section, as the two-span load-ratio study reads it: two heading lines, then
# x/L from 0.00 to 1.00 in steps of 0.01 and the ordinate (moment / span for a unit
# load) -xi (1 - xi^2) / 4 from the three-moment equation, to six decimals. CR LF lines.
set -euo pipefail
out=${1:-"$(dirname "$0")/../data/Database/LoadRatio-Moment Infl Line-Mid Supt.txt"}
awk 'BEGIN {
  printf "\"Moment influence line at the middle support of two equal spans (moment / span length, unit load)\"\r\n"
  printf "\"x/L\",\"Ordinate\"\r\n"
  for (k = 0; k <= 100; k++) {
    xi = k / 100
    v = -xi * (1 - xi * xi) / 4
    s = sprintf("%.6f", v)
    if (s == "-0.000000") s = "0.000000"
    printf "%.2f, %s\r\n", xi, s
  }
}' > "$out"
