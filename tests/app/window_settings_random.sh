#!/usr/bin/env bash
# What a person sees at start, in a real window under Xvfb: a settings file
# the reader cannot understand is said once, in the window, with where the
# old file will be kept; "ok" keeps it there and stores anew. Then random
# order: two starts, three steps each, end at different verses (a generator
# never seeded, or seeded alike, would draw the same).
# Usage: window_settings_random.sh QUILLMERE QUILLMERE_READER WEB_BIBLE.gbd   (inside an X display)
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
cp "$3" "$work/install/web.gbd"
shots="${QM_WINDOW_SHOTS:-$work}"
key() { xdotool key --window "$wid" --delay 50 "$@"; }
RULE=(230 50); RULE_BLUE="00009C"   # the reader's title rule; white in a message

garbage="this is no registry file"
printf '%s\n' "$garbage" >"$QUILLMERE_REGISTRY"
start_reader
wait_until "no message over the reader" is "${RULE[@]}" "FFFFFF"
shot; cp "$work/shot.png" "$shots/not-understood.png"
[ "$(cat "$QUILLMERE_REGISTRY")" = "$garbage" ] || fail "the file was changed by reading it"
key Return                                           # the message's OK
wait_until "the reader is not shown after the message" is "${RULE[@]}" "$RULE_BLUE"
end_reader_with_ok
kept=("$QUILLMERE_REGISTRY".broken-*)
[ "${#kept[@]}" -eq 1 ] && [ -f "${kept[0]}" ] || fail "the old settings file was not kept aside"
[ "$(cat "${kept[0]}")" = "$garbage" ] || fail "the file kept aside is not the old file"
grep -q '^"DBName"="web"' "$QUILLMERE_REGISTRY" || fail "the settings were not stored anew"

ends=()
for run in 1 2; do
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"DBName"="web"\n"Rand"=dword:00000001\n"VerseInx"=dword:00000000\n' \
    >"$QUILLMERE_REGISTRY"
  start_reader
  wait_until "the reader painted no title" is "${RULE[@]}" "$RULE_BLUE"
  key Right Right Right
  end_reader_with_ok
  ends+=("$(stored_verse)")
done
[ "${ends[0]}" -ne 0 ] || fail "random order did not move"
[ "${ends[0]}" -ne "${ends[1]}" ] || fail "two starts drew the same verses (${ends[0]})"
echo "window settings and random order: ok (verses ${ends[*]})"
