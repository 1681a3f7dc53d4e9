/*
 * Saves and loads the project file. Saving writes the twenty-one records of the edition's kind,
 * then the capture ring's length and values, then the settings. Loading takes two steps.
 * ReadArchive reads the whole file into a ProjectStaging kept in m_staged without touching the
 * document, then CommitLoaded moves it in, applies the settings and redraws; DiscardLoaded drops
 * it instead. EditNote routes a note's new text through RunEdit, naming only the record that holds
 * it.
 */
#include "memories/ProjectFile.h"

#include "memories/AppDoc.h"
#include "memories/RecordIo.h"
#include "state/AppState.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using memories::ProjectStaging;

namespace memories {

platform::DocumentStrings ProjectDocumentStrings(bool testSystem) {
    // The platform parses these newline-separated fields; the test-system edition accepts two
    // extensions.
    return platform::DocumentStrings::parse(
        testSystem ? "Kelb\nUntitled Project\nUntitled Project\nKelb Project files (*.tzz)\n.tzz;.zk4\n.Project\n"
                     "Kelb Project file"
                   : "Quorvix\nUntitled Project\nUntitled Project\nProject files (*.rta)\n.rta\n.Project\n"
                     "Quorvix Project file");
}

}  // namespace memories

namespace {

// The file never holds more settings than these 56 items, so the analyzer's
// version tests decide only which of them a load takes.
bool HoldsSettings(double workbenchVersion) { return workbenchVersion > 1.0; }
bool HoldsHouseCurve(double workbenchVersion) { return workbenchVersion > 2.0; }

// Raises the start-up flag while a curve file is read again, so its reader shows no dialog.
template <class Reread>
void RereadQuietly(CAppState& app, Reread reread) {
    const int startingUp = app.m_startingUp;
    // The previous value is put back afterwards, so a load during start-up stays in start-up.
    app.m_startingUp = 1;
    reread();
    app.m_startingUp = startingUp;
}

// The test-system edition always shows its generator and scope bars and
// never keeps a microphone calibration or house curve loaded.
void ForceTestSystemBarsAndCurves(CAppState& app) {
    app.m_generatorBarVisible = 1;
    app.m_scopeBarVisible = 1;
    app.m_micCalLoaded = 0;
    app.m_houseCurveLoaded = 0;
}

}  // namespace

// ---- Storing ---------------------------------------------------------------

void CAppDoc::WriteArchive(platform::ArchiveWriter& ar) {
    // The exception is thrown before any record is written.
    if (m_pApp->m_inputRunning) throw std::runtime_error("the analyzer is running");
    if (IsTestSystem())
        SerializeProjectZOnly(ar);
    else
        SerializeProjectRtaOnly(ar);
}

void CAppDoc::WriteCapture(platform::ArchiveWriter& ar) const {
    const int count = std::clamp(m_captureLength, 0, kCaptureCapacity);
    ar.writeInt32(count);
    ar.writeDoubles(m_captureBuffer.data(), count);
}

void CAppDoc::SerializeProjectRtaOnly(platform::ArchiveWriter& ar) {
    for (int i = 0; i < kProjectRecords; ++i) m_rta[i].Serialize(ar);
    // The flags are set after the records are written, so the file stores the Workbench's flags as
    // they were, while the document's Workbench ends visible with data.
    m_rta[0].m_hasData = 1;
    m_rta[0].m_visible = 1;
    WriteCapture(ar);
    memories::FieldWriter io(ar, "The settings");
    memories::WriteProjectSettings(io, *m_pApp);
}

void CAppDoc::SerializeProjectZOnly(platform::ArchiveWriter& ar) {
    for (int i = 0; i < kProjectRecords; ++i) m_z[i].Serialize(ar);
    m_z[0].m_hasData = 1;
    m_z[0].m_visible = 1;
    // These take effect in the running program as well.
    ForceTestSystemBarsAndCurves(*m_pApp);
    WriteCapture(ar);
    memories::FieldWriter io(ar, "The settings");
    memories::WriteProjectSettings(io, *m_pApp);
}

// ---- What the file holds: edits that change it ---------------------------

void CAppDoc::EditNote(const std::string* note, std::string text) {
    // The record holding the note, found without a writable access to any.
    const auto edit = [&](auto& records, auto... fields) {
        for (std::size_t slot = 0; slot < records.size(); ++slot)
            for (const auto field : {fields...})
                if (&(std::as_const(records)[slot].*field) == note) {
                    // Only that slot is named. The first match ends the search, and a pointer
                    // matching no note field changes nothing.
                    RunEdit(memories::ProjectParts::Records({static_cast<int>(slot)}),
                            [&] { records[slot].*field = std::move(text); });
                    return true;
                }
        return false;
    };
    // RTA notes and scope notes are searched before the impedance notes.
    if (!edit(m_rta, &CDocRTA::m_notes, &CDocRTA::m_scopeNotes)) edit(m_z, &CDocZ::m_notes);
}

// ---- Loading: read everything into staging -------------------------------

void CAppDoc::ReadArchive(platform::ArchiveReader& ar) {
    if (m_pApp->m_inputRunning) throw std::runtime_error("the analyzer is running");
    // A throw while reading leaves m_staged and the document as they were; the new staging
    // replaces the old one only once complete.
    auto staged = std::make_unique<ProjectStaging>();
    if (IsTestSystem())
        ReadProjectZOnly(ar, *staged);
    else
        ReadProjectRtaOnly(ar, *staged);
    m_staged = std::move(staged);
}

void CAppDoc::DiscardLoaded() { m_staged.reset(); }

void CAppDoc::ReadCapture(platform::ArchiveReader& ar, ProjectStaging& staged) const {
    const int count = memories::CheckedCount(ar.readInt32(), 0, kCaptureCapacity, "capture length");
    // The count is checked before resizing, so a count the remaining bytes cannot hold fails as a
    // damaged file instead of reading past the end.
    if (ar.remaining() / sizeof(double) < std::size_t(count))
        throw platform::DamagedFileError("the capture ends early");
    staged.capture.resize(count);
    ar.readDoubles(staged.capture.data(), staged.capture.size());
}

// Records start as the document will hold them once emptied, since a record
// stored without data leaves its other fields as they are.
void CAppDoc::ReadProjectRtaOnly(platform::ArchiveReader& ar, ProjectStaging& staged) const {
    staged.rta.assign(m_rta.begin(), m_rta.begin() + kProjectRecords);
    std::vector<double> raw;
    for (int i = 0; i < kProjectRecords; ++i) {
        staged.rta[i].Clear();
        staged.rta[i].Serialize(ar, raw);
        // Only the Workbench's raw spectrum is kept; `raw` is reused for the other records.
        if (i == 0) staged.workbenchRawSpectrum = std::move(raw);
    }
    ReadCapture(ar, staged);
    const double version = staged.rta[0].m_version;
    staged.settingsRead = HoldsSettings(version);
    staged.scope = {.testSystem = false, .houseCurve = HoldsHouseCurve(version)};
    if (!staged.settingsRead) return;
    memories::FieldReader io(ar);
    memories::ReadProjectSettings(io, *m_pApp, staged.scope, staged.settings);
    memories::ClampAnalyzerSettings(staged.settings);
    memories::RefuseInvalidSettings(staged.settings, *m_pApp, staged.scope);
}

void CAppDoc::ReadProjectZOnly(platform::ArchiveReader& ar, ProjectStaging& staged) const {
    staged.z.assign(m_z.begin(), m_z.begin() + kProjectRecords);
    for (CDocZ& record : staged.z) {
        record.Clear();
        record.Serialize(ar);
    }
    ReadCapture(ar, staged);
    // The test-system file always carries settings, house curve included, and they skip the
    // analyzer clamp.
    staged.settingsRead = true;
    staged.scope = {.testSystem = true, .houseCurve = true};
    memories::FieldReader io(ar);
    memories::ReadProjectSettings(io, *m_pApp, staged.scope, staged.settings);
    memories::RefuseInvalidSettings(staged.settings, *m_pApp, staged.scope);
}

// ---- Loading: make the staged project current ----------------------------

void CAppDoc::CommitLoaded() {
    // Nothing happens without staged contents, whether never read, discarded or already committed.
    if (!m_staged) return;
    if (IsTestSystem())
        CommitProjectZOnly(*m_staged);
    else
        CommitProjectRtaOnly(*m_staged);
    m_staged.reset();
    ShowNewContents();
}

void CAppDoc::CommitCapture(const ProjectStaging& staged) {
    std::copy(staged.capture.begin(), staged.capture.end(), m_captureBuffer.begin());
    // ReadCapture's check already holds the staged count within kCaptureCapacity.
    m_captureLength = static_cast<int>(staged.capture.size());
}

void CAppDoc::RestoreWorkbenchRawSpectrum(const std::vector<double>& raw) {
    // An empty spectrum leaves both the stored copy and the averaged spectrum as they were.
    if (raw.empty()) return;
    std::copy(raw.begin(), raw.end(), m_workbenchRawSpectrum.begin());
    m_context.RestoreAveragedSpectrum(raw.data(), raw.size());
}

void CAppDoc::ApplyScreenSizeRule() {
    const auto [width, height] = m_context.ScreenSize();
    m_pApp->ApplyWindowSizeRule(width, height);
}

void CAppDoc::CommitProjectRtaOnly(ProjectStaging& staged) {
    CAppState& app = *m_pApp;
    std::move(staged.rta.begin(), staged.rta.end(), m_rta.begin());
    CDocRTA& workbench = m_rta[0];
    workbench.m_hasData = 1;
    workbench.m_visible = 1;
    RestoreWorkbenchRawSpectrum(staged.workbenchRawSpectrum);
    CommitCapture(staged);
    // The view and bar steps run only when settings were read. The curve files are read again only
    // if the new settings say they are loaded.
    if (staged.settingsRead) {
        memories::CommitProjectSettings(staged.settings, app, staged.scope);
        ApplyScreenSizeRule();
        m_context.RecreateViewResources();
        if (app.m_micCalLoaded) RereadQuietly(app, [&] { m_context.RereadMicCalibration(); });
        if (app.m_houseCurveLoaded) RereadQuietly(app, [&] { m_context.RereadHouseCurve(); });
        m_context.SyncBarsAfterProjectLoad(memories::BarSync::AnalyzerLimits);
    }
    // This comes last, so a missing bin width is filled from the sample rate the settings just
    // committed.
    memories::FillMissingBinWidth(workbench, app.m_inputSampleRate);
}

void CAppDoc::CommitProjectZOnly(ProjectStaging& staged) {
    CAppState& app = *m_pApp;
    std::move(staged.z.begin(), staged.z.end(), m_z.begin());
    CDocZ& workbench = m_z[0];
    workbench.m_hasData = 1;
    workbench.m_visible = 1;
    CommitCapture(staged);
    memories::CommitProjectSettings(staged.settings, app, staged.scope);
    ApplyScreenSizeRule();
    m_context.RecreateViewResources();
    m_context.SyncBarsAfterProjectLoad(memories::BarSync::DbLimitsOnly);
    // The display mode and bar flags are forced after the settings, so values loaded from the file
    // cannot override them.
    app.m_displayMode = kImpedanceDisplay;
    ForceTestSystemBarsAndCurves(app);
    memories::FillMissingBinWidth(workbench, app.m_inputSampleRate);
}
