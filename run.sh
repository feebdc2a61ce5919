#!/usr/bin/env bash
# Builds the program into its program folder build/program/, gives that folder the demo
# installation (settings, security file, factor tables, database, help) without ever
# overwriting a file already there, and starts Orvex. `rm -rf build/program` gives a
# fresh copy of the demo installation.
set -euo pipefail
cd "$(dirname "$0")"

source ./packages.sh
install_missing_packages

build=build
program="$build/program"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target orvex -j "$(nproc)"

# Each file of data/ that the program folder does not hold yet; a user's edits stay.
while IFS= read -r -d '' file; do
  relative="${file#data/}"
  target="$program/$relative"
  [ -e "$target" ] && continue
  mkdir -p "$(dirname "$target")"
  cp -p "$file" "$target"
  if [ "$relative" = "Authorised-Users.txt" ]; then
    # The one running the demo becomes its administrator (line 2; the file keeps CR LF).
    user=$(id -un)
    awk -v user="$user" 'NR == 2 { print user "\r"; next } { print }' "$file" > "$target"
  fi
done < <(find data -type f -print0)
mkdir -p "$program/TempFiles"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start Orvex under a virtual one with" >&2
  echo "  xvfb-run -a -s \"-screen 0 1600x1000x24\" ./run.sh" >&2
  exit 1
fi
exec "$program/orvex"
