#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioThread.h"
#include "engine/audio/BufferSizing.h"

#include <algorithm>

namespace engine {
namespace {

// Our own refusal, in the library's range of negative codes but outside its table.
constexpr int kStreamsBusy = -1;
constexpr int kNoDeviceCode = -2;

}  // namespace

// A callback runs only while its slot is live: the UI thread makes the slot
// live (release) after preparing the stream's state - the capture, the
// generator, the output channels and the slot's duplex flag - and the callback
// checks it (acquire) before touching that state. The duplex flag is set
// before the stream opens and reset only after it stopped. Each callback ends
// by counting itself (release), which the UI thread reads after the stop.
class AudioEngine::Callback final : public StreamCallback {
public:
    Callback(AudioEngine& engine, Slot& slot) : m_engine(engine), m_slot(slot) {}
    void process(const float* input, float* output, unsigned long frames) noexcept override {
        AudioThreadScope scope;
        if (!m_slot.live.load(std::memory_order_acquire)) {
            if (output) std::fill_n(output, frames * static_cast<unsigned long>(m_engine.m_outputChannels), 0.0f);
            return;
        }
        if (input) {
            if (m_slot.duplex) m_engine.m_capture.captureDuplex(input, frames);
            else m_engine.m_capture.captureInput(input, frames,
                                                 m_engine.m_generatorStream.live.load(std::memory_order_acquire));
        }
        if (output) m_engine.fillOutput(output, frames, m_engine.m_outputChannels);
        m_engine.m_callbacks.fetch_add(1, std::memory_order_release);
    }

private:
    AudioEngine& m_engine;
    Slot& m_slot;
};

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : m_backend(std::move(backend)), m_inputCallback(std::make_unique<Callback>(*this, m_input)),
      m_generatorCallback(std::make_unique<Callback>(*this, m_generatorStream)) {}

AudioEngine::~AudioEngine() {
    close(m_input, true);
    close(m_generatorStream, true);
}

AudioResult AudioEngine::result(int code) {
    if (code == 0) return {};
    if (code == kStreamsBusy) return {code, "The audio streams are busy with a measurement."};
    if (code == kNoDeviceCode) return {code, "No audio input or output device was found."};
    return {code, m_backend->errorText(code)};
}

DeviceSetup AudioEngine::enumerateDevices(const DeviceChoice& choice) {
    DeviceSetup setup;
    const int count = m_backend->deviceCount();
    std::vector<AudioDeviceInfo> all;
    for (int d = 0; d < count; ++d) all.push_back(m_backend->deviceInfo(d).value_or(AudioDeviceInfo{}));
    setup.tables = matchDevices(all, choice);
    if (!setup.tables.inputFound) setup.tables.inputId = m_backend->defaultInputDevice();
    if (!setup.tables.outputFound) setup.tables.outputId = m_backend->defaultOutputDevice();
    setup.ready = setup.tables.inputId >= 0 && setup.tables.inputId < count && setup.tables.outputId >= 0 &&
                  setup.tables.outputId < count;
    all.resize(std::min(all.size(), kMaxDeviceInfos));
    setup.devices = std::move(all);
    return setup;
}

DeviceSetup AudioEngine::initializeDevices(const DeviceChoice& choice) {
    terminate();
    const AudioResult init = result(m_backend->initialize());
    DeviceSetup setup = enumerateDevices(choice);
    setup.init = init;
    if (!init.ok()) m_backend->terminate();
    else if (!setup.ready) setup.init = result(kNoDeviceCode);
    setup.ready = setup.ready && init.ok();
    return setup;
}

void AudioEngine::terminate() {
    close(m_input, true);
    close(m_generatorStream, true);
    m_backend->terminate();
}

AudioResult AudioEngine::open(Slot& slot, const StreamRequest& request, StreamCallback& callback) {
    StreamHandle stream = nullptr;
    const int opened = m_backend->openStream(request, callback, stream);
    if (opened != 0) {
        if (stream) m_backend->closeStream(stream);
        return result(opened);
    }
    slot.stream = stream;
    slot.live.store(true, std::memory_order_release);
    const int started = m_backend->startStream(stream);
    if (started != 0) {
        close(slot, true);
        return result(started);
    }
    return {};
}

void AudioEngine::close(Slot& slot, bool abort) {
    if (!slot.stream) return;
    if (abort) m_backend->abortStream(slot.stream);
    else m_backend->stopStream(slot.stream);
    slot.live.store(false, std::memory_order_relaxed);
    m_callbacks.load(std::memory_order_acquire);  // everything the last callback wrote is visible now
    m_backend->closeStream(slot.stream);
    slot.stream = nullptr;
    slot.duplex = false;
}

void AudioEngine::fillOutput(float* output, unsigned long frames, int channels) noexcept {
    m_outputFramesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);
    m_generator.fill(output, frames, channels);
}

AudioResult AudioEngine::startInput(const InputStreamParams& params) {
    stopInput();
    m_capture.prepareInput(params.capture);
    StreamRequest request;
    request.inputDevice = params.device;
    request.inputChannels = params.capture.channels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(streamFramesPerBuffer(params.framesPerBuffer));
    return open(m_input, request, *m_inputCallback);
}

AudioResult AudioEngine::startDuplex(const DuplexStreamParams& params) {
    stopInput();
    stopGenerator();
    m_capture.prepareDuplex(params.capture);
    GeneratorSettings generator = params.generator;
    generator.sampleRate = params.sampleRate;
    m_generator.start(generator);
    m_generator.clearSweepFinished();
    m_outputChannels = params.outputChannels;
    StreamRequest request;
    request.inputDevice = params.inputDevice;
    request.inputChannels = params.capture.channels;
    request.outputDevice = params.outputDevice;
    request.outputChannels = params.outputChannels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(std::max(1, params.framesPerBuffer));
    m_input.duplex = true;
    AudioResult started = open(m_input, request, *m_inputCallback);
    if (!started.ok()) m_input.duplex = false;
    return started;
}

void AudioEngine::stopInput() { close(m_input, false); }

AudioResult AudioEngine::startGenerator(const GeneratorStreamParams& params) {
    if (duplexRunning()) return result(kStreamsBusy);
    stopGenerator();
    GeneratorSettings generator = params.generator;
    generator.sampleRate = params.sampleRate;
    m_generator.start(generator);
    m_outputChannels = params.channels;
    StreamRequest request;
    request.outputDevice = params.device;
    request.outputChannels = params.channels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(std::max(1, params.framesPerBuffer));
    return open(m_generatorStream, request, *m_generatorCallback);
}

void AudioEngine::stopGenerator() { close(m_generatorStream, true); }

}  // namespace engine
