#pragma once
// The wiring each edition's main() starts its program with, found by the edition's build:
// the tests that start the whole program start it the same way.

#include "editions/test_system/TestSystemFeatures.h"
#include "shell/app/AppMain.h"

#include <string_view>

namespace testsupport {

inline const shell::EditionWiring& WiringOf(const appstate::EditionBuild& build) {
    for (const shell::EditionWiring* edition : {&shell::kQuorvixWiring, &testsystem::kKelbWiring})
        if (std::string_view(edition->build.editionId) == build.editionId) return *edition;
    return shell::kQuorvixWiring;
}

}  // namespace testsupport
