#pragma once
// AudioBackend over PortAudio v19. The environment variables
// "PA_RECOMMENDED_INPUT_DEVICE" and "PA_RECOMMENDED_OUTPUT_DEVICE" (a device
// index) choose the default devices, as the older interface did. Under JACK
// the program appears as a client of the given name (the library's own
// default when empty).

#include "engine/audio/AudioBackend.h"

#include <string>

namespace engine {

class PortAudioBackend final : public AudioBackend {
public:
    explicit PortAudioBackend(std::string jackClientName = {});
    ~PortAudioBackend() override;  // terminates what this object initialised
    PortAudioBackend(const PortAudioBackend&) = delete;
    PortAudioBackend& operator=(const PortAudioBackend&) = delete;

    int initialize() override;
    void terminate() override;
    int deviceCount() override;
    std::optional<AudioDeviceInfo> deviceInfo(int device) override;
    int defaultInputDevice() override;
    int defaultOutputDevice() override;

    int openStream(const StreamRequest& request, StreamCallback& callback, StreamHandle& stream) override;
    int startStream(StreamHandle stream) override;
    int stopStream(StreamHandle stream) override;
    int abortStream(StreamHandle stream) override;
    int closeStream(StreamHandle stream) override;

    std::string errorText(int code) override;

private:
    int recommendedDevice(const char* variable, bool input, int libraryDefault);

    std::string m_jackClientName;  // the library keeps a pointer to it
    bool m_initialized = false;
};

}  // namespace engine
