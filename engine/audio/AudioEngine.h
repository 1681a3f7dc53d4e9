#pragma once
// The audio engine: brings the stream library up, chooses the devices, and
// runs the three kinds of stream - input only (analyzer), output only
// (generator) and full duplex (sweeps). Each stream is opened when it starts
// and closed when it stops, so no device is left held open. A failed open or
// start closes whatever it opened and reports the library's error text.
//
// The callbacks only copy, synthesise and count; the UI thread reads their
// results through InputCapture and the counters below.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/DeviceMatching.h"
#include "engine/audio/InputCapture.h"
#include "engine/audio/SignalGenerator.h"
#include "engine/audio/StreamCloser.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioResult {
    int code = 0;      // the library's error code; 0 for success
    std::string text;  // the library's text for it
    bool Ok() const { return code == 0; }
};

struct DeviceSetup {
    AudioResult init;  // the library's initialisation
    DeviceTables tables;
    std::vector<AudioDeviceInfo> devices;  // at most kMaxDeviceInfos
    bool ready = false;                    // an input and an output device to open
};

// Buffers a stream's library reported late or lost, by kind (the status
// flags of its callbacks), counted from the stream's start.
struct StreamFaults {
    std::uint64_t inputUnderflows = 0, inputOverflows = 0, outputUnderflows = 0, outputOverflows = 0;
    std::uint64_t Total() const { return inputUnderflows + inputOverflows + outputUnderflows + outputOverflows; }
};

struct InputStreamParams {
    int device = 0;
    int sampleRate = 44100;
    int framesPerBuffer = 8192;  // raised to at least 80
    CaptureSetup capture;
};

struct GeneratorStreamParams {
    int device = 0;
    int channels = 1;
    int sampleRate = 44100;
    int framesPerBuffer = 8192;
    GeneratorSettings generator;  // plays at sampleRate above, whatever its own says
};

struct DuplexStreamParams {
    int inputDevice = 0;
    int outputDevice = 0;
    int outputChannels = 1;
    int sampleRate = 44100;
    int framesPerBuffer = 8192;
    CaptureSetup capture;
    GeneratorSettings generator;  // plays at sampleRate above, whatever its own says
};

// A stream that runs is lost when the library says it ended by itself (its
// server or device went away), or when no buffer came for this long (a
// server or driver that hangs) or, for long buffers, for three buffers.
inline constexpr std::chrono::milliseconds kStreamSilenceLimit{1500};
// How long a stop and close may take before it is given up (StreamCloser.h);
// a lost stream's is given up sooner.
inline constexpr std::chrono::milliseconds kStopBound{3000};
inline constexpr std::chrono::milliseconds kLostStreamBound{250};

// The streams TakeLostStreams gave up.
struct LostStreams {
    bool input = false;  // the input-only or duplex stream
    bool generator = false;
    bool Any() const { return input || generator; }
};

class AudioEngine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    // Stops and closes every stream; a library that is busy (below) is left
    // to the closing thread, which ends it if it ever answers.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioBackend& Backend() { return *m_backend; }

    // Restarts the library (stopping any stream first) and matches the saved
    // device names; a direction without a match takes the default device.
    // Refused while the library is busy.
    DeviceSetup InitializeDevices(const DeviceChoice& choice);
    // The library's device list and matches without restarting it.
    DeviceSetup EnumerateDevices(const DeviceChoice& choice);
    void Terminate();  // stops every stream and shuts the library down unless it is busy

    // The render tick: gives up the streams that are lost (kStreamSilenceLimit)
    // and names each once. Their callbacks touch nothing of the engine from
    // then on; the stopped and closed state is as after StopInput or
    // StopGenerator.
    LostStreams TakeLostStreams();
    // A stream was lost: the library may hold a client of a server that is
    // gone (a stream opened on it can end the program), so no stream opens
    // until InitializeDevices has started the library again.
    bool RestartNeeded() const { return m_restartNeeded || m_backend->ServerGone(); }
    // A stop or close the library did not answer within its bound is still
    // under way: until it is done every start, and the library's restart,
    // is refused with a message, so nothing waits on the library again.
    bool LibraryBusy() const { return m_closer.Busy(); }
    // Tests put a clock they move by hand.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // The input-only stream; replaces a running input or duplex stream.
    AudioResult StartInput(const InputStreamParams& params);
    // The full-duplex stream of a sweep: captures into the duplex frames and
    // plays the generator; replaces a running input and stops the generator.
    // Its sweep ends with it: the generator's next sweep plays from the start.
    AudioResult StartDuplex(const DuplexStreamParams& params);
    void StopInput();  // input-only or duplex: waits for the callback, then closes
    bool InputRunning() const { return m_input.stream != nullptr; }
    bool DuplexRunning() const { return m_input.stream != nullptr && m_input.duplex; }

    // The output-only generator stream; refused while a duplex stream plays.
    AudioResult StartGenerator(const GeneratorStreamParams& params);
    void StopGenerator();  // stops at once and closes
    bool GeneratorRunning() const { return m_generatorStream.stream != nullptr; }

    InputCapture& Capture() { return m_capture; }
    const InputCapture& Capture() const { return m_capture; }
    SignalGenerator& Generator() { return m_generator; }
    // The duplex sequence has captured all its buffers; asked by the render tick.
    bool SequenceComplete() const { return DuplexRunning() && m_capture.SequenceComplete(); }
    int OutputFramesPerBuffer() const { return m_outputFramesPerBuffer.load(std::memory_order_relaxed); }
    // Buffers handed to the engine by any stream; grows while audio flows.
    std::uint64_t CallbackCount() const { return m_callbacks.load(std::memory_order_acquire); }
    // The input or duplex stream's faults, and the generator stream's; after
    // a stop they stay as they were until the stream starts again.
    StreamFaults InputStreamFaults() const { return m_input.Faults(); }
    StreamFaults GeneratorStreamFaults() const { return m_generatorStream.Faults(); }

private:
    class Callback;
    struct Slot {
        StreamHandle stream = nullptr;
        std::shared_ptr<Callback> callback;  // the open stream's; left to the closer when it is given up
        bool duplex = false;                 // set before the stream opens, reset after it stopped
        std::atomic<bool> live{false};
        // By flag: input underflow, input overflow, output underflow, output overflow.
        std::array<std::atomic<std::uint64_t>, 4> faults{};
        // UI thread: the watch on its buffers.
        std::uint64_t buffersSeen = 0;
        std::chrono::steady_clock::time_point lastBuffer{};
        std::chrono::steady_clock::duration silenceLimit{};
        void CountFaults(unsigned status) noexcept;
        void ClearFaults();
        StreamFaults Faults() const;
    };

    AudioResult Result(int code);
    AudioResult Open(Slot& slot, const StreamRequest& request);
    void NameTheDeviceRate(const StreamRequest& request, AudioResult& refused);
    void Close(Slot& slot, bool abort, std::chrono::milliseconds bound = kStopBound);
    bool Lost(Slot& slot);
    void FillOutput(float* output, unsigned long frames, int channels) noexcept;

    std::shared_ptr<AudioBackend> m_backend;  // shared with a close under way
    StreamCloser m_closer;
    Clock m_clock = std::chrono::steady_clock::now;
    InputCapture m_capture;
    SignalGenerator m_generator;
    Slot m_input;  // input-only or duplex
    Slot m_generatorStream;
    // Channels of the one output stream open at a time: the generator is
    // refused during a duplex stream and stopped before one starts.
    int m_outputChannels = 1;
    std::atomic<int> m_outputFramesPerBuffer{8192};
    std::atomic<std::uint64_t> m_callbacks{0};
    bool m_restartNeeded = false;
};

}  // namespace engine
