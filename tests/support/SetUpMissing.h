#pragma once
// Tests that need a part of the test set-up that scripts/setup.sh installs and
// test.sh starts (JACK, an X server and its tools) fail without it and say why,
// so that a run that could not test something never passes. A machine without
// that part may opt out with the part's variable set to 1 (QUORVIX_NO_JACK,
// QUORVIX_NO_XVFB): then, and only then, those tests skip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Whether the run opted out of the part of the set-up that `variable` names.
bool optedOut(const char* variable);

// Runs the tests of this binary that `filter` picks in a child whose environment
// lacks a part of the set-up (`without`: "NAME=value" settings), once as a run that
// did not opt out and once as one that did (`optOut`=1): the first must fail every
// one of them and name the opt-out, the second skip every one.
void expectTheSetUpRule(const std::string& filter, const std::vector<std::string>& without, const std::string& optOut);

}  // namespace testsupport

// Ends the test for want of its set-up: a skip where the run opted out with
// `optOut`=1, else a failure that names the opt-out. A statement of its own;
// use it in a test body or SetUp.
#define SET_UP_MISSING(optOut, part, why)                                                              \
    do {                                                                                               \
        if (::testsupport::optedOut(optOut)) GTEST_SKIP() << why;                                      \
        GTEST_FAIL() << why << " (a machine without " part " runs the other tests with " optOut "=1)"; \
    } while (0)

// The tests that run on an X server of their own (Xvfb, openbox, xprop and the like).
#define XVFB_SET_UP_MISSING(why) SET_UP_MISSING("QUORVIX_NO_XVFB", "Xvfb or its tools", why)
