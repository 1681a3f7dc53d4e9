#pragma once
// Makes an edit that changes a project record it did not name fail the test
// running it (the document checks the records not named while this is on).

#include "memories/ProjectEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void FailOnUndeclaredEdits() {
    memories::SetUndeclaredEditCheck(
        [](const std::string& what) { ADD_FAILURE() << "undeclared project edit: " << what; });
}

}  // namespace testsupport
