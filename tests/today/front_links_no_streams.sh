#!/usr/bin/env bash
# The command line prints with stdio so that --today starts as fast as a
# small tool: the C++ streams and the locale machinery behind them (facets,
# money_get, time_get...) must not be linked into it. A file that brings
# them in through one stray call shows here by name.
# Usage: front_links_no_streams.sh PATH/TO/quillmere
set -euo pipefail
front="$1"
symbols="$(nm -C "$front")"
# The symbols are there to be read: a stripped or unreadable file proves nothing.
grep -q ' PrintTodayOfStoredDatabase()$' <<<"$symbols" || {
  echo "no symbol table to read in $front" >&2
  exit 1
}
pulled="$(grep -E 'std::(basic_ostream|basic_istream|basic_ios|ios_base|locale::|money_get|time_get|num_get|num_put)' <<<"$symbols" || true)"
if [ -n "$pulled" ]; then
  echo "$front links the C++ streams or locales:" >&2
  head -20 <<<"$pulled" >&2
  exit 1
fi
echo "no streams or locales in $front"
