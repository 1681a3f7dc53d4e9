#!/usr/bin/env bash
# Starts and stops the analyzer input and the generator a thousand times at
# 44.1 and at 48 kHz on private JACK dummy servers, ROUNDS times (default 10),
# with the test build that ./test.sh makes (build/).
#   scripts/start-stop-stress.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
binary=build/tests/engine/audio/engine_audio_tests
[ -x "$binary" ] || { echo "start-stop-stress: run ./test.sh first (it builds $binary)" >&2; exit 1; }
# The test starts servers of its own; this only tells it JACK is set up.
export JACK_DEFAULT_SERVER="qv-stress-$$-0" JACK_NO_AUDIO_RESERVATION=1 QUORVIX_START_STOP_CYCLES=1000
exec "$binary" --gtest_filter='Rates/StartStopCycles.*' --gtest_repeat="$rounds" --gtest_break_on_failure
