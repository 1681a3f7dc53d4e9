/*
 * Routes each audio-thread buffer of interleaved input. Every sample goes into the capture ring.
 * In addition, either the selected channel combination slides into an analysis frame published
 * through FrameExchange, or, in duplex runs, the sweep arrays fill until the sequence's buffer
 * count is reached. The Prepare calls reset positions and counters before a run, and live settings
 * are read once per buffer. Flaw bits ride with published frames or accumulate over the sequence,
 * and each callback that is not skipped ends by bumping the captured-buffer count with release
 * ordering.
 */
#include "engine/audio/InputCapture.h"

#include "engine/audio/BufferSizing.h"
#include "engine/audio/DamagedInput.h"

#include <algorithm>

namespace engine {
namespace {

// Block counts whose frame slides by one buffer; other counts keep their
// blocks in place and only renew the newest one.
bool Slides(size_t blocks) {
    // Powers of two from 2 to 64 slide. A count such as 3 (FFT 8192 with 2730-frame buffers) keeps
    // its blocks in place, and only the newest block is rewritten.
    return blocks == 2 || blocks == 4 || blocks == 8 || blocks == 16 || blocks == 32 || blocks == 64;
}

// The value a channel selection that writes (selectionWrites) takes from a
// frame; `right` is the right sample to combine with, `captured` the sample
// function of the buffer (DamagedInput.h).
template <class Captured>
double SelectSample(int select, const float* frame, float right, Captured captured) {
    const double left = captured(frame[0]);
    switch (select) {
        case kInputRight:
            return captured(frame[1]);
        // Difference and sum combine with `right`, which the duplex path may take from another
        // frame; kInputRight always uses this frame's own right sample.
        case kInputDifference:
            return left - captured(right);
        case kInputSum:
            return left + captured(right);
        default:
            return left;
    }
}

bool SelectionWrites(int select, int channels) {
    // Left writes with any channel count. Right, difference and sum need a second channel, and any
    // other selection writes nothing, so the caller keeps its last frame.
    return select == kInputLeft ||
           ((select == kInputRight || select == kInputDifference || select == kInputSum) && channels > 1);
}

int EffectiveSelect(const LiveCaptureSettings& live) {
    if (live.target != CaptureTarget::kScope) return live.analyzerInput;
    // Analyzer and impedance targets use the analyzer's selection; the oscilloscope's
    // both-channels choice feeds the left channel into the frame.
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
    // Offset 1 with the first sample at index 1 puts left samples on even elements, the
    // input-capture layout the ring expects.
    m_ring.Restart(1, setup.channels);
    m_averages.store(std::max(1, setup.averages), std::memory_order_relaxed);
    m_averagingRestart.store(false, std::memory_order_relaxed);
    // Zeroes the first FFT-size values of all three slots, so the first frames slide in from
    // silence.
    m_frames.Fill(static_cast<size_t>(std::max(0, setup.fftSize)), 0.0);
    m_framesToMark = {};
    m_damagedSamples.store(0, std::memory_order_relaxed);
}

void InputCapture::PrepareDuplex(const CaptureSetup& setup) {
    m_setup = setup;
    m_ring.Restart(0, setup.channels);
    m_duplexBufferCount.store(0, std::memory_order_relaxed);
    m_impedanceBufferCount.store(0, std::memory_order_relaxed);
    m_duplexPosition.store(0, std::memory_order_relaxed);
    m_sequenceFlaws.store(0, std::memory_order_relaxed);
    m_damagedSamples.store(0, std::memory_order_relaxed);
    std::fill(m_duplexA.begin(), m_duplexA.end(), 0.0);
    std::fill(m_duplexB.begin(), m_duplexB.end(), 0.0);
}

void InputCapture::ClearRingTail(int from) {
    m_ring.ClearElements(static_cast<size_t>(std::max(0, from)), kAnalysisFrameSize);
}

bool InputCapture::SequenceComplete() const {
    // An impedance sequence counts only buffers taken while the target was impedance; otherwise
    // every duplex buffer counts, ignored leading ones included.
    const int counted = m_setup.impedanceSequence ? ImpedanceBufferCount() : DuplexBufferCount();
    return counted >= m_setup.sequenceBuffers;
}

void InputCapture::TakeAverages(int request) noexcept {
    // Requests outside 1..100000000 are dropped, and a repeat of the current count does nothing,
    // so only a real change raises the restart flag.
    if (request < 1 || request > 100000000) return;
    if (request == m_averages.load(std::memory_order_relaxed)) return;
    m_averages.store(request, std::memory_order_relaxed);
    m_averagingRestart.store(true, std::memory_order_relaxed);
}

unsigned InputCapture::CountFlaws(const float* input, unsigned long frames, bool dropout) noexcept {
    const std::uint32_t damaged = CountDamagedSamples(
        input, static_cast<std::uint32_t>(frames) * static_cast<std::uint32_t>(std::max(0, m_setup.channels)));
    if (damaged > 0) m_damagedSamples.fetch_add(damaged, std::memory_order_relaxed);
    return (dropout ? kLostInput : 0u) | (damaged > 0 ? kDamagedInput : 0u);
}

void InputCapture::CaptureInput(const float* input, unsigned long frames, bool generatorOn, bool dropout) noexcept {
    if (m_setup.onlyWhileGeneratorOn && !generatorOn) return;
    const LiveCaptureSettings& live = m_live.Read();
    const double gain = CaptureGain(live);
    m_framesPerBuffer.store(static_cast<int>(frames), std::memory_order_relaxed);
    const unsigned flaws = CountFlaws(input, frames, dropout);

    m_ring.Write(input, static_cast<long>(frames) * m_setup.channels, gain, live.captureLength, RollMode(live),
                 flaws & kDamagedInput);
    if (SlideFrame(input, frames, live, gain, flaws & kDamagedInput)) {
        // A flawed buffer stays in a sliding frame until it slides out.
        const int holding = Slides(static_cast<size_t>(BlocksPerFrame())) ? BlocksPerFrame() : 1;
        unsigned published = 0;
        for (size_t bit = 0; bit < m_framesToMark.size(); ++bit) {
            const unsigned flaw = 1u << bit;
            int& toMark = m_framesToMark[bit];
            if (flaws & flaw) toMark = holding;
            if (toMark > 0) published |= flaw;
            toMark = std::max(0, toMark - 1);
        }
        m_frames.Publish(published);
    }
    TakeAverages(live.averagesRequest);
    // Incremented last with release ordering, so a reader that acquires the count sees this
    // buffer's ring, frame and flaw stores.
    m_buffersCaptured.fetch_add(1, std::memory_order_release);
}

bool InputCapture::SlideFrame(const float* input, size_t frames, const LiveCaptureSettings& live, double gain,
                              bool damaged) noexcept {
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
    // Example: FFT 8192 with 2048-frame buffers gives 4 blocks. The last published frame's values
    // from 2048 on move to 0..6143, and the new buffer fills 6144..8191. A non-sliding count
    // copies its older blocks in place (shift 0).
    const size_t newest = std::min(capacity, (blocks - 1) * frames);
    const size_t shift = Slides(blocks) ? frames : 0;
    std::copy_n(previous.begin() + static_cast<long>(shift), newest, back.begin());

    const size_t count = std::min(frames, capacity - newest);
    CopyCaptured(damaged, [&](auto captured) {
        for (size_t n = 0; n < count; ++n) {
            const float* frame = input + n * static_cast<size_t>(channels);
            back[newest + n] = SelectSample(select, frame, channels > 1 ? frame[1] : 0.0f, captured) * gain;
        }
    });
    // Whatever lies between the newest block and the FFT size stays as it was.
    const size_t end = std::min(static_cast<size_t>(fftSize), capacity);
    // Only a non-sliding count leaves such a gap: with 3 blocks of 2730 frames in a slot of at
    // least 8192, the new block ends at 8190, and 8190..8191 come from the previous frame.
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
    const bool takenIn = buffers > m_setup.ignoredLeadingBuffers;
    // An ignored buffer's samples go nowhere, but its loss may shift the sweep.
    const unsigned flaws = takenIn ? CountFlaws(input, frames, dropout) : (dropout ? kLostInput : 0u);
    // Flaws accumulate by OR over the whole sequence and are stored before the counts, which
    // follow with release ordering.
    if (flaws && inSequence) m_sequenceFlaws.fetch_or(flaws, std::memory_order_release);

    if (takenIn) {
        const double gain = CaptureGain(live);
        m_ring.Write(input, static_cast<long>(frames) * m_setup.channels, gain, live.captureLength, RollMode(live),
                     flaws & kDamagedInput);
        m_blocksPerFrame.store(BlocksPerFrameFor(m_setup.fftSize, static_cast<int>(frames)), std::memory_order_relaxed);
        if (inSequence) AppendDuplex(input, frames, live, gain, flaws & kDamagedInput);
    }
    m_impedanceBufferCount.store(impedanceBuffers, std::memory_order_release);
    m_duplexBufferCount.store(buffers, std::memory_order_release);
    m_buffersCaptured.fetch_add(1, std::memory_order_release);
}

void InputCapture::AppendDuplex(const float* input, size_t frames, const LiveCaptureSettings& live, double gain,
                                bool damaged) noexcept {
    const int channels = m_setup.channels;
    const size_t position = m_duplexPosition.load(std::memory_order_relaxed);
    // Clamped to the space left in the sweep arrays; once they are full, count is 0 and later
    // buffers add nothing.
    const size_t count = std::min(frames, m_duplexA.size() - position);
    const auto frameAt = [&](size_t n) { return input + n * static_cast<size_t>(channels); };

    CopyCaptured(damaged, [&](auto captured) {
        if (live.target == CaptureTarget::kImpedance && channels >= 2) {
            for (size_t n = 0; n < count; ++n) {
                m_duplexA[position + n] = captured(frameAt(n)[0]) * gain;
                m_duplexB[position + n] = captured(frameAt(n)[1]) * gain;
            }
        } else if (SelectionWrites(live.analyzerInput, channels)) {
            const int select = live.analyzerInput;
            const long offset = live.interchannelOffset;
            for (size_t n = 0; n < count; ++n) {
                // The right sample `offset` frames on, or this frame's own where
                // that would lie outside the buffer.
                const long shifted = static_cast<long>(n) + offset;
                // Example: offset 3 with 256-frame buffers pairs the left sample of frame 10 with
                // the right sample of frame 13, while frames 253..255 fall back to their own right
                // sample; a negative offset does the same at the start.
                const size_t rightFrame = shifted >= 0 && shifted < static_cast<long>(frames) ? size_t(shifted) : n;
                const float right = channels > 1 ? frameAt(rightFrame)[1] : 0.0f;
                m_duplexA[position + n] = SelectSample(select, frameAt(n), right, captured) * gain;
            }
        }
    });
    // Advances by count even when neither branch wrote, so that stretch keeps the values it
    // already had.
    m_duplexPosition.store(position + count, std::memory_order_release);
}

}  // namespace engine
