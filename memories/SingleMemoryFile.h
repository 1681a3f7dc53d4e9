#pragma once
// Single-memory files (".rt1"): the Workbench RTA record alone. Also the
// routing of paths that reach the program (command line, dropped files,
// recent files): ".rt1" goes to the Workbench, anything else is a project.

#include "memories/RtaRecord.h"
#include "platform/core/DocumentBase.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CAppDoc;
class CAppState;

namespace memories {

class SingleMemoryFile : public platform::DocumentBase {
public:
    explicit SingleMemoryFile(CAppDoc& doc);

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void DiscardLoaded() override { m_staged.reset(); }
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    CAppDoc& m_doc;
    std::optional<CDocRTA> m_staged;
    std::vector<double> m_rawSpectrum;
};

// "File > Save Workbench to Single Memory file...": asks for a path and saves.
void SaveWorkbenchToMemoryFile(CAppDoc& doc);
// "File > Open Single Memory file to Workbench...": asks for a path and loads.
void OpenMemoryFileToWorkbench(CAppDoc& doc);
// Loads `path` into the Workbench and shows it; reports a failure.
bool LoadWorkbenchFromMemoryFile(CAppDoc& doc, const std::string& path);

// Whether a path names a single-memory file: it ends exactly in ".rt1".
bool IsSingleMemoryPath(std::string_view path);
// Notes a single-memory path given to the program as the current memory file
// (its name field takes the whole path).
void RememberMemoryFilePath(CAppState& app, const std::string& path);

}  // namespace memories
