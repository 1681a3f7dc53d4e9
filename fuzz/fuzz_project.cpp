// The project file of one Edition (FUZZ_KELB selects the test-system layout).
#include "FuzzDocument.h"

#include "memories/AppDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef FUZZ_KELB
    static fuzzing::World world(appstate::kKelbBuild);
#else
    static fuzzing::World world(appstate::kQuorvixBuild);
#endif
    static auto* doc = new fuzzing::Exposed<CAppDoc>(*world.context);
    fuzzing::OpenAndSaveAgain(*doc, data, size);
    return 0;
}
