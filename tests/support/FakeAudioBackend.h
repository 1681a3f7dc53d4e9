#pragma once
// A stream library without sound: a scripted device list and streams whose
// callbacks run when a test delivers a buffer, on the caller's thread, so the
// engine's capture and synthesis can be checked sample by sample.

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <vector>

namespace engine {

class FakeAudioBackend final : public AudioBackend {
public:
    struct Stream {
        StreamRequest request;
        StreamCallback* callback = nullptr;
        bool started = false;
        bool closed = false;
    };

    // What the next calls will do; a non-zero code makes them fail.
    std::vector<AudioDeviceInfo> devices;
    int defaultInput = 0;
    int defaultOutput = 0;
    int initializeResult = 0;
    int openResult = 0;
    int startResult = 0;
    double deviceRate = 0.0;       // every device runs at this rate only; 0: at any rate
    int failingStops = 0;          // the next stops or aborts fail and leave the stream running
    bool streamsEnded = false;     // the started streams report that they ended by themselves
    std::function<void()> inStop;  // runs inside every stop and abort (on the engine's closing thread)

    int closedWhileRunning = 0;  // streams closed before a stop took effect

    int Initialize() override;
    void Terminate() override;
    int DeviceCount() override;
    std::optional<AudioDeviceInfo> DeviceInfo(int device) override;
    int DefaultInputDevice() override;
    int DefaultOutputDevice() override;

    bool FormatSupported(const StreamRequest& request) override;
    int OpenStream(const StreamRequest& request, StreamCallback& callback, StreamHandle& stream) override;
    int StartStream(StreamHandle stream) override;
    int StopStream(StreamHandle stream) override;
    int AbortStream(StreamHandle stream) override;
    int CloseStream(StreamHandle stream) override;
    int StreamActive(StreamHandle stream) override;
    std::string ErrorText(int code) override;

    // Runs the callback of the most recently opened stream that is started
    // and has input (or output) channels, with the library's status flags;
    // false when there is none.
    bool deliverInput(const float* input, unsigned long frames, unsigned status = 0);
    bool deliverOutput(float* output, unsigned long frames, unsigned status = 0);
    bool deliverDuplex(const float* input, float* output, unsigned long frames, unsigned status = 0);

    bool initialized() const { return m_initialized; }
    int openStreamCount() const;  // opened and not yet closed
    const std::vector<Stream>& streams() const { return m_streams; }

private:
    Stream* latestStarted(bool wantInput, bool wantOutput);

    bool m_initialized = false;
    std::vector<Stream> m_streams;  // index + 1 is the handle
};

}  // namespace engine
