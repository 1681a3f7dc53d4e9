#pragma once
// A pixel of an image as the drawing context's colour type.

#include <QColor>
#include <QImage>

#include "platform/core/DrawingContext.h"

namespace viewtest {

inline platform::Rgb PixelAt(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

}  // namespace viewtest
