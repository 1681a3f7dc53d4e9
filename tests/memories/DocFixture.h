/*
 * Supplies the shared pieces of the memories tests. RecordingContext stands in for the layers
 * above a document: it counts or captures each request the document makes, and a few members let a
 * test steer what those requests do. DocWorld builds an application state, then a RecordingContext
 * over that state, then a document over that context. MemoriesTest gives every test scripted
 * message boxes and its own temporary folder.
 */
#pragma once
// A document with its application state and a context that records what the
// document asked of the layers above it.

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"
#include "tests/support/memories/NullDocContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace memtest {

class RecordingContext : public testsupport::NullDocContext {
public:
    using NullDocContext::NullDocContext;

    // Counts the call. When a bar text is set, it copies that text into the notes of the record at
    // index 0 of m_rta, as if the bar had handed its text to the document.
    void TakeNotesBarText() override {
        ++notesTaken;
        if (notesBarText) App().m_pDoc->m_rta[0].m_notes = *notesBarText;
    }
    void ShowNotesBarText() override { ++notesShown; }
    void RefreshParametersBar() override { ++parameterRefreshes; }
    // Clears the input-running flag unless inputStuck is set, so a test can make input that does
    // not stop when asked.
    void StopInput() override {
        ++stops;
        if (!inputStuck) App().m_inputRunning = 0;
    }
    void SyncBarsAfterProjectLoad(memories::BarSync which) override { barSyncs.push_back(which); }
    void RecreateViewResources() override { ++recreates; }
    void SkipViewWarmup() override { warmupSkipped = true; }
    void RestoreAveragedSpectrum(const double* values, std::size_t count) override {
        averagedSpectrum.assign(values, values + count);
    }
    // Records whether the state was starting up at each reread, so a test can tell reads made
    // during startup from later ones.
    void RereadMicCalibration() override { micRereadWhileStartingUp.push_back(App().m_startingUp); }
    void RereadHouseCurve() override { ++houseRereads; }
    std::pair<int, int> ScreenSize() const override { return screen; }

    std::optional<std::string> notesBarText;
    bool inputStuck = false;
    int notesTaken = 0, stops = 0, recreates = 0, houseRereads = 0, parameterRefreshes = 0, notesShown = 0;
    bool warmupSkipped = false;
    std::vector<memories::BarSync> barSyncs;
    std::vector<double> averagedSpectrum;
    std::vector<int> micRereadWhileStartingUp;
    // ScreenSize returns this value; a test may change it.
    std::pair<int, int> screen{1920, 1080};
};

// One edition's application state, context and document, all on the heap.
struct DocWorld {
    explicit DocWorld(const appstate::EditionBuild& build)
        : app(std::make_unique<CAppState>(build, 1u)),
          context(std::make_unique<RecordingContext>(*app)),
          doc(std::make_unique<CAppDoc>(*context)) {
        // Clears the starting-up flag, so the document sees a state that is past startup.
        app->m_startingUp = 0;
    }
    // The members are built in declaration order, so the state exists before the context and
    // document that refer to it, and it is destroyed after them.
    std::unique_ptr<CAppState> app;
    std::unique_ptr<RecordingContext> context;
    std::unique_ptr<CAppDoc> doc;
};

// Scripted message boxes and a temporary folder for every test.
class MemoriesTest : public ::testing::Test {
protected:
    platform::ScriptedMessageService messages;
    // Declared after messages, which it refers to, so it is built after messages and destroyed
    // before it.
    platform::ScopedMessageService scopedMessages{messages};
    testsupport::TempDir dir;
};

}  // namespace memtest
