#pragma once
// What the small modal dialogs' templates share (resources/Dialogs.cpp and
// the memory utilities' dialogs).

#include "resources/Resources.h"

#include <string>
#include <vector>

namespace resources {

// Lines of static text, one under the other.
platform::ControlGroup DialogText(std::vector<std::string> lines);
// OK and Cancel, after the buttons given.
platform::ControlGroup OkCancel(std::vector<platform::ControlTemplate> before = {});

// The memory utilities' templates (MemoryUtilityDialogs.cpp).
platform::DialogTemplate MemoryUtilityTemplate(Edition edition, Dialog dialog);

}  // namespace resources
