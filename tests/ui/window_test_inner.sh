#!/bin/sh
# Runs on the X display that window_test.sh starts.
set -eu
demo=$1
probe=$2
work=$3
status=$work/status
shot=$work/shot.png
scale=2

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
  tries=0
  while :; do
    found=$(grep -c -- "$pattern" "$status" 2>/dev/null) || found=0
    [ "$found" -lt "$count" ] || break
    tries=$((tries + 1))
    if [ $tries -gt 150 ]; then
      echo "FAIL: timed out waiting for '$pattern' (x$count); status so far:"
      cat "$status" 2>/dev/null || true
      exit 1
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: qm-demo ended early"
      exit 1
    fi
    sleep 0.1
  done
}

# Clicks at a screen point of the device (x, y) in the scaled window.
click() {
  xdotool mousemove --window "$window" $(($1 * scale + 1)) $(($2 * scale + 1))
  sleep 0.1
  xdotool click 1
}

# The (x y) of a reported button or item.
where() { grep -- "^$1 $2 " "$status" | tail -1 | sed "s/^$1 $2 //"; }

wait_for '^shot$'
window=$(xdotool search --sync --name '^Quillmere$' | head -1)
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }

click $(where button View)
wait_for '^item Font Color '
click $(where item 'Font Color')
wait_for '^item Red '
click $(where item Red)
wait_for '^command 9021$'
wait_for '^shot$' 2

pixel=$("$probe" "$shot" 200 153)
if [ "$pixel" != "FF0000" ]; then
  echo "FAIL: the swatch is $pixel after choosing Red"
  exit 1
fi
# The menus closed: the popups' area shows the dialog again (white).
pixel=$("$probe" "$shot" 100 270)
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
