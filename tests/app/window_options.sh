#!/usr/bin/env bash
# A person changing the options in a real window, under Xvfb: "Options..."
# from the menu, another face from the face box's list, size 14 by keys,
# the "Background" tab and the second picture, "OK"; then "Select Bible",
# the other database, "OK"; "ok" to leave. The reader started again looks
# as the window did. Each step waits for what it should show on the screen.
# Usage: window_options.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB   (inside an X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"

# The install folder holds two databases; "psalm" is the stored one.
app="$work/install/quillmere"
{
  printf 'Psalm 23:1\tYahweh is my shepherd: I shall lack nothing.\n'
  printf 'Psalm 23:2\tHe makes me lie down in green pastures. He leads me beside still waters.\n'
} >"$work/psalm.txt"
{
  printf 'Proverbs 3:5\tTrust in Yahweh with all your heart, and don\xe2\x80\x99t lean on your own understanding.\n'
  printf 'Proverbs 3:6\tIn all your ways acknowledge him, and he will make your paths straight.\n'
} >"$work/proverbs.txt"
"$3" build "$work/psalm.txt" "$work/install/psalm.gbd" >/dev/null
"$3" build "$work/proverbs.txt" "$work/install/proverbs.gbd" >/dev/null
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"DBName"="psalm"\n' \
  >"$QUILLMERE_REGISTRY"

key() { xdotool key --window "$wid" --delay 50 "$@"; }
shot() { import -window "$wid" "$1"; }
# The colour of a device pixel in a fresh screenshot.
pixel() {
  shot "$work/probe.png"
  convert "$work/probe.png" -format "%[pixel:p{$(($1 * scale)),$(($2 * scale))}]" info:
}
# The title bar of a window screenshot.
title_bar() { convert "$1" -crop "$((240 * scale))x$((22 * scale))+0+$((26 * scale))" +repage "$2"; }

TAB_STRIP="srgb(232,234,238)"     # left of the sheet's first tab
LIST_FRAME="srgb(96,100,110)"     # the frame of an open list
WHITE="srgb(255,255,255)"

"$app" --scale "$scale" &
app_pid=$!
wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
wait_until "the reader painted no verse" is_not 120 150 "srgb(0,0,0)"
shot "$work/start.png"

key F10 Down Return                                  # "Bible" > "Options..."
wait_until "no options sheet" is 0 280 "$TAB_STRIP"
tap 90 60                                            # the face box opens its list
wait_until "the face list did not open" is 201 80 "$LIST_FRAME"
tap 90 127                                           # the fourth face
wait_until "the face list did not close" is 201 80 "$WHITE"
key Tab Tab Down                                     # the size box: 12 to 14
tap 96 283                                           # the "Background" tab
wait_until "no preview" is_not 110 186 "$WHITE"
before="$(pixel 110 186)"
key Down                                             # "Image 1" to "Image 2"
wait_until "the preview did not change" is_not 110 186 "$before"
tap 80 307                                           # "OK" in the menu bar
wait_until "the sheet did not close" is_not 0 280 "$TAB_STRIP"
shot "$work/options.png"
work_area "$work/start.png" "$work/start-area.png"
work_area "$work/options.png" "$work/options-area.png"
same "$work/start-area.png" "$work/options-area.png" && fail "the options changed nothing"

key F10 Right Down Down Down Return                  # "View" > "Select Bible"
wait_until "no Database page" is 0 280 "$TAB_STRIP"
tap 60 59                                            # "proverbs", the first entry
tap 80 307                                           # "OK"
wait_until "the sheet did not close" is_not 0 280 "$TAB_STRIP"
shot "$work/select.png"
title_bar "$work/options.png" "$work/options-title.png"
title_bar "$work/select.png" "$work/select-title.png"
same "$work/options-title.png" "$work/select-title.png" && fail "the title still names the old database"

tap 225 13                                           # "ok" in the navigation bar
echo "waiting for the reader to end after ok"
wait "$app_pid" || fail "the reader ended with an error"
app_pid=""
grep -q '"DBName"="proverbs"' "$QUILLMERE_REGISTRY" || fail "the database chosen was not stored"
grep -q '"Size"=dword:ffffffed' "$QUILLMERE_REGISTRY" || fail "size 14 (-19) was not stored"
grep -q '"BgImage"=dword:00000001' "$QUILLMERE_REGISTRY" || fail "the second picture was not stored"
grep -q '"FontName"="Courier New"' "$QUILLMERE_REGISTRY" && fail "the face chosen was not stored"

# Started again, the reader shows what the window showed.
"$app" --scale "$scale" --screenshot "$work/again.png"
work_area "$work/again.png" "$work/again-area.png"
work_area "$work/select.png" "$work/select-area.png"
same "$work/select-area.png" "$work/again-area.png" || fail "the restart looks different"
echo "window options: ok"
