#pragma once
// The view's display-setting and pan commands bound to the edition's ids.

#include "resources/Commands.h"

class CAppView;

void BindViewCommands(CAppView& view, resources::Edition edition);
