#pragma once
// The driver file (".dvr"): the driver record of the Workbench impedance
// record alone, in the fixed layout the loudspeaker design program shares.

#include "memories/DriverRecord.h"
#include "platform/core/DocumentBase.h"

#include <optional>
#include <string>

class CAppDoc;
class CDocZ;

class CDrvrDoc : public platform::DocumentBase {
public:
    static constexpr const char* kOpenFilter = "Loudspeaker Drivers|*.dvr||";
    static constexpr const char* kSaveFilter = "Loudspeaker Drivers (*.dvr)|*.dvr||";

    explicit CDrvrDoc(CAppDoc* doc);

    CAppDoc* m_pDoc;

protected:
    // An empty file reads as nothing and changes nothing.
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void DiscardLoaded() override { m_staged.reset(); }
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    CDocZ& Workbench() const;

    std::optional<DriverRecord> m_staged;
};

namespace memories {

// The name proposed when saving a driver file: manufacturer, a blank and the
// model, with the characters a file name cannot hold replaced by '_'.
std::string ProposedDriverFileName(const DriverRecord& driver);

}  // namespace memories
