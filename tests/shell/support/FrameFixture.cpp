/*
 * Assembles a main frame over a real document with edition-specific settings, a counting document
 * context and stub input commands, all reached through one command router. The constructor order
 * matters: settings load before the document exists, the undeclared-edit check is armed before the
 * new document is made, and the frame is created last with links that count or report fixture
 * fields. remakeFrame and the destructor detach the router before destroying the frame.
 */
#include "tests/shell/support/FrameFixture.h"

#include "platform/core/ProfileStore.h"
#include "shell/commands/MemoryCommands.h"
#include "tests/support/memories/UndeclaredEdits.h"

InputStub::InputStub(CAppState& app, resources::Edition edition) {
    // Start and stop set the running flag the frame reads, so its button state follows the stub as
    // it would follow the real application.
    onCommand(resources::CommandId(edition, resources::Cmd::StartAudioInput), [this, &app] {
        ++starts;
        app.m_inputRunning = 1;
    });
    onCommand(resources::CommandId(edition, resources::Cmd::StopAudioInput), [this, &app] {
        ++stops;
        app.m_inputRunning = 0;
    });
}

FrameFixture::FrameFixture(resources::Edition e, const std::string& settings) : edition(e) {
    app =
        std::make_unique<CAppState>(e == resources::Edition::Kelb ? appstate::kKelbBuild : appstate::kQuorvixBuild, 7u);
    // Empty text leaves the application's defaults untouched.
    if (!settings.empty()) app->LoadSettings(platform::ProfileStore::fromText(settings));
    context = std::make_unique<CountingDocContext>(*app);
    doc = std::make_unique<CAppDoc>(*context);
    // Armed before OnNewDocument, so edits made while the new document is set up are checked too.
    testsupport::FailOnUndeclaredEdits();
    doc->OnNewDocument();
    shell::BindMemoryCommands(*doc, e);
    input = std::make_unique<InputStub>(*app, e);
    scopedMessages = std::make_unique<platform::ScopedMessageService>(messages);

    CMainFrame::Links links;
    // The frame's start and stop requests go to the stub's command handlers, so the counters and
    // flag change exactly as if the command ran.
    links.startInput = [this] { input->handleCommand(id(resources::Cmd::StartAudioInput)); };
    links.stopInput = [this] { input->handleCommand(id(resources::Cmd::StopAudioInput)); };
    links.computeBufferSize = [this] { ++bufferSizings; };
    links.currentRtaSlot = [this] { return currentRtaSlot; };
    links.currentZSlot = [this] { return currentZSlot; };
    frame = std::make_unique<CMainFrame>(*app, doc.get(), router, std::move(links));
    // Targets are asked in this order: document, then frame, then input stub.
    router.setTargets({doc.get(), frame.get(), input.get()});
    frame->OnCreate();
}

void FrameFixture::remakeFrame(CMainFrame::Links links) {
    // Cleared first so the router never holds a pointer to the frame being destroyed.
    router.setTargets({});
    frame.reset();
    frame = std::make_unique<CMainFrame>(*app, doc.get(), router, std::move(links));
    router.setTargets({doc.get(), frame.get(), input.get()});
    frame->OnCreate();
}

FrameFixture::~FrameFixture() {
    // The frame goes before the router loses its targets and before the document and state it
    // refers to.
    frame.reset();
    router.setTargets({});
}
