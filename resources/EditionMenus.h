#pragma once
// The two editions' main menus (internal to resources/; Resources.h picks one).

#include "platform/core/AcceleratorTable.h"
#include "platform/core/MenuTree.h"
#include "platform/core/ToolbarTable.h"

namespace resources {

platform::MenuTree QuorvixMainMenu();
platform::MenuTree KelbMainMenu();

}  // namespace resources
