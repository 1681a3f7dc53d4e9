#pragma once
// Plain screen geometry shared by the window, the host and the code above them (no Qt).

namespace platform {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle in screen pixels: top-left corner and size.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
