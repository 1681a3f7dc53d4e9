#pragma once
// What the audio thread does with a buffer of input: copies it into the
// capture ring buffer (left samples at even, right at odd indices, as the
// oscilloscope reads them) and into the analysis frame, which either slides
// by one buffer (analyzer input) or grows by one buffer (sweeps).
//
// The UI thread sets the stream-time settings before a stream starts and may
// change the live settings at any time; it reads the frames through
// FrameExchange or the published duplex length, and the ring with
// loadRingSamples, so no value is read while it is being written.

#include "engine/audio/FrameExchange.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Channel selections of the oscilloscope and the analyzer.
enum InputSelect { kInputLeft = 1, kInputRight = 2, kInputBoth = 3, kInputDifference = 4, kInputSum = 5 };

constexpr int kScopeDisplayMode = 1;
constexpr int kImpedanceDisplayMode = 4;
constexpr size_t kCaptureRingSize = 1048576;
constexpr size_t kAnalysisFrameSize = 524288;

// Settings the UI may change while a stream runs; read once per buffer.
struct LiveCaptureSettings {
    int displayMode = 3;
    int scopeInput = kInputLeft;
    int analyzerInput = kInputLeft;
    double msPerDiv = 1.0;         // roll-mode clearing above 1 ms/div
    int captureLength = 524288;    // ring elements in use
    bool inputGainOn = false;
    float inputGain = 1.0f;
    int averagesRequest = 0;       // the parsed averages text; 0 when it is not a number
    int interchannelOffset = 1;    // frames between left and right in the duplex sum and difference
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

// Reads ring values that a running capture may be writing.
void loadRingSamples(std::span<const double> ring, size_t first, std::span<double> destination);

class InputCapture {
public:
    InputCapture();

    // UI thread, no stream running.
    // Captures into `ring` (the document's capture buffer) from now on; an
    // empty span goes back to the engine's own ring.
    void useRing(std::span<double> ring);
    void prepareInput(const CaptureSetup& setup);   // ring index 1, frame cleared over the FFT size
    void prepareDuplex(const CaptureSetup& setup);  // ring index 0, duplex frames cleared
    void setLive(const LiveCaptureSettings& live);  // any time
    // Clears the ring from `from` up to kAnalysisFrameSize (after a stop).
    void clearRingTail(int from);

    // Audio thread.
    void captureInput(const float* input, unsigned long frames, bool generatorOn) noexcept;
    void captureDuplex(const float* input, unsigned long frames) noexcept;

    // UI thread.
    std::span<double> ring() { return m_ring; }
    std::span<const double> acquireFrame(bool* fresh = nullptr) { return m_frames.acquire(fresh); }
    std::span<const double> duplexFrameA() const { return m_duplexA; }
    std::span<const double> duplexFrameB() const { return m_duplexB; }
    size_t duplexFramesPublished() const { return m_duplexPosition.load(std::memory_order_acquire); }
    std::uint64_t buffersCaptured() const { return m_buffersCaptured.load(std::memory_order_acquire); }
    int duplexBufferCount() const { return m_duplexBufferCount.load(std::memory_order_acquire); }
    int impedanceBufferCount() const { return m_impedanceBufferCount.load(std::memory_order_acquire); }
    bool sequenceComplete() const;
    int captureIndex() const { return m_captureIndex.load(std::memory_order_relaxed); }
    int framesPerBuffer() const { return m_framesPerBuffer.load(std::memory_order_relaxed); }
    int blocksPerFrame() const { return m_blocksPerFrame.load(std::memory_order_relaxed); }
    int averages() const { return m_averages.load(std::memory_order_relaxed); }
    // True once after the capture took a new averages value.
    bool takeAveragingRestart() { return m_averagingRestart.exchange(false, std::memory_order_relaxed); }

private:
    LiveCaptureSettings loadLive() const noexcept;
    int ringLength(int captureLength) const noexcept;
    void writeRing(const float* input, long samples, double gain, int length, int shift, double msPerDiv) noexcept;
    // `gain` is the input gain in use for this buffer.
    bool slideFrame(const float* input, size_t frames, const LiveCaptureSettings& live, double gain) noexcept;
    void appendDuplex(const float* input, size_t frames, const LiveCaptureSettings& live, double gain) noexcept;
    void takeAverages(int request) noexcept;

    CaptureSetup m_setup;
    std::vector<double> m_ownRing;
    std::span<double> m_ring;
    FrameExchange m_frames;
    std::vector<double> m_duplexA, m_duplexB;

    struct LiveAtomics {
        std::atomic<int> displayMode, scopeInput, analyzerInput, captureLength, averagesRequest,
            interchannelOffset;
        std::atomic<double> msPerDiv;
        std::atomic<bool> inputGainOn;
        std::atomic<float> inputGain;
    } m_live;

    std::atomic<int> m_captureIndex{1};
    std::atomic<int> m_framesPerBuffer{0};
    std::atomic<int> m_blocksPerFrame{1};
    std::atomic<int> m_averages{1};
    std::atomic<bool> m_averagingRestart{false};
    std::atomic<std::uint64_t> m_buffersCaptured{0};
    std::atomic<int> m_duplexBufferCount{0};
    std::atomic<int> m_impedanceBufferCount{0};
    std::atomic<size_t> m_duplexPosition{0};
};

}  // namespace engine
