#!/usr/bin/env bash
# A person searching the whole World English Bible in a real window, under
# Xvfb: "Action" > "Search...", the phrase typed by tapping the keys of the
# soft keyboard (a capital by Shift), copied to the desktop's clipboard and
# pasted back from it in capitals (Ctrl+A, Ctrl+C, Ctrl+V), "Match Case"
# ticked off, "Search" tapped; then a tap on the fifth hit, and the reader shows that verse
# (stored with "ok", with Match Case kept off). Each step waits for the
# screen to show its outcome (tests/app/window_support.sh).
# Usage: window_search.sh QUILLMERE QUILLMERE_READER QUILLMERE_DB BIBLE.gbd  (inside an X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
cp "$4" "$work/install/web-bible.gbd"   # the only database: the reader opens it

phrase="Living water"
tapped_row=4
# What the rule finds, letter case ignored: the verse behind the row tapped.
expected="$("$3" search "$work/install/web-bible.gbd" "$phrase" | sed -n "$((tapped_row + 1))s/\t.*//p")"
[ -n "$expected" ] || fail "quillmere-db finds fewer than $((tapped_row + 1)) verses"

# The geometry of the device screen (pixels; a dialog unit is 1.75 across,
# 1.625 down). Menu bar: "Action" and its "Search...". Dialog 136: "Search"
# at (97,0) dialog units, "Match Case" at (87,17), the result list at (0,30):
# its rows start 1 pixel inside it, 17 pixels each. The soft keyboard lies from y 214, five rows of 16 pixels.
ACTION=(120 307); SEARCH_ITEM=(135 161)
SEARCH_BUTTON=(205 37); MATCH_CASE=(170 62); TICK=(157 65)  # a pixel of the box's tick
ROWS_TOP=76; ROW=17; ROW_TEXT_X=12
RULE=(230 50); RULE_BLUE="00009C"      # the reader's title rule (white in the dialog)
ENTER_KEY=(234 250); KEY_FACE="FFFFFF"  # beside "Enter" on its key: the panel is up

# Whether some pixel of the row's text is dark: the row is shown.
row_shown() {
  local y=$((ROWS_TOP + $1 * ROW + ROW / 2))
  shot
  [ "$(convert "$work/shot.png" -crop "$((100 * scale))x$((4 * scale))+$((ROW_TEXT_X * scale))+$(((y - 2) * scale))" \
    -colorspace gray -threshold 50% -format "%[fx:minima]" info:)" = "0" ]
}
# The soft keyboard's keys (platform/ui/window/soft_keyboard.cpp): the centre of
# each letter, Space and Shift.
declare -A KEY
row="qwertyuiop"; for i in $(seq 0 9); do KEY[${row:$i:1}]="$((i * 16 + 8)) 238"; done
row="asdfghjkl"; for i in $(seq 0 8); do KEY[${row:$i:1}]="$((32 + i * 16 + 8)) 254"; done
row="zxcvbnm"; for i in $(seq 0 6); do KEY[${row:$i:1}]="$((40 + i * 16 + 8)) 270"; done
KEY[" "]="108 286"; KEY[Shift]="20 270"
type_on_keyboard() {
  local text="$1" i c
  for ((i = 0; i < ${#text}; i++)); do
    c="${text:$i:1}"
    if [[ "$c" =~ [A-Z] ]]; then
      tap ${KEY[Shift]}
      c="${c,,}"
    fi
    [ -n "${KEY[$c]:-}" ] || fail "no key for '$c'"
    tap ${KEY[$c]}
  done
}

start_reader
wait_until "the reader painted no title" is "${RULE[@]}" "$RULE_BLUE"

tap "${ACTION[@]}"
wait_until "Action did not open" is "${SEARCH_ITEM[@]}" "FFFFFF"
tap "${SEARCH_ITEM[@]}"
wait_until "the Search did not open with the soft keyboard" is "${ENTER_KEY[@]}" "$KEY_FACE"

wait_until "Match Case was not on at the start" is "${TICK[@]}" "000000"
type_on_keyboard "$phrase"

# The phrase copied goes to the desktop's clipboard; what another program
# put there is pasted: in capitals the text, and the caret after it, reach
# further right than the selected phrase did.
xdotool key --window "$wid" ctrl+a ctrl+c
copied() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$phrase" ]; }
wait_until "Ctrl+A, Ctrl+C did not put the phrase on the desktop's clipboard" copied
ink_right() {  # the rightmost dark pixel of the phrase box's text
  shot
  convert "$work/shot.png" -sample "$((100 / scale))%" -crop 145x14+2+31 +repage -colorspace gray \
    -threshold 50% txt:- | awk -F'[,:]' '/#000000|black/ && $1 > m { m = $1 } END { print m + 0 }'
}
selected_end="$(ink_right)"
printf '%s' "${phrase^^}" | xclip -i -selection clipboard -loops 1
xdotool key --window "$wid" ctrl+a ctrl+v
pasted() { [ "$(ink_right)" -gt $((selected_end + 8)) ]; }
wait_until "Ctrl+V did not paste the desktop's clipboard" pasted
echo "phrase box: selected to $selected_end, pasted to $(ink_right)" >&2

tap "${MATCH_CASE[@]}"
wait_until "the Match Case box kept its tick" is "${TICK[@]}" "FFFFFF"
tap "${SEARCH_BUTTON[@]}"
wait_until "the search showed fewer than $((tapped_row + 1)) rows" row_shown "$tapped_row"
tap "$ROW_TEXT_X" $((ROWS_TOP + tapped_row * ROW + ROW / 2))
wait_until "the tap on a hit did not close the Search" is "${RULE[@]}" "$RULE_BLUE"

end_reader_with_ok
stored="$(stored_verse)"
[ "$stored" -eq "$expected" ] || fail "the reader shows verse $stored, not $expected"
grep -q '^"MatchCase"=dword:00000000' "$QUILLMERE_REGISTRY" || fail "Match Case was not kept off"
echo "window search: ok (\"$phrase\", row $tapped_row, verse $expected)"
