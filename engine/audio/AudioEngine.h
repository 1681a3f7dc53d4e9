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

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioResult {
    int code = 0;        // the library's error code; 0 for success
    std::string text;    // the library's text for it
    bool ok() const { return code == 0; }
};

struct DeviceSetup {
    AudioResult init;                      // the library's initialisation
    DeviceTables tables;
    std::vector<AudioDeviceInfo> devices;  // at most kMaxDeviceInfos
    bool ready = false;                    // an input and an output device to open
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

class AudioEngine {
public:
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();  // stops and closes every stream
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioBackend& backend() { return *m_backend; }

    // Restarts the library (stopping any stream first) and matches the saved
    // device names; a direction without a match takes the default device.
    DeviceSetup initializeDevices(const DeviceChoice& choice);
    // The library's device list and matches without restarting it.
    DeviceSetup enumerateDevices(const DeviceChoice& choice);
    void terminate();  // stops every stream and shuts the library down

    // The input-only stream; replaces a running input or duplex stream.
    AudioResult startInput(const InputStreamParams& params);
    // The full-duplex stream of a sweep: captures into the duplex frames and
    // plays the generator; replaces a running input and stops the generator.
    AudioResult startDuplex(const DuplexStreamParams& params);
    void stopInput();  // input-only or duplex: waits for the callback, then closes
    bool inputRunning() const { return m_input.stream != nullptr; }
    bool duplexRunning() const { return m_input.stream != nullptr && m_input.duplex; }

    // The output-only generator stream; refused while a duplex stream plays.
    AudioResult startGenerator(const GeneratorStreamParams& params);
    void stopGenerator();  // stops at once and closes
    bool generatorRunning() const { return m_generatorStream.stream != nullptr; }

    InputCapture& capture() { return m_capture; }
    const InputCapture& capture() const { return m_capture; }
    SignalGenerator& generator() { return m_generator; }
    // The duplex sequence has captured all its buffers; asked by the render tick.
    bool sequenceComplete() const { return duplexRunning() && m_capture.sequenceComplete(); }
    int outputFramesPerBuffer() const { return m_outputFramesPerBuffer.load(std::memory_order_relaxed); }
    // Buffers handed to the engine by any stream; grows while audio flows.
    std::uint64_t callbackCount() const { return m_callbacks.load(std::memory_order_acquire); }

private:
    struct Slot {
        StreamHandle stream = nullptr;
        bool duplex = false;  // set before the stream opens, reset after it stopped
        std::atomic<bool> live{false};
    };
    class Callback;

    AudioResult result(int code);
    AudioResult open(Slot& slot, const StreamRequest& request, StreamCallback& callback);
    void close(Slot& slot, bool abort);
    void fillOutput(float* output, unsigned long frames, int channels) noexcept;

    std::unique_ptr<AudioBackend> m_backend;
    InputCapture m_capture;
    SignalGenerator m_generator;
    Slot m_input;            // input-only or duplex
    Slot m_generatorStream;
    std::unique_ptr<Callback> m_inputCallback;
    std::unique_ptr<Callback> m_generatorCallback;
    // Channels of the one output stream open at a time: the generator is
    // refused during a duplex stream and stopped before one starts.
    int m_outputChannels = 1;
    std::atomic<int> m_outputFramesPerBuffer{8192};
    std::atomic<std::uint64_t> m_callbacks{0};
};

}  // namespace engine
