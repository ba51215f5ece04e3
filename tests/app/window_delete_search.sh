#!/usr/bin/env bash
# A person deleting a database and searching another, in a real window under
# Xvfb: "Select Bible", the second entry, "Delete" (twice: the second press
# deletes nothing more), then the damaged entry and "OK": a message names it
# and the reader stays. Then the Search: the Range box set to the Greek
# database, "wept", a tap on the hit while the settings cannot be written: a
# message says "Match Case" was not stored, and the reader shows that
# database's verse.
# The deleted file lies in the Trash with its ".trashinfo".
# Usage: window_delete_search.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB   (inside an X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
cp "$(dirname "$2")/modules/quillmere-trash.so" "$work/install/modules/"
# A Trash of the test's own, on the install folder's file system.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
mkdir -p "$XDG_DATA_HOME"
shots="${QM_WINDOW_SHOTS:-$work}"

printf 'Psalm 23:1\tYahweh is my shepherd: I shall lack nothing.\n' >"$work/psalm.txt"
printf 'Proverbs 3:5\tTrust in Yahweh with all your heart.\n' >"$work/proverbs.txt"
printf 'John 11:35\tJesus wept.\nJohn 11:36\tThe Jews therefore said, See how he loved him!\n' >"$work/greek.txt"
"$3" build "$work/psalm.txt" "$work/install/psalm.gbd" >/dev/null
"$3" build "$work/proverbs.txt" "$work/install/proverbs.gbd" >/dev/null
"$3" build "$work/greek.txt" "$work/install/ελληνικά.gbd" >/dev/null
printf 'not a database at all' >"$work/install/broken.gbd"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"DBName"="psalm"\n' \
  >"$QUILLMERE_REGISTRY"

key() { xdotool key --window "$wid" --delay 50 "$@"; }
RULE=(230 50); RULE_BLUE="00009C"   # the reader's title rule
TAB_STRIP=(0 280); TAB_GREY="E8EAEE"
# Whether the row at device y shows dark text.
row_text() {
  shot
  [ "$(convert "$work/shot.png" -crop "$((100 * scale))x$((4 * scale))+$((12 * scale))+$((($1 - 2) * scale))" \
    -colorspace gray -threshold 50% -format "%[fx:minima]" info:)" = "0" ]
}
title() { shot; convert "$work/shot.png" -sample "$((100 / scale))%" -crop 240x22+0+26 +repage "$1"; }

start_reader
wait_until "the reader painted no title" is "${RULE[@]}" "$RULE_BLUE"
title "$work/psalm-title.png"

key F10 Right Down Down Down Return                  # "View" > "Select Bible"
wait_until "no Database page" is "${TAB_STRIP[@]}" "$TAB_GREY"
# broken, proverbs, psalm, ελληνικά: the second entry, then "Delete" twice.
key Home Down Tab space
wait_until "proverbs.gbd did not go to the Trash" test -f "$HOME/data/Trash/files/proverbs.gbd"
key space                                            # deletes nothing more: nothing is selected
[ ! -e "$work/install/proverbs.gbd" ] || fail "proverbs.gbd is still in the install folder"
grep -q "^Path=$work/install/proverbs.gbd\$" "$HOME/data/Trash/info/proverbs.gbd.trashinfo" ||
  fail "no .trashinfo says where proverbs.gbd was"

key shift+Tab Home                                   # the damaged file
tap 80 307                                           # "OK"
wait_until "no message over the sheet" is_not "${TAB_STRIP[@]}" "$TAB_GREY"
# The keys before it have been handled by now.
[ -f "$work/install/psalm.gbd" ] || fail "a second press deleted psalm"
[ -f "$work/install/ελληνικά.gbd" ] || fail "a second press deleted a database"
[ "$(ls "$HOME/data/Trash/files")" = "proverbs.gbd" ] || fail "the Trash holds more than proverbs.gbd"
keep_screen
cp "$work/shot.png" "$shots/not-opened.png"
key Return                                           # the message's OK
wait_until "the reader is back" is "${RULE[@]}" "$RULE_BLUE"
title "$work/after-title.png"
same "$work/psalm-title.png" "$work/after-title.png" || fail "the reader left psalm"

tap 120 307                                          # "Action"
wait_until "Action did not open" is 135 161 "FFFFFF"
tap 135 161                                          # "Search..."
wait_until "the Search did not open" is_not "${RULE[@]}" "$RULE_BLUE"
RANGE_ARROW=(141 60); GREEK_ENTRY=(70 111); LIST_FRAME_AT=(47 119)
tap "${RANGE_ARROW[@]}"                              # the Range box's list: BROKEN, PSALM, ΕΛΛΗΝΙΚΆ
wait_until "the Range box's list did not open" is_not "${LIST_FRAME_AT[@]}" "FFFFFF"
shot; cp "$work/shot.png" "$shots/range.png"
tap "${GREEK_ENTRY[@]}"
wait_until "the Range box's list did not close" is "${LIST_FRAME_AT[@]}" "FFFFFF"
tap 60 37                                            # the phrase box
xdotool type --window "$wid" --delay 50 "wept"
key Return
wait_until "no hit in the Greek database" row_text 84
shot; cp "$work/shot.png" "$shots/search.png"
# "Match Case" cannot be stored: a folder where the settings file belongs.
mv "$QUILLMERE_REGISTRY" "$work/registry.kept"
mkdir "$QUILLMERE_REGISTRY"
tap 12 84                                            # the hit
wait_until "no message that Match Case was not stored" is 0 150 "FFFFFF"  # the rows' frame in the Search
shot; cp "$work/shot.png" "$shots/not-stored.png"
key Return                                           # the message's OK
wait_until "the hit was not shown after the message" is "${RULE[@]}" "$RULE_BLUE"
rmdir "$QUILLMERE_REGISTRY"
mv "$work/registry.kept" "$QUILLMERE_REGISTRY"
shot; cp "$work/shot.png" "$shots/greek.png"
end_reader_with_ok
grep -q '^"DBName"="ελληνικά"' "$QUILLMERE_REGISTRY" || fail "the reader did not switch to the Greek database"
[ "$(stored_verse)" -eq 0 ] || fail "the reader does not show the verse tapped"
echo "window delete and search: ok"
