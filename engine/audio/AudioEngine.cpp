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

// Each callback runs only while its slot is live: the UI thread makes the slot
// live (release) after preparing the stream's state and the callback checks it
// (acquire) before touching that state; each callback ends by counting itself
// (release), which the UI thread reads after the stop.
class AudioEngine::InputCallback final : public StreamCallback {
public:
    explicit InputCallback(AudioEngine& engine) : m_engine(engine) {}
    void process(const float* input, float* output, unsigned long frames) noexcept override {
        AudioThreadScope scope;
        if (output || !input || !m_engine.m_input.live.load(std::memory_order_acquire)) return;
        m_engine.m_capture.captureInput(input, frames, m_engine.m_generatorActive.load(std::memory_order_relaxed));
        m_engine.m_callbacks.fetch_add(1, std::memory_order_release);
    }

private:
    AudioEngine& m_engine;
};

class AudioEngine::OutputCallback final : public StreamCallback {
public:
    explicit OutputCallback(AudioEngine& engine) : m_engine(engine) {}
    int channels = 1;
    void process(const float*, float* output, unsigned long frames) noexcept override {
        AudioThreadScope scope;
        if (!output) return;
        if (!m_engine.m_generatorStream.live.load(std::memory_order_acquire)) {
            std::fill_n(output, frames * static_cast<unsigned long>(channels), 0.0f);
            return;
        }
        m_engine.fillOutput(output, frames, channels);
        m_engine.m_callbacks.fetch_add(1, std::memory_order_release);
    }

private:
    AudioEngine& m_engine;
};

class AudioEngine::DuplexCallback final : public StreamCallback {
public:
    explicit DuplexCallback(AudioEngine& engine) : m_engine(engine) {}
    int outputChannels = 1;
    void process(const float* input, float* output, unsigned long frames) noexcept override {
        AudioThreadScope scope;
        if (!m_engine.m_input.live.load(std::memory_order_acquire)) {
            if (output) std::fill_n(output, frames * static_cast<unsigned long>(outputChannels), 0.0f);
            return;
        }
        if (input) m_engine.m_capture.captureDuplex(input, frames);
        if (output) m_engine.fillOutput(output, frames, outputChannels);
        m_engine.m_callbacks.fetch_add(1, std::memory_order_release);
    }

private:
    AudioEngine& m_engine;
};

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : m_backend(std::move(backend)), m_inputCallback(std::make_unique<InputCallback>(*this)),
      m_outputCallback(std::make_unique<OutputCallback>(*this)),
      m_duplexCallback(std::make_unique<DuplexCallback>(*this)) {}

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
    m_generator.start(params.generator);
    m_generator.clearSweepFinished();
    m_duplexCallback->outputChannels = params.outputChannels;
    StreamRequest request;
    request.inputDevice = params.inputDevice;
    request.inputChannels = params.capture.channels;
    request.outputDevice = params.outputDevice;
    request.outputChannels = params.outputChannels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(std::max(1, params.framesPerBuffer));
    m_generatorActive.store(true, std::memory_order_relaxed);
    m_input.duplex = true;
    AudioResult started = open(m_input, request, *m_duplexCallback);
    if (!started.ok()) {
        m_input.duplex = false;
        m_generatorActive.store(false, std::memory_order_relaxed);
    }
    return started;
}

void AudioEngine::stopInput() {
    const bool wasDuplex = m_input.duplex;
    close(m_input, false);
    if (wasDuplex) m_generatorActive.store(false, std::memory_order_relaxed);
}

AudioResult AudioEngine::startGenerator(const GeneratorStreamParams& params) {
    if (duplexRunning()) return result(kStreamsBusy);
    stopGenerator();
    m_generator.start(params.generator);
    m_outputCallback->channels = params.channels;
    StreamRequest request;
    request.outputDevice = params.device;
    request.outputChannels = params.channels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(std::max(1, params.framesPerBuffer));
    m_generatorActive.store(true, std::memory_order_relaxed);
    AudioResult started = open(m_generatorStream, request, *m_outputCallback);
    if (!started.ok()) m_generatorActive.store(false, std::memory_order_relaxed);
    return started;
}

void AudioEngine::stopGenerator() {
    if (!m_generatorStream.stream) return;
    close(m_generatorStream, true);
    m_generatorActive.store(false, std::memory_order_relaxed);
}

}  // namespace engine
