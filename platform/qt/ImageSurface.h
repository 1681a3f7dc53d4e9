#pragma once
// A drawing context on an image in memory: the frame's off-screen image, and
// what tests and benchmarks draw into to look at the pixels.

#include <QImage>
#include <memory>

#include "platform/qt/DrawingPainter.h"

namespace platform {

class ImageSurface : public PainterDrawingContext {
public:
    // A white image of that size.
    ImageSurface(int width, int height);
    ~ImageSurface() override { EndPainting(); }  // before the image goes

    // A new white image, when the size differs.
    void Resize(int width, int height);
    // The pixels drawn so far.
    const QImage& Image();
    // Exchanges the pixels with another image of any size; drawing goes on into the new one.
    void SwapImage(QImage& other);

    // A second image surface of the given size; PresentOffscreen copies it here in one go.
    DrawingContext& BeginOffscreen(int width, int height) override;
    void PresentOffscreen() override;

protected:
    // Writes the pixels straight into the image: the plots fill thousands of
    // small bars per frame, and a painter call for each costs more than the pixels.
    void FillSpan(const DcRect& device, Rgb color) override;

private:
    QImage m_image;
    std::unique_ptr<ImageSurface> m_offscreen;
};

// Text, images and widgets need an application object. Programs and test
// binaries make their own; a benchmark calls this for one that lives until
// the process ends (offscreen unless QT_QPA_PLATFORM says otherwise).
void EnsureGuiApplication();

}  // namespace platform
