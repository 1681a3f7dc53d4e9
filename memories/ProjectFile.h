#pragma once
// The project file: the edition's 21 records, the capture ring buffer and the
// block of application settings. A load is read whole into this staging and
// made current only after the entire file was read and checked.

#include "memories/ImpedanceRecord.h"
#include "memories/ProjectSettings.h"
#include "memories/RtaRecord.h"
#include "platform/core/DocumentBase.h"

#include <vector>

namespace memories {

struct ProjectStaging {
    std::vector<CDocRTA> rta;                  // the analyzer layout
    std::vector<CDocZ> z;                      // the test-system layout
    std::vector<double> workbenchRawSpectrum;  // of an old-format Workbench
    std::vector<double> capture;
    bool settingsRead = false;
    SettingsScope scope;
    ProjectSettings settings;
};

// The document strings of the edition's project files.
platform::DocumentStrings ProjectDocumentStrings(bool testSystem);

}  // namespace memories
