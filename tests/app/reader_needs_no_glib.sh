#!/usr/bin/env bash
# The Trash costs the reader's start nothing: GLib and GIO are needed by the
# Trash module alone, which is loaded at the first database deleted, never
# by the reader itself.
# Usage: reader_needs_no_glib.sh PATH/TO/quillmere-reader PATH/TO/quillmere-trash.so
set -euo pipefail
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
reader="$(needed "$1")"
module="$(needed "$2")"
# The module's list is there to be read: without libgio in it this proves nothing.
grep -q '^libgio-2\.0\.so' <<<"$module" || { echo "the Trash module does not need libgio: $module" >&2; exit 1; }
if grep -E '^lib(gio|glib|gobject)-2\.0\.so' <<<"$reader"; then
  echo "$1 needs GLib at start" >&2
  exit 1
fi
echo "the reader needs no GLib; the Trash module does"
