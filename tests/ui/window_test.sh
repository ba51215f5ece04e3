#!/bin/sh
# The window test: qm-demo in a real SDL window under Xvfb, driven with
# xdotool as a person would: tap "View", then "Font Color", then "Red".
# The demo reports where its buttons and items are and what it received,
# and writes its screen after each command; the swatch must turn red.
# Usage: window_test.sh QM_DEMO QM_PNG_PROBE
set -eu
demo=$1
probe=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: window test skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 800x800x24" sh "$(dirname "$0")/window_test_inner.sh" "$demo" "$probe" "$work"
