#!/usr/bin/env bash
# A person using the Bible Index in a real window, under Xvfb, on the whole
# World English Bible: open "View" > "Bible Index...", drag the scroll bar's
# thumb to the bottom, drag the rows back down a little with the stylus,
# tap a row, and find that verse in the reader (stored with "ok").
# Each step waits for the screen to show its outcome.
# Usage: window_index.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB BIBLE.gbd  (inside an X display)
set -euo pipefail
scale=2
work="$(mktemp -d)"
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
export QUILLMERE_REGISTRY="$work/registry.reg"
export QUILLMERE_SYSTEM_DIR="$work/system"
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/../support/find_window.sh"

mkdir -p "$work/install/modules"
cp "$1" "$work/install/quillmere"
cp "$2" "$work/install/quillmere-reader"
cp "$(dirname "$2")/modules/quillmere-sdl.so" "$work/install/modules/"
cp "$4" "$work/install/web-bible.gbd"
count="$("$3" check "$work/install/web-bible.gbd" | sed -n 's/.*sound, \([0-9]*\) verses/\1/p')"
[ -n "$count" ] || fail "the Bible is not sound"

# The geometry of the device screen (pixels): the list of dialog 153 lies at
# (0, 50) in the work area, 210 by 228, a 1-pixel border, an 18-pixel header,
# rows of 16 pixels down to y 264, then its 13-pixel horizontal bar.
VIEW=(70 307); INDEX_ITEM=(100 214); OK=(225 13)
THUMB_X=203; THUMB_Y=68; ROWS_BOTTOM=264; ROW=16
HEADER=(120 58)          # a pixel of the list's header, grey: the Index is open
HEADER_GREY="E8EAEE"

shot() { import -window "$wid" "$work/shot.png"; }
# The colour of a device pixel of the screen now, as RRGGBB.
pixel() {
  shot
  convert "$work/shot.png" -format "%[hex:p{$(($1 * scale)),$(($2 * scale))}]" info: | cut -c1-6
}
# Waits until the command succeeds: the screen shows what the last step
# should show. The test's time limit is the only clock; what was awaited is
# said first, so that a test that runs out of time tells where.
wait_until() {
  local what="$1"
  shift
  echo "waiting, or else: $what"
  until "$@"; do
    kill -0 "$app_pid" 2>/dev/null || fail "the reader ended: $what"
    sleep 0.05
  done
}
changed() { shot; [ "$(compare -metric AE "$work/before.png" "$work/shot.png" null: 2>&1 || true)" != "0" ]; }
is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
# One xdotool run moves and presses, so a press cannot overtake its move.
at() { echo mousemove --window "$wid" $(($1 * scale + 1)) $(($2 * scale + 1)); }
tap() { xdotool $(at "$1" "$2") click 1; }
drag() {  # drag X1 Y1 X2 Y2: press, move, release
  shot; cp "$work/shot.png" "$work/before.png"
  xdotool $(at "$1" "$2") mousedown 1 $(at "$3" "$4") mouseup 1
  wait_until "dragging from $1,$2 to $3,$4 changed nothing" changed
}

"$work/install/quillmere" --scale "$scale" &
app_pid=$!
wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
wait_until "the navigation bar was not painted" is 5 5 "103478"

shot; cp "$work/shot.png" "$work/before.png"
tap "${VIEW[@]}"
wait_until "View did not open" changed
tap "${INDEX_ITEM[@]}"
wait_until "the Bible Index did not open" is "${HEADER[@]}" "$HEADER_GREY"

drag "$THUMB_X" "$THUMB_Y" "$THUMB_X" 300            # far down: the end of the Bible
drag 100 80 100 $((80 + 11 * ROW + 4))               # the rows back down by 11 rows and 4 pixels
tap 30 $((ROWS_BOTTOM - ROW / 2))                    # the row at the bottom of the list
wait_until "the tap did not close the Index" is_not "${HEADER[@]}" "$HEADER_GREY"

tap "${OK[@]}"                                        # "ok" stores the settings and ends
echo "waiting for the reader to end after ok"
wait "$app_pid" || fail "the reader ended with an error"
app_pid=""

# At the end the rows area (y 69 to 264) shows the last verse at its bottom;
# 180 pixels back, the content under y 256 lies 188 pixels above the end:
# row count-12, 4 pixels into it.
expected=$((count - 12))
stored="$(sed -n 's/^"VerseInx"=dword:\([0-9a-f]*\).*/\1/p' "$QUILLMERE_REGISTRY")"
[ -n "$stored" ] || fail "no verse was stored"
[ "$((16#$stored))" -eq "$expected" ] || fail "the reader shows verse $((16#$stored)), not $expected"
echo "window index: ok (verse $expected of $count)"
