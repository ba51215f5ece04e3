#!/bin/sh
# The window test: qm-demo in a real SDL window under Xvfb, driven with
# xdotool as a person would: tap "View", then "Font Color", then "Red".
# The demo reports where its buttons and items are and what it received,
# and writes its screen after each command; the swatch must turn red.
# Usage: window_test.sh QM_DEMO QM_PNG_PROBE
set -eu
demo=$1
probe=$2
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: window test skipped"
  exit 77
fi
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and names it on the descriptor: other
# window tests starting at the same moment cannot take the same one.
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x800x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=:$(head -1 "$work/display") sh "$(dirname "$0")/window_test_inner.sh" "$demo" "$probe" "$work"
