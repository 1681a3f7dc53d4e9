#pragma once
// Puts the view widget into the main window without naming Qt, for shell/.

#include <string>

#include "platform/core/DrawingWindow.h"

namespace platform {

class FrameWindow;

// A new view widget fills the frame's central area (the frame owns it); its
// drawing-window face stays valid as long as the frame.
DrawingWindow& InstallViewWidget(FrameWindow& frame);

// Writes the picture the window shows now as a PNG file; false when it could not.
bool SaveShownPicture(DrawingWindow& window, const std::string& path);

}  // namespace platform
