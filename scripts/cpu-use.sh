#!/usr/bin/env bash
# The programs' CPU use, idle and with the analyzer running, on a private Xvfb display with
# a light window manager (as on a desktop: it takes Alt+Space, so F5 starts the analyzer) and
# a private JACK dummy server at 48 kHz as the sound card. Each figure is the share of one
# core over 10 s:
#   idle:    Quorvix and Kelb started, nothing running (target under 1 %);
#   running: Quorvix's analyzer at 1/24 octave, speed 80 Hz (N = 16384) and 20 Hz
#            (N = 65536) (target under 10 %).
#   scripts/cpu-use.sh [build folder]    (default build-release, a Release build brought up to date)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
seconds=10
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! built=$(cmake --build "$build" --target quorvix kelb 2>&1); then
  echo "$built" >&2
  exit 2
fi
for tool in Xvfb openbox xdotool jackd jack_lsp; do
  command -v "$tool" >/dev/null || { echo "cpu-use: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb_pid="" wm_pid="" program_pid="" JACK_DUMMY_PID=""
stop_program() {
  [ -n "$program_pid" ] || return 0
  kill -TERM "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
cleanup() {
  stop_program
  for pid in "$wm_pid" "$xvfb_pid" "$JACK_DUMMY_PID"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME/Quorvix" "$XDG_CONFIG_HOME/Kelb" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

source scripts/jack-dummy.sh
JACK_DUMMY_RATE=48000 start_jack_dummy "$scratch" || exit 2

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "cpu-use: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
openbox >"$scratch/wm.log" 2>&1 &
wm_pid=$!

# Quorvix's settings: 1/24 octave at the given speed trade-off (0: 20 Hz, 2: 80 Hz).
quorvix_settings() {
  cat >"$XDG_CONFIG_HOME/Quorvix/Quorvix.INI" <<INI
[Application Setup]
3_Input Sample Rate=48000
3_Output Sample Rate=48000
[RTASetup]
3_Bars per Octave=24
3_Speed Tradeoff=$1
[FFTSetup]
3_Mode=3
INI
}

# Starts a program and waits for its main window; answers a message box it opens at start.
start_program() {
  local program=$1 title=$2
  QT_QPA_PLATFORM=xcb "$build/apps/$program" --no-splash >"$scratch/$program.log" 2>&1 &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --name " - $title\$" | head -n1) || true
  [ -n "$window" ] || { echo "cpu-use: the main window of $title did not appear" >&2; cat "$scratch/$program.log" >&2; exit 2; }
  sleep 1  # the window manager maps the window and any box of the start
  for box in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
  done
  xdotool windowactivate --sync "$window" 2>/dev/null || true
}

share_of_core() {
  local ticks_before ticks_after
  ticks_before=$(awk '{ print $14 + $15 }' "/proc/$program_pid/stat")
  sleep "$seconds"
  ticks_after=$(awk '{ print $14 + $15 }' "/proc/$program_pid/stat")
  awk -v t=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

measure_idle() {
  local program=$1 title=$2
  start_program "$program" "$title"
  sleep 2  # past the start-up
  echo "cpu-use: $title idle: $(share_of_core) % of one core over $seconds s (target under 1 %)"
  stop_program
}

measure_running() {
  local tradeoff=$1 speed=$2
  quorvix_settings "$tradeoff"
  start_program quorvix Quorvix
  xdotool key F5
  # The analyzer runs once its input stream shows up on the server.
  for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q ':in_0$' && break; sleep 0.05; done
  jack_lsp 2>/dev/null | grep -q ':in_0$' || { echo "cpu-use: F5 did not start the analyzer" >&2; exit 1; }
  sleep 2  # past the warm-up
  echo "cpu-use: Quorvix running, 1/24 octave at $speed: $(share_of_core) % of one core over $seconds s (target under 10 %)"
  stop_program
}

quorvix_settings 0
measure_idle quorvix Quorvix
measure_idle kelb Kelb
measure_running 2 "80 Hz (N = 16384)"
measure_running 0 "20 Hz (N = 65536)"
