#pragma once
// The two editions' main menus (internal to resources/; Resources.h picks one).

#include "platform/qt/AcceleratorSpec.h"
#include "platform/qt/MenuSpec.h"
#include "platform/qt/ToolbarSpec.h"

namespace resources {

platform::MenuSpec quorvixMainMenu();
platform::MenuSpec kelbMainMenu();

}  // namespace resources
