#pragma once
// What a measurement sequence asks of the application: the streams of a sweep,
// prompts and messages, the status bar and the wait cursor, the analysis of
// the captured frame, the document, the bars, the automatic notes and the
// calibration files. The application implements every operation; a sequence
// and the runner reach the application through nothing else.
//
// Every operation is called on the UI thread, from a command or from the
// render tick, never from a paint and never from an audio callback.

#include "engine/audio/AudioEngine.h"

#include <string>
#include <string_view>

namespace engine::procedures {

class SequenceHost {
public:
    virtual ~SequenceHost() = default;

    // ---- Streams ------------------------------------------------------------
    // Opens and starts the full-duplex stream of a sweep (the generator plays
    // the sweep, the capture appends the response). On failure nothing is left
    // open and the result carries the library's code and text.
    virtual AudioResult StartDuplexStream(const DuplexStreamParams& params) = 0;
    // Full-duplex buffers captured since that stream started (0 before).
    virtual int DuplexBuffersCaptured() = 0;
    // Stop Audio Input and the generator's stop, as their commands do them.
    // Harmless when nothing runs.
    virtual void StopStreams() = 0;

    // ---- Prompts and messages (modal) ---------------------------------------
    // A box holds the render tick up while it is open: each shows over the
    // picture of what the steps before it left (the curve just measured, or
    // what a restore put back), composed before the box opens.
    // An OK/Cancel question; true for OK.
    virtual bool AskOkCancel(std::string_view text) = 0;
    // A message with an OK button.
    virtual void ShowMessage(std::string_view text) = 0;

    // ---- Status bar and cursor ------------------------------------------------
    virtual std::string StatusText() = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    // Nested: each Begin needs its End.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // ---- Analysis -------------------------------------------------------------
    // The spectrum pipeline takes the newest captured frame now (the frame of a
    // running sweep included), whether or not the window is shown.
    virtual void AnalyseNewestFrame() = 0;
    // The next frame is drawn without the pipeline's warm-up, and soon.
    virtual void RedrawWithoutWarmup() = 0;
    // Relative Mode as its command does it: on, the averaged spectrum
    // normalised by its mean becomes the reference; off again, back.
    virtual void ToggleRelativeMode() = 0;
    // The FFT size from the resolution and speed trade-off, then the buffer size.
    virtual void RecomputeFftAndBufferSize() = 0;

    // ---- Bars and notes ------------------------------------------------------------
    // The enabled and checked states of the toolbars and the dialog bars.
    virtual void RefreshBars() = 0;
    // The automatic measurement notes of the Workbench.
    virtual void BuildMeasurementNotes() = 0;

    // ---- Calibration files -------------------------------------------------------
    // Writes "SoundSys.cal" from the sound-system correction curve; false (and
    // the user told) when it could not be written.
    virtual bool SaveSoundSystemCalibration() = 0;
    // Writes "TestLeads.cal" from the test-lead curve; false as above.
    virtual bool SaveTestLeadsCalibration() = 0;
};

// The wait cursor for as long as the object lives: shown at construction,
// ended at destruction, whichever way the holder goes.
class WaitCursorHold {
public:
    explicit WaitCursorHold(SequenceHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~WaitCursorHold() { m_host.EndWaitCursor(); }
    WaitCursorHold(const WaitCursorHold&) = delete;
    WaitCursorHold& operator=(const WaitCursorHold&) = delete;

private:
    SequenceHost& m_host;
};

}  // namespace engine::procedures
