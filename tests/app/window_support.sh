# What the window tests of the reader share, sourced by them: a scratch
# folder with its own registry and system folder, an install folder holding
# the program, the reader started in a real window and ended with "ok",
# taps at device points, and waits for what the screen shows. A wait has no
# clock of its own: the test's time limit is the only one, and what was
# awaited is said first, so that a test that runs out of time tells where.
# Usage (in a test): . window_support.sh QUILLMERE QUILLMERE_READER
scale=2
work="$(mktemp -d)"
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
export QUILLMERE_REGISTRY="$work/registry.reg"
export QUILLMERE_SYSTEM_DIR="$work/system"
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/../support/find_window.sh"

mkdir -p "$work/install/modules"
cp "$1" "$work/install/quillmere"
cp "$2" "$work/install/quillmere-reader"
cp "$(dirname "$2")/modules/quillmere-sdl.so" "$work/install/modules/"

shot() { import -window "$wid" "$work/shot.png"; }
# The colour of a device pixel of the screen now, as RRGGBB.
pixel() {
  shot
  convert "$work/shot.png" -format "%[hex:p{$(($1 * scale)),$(($2 * scale))}]" info: | cut -c1-6
}
# Waits until the command succeeds: the screen shows what the last step
# should show.
wait_until() {
  local what="$1"
  shift
  echo "waiting, or else: $what"
  until "$@"; do
    kill -0 "$app_pid" 2>/dev/null || fail "the reader ended: $what"
    sleep 0.05
  done
}
# Keeps the screen now, for `changed`.
keep_screen() { shot; cp "$work/shot.png" "$work/before.png"; }
changed() { shot; [ "$(compare -metric AE "$work/before.png" "$work/shot.png" null: 2>&1 || true)" != "0" ]; }
is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
# Whether two pictures are the same, pixel for pixel.
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
# The work area of a picture of the screen at the window's scale (the
# window's own, or the reader's --screenshot at --scale "$scale").
work_area() { convert "$1" -crop "$((240 * scale))x$((268 * scale))+0+$((26 * scale))" +repage "$2"; }
# One xdotool run moves and presses, so a press cannot overtake its move.
at() { echo mousemove --window "$wid" $(($1 * scale + 1)) $(($2 * scale + 1)); }
tap() { xdotool $(at "$1" "$2") click 1; }

# Starts the reader and waits for its window's navigation bar.
start_reader() {
  "$work/install/quillmere" --scale "$scale" &
  app_pid=$!
  wid="$(find_window "$app_pid")" || fail "the reader ended without a window"
  wait_until "the navigation bar was not painted" is 5 5 "103478"
}
# Taps "ok", which stores the settings, and waits for the reader to end.
end_reader_with_ok() {
  tap 225 13
  echo "waiting for the reader to end after ok"
  wait "$app_pid" || fail "the reader ended with an error"
  app_pid=""
}
# The verse index the reader stored.
stored_verse() {
  local stored
  stored="$(sed -n 's/^"VerseInx"=dword:\([0-9a-f]*\).*/\1/p' "$QUILLMERE_REGISTRY")"
  [ -n "$stored" ] || fail "no verse was stored"
  echo $((16#$stored))
}
