// The calibration files: "TestLeads.cal", or "SoundSys.cal" with FUZZ_SOUND_SYSTEM.
#include "FuzzDocument.h"

#include "memories/CalibrationFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static: built once and shared by every input of the run.
    static fuzzing::World world(appstate::kKelbBuild);
#ifdef FUZZ_SOUND_SYSTEM
    // The document joins this folder with its fixed file name to form the path it keeps.
    static fuzzing::Exposed<CSysCalDoc> file(*world.app, "/nonexistent");
#else
    static fuzzing::Exposed<CDocTestLeadsCal> file(*world.app, "/nonexistent");
#endif
    fuzzing::OpenAndSaveAgain(file, data, size);
    return 0;
}
