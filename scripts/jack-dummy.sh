# Starts a JACK server with the dummy driver under a private name, so tests
# have a "system" device with 2 inputs and 2 outputs and no hardware.
# Sourced by test.sh: `start_jack_dummy SCRATCH [RECLAIM_TOOL]` sets
# JACK_DEFAULT_SERVER and JACK_DUMMY_PID, `stop_jack_dummy` ends the server.
#
# The server never outlives the shell that started it: stop_jack_dummy ends
# it in order (call it from an EXIT trap), and when that shell is killed
# outright the kernel kills the server (parent-death signal).
start_jack_dummy() {
  local scratch=$1 reclaim=${2:-} rate=${JACK_DUMMY_RATE:-48000}
  export JACK_DEFAULT_SERVER="qv-testsh-$$-1"  # the form of tests/tools/JackNames.h
  export JACK_NO_AUDIO_RESERVATION=1
  local tie=()
  setpriv --help 2>/dev/null | grep -q -- --pdeathsig && tie=(setpriv --pdeathsig KILL)
  # JACK keeps at most eight servers per machine, shared with other test runs:
  # a start that fails has `reclaim` free the slots of killed servers, and
  # tries again until a deadline that leaves other runs time to end.
  local deadline=$((SECONDS + 120))
  while :; do
    # Started straight from this shell (not a subshell): the parent that the
    # death signal watches is the shell itself.
    # Synchronous (-S), as the tests' private servers (tests/tools/JackDummyServer.cpp).
    "${tie[@]}" jackd -S -n "$JACK_DEFAULT_SERVER" -d dummy -r "$rate" -p 1024 >"$scratch/jackd.log" 2>&1 &
    JACK_DUMMY_PID=$!
    # Up when a client connects; none knocks before the server's socket is
    # there (a client opening while the server sets JACK's shared metadata
    # database up can find it half made).
    local socket="/dev/shm/jack_${JACK_DEFAULT_SERVER}_$(id -u)_0"
    while kill -0 "$JACK_DUMMY_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
      [ -S "$socket" ] && jack_lsp -s "$JACK_DEFAULT_SERVER" >/dev/null 2>&1 && return 0
      sleep 0.05
    done
    kill -0 "$JACK_DUMMY_PID" 2>/dev/null && break  # still starting at the deadline
    wait "$JACK_DUMMY_PID" 2>/dev/null || true
    [ "$SECONDS" -lt "$deadline" ] || break
    if [ -x "$reclaim" ]; then "$reclaim" || true; fi
    sleep 0.25
  done
  echo "test.sh: the JACK dummy server did not start" >&2
  cat "$scratch/jackd.log" >&2
  stop_jack_dummy
  unset JACK_DEFAULT_SERVER
  return 1
}

# Stops the server started above: asks, and kills it if it has not gone
# within 10 s.
stop_jack_dummy() {
  [ -n "${JACK_DUMMY_PID:-}" ] || return 0
  kill "$JACK_DUMMY_PID" 2>/dev/null || true
  local deadline=$((SECONDS + 10))
  while kill -0 "$JACK_DUMMY_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
  kill -KILL "$JACK_DUMMY_PID" 2>/dev/null || true
  wait "$JACK_DUMMY_PID" 2>/dev/null || true
  JACK_DUMMY_PID=""
}
