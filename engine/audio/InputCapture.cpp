#include "engine/audio/InputCapture.h"

#include "engine/audio/BufferSizing.h"

#include <algorithm>

namespace engine {
namespace {

// The ring is read by the oscilloscope while the audio thread writes it;
// relaxed atomic accesses make that well defined and cost nothing on x86.
inline void StoreRing(double& element, double value) noexcept {
    std::atomic_ref<double>(element).store(value, std::memory_order_relaxed);
}

// Block counts whose frame slides by one buffer; other counts keep their
// blocks in place and only renew the newest one.
bool Slides(size_t blocks) {
    return blocks == 2 || blocks == 4 || blocks == 8 || blocks == 16 || blocks == 32 || blocks == 64;
}

// The value a channel selection that writes (selectionWrites) takes from a
// frame; `right` is the right sample to combine with.
double SelectSample(int select, const float* frame, float right) {
    switch (select) {
        case kInputRight:
            return frame[1];
        case kInputDifference:
            return double(frame[0]) - right;
        case kInputSum:
            return double(frame[0]) + right;
        default:
            return frame[0];
    }
}

bool SelectionWrites(int select, int channels) {
    return select == kInputLeft ||
           ((select == kInputRight || select == kInputDifference || select == kInputSum) && channels > 1);
}

int EffectiveSelect(const LiveCaptureSettings& live) {
    if (live.displayMode != kScopeDisplayMode) return live.analyzerInput;
    return live.scopeInput == kInputBoth ? kInputLeft : live.scopeInput;
}

double CaptureGain(const LiveCaptureSettings& live) { return live.inputGainOn ? live.inputGain : 1.0; }

}  // namespace

void LoadRingSamples(std::span<const double> ring, size_t first, std::span<double> destination) {
    const size_t count = first < ring.size() ? std::min(destination.size(), ring.size() - first) : 0;
    for (size_t i = 0; i < count; ++i)
        destination[i] = std::atomic_ref<double>(const_cast<double&>(ring[first + i])).load(std::memory_order_relaxed);
}

InputCapture::InputCapture()
    : m_ownRing(kCaptureRingSize, 0.0),
      m_ring(m_ownRing),
      m_frames(kAnalysisFrameSize),
      m_duplexA(kAnalysisFrameSize, 0.0),
      m_duplexB(kAnalysisFrameSize, 0.0) {
    SetLive(LiveCaptureSettings{});
}

void InputCapture::SetLive(const LiveCaptureSettings& live) {
    constexpr auto r = std::memory_order_relaxed;
    m_live.displayMode.store(live.displayMode, r);
    m_live.scopeInput.store(live.scopeInput, r);
    m_live.analyzerInput.store(live.analyzerInput, r);
    m_live.captureLength.store(live.captureLength, r);
    m_live.averagesRequest.store(live.averagesRequest, r);
    m_live.interchannelOffset.store(live.interchannelOffset, r);
    m_live.msPerDiv.store(live.msPerDiv, r);
    m_live.inputGainOn.store(live.inputGainOn, r);
    m_live.inputGain.store(live.inputGain, r);
}

LiveCaptureSettings InputCapture::LoadLive() const noexcept {
    constexpr auto r = std::memory_order_relaxed;
    LiveCaptureSettings live;
    live.displayMode = m_live.displayMode.load(r);
    live.scopeInput = m_live.scopeInput.load(r);
    live.analyzerInput = m_live.analyzerInput.load(r);
    live.captureLength = m_live.captureLength.load(r);
    live.averagesRequest = m_live.averagesRequest.load(r);
    live.interchannelOffset = m_live.interchannelOffset.load(r);
    live.msPerDiv = m_live.msPerDiv.load(r);
    live.inputGainOn = m_live.inputGainOn.load(r);
    live.inputGain = m_live.inputGain.load(r);
    return live;
}

void InputCapture::UseRing(std::span<double> ring) { m_ring = ring.size() >= 4 ? ring : std::span<double>(m_ownRing); }

void InputCapture::PrepareInput(const CaptureSetup& setup) {
    m_setup = setup;
    m_captureIndex.store(1, std::memory_order_relaxed);
    m_averages.store(std::max(1, setup.averages), std::memory_order_relaxed);
    m_averagingRestart.store(false, std::memory_order_relaxed);
    m_frames.Fill(static_cast<size_t>(std::max(0, setup.fftSize)), 0.0);
}

void InputCapture::PrepareDuplex(const CaptureSetup& setup) {
    m_setup = setup;
    m_captureIndex.store(0, std::memory_order_relaxed);
    m_duplexBufferCount.store(0, std::memory_order_relaxed);
    m_impedanceBufferCount.store(0, std::memory_order_relaxed);
    m_duplexPosition.store(0, std::memory_order_relaxed);
    std::fill(m_duplexA.begin(), m_duplexA.end(), 0.0);
    std::fill(m_duplexB.begin(), m_duplexB.end(), 0.0);
}

void InputCapture::ClearRingTail(int from) {
    const size_t end = std::min(kAnalysisFrameSize, m_ring.size());
    for (size_t i = static_cast<size_t>(std::max(0, from)); i < end; ++i) m_ring[i] = 0.0;
}

int InputCapture::RingLength(int captureLength) const noexcept {
    // Index `length` itself is written by the input capture, so it must lie
    // inside the ring; a length below 2 would leave no room for a frame.
    return std::clamp(captureLength, 2, static_cast<int>(m_ring.size()) - 1);
}

bool InputCapture::SequenceComplete() const {
    const int counted = m_setup.impedanceSequence ? ImpedanceBufferCount() : DuplexBufferCount();
    return counted >= m_setup.sequenceBuffers;
}

void InputCapture::TakeAverages(int request) noexcept {
    if (request < 1 || request > 100000000) return;
    if (request == m_averages.load(std::memory_order_relaxed)) return;
    m_averages.store(request, std::memory_order_relaxed);
    m_averagingRestart.store(true, std::memory_order_relaxed);
}

// Sample k goes to ring element j + `shift`, with j counting on from the ring
// index and starting again at 0 past the length in use: the input capture
// (shift 1) and the duplex capture (shift 0) both put left samples at even
// elements. The next buffer starts on this one's last frame. In roll mode,
// after a wrap, the older trace beyond the write position goes.
void InputCapture::WriteRing(const float* input, long samples, double gain, int length, int shift,
                             double msPerDiv) noexcept {
    long j = m_captureIndex.load(std::memory_order_relaxed);
    long last = 0;
    for (long k = 0; k < samples; ++k, ++j) {
        if (j >= length || j < 0) j = 0;
        StoreRing(m_ring[static_cast<size_t>(j + shift)], input[k] * gain);
        last = j;
    }
    m_captureIndex.store(static_cast<int>(last - 1), std::memory_order_relaxed);
    if (last == 0 || last > samples || last >= length || msPerDiv <= 1.0) return;
    // The input capture clears in pairs (one element past an odd end may go too).
    const long end = shift == 1 ? length + (length - last) % 2 : length;
    for (long i = last; i < end; ++i) StoreRing(m_ring[static_cast<size_t>(i)], 0.0);
}

void InputCapture::CaptureInput(const float* input, unsigned long frames, bool generatorOn) noexcept {
    if (m_setup.onlyWhileGeneratorOn && !generatorOn) return;
    const LiveCaptureSettings live = LoadLive();
    const long samples = static_cast<long>(frames) * m_setup.channels;
    const double gain = CaptureGain(live);
    const int length = RingLength(live.captureLength);
    m_framesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);

    WriteRing(input, samples, gain, length, 1, live.msPerDiv);
    if (SlideFrame(input, frames, live, gain)) m_frames.Publish();
    TakeAverages(live.averagesRequest);
    m_buffersCaptured.fetch_add(1, std::memory_order_release);
}

bool InputCapture::SlideFrame(const float* input, size_t frames, const LiveCaptureSettings& live,
                              double gain) noexcept {
    const int channels = m_setup.channels;
    const int fftSize = std::max(0, m_setup.fftSize);
    const size_t blocks =
        std::max<size_t>(1, static_cast<size_t>(BlocksPerFrameFor(fftSize, static_cast<int>(frames))));
    m_blocksPerFrame.store(static_cast<int>(blocks), std::memory_order_relaxed);

    const int select = EffectiveSelect(live);
    if (!SelectionWrites(select, channels)) return false;  // the analysis keeps its last frame

    const std::span<double> back = m_frames.Back();
    const std::span<const double> previous = m_frames.LastPublished();
    const size_t capacity = back.size();
    const size_t newest = std::min(capacity, (blocks - 1) * frames);
    const size_t shift = Slides(blocks) ? frames : 0;
    std::copy_n(previous.begin() + static_cast<long>(shift), newest, back.begin());

    const size_t count = std::min(frames, capacity - newest);
    for (size_t n = 0; n < count; ++n) {
        const float* frame = input + n * static_cast<size_t>(channels);
        back[newest + n] = SelectSample(select, frame, channels > 1 ? frame[1] : 0.0f) * gain;
    }
    // Whatever lies between the newest block and the FFT size stays as it was.
    const size_t end = std::min(static_cast<size_t>(fftSize), capacity);
    if (newest + count < end)
        std::copy(previous.begin() + static_cast<long>(newest + count), previous.begin() + static_cast<long>(end),
                  back.begin() + static_cast<long>(newest + count));
    return true;
}

void InputCapture::CaptureDuplex(const float* input, unsigned long frames) noexcept {
    const LiveCaptureSettings live = LoadLive();
    const int buffers = m_duplexBufferCount.load(std::memory_order_relaxed) + 1;
    int impedanceBuffers = m_impedanceBufferCount.load(std::memory_order_relaxed);
    if (live.displayMode == kImpedanceDisplayMode) ++impedanceBuffers;
    m_framesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);

    if (buffers > m_setup.ignoredLeadingBuffers) {
        const long samples = static_cast<long>(frames) * m_setup.channels;
        const double gain = CaptureGain(live);
        const int length = RingLength(live.captureLength);
        WriteRing(input, samples, gain, length, 0, live.msPerDiv);
        m_blocksPerFrame.store(BlocksPerFrameFor(m_setup.fftSize, static_cast<int>(frames)), std::memory_order_relaxed);

        // The frame ends with the buffer that completes the sequence, whether
        // or not the UI has looked at it yet.
        const int counted = m_setup.impedanceSequence ? impedanceBuffers : buffers;
        if (counted <= m_setup.sequenceBuffers) AppendDuplex(input, frames, live, gain);
    }
    m_impedanceBufferCount.store(impedanceBuffers, std::memory_order_release);
    m_duplexBufferCount.store(buffers, std::memory_order_release);
    m_buffersCaptured.fetch_add(1, std::memory_order_release);
}

void InputCapture::AppendDuplex(const float* input, size_t frames, const LiveCaptureSettings& live,
                                double gain) noexcept {
    const int channels = m_setup.channels;
    const size_t position = m_duplexPosition.load(std::memory_order_relaxed);
    const size_t count = std::min(frames, m_duplexA.size() - position);
    const auto frameAt = [&](size_t n) { return input + n * static_cast<size_t>(channels); };

    if (live.displayMode == kImpedanceDisplayMode && channels >= 2) {
        for (size_t n = 0; n < count; ++n) {
            m_duplexA[position + n] = frameAt(n)[0] * gain;
            m_duplexB[position + n] = frameAt(n)[1] * gain;
        }
    } else if (SelectionWrites(live.analyzerInput, channels)) {
        const int select = live.analyzerInput;
        const long offset = live.interchannelOffset;
        for (size_t n = 0; n < count; ++n) {
            // The right sample `offset` frames on, or this frame's own where
            // that would lie outside the buffer.
            const long shifted = static_cast<long>(n) + offset;
            const size_t rightFrame = shifted >= 0 && shifted < static_cast<long>(frames) ? size_t(shifted) : n;
            const float right = channels > 1 ? frameAt(rightFrame)[1] : 0.0f;
            m_duplexA[position + n] = SelectSample(select, frameAt(n), right) * gain;
        }
    }
    m_duplexPosition.store(position + count, std::memory_order_release);
}

}  // namespace engine
