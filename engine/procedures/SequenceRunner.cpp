/*
 * Factory functions build the steps, and the runner drives one active sequence at a time. Advance
 * runs steps in a loop that m_stepping guards against re-entry from a prompt's modal loop or from
 * Tick. A Cancel or Fail asked for while a step runs is parked in m_pendingEnd and acted on once
 * the step returns. End moves the active state out, stops any open streams and runs `restore`
 * unless the sequence completed. It then queues the told messages, the Next work (on completion
 * only) and the end message in m_afterEnd, which RunAfterEnd drains once the runner is idle, so
 * queued work may Start another sequence.
 */
#include "engine/procedures/SequenceRunner.h"

#include <utility>

namespace engine::procedures {

Step Prompt(std::string text, bool cancelGoesOn) {
    Step step;
    step.kind = StepKind::Prompt;
    step.text = std::move(text);
    step.cancelGoesOn = cancelGoesOn;
    return step;
}

// The end is kept in `work`; AdvanceSweep runs it only after the buffers are in.
Step Sweep(std::function<DuplexStreamParams()> params, std::function<void()> end) {
    Step step;
    step.kind = StepKind::Sweep;
    step.sweep = std::move(params);
    step.work = std::move(end);
    return step;
}

namespace {

Step WorkStep(StepKind kind, std::function<void()> work) {
    Step step;
    step.kind = kind;
    step.work = std::move(work);
    return step;
}

}  // namespace

Step Compute(std::function<void()> work) { return WorkStep(StepKind::Compute, std::move(work)); }
Step Store(std::function<void()> work) { return WorkStep(StepKind::Store, std::move(work)); }
Step Next(std::function<void()> work) { return WorkStep(StepKind::Next, std::move(work)); }

SequenceRunner::SequenceRunner(SequenceHost& host, Clock clock) : m_host(host), m_clock(std::move(clock)) {}

const std::string& SequenceRunner::RunningName() const {
    static const std::string kNone;
    return m_active ? m_active->sequence.name : kNone;
}

// True even when the sequence ends within this call, as one without a sweep does.
bool SequenceRunner::Start(Sequence sequence) {
    if (m_active) return false;
    m_active = Active{};  // not emplace(): clang cannot default-construct it through std::optional
    m_active->sequence = std::move(sequence);
    Advance();
    return true;
}

void SequenceRunner::Tick() {
    if (!m_active || m_stepping) return;
    Advance();
}

bool SequenceRunner::Cancel() {
    if (!m_active) return false;
    // A step's modal loop is running: it only parks the end, and Advance applies it when the step
    // returns.
    if (m_stepping) {
        m_pendingEnd = SequenceEnd::Cancelled;
        return true;
    }
    // m_stepping is held so a Tick or Fail reached from the stream stop or `restore` cannot start
    // Advance.
    m_stepping = true;
    End(SequenceEnd::Cancelled);
    m_stepping = false;
    RunAfterEnd();
    return true;
}

void SequenceRunner::Fail(std::string message) {
    if (!m_active) return;
    m_pendingEnd = SequenceEnd::Failed;
    m_pendingMessage = std::move(message);
    // Outside a step, Advance sees the pending end before running anything and ends at once.
    if (!m_stepping) Advance();
}

void SequenceRunner::Tell(std::string message) {
    if (m_active) m_active->told.push_back(std::move(message));
}

void SequenceRunner::StopSweepStreams() {
    if (!m_active || !m_active->streamsOpen) return;
    m_active->streamsOpen = false;
    m_host.StopStreams();
}

void SequenceRunner::Advance() {
    if (m_stepping) return;
    m_stepping = true;
    while (m_active) {
        Active& active = *m_active;
        bool done = false;
        if (!m_pendingEnd) {
            if (active.step >= active.sequence.steps.size()) {
                End(SequenceEnd::Completed);
                break;
            }
            // A Next step does not wait for the user, so told messages stay for a later step or
            // for the end.
            if (active.sequence.steps[active.step].kind != StepKind::Next) ShowTold(active);
            if (!m_pendingEnd) done = RunStep(active);
        }
        if (m_pendingEnd) {
            // The exchange clears the pending end and message, so the next sequence starts without
            // them.
            const SequenceEnd how = *std::exchange(m_pendingEnd, std::nullopt);
            End(how, std::exchange(m_pendingMessage, {}));
            break;
        }
        if (!done) break;  // a sweep waits for its buffers
        ++active.step;
    }
    m_stepping = false;
    RunAfterEnd();
}

bool SequenceRunner::RunStep(Active& active) {
    Step& step = active.sequence.steps[active.step];
    switch (step.kind) {
        case StepKind::Prompt:
            // Returns true, but Advance sees the parked end before moving the step index, so
            // nothing after it runs.
            if (!m_host.AskOkCancel(step.text) && !step.cancelGoesOn) m_pendingEnd = SequenceEnd::Cancelled;
            return true;
        case StepKind::Sweep:
            return AdvanceSweep(active);
        case StepKind::Next:
            // Copied, not moved, so the step keeps its work.
            active.next.push_back(step.work);
            return true;
        case StepKind::Compute:
        case StepKind::Store:
            if (step.work) step.work();
            return true;
    }
    return true;
}

void SequenceRunner::ShowTold(Active& active) {
    // Shown in turn: the user's Stop in a message's modal loop keeps the rest for after the end.
    while (!active.told.empty() && !m_pendingEnd) {
        // Each message is taken out before it shows: a Stop in its modal loop halts this loop, and
        // End queues the ones left.
        const std::string message = std::move(active.told.front());
        active.told.erase(active.told.begin());
        m_host.ShowMessage(message);
    }
}

bool SequenceRunner::AdvanceSweep(Active& active) {
    if (!active.sweepStarted) {
        const Step& step = active.sequence.steps[active.step];
        // A sweep step without a maker opens a stream with default parameters.
        const DuplexStreamParams params = step.sweep ? step.sweep() : DuplexStreamParams{};
        const AudioResult started = m_host.StartDuplexStream(params);
        if (!started.Ok()) {
            m_pendingEnd = SequenceEnd::Failed;
            m_pendingMessage = std::string(kSweepFailedMessage) + "\n\n" + started.text;
            return false;
        }
        active.sweepStarted = active.streamsOpen = true;
        // With 0 buffers needed, the check below passes on this same call and the end runs at
        // once.
        active.buffersNeeded = params.capture.sequenceBuffers;
        active.lastCount = 0;
        active.lastProgress = m_clock();
    }
    const int count = m_host.DuplexBuffersCaptured();
    const auto now = m_clock();
    // The watchdog measures from the last change of the count: a count stuck at 5 from t = 3 s
    // times out at the first poll at or after t = 13 s.
    if (count != active.lastCount) {
        active.lastCount = count;
        active.lastProgress = now;
    }
    if (count >= active.buffersNeeded) {
        // Cleared so a following Sweep step opens its own stream; streamsOpen stays set until
        // StopSweepStreams or End.
        active.sweepStarted = false;
        const Step& step = active.sequence.steps[active.step];
        if (step.work) step.work();
        return true;
    }
    if (now - active.lastProgress >= kBufferWatchdog) {
        m_pendingEnd = SequenceEnd::TimedOut;
        m_pendingMessage = kWatchdogMessage;
    }
    return false;
}

void SequenceRunner::End(SequenceEnd how, std::string message) {
    // The state is moved out first, so Running() is false while the streams stop and `restore`
    // runs.
    Active finished = std::move(*m_active);
    m_active.reset();
    if (finished.streamsOpen) m_host.StopStreams();
    if (how != SequenceEnd::Completed && finished.sequence.restore) finished.sequence.restore();
    // Queue order: told messages, then Next work, then the end message.
    for (std::string& told : finished.told)
        m_afterEnd.push_back([this, told = std::move(told)] { m_host.ShowMessage(told); });
    if (how == SequenceEnd::Completed)
        for (auto& work : finished.next) m_afterEnd.push_back(std::move(work));
    if (!message.empty()) m_afterEnd.push_back([this, message] { m_host.ShowMessage(message); });
    m_lastEnd = how;
}

void SequenceRunner::RunAfterEnd() {
    // A message shown by queued work can reach here again from its modal loop.
    if (m_runningAfterEnd) return;  // the outer call goes on with the queue
    m_runningAfterEnd = true;
    while (!m_afterEnd.empty()) {
        std::function<void()> work = std::move(m_afterEnd.front());
        m_afterEnd.pop_front();
        if (work) work();
    }
    m_runningAfterEnd = false;
}

}  // namespace engine::procedures
