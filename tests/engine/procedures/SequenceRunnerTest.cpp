// The sequence runner: steps in order, a sweep that waits for its buffers, and
// every way out (a stream that does not start, Cancel, the watchdog, a failed
// step) stopping the streams and putting back what the start changed.

#include "engine/procedures/SequenceRunner.h"
#include "tests/engine/procedures/RecordingSequenceHost.h"

#include <gtest/gtest.h>

namespace engine::procedures {
namespace {

using namespace std::chrono_literals;

// Each test drives one runner over the shared recording host and moves time only through `now`, so
// the watchdog depends on what a test adds to it and not on the wall clock.
class SequenceRunnerTest : public testing::Test {
public:
    SequenceRunnerTest() {
        runner.SetClock([this] { return now; });
    }

    // prompt, sweep of `buffers`, compute, store, next; each step logs itself.
    Sequence Chain(int buffers = 9) {
        Sequence sequence;
        sequence.name = "Chain";
        // Tests replace steps by index: 0 is the prompt, 1 the sweep, 2 compute, 3 store and 4
        // next.
        sequence.steps = {
            Prompt("Connect and click OK"),
            Sweep([buffers] {
                DuplexStreamParams params;
                params.capture.sequenceBuffers = buffers;
                return params;
            }),
            Compute([this] { host.calls.push_back("compute"); }),
            Store([this] { host.calls.push_back("store"); }),
            Next([this] { host.calls.push_back("next"); }),
        };
        // Restore logs itself, so a log shows whether and where the runner put back what the start
        // changed.
        sequence.restore = [this] { host.calls.push_back("restore"); };
        return sequence;
    }
    // Adds captured buffers and ticks once; with Chain's default of 9 buffers, Deliver(8) leaves
    // the sweep waiting and a further Deliver(1) reaches 9 and runs the rest.
    void Deliver(int buffers) {
        host.buffers += buffers;
        runner.Tick();
    }

    RecordingSequenceHost host;
    SequenceRunner runner{host};
    std::chrono::steady_clock::time_point now{};
};

TEST_F(SequenceRunnerTest, StepsRunInOrderAndTheSweepWaitsForItsBuffers) {
    // Start runs up to the sweep at once: the prompt is answered OK because `answers` is empty,
    // and then the stream starts.
    ASSERT_TRUE(runner.Start(Chain()));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Ask Connect and click OK", "StartDuplexStream"}));
    EXPECT_FALSE(runner.Start(Chain())) << "one sequence at a time";
    Deliver(8);
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(runner.RunningName(), "Chain");
    Deliver(1);
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(runner.LastEnd(), SequenceEnd::Completed);
    // The streams the sweep opened stop at the end; Next runs once it is over.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Ask Connect and click OK", "StartDuplexStream", "compute", "store",
                                                    "StopStreams", "next"}));
}

TEST_F(SequenceRunnerTest, AStepThatStopsTheStreamsStopsThemOnce) {
    Sequence sequence = Chain(1);
    // Index 3 is the Store step; it stops the sweep's streams itself, and the runner must not stop
    // them a second time at the end.
    sequence.steps[3] = Store([this] { runner.StopSweepStreams(); });
    runner.Start(std::move(sequence));
    Deliver(1);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "StopStreams"), 1);
}

// Each way out: what the host saw after the sequence's start.
struct WayOut {
    const char* name;
    bool failStart;
    std::function<void(SequenceRunnerTest&, RecordingSequenceHost&, SequenceRunner&)> afterStart;
    SequenceEnd end;
    std::vector<std::string> callsAfterStart;
    const char* message;
};

TEST_F(SequenceRunnerTest, EveryWayOutStopsRestoresAndTellsAfterTheEnd) {
    const WayOut cases[] = {
        {"stream fails to start",
         true,
         [](auto&, RecordingSequenceHost&, SequenceRunner&) {},
         SequenceEnd::Failed,
         {"StartDuplexStream", "restore", "ShowMessage"},
         "The measurement could not be started.\n\nInvalid device"},
        {"cancel while the sweep waits",
         false,
         [](auto&, RecordingSequenceHost&, SequenceRunner& runner) { runner.Cancel(); },
         SequenceEnd::Cancelled,
         {"StartDuplexStream", "StopStreams", "restore"},
         nullptr},
        {"no buffer for 10 s",
         false,
         [](SequenceRunnerTest& test, RecordingSequenceHost& host, SequenceRunner& runner) {
             // Watchdog trace: progress at 5 s restarts the wait, so after a further
             // kBufferWatchdog - 1 ms the runner still runs, and the last 1 ms lets the closing
             // Tick time out.
             test.now += 5s;
             host.buffers = 2;  // progress restarts the watchdog
             runner.Tick();
             test.now += kBufferWatchdog - 1ms;
             runner.Tick();
             ASSERT_TRUE(runner.Running());
             test.now += 1ms;
         },
         SequenceEnd::TimedOut,
         {"StartDuplexStream", "StopStreams", "restore", "ShowMessage"},
         kWatchdogMessage},
    };
    for (const WayOut& way : cases) {
        SCOPED_TRACE(way.name);
        RecordingSequenceHost host;
        // Each case gets its own runner and a fresh log; the runner reads the fixture's `now`, so
        // the watchdog case can move time through `test.now`.
        SequenceRunner runner(host, [this] { return now; });
        Sequence sequence = Chain();
        sequence.steps.erase(sequence.steps.begin());  // no prompt
        sequence.restore = [&host] { host.calls.push_back("restore"); };
        for (Step& step : sequence.steps)
            if (step.work) step.work = [&host] { host.calls.push_back("step after the sweep"); };
        // The start fails with this text, which the expected Failed message carries after the
        // runner's own words.
        if (way.failStart) host.startResult = {-9996, "Invalid device"};
        runner.Start(std::move(sequence));
        way.afterStart(*this, host, runner);
        runner.Tick();
        EXPECT_FALSE(runner.Running());
        EXPECT_EQ(runner.LastEnd(), way.end);
        EXPECT_EQ(host.calls, way.callsAfterStart);
        if (way.message) {
            EXPECT_EQ(host.messages, std::vector<std::string>{way.message});
        }
    }
}

TEST_F(SequenceRunnerTest, CancelAtAPromptEndsBeforeAnyStreamUnlessBothAnswersGoOn) {
    // The one answer is Cancel: the sequence ends at the prompt, restore runs, and no stream is
    // started.
    host.answers = {false};
    runner.Start(Chain());
    EXPECT_EQ(runner.LastEnd(), SequenceEnd::Cancelled);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Ask Connect and click OK", "restore"}));

    Sequence either = Chain();
    // A prompt made with `true` goes on whichever answer is given, so the same Cancel answer now
    // leads to the stream start.
    either.steps[0] = Prompt("Connect a driver", true);
    host.answers = {false};
    runner.Start(std::move(either));
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(host.calls.back(), "StartDuplexStream");
}

TEST_F(SequenceRunnerTest, TicksInsideAPromptDoNothingAndItsCancelWaitsForTheAnswer) {
    // The prompt's modal loop runs the render tick and the user's Stop.
    class NestedHost : public RecordingSequenceHost {
    public:
        SequenceRunner* runner = nullptr;
        bool AskOkCancel(std::string_view text) override {
            // Tick and Cancel arrive while the prompt is still open; the tick must change nothing,
            // and Cancel is accepted but only takes effect once the prompt returns.
            runner->Tick();
            EXPECT_TRUE(runner->Cancel());
            EXPECT_TRUE(runner->Running()) << "ended inside the prompt";
            // The answer is OK, as `answers` is empty, yet the sequence still ends Cancelled
            // before any stream starts.
            return RecordingSequenceHost::AskOkCancel(text);
        }
    } nested;
    SequenceRunner runner(nested);
    nested.runner = &runner;
    runner.Start(Chain());
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(runner.LastEnd(), SequenceEnd::Cancelled);
    // Chain's steps and restore log to the fixture's `host`, not to `nested`, so only the prompt
    // shows in this log.
    EXPECT_EQ(nested.calls, (std::vector<std::string>{"Ask Connect and click OK"}));
}

TEST_F(SequenceRunnerTest, AFailedStepEndsTheSequenceAndItsMessagesComeAfterTheRestore) {
    Sequence sequence = Chain(1);
    sequence.steps[2] = Compute([this] {
        runner.Tell("told by the step");
        // Fail does not leave the step: its remaining lines still run, then the streams stop,
        // restore runs and both messages show in the order told, Tell's before Fail's.
        runner.Fail("implausible result");
        host.calls.push_back("rest of the step");
    });
    runner.Start(std::move(sequence));
    Deliver(1);
    EXPECT_EQ(runner.LastEnd(), SequenceEnd::Failed);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Ask Connect and click OK", "StartDuplexStream", "rest of the step",
                                                    "StopStreams", "restore", "ShowMessage", "ShowMessage"}));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"told by the step", "implausible result"}));
}

// A host that notes, with each message, whether the sequence was still
// running, and may press Stop while a message is open.
class MessageHost : public RecordingSequenceHost {
public:
    SequenceRunner* runner = nullptr;
    bool stopInMessage = false;
    void ShowMessage(std::string_view text) override {
        RecordingSequenceHost::ShowMessage(std::string(text) + (runner->Running() ? " (running)" : " (ended)"));
        // Stop pressed while a message is open; in the first message this ends the sequence before
        // the second is shown.
        if (stopInMessage) runner->Cancel();
    }
};

// Two sweeps in one sequence, each with its own end; a message told by a step
// shows before the next step, or after the end when only Next steps follow.
TEST_F(SequenceRunnerTest, EachSweepEndsOnItsOwnBuffersAndToldMessagesShowBeforeTheNextStep) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop in the first message" : "no Stop");
        MessageHost host;
        SequenceRunner runner(host);
        host.runner = &runner;
        host.stopInMessage = stop;
        const auto sweep = [&](const char* end) {
            return Sweep(
                [] {
                    DuplexStreamParams params;
                    params.capture.sequenceBuffers = 2;
                    return params;
                },
                [&, end] {
                    host.calls.push_back(end);
                    runner.StopSweepStreams();
                });
        };
        Sequence sequence;
        sequence.steps = {
            sweep("first end"),
            Compute([&] {
                runner.Tell("between");
                runner.Tell("also between");
            }),
            sweep("second end"),
            Store([&] { runner.Tell("last"); }),
            Next([&] { host.calls.push_back("next"); }),
        };
        sequence.restore = [&] { host.calls.push_back("restore"); };
        runner.Start(std::move(sequence));
        host.buffers = 2;
        runner.Tick();
        // Stop in "between": the runner ends there, restores, and only then shows "also between"
        // as ended; the second sweep never starts.
        if (stop) {
            EXPECT_EQ(runner.LastEnd(), SequenceEnd::Cancelled);
            EXPECT_EQ(host.calls, (std::vector<std::string>{"StartDuplexStream", "first end", "StopStreams",
                                                            "ShowMessage", "restore", "ShowMessage"}));
            EXPECT_EQ(host.messages, (std::vector<std::string>{"between (running)", "also between (ended)"}));
            continue;
        }
        EXPECT_TRUE(runner.Running()) << "the second sweep waits for its own buffers";
        // The second stream start reset the count, so 1 of its 2 buffers keeps it waiting and 2
        // ends it.
        host.buffers = 1;
        runner.Tick();
        EXPECT_TRUE(runner.Running());
        host.buffers = 2;
        runner.Tick();
        // Store's "last" is followed only by Next, so it shows after the end, as ended, and before
        // Next runs; completion logs no restore.
        EXPECT_EQ(runner.LastEnd(), SequenceEnd::Completed);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"StartDuplexStream", "first end", "StopStreams", "ShowMessage",
                                                        "ShowMessage", "StartDuplexStream", "second end", "StopStreams",
                                                        "ShowMessage", "next"}));
        EXPECT_EQ(host.messages,
                  (std::vector<std::string>{"between (running)", "also between (running)", "last (ended)"}));
    }
}

TEST_F(SequenceRunnerTest, ANextStepStartsTheFollowingSequenceOnceThisOneHasEnded) {
    int started = 0;
    Sequence first = Chain(1);
    first.steps.back() = Next([&] {
        // Next runs once this sequence has ended, so a new Start is accepted from inside it.
        EXPECT_FALSE(runner.Running());
        ++started;
        EXPECT_TRUE(runner.Start(Chain(1)));
    });
    runner.Start(std::move(first));
    Deliver(1);
    EXPECT_EQ(started, 1);
    // The second Chain's prompt was answered OK from the empty `answers`, and its sweep now waits
    // for its buffer.
    EXPECT_TRUE(runner.Running()) << "the second sweep waits for its buffer";
    Deliver(1);
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(host.calls.back(), "next");
}

}  // namespace
}  // namespace engine::procedures
