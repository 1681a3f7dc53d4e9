#pragma once
// The application's measurement sequences: the runner that the render tick
// steps before the view draws, the application's side of what a sequence
// asks for (ApplicationSequenceHost: every operation does what the program
// does for it), and the sequences the shell starts (Quick Sweep).

#include "engine/procedures/SequenceHost.h"
#include "engine/procedures/SequenceRunner.h"

#include <memory>
#include <string>

class CApp;

namespace shell {

class ApplicationSequenceHost final : public engine::procedures::SequenceHost {
public:
    explicit ApplicationSequenceHost(CApp& app) : m_app(app) {}

    engine::AudioResult StartDuplexStream(const engine::DuplexStreamParams& params) override;
    int DuplexBuffersCaptured() override;
    void StopStreams() override;
    bool AskOkCancel(std::string_view text) override;
    void ShowMessage(std::string_view text) override;
    std::string StatusText() override;
    void SetStatusText(std::string_view text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void AnalyseNewestFrame() override;
    void RedrawWithoutWarmup() override;
    void ToggleRelativeMode() override;
    void RecomputeFftAndBufferSize() override;
    void MarkDocumentModified() override;
    void RefreshBars() override;
    void BuildMeasurementNotes() override;
    bool SaveSoundSystemCalibration() override;
    bool SaveTestLeadsCalibration() override;

private:
    CApp& m_app;
    std::string m_statusText;  // the status text while there is no main frame
};

class MeasurementSequences {
public:
    explicit MeasurementSequences(CApp& app);

    // Binds the sequence commands and puts the runner into the render tick
    // (after the engine's counters are taken in, before the view draws).
    void Bind();

    engine::procedures::SequenceRunner& Runner() { return m_runner; }
    engine::procedures::SequenceHost& Host() { return m_host; }

    // Quick Sweep: the frequency response through a log sweep in one pass
    // (QuickSweep.cpp). The analyzer edition measures; the test-system
    // edition only makes a short sweep table for its generator.
    void OnQuickSweep();

private:
    struct QuickSweepStart;
    engine::procedures::Sequence QuickSweepSequence(std::shared_ptr<QuickSweepStart> start);
    void RestoreQuickSweepStart(QuickSweepStart& start);
    void EndQuickSweep(const QuickSweepStart& start, bool& sweepAgain);

    CApp& m_app;
    ApplicationSequenceHost m_host;
    engine::procedures::SequenceRunner m_runner;
};

// The application's sequences (made by BindMeasurementSequences).
MeasurementSequences& SequencesOf(CApp& app);

}  // namespace shell
