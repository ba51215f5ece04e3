#!/usr/bin/env bash
# "quillmere --notify" against a real notification service, dunst, on a
# session bus of its own (dbus-run-session) and an X display of its own
# (with_xvfb.sh): the day's verse shown, read back from dunst's history;
# closed, expired or with the service gone, the process ends with 0; "Read" clicked, the reader opens on the
# day's verse; a verse with <, & and a quote comes through as text; with no
# service, status 3 and the verse printed.
# Usage: notify_test.sh BUILD_DIR
set -euo pipefail
if [ "${1:-}" != --on-bus ]; then exec dbus-run-session -- bash "$0" --on-bus "$@"; fi
shift
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/find_window.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QUILLMERE_REGISTRY="$work/registry.reg" QUILLMERE_SYSTEM_DIR="$work/system"
mkdir -p "$HOME" "$work/install/modules"
# The programs in an install folder of their own, with one database.
cp "$build/quillmere" "$build/quillmere-reader" "$work/install/"
cp "$build/modules/quillmere-sdl.so" "$build/modules/quillmere-notify.so" "$work/install/modules/"
app="$work/install/quillmere"
reader="$work/install/quillmere-reader"

# A year of daily verses whose words carry markup's own characters; the
# verse kept is the first, not the day's.
awk -F'\t' '{ print $1 "\t<b>Fish & chips</b>, said \"the cook\": " $2 }' "$here/../../data/kjv-daily.txt" \
  >"$work/markup.txt"
"$build/quillmere-db" build "$work/markup.txt" "$work/install/markup.gbd" >/dev/null
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"DBName"="markup"\n"VerseInx"=dword:00000000\n' \
  >"$QUILLMERE_REGISTRY"
today="$("$app" --today)"
title="$(sed -n 1p <<<"$today")"
words="$(sed -n 2p <<<"$today")"
[[ "$title" == "(MARKUP) "* && "$words" == '<b>Fish & chips</b>, said "the cook": '* ]] || fail "not the fixture's verse: $today"

# No service on the bus: a bus of its own with no service to start.
# The system's session bus, without the folders its services start from.
grep -v -e '<standard_session_servicedirs' -e '<servicedir' /usr/share/dbus-1/session.conf >"$work/bare-bus.conf"
for bus in none bare; do
  status=0
  if [ "$bus" = none ]; then
    env -u DISPLAY DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$app" --notify \
      >"$work/printed.txt" 2>"$work/said.txt" || status=$?
  else
    # (The bus's own remarks stay apart from what the program says.)
    dbus-run-session --config-file="$work/bare-bus.conf" -- sh -c 'exec "$1" --notify 2>"$2"' sh "$app" "$work/said.txt" \
      >"$work/printed.txt" 2>/dev/null || status=$?
  fi
  [ "$status" = 3 ] || fail "with $bus bus, --notify ended with $status: $(cat "$work/said.txt")"
  [ "$(wc -l <"$work/said.txt")" = 1 ] && grep -q "cannot be shown as a notification" "$work/said.txt" ||
    fail "with $bus bus, not one clear line: $(cat "$work/said.txt")"
  [ "$(cat "$work/printed.txt")" = "$today" ] || fail "with $bus bus, printed $(cat "$work/printed.txt")"
done

# The service: dunst, started here with settings of the test's own. A click
# acts, as most desktops' notifications do; nothing expires by itself.
cat >"$work/dunstrc" <<'CONF'
[global]
    mouse_left_click = do_action, close_current
[urgency_normal]
    timeout = 0
CONF
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
pids+=($!)
gdbus wait --session --timeout 60 org.freedesktop.Notifications || fail "dunst did not start: $(cat "$work/dunst.log")"

# Waits until dunst shows `count` notifications.
wait_displayed() {
  until [ "$(dunstctl count displayed)" = "$1" ]; do
    kill -0 "$2" 2>/dev/null || fail "--notify ended before its notification was shown"
    sleep 0.05
  done
}

# Shown, read back, closed: the process ends with 0.
"$app" --notify >"$work/out.txt" 2>&1 &
notify=$!
pids+=("$notify")
wait_displayed 1 "$notify"
dunstctl close
status=0
wait "$notify" || status=$?
[ "$status" = 0 ] || fail "--notify ended with $status after its notification was closed: $(cat "$work/out.txt")"
history="$(dunstctl history)"
printf '%s' "$history" >"$work/history.json"
python3 - "$work/history.json" "$title" "$words" <<'PY' || fail "dunst's history does not hold the day's verse: $history"
import json, sys
import xml.etree.ElementTree as ET
history, title, words = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
shown = history["data"][0][0]
assert shown["summary"]["data"] == title, shown["summary"]
assert shown["appname"]["data"] == "Quillmere", shown["appname"]
# The service reads the body as markup: read so, it is the words themselves.
body = ET.fromstring("<markup>" + shown["body"]["data"] + "</markup>")
assert "".join(body.itertext()) == words and len(body) == 0, shown["body"]
PY

# "Read" clicked: the notification goes, and the reader opens on the day's verse.
"$app" --notify >"$work/out.txt" 2>&1 &
notify=$!
pids+=("$notify")
wait_displayed 1 "$notify"
bubble="$(xdotool search --class Dunst | head -n1)"
[ -n "$bubble" ] || fail "no window of dunst's"
eval "$(xdotool getwindowgeometry --shell "$bubble")"
xdotool mousemove --window "$bubble" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
window="$(find_window "$notify")" || fail "\"Read\" opened no reader: $(cat "$work/out.txt")"
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 240))
# The window as shown against the reader painting the day's verse, and not
# the verse kept (which the same reader shows without --read-today).
import -window "$window" "$work/window.png"
"$reader" --scale "$scale" --read-today --screenshot "$work/today.png"
"$reader" --scale "$scale" --screenshot "$work/kept.png"
area="$((240 * scale))x$((268 * scale))+0+$((26 * scale))"
for shot in window today kept; do convert "$work/$shot.png" -crop "$area" +repage "$work/$shot-area.png"; done
[ "$(compare -metric AE "$work/today-area.png" "$work/kept-area.png" null: 2>&1 || true)" != 0 ] ||
  fail "the day's verse and the verse kept look alike: the check would prove nothing"
[ "$(compare -metric AE "$work/window-area.png" "$work/today-area.png" null: 2>&1 || true)" = 0 ] ||
  fail "the reader opened by \"Read\" does not show the day's verse"
[ "$(dunstctl count displayed)" = 0 ] || fail "the notification stayed after \"Read\""
kill -TERM "$notify"
wait "$notify" || true

# The service goes while the notification is up: nothing more can come, and
# the process ends with 0.
"$app" --notify >"$work/out.txt" 2>&1 &
notify=$!
pids+=("$notify")
wait_displayed 1 "$notify"
kill "${pids[0]}"
status=0
wait "$notify" || status=$?
[ "$status" = 0 ] || fail "--notify ended with $status when the service left: $(cat "$work/out.txt")"

# A notification that expires ends the process with 0 too.
printf '[urgency_normal]\n    timeout = 1\n' >"$work/dunstrc"
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
pids+=($!)
gdbus wait --session --timeout 60 org.freedesktop.Notifications || fail "dunst did not start again"
status=0
"$app" --notify >"$work/out.txt" 2>&1 || status=$?
[ "$status" = 0 ] || fail "--notify ended with $status when its notification expired: $(cat "$work/out.txt")"
[ "$(dunstctl count history)" = 1 ] || fail "the expired notification is not in dunst's history"
echo "notify: shown, closed, expired or its service gone with 0, read in the reader; with no service, status 3 and the verse"
