#!/usr/bin/env bash
# "Add Bible..." as a person uses it on an install made by `make install`
# (DESTDIR), as an unprivileged user (uid 65534) with a home of their own,
# in a real window under Xvfb: the SWORD modules of a scratch folder are
# listed; an import of the KJV module is cancelled and leaves no file; the
# whole KJV is then added with the progress bar seen moving (two pictures of
# it that differ), "Read it now?" is answered yes and the reader shows it;
# "ok" stores it as the database read. Select Bible then lists it among the
# installed ones, and Delete on an installed one changes nothing.
# Usage: add_bible_window_test.sh BUILD_FOLDER   (inside an X display)
set -euo pipefail
build=$1
here=$(dirname "$0")
. "$here/../support/find_window.sh"
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scale=2
user=65534

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr/local >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
prefix="$work/stage/usr/local"

# The user's home, and a SWORD folder holding the machine's KJV module.
chmod 755 "$work"
mkdir -p "$work/home" "$work/sword/mods.d" "$work/shots"
ln -s /usr/share/sword/modules "$work/sword/modules"
cp /usr/share/sword/mods.d/engKJV2006eb.conf "$work/sword/mods.d/"
chown -R "$user:$user" "$work/home" "$work/shots"
databases="$work/home/.local/share/quillmere/databases"

as_user() {
  setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$work/home" SWORD_PATH="$work/sword" "$@"
}
# The same in place of the shell that runs it (started with &, its process
# id is the program's).
exec_as_user() {
  exec setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$work/home" SWORD_PATH="$work/sword" "$@"
}
shot() { as_user import -window "$wid" "$1"; }
# The colour of a device pixel of a picture, as RRGGBB.
pixel_of() { convert "$1" -format "%[hex:p{$(($2 * scale)),$(($3 * scale))}]" info: | cut -c1-6; }
pixel() { shot "$work/shots/probe.png"; pixel_of "$work/shots/probe.png" "$1" "$2"; }
wait_until() {
  local what="$1"
  shift
  echo "waiting, or else: $what"
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || fail "the reader ended: $what"
    sleep 0.05
  done
}
is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
at() { echo mousemove --window "$wid" $(($1 * scale + 1)) $(($2 * scale + 1)); }
tap() { xdotool $(at "$1" "$2") click 1; }
key() { xdotool key --window "$wid" --delay 50 "$@"; }

HIGHLIGHT=103478   # a chosen row, the bar's fill
WHITE=FFFFFF
# Screen points of the dialog (client y + 26): the first row of the list
# (grey when chosen and the list has not the focus),
# "Add", "Cancel" and the left end of the progress bar's fill.
ROW=(120 72)
ADD=(60 248)
CANCEL=(178 248)
BAR=(9 272)
ADD_FACE=(20 240)
BUTTON_FACE=F0F0F0

exec_as_user "$prefix/bin/quillmere" --scale "$scale" &
pid=$!
wid="$(find_window "$pid")" || fail "the reader ended without a window"
wait_until "the navigation bar was not painted" is 5 5 "$HIGHLIGHT"

key F10 Down Down Down Down Down Return              # "Bible" > "Add Bible..."
wait_until "the KJV module was not listed and chosen" is_not "${ROW[@]}" "$WHITE"
shot "$work/shots/dialog.png"

# A cancel as soon as the bar moves: no file, no temporary.
tap "${ADD[@]}"
wait_until "the import did not start moving the bar" is "${BAR[@]}" "$HIGHLIGHT"
tap "${CANCEL[@]}"
wait_until "the cancel did not empty the bar" is "${BAR[@]}" "$WHITE"
shot "$work/shots/cancelled.png"
[ -z "$(ls -A "$databases" 2>/dev/null)" ] || fail "the cancelled import left $(ls -A "$databases")"

# The whole Bible, pictures of the bar taken while it fills.
tap "${ADD[@]}"
n=0
while [ ! -e "$databases/engkjv2006eb.gbd" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the reader ended during the import"
  shot "$work/shots/bar-$n.png"
  n=$((n + 1))
done
echo "$n pictures taken during the import"
filled=()
for ((i = 0; i < n; i++)); do
  p="$work/shots/bar-$i.png"
  [ "$(pixel_of "$p" "${BAR[@]}")" = "$HIGHLIGHT" ] || continue
  convert "$p" -crop "$((226 * scale))x$((8 * scale))+$((7 * scale))+$((268 * scale))" +repage "$work/shots/crop-$i.png"
  filled+=("$work/shots/crop-$i.png")
done
[ "${#filled[@]}" -ge 2 ] || fail "the bar was seen filled in ${#filled[@]} of $n pictures"
first="${filled[0]}"
last="${filled[${#filled[@]} - 1]}"
[ "$(compare -metric AE "$first" "$last" null: 2>&1 || true)" != "0" ] || fail "the bar did not move"

# "Read it now?" covers the dialog's buttons; its "Yes", first in the menu
# bar, switches the reader to the new Bible.
wait_until "the dialog did not ask to read it" is_not "${ADD_FACE[@]}" "$BUTTON_FACE"
shot "$work/shots/ask.png"
tap 12 307
wait_until "the reader did not come back" is_not 120 150 "$WHITE"
shot "$work/shots/reading.png"
tap 225 13                                            # "ok" stores the database read
wait "$pid" || fail "the reader ended with an error"
pid=
grep -q '"DBName"="engkjv2006eb"' "$work/home/.config/quillmere/registry.reg" ||
  fail "the added Bible is not the one read: $(grep DBName "$work/home/.config/quillmere/registry.reg")"
[ "$(stat -c %u "$databases/engkjv2006eb.gbd")" = "$user" ] || fail "the database does not belong to the user"

# Select Bible lists the user's Bible first among the installed ones, in
# name order, chosen as the one read. Delete on an installed one ("kjv",
# the next row) says that only an administrator can remove it, and
# nothing is removed.
exec_as_user "$prefix/bin/quillmere" --scale "$scale" &
pid=$!
wid="$(find_window "$pid")" || fail "the reader ended without a window"
wait_until "the navigation bar was not painted" is 5 5 "$HIGHLIGHT"
LIST_ROW=(60 58)   # the first row of the Database page's list; 16 points a row
DELETE=(196 209)
key F10 Right Down Down Down Return                  # "View" > "Select Bible"
wait_until "the user's Bible is not the first row, chosen" is "${LIST_ROW[@]}" "$HIGHLIGHT"
shot "$work/shots/select-bible.png"
tap "${LIST_ROW[0]}" $((LIST_ROW[1] + 16))           # "kjv"
wait_until "kjv was not chosen" is "${LIST_ROW[0]}" $((LIST_ROW[1] + 16)) "$HIGHLIGHT"
tap "${DELETE[@]}"
wait_until "no message came" is "${DELETE[@]}" "$WHITE"
shot "$work/shots/delete-installed.png"
[ -f "$prefix/lib/quillmere/kjv.gbd" ] || fail "the installed kjv was removed"
tap 12 307                                            # the message's "OK"
wait_until "the Database page did not come back" is_not "${DELETE[@]}" "$WHITE"
[ -f "$prefix/lib/quillmere/kjv.gbd" ] || fail "the installed kjv was removed"
tap 25 307                                            # the sheet's "Cancel"
wait_until "the reader did not come back" is_not 120 150 "$WHITE"
tap 225 13
wait "$pid" || fail "the reader ended with an error"
pid=
echo "PASS"
