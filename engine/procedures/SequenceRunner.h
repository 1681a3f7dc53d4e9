#pragma once
// The runner of the measurement sequences: Quick Sweep and the sound-system
// calibration run, the impedance sweep and every procedure built on it. A
// sequence is a list of steps run in order:
//
//   Prompt   an OK/Cancel question; Cancel ends the sequence as cancelled
//            (or goes on, for a prompt whose both answers go on)
//   Sweep    opens the full-duplex stream and waits, render tick by render
//            tick, until the stream has captured its sequence buffers; then
//            its end runs (the streams stopped, the curve stored). A sequence
//            may hold several sweeps.
//   Compute  work on what was captured (the analysis, a procedure's fit)
//   Store    results into records, calibration and settings
//   Next     work for after the end: the next sequence of a chain, a dialog
//
// Every step has a way out. A sweep whose stream does not open or start ends
// the sequence as failed with the library's message; Cancel() (the user's
// Stop) ends it as cancelled; a sweep that captures no buffer for
// kBufferWatchdog ends it as timed out, with a message. Each of these stops
// the sweep's streams and runs the sequence's `restore`, which puts back what
// the sequence changed since its start; then the message, if any, is shown.
//
// Messages, dialogs and the Next steps of a sequence run after its end, when
// the runner is idle again, so a modal loop never runs inside a half-ended
// sequence and a Next step may start the following sequence. A message a step
// tells (Tell) shows before the sequence's next step instead, as its prompts
// do, when such a step follows.
//
// Threads: every member is for the UI thread. Tick() belongs to the render
// tick, before the view draws; it runs whether the window is shown, hidden or
// minimised. Nothing here blocks or sleeps: a sweep is advanced by polling
// the buffer count, so a frozen stream is caught by the watchdog.

#include "engine/audio/AudioEngine.h"
#include "engine/procedures/SequenceHost.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::procedures {

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// The longest a sweep may go without a captured buffer.
inline constexpr std::chrono::seconds kBufferWatchdog{10};

inline constexpr const char* kWatchdogMessage =
    "No audio arrived from the sound device for 10 seconds.\nThe measurement was stopped.";
inline constexpr const char* kSweepFailedMessage = "The measurement could not be started.";

enum class StepKind { Prompt, Sweep, Compute, Store, Next };

struct Step {
    StepKind kind = StepKind::Compute;
    std::string text;                           // Prompt: the question
    bool cancelGoesOn = false;                  // Prompt: Cancel goes on as OK does
    std::function<DuplexStreamParams()> sweep;  // Sweep: made when the step starts; it ends once
                                                // `capture.sequenceBuffers` buffers are in
    std::function<void()> work;                 // Compute, Store, Next; Sweep: its end
};

Step Prompt(std::string text, bool cancelGoesOn = false);
Step Sweep(std::function<DuplexStreamParams()> params, std::function<void()> end = {});
Step Compute(std::function<void()> work);
Step Store(std::function<void()> work);
Step Next(std::function<void()> work);

struct Sequence {
    std::string name;  // "Quick Sweep"
    std::vector<Step> steps;
    // Puts back what the sequence's start changed; run when it ends other
    // than completed, after its streams have stopped.
    std::function<void()> restore;
};

enum class SequenceEnd { Completed, Failed, Cancelled, TimedOut };

class SequenceRunner {
public:
    explicit SequenceRunner(SequenceHost& host, Clock clock = std::chrono::steady_clock::now);
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Starts `sequence` and runs its steps up to the first that waits (a
    // sweep) or to its end. False, and nothing run, while another sequence
    // runs. Call from a command, or from a Next step of the sequence before.
    bool Start(Sequence sequence);
    // The render tick: advances a waiting sweep, then runs the steps after
    // it. Does nothing while a step of this runner is running (a modal prompt
    // spins the event loop, and with it the render tick).
    void Tick();
    // The user's Stop: ends the running sequence as cancelled. Asked from
    // within a step (a prompt's event loop), it takes effect when the step
    // returns. False when no sequence runs.
    bool Cancel();
    // From within a Compute or Store step: ends the sequence as failed once
    // the step returns; `message` is shown after the end. From the render
    // tick (the sweep's streams were lost): ends it so at once.
    void Fail(std::string message);
    // From within a step: `message` is shown once the step has returned,
    // before the sequence's next prompt, sweep, compute or store step; when
    // none follows, or the sequence ends otherwise, after its end (before its
    // Next steps' work).
    void Tell(std::string message);
    // Stops the streams the running sequence's sweep opened (a Store step
    // stops them where its end wants them stopped); harmless otherwise.
    void StopSweepStreams();

    bool Running() const { return m_active.has_value(); }
    // The running sequence's name; empty when none runs.
    const std::string& RunningName() const;
    // How the last sequence ended; none before the first end.
    std::optional<SequenceEnd> LastEnd() const { return m_lastEnd; }
    // Tests put a clock they move by hand.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    struct Active {
        Sequence sequence;
        size_t step = 0;
        bool sweepStarted = false;  // the current Sweep step has its stream
        bool streamsOpen = false;   // a sweep's streams have not been stopped yet
        int buffersNeeded = 0;
        int lastCount = 0;
        std::chrono::steady_clock::time_point lastProgress{};
        std::vector<std::string> told;  // messages waiting for the next step
        // The Next steps' work, run once the sequence has completed.
        std::vector<std::function<void()>> next;
    };

    // Runs steps until one waits or the sequence ends, then the work queued for after the end.
    void Advance();
    // True when the current step is done and the next may run.
    bool RunStep(Active& active);
    bool AdvanceSweep(Active& active);
    // The messages told so far, before a step that does not wait for the end.
    void ShowTold(Active& active);
    void End(SequenceEnd how, std::string message = {});
    void RunAfterEnd();

    SequenceHost& m_host;
    Clock m_clock;
    std::optional<Active> m_active;
    std::optional<SequenceEnd> m_pendingEnd;  // asked for while a step ran
    std::string m_pendingMessage;
    std::optional<SequenceEnd> m_lastEnd;
    std::deque<std::function<void()>> m_afterEnd;
    bool m_stepping = false;
    bool m_runningAfterEnd = false;
};

}  // namespace engine::procedures
