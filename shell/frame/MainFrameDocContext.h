#pragma once
// The document's view of the frame, the view and the application: the frame
// side of memories::DocContext. Each call finds its part through the
// application at the time it is made, so the document can be made before the
// frame and the view exist.

#include "memories/AppDoc.h"
#include "memories/DocContext.h"

class CApp;

namespace shell {

class MainFrameDocContext : public memories::DocContext {
public:
    explicit MainFrameDocContext(CApp& app);

    void TakeNotesBarText() override;
    void ShowNotesBarText() override;
    void RefreshParametersBar() override;
    void StopInput() override;
    void SyncBarsAfterProjectLoad(memories::BarSync which) override;
    void RecreateViewResources() override;
    void SkipViewWarmup() override;
    void InvalidateView() override;
    void RestoreAveragedSpectrum(const double* values, std::size_t count) override;
    void RereadMicCalibration() override;
    void RereadHouseCurve() override;
    std::pair<int, int> ScreenSize() const override;

private:
    CApp& m_app;
};

// The application's document, carrying its own context (made before the document).
struct MainFrameDocContextHolder {
    explicit MainFrameDocContextHolder(CApp& app) : m_docContext(app) {}
    MainFrameDocContext m_docContext;
};

class FramedAppDoc : private MainFrameDocContextHolder, public CAppDoc {
public:
    explicit FramedAppDoc(CApp& app) : MainFrameDocContextHolder(app), CAppDoc(m_docContext) {}
};

}  // namespace shell
