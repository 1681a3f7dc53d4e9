#pragma once
// A main frame of either edition over a real document, with the
// application's input commands replaced by counting stubs and message boxes
// scripted, for driving commands by id, menus, toolbars and keys.

#include "memories/AppDoc.h"
#include "resources/Resources.h"
#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/memories/NullDocContext.h"
#include "tests/support/qt/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The document's view of the layers above it, counting what it is asked.
class CountingDocContext : public testsupport::NullDocContext {
public:
    using NullDocContext::NullDocContext;
    void TakeNotesBarText() override { ++notesTaken; }
    void SkipViewWarmup() override { warmupSkipped = true; }
    void InvalidateView() override { ++invalidations; }

    int notesTaken = 0;
    bool warmupSkipped = false;
    int invalidations = 0;
};

// What the application would do for the input commands: start and stop
// counted, the running flag kept.
class InputStub : public platform::CommandTarget {
public:
    InputStub(CAppState& app, resources::Edition edition);
    int starts = 0;
    int stops = 0;
};

class FrameFixture {
public:
    // Settings are loaded from `settings` (INI text) before the frame is made.
    explicit FrameFixture(resources::Edition edition, const std::string& settings = {});
    ~FrameFixture();

    resources::Edition edition;
    std::unique_ptr<CAppState> app;
    std::unique_ptr<CountingDocContext> context;
    std::unique_ptr<CAppDoc> doc;
    std::unique_ptr<InputStub> input;
    platform::CommandRouter router;
    platform::ScriptedMessageService messages;
    std::unique_ptr<platform::ScopedMessageService> scopedMessages;
    std::optional<int> currentRtaSlot;
    std::optional<int> currentZSlot;
    int bufferSizings = 0;
    std::unique_ptr<CMainFrame> frame;

    // A new frame over the same state, as the next start would make it.
    void remakeFrame(CMainFrame::Links links = {});

    int id(resources::Cmd cmd) const { return resources::CommandId(edition, cmd); }
    int ctl(resources::Ctl control) const { return resources::ControlId(edition, control); }
    bool run(resources::Cmd cmd) { return router.execute(id(cmd)); }
    platform::CommandStatus status(resources::Cmd cmd) const { return router.status(id(cmd)); }
    bool barShown(resources::Bar bar) const { return frame->BarOf(bar).isVisible(); }
    void StartInput() { app->m_inputRunning = 1; }
};
