#!/usr/bin/env bash
# Runs a program on a private Xvfb display, waits for its main window, keeps a screenshot,
# then ends the program the orderly way (SIGTERM closes the main window, the settings are
# written) and exits with the program's status.
#   scripts/xvfb-screenshot.sh <program> <title suffix> <out.png> [program arguments...]
# The main window is the one whose title ends in <title suffix> (" - Quorvix").
# Exit status: the program's; 3 when its window never appeared; 4 when Xvfb did not start;
# 5 when the program did not end on SIGTERM (it is killed); 6 when the screen never settled.
set -euo pipefail
program=$1 title=$2 out=$3
shift 3

scratch=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  # Every step runs, whatever the one before returned: a program that already died must not
  # leave Xvfb running (it would hold the caller's output open).
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  echo "xvfb-screenshot: Xvfb did not start" >&2
  cat "$scratch/xvfb.log" >&2
  exit 4
fi
export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"

QT_QPA_PLATFORM=xcb "$program" "$@" &
program_pid=$!

# Shown: the window with the title exists and is mapped.
shown=""
for _ in $(seq 200); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -F -- "$title\": (" | awk '{ print $1; exit }') || true
  if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; then shown=1; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$shown" ]; then
  echo "xvfb-screenshot: no window titled \"*$title\" appeared" >&2
  exit 3
fi

# The picture has settled once two screenshots in a row are the same: the window manager and
# the program have drawn everything the start shows.
settled=""
for _ in $(seq 100); do
  import -window root "$scratch/a.png" && import -window root "$scratch/b.png" || break
  if cmp -s "$scratch/a.png" "$scratch/b.png"; then settled=1; break; fi
done
if [ -z "$settled" ]; then
  echo "xvfb-screenshot: the screen did not settle" >&2
  exit 6
fi
cp "$scratch/b.png" "$out"

kill -TERM "$program_pid"
for _ in $(seq 400); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "xvfb-screenshot: the program did not end within 20 s of SIGTERM" >&2
  kill -KILL "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  exit 5
fi
status=0
wait "$program_pid" || status=$?
program_pid=""
exit "$status"
