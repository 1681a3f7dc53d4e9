// Single-memory files (".rt1") loaded into the Workbench.
#include "FuzzDocument.h"

#include "memories/AppDoc.h"
#include "memories/SingleMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::World world(appstate::kQuorvixBuild);
    // Made on the heap, as CAppDoc's size requires, and never freed: the file below is built on it
    // and must live for the whole run.
    static auto* doc = new CAppDoc(*world.context);
    static fuzzing::Exposed<memories::SingleMemoryFile> file(*doc);
    fuzzing::OpenAndSaveAgain(file, data, size);
    return 0;
}
