#pragma once

namespace engine {

// What the input is captured for: the oscilloscope takes its own channel
// selection, the analyzer its own, and an impedance sweep both channels
// apart and counts its buffers. The application maps its display mode to one.
enum class CaptureTarget { kScope, kAnalyzer, kImpedance };

}  // namespace engine
