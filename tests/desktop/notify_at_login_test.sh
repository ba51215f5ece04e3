#!/usr/bin/env bash
# The day's verse at login, switched on and off as a person does: on the
# command line, twice each way (the entry appears once and goes; a valid
# desktop entry that runs --notify), then from the reader's own Action menu,
# which writes the same entry.
# Usage: notify_at_login_test.sh BUILD_DIR   (on an X display of its own)
set -euo pipefail
build="$(cd "$1" && pwd)"
. "$(dirname "$0")/../app/window_support.sh" "$build/quillmere" "$build/quillmere-reader"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
entry="$XDG_CONFIG_HOME/autostart/quillmere-notify.desktop"
app="$work/install/quillmere"

switch() {  # switch on|off EXPECTED-WORDS
  said="$("$app" --notify-at-login "$1")" || fail "--notify-at-login $1 failed: $said"
  grep -q "$2" <<<"$said" || fail "--notify-at-login $1 said: $said"
}
switch on "will be shown at every login: wrote $entry"
cp "$entry" "$work/first.desktop"
switch on "is already shown at every login"
cmp -s "$entry" "$work/first.desktop" || fail "a second 'on' changed the entry"
[ "$(ls "$XDG_CONFIG_HOME/autostart")" = quillmere-notify.desktop ] || fail "autostart holds $(ls "$XDG_CONFIG_HOME/autostart")"
desktop-file-validate "$entry" || fail "the login entry is not valid"
# The program is not on the PATH here: the entry names it by its path.
grep -qx "Exec=\"$app\" --notify" "$entry" || fail "the entry runs $(grep '^Exec=' "$entry")"
switch off "no longer be shown at login: removed $entry"
[ ! -e "$entry" ] || fail "'off' left the entry"
switch off "there is nothing to remove"
# On the PATH, by its name.
PATH="$work/install:$PATH" "$app" --notify-at-login on >/dev/null
grep -qx "Exec=quillmere --notify" "$entry" || fail "the entry runs $(grep '^Exec=' "$entry")"
"$app" --notify-at-login off >/dev/null
status=0
"$app" --notify-at-login maybe 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "--notify-at-login maybe ended with $status"

# The reader's own control: Action, then "Today's Verse at Login", the
# popup's last item (screen points).
ACTION_X=120
ITEM_X=150
ITEM_Y=281
menu_open() { is 230 "$ITEM_Y" FFFFFF; }
choose_item() {
  tap "$ACTION_X" 307
  wait_until "the Action menu did not open" menu_open
  tap "$ITEM_X" "$ITEM_Y"
}
start_reader
menu_open && fail "the check for the open menu would prove nothing"
choose_item
wait_until "the menu item wrote no entry" test -e "$entry"
cmp -s "$entry" "$work/first.desktop" || fail "the reader wrote another entry than the command line: $(cat "$entry")"
choose_item
wait_until "the menu item did not remove the entry" test ! -e "$entry"
echo "notify at login: on and off from the command line and from the reader's menu"
