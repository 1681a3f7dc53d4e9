// Counts every allocation made inside a stream callback while streams run:
// this binary's operator new asks the engine whether it is on the audio thread.

#include "JackFixture.h"

#include "engine/audio/AudioThread.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Incremented only while engine::OnAudioThread() is true. Relaxed order is enough because the test
// reads the total only after the streams have stopped.
std::atomic<long> g_audioThreadAllocations{0};

// Counts before calling malloc, so a failed allocation on the audio thread is still counted. A
// zero size is raised to 1 so that operator new never returns null for a successful request.
void* allocate(std::size_t size) {
    if (engine::OnAudioThread()) g_audioThreadAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// These replacements route every allocation in this binary through allocate, including the
// engine's and the test framework's. Because the memory comes from malloc, all four delete forms,
// sized and unsized, must release it with free.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

using AudioThreadAllocationTest = JackTest;

TEST_F(AudioThreadAllocationTest, RunningStreamsAllocateNothing) {
    {  // the counter sees an allocation made inside a callback
        AudioThreadScope callback;
        delete new int(1);
    }
    // exchange(0) checks that the self-test counted exactly one allocation and also resets the
    // counter. The final check then sees only allocations made by stream callbacks.
    ASSERT_EQ(g_audioThreadAllocations.exchange(0), 1);

    std::vector<double> noise(5 * 131072, 0.01);
    GeneratorStreamParams generator = generatorParams(48000, kPinkNoise, 0.0, 0.1f);
    generator.generator.pinkNoise = noise;
    // The sample rate comes from the server's test client, so the generator and the input stream
    // both run at the rate the server actually uses.
    generator.sampleRate = tests::JackTestClient(serverName).sampleRate();
    ASSERT_TRUE(engine->StartGenerator(generator).Ok());
    ASSERT_TRUE(engine->StartInput(inputParams(generator.sampleRate, 8192, 1024)).Ok());
    LiveCaptureSettings live;
    live.averagesRequest = 20;
    engine->Capture().SetLive(live);
    EXPECT_TRUE(waitFor([&] { return engine->Capture().BuffersCaptured() > 10; }));
    engine->StopInput();
    engine->StopGenerator();

    DuplexStreamParams duplex;
    duplex.inputDevice = setup.tables.inputId;
    duplex.outputDevice = setup.tables.outputId;
    duplex.sampleRate = generator.sampleRate;
    duplex.framesPerBuffer = 1024;
    duplex.generator = generator.generator;
    ASSERT_TRUE(engine->StartDuplex(duplex).Ok());
    // StopInput is what ends the duplex stream once its sequence completes.
    EXPECT_TRUE(waitFor([&] { return engine->SequenceComplete(); }));
    engine->StopInput();

    // Requiring more than 20 callbacks keeps the zero-allocation check from passing when no
    // callbacks ran at all.
    EXPECT_GT(engine->CallbackCount(), 20u);
    EXPECT_EQ(g_audioThreadAllocations.load(), 0);
}

}  // namespace
}  // namespace engine
