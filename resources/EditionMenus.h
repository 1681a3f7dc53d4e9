#pragma once
// The two editions' main menus (internal to resources/; Resources.h picks one).

#include "platform/qt/AcceleratorTable.h"
#include "platform/qt/MenuTree.h"
#include "platform/qt/ToolbarTable.h"

namespace resources {

platform::MenuTree quorvixMainMenu();
platform::MenuTree kelbMainMenu();

}  // namespace resources
