// Driver files (".dvr") read into the Workbench impedance record.
#include "FuzzDocument.h"

#include "memories/AppDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::World world(appstate::kKelbBuild);
    static auto* doc = new CAppDoc(*world.context);
    static fuzzing::Exposed<CDrvrDoc> file(doc);
    fuzzing::OpenAndSaveAgain(file, data, size);
    return 0;
}
