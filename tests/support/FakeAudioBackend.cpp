/*
 * Stands in for a stream library so tests can drive the audio code by hand. Initialize, the device
 * calls and OpenStream follow the scripted public fields. Each open appends a Stream record that
 * is never erased, and its handle is its position plus one. Start, stop, close and activity calls
 * find the record through that handle. The deliver methods run the stored callback of the newest
 * started stream of the wanted kind, on the caller's thread.
 */
#include "tests/support/FakeAudioBackend.h"

#include <cstdint>

namespace engine {
namespace {

constexpr int kNotInitialized = -10000;
constexpr int kInvalidDevice = -9996;
constexpr int kInvalidSampleRate = -9997;
constexpr int kBadStream = -9988;
constexpr int kInternalError = -9986;

}  // namespace

int FakeAudioBackend::Initialize() {
    // A scripted failure leaves the backend uninitialised, so later device and open calls fail
    // too.
    if (initializeResult != 0) return initializeResult;
    m_initialized = true;
    return 0;
}

void FakeAudioBackend::Terminate() { m_initialized = false; }

// Reporting no devices while uninitialised makes DeviceInfo and both defaults fail until
// Initialize succeeds.
int FakeAudioBackend::DeviceCount() { return m_initialized ? static_cast<int>(devices.size()) : 0; }

std::optional<AudioDeviceInfo> FakeAudioBackend::DeviceInfo(int device) {
    if (device < 0 || device >= DeviceCount()) return std::nullopt;
    AudioDeviceInfo info = devices[static_cast<size_t>(device)];
    // The scripted rate replaces whatever rate the listed device gives; with none scripted, 44100
    // is reported.
    info.defaultSampleRate = deviceRate > 0 ? deviceRate : 44100.0;
    return info;
}

bool FakeAudioBackend::FormatSupported(const StreamRequest& request) {
    return m_initialized && (deviceRate <= 0 || request.sampleRate == deviceRate);
}

// Gives -1 when the scripted default is not below the device count, which includes every call made
// while uninitialised.
int FakeAudioBackend::DefaultInputDevice() { return defaultInput < DeviceCount() ? defaultInput : -1; }

int FakeAudioBackend::DefaultOutputDevice() { return defaultOutput < DeviceCount() ? defaultOutput : -1; }

int FakeAudioBackend::OpenStream(const StreamRequest& request, StreamCallback& callback, StreamHandle& stream) {
    // Cleared first, so every failing path leaves the caller with a null handle.
    stream = nullptr;
    if (!m_initialized) return kNotInitialized;
    if (openResult != 0) return openResult;
    const auto validDevice = [&](int device) { return device >= 0 && device < DeviceCount(); };
    // A device index is checked only for a direction that asks for channels. An output-only
    // request may therefore name any input device.
    if ((request.inputChannels > 0 && !validDevice(request.inputDevice)) ||
        (request.outputChannels > 0 && !validDevice(request.outputDevice)))
        return kInvalidDevice;
    if (!FormatSupported(request)) return kInvalidSampleRate;
    // The callback is kept by pointer, so it must outlive the stream's use by the deliver methods.
    m_streams.push_back(Stream{request, &callback});
    // The first stream gets handle 1, so a null handle never names a stream.
    stream = reinterpret_cast<StreamHandle>(static_cast<std::uintptr_t>(m_streams.size()));
    return 0;
}

namespace {
FakeAudioBackend::Stream* find(std::vector<FakeAudioBackend::Stream>& streams, StreamHandle handle) {
    const auto index = reinterpret_cast<std::uintptr_t>(handle);
    // A null handle, one past the records, or one already closed gives null. Every call on such a
    // handle then returns kBadStream.
    if (index == 0 || index > streams.size() || streams[index - 1].closed) return nullptr;
    return &streams[index - 1];
}
}  // namespace

int FakeAudioBackend::StartStream(StreamHandle handle) {
    Stream* stream = find(m_streams, handle);
    if (!stream) return kBadStream;
    if (startResult != 0) return startResult;
    stream->started = true;
    return 0;
}

int FakeAudioBackend::StopStream(StreamHandle handle) {
    // The hook runs before the handle is checked, so it runs even for a handle that is not valid.
    if (inStop) inStop();
    Stream* stream = find(m_streams, handle);
    if (!stream) return kBadStream;
    // Each failing stop uses up one of the scripted count and leaves the stream marked started.
    if (failingStops > 0) {
        --failingStops;
        return kInternalError;
    }
    stream->started = false;
    return 0;
}

// An abort is a stop here, so it shares the inStop hook and the failingStops count.
int FakeAudioBackend::AbortStream(StreamHandle handle) { return StopStream(handle); }

int FakeAudioBackend::CloseStream(StreamHandle handle) {
    Stream* stream = find(m_streams, handle);
    if (!stream) return kBadStream;
    // This counts the streams closed while still started, for example after a stop failed through
    // failingStops.
    closedWhileRunning += stream->started ? 1 : 0;
    stream->started = false;
    stream->closed = true;
    return 0;
}

int FakeAudioBackend::StreamActive(StreamHandle handle) {
    const Stream* stream = find(m_streams, handle);
    if (!stream) return kBadStream;
    // With streamsEnded set, a started stream reports inactive while its record still says
    // started.
    return stream->started && !streamsEnded ? 1 : 0;
}

std::string FakeAudioBackend::ErrorText(int code) { return "fake audio error " + std::to_string(code); }

FakeAudioBackend::Stream* FakeAudioBackend::latestStarted(bool wantInput, bool wantOutput) {
    // Walking from the back picks the most recently opened match. Closed streams are skipped
    // because closing cleared started.
    for (auto it = m_streams.rbegin(); it != m_streams.rend(); ++it) {
        if (!it->started) continue;
        // A duplex delivery asks for both, so it only reaches a stream that has input and output
        // channels.
        if (wantInput && it->request.inputChannels == 0) continue;
        if (wantOutput && it->request.outputChannels == 0) continue;
        return &*it;
    }
    return nullptr;
}

bool FakeAudioBackend::deliverInput(const float* input, unsigned long frames, unsigned status) {
    Stream* stream = latestStarted(true, false);
    if (!stream) return false;
    stream->callback->Process(input, nullptr, frames, status);
    return true;
}

bool FakeAudioBackend::deliverOutput(float* output, unsigned long frames, unsigned status) {
    Stream* stream = latestStarted(false, true);
    if (!stream) return false;
    stream->callback->Process(nullptr, output, frames, status);
    return true;
}

bool FakeAudioBackend::deliverDuplex(const float* input, float* output, unsigned long frames, unsigned status) {
    Stream* stream = latestStarted(true, true);
    if (!stream) return false;
    stream->callback->Process(input, output, frames, status);
    return true;
}

int FakeAudioBackend::openStreamCount() const {
    int count = 0;
    for (const Stream& stream : m_streams) count += stream.closed ? 0 : 1;
    return count;
}

}  // namespace engine
