# Starts a JACK server with the dummy driver under a private name, so tests
# have a "system" device with 2 inputs and 2 outputs and no hardware.
# Sourced by test.sh; sets JACK_DEFAULT_SERVER and JACK_DUMMY_PID.
start_jack_dummy() {
  local scratch=$1 rate=${JACK_DUMMY_RATE:-48000}
  export JACK_DEFAULT_SERVER="quorvix-test-$$"
  export JACK_NO_AUDIO_RESERVATION=1
  jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r "$rate" -p 1024 >"$scratch/jackd.log" 2>&1 &
  JACK_DUMMY_PID=$!
  for _ in $(seq 50); do
    jack_lsp -s "$JACK_DEFAULT_SERVER" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "test.sh: the JACK dummy server did not start; audio tests will skip" >&2
  cat "$scratch/jackd.log" >&2
  kill "$JACK_DUMMY_PID" 2>/dev/null || true
  JACK_DUMMY_PID=""
  unset JACK_DEFAULT_SERVER
  return 1
}
