#!/bin/sh
# Runs a command on an X display of its own: Xvfb picks a free display and
# names it on a descriptor, so window tests started at the same moment never
# share one. -noreset: the server keeps running when its last client
# leaves (a program that probes the display and then opens its window would
# otherwise meet a server in the middle of resetting).
# Usage: with_xvfb.sh COMMAND [ARG...]
set -eu
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 800x800x24 3>"$work/display" 2>"$work/xvfb.log" &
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
status=0
DISPLAY=:$(head -1 "$work/display") "$@" || status=$?
exit $status
