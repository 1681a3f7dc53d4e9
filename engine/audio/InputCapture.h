#pragma once
// What the audio thread does with a buffer of input: copies it into the
// capture ring (CaptureRing.h) and into the analysis frame, which either
// slides by one buffer (analyzer input) or grows by one buffer (sweeps).
//
// The UI thread sets the stream-time settings before a stream starts and
// publishes the live settings at any time; each buffer reads one whole set of
// live settings. The UI reads the frames through FrameExchange or the
// published duplex length, and the ring through CaptureRing, so no value is
// read while it is being written.

#include "engine/audio/CaptureRing.h"
#include "engine/audio/CaptureTarget.h"
#include "engine/audio/FrameExchange.h"
#include "engine/audio/InputSelect.h"
#include "engine/audio/SnapshotExchange.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

constexpr size_t kAnalysisFrameSize = 524288;

// Settings the UI may change while a stream runs; read once per buffer.
struct LiveCaptureSettings {
    CaptureTarget target = CaptureTarget::kAnalyzer;
    int scopeInput = kInputLeft;
    int analyzerInput = kInputLeft;
    double msPerDiv = 1.0;       // roll-mode clearing above 1 ms/div
    int captureLength = 524288;  // ring indices in use
    bool inputGainOn = false;
    float inputGain = 1.0f;
    int averagesRequest = 0;     // the parsed averages text; 0 when it is not a number
    int interchannelOffset = 1;  // frames between left and right in the duplex sum and difference
};

// Fixed while a stream runs.
struct CaptureSetup {
    int channels = 2;
    int fftSize = 4096;
    int averages = 1;
    bool onlyWhileGeneratorOn = false;  // the test-system edition's input capture
    int ignoredLeadingBuffers = 0;      // duplex: buffers dropped at the start of a sweep
    int sequenceBuffers = 9;            // duplex: buffers that complete the sequence
    bool impedanceSequence = false;     // duplex: counts impedance buffers
};

class InputCapture {
public:
    InputCapture();

    // UI thread, no stream running.
    void PrepareInput(const CaptureSetup& setup);   // ring index 1, frame cleared over the FFT size
    void PrepareDuplex(const CaptureSetup& setup);  // ring index 0, duplex frames cleared
    // Clears the ring from element `from` up to kAnalysisFrameSize (after a stop).
    void ClearRingTail(int from);

    // UI thread, any time.
    void SetLive(const LiveCaptureSettings& live);

    // Audio thread. `dropout`: the stream reported this buffer late or lost.
    // A sample that is not a number is captured as 0 and counted (DamagedInput.h).
    void CaptureInput(const float* input, unsigned long frames, bool generatorOn, bool dropout) noexcept;
    void CaptureDuplex(const float* input, unsigned long frames, bool dropout) noexcept;

    // UI thread. The ring: the document's capture buffer once the
    // application hands it over (CaptureRing::Use).
    CaptureRing& Ring() { return m_ring; }
    const CaptureRing& Ring() const { return m_ring; }
    std::span<const double> AcquireFrame(bool* fresh = nullptr) { return m_frames.Acquire(fresh); }
    // What the frame AcquireFrame returned last took in besides good input
    // (FrameFlaw bits): a buffer reported lost, samples that were not numbers.
    unsigned AcquiredFrameFlaws() const { return m_frames.AcquiredFlaws(); }
    std::span<const double> DuplexFrameA() const { return m_duplexA; }
    std::span<const double> DuplexFrameB() const { return m_duplexB; }
    size_t DuplexFramesPublished() const { return m_duplexPosition.load(std::memory_order_acquire); }
    std::uint64_t BuffersCaptured() const { return m_buffersCaptured.load(std::memory_order_acquire); }
    int DuplexBufferCount() const { return m_duplexBufferCount.load(std::memory_order_acquire); }
    int ImpedanceBufferCount() const { return m_impedanceBufferCount.load(std::memory_order_acquire); }
    bool SequenceComplete() const;
    // What the buffers of the running or last sequence, up to its completion,
    // held besides good input (FrameFlaw bits).
    unsigned SequenceFlaws() const { return m_sequenceFlaws.load(std::memory_order_acquire); }
    // Samples that were not numbers since the stream was prepared.
    std::uint64_t DamagedSamples() const { return m_damagedSamples.load(std::memory_order_relaxed); }
    int FramesPerBuffer() const { return m_framesPerBuffer.load(std::memory_order_relaxed); }
    int BlocksPerFrame() const { return m_blocksPerFrame.load(std::memory_order_relaxed); }
    int Averages() const { return m_averages.load(std::memory_order_relaxed); }
    // True once after the capture took a new averages value.
    bool TakeAveragingRestart() { return m_averagingRestart.exchange(false, std::memory_order_relaxed); }

private:
    // `gain` is the input gain in use for this buffer; `damaged`: it holds
    // samples that are not numbers.
    bool SlideFrame(const float* input, size_t frames, const LiveCaptureSettings& live, double gain,
                    bool damaged) noexcept;
    void AppendDuplex(const float* input, size_t frames, const LiveCaptureSettings& live, double gain,
                      bool damaged) noexcept;
    void TakeAverages(int request) noexcept;
    // Counts the buffer's damaged samples; its FrameFlaw bits.
    unsigned CountFlaws(const float* input, unsigned long frames, bool dropout) noexcept;

    CaptureSetup m_setup;
    CaptureRing m_ring;
    FrameExchange m_frames;
    std::vector<double> m_duplexA, m_duplexB;
    SnapshotExchange<LiveCaptureSettings> m_live;
    // Audio thread: by FrameFlaw bit, published frames that still hold a flawed buffer.
    std::array<int, 2> m_framesToMark{};

    std::atomic<int> m_framesPerBuffer{0};
    std::atomic<int> m_blocksPerFrame{1};
    std::atomic<int> m_averages{1};
    std::atomic<bool> m_averagingRestart{false};
    std::atomic<std::uint64_t> m_buffersCaptured{0};
    std::atomic<int> m_duplexBufferCount{0};
    std::atomic<int> m_impedanceBufferCount{0};
    std::atomic<size_t> m_duplexPosition{0};
    std::atomic<unsigned> m_sequenceFlaws{0};
    std::atomic<std::uint64_t> m_damagedSamples{0};
};

}  // namespace engine
