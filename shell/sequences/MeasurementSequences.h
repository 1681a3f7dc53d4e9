#pragma once
// The application's measurement sequences: the runner that the render tick
// steps before the view draws, the application's side of what a sequence
// asks for (ApplicationSequenceHost: every operation does what the program
// does for it), Quick Sweep, and the impedance sweep every impedance
// procedure's sequence is built on (its step, the procedure's start and the
// one restore).

#include "engine/impedance/ImpedanceComputation.h"
#include "engine/procedures/SequenceHost.h"
#include "engine/procedures/SequenceRunner.h"
#include "shell/sequences/ImpedanceSweepOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CApp;
class CDocZ;

namespace memories {
class KeptRecords;
}

namespace shell {

class ImpedanceRunStart;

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
    void RefreshBars() override;
    void BuildMeasurementNotes() override;
    bool SaveSoundSystemCalibration() override;
    bool SaveTestLeadsCalibration() override;

private:
    // The picture under a box, composed now: the render tick waits until the box closes.
    void ComposePicture();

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
    void OnQuickSweep() { StartQuickSweep(0); }

    // The status a finished sweep leaves: `text`, unless its result took in
    // flawed input (`carriedFlaws`, FrameFlaw bits of an earlier pass of the
    // same measurement, or the sweep's own): then the result stays marked.
    void ShowSweepEndStatus(std::string_view text, unsigned carriedFlaws = 0);

    // ---- Impedance sweep (ImpedanceSweep.cpp) ----------------------------------
    // The impedance sweep command: a log sweep from 1 Hz through a full-duplex
    // stream of 8192-frame buffers; after its 11th buffer |Z| and phase per
    // bin of a 65536-point FFT go into the Workbench impedance record. False
    // when it did not start (another measurement runs, or the stream failed:
    // the user was told).
    void OnImpedanceSweep() { StartImpedanceSweep(); }
    bool StartImpedanceSweep();
    // Enabled while the input is stopped and both audio devices were found.
    bool ImpedanceSweepAllowed() const;

    // ---- An impedance procedure's sequence ---------------------------------------
    // The procedure's start: `start` keeps what the sequence may change.
    // False, and nothing kept, while another measurement runs or without a
    // document.
    bool BeginImpedanceRun(ImpedanceRunStart& start);
    // One impedance sweep as a step of the sequence: its start borrows the
    // settings a sweep needs and makes the sweep table; its end gives them
    // back, then computes the curve and stores it in the Workbench. A curve
    // that cannot be stored (no reference signal, an open device) fails the
    // sequence, unless `options.unmeasured` takes it as the sweep's outcome.
    engine::procedures::Step ImpedanceSweep(std::shared_ptr<ImpedanceRunStart> run, ImpedanceSweepOptions options = {});
    // Starts the sequence of `steps`; once they have all run the project is
    // marked modified if they changed what its file holds of `start.parts`.
    // Any other end puts `start` back, and runs `restoreOwn` for what lies
    // outside the application's fields (a dialog's text): the project is then
    // as it was, but for what the user typed meanwhile. False when the
    // sequence does not run after its start (another one runs, a prompt was
    // cancelled, the stream failed).
    bool StartImpedanceSequence(std::string name, std::shared_ptr<ImpedanceRunStart> start,
                                std::vector<engine::procedures::Step> steps, std::function<void()> restoreOwn = {});
    // The user's edit of the Workbench impedance record (made already): a
    // running procedure keeps it through its put-back.
    void KeepUserEdit(const std::function<void(CDocZ&)>& edit);
    // The user typed `note`, a field of one of the document's records: a
    // running sequence keeps the text through its put-back.
    void KeepUserNote(const std::string* note);

private:
    // The full-duplex stream of a sweep at the input rate, with the sweep's
    // frames per buffer and the generator as it plays now.
    engine::DuplexStreamParams SweepStream(int inputChannels, int outputChannels, int fftSize, int sequenceBuffers);

    struct QuickSweepStart;
    void StartQuickSweep(unsigned carriedFlaws);
    engine::procedures::Sequence QuickSweepSequence(std::shared_ptr<QuickSweepStart> start);
    void RestoreQuickSweepStart(QuickSweepStart& start);
    void EndQuickSweep(QuickSweepStart& start, bool& sweepAgain);

    // A sweep step's start and end.
    engine::DuplexStreamParams BeginImpedanceSweep(ImpedanceRunStart& run, const ImpedanceSweepOptions& options);
    void EndImpedanceSweep(ImpedanceRunStart& run, const ImpedanceSweepOptions& options);
    // The curve from the captured channels into the Workbench; the sequence
    // fails when nothing could be stored, unless the sweep takes that as its
    // outcome (ImpedanceSweepOptions::unmeasured).
    void StoreImpedanceCurve(const ImpedanceSweepOptions& options);
    // The sweep's measurement is over: the running flags go down and the
    // notes describe it; `showsResult`: the bar and the status show it.
    void EndMeasurement(bool showsResult);
    void AutoRangeOhms(OhmsRange range);
    // The one restore of every impedance procedure's sequence.
    void RestoreImpedanceRun(ImpedanceRunStart& start);

    CApp& m_app;
    ApplicationSequenceHost m_host;
    engine::procedures::SequenceRunner m_runner;
    // The computation's buffers and its results before they are stored.
    engine::ImpedanceWorkspace m_impedanceWork;
    std::vector<double> m_zMagnitude, m_zPhase;
    // The kept start of the impedance procedure that runs, if one does.
    std::weak_ptr<ImpedanceRunStart> m_runningProcedure;
    // The records the running sequence keeps, if one runs.
    std::weak_ptr<memories::KeptRecords> m_runningRecords;
    // What the message pane said before the mark of the last flawed sweep.
    std::string m_statusUnderMark;
};

// The application's sequences (made by BindMeasurementSequences).
MeasurementSequences& SequencesOf(CApp& app);

}  // namespace shell
