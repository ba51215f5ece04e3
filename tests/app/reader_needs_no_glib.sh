#!/usr/bin/env bash
# GLib costs no start anything: the reader and the command line (--today,
# --notify before it shows anything) need none of it. It is needed by the
# modules alone, the Trash's (loaded at the first database deleted) and the
# notification's (loaded by --notify).
# Usage: reader_needs_no_glib.sh PROGRAM... -- MODULE...
set -euo pipefail
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
programs=()
while [ "$1" != -- ]; do programs+=("$1"); shift; done
shift
for module in "$@"; do
  # The module's list is there to be read: without libgio in it this proves nothing.
  grep -q '^libgio-2\.0\.so' <<<"$(needed "$module")" || { echo "$module does not need libgio" >&2; exit 1; }
done
for program in "${programs[@]}"; do
  if grep -E '^lib(gio|glib|gobject)-2\.0\.so' <<<"$(needed "$program")"; then
    echo "$program needs GLib at start" >&2
    exit 1
  fi
done
echo "no program needs GLib; the modules do"
