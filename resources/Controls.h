#pragma once
// Symbolic names of the dialog-bar controls and their ids in each edition.

#include "resources/Commands.h"

namespace resources {

enum class Ctl : int {
#define RESOURCE_CONTROL(name, quorvix, kelb) name,
#include "resources/ControlList.h"
#undef RESOURCE_CONTROL
    Count
};

// The control's id in `edition`.
int ControlId(Edition edition, Ctl control);

}  // namespace resources
