#!/usr/bin/env bash
# The program's CPU use while its analyzer runs at N = 65536, 1/24 octave,
# 48 kHz, measured over 10 s. Quorvix runs on a private Xvfb display with a
# private JACK dummy server as its sound card; Alt+Space starts the analyzer.
#   scripts/cpu-use.sh [build folder]    (default build-release, built in Release when missing)
# Prints the share of one core the program used; the target is under 10 %.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
seconds=10
if [ ! -x "$build/apps/quorvix" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target quorvix >/dev/null
fi
for tool in Xvfb xdotool jackd jack_lsp; do
  command -v "$tool" >/dev/null || { echo "cpu-use: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb_pid="" program_pid="" JACK_DUMMY_PID=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$JACK_DUMMY_PID" ] && kill "$JACK_DUMMY_PID" 2>/dev/null && wait "$JACK_DUMMY_PID" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME/Quorvix" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# 1/24 octave at the 20 Hz trade-off is the 65536-point FFT.
cat >"$XDG_CONFIG_HOME/Quorvix/Quorvix.INI" <<'INI'
[Application Setup]
3_Input Sample Rate=48000
3_Output Sample Rate=48000
[RTASetup]
3_Bars per Octave=24
3_Speed Tradeoff=0
[FFTSetup]
3_Mode=3
INI

source scripts/jack-dummy.sh
JACK_DUMMY_RATE=48000 start_jack_dummy "$scratch" || exit 2

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "cpu-use: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"

QT_QPA_PLATFORM=xcb "$build/apps/quorvix" --no-splash >"$scratch/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name ' - Quorvix$' | head -n1) || true
[ -n "$window" ] || { echo "cpu-use: the main window did not appear" >&2; cat "$scratch/program.log" >&2; exit 2; }
xdotool windowfocus --sync "$window" key alt+space

# The analyzer runs once its input stream shows up on the server.
for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q ':in_0$' && break; sleep 0.05; done
jack_lsp 2>/dev/null | grep -q ':in_0$' || { echo "cpu-use: Alt+Space did not start the analyzer" >&2; exit 1; }
sleep 2  # past the warm-up

ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "cpu-use: %.1f %% of one core over %d s (analyzer at N = 65536, 1/24 octave, 48 kHz; target under 10 %%)\n", 100 * t / hz / s, s }'

kill -TERM "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
