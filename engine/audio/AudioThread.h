#pragma once
// Marks the code that runs inside a stream callback, so that a test can check
// that nothing there allocates (a counting operator new asks onAudioThread).

namespace engine {

inline thread_local bool t_insideStreamCallback = false;

inline bool OnAudioThread() noexcept { return t_insideStreamCallback; }

class AudioThreadScope {
public:
    AudioThreadScope() noexcept { t_insideStreamCallback = true; }
    ~AudioThreadScope() { t_insideStreamCallback = false; }
    AudioThreadScope(const AudioThreadScope&) = delete;
    AudioThreadScope& operator=(const AudioThreadScope&) = delete;
};

}  // namespace engine
