#include "engine/audio/PortAudioBackend.h"

#include "engine/audio/KeepForGood.h"
#include "platform/core/NumberText.h"

#include <pa_jack.h>
#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace engine {
namespace {

static_assert(kInputUnderflow == paInputUnderflow && kInputOverflow == paInputOverflow &&
              kOutputUnderflow == paOutputUnderflow && kOutputOverflow == paOutputOverflow &&
              kPrimingOutput == paPrimingOutput);

int ForwardToCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags status, void* userData) {
    static_cast<StreamCallback*>(userData)->Process(static_cast<const float*>(input), static_cast<float*>(output),
                                                    frames, static_cast<unsigned>(status));
    return paContinue;
}

PaTime LatencyOf(const PortAudioLibrary& pa, int device, bool input) {
    const PaDeviceInfo* info = pa.GetDeviceInfo(device);
    if (!info) return 0.0;
    return input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
}

// The library's description of a request's two directions.
class StreamParameters {
public:
    StreamParameters(const PortAudioLibrary& pa, const StreamRequest& request)
        : m_input{request.inputDevice, request.inputChannels, paFloat32, LatencyOf(pa, request.inputDevice, true),
                  nullptr},
          m_output{request.outputDevice, request.outputChannels, paFloat32, LatencyOf(pa, request.outputDevice, false),
                   nullptr} {}
    const PaStreamParameters* Input() const { return m_input.channelCount > 0 ? &m_input : nullptr; }
    const PaStreamParameters* Output() const { return m_output.channelCount > 0 ? &m_output : nullptr; }

private:
    PaStreamParameters m_input, m_output;
};

// PortAudio's JACK host can come back from a stop that failed (its wait woken
// early) while its process callback still runs the stream; the stream then
// counts as stopped, so neither a second stop nor an abort reaches it, and
// closing it would free memory the callback still walks. Wait, boundedly,
// until the callback has taken the pending stop and marked it inactive.
void WaitUntilInactive(const PortAudioLibrary& pa, PaStream* stream) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (pa.IsStreamActive(stream) == 1 && std::chrono::steady_clock::now() < deadline) Pa_Sleep(1);
}

}  // namespace

PortAudioBackend::PortAudioBackend(std::string jackClientName)
    : m_jackClientName(std::move(jackClientName)), m_pa(&PortAudioLibrary::Linked()) {}

PortAudioBackend::~PortAudioBackend() { Terminate(); }

int PortAudioBackend::Initialize() {
    if (Held() && !Renew()) return kLibraryHeldCode;
    if (m_initialized) return paNoError;
    m_pa->SetJackClientName(m_jackClientName.empty() ? "PortAudio" : m_jackClientName.c_str());
    const PaError result = m_pa->Initialize();
    m_initialized = result == paNoError;
    if (m_initialized) WatchJackServer();
    return result;
}

void PortAudioBackend::Terminate() {
    if (!m_initialized) return;
    // A spoilt instance is left as it is for good; the next start takes a fresh one (see Renew).
    if (Held() || (m_jackWatch && !JackServerAnswers())) return;
    m_pa->Terminate();  // closes what is still open
    if (m_jackWatch) jack_client_close(m_jackWatch->client);
    m_jackWatch.reset();
    std::lock_guard lock(m_jackStreamsMutex);
    m_jackStreams.clear();
    m_initialized = false;
}

int PortAudioBackend::DeviceCount() {
    if (!m_initialized) return 0;
    const PaDeviceIndex count = m_pa->GetDeviceCount();
    return count < 0 ? 0 : count;
}

std::optional<AudioDeviceInfo> PortAudioBackend::DeviceInfo(int device) {
    if (!m_initialized || device < 0 || device >= DeviceCount()) return std::nullopt;
    const PaDeviceInfo* info = m_pa->GetDeviceInfo(device);
    if (!info) return std::nullopt;
    return AudioDeviceInfo{info->name ? info->name : "", info->maxInputChannels, info->maxOutputChannels,
                           info->defaultSampleRate};
}

int PortAudioBackend::RecommendedDevice(const char* variable, bool input, int libraryDefault) {
    if (const char* text = std::getenv(variable)) {
        const std::optional<int> device = platform::parseInt(text);
        if (device && *device >= 0 && *device < DeviceCount()) {
            const auto info = DeviceInfo(*device);
            if (info && (input ? info->maxInputChannels : info->maxOutputChannels) > 0) return *device;
        }
    }
    return libraryDefault < 0 ? -1 : libraryDefault;
}

int PortAudioBackend::DefaultInputDevice() {
    if (!m_initialized) return -1;
    return RecommendedDevice("PA_RECOMMENDED_INPUT_DEVICE", true, m_pa->GetDefaultInputDevice());
}

int PortAudioBackend::DefaultOutputDevice() {
    if (!m_initialized) return -1;
    return RecommendedDevice("PA_RECOMMENDED_OUTPUT_DEVICE", false, m_pa->GetDefaultOutputDevice());
}

bool PortAudioBackend::FormatSupported(const StreamRequest& request) {
    if (!m_initialized) return false;
    const StreamParameters parameters(*m_pa, request);
    return m_pa->IsFormatSupported(parameters.Input(), parameters.Output(), request.sampleRate) == paFormatIsSupported;
}

int PortAudioBackend::OpenStream(const StreamRequest& request, StreamCallback& callback, StreamHandle& stream) {
    stream = nullptr;
    if (!m_initialized) return paNotInitialized;
    if (Held() || (OnJack(request) && !JackServerAnswers())) return kLibraryHeldCode;
    const StreamParameters parameters(*m_pa, request);
    PaStream* opened = nullptr;
    const PaError result = m_pa->OpenStream(&opened, parameters.Input(), parameters.Output(), request.sampleRate,
                                            request.framesPerBuffer, paClipOff, ForwardToCallback, &callback);
    if (result == paNoError) {
        stream = opened;
        if (OnJack(request)) {
            std::lock_guard lock(m_jackStreamsMutex);
            m_jackStreams.push_back(opened);
        }
    }
    return result;
}

int PortAudioBackend::StartStream(StreamHandle stream) { return stream ? m_pa->StartStream(stream) : paBadStreamPtr; }

int PortAudioBackend::StopStream(StreamHandle stream) {
    if (!stream) return paBadStreamPtr;
    if (Stranded(stream)) return kLibraryHeldCode;
    const PaError result = m_pa->StopStream(stream);
    if (result != paNoError) WaitUntilInactive(*m_pa, stream);
    return result;
}

int PortAudioBackend::AbortStream(StreamHandle stream) {
    if (!stream) return paBadStreamPtr;
    if (Stranded(stream)) return kLibraryHeldCode;
    const PaError result = m_pa->AbortStream(stream);
    if (result != paNoError) WaitUntilInactive(*m_pa, stream);
    return result;
}

// libjack (1.9.21) walks a client's port list in its notification thread,
// for the latency notice the server sends after every graph change, while
// unregistering a port takes it off that list unguarded. A stop disconnects
// the stream's ports, and the notice for that change arrives with the very
// process cycle that lets PortAudio's close go on to unregister them: the two
// meet, and the program can crash. The close of a stream on JACK waits until
// that notice is through.
int PortAudioBackend::CloseStream(StreamHandle stream) {
    if (!stream) return paBadStreamPtr;
    if (Stranded(stream)) return kLibraryHeldCode;
    bool onJack = false;
    {
        std::lock_guard lock(m_jackStreamsMutex);
        const auto found = std::find(m_jackStreams.begin(), m_jackStreams.end(), stream);
        onJack = found != m_jackStreams.end();
        if (onJack) m_jackStreams.erase(found);
    }
    if (onJack) Pa_Sleep(kJackSettleMs);
    return m_pa->CloseStream(stream);
}

int PortAudioBackend::StreamActive(StreamHandle stream) {
    if (!stream) return paBadStreamPtr;
    if (ServerGone()) {
        std::lock_guard lock(m_jackStreamsMutex);
        if (std::find(m_jackStreams.begin(), m_jackStreams.end(), stream) != m_jackStreams.end()) return 0;
    }
    return m_pa->IsStreamActive(stream);
}

// The notice of a server that ended a moment ago may still be on its way: a
// question the server must answer (our client's own id) settles it.
bool PortAudioBackend::JackServerAnswers() {
    if (!m_jackWatch || m_jackWatch->gone) return false;
    char* id = jack_get_uuid_for_client_name(m_jackWatch->client, jack_get_client_name(m_jackWatch->client));
    if (!id) m_jackWatch->gone = true;
    jack_free(id);
    return id != nullptr;
}

void PortAudioBackend::WatchJackServer() {
    const std::string name = (m_jackClientName.empty() ? std::string("PortAudio") : m_jackClientName) + "-watch";
    // Made before the client, so that the threads the client starts see it whole.
    auto watch = std::make_unique<JackWatch>();
    watch->client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!watch->client) return;
    jack_on_shutdown(
        watch->client, [](void* gone) { static_cast<std::atomic<bool>*>(gone)->store(true); }, &watch->gone);
    m_jackWatch = std::move(watch);
}

// The instance that a server's end spoilt is left loaded and untouched, with
// its streams and our client of that server (closing either could wait for
// minutes or end the program, and a late notice of the old server must not
// reach the new watch): the next start is made on a fresh instance.
bool PortAudioBackend::Renew() {
    std::string why;
    std::unique_ptr<PortAudioLibrary> fresh = PortAudioLibrary::LoadFresh(why);
    if (!fresh) {
        m_renewRefusal = why;
        return false;
    }
    m_pa = fresh.get();
    m_freshLibraries.push_back(std::move(fresh));
    if (m_jackWatch) KeepForGood(std::shared_ptr<JackWatch>(std::move(m_jackWatch)));  // never closed
    std::lock_guard lock(m_jackStreamsMutex);
    m_jackStreams.clear();
    m_strandedStreams.clear();
    m_initialized = false;
    return true;
}

// A JACK stream is stranded once its server is gone: neither active nor
// stopped (only the JACK host's notice of the server's end leaves a stream
// so: its callbacks always continue), or its server no longer answers (the
// notice may come while a stop waits for it). Asked before every stop, abort
// and close of it, without the lock while the server is asked.
bool PortAudioBackend::Stranded(StreamHandle stream) {
    const auto holds = [](const std::vector<StreamHandle>& streams, StreamHandle s) {
        return std::find(streams.begin(), streams.end(), s) != streams.end();
    };
    {
        std::lock_guard lock(m_jackStreamsMutex);
        if (holds(m_strandedStreams, stream)) return true;
        if (!holds(m_jackStreams, stream)) return false;
    }
    const bool ended =
        (m_pa->IsStreamActive(stream) == 0 && m_pa->IsStreamStopped(stream) == 0) || !JackServerAnswers();
    if (!ended) return false;
    std::lock_guard lock(m_jackStreamsMutex);
    m_jackStreams.erase(std::find(m_jackStreams.begin(), m_jackStreams.end(), stream));
    m_strandedStreams.push_back(stream);
    return true;
}

bool PortAudioBackend::OnJack(const StreamRequest& request) const {
    const auto jackDevice = [this](int device) {
        const PaDeviceInfo* info = m_pa->GetDeviceInfo(device);
        const PaHostApiInfo* api = info ? m_pa->GetHostApiInfo(info->hostApi) : nullptr;
        return api && api->type == paJACK;
    };
    return (request.inputChannels > 0 && jackDevice(request.inputDevice)) ||
           (request.outputChannels > 0 && jackDevice(request.outputDevice));
}

std::string PortAudioBackend::ErrorText(int code) {
    if (code == kLibraryHeldCode)
        return "The sound server has ended under a stream, and the audio library could not be started afresh (" +
               m_renewRefusal + "). Quit and start the program again to use the sound server again.";
    return Pa_GetErrorText(code);
}

}  // namespace engine
