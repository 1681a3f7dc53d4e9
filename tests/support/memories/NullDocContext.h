#pragma once
// A document context with nothing above it: no frame, no bars, no view. For
// records run alone (tests, fuzzers, benchmarks); a test double overrides
// what it wants to see.

#include "memories/DocContext.h"

namespace testsupport {

class NullDocContext : public memories::DocContext {
public:
    using DocContext::DocContext;

    void TakeNotesBarText() override {}
    void ShowNotesBarText() override {}
    void RefreshParametersBar() override {}
    void StopInput() override {}
    void SyncBarsAfterProjectLoad(memories::BarSync) override {}
    void RecreateViewResources() override {}
    void SkipViewWarmup() override {}
    void InvalidateView() override {}
    void RestoreAveragedSpectrum(const double*, std::size_t) override {}
    void RereadMicCalibration() override {}
    void RereadHouseCurve() override {}
    std::pair<int, int> ScreenSize() const override { return {1920, 1080}; }
};

}  // namespace testsupport
