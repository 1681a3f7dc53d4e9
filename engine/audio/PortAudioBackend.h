#pragma once
// AudioBackend over PortAudio v19. The environment variables
// "PA_RECOMMENDED_INPUT_DEVICE" and "PA_RECOMMENDED_OUTPUT_DEVICE" (a device
// index) choose the default devices, as the older interface did. Under JACK
// the program appears as a client of the given name (the library's own
// default when empty).

#include "engine/audio/AudioBackend.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class PortAudioBackend final : public AudioBackend {
public:
    explicit PortAudioBackend(std::string jackClientName = {});
    ~PortAudioBackend() override;  // terminates what this object initialised
    PortAudioBackend(const PortAudioBackend&) = delete;
    PortAudioBackend& operator=(const PortAudioBackend&) = delete;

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

private:
    int RecommendedDevice(const char* variable, bool input, int libraryDefault);
    bool OnJack(const StreamRequest& request) const;
    // True once `stream` counts as stranded (below).
    bool Stranded(StreamHandle stream);

    // A few JACK periods and the scheduling around them (see CloseStream).
    static constexpr long kJackSettleMs = 30;

    std::string m_jackClientName;  // the library keeps a pointer to it
    bool m_initialized = false;
    std::mutex m_jackStreamsMutex;            // the engine's thread opens, its closing thread closes
    std::vector<StreamHandle> m_jackStreams;  // open streams on JACK devices
    // A JACK stream whose server ended under it: PortAudio's JACK host marks
    // it inactive without stopping it, then waits ten minutes for any stop or
    // abort of it (no process cycle will ever answer), and closing it after
    // that fails an assertion that ends the program; so does ending the
    // library, which closes what is open. Such a stream is left alone for
    // good, and with it the library: from then on it is neither ended nor
    // started again, and opens are refused with kServerGoneCode.
    std::vector<StreamHandle> m_strandedStreams;
};

}  // namespace engine
