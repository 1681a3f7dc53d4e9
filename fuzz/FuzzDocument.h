#pragma once
// Drives a document's reader the way the framework's open does, straight from
// the fuzzer's bytes: read into staging, and commit only what was read whole.
// A committed file is written back, so the writer sees every state a file can
// put the document in.

#include "platform/core/Archive.h"
#include "state/AppState.h"
#include "tests/support/memories/NullDocContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzzing {

template <class Doc>
struct Exposed : Doc {
    using Doc::CommitLoaded;
    using Doc::DiscardLoaded;
    using Doc::Doc;
    using Doc::ReadArchive;
    using Doc::WriteArchive;
};

template <class Doc>
void OpenAndSaveAgain(Exposed<Doc>& doc, const std::uint8_t* data, std::size_t size) {
    platform::ArchiveReader ar(data, size);
    try {
        doc.ReadArchive(ar);
    } catch (const platform::ArchiveError&) {
        doc.DiscardLoaded();
        return;
    }
    doc.DeleteContents();
    doc.CommitLoaded();
    platform::ArchiveWriter out;
    doc.WriteArchive(out);
}

// One application state and context for the whole run (they are large).
struct World {
    explicit World(const appstate::EditionBuild& build)
        : app(std::make_unique<CAppState>(build, 1u)), context(std::make_unique<testsupport::NullDocContext>(*app)) {
        app->m_startingUp = 0;
    }
    std::unique_ptr<CAppState> app;
    std::unique_ptr<memories::DocContext> context;
};

}  // namespace fuzzing
