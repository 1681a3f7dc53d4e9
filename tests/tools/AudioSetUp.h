#pragma once
// The audio tests need the test set-up: the JACK server test.sh starts and names in
// JACK_DEFAULT_SERVER, a free server slot for servers of their own, and the tools
// scripts/setup.sh installs. Without it they fail and say why, so that a run that
// could not test the audio never passes. A machine without JACK may opt out with
// QUORVIX_NO_JACK=1: then, and only then, they skip (and test.sh fails a run in
// which an audio test skipped without it).

#include "tests/support/SetUpMissing.h"

#include <string>

namespace tests {

// The test set-up's JACK server, or null when there is none (unset or empty).
const char* jackTestServer();

// The set-up's rule (tests/support/SetUpMissing.h) for the tests of this binary
// that `filter` picks, in a child without the JACK server.
void expectTheAudioSetUpRule(const std::string& filter);

// After a JACK server ended under it, the program takes up a new server in a fresh
// instance of the audio library (a second copy, with a C library of its own). Under
// ThreadSanitizer that copy can start no thread, so it finds no device: there the tests
// check everything up to the new server and not that it is taken up.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kFreshAudioLibraryRuns = false;
#else
inline constexpr bool kFreshAudioLibraryRuns = true;
#endif

}  // namespace tests

// Ends the test for want of its audio set-up: a skip where the run opted out, else a
// failure. A statement of its own; use it in a test body or SetUp.
#define AUDIO_SET_UP_MISSING(why) SET_UP_MISSING("QUORVIX_NO_JACK", "JACK", why)
