/*
 * Builds the program's document on an application state and a context, ties every RTA and
 * impedance record to both, and registers itself as the application's document until destroyed.
 * New, open and save first ask the context to stop a running input; only New gives up when it
 * still runs. DeleteContents clears the records and the used part of the capture buffer.
 */
#include "memories/AppDoc.h"

#include "memories/ProjectFile.h"
#include "state/AppState.h"

#include <algorithm>

CAppDoc::CAppDoc(memories::DocContext& context)
    : platform::DocumentBase(memories::ProjectDocumentStrings(context.App().IsTestSystem())),
      m_pApp(&context.App()),
      m_driverDoc(this),
      m_context(context) {
    m_pApp->m_pDoc = this;
    for (int i = 0; i < kRtaRecords; ++i) m_rta[i].Attach(m_pApp, this, i);
    for (int i = 0; i < kProjectRecords; ++i) m_z[i].Attach(m_pApp, this, i);
    // The two records past the project ones are attached as slots 91 and 92, not 21 and 22.
    m_z[kProjectRecords].Attach(m_pApp, this, kVasWorkSlotA);
    m_z[kProjectRecords + 1].Attach(m_pApp, this, kVasWorkSlotB);
    BuildBandTables();
}

CAppDoc::~CAppDoc() {
    // Cleared only while it still points here, so a document registered later stays.
    if (m_pApp->m_pDoc == this) m_pApp->m_pDoc = nullptr;
}

bool CAppDoc::IsTestSystem() const { return m_pApp->IsTestSystem(); }

bool CAppDoc::StopInputForFileAccess() {
    if (m_pApp->m_inputRunning) m_context.StopInput();
    return m_pApp->m_inputRunning == 0;
}

bool CAppDoc::OnNewDocument() {
    if (!StopInputForFileAccess()) return false;
    if (!platform::DocumentBase::OnNewDocument()) return false;
    m_rta[0].m_hasData = 1;
    m_rta[0].m_visible = 1;
    m_z[0].m_hasData = 1;
    m_z[0].m_visible = 0;
    ShowNewContents();
    return true;
}

void CAppDoc::ShowNewContents() {
    m_context.SkipViewWarmup();
    m_context.InvalidateView();
    m_context.ShowNotesBarText();
    m_context.RefreshParametersBar();
}

// The readers and writers refuse while the analyzer still runs.
bool CAppDoc::OnOpenDocument(const std::string& path) {
    StopInputForFileAccess();
    return platform::DocumentBase::OnOpenDocument(path);
}

bool CAppDoc::OnSaveDocument(const std::string& path) {
    StopInputForFileAccess();
    return platform::DocumentBase::OnSaveDocument(path);
}

void CAppDoc::DeleteContents() {
    m_sweepTableReady = 0;
    // Clamped so a length out of range clears no more than the buffer: -5 clears nothing,
    // 2,000,000 clears 1048576 values.
    std::fill_n(m_captureBuffer.begin(), std::clamp(m_captureLength, 0, kCaptureCapacity), 0.0);
    for (CDocRTA& r : m_rta) r.Clear();
    // The two V(as) work records past kProjectRecords keep their contents.
    for (int i = 0; i < kProjectRecords; ++i) m_z[i].Clear();
}

bool CAppDoc::SynthesizeLogSweep(double sampleRate, double amplitude) {
    engine::LogSweepSettings settings;
    settings.length = m_pApp->m_sweepLength;
    settings.sampleRate = sampleRate;
    settings.amplitude = amplitude;
    settings.impedanceSweep = m_pApp->m_impedanceSweepRunning != 0;
    const auto params = engine::SynthesizeLogSweep(settings, m_sweepTable, {m_sweepMagnitude, m_sweepPhase});
    if (!params) return false;
    m_sweepParams = *params;
    m_sweepTableReady = 1;
    return true;
}

void CAppDoc::BuildBandTables() {
    engine::BuildBandTables(m_bandCentreHz, m_quarterToneGrid, m_bandUpperEdgeHz, m_quarterToneGridEdge,
                            m_keyboardKeyHz);
}
