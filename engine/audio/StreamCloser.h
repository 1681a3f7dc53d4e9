#pragma once
// Stops and closes streams on a thread of its own, one at a time and in
// order, so that a sound server that no longer answers (ended while a stream
// ran, stopped, a hung driver) holds up that thread only. The caller waits
// for each close up to a bound; a close that takes longer is given up: the
// stream, and what `keep` holds for it (its callback), stay with the closer's
// thread, which finishes them if the library ever answers. Until then the
// library is busy: nothing else may call it but to ask a stream's state. A
// stream the library leaves to a spoilt instance of itself (kLibraryHeldCode)
// was never stopped, so what `keep` holds for it is kept for good.
//
// Threads: every member is for one thread, the engine's (the UI thread).

#include "engine/audio/AudioBackend.h"

#include <chrono>
#include <memory>

namespace engine {

class StreamCloser {
public:
    StreamCloser() = default;
    ~StreamCloser();  // a close still running is left to its thread
    StreamCloser(const StreamCloser&) = delete;
    StreamCloser& operator=(const StreamCloser&) = delete;

    // Stops `stream` (at once when `abort`; a failed stop is followed by an
    // abort), then closes it. `backend` and `keep` live until that is done.
    // True when it was done within `bound`.
    bool Close(std::shared_ptr<AudioBackend> backend, StreamHandle stream, bool abort, std::shared_ptr<void> keep,
               std::chrono::milliseconds bound);
    // A close that was given up is still inside the library.
    bool Busy() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace engine
