#!/bin/sh
# `make install` as a packager runs it: into a staging folder (DESTDIR),
# then the installed program is started from there as a person would, from
# <prefix>/bin, and must find its databases; its desktop entry must be
# valid and name the class its window really has. Runs on an X display of
# its own (with_xvfb.sh).
# Usage: install_test.sh BUILD_FOLDER
set -eu
build=$1
here=$(dirname "$0")
. "$here/../support/find_window.sh"
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
export QUILLMERE_REGISTRY="$work/registry.reg"
export QUILLMERE_SYSTEM_DIR="$work/system"

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr/local >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
prefix="$work/stage/usr/local"
for file in bin/quillmere bin/quillmere-db lib/quillmere/quillmere lib/quillmere/quillmere-reader \
            lib/quillmere/quillmere-db share/applications/com.tarnwick.quillmere.desktop \
            share/icons/hicolor/256x256/apps/quillmere.png share/icons/hicolor/32x32/apps/quillmere.png; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done

# The tool on the PATH checks the databases that were installed.
set -- "$prefix"/lib/quillmere/*.gbd
[ -e "$1" ] || fail "no database was installed"
"$prefix/bin/quillmere-db" check "$@" >"$work/check.log" || { cat "$work/check.log"; fail "a database is not sound"; }

# Started through the link in bin, the program finds its own folder.
"$prefix/bin/quillmere" --today >"$work/today.txt" || fail "--today failed"
head -1 "$work/today.txt" | grep -q '^([A-Z0-9-]*) ' || fail "--today printed no title: $(cat "$work/today.txt")"
"$prefix/bin/quillmere" --screenshot "$work/installed.png" || fail "--screenshot failed"
"$build/quillmere" --screenshot "$work/built.png" || fail "--screenshot of the build failed"
# The work area, below the clock, is what the build itself shows.
for shot in installed built; do
  convert "$work/$shot.png" -crop 240x294+0+26 +repage "$work/$shot-area.png"
done
[ "$(compare -metric AE "$work/installed-area.png" "$work/built-area.png" null: 2>&1 || true)" = "0" ] ||
  fail "the installed program shows another screen than the build"

desktop-file-validate "$prefix/share/applications/com.tarnwick.quillmere.desktop" || fail "the desktop entry is not valid"

# A desktop ties a window to its entry by the window's class.
wanted=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/com.tarnwick.quillmere.desktop")
[ -n "$wanted" ] || fail "the desktop entry has no StartupWMClass"
"$prefix/bin/quillmere" &
pid=$!
window=$(find_window "$pid") || fail "the installed program opened no window"
class=$(xprop -id "$window" WM_CLASS)
case "$class" in
  *"\"$wanted\", \"$wanted\""*) ;;
  *) fail "the window's class is $class, the desktop entry names $wanted" ;;
esac
kill -TERM "$pid"
wait "$pid" || fail "the program did not end normally when its window was closed"
pid=
echo "install: ok"
