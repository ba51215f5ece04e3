#!/usr/bin/env bash
# What a software centre and a desktop read, as their own validators read
# it: the AppStream entry with no issue at all, even a pedantic one, and the
# desktop entry it launches, with the same ID.
# Usage: metadata_valid.sh METAINFO.xml DESKTOP_ENTRY
set -euo pipefail
metainfo="$1"
desktop="$2"
report="$(LC_ALL=C appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)" || { echo "$report"; exit 1; }
# Each issue is a line "TAG: id:line: ...", whatever its weight.
if grep -E '^[EWIP]: ' <<<"$report"; then
  echo "the AppStream entry has issues" >&2
  exit 1
fi
said="$(desktop-file-validate "$desktop" 2>&1)" || { echo "$said"; exit 1; }
[ -z "$said" ] || { echo "$said"; echo "desktop-file-validate has remarks" >&2; exit 1; }
id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")"
launched="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
[ "$launched" = "$id.desktop" ] || { echo "component $id launches $launched" >&2; exit 1; }
[ "$(basename "$desktop")" = "$launched" ] || { echo "the desktop entry is named $(basename "$desktop")" >&2; exit 1; }
echo "AppStream and desktop entries valid, both $id"
