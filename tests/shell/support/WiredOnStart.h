#pragma once
// PortAudio on the JACK test server, with the program's ports wired when a
// full-duplex stream starts: after the open (the ports exist), before the
// start (no sample goes unheard). The wiring is the test's: a loopback, or
// the simulated speaker jig.

#include "engine/audio/PortAudioBackend.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>

namespace tests {

class WiredOnStart final : public engine::AudioBackend {
public:
    // `wire` connects the ports of the JACK client `client`; true when it did.
    using Wire = std::function<bool(const std::string& client)>;

    WiredOnStart(std::string client, Wire wire) : m_client(client), m_wire(std::move(wire)), m_pa(client) {}

    int Initialize() override { return m_pa.Initialize(); }
    void Terminate() override { m_pa.Terminate(); }
    int DeviceCount() override { return m_pa.DeviceCount(); }
    std::optional<engine::AudioDeviceInfo> DeviceInfo(int device) override { return m_pa.DeviceInfo(device); }
    int DefaultInputDevice() override { return m_pa.DefaultInputDevice(); }
    int DefaultOutputDevice() override { return m_pa.DefaultOutputDevice(); }
    bool FormatSupported(const engine::StreamRequest& request) override { return m_pa.FormatSupported(request); }
    int OpenStream(const engine::StreamRequest& request, engine::StreamCallback& callback,
                   engine::StreamHandle& stream) override {
        const int opened = m_pa.OpenStream(request, callback, stream);
        if (opened == 0 && request.inputChannels > 0 && request.outputChannels > 0) m_duplex = stream;
        return opened;
    }
    int StartStream(engine::StreamHandle stream) override {
        if (stream == m_duplex) wired = m_wire(m_client);
        return m_pa.StartStream(stream);
    }
    int StopStream(engine::StreamHandle stream) override { return m_pa.StopStream(stream); }
    int AbortStream(engine::StreamHandle stream) override { return m_pa.AbortStream(stream); }
    int CloseStream(engine::StreamHandle stream) override {
        m_duplex.compare_exchange_strong(stream, nullptr);  // on the engine's closing thread
        return m_pa.CloseStream(stream);
    }
    int StreamActive(engine::StreamHandle stream) override { return m_pa.StreamActive(stream); }
    std::string ErrorText(int code) override { return m_pa.ErrorText(code); }

    bool wired = false;  // the last duplex stream's wiring was made

private:
    std::string m_client;
    Wire m_wire;
    engine::PortAudioBackend m_pa;
    std::atomic<engine::StreamHandle> m_duplex{nullptr};
};

}  // namespace tests
