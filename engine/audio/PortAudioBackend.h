#pragma once
// AudioBackend over PortAudio v19. The environment variables
// "PA_RECOMMENDED_INPUT_DEVICE" and "PA_RECOMMENDED_OUTPUT_DEVICE" (a device
// index) choose the default devices, as the older interface did. Under JACK
// the program appears as a client of the given name (the library's own
// default when empty).

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PortAudioLibrary.h"

#include <jack/jack.h>

#include <atomic>
#include <memory>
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
    bool ServerGone() override { return m_jackWatch && m_jackWatch->gone.load(); }

    std::string ErrorText(int code) override;

private:
    int RecommendedDevice(const char* variable, bool input, int libraryDefault);
    bool OnJack(const StreamRequest& request) const;
    // True once `stream` counts as stranded (below).
    bool Stranded(StreamHandle stream);
    void WatchJackServer();
    // False once the JACK server is known to have ended (asked now when unsure).
    bool JackServerAnswers();
    bool Held() {
        if (ServerGone()) return true;
        std::lock_guard lock(m_jackStreamsMutex);
        return !m_strandedStreams.empty();
    }
    // Moves to a fresh instance of the library; false, with the reason kept, when none can be had.
    bool Renew();

    // A few JACK periods and the scheduling around them (see CloseStream).
    static constexpr long kJackSettleMs = 30;

    std::string m_jackClientName;  // the library keeps a pointer to it
    // The instance in use: the linked one, then the freshest (kept for the
    // program's life, as the spoilt ones are). Changed on the engine's thread
    // only while no close runs on the closer's thread.
    const PortAudioLibrary* m_pa;
    std::vector<std::unique_ptr<PortAudioLibrary>> m_freshLibraries;
    std::string m_renewRefusal;
    bool m_initialized = false;
    std::mutex m_jackStreamsMutex;            // the engine's thread opens, its closing thread closes
    std::vector<StreamHandle> m_jackStreams;  // open streams on JACK devices
    // PortAudio's JACK host (v19.6) cannot live through the end of its
    // server: a stream the end left inactive without a stop waits ten minutes
    // for any stop or abort, and fails an assertion that ends the program when
    // it is closed; so does opening a stream on its client of the dead server;
    // and ending the library then crashes in the JACK client's deactivation.
    // So once the server has ended, that instance of the library is held for
    // good: it is not ended, started again or asked to open, and such streams
    // are left alone; the next Initialize moves to a fresh instance (Renew).
    // A client of our own, with no ports, tells whether the server is still
    // there; each has a flag of its own, for a late notice of a server left
    // behind.
    std::vector<StreamHandle> m_strandedStreams;
    struct JackWatch {
        jack_client_t* client = nullptr;
        std::atomic<bool> gone{false};
    };
    std::unique_ptr<JackWatch> m_jackWatch;
};

}  // namespace engine
