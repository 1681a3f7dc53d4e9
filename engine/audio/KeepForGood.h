#pragma once
// Keeps what a thread of a spoilt audio library instance may still use (a
// stream's callback, our client's flag of a server that ended) for the
// program's life, reachable to the end: that thread was never stopped.
// Any thread may call it.

#include <memory>

namespace engine {

void KeepForGood(std::shared_ptr<void> keep);

}  // namespace engine
