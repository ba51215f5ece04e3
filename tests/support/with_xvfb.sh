#!/bin/sh
# Runs a command on an X display of its own: Xvfb picks a free display and
# names it on a descriptor once it accepts clients, so window tests started
# at the same moment never share one and never connect too early.
#
# The server does not reset when its last client leaves (-noreset): a test's
# short-lived clients (xdotool, a program that checks the display and then
# opens its window) would otherwise meet a server in the middle of a reset.
# It logs every client's connection with the client's process id (-audit 4)
# to the file named in XVFB_LOG, for tests that check how a program uses
# its display.
#
# The screen is 800x800 unless XVFB_SCREEN names another size
# (WIDTHxHEIGHTxDEPTH), for tests of a full-screen window.
#
# Usage: with_xvfb.sh COMMAND [ARG...]
set -eu
work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The display number arrives through a pipe: reading it waits for exactly
# the moment the server is ready, and ends at once if the server dies first.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -audit 4 -nolisten tcp -screen 0 "${XVFB_SCREEN:-800x800x24}" \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
display=
read -r display <"$work/display" || true
if [ -z "$display" ]; then
  echo "FAIL: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
status=0
DISPLAY=:$display XVFB_LOG="$work/xvfb.log" "$@" || status=$?
exit $status
