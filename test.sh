#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test.
#   ./test.sh                 the normal build (build/)
#   QUORVIX_SANITIZE=1 ./test.sh   AddressSanitizer and UBSan (build-asan/)
#   QUORVIX_TSAN=1 ./test.sh       ThreadSanitizer (build-tsan/)
#   QUORVIX_NO_JACK=1 ./test.sh    a machine without JACK: every test but the audio ones
#   QUORVIX_NO_XVFB=1 ./test.sh    a machine without Xvfb and openbox: every test but those on an X server
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

build=build
# The benchmarks are built (not run) with everything else, so they keep up with the code.
flags=(-DQUORVIX_BENCH=ON)
if [ "${QUORVIX_SANITIZE:-0}" = 1 ]; then
  build=build-asan; flags+=(-DQUORVIX_SANITIZE=ON)
  # Leaks inside the desktop's own libraries (D-Bus under X11) are not ours.
  export LSAN_OPTIONS="suppressions=$PWD/tests/apps/lsan-system-libraries.supp"
elif [ "${QUORVIX_TSAN:-0}" = 1 ]; then
  # Qt and the libraries under it are not built with ThreadSanitizer: what
  # they do on their own threads goes unchecked, our code wherever it runs does not.
  build=build-tsan; flags+=(-DQUORVIX_TSAN=ON)
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/apps/tsan-qt-libraries.supp"
fi
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"

# A private JACK server with the dummy driver stands in for a sound card; it
# goes when this script ends, however it ends (see scripts/jack-dummy.sh).
source ./scripts/jack-dummy.sh
scratch=$(mktemp -d)
cleanup() {
  stop_jack_dummy
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QUORVIX_ARTIFACTS="${QUORVIX_ARTIFACTS:-$PWD/$build/artifacts}"
mkdir -p "$QUORVIX_ARTIFACTS"

# A run that cannot test the audio fails. Only a machine without JACK may opt out,
# with QUORVIX_NO_JACK=1: its audio tests then skip, and the run says so.
status=0
audio=run
if [ "${QUORVIX_NO_JACK:-}" = 1 ]; then
  echo "test.sh: QUORVIX_NO_JACK=1: the audio tests that need JACK skip; this run does not test the audio" >&2
elif ! start_jack_dummy "$scratch" "$build/tests/tools/reclaim-jack-servers"; then
  echo "test.sh: the JACK dummy server did not start, so the audio tests cannot run: the run fails" >&2
  audio=impossible
  status=1
fi
if [ "${QUORVIX_NO_XVFB:-}" = 1 ]; then
  echo "test.sh: QUORVIX_NO_XVFB=1: the tests that run on an Xvfb display of their own skip; this run does not test the windows on an X server" >&2
fi

# The audio tests run after the rest, one at a time. Every JACK server and
# client of a user shares the server registry and the metadata database in
# /dev/shm, and a server that stops deletes the database's files: a test
# that opens a client while another test's private server starts or stops
# can crash inside libjack. One at a time, the real-time dummy driver is not
# starved either.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE audio || status=1
if [ "$audio" = run ]; then
  ctest --test-dir "$build" --output-on-failure -j 1 -L audio --output-junit "$scratch/audio.xml" || status=1
  # An audio test that skipped left the audio untested: only the opt-out may do that.
  skipped=$(sed -n 's/.*<testcase name="\([^"]*\)".*status="notrun".*/\1/p' "$scratch/audio.xml" 2>/dev/null || true)
  if [ -n "$skipped" ] && [ "${QUORVIX_NO_JACK:-}" != 1 ]; then
    echo "test.sh: these audio tests skipped without QUORVIX_NO_JACK=1, so the audio went untested: the run fails" >&2
    printf '  %s\n' $skipped >&2
    status=1
  fi
fi
# Last, so a list of unformatted files is what the run ends with.
./scripts/format.sh --check || status=1
exit $status
