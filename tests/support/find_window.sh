# Sourced by the window tests: find_window PID prints the id of the visible
# window of process PID once it is mapped. A search that meets a window
# being destroyed (SDL makes and drops helper windows while it starts)
# fails with an X error and is simply made again; the wait ends when the
# window is there or the process has ended (then it fails).
find_window() {
  while :; do
    found=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) || found=
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
}
