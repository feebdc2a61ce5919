#!/usr/bin/env bash
# Runs a command on a virtual display of its own with a window manager (Xvfb and openbox),
# as on a user's desktop: there windows are framed after they show, which no offscreen
# test sees. The command finds the display in DISPLAY, QT_QPA_PLATFORM=xcb,
# ORVEX_TEST_WINDOW_MANAGER set and the manager's process in ORVEX_TEST_WINDOW_MANAGER_PID
# (a test may stop it for a while, as a busy machine holds it up).
# With --none first, the display has no window manager (as a bare X session): the command
# finds ORVEX_TEST_NO_WINDOW_MANAGER set instead, and no manager's process.
set -euo pipefail

manager=openbox
if [ "${1:-}" = "--none" ]; then
  manager=""
  shift
fi

work=$(mktemp -d)
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && { kill -CONT "$wm"; kill "$wm"; } 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to thirty seconds for a file to have content: several of these start side by
# side, on a machine busy with the rest of the tests.
wait_for() {
  for _ in $(seq 300); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  echo "$2" >&2
  exit 1
}

# The X server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for "$work/display" "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

if [ -z "$manager" ]; then
  export QT_QPA_PLATFORM=xcb ORVEX_TEST_NO_WINDOW_MANAGER=1
  "$@"
  exit
fi

# openbox runs its start-up command once it manages the screen.
openbox --startup "sh -c 'echo up >$work/wm'" >"$work/wm.log" 2>&1 &
wm=$!
wait_for "$work/wm" "openbox did not start: $(cat "$work/wm.log")"

export QT_QPA_PLATFORM=xcb ORVEX_TEST_WINDOW_MANAGER=1 ORVEX_TEST_WINDOW_MANAGER_PID=$wm
"$@"
