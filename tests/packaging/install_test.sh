#!/usr/bin/env bash
# The Debian package as a person meets it: built from this build, installed
# with dpkg into a fresh root of its own (the machine's own system is left
# alone), `quillmere --today` run from there, then removed again.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/package/quillmere_*_*.deb)"
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg-deb -f "$deb" Architecture)"
[ "$(basename "$deb")" = "quillmere_${version}_${arch}.deb" ] || { echo "package named $(basename "$deb")"; exit 1; }

# Debian's own checks of a package: no error.
if command -v lintian > /dev/null; then
  lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" || true
  lintian --fail-on error "$deb" > /dev/null 2>&1 || { echo "lintian finds errors in $(basename "$deb")"; exit 1; }
fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The fresh root has no libraries of its own: the package's dependencies are
# the machine's, which the program finds when it runs.
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless)
"${dpkg_root[@]}" -i "$deb" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}\n' quillmere | grep -q "install ok installed"

for file in usr/bin/quillmere usr/bin/quillmere-db usr/lib/quillmere/quillmere-reader \
            usr/lib/quillmere/modules/quillmere-sdl.so usr/lib/quillmere/modules/quillmere-sword.so \
            usr/lib/quillmere/modules/quillmere-trash.so \
            usr/lib/quillmere/web.gbd \
            usr/share/man/man1/quillmere.1.gz usr/share/applications/com.tarnwick.quillmere.desktop \
            usr/share/metainfo/com.tarnwick.quillmere.metainfo.xml usr/share/icons/hicolor/48x48/apps/quillmere.png \
            usr/share/icons/hicolor/scalable/apps/quillmere.svg; do
  [ -e "$root/$file" ] || { echo "not installed: /$file"; exit 1; }
done

# The day's verse at login is the user's choice: nothing starts it yet.
autostart="$(find "$root" -path '*autostart*')"
[ -z "$autostart" ] || { echo "installed into an autostart folder: $autostart"; exit 1; }

home="$work/home"
mkdir -p "$home"
today="$(env -i PATH=/usr/bin:/bin HOME="$home" QUILLMERE_SYSTEM_DIR="$home" "$root/usr/bin/quillmere" --today)"
echo "$today"
# The day's verse: its location ("Isaiah 7:14"), then its words.
location="$(sed -n 1p <<< "$today")"
words="$(sed -n 2p <<< "$today")"
grep -Eq ' [0-9]+:[0-9]+$' <<< "$location" && [ -n "$words" ] || { echo "not a verse: $today"; exit 1; }
"$root/usr/bin/quillmere-db" check "$root/usr/lib/quillmere/web-bible.gbd"

"${dpkg_root[@]}" -r quillmere > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
left="$(find "$root" -path "$root/var" -prune -o -not -type d -print)"
[ -z "$left" ] || { echo "left after removal:"; echo "$left"; exit 1; }
echo "installed, ran and removed $(basename "$deb")"
