#!/bin/sh
# Runs on the X display that window_test.sh starts (with_xvfb.sh).
# Every wait below waits for what the demo reports, however long the machine
# takes; the test's time limit is the only clock.
set -eu
demo=$1
probe=$2
work=$3
status=$work/status
shot=$work/shot.png
scale=2
. "$(dirname "$0")/../support/find_window.sh"

SDL_VIDEODRIVER=x11 "$demo" --scale $scale --status "$status" --shot "$shot" &
pid=$!
finish() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
trap finish EXIT

# Waits until the status file holds `count` lines matching the pattern.
wait_for() {
  pattern=$1
  count=${2:-1}
  while :; do
    found=$(grep -c -- "$pattern" "$status" 2>/dev/null) || found=0
    [ "$found" -lt "$count" ] || break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: qm-demo ended early, waiting for '$pattern' (x$count); status so far:"
      cat "$status" 2>/dev/null || true
      exit 1
    fi
    sleep 0.05
  done
}

# Taps a screen point of the device (x, y) in the scaled window: one xdotool
# run moves and clicks, so the click cannot overtake the move.
click() {
  xdotool mousemove --window "$window" $(($1 * scale + 1)) $(($2 * scale + 1)) click 1
}

# The (x y) of a reported button or item.
where() { grep -- "^$1 $2 " "$status" | tail -1 | sed "s/^$1 $2 //"; }

wait_for '^shot$'
window=$(find_window "$pid") || { echo "FAIL: qm-demo ended without a window"; exit 1; }

# The demo checked the display and then opened its window on the same
# connection: it was never without one, so a server that resets when its
# last client leaves could not have refused the window.
if ! awk -v pid="$pid" '
  / connected from / && index($0, "pid=" pid " ") { match($0, /client [0-9]+/); open[substr($0, RSTART, RLENGTH)] = 1; count++; next }
  / disconnected/ { match($0, /client [0-9]+/); c = substr($0, RSTART, RLENGTH); if (c in open) { delete open[c]; count--; if (count == 0) dropped = 1 } }
  END { exit (dropped || count == 0) ? 1 : 0 }' "$XVFB_LOG"; then
  echo "FAIL: qm-demo closed its display connection before opening its window; server log:"
  cat "$XVFB_LOG"
  exit 1
fi

click $(where button View)
wait_for '^item Font Color '
click $(where item 'Font Color')
wait_for '^item Red '
click $(where item Red)
wait_for '^command 9021$'
wait_for '^shot$' 2

# The shot is the screen as drawn for the window: `scale` times as large.
pixel=$("$probe" "$shot" $((200 * scale)) $((153 * scale)))
if [ "$pixel" != "FF0000" ]; then
  echo "FAIL: the swatch is $pixel after choosing Red"
  exit 1
fi
# The menus closed: the popups' area shows the dialog again (white).
pixel=$("$probe" "$shot" $((100 * scale)) $((270 * scale)))
if [ "$pixel" != "FFFFFF" ]; then
  echo "FAIL: the menu area is $pixel, not the dialog's white"
  exit 1
fi
# Closing the window (SDL turns SIGTERM into a close) ends the dialog
# through WM_CLOSE and the program exits normally.
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
trap - EXIT
if [ "$code" -ne 0 ]; then
  echo "FAIL: qm-demo exited with $code after the window was closed"
  exit 1
fi
echo "window test passed"
