#include "tests/support/SetUpMissing.h"

#include "tests/support/ChildProcess.h"

#include <sys/wait.h>
#include <cstdlib>
#include <string_view>

namespace testsupport {

bool optedOut(const char* variable) {
    const char* value = std::getenv(variable);
    return value && std::string_view(value) == "1";
}

// gtest's mark of a skipped test; named, so that a failed expectation that shows
// its own source does not read to ctest as a skip.
constexpr const char* kSkipMark = "[  SKIPPED ]";

void expectTheSetUpRule(const std::string& filter, const std::vector<std::string>& without, const std::string& optOut) {
    for (const bool optingOut : {false, true}) {
        SCOPED_TRACE(optingOut ? "a run that opted out" : "a run that did not opt out");
        std::vector<std::string> environment = without;
        environment.push_back(optOut + (optingOut ? "=1" : "="));
        const tests::ChildRun child = tests::runToEnd({"/proc/self/exe", "--gtest_filter=" + filter}, environment);
        const std::string shown = tests::shownOutput(child);
        const auto says = [&](const std::string& text) { return child.output.find(text) != std::string::npos; };
        ASSERT_TRUE(WIFEXITED(child.status)) << shown;
        // gtest's summary: none passed, and every test failed or every one skipped.
        EXPECT_TRUE(says("[  PASSED  ] 0 tests.")) << shown;
        if (optingOut) {
            EXPECT_EQ(WEXITSTATUS(child.status), 0) << shown;
            EXPECT_TRUE(says(kSkipMark)) << shown;
        } else {
            EXPECT_NE(WEXITSTATUS(child.status), 0) << shown;
            EXPECT_TRUE(says("[  FAILED  ]")) << shown;
            EXPECT_FALSE(says(kSkipMark)) << shown;
            EXPECT_TRUE(says(optOut + "=1")) << "the failure names the opt-out\n" << shown;
        }
    }
}

}  // namespace testsupport
