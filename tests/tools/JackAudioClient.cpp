#include "tests/tools/JackAudioClient.h"

#include "tests/tools/JackNames.h"

#include <jack/jack.h>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace tests {
namespace {

// JACK runs the clients of a graph one after another through semaphores in
// shared memory that ThreadSanitizer cannot see: a client reading a port
// buffer that another client of this process wrote earlier in the cycle would
// look like a race. Each callback takes over from the ones before it and hands
// on to the next, as JACK's own ordering does.
#if defined(__SANITIZE_THREAD__)
char g_jackCycle;
void TakeOverJackCycle() { __tsan_acquire(&g_jackCycle); }
void HandOnJackCycle() { __tsan_release(&g_jackCycle); }
#else
void TakeOverJackCycle() {}
void HandOnJackCycle() {}
#endif

}  // namespace

_jack_client* openJackClient(const std::string& name, const std::string& serverName) {
    jack_status_t status{};
    const auto options = static_cast<jack_options_t>(JackNoStartServer | JackServerName | JackUseExactName);
    return jack_client_open(name.c_str(), options, &status, serverName.c_str());
}

JackAudioClient::JackAudioClient(const std::string& serverName, const std::string& what)
    : m_name(uniqueJackName(what)), m_client(openJackClient(m_name, serverName)) {}

JackAudioClient::~JackAudioClient() {
    if (!m_client) return;
    if (m_active) jack_deactivate(m_client);
    jack_client_close(m_client);
}

int JackAudioClient::sampleRate() const { return m_client ? static_cast<int>(jack_get_sample_rate(m_client)) : 0; }

_jack_port* JackAudioClient::addPort(const char* port, bool input) {
    if (!m_client) return nullptr;
    return jack_port_register(m_client, port, JACK_DEFAULT_AUDIO_TYPE, input ? JackPortIsInput : JackPortIsOutput, 0);
}

bool JackAudioClient::activate(Process process, void* context) {
    m_process = process;
    m_context = context;
    m_active = m_client && jack_set_process_callback(m_client, Forward, this) == 0 && jack_activate(m_client) == 0;
    return m_active;
}

int JackAudioClient::Forward(std::uint32_t frames, void* self) {
    const auto& client = *static_cast<const JackAudioClient*>(self);
    TakeOverJackCycle();
    const int result = client.m_process(frames, client.m_context);
    HandOnJackCycle();
    return result;
}

bool JackAudioClient::connect(const std::string& source, const std::string& destination) {
    return m_client && jack_connect(m_client, source.c_str(), destination.c_str()) == 0;
}

}  // namespace tests
