# What the window tests of the reader share, sourced by them: a scratch
# folder with its own registry and system folder, an install folder holding
# the program, the reader started in a real window, taps at device points,
# and waits for what the screen shows (never for a time). Every wait checks
# every twentieth of a second, for at most about ten seconds.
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

mkdir -p "$work/install"
cp "$1" "$work/install/quillmere"
cp "$2" "$work/install/quillmere-reader"

# Starts the reader at scale 2 and waits for its window's navigation bar.
start_reader() {
  "$work/install/quillmere" --scale "$scale" &
  app_pid=$!
  wid="$(xdotool search --sync --onlyvisible --pid "$app_pid" | head -n1)"
  [ -n "$wid" ] || fail "no window"
  wait_pixel 5 5 "103478" is "the navigation bar was not painted"
}
# Taps "ok" (which stores the settings) and waits for the reader to end.
end_reader_with_ok() {
  tap 225 13
  for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "ok did not end the reader"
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

shot() { import -window "$wid" "$work/shot.png"; }
# The colour of a device pixel of the screen now, as RRGGBB.
pixel() {
  shot
  convert "$work/shot.png" -format "%[hex:p{$(($1 * scale)),$(($2 * scale))}]" info: | cut -c1-6
}
# Keeps the screen now as $work/before.png, for wait_change.
keep_screen() { shot; cp "$work/shot.png" "$work/before.png"; }
# Waits until the screen differs from the one in $work/before.png.
wait_change() {
  for _ in $(seq 200); do
    shot
    [ "$(compare -metric AE "$work/before.png" "$work/shot.png" null: 2>&1 || true)" != "0" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the reader ended"
    sleep 0.05
  done
  fail "the screen did not change: $1"
}
wait_pixel() {  # wait_pixel X Y RRGGBB is|not DESCRIPTION
  for _ in $(seq 200); do
    local p; p="$(pixel "$1" "$2")"
    if [ "$4" = "not" ]; then [ "$p" != "$3" ] && return 0; else [ "$p" = "$3" ] && return 0; fi
    kill -0 "$app_pid" 2>/dev/null || fail "the reader ended"
    sleep 0.05
  done
  fail "$5"
}
at() { xdotool mousemove --window "$wid" $(($1 * scale + 1)) $(($2 * scale + 1)); }
tap() { at "$1" "$2"; xdotool click 1; }
