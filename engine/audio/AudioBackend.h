#pragma once
// The stream library as the engine sees it: initialisation, the device list,
// and streams of 32-bit float samples, interleaved by channel, with clipping
// off. PortAudioBackend is the real one; the tests' FakeAudioBackend drives the same
// callbacks from scripted buffers for tests.

#include <optional>
#include <string>

namespace engine {

struct AudioDeviceInfo {
    std::string name;
    int maxInputChannels = 0;
    int maxOutputChannels = 0;
    double defaultSampleRate = 0.0;  // the rate the device runs at by default (under JACK: the server's)
};

// What the library says about a buffer (its status flags): input that came
// too late or was lost, output it had to make up or drop. The values are the
// library's own.
enum StreamStatusFlag : unsigned {
    kInputUnderflow = 1,
    kInputOverflow = 2,
    kOutputUnderflow = 4,
    kOutputOverflow = 8,
    kPrimingOutput = 16,  // output before the stream's start: not a fault
};
constexpr unsigned kStreamDropoutFlags = kInputUnderflow | kInputOverflow | kOutputUnderflow | kOutputOverflow;

// Called once per buffer on the library's audio thread. `input` is null for an
// output-only stream, `output` null for an input-only one; `status` holds
// StreamStatusFlag bits.
class StreamCallback {
public:
    virtual void Process(const float* input, float* output, unsigned long frames, unsigned status) noexcept = 0;

protected:
    ~StreamCallback() = default;
};

struct StreamRequest {
    int inputDevice = -1;  // unused when inputChannels is 0
    int inputChannels = 0;
    int outputDevice = -1;  // unused when outputChannels is 0
    int outputChannels = 0;
    double sampleRate = 44100.0;
    unsigned long framesPerBuffer = 8192;
};

using StreamHandle = void*;

// A backend's own error, outside the library's codes: the sound server ended
// under the library, which cannot start again in this process (see
// PortAudioBackend).
constexpr int kLibraryHeldCode = -5;

// Every call returns the library's error code: 0 for success, negative for an
// error whose text errorText gives. Stop, abort and close may come from the
// engine's closing thread (StreamCloser.h), never while another call runs
// but StreamActive.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int Initialize() = 0;
    virtual void Terminate() = 0;   // harmless when not initialised
    virtual int DeviceCount() = 0;  // 0 when not initialised
    virtual std::optional<AudioDeviceInfo> DeviceInfo(int device) = 0;
    // The recommended devices, or -1 when there is none.
    virtual int DefaultInputDevice() = 0;
    virtual int DefaultOutputDevice() = 0;

    // Whether a stream of this shape could open (the library's format check).
    virtual bool FormatSupported(const StreamRequest& request) = 0;
    virtual int OpenStream(const StreamRequest& request, StreamCallback& callback, StreamHandle& stream) = 0;
    virtual int StartStream(StreamHandle stream) = 0;
    virtual int StopStream(StreamHandle stream) = 0;   // waits for the running callback
    virtual int AbortStream(StreamHandle stream) = 0;  // stops at once, waits for the callback too
    virtual int CloseStream(StreamHandle stream) = 0;
    // 1 while the stream runs; 0 once it stopped or ended by itself (its
    // server or device went away); negative for an error. Only reads the
    // stream's state: callable while another thread stops or closes another
    // stream.
    virtual int StreamActive(StreamHandle stream) = 0;
    // The sound server went away since the library started: no stream opens
    // (the library refuses, or must start again first).
    virtual bool ServerGone() { return false; }

    virtual std::string ErrorText(int code) = 0;
};

}  // namespace engine
