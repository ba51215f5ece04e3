#!/usr/bin/env bash
# The reader on a panel mounted sideways, under Xvfb at 800x600. Full
# screen and turned a quarter clockwise: the window covers the display and
# shows the screen turned, at twice its size (the largest whole factor for
# the turned 320x240), centred on black; a tap where the turned screen shows
# "View" opens that menu, taps on the black border go nowhere, and a tap on
# "Font Size" opens its submenu. Then in a window of its own, not full
# screen, turned the other way, where a tap reaches "View" as well.
# Each step waits for the display to show its outcome.
# Usage: window_fullscreen.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB  (inside an 800x600 X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
printf 'Psalm 23:1\tYahweh is my shepherd: I shall lack nothing.\n' >"$work/psalm.txt"
"$3" build "$work/psalm.txt" "$work/install/psalm.gbd" >/dev/null
reader="$work/install/quillmere-reader"

# Points of the upright device screen.
VIEW=(70 307); FONT_SIZE=(90 187)
# The point of the screen turned a quarter clockwise (90) or anticlockwise
# (270) that shows an upright point.
turned90() { echo $((319 - $2)),$1; }
turned270() { echo $2,$((239 - $1)); }

# What the display must show: the reader's own screenshot at the window's
# scale, turned by the reader (taps given as points of the turned picture),
# laid on black at LEFT,TOP. The navigation bar, whose
# clock moves on, is painted over (MASK, a rectangle of the display) here
# and in every look at the display.
expected() {  # expected NAME ROTATION DISPLAY_SIZE SCALE LEFT TOP MASK [TAP...]
  local name=$1 rotation=$2 size=$3 scale=$4 left=$5 top=$6 mask=$7
  shift 7
  local taps=()
  for t in "$@"; do taps+=(--tap "$t"); done
  "$reader" --clock 09:41 --rotate "$rotation" --scale "$scale" "${taps[@]}" \
    --screenshot "$work/$name-screen.png" || fail "no screenshot for $name"
  convert -size "$size" xc:black "$work/$name-screen.png" \
    -geometry "+$left+$top" -composite -fill black -draw "rectangle $mask" "$work/$name.png"
}
# Whether the display (or with WINDOW, the window) shows the picture NAME.
shows() {  # shows NAME MASK [WINDOW]
  import -window "${3:-root}" "$work/seen.png" 2>/dev/null || return 1
  convert "$work/seen.png" -fill black -draw "rectangle $2" "$work/seen-masked.png"
  [ "$(compare -metric AE "$work/seen-masked.png" "$work/$1.png" null: 2>&1 || true)" = "0" ]
}
geometry_is() {  # geometry_is WINDOW X Y WIDTH HEIGHT ("-" for a place not checked)
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  { [ "$2" = - ] || [ "$X,$Y" = "$2,$3" ]; } && [ "${WIDTH}x$HEIGHT" = "$4x$5" ]
}
click_at() { xdotool mousemove "$1" "$2" click 1; }

# Full screen, turned 90: the 320x240 turned screen twice its size is
# 640x480, at (80, 60) on the 800x600 display. Its navigation bar, the
# turned screen's right 26 columns, lies at x 668 to 719.
MASK90="668,60 719,539"
at90() {  # the display point inside upright point X Y
  local p
  p=$(turned90 "$1" "$2")
  echo $((80 + ${p%,*} * 2 + 1)) $((60 + ${p#*,} * 2 + 1))
}
expected full 90 800x600 2 80 60 "$MASK90"
expected full-view 90 800x600 2 80 60 "$MASK90" "$(turned90 "${VIEW[@]}")"
expected full-font-size 90 800x600 2 80 60 "$MASK90" "$(turned90 "${VIEW[@]}")" "$(turned90 "${FONT_SIZE[@]}")"

"$work/install/quillmere" --fullscreen --rotate 90 &
app_pid=$!
wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
wait_until "the window does not cover the 800x600 display" geometry_is "$wid" 0 0 800 600
wait_until "the display does not show the screen turned, twice its size, centred on black" shows full "$MASK90"

click_at $(at90 "${VIEW[@]}")
wait_until "the tap on the turned View did not open its menu" shows full-view "$MASK90"

# Taps on the black border, left and above the screen: were they taken
# as taps beside the menu, they would close it and "Font Size" would not
# be there for the next tap.
click_at 40 300
click_at 400 20
click_at $(at90 "${FONT_SIZE[@]}")
wait_until "Font Size's submenu did not open: a tap on the border reached the reader" shows full-font-size "$MASK90"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# A window of its own at the screen's size, turned 270: 320x240, its
# navigation bar the left 26 columns.
MASK270="0,0 25,239"
expected window 270 320x240 1 0 0 "$MASK270"
expected window-view 270 320x240 1 0 0 "$MASK270" "$(turned270 "${VIEW[@]}")"
"$work/install/quillmere" --rotate 270 --scale 1 &
app_pid=$!
wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
wait_until "the window is not 320x240" geometry_is "$wid" - - 320 240
wait_until "the window does not show the screen turned 270" shows window "$MASK270" "$wid"
p=$(turned270 "${VIEW[@]}")
xdotool mousemove --window "$wid" "${p%,*}" "${p#*,}" click 1
wait_until "the tap on the turned View did not open its menu" shows window-view "$MASK270" "$wid"
echo "PASS"
