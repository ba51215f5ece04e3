#!/usr/bin/env bash
# The reader in a real window at every scale, under Xvfb at 1600x2000: the
# window is the screen N times as large and shows what --screenshot draws at
# --scale N; a tap on "View" opens its menu and a tap on "Font Size" its
# submenu, at the same screen points at every scale. Without --scale the
# window is the largest that fits 85% of the display's height: 5 times.
# Each step waits for the display to show its outcome.
# Usage: window_scales.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB  (inside a 1600x2000 X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
printf 'Psalm 23:1\tYahweh is my shepherd: I shall lack nothing.\n' >"$work/psalm.txt"
"$3" build "$work/psalm.txt" "$work/install/psalm.gbd" >/dev/null
reader="$work/install/quillmere-reader"

VIEW=(70 307); FONT_SIZE=(90 187)

# The reader's own picture at the scale, its navigation bar (whose clock
# moves on) painted over, as in every look at the window.
mask() { echo "0,0 $((240 * scale - 1)),$((26 * scale - 1))"; }
expected() {  # expected NAME [TAP...]
  local name=$1 taps=()
  shift
  for t in "$@"; do taps+=(--tap "$t"); done
  "$reader" --clock 09:41 --scale "$scale" "${taps[@]}" --screenshot "$work/$name-screen.png" ||
    fail "no screenshot for $name at scale $scale"
  convert "$work/$name-screen.png" -fill black -draw "rectangle $(mask)" "$work/$name.png"
}
shows() {  # shows NAME
  import -window "$wid" "$work/seen.png" 2>/dev/null || return 1
  convert "$work/seen.png" -fill black -draw "rectangle $(mask)" "$work/seen-masked.png"
  same "$work/seen-masked.png" "$work/$1.png"
}
size_is() {  # size_is WIDTH HEIGHT
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "${WIDTH}x$HEIGHT" = "$1x$2" ]
}
# The middle of the screen pixel X Y in the window.
tap_middle() { xdotool mousemove --window "$wid" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) click 1; }

for scale in 1 2 3 4 5 6; do
  expected start
  expected view "${VIEW[0]},${VIEW[1]}"
  expected font-size "${VIEW[0]},${VIEW[1]}" "${FONT_SIZE[0]},${FONT_SIZE[1]}"
  "$work/install/quillmere" --scale "$scale" &
  app_pid=$!
  wid="$(find_window "$app_pid")" || fail "the reader ended without a window at scale $scale"
  wait_until "the window is not $((240 * scale))x$((320 * scale)) at scale $scale" size_is $((240 * scale)) $((320 * scale))
  wait_until "the window does not show the screen drawn at scale $scale" shows start
  tap_middle "${VIEW[@]}"
  wait_until "the tap on View did not open its menu at scale $scale" shows view
  tap_middle "${FONT_SIZE[@]}"
  wait_until "the tap on Font Size did not open its submenu at scale $scale" shows font-size
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
done

# No scale asked: 5 times (1600 of the display's 2000 rows; 6 times would
# take 1920, more than 85% of them).
scale=5
expected start
"$work/install/quillmere" &
app_pid=$!
wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
wait_until "the window without --scale is not 1200x1600" size_is 1200 1600
wait_until "the window without --scale does not show the screen drawn at 5 times" shows start
echo "PASS"
