#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds everything, runs every test,
# and checks that every C++ file is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")"

source ./packages.sh
install_missing_packages

build=${ORVEX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
# The build's files go to the disk first: the tests that save as engineers do wait for
# the disk, and would otherwise wait behind the build's writes.
sync
(
  cd "$build"
  export QT_QPA_PLATFORM=offscreen
  ctest --output-on-failure -j "$(nproc)"
)
./tools/check_format.sh
