#pragma once
// The one document of the program: every stored curve (the Workbench and the
// twenty memories of each record kind, two V(as) work records), the driver
// file, the capture ring buffer, the log-sweep work area and the band tables.
// It is about 38 MB: create it on the heap only.

#include "engine/dsp/BandTables.h"
#include "engine/impedance/LogSweep.h"
#include "memories/DocContext.h"
#include "memories/DriverFile.h"
#include "memories/ImpedanceRecord.h"
#include "memories/ProjectEdit.h"
#include "memories/RtaRecord.h"
#include "memories/WatchedRecords.h"
#include "platform/core/DocumentBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CAppState;

namespace memories {
struct ProjectStaging;
}

class CAppDoc : public platform::DocumentBase, private memories::RecordWriteWatcher {
public:
    static constexpr int kRtaRecords = 21;
    static constexpr int kZRecords = 23;
    static constexpr int kProjectRecords = 21;  // the Workbench and the twenty memories
    static constexpr int kVasWorkSlotA = 91, kVasWorkSlotB = 92;
    static constexpr int kCaptureCapacity = 1048576;
    static constexpr int kSweepBins = 131072;
    static constexpr int kSweepTableLength = 262144;
    // Bins 0 .. L/2 of the longest sweep's spectrum.
    static constexpr int kSweepSpectrumBins = kSweepTableLength / 2 + 1;

    explicit CAppDoc(memories::DocContext& context);
    ~CAppDoc() override;

    memories::DocContext& Context() const { return m_context; }
    bool IsTestSystem() const;

    // New: empties the document and marks both Workbench records present
    // (the RTA one shown, the impedance one hidden).
    bool OnNewDocument() override;
    // A running analyzer is stopped first; a project is never read or
    // written while the capture writes into the document.
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void DeleteContents() override;

    // The driver-file commands: file dialogs, then the driver file.
    void OnOpenDriverFile();
    void OnSaveDriverFile();

    void BuildBandTables();
    // The log sweep of the application's m_sweepLength samples for a stream
    // at `sampleRate` (an impedance sweep while m_impedanceSweepRunning is
    // set) into m_sweepTable, its spectrum and m_sweepParams; ready
    // afterwards. False, with nothing changed, for a length or rate that
    // makes no sweep.
    bool SynthesizeLogSweep(double sampleRate, double amplitude = engine::kSweepAmplitude);
    // Stops a running analyzer (the capture writes the Workbench while it
    // runs); false when it still runs.
    bool StopInputForFileAccess();
    // Takes an old-format Workbench's spectrum back as the raw and the
    // averaged spectrum; an empty one changes nothing.
    void RestoreWorkbenchRawSpectrum(const std::vector<double>& raw);

    // ---- The modified flag (ProjectEdit.h) ------------------------------------
    // `parts` of the project as its file stores them now.
    memories::ProjectSnapshot Snapshot(const memories::ProjectParts& parts);
    // Marks the document modified when a part `before` holds differs from the
    // project now; whether it did.
    bool MarkIfChanged(const memories::ProjectSnapshot& before);
    // The capture ring (length and values) back as `before` holds it, if it holds it.
    void PutBackCapture(const memories::ProjectSnapshot& before);
    // Runs `edit`, which may change `parts` of the project only, and marks the
    // document modified when it changed what the project file holds of them:
    // an edit that is cancelled, refused or changes nothing leaves the flag as
    // it was.
    void RunEdit(const memories::ProjectParts& parts, const std::function<void()>& edit);
    // An edit that may change any of the records.
    void RunEdit(const std::function<void()>& edit);
    // Stores `text` as `note`, a record's notes (or the oscilloscope's notes of
    // an RTA record), in an edit of that record alone: marked when a project
    // file holds the note.
    void EditNote(const std::string* note, std::string text);

    CAppState* m_pApp;
    std::array<double, kSweepSpectrumBins> m_sweepMagnitude{};
    std::array<double, kSweepSpectrumBins> m_sweepPhase{};
    std::array<double, kSweepTableLength> m_sweepTable{};
    std::array<double, kCaptureCapacity> m_captureBuffer{};
    std::array<double, kSweepBins> m_workbenchRawSpectrum{};
    std::array<double, engine::kBandSlots> m_bandCentreHz{};
    std::array<double, engine::kQuarterToneGridSize> m_quarterToneGrid{};
    std::array<double, engine::kBandSlots> m_bandUpperEdgeHz{};
    std::array<double, engine::kQuarterToneGridSize> m_quarterToneGridEdge{};
    std::array<double, engine::kKeyboardKeys> m_keyboardKeyHz{};
    int m_sweepTableReady = 0;
    engine::LogSweepParams m_sweepParams;
    int m_captureLength = 0;
    // The Driver Editor's page last shown: 0 General Information, 1 Parameters,
    // 2 Physical and Mounting Information.
    int m_driverEditorPage = 1;
    // Written through these, the records of the project tell the edits
    // open (ProjectEdit.h) before they change.
    memories::WatchedRecords<CDocRTA, kRtaRecords> m_rta;
    memories::WatchedRecords<CDocZ, kZRecords> m_z;
    CDrvrDoc m_driverDoc;

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void DiscardLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    // The project layouts of the two editions.
    void SerializeProjectRtaOnly(platform::ArchiveWriter& ar);
    void SerializeProjectZOnly(platform::ArchiveWriter& ar);
    void ReadProjectRtaOnly(platform::ArchiveReader& ar, memories::ProjectStaging& staged) const;
    void ReadProjectZOnly(platform::ArchiveReader& ar, memories::ProjectStaging& staged) const;
    void CommitProjectRtaOnly(memories::ProjectStaging& staged);
    void CommitProjectZOnly(memories::ProjectStaging& staged);
    void ReadCapture(platform::ArchiveReader& ar, memories::ProjectStaging& staged) const;
    void WriteCapture(platform::ArchiveWriter& ar) const;
    void CommitCapture(const memories::ProjectStaging& staged);
    void ApplyScreenSizeRule();
    // The record of `slot` as a project file stores it, and a fingerprint of that.
    std::vector<std::uint8_t> StoredRecord(int slot);
    std::uint64_t Fingerprint(int slot);
    // Keeps the fingerprint of a project record about to be written for the
    // open edits that did not name it.
    void BeforeFirstWrite(std::size_t slot) override;
    // The values of the capture ring a project file stores.
    std::span<const double> CaptureInUse() const;
    // The view and the bars show the document's new contents at once:
    // nothing of the previous project stays on screen or reaches this one.
    void ShowNewContents();

    memories::DocContext& m_context;
    std::unique_ptr<memories::ProjectStaging> m_staged;
    std::vector<std::weak_ptr<memories::OpenEdit>> m_openEdits;
};
