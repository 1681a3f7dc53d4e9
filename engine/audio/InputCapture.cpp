#include "engine/audio/InputCapture.h"

#include "engine/audio/BufferSizing.h"

#include <algorithm>

namespace engine {
namespace {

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
    if (live.target != CaptureTarget::kScope) return live.analyzerInput;
    return live.scopeInput == kInputBoth ? kInputLeft : live.scopeInput;
}

double CaptureGain(const LiveCaptureSettings& live) { return live.inputGainOn ? live.inputGain : 1.0; }

bool RollMode(const LiveCaptureSettings& live) { return live.msPerDiv > 1.0; }

}  // namespace

InputCapture::InputCapture()
    : m_frames(kAnalysisFrameSize), m_duplexA(kAnalysisFrameSize, 0.0), m_duplexB(kAnalysisFrameSize, 0.0) {}

void InputCapture::SetLive(const LiveCaptureSettings& live) { m_live.Publish(live); }

void InputCapture::PrepareInput(const CaptureSetup& setup) {
    m_setup = setup;
    m_ring.Restart(1, setup.channels);
    m_averages.store(std::max(1, setup.averages), std::memory_order_relaxed);
    m_averagingRestart.store(false, std::memory_order_relaxed);
    m_frames.Fill(static_cast<size_t>(std::max(0, setup.fftSize)), 0.0);
    m_framesToMarkDropout = 0;
}

void InputCapture::PrepareDuplex(const CaptureSetup& setup) {
    m_setup = setup;
    m_ring.Restart(0, setup.channels);
    m_duplexBufferCount.store(0, std::memory_order_relaxed);
    m_impedanceBufferCount.store(0, std::memory_order_relaxed);
    m_duplexPosition.store(0, std::memory_order_relaxed);
    m_sequenceDropout.store(false, std::memory_order_relaxed);
    std::fill(m_duplexA.begin(), m_duplexA.end(), 0.0);
    std::fill(m_duplexB.begin(), m_duplexB.end(), 0.0);
}

void InputCapture::ClearRingTail(int from) {
    m_ring.ClearElements(static_cast<size_t>(std::max(0, from)), kAnalysisFrameSize);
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

void InputCapture::CaptureInput(const float* input, unsigned long frames, bool generatorOn, bool dropout) noexcept {
    if (m_setup.onlyWhileGeneratorOn && !generatorOn) return;
    const LiveCaptureSettings& live = m_live.Read();
    const double gain = CaptureGain(live);
    m_framesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);

    m_ring.Write(input, static_cast<long>(frames) * m_setup.channels, gain, live.captureLength, RollMode(live));
    if (SlideFrame(input, frames, live, gain)) {
        // A lost buffer stays in a sliding frame until it slides out.
        if (dropout) m_framesToMarkDropout = Slides(static_cast<size_t>(BlocksPerFrame())) ? BlocksPerFrame() : 1;
        m_frames.Publish(m_framesToMarkDropout > 0);
        m_framesToMarkDropout = std::max(0, m_framesToMarkDropout - 1);
    }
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

void InputCapture::CaptureDuplex(const float* input, unsigned long frames, bool dropout) noexcept {
    const LiveCaptureSettings& live = m_live.Read();
    const int buffers = m_duplexBufferCount.load(std::memory_order_relaxed) + 1;
    int impedanceBuffers = m_impedanceBufferCount.load(std::memory_order_relaxed);
    if (live.target == CaptureTarget::kImpedance) ++impedanceBuffers;
    m_framesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);
    // The sequence ends with the buffer that completes it, whether or not the
    // UI has looked at it yet.
    const bool inSequence = (m_setup.impedanceSequence ? impedanceBuffers : buffers) <= m_setup.sequenceBuffers;
    if (dropout && inSequence) m_sequenceDropout.store(true, std::memory_order_release);

    if (buffers > m_setup.ignoredLeadingBuffers) {
        const double gain = CaptureGain(live);
        m_ring.Write(input, static_cast<long>(frames) * m_setup.channels, gain, live.captureLength, RollMode(live));
        m_blocksPerFrame.store(BlocksPerFrameFor(m_setup.fftSize, static_cast<int>(frames)), std::memory_order_relaxed);
        if (inSequence) AppendDuplex(input, frames, live, gain);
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

    if (live.target == CaptureTarget::kImpedance && channels >= 2) {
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
