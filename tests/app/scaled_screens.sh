#!/usr/bin/env bash
# Every screen of the README's pictures (docs/pictures.txt: the reader on a
# colour and on a picture, a menu open, the Search with its keyboard, the
# Index, the options sheet) drawn at 1 and at SCALE: the larger, reduced by
# a box filter, matches the smaller within a small tolerance, and its text
# is drawn at its own resolution (qm-scaled-match).
# Usage: scaled_screens.sh BUILD_DIR QM_SCALED_MATCH SCALE
set -euo pipefail
build="$1" match="$2" scale="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/../../docs/make-pictures" "$build" "$work/one" >/dev/null
"$here/../../docs/make-pictures" --scale "$scale" "$build" "$work/scaled" >/dev/null
status=0
count=0
# Every picture drawn at the scale (those made for a scale of their own,
# NAME-Nx.png, are not).
for scaled in "$work"/scaled/*.png; do
  "$match" "$work/one/$(basename "$scaled")" "$scaled" "$scale" || status=1
  count=$((count + 1))
done
[ "$count" -ge 6 ] || { echo "FAIL: only $count screens were drawn"; exit 1; }
# The check tells a screen enlarged in blocks from one drawn at the scale.
if command -v convert >/dev/null; then
  convert "$work/one/reader-colour.png" -sample "$((scale * 100))%" "$work/blocks.png"
  if "$match" "$work/one/reader-colour.png" "$work/blocks.png" "$scale" >/dev/null; then
    echo "FAIL: a screen enlarged in blocks passes for one drawn at $scale"
    status=1
  fi
fi
exit "$status"
