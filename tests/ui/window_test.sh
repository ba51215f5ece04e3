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
trap 'rm -rf "$work"' EXIT
here=$(dirname "$0")
sh "$here/../support/with_xvfb.sh" sh "$here/window_test_inner.sh" "$demo" "$probe" "$work"
