#!/usr/bin/env bash
# The first thing the reader's window shows is its painted verse, in one
# present: on SDL's dummy driver, which keeps every frame the window
# presents as a picture, the reader started with a whole Bible stored is
# ended (SIGTERM, which SDL turns into closing the window) once its first
# frame is there; by then it has handled everything its start brought, and
# that one frame is all it presented: the same picture as its own headless
# screenshot drawn at the window's scale (below the navigation bar and its
# clock).
# Usage: window_first_frame.sh QUILLMERE QUILLMERE_READER WHOLE_BIBLE.gbd
set -euo pipefail
. "$(dirname "$0")/window_support.sh" "$1" "$2"
cp "$3" "$work/install/bible.gbd"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tarnwick\\Quillmere\\Init]\n"DBName"="bible"\n"VerseInx"=dword:00000010\n' \
  >"$QUILLMERE_REGISTRY"
"$work/install/quillmere-reader" --clock 09:41 --scale "$scale" --screenshot "$work/expected.png" ||
  fail "no screenshot"

mkdir "$work/frames"
(cd "$work/frames" && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
   exec "$work/install/quillmere-reader" --clock 09:41 --scale "$scale") &
app_pid=$!
first="$work/frames/SDL_window1-00000001.bmp"
# SIGTERM only asks the reader to close: a frame being written is written
# whole before it ends, and the frames are read after it ended.
wait_until "the first frame" test -s "$first"
kill -TERM "$app_pid"
wait "$app_pid" || fail "the reader did not end cleanly on SIGTERM"
app_pid=""

frames=$(find "$work/frames" -name '*.bmp' | wc -l)
[ "$frames" -eq 1 ] || fail "$frames frames presented at start, not one"
# Below the navigation bar, whose clock a window takes from the desktop.
below="$((240 * scale))x$((294 * scale))+0+$((26 * scale))"
convert "$first" -crop "$below" +repage "$work/first-below.png"
convert "$work/expected.png" -crop "$below" +repage "$work/expected-below.png"
same "$work/first-below.png" "$work/expected-below.png" || fail "the first frame is not the painted verse"
echo "one frame at start, the painted verse"
