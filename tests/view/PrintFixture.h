#pragma once
// A view's printed page without a printer: the print loop run on an image
// of a page or on a recorder, with the printer's page size and orientation.

#include <QImage>

#include "platform/core/Printing.h"
#include "platform/qt/PrintedPage.h"
#include "tests/support/RecordingDrawingContext.h"
#include "view/AppView.h"

namespace viewtest {

// US Letter at 300 dpi.
inline constexpr platform::DcSize kLetterPortrait{2550, 3300}, kLetterLandscape{3300, 2550};

inline platform::PrintInfo PageInfo(platform::DcSize page) {
    platform::PrintInfo info;
    info.pageSize = page;
    info.landscape = page.cx > page.cy;
    return info;
}

inline QImage PrintToImage(CAppView& view, platform::DcSize page) {
    platform::PageImage image(page.cx, page.cy);
    platform::PrintInfo info = PageInfo(page);
    platform::RunPrintJob(view, image, info);
    return image.Image();
}

// A recorder of a printed page.
struct RecordedPage : platform::RecordingDrawingContext {
    RecordedPage(CAppView& view, platform::DcSize page) : platform::RecordingDrawingContext(true) {
        platform::PrintInfo info = PageInfo(page);
        platform::RunPrintJob(view, *this, info);
    }
    // Every text drawn whose text contains `part`.
    std::vector<Text> TextsWith(std::string_view part) const {
        std::vector<Text> found;
        for (const Text& t : Texts())
            if (t.text.find(part) != std::string::npos) found.push_back(t);
        return found;
    }
};

}  // namespace viewtest
