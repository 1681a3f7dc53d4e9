#pragma once
// The wait cursor over every window of the program, nested: each begin needs
// its end. Without a Qt application (tests of the layers below) only the
// depth is kept.

namespace platform {

void beginWaitCursor();
void endWaitCursor();  // harmless when none is shown
int waitCursorDepth();

}  // namespace platform
