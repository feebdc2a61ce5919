#!/usr/bin/env bash
# Lists every C++ file of the project that .clang-format would change, and fails when
# there is one. Run from anywhere; ./test.sh runs it after the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
bad=$(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$(nproc)" -n 16 sh -c 'for f; do clang-format --style=file --dry-run "$f" 2>&1 | grep -q . && echo "$f"; done; true' sh |
      sort)
if [ -n "$bad" ]; then
  echo "These files are not formatted as .clang-format says (run: clang-format -i FILE):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "Every C++ file is formatted as .clang-format says."
