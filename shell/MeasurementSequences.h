#pragma once
// The application's measurement sequences: the runner that the render tick
// steps before the view draws, the application's side of what a sequence
// asks for (ApplicationSequenceHost: every operation does what the program
// does for it), and the sequences the shell starts: Quick Sweep, the
// impedance sweep that every impedance procedure runs through, and the
// test-leads and impedance calibration runs.

#include "engine/impedance/ImpedanceComputation.h"
#include "engine/procedures/SequenceHost.h"
#include "engine/procedures/SequenceRunner.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CApp;
class CAppState;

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

// The procedures' parts in the end of an impedance sweep. After the sweep's
// own end (EndImpedanceSweep) each runs, in this order, when its flag is set
// at its turn: V(as) (m_vasStep), free air (m_freeAirStep), test leads
// (m_testLeadsStep), then the resistor, inductor and capacitor meters
// (m_meterSweepPending[0], [1], [2]).
enum class ImpedanceProcedure { Vas, FreeAir, TestLeads, ResistorMeter, InductorMeter, CapacitorMeter, Count };

// What a procedure asks of one impedance sweep besides the sweep itself.
struct ImpedanceSweepRequest {
    // Runs after the procedures' parts when the sweep completed and its curve
    // was stored.
    std::function<void()> completion;
    // Puts back what the caller changed before the sweep (a factor, a lead
    // resistance) when the sweep does not complete: it fails to start, is
    // stopped, goes silent or hears no reference signal. The sweep itself
    // puts back its own changes and clears every step and pending flag.
    std::function<void()> rollBack;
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

    // ---- Impedance sweep (ImpedanceSweep.cpp) ----------------------------------
    // The impedance sweep command: a log sweep from 1 Hz through a full-duplex
    // stream of 8192-frame buffers; after its 11th buffer EndImpedanceSweep
    // stores |Z| and phase per bin of a 65536-point FFT into the Workbench
    // impedance record, then the procedures' parts run. Procedures set their
    // step flag, then call StartImpedanceSweep. False when it did not start
    // (another sequence runs, or the stream failed: the user was told).
    void OnImpedanceSweep() { StartImpedanceSweep(); }
    bool StartImpedanceSweep(ImpedanceSweepRequest request = {});
    // Enabled while the input is stopped and both audio devices were found.
    bool ImpedanceSweepAllowed() const;
    // A procedure's part in the end of every impedance sweep (see
    // ImpedanceProcedure); replaces any part set before for that procedure.
    // A part that shows a message or starts the next sweep does so through
    // AfterSweep, together with the flag changes that follow that start.
    void SetImpedanceProcedure(ImpedanceProcedure procedure, std::function<void()> part);
    // Work for after the running sweep has ended (at once when none runs):
    // messages, dialogs and the next sweep of a procedure.
    void AfterSweep(std::function<void()> work) { m_runner.AfterEnd(std::move(work)); }

    // ---- Calibration runs (ImpedanceCalibrationRuns.cpp) --------------------------
    // "Test Leads Calibration...": asks for the leads to be shorted, measures
    // them and keeps their curve (with the rate it was measured at) for every
    // later sweep to subtract, then measures the shorted leads once more
    // with the new correction.
    void OnTestLeadsCalibration();
    // The impedance calibration the Impedance Calibration dialog's OK starts
    // (m_calResistor holds the resistor's value in k ohm): the resistor is
    // measured with the factor 1.0, the factor that makes it read right is
    // kept when it lies within 0.75 .. 1.4 (else the old one stays), and the
    // resistor is measured once more with it. False when it did not start.
    bool StartImpedanceCalibration();
    // The factor from the Workbench curve of the calibration resistor, as the
    // end of the run's free-air measurement takes it; the old factor stays
    // (and the user is told) when the curve gives none in range.
    void EvaluateImpedanceCalibration();
    // The free-air measurement as the calibrations run it, set by the
    // procedures: it skips its prompt while m_testLeadsStep or m_zCalStep is
    // set, hands `request` on to its impedance sweep, and its end evaluates
    // an impedance calibration (EvaluateImpedanceCalibration) and measures
    // once more as the free-air procedure does. Until it is set, the
    // impedance calibration's sweep is a plain one whose completion
    // evaluates, and both calibrations end with a plain sweep whose end
    // clears the measured parameters.
    std::function<bool(ImpedanceSweepRequest)> startFreeAirRun;

private:
    // The full-duplex stream of a sweep at the input rate, with the sweep's
    // frames per buffer and the generator as it plays now.
    engine::DuplexStreamParams SweepStream(int inputChannels, int outputChannels, int fftSize, int sequenceBuffers);

    struct QuickSweepStart;
    engine::procedures::Sequence QuickSweepSequence(std::shared_ptr<QuickSweepStart> start);
    void RestoreQuickSweepStart(QuickSweepStart& start);
    void EndQuickSweep(const QuickSweepStart& start, bool& sweepAgain);

    struct ImpedanceSweepStart;
    engine::procedures::Sequence ImpedanceSweepSequence(std::shared_ptr<ImpedanceSweepStart> start);
    void RestoreImpedanceSweepStart(ImpedanceSweepStart& start);
    void EndImpedanceSweepSequence(ImpedanceSweepStart& start);
    // The curve from the captured channels into the Workbench; false (and the
    // sequence failed) when nothing could be stored.
    bool EndImpedanceSweep();
    void AutoRangeOhms();
    void RunImpedanceProcedures();

    void FinishTestLeadsCalibration();
    // The free-air run after a calibration, with the flags the calibration
    // sets once it has started; false when it did not start.
    bool StartCalibrationRerun(int CAppState::*stepFlag, int CAppState::*resetFlag);

    CApp& m_app;
    ApplicationSequenceHost m_host;
    engine::procedures::SequenceRunner m_runner;
    std::array<std::function<void()>, static_cast<size_t>(ImpedanceProcedure::Count)> m_impedanceProcedures;
    // The computation's buffers and its results before they are stored.
    engine::ImpedanceWorkspace m_impedanceWork;
    std::vector<double> m_zMagnitude, m_zPhase;
};

// The application's sequences (made by BindMeasurementSequences).
MeasurementSequences& SequencesOf(CApp& app);

}  // namespace shell
