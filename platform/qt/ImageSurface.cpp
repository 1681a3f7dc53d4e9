/*
 * Keeps a white RGB32 image that the painter draws into, and lends it out for reading, swapping
 * and resizing. Painting is ended before the image is read, swapped or replaced. The painter's
 * target is the member image itself, so whatever image it holds next is where drawing goes. An
 * off-screen surface of the same kind is kept for reuse and copied onto this one in one draw call.
 */
#include "platform/qt/ImageSurface.h"

#include <QApplication>
#include <algorithm>

namespace platform {

// Sizes below 1 become 1, since a zero-sized QImage is null: (0, 5) gives a 1×5 image.
ImageSurface::ImageSurface(int width, int height)
    : m_image(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    m_image.fill(Qt::white);
    SetTarget(&m_image);
}

void ImageSurface::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // The same clamped size keeps the pixels drawn so far, so asking again for (0, 0) on a 1×1
    // image changes nothing.
    if (m_image.width() == width && m_image.height() == height) return;
    // The painter has to stop before the image it runs on is reassigned.
    EndPainting();
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

const QImage& ImageSurface::Image() {
    EndPainting();
    return m_image;
}

void ImageSurface::SwapImage(QImage& other) {
    EndPainting();
    m_image.swap(other);
}

DrawingContext& ImageSurface::BeginOffscreen(int width, int height) {
    // Created on the first call; later calls reuse it, and Resize keeps its pixels when the size
    // is unchanged.
    if (!m_offscreen)
        m_offscreen = std::make_unique<ImageSurface>(width, height);
    else
        m_offscreen->Resize(width, height);
    return *m_offscreen;
}

void ImageSurface::PresentOffscreen() {
    if (!m_offscreen) return;
    // Image() ends the off-screen painting so its pixels are complete; they are drawn unscaled at
    // the corner, and only while this surface is painting.
    const QImage& frame = m_offscreen->Image();
    if (QPainter* p = Painter()) p->drawImage(0, 0, frame);
}

void ImageSurface::FillSpan(const DcRect& r, Rgb color) {
    // The painter draws straight into the same pixels, so both may be mixed
    // freely; the painter just has to be running on this image.
    if (!Painter()) return;
    // Clipped to the device clip, or to the whole image when there is none, and to the image's
    // bounds; right and bottom are exclusive, so r from -5 to 3 on a 10-wide image fills columns 0
    // to 2.
    const DcRect within = DeviceClip().value_or(DcRect{0, 0, m_image.width(), m_image.height()});
    const int left = std::max({r.left, within.left, 0}), right = std::min({r.right, within.right, m_image.width()});
    const int top = std::max({r.top, within.top, 0}), bottom = std::min({r.bottom, within.bottom, m_image.height()});
    if (left >= right || top >= bottom) return;
    const QRgb pixel = qRgb(color.r, color.g, color.b);
    uchar* bits = m_image.bits();
    // Rows are reached by bytes per line, which can be more than width times four.
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, pixel);
    }
}

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    // Set before the QApplication is made, as it picks its platform when it is constructed; a
    // value already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "quorvix";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace platform
