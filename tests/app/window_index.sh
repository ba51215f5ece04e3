#!/usr/bin/env bash
# A person using the Bible Index in a real window, under Xvfb, on the whole
# World English Bible: open "View" > "Bible Index...", double-tap the
# divider after "Location" to read the references whole, drag it further
# right, drag the scroll bar's thumb to the bottom, drag the rows back down
# a little with the stylus, tap a row, and find that verse in the reader
# (stored with "ok").
# Each step waits for the screen to show its outcome.
# Usage: window_index.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB BIBLE.gbd  (inside an X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
cp "$4" "$work/install/web-bible.gbd"
count="$("$3" check "$work/install/web-bible.gbd" | sed -n 's/.*sound, \([0-9]*\) verses/\1/p')"
[ -n "$count" ] || fail "the Bible is not sound"

# The geometry of the device screen (pixels): the list of dialog 153 lies at
# (0, 50), 240 by 228, a 1-pixel border, a 19-pixel header, rows of 17
# pixels from y 70 down to y 264, then its 13-pixel horizontal bar; its
# vertical bar runs down the right edge, from x 226.
VIEW=(70 307); INDEX_ITEM=(100 214)
THUMB_X=232; THUMB_Y=68; ROWS_BOTTOM=264; ROW=17
HEADER=(120 58)          # a pixel of the list's header, grey: the Index is open
HEADER_GREY="E8EAEE"
# The header's dividers: a line at the right edge of each heading, at first
# 60 pixels from the list's border (x 1) for "Location".
DIVIDER_Y=60; DIVIDER_LINE="969AA2"; FIRST_DIVIDER=60; DRAGGED_DIVIDER=150
# The x of the first divider line in the header right of x $1.
divider_after() {
  shot
  convert "$work/shot.png" -sample "$((100 / scale))%" -crop "240x1+0+$DIVIDER_Y" +repage txt:- |
    awk -F'[,:]' -v from="$1" -v line="#$DIVIDER_LINE" 'index($0, line) && $1 > from && !x { x = $1 } END { print x }'
}

drag() {  # drag X1 Y1 X2 Y2: press, move, release
  keep_screen
  xdotool $(at "$1" "$2") mousedown 1 $(at "$3" "$4") mouseup 1
  wait_until "dragging from $1,$2 to $3,$4 changed nothing" changed
}

start_reader

keep_screen
tap "${VIEW[@]}"
wait_until "View did not open" changed
tap "${INDEX_ITEM[@]}"
wait_until "the Bible Index did not open" is "${HEADER[@]}" "$HEADER_GREY"
wait_until "no divider after \"Location\" at 60 pixels" is "$FIRST_DIVIDER" "$DIVIDER_Y" "$DIVIDER_LINE"

xdotool $(at "$FIRST_DIVIDER" "$DIVIDER_Y") click --repeat 2 --delay 80 1
wait_until "the double tap did not widen \"Location\"" is_not "$FIRST_DIVIDER" "$DIVIDER_Y" "$DIVIDER_LINE"
fitted="$(divider_after "$FIRST_DIVIDER")"
[ -n "$fitted" ] && [ "$fitted" -lt "$DRAGGED_DIVIDER" ] || fail "the fitted divider is at '$fitted'"
drag "$fitted" "$DIVIDER_Y" "$DRAGGED_DIVIDER" "$DIVIDER_Y"
wait_until "the divider did not follow the stylus" is "$DRAGGED_DIVIDER" "$DIVIDER_Y" "$DIVIDER_LINE"

drag "$THUMB_X" "$THUMB_Y" "$THUMB_X" 300            # far down: the end of the Bible
drag 100 80 100 $((80 + 11 * ROW + 4))               # the rows back down by 11 rows and 4 pixels
tap 30 $((ROWS_BOTTOM - ROW / 2))                    # the row at the bottom of the list
wait_until "the tap did not close the Index" is_not "${HEADER[@]}" "$HEADER_GREY"

end_reader_with_ok

# At the end the rows area (y 70 to 264) shows the last verse at its bottom;
# 191 pixels back, the content under y 256 lies 199 pixels above the end:
# row count-12, 5 pixels into it.
expected=$((count - 12))
stored="$(stored_verse)"
[ "$stored" -eq "$expected" ] || fail "the reader shows verse $stored, not $expected"
echo "window index: ok (verse $expected of $count)"
