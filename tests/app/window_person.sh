#!/usr/bin/env bash
# A person using the reader in a real window, under Xvfb: tap the
# lower half, press the arrow keys, choose "View" > "Font Size" > "Large",
# press "ok"; then start again and find the same view.
# Usage: window_person.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB   (inside an X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"

# The install folder holds one database of a few verses.
app="$work/install/quillmere"
{
  printf 'Psalm 23:1\tYahweh is my shepherd: I shall lack nothing.\n'
  printf 'Psalm 23:2\tHe makes me lie down in green pastures. He leads me beside still waters.\n'
  printf 'Psalm 23:3\tHe restores my soul. He guides me in the paths of righteousness for his name\xe2\x80\x99s sake.\n'
  printf 'Psalm 23:4\tEven though I walk through the valley of the shadow of death, I will fear no evil, for you are with me. Your rod and your staff, they comfort me.\n'
  printf 'Psalm 23:5\tYou prepare a table before me in the presence of my enemies. You anoint my head with oil. My cup runs over.\n'
} >"$work/psalm.txt"
"$3" build "$work/psalm.txt" "$work/install/psalm.gbd" >/dev/null

# Where the menu's items are on this screen (device pixels).
VIEW_X=70
FONT_SIZE_X=90
FONT_SIZE_Y=187
LARGE_X=192
LARGE_Y=187

key() { xdotool key --window "$wid" "$@"; }

# What the work area must show for a stored view: the reader started
# without a window on settings that hold it. VerseInx and Size (in hex).
expected() {  # expected NAME VERSE_INDEX SIZE
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"Size"=dword:%s\n"FontName"="Courier New"\n"VerseInx"=dword:%08x\n"DBName"="psalm"\n' \
    "$3" "$2" >"$work/$1.reg"
  QUILLMERE_REGISTRY="$work/$1.reg" "$app" --scale "$scale" --screenshot "$work/$1.png" || fail "no picture of $1"
  work_area "$work/$1.png" "$work/$1-area.png"
}
# Waits until the window shows the expected work area: the reader has then
# handled everything sent to it before. The test's time limit is the clock.
wait_for_view() {  # wait_for_view NAME
  echo "waiting for the window to show $1"
  while :; do
    kill -0 "$app_pid" 2>/dev/null || fail "the reader ended while waiting for $1"
    import -window "$wid" "$work/window.png" 2>/dev/null && work_area "$work/window.png" "$work/window-area.png" &&
      same "$work/window-area.png" "$work/$1-area.png" && return 0
    sleep 0.05
  done
}

expected start 0 fffffff0   # verse 0 at the first-start size, -16
expected moved 2 fffffff0   # verse 2
expected large 2 ffffffec   # verse 2 at "Large", -20
same "$work/start-area.png" "$work/moved-area.png" && fail "verses 0 and 2 look the same"
same "$work/moved-area.png" "$work/large-area.png" && fail "Large looks as Normal does"

"$app" --scale "$scale" &
app_pid=$!
wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
wait_for_view start

tap 120 "$((26 + 200))"                  # the lower half: the next verse
key Right Right Left Down Up              # next, next, previous, scroll down and up
wait_for_view moved

tap "$VIEW_X" 307                         # "View" in the menu bar
tap "$FONT_SIZE_X" "$FONT_SIZE_Y"         # "Font Size"
tap "$LARGE_X" "$LARGE_Y"                 # "Large"
wait_for_view large

tap 225 13                                # "ok" in the navigation bar
echo "waiting for the reader to end after ok"
wait "$app_pid" || fail "the reader ended with an error"
app_pid=""
grep -q '"Size"=dword:ffffffec' "$QUILLMERE_REGISTRY" || fail "Large was not stored"
grep -q '"VerseInx"=dword:00000002' "$QUILLMERE_REGISTRY" || fail "the verse was not stored"

# Started again, the reader shows what was there at ok.
"$app" --scale "$scale" --screenshot "$work/again.png"
work_area "$work/again.png" "$work/again-area.png"
same "$work/large-area.png" "$work/again-area.png" || fail "the restart looks different"
echo "window: ok"
