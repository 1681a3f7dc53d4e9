#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioThread.h"
#include "engine/audio/BufferSizing.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {
namespace {

// Our own refusal, in the library's range of negative codes but outside its table.
constexpr int kStreamsBusy = -1;
constexpr int kNoDeviceCode = -2;
constexpr int kLibraryBusy = -3;
constexpr int kRestartNeeded = -4;

// No buffer for three of them, or for kStreamSilenceLimit when they are short.
std::chrono::steady_clock::duration SilenceLimit(const StreamRequest& request) {
    const std::chrono::duration<double> buffer(request.sampleRate > 0 ? request.framesPerBuffer / request.sampleRate
                                                                      : 0.0);
    return std::max<std::chrono::steady_clock::duration>(
        kStreamSilenceLimit, std::chrono::duration_cast<std::chrono::steady_clock::duration>(3 * buffer));
}

}  // namespace

// A callback runs only while its slot is live: the UI thread makes the slot
// live (release) after preparing the stream's state - the capture, the
// generator, the output channels and the slot's duplex flag - and the callback
// checks it (acquire) before touching that state. The duplex flag is set
// before the stream opens and reset only after it stopped. Each callback ends
// by counting itself (release), which the UI thread reads after the stop.
//
// Each stream has a callback of its own. A stream given up (its stop never
// answered) keeps it, cut: from then on it only silences its output, so a
// late buffer of that stream can neither meet a new stream's nor outlive the
// engine it belonged to. Cut and the callback's entry are ordered by
// sequentially consistent flags: either the callback sees the cut or Cut sees
// it inside and waits until it is through.
class AudioEngine::Callback final : public StreamCallback {
public:
    Callback(AudioEngine& engine, Slot& slot, int outputChannels)
        : m_engine(engine), m_slot(slot), m_outputChannels(static_cast<unsigned long>(outputChannels)) {}
    void Process(const float* input, float* output, unsigned long frames, unsigned status) noexcept override {
        AudioThreadScope scope;
        m_inside.store(true);
        if (m_cut.load() || !m_slot.live.load(std::memory_order_acquire)) {
            if (output) std::fill_n(output, frames * m_outputChannels, 0.0f);
            m_inside.store(false, std::memory_order_release);
            return;
        }
        const bool dropout = (status & kStreamDropoutFlags) != 0;
        if (dropout) m_slot.CountFaults(status);
        if (input) {
            if (m_slot.duplex)
                m_engine.m_capture.CaptureDuplex(input, frames, dropout);
            else
                m_engine.m_capture.CaptureInput(
                    input, frames, m_engine.m_generatorStream.live.load(std::memory_order_acquire), dropout);
        }
        if (output) m_engine.FillOutput(output, frames, m_engine.m_outputChannels);
        m_buffers.fetch_add(1, std::memory_order_relaxed);
        m_engine.m_callbacks.fetch_add(1, std::memory_order_release);
        m_inside.store(false, std::memory_order_release);
    }

    // UI thread: the buffers this stream has handed over.
    std::uint64_t Buffers() const { return m_buffers.load(std::memory_order_relaxed); }
    // UI thread: nothing of the engine is touched once this returns.
    void Cut() noexcept {
        m_cut.store(true);
        while (m_inside.load()) std::this_thread::yield();
    }

private:
    AudioEngine& m_engine;
    Slot& m_slot;
    const unsigned long m_outputChannels;
    std::atomic<bool> m_cut{false}, m_inside{false};
    std::atomic<std::uint64_t> m_buffers{0};
};

void AudioEngine::Slot::CountFaults(unsigned status) noexcept {
    constexpr unsigned kFlags[] = {kInputUnderflow, kInputOverflow, kOutputUnderflow, kOutputOverflow};
    for (size_t i = 0; i < faults.size(); ++i)
        if (status & kFlags[i]) faults[i].fetch_add(1, std::memory_order_relaxed);
}

void AudioEngine::Slot::ClearFaults() {
    for (auto& count : faults) count.store(0, std::memory_order_relaxed);
}

StreamFaults AudioEngine::Slot::Faults() const {
    const auto count = [this](size_t i) { return faults[i].load(std::memory_order_relaxed); };
    return {count(0), count(1), count(2), count(3)};
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {}

AudioEngine::~AudioEngine() {
    Close(m_input, true);
    Close(m_generatorStream, true);
}

AudioResult AudioEngine::Result(int code) {
    if (code == 0) return {};
    if (code == kStreamsBusy) return {code, "The audio streams are busy with a measurement."};
    if (code == kNoDeviceCode) return {code, "No audio input or output device was found."};
    if (code == kRestartNeeded)
        return {code, "The sound device stopped. Choose the audio devices again (Audio Device Selection)."};
    if (code == kLibraryBusy)
        return {code,
                "The sound device does not answer: a stream that ran on it could not be stopped yet. Try again "
                "once the sound server or device is back."};
    return {code, m_backend->ErrorText(code)};
}

DeviceSetup AudioEngine::EnumerateDevices(const DeviceChoice& choice) {
    DeviceSetup setup;
    const int count = m_backend->DeviceCount();
    std::vector<AudioDeviceInfo> all;
    for (int d = 0; d < count; ++d) all.push_back(m_backend->DeviceInfo(d).value_or(AudioDeviceInfo{}));
    setup.tables = MatchDevices(all, choice);
    if (!setup.tables.inputFound) setup.tables.inputId = m_backend->DefaultInputDevice();
    if (!setup.tables.outputFound) setup.tables.outputId = m_backend->DefaultOutputDevice();
    setup.ready = setup.tables.inputId >= 0 && setup.tables.inputId < count && setup.tables.outputId >= 0 &&
                  setup.tables.outputId < count;
    all.resize(std::min(all.size(), kMaxDeviceInfos));
    setup.devices = std::move(all);
    return setup;
}

DeviceSetup AudioEngine::InitializeDevices(const DeviceChoice& choice) {
    Terminate();
    if (LibraryBusy()) {
        DeviceSetup refused;
        refused.init = Result(kLibraryBusy);
        return refused;
    }
    const AudioResult init = Result(m_backend->Initialize());
    DeviceSetup setup = EnumerateDevices(choice);
    setup.init = init;
    if (!init.Ok())
        m_backend->Terminate();
    else if (!setup.ready)
        setup.init = Result(kNoDeviceCode);
    setup.ready = setup.ready && init.Ok();
    if (init.Ok()) m_restartNeeded = false;
    return setup;
}

void AudioEngine::Terminate() {
    Close(m_input, true);
    Close(m_generatorStream, true);
    if (!LibraryBusy()) m_backend->Terminate();
}

AudioResult AudioEngine::Open(Slot& slot, const StreamRequest& request) {
    if (LibraryBusy()) return Result(kLibraryBusy);
    if (m_restartNeeded) return Result(kRestartNeeded);
    slot.ClearFaults();
    auto callback = std::make_shared<Callback>(*this, slot, request.outputChannels);
    StreamHandle stream = nullptr;
    const int opened = m_backend->OpenStream(request, *callback, stream);
    if (opened != 0) {
        if (stream) m_backend->CloseStream(stream);
        AudioResult refused = Result(opened);
        NameTheDeviceRate(request, refused);
        return refused;
    }
    slot.stream = stream;
    slot.callback = std::move(callback);
    slot.buffersSeen = 0;
    slot.lastBuffer = m_clock();
    slot.silenceLimit = SilenceLimit(request);
    slot.live.store(true, std::memory_order_release);
    const int started = m_backend->StartStream(stream);
    if (started != 0) {
        Close(slot, true);
        return Result(started);
    }
    return {};
}

// A device that runs at one rate only (a JACK server, a card locked by
// another program) refuses the others: the refusal names the rate asked for
// (the test-system edition's is fixed) and the one the device takes.
void AudioEngine::NameTheDeviceRate(const StreamRequest& request, AudioResult& refused) {
    if (m_backend->FormatSupported(request)) return;
    const int device = request.inputChannels > 0 ? request.inputDevice : request.outputDevice;
    const double rate = m_backend->DeviceInfo(device).value_or(AudioDeviceInfo{}).defaultSampleRate;
    StreamRequest atDeviceRate = request;
    atDeviceRate.sampleRate = rate;
    if (rate <= 0 || rate == request.sampleRate || !m_backend->FormatSupported(atDeviceRate)) return;
    refused.text += "\n\n" + std::to_string(std::lround(request.sampleRate)) +
                    " Hz is needed, but the audio device runs at " + std::to_string(std::lround(rate)) + " Hz.";
}

// The stop and close run on the closer's thread (a stop that reports an error
// is followed by an abort there, so no stream goes to be closed while it may
// still run), and this thread waits up to `bound` for them. A stream whose
// stop does not come back in time is given up: its callback is cut and left
// with it to the closer. Behind a close that was given up, the wait is short.
void AudioEngine::Close(Slot& slot, bool abort, std::chrono::milliseconds bound) {
    if (!slot.stream) return;
    if (LibraryBusy()) bound = std::min(bound, kLostStreamBound);  // its close waits behind one that hangs
    if (!m_closer.Close(m_backend, slot.stream, abort, slot.callback, bound)) slot.callback->Cut();
    slot.live.store(false, std::memory_order_relaxed);
    m_callbacks.load(std::memory_order_acquire);  // everything the last callback wrote is visible now
    slot.stream = nullptr;
    slot.callback.reset();
    // A measurement's sweep plays once; the generator's own start after it plays again.
    if (slot.duplex) m_generator.ClearSweepFinished();
    slot.duplex = false;
}

bool AudioEngine::Lost(Slot& slot) {
    if (!slot.stream) return false;
    const auto now = m_clock();
    const std::uint64_t buffers = slot.callback->Buffers();
    if (buffers != slot.buffersSeen) {
        slot.buffersSeen = buffers;
        slot.lastBuffer = now;
    }
    return m_backend->StreamActive(slot.stream) != 1 || now - slot.lastBuffer >= slot.silenceLimit;
}

LostStreams AudioEngine::TakeLostStreams() {
    LostStreams lost;
    lost.input = Lost(m_input);
    lost.generator = Lost(m_generatorStream);
    if (lost.input) Close(m_input, true, kLostStreamBound);
    if (lost.generator) Close(m_generatorStream, true, kLostStreamBound);
    m_restartNeeded = m_restartNeeded || lost.Any();
    return lost;
}

void AudioEngine::FillOutput(float* output, unsigned long frames, int channels) noexcept {
    m_outputFramesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);
    m_generator.Fill(output, frames, channels);
}

AudioResult AudioEngine::StartInput(const InputStreamParams& params) {
    StopInput();
    m_capture.PrepareInput(params.capture);
    StreamRequest request;
    request.inputDevice = params.device;
    request.inputChannels = params.capture.channels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(StreamFramesPerBuffer(params.framesPerBuffer));
    return Open(m_input, request);
}

AudioResult AudioEngine::StartDuplex(const DuplexStreamParams& params) {
    StopInput();
    StopGenerator();
    m_capture.PrepareDuplex(params.capture);
    GeneratorSettings generator = params.generator;
    generator.sampleRate = params.sampleRate;
    m_generator.Start(generator);
    m_generator.ClearSweepFinished();
    m_outputChannels = params.outputChannels;
    StreamRequest request;
    request.inputDevice = params.inputDevice;
    request.inputChannels = params.capture.channels;
    request.outputDevice = params.outputDevice;
    request.outputChannels = params.outputChannels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(std::max(1, params.framesPerBuffer));
    m_input.duplex = true;
    AudioResult started = Open(m_input, request);
    if (!started.Ok()) m_input.duplex = false;
    return started;
}

void AudioEngine::StopInput() { Close(m_input, false); }

AudioResult AudioEngine::StartGenerator(const GeneratorStreamParams& params) {
    if (DuplexRunning()) return Result(kStreamsBusy);
    StopGenerator();
    GeneratorSettings generator = params.generator;
    generator.sampleRate = params.sampleRate;
    m_generator.Start(generator);
    m_outputChannels = params.channels;
    StreamRequest request;
    request.outputDevice = params.device;
    request.outputChannels = params.channels;
    request.sampleRate = params.sampleRate;
    request.framesPerBuffer = static_cast<unsigned long>(std::max(1, params.framesPerBuffer));
    return Open(m_generatorStream, request);
}

void AudioEngine::StopGenerator() { Close(m_generatorStream, true); }

}  // namespace engine
