/*
 * Appends each handed-over pointer to a leaked, mutex-guarded list, so its object is never
 * destroyed, even at exit.
 */
#include "engine/audio/KeepForGood.h"

#include <mutex>
#include <vector>

namespace engine {

void KeepForGood(std::shared_ptr<void> keep) {
    static std::mutex mutex;
    static auto* kept = new std::vector<std::shared_ptr<void>>;  // never freed
    std::lock_guard lock(mutex);
    kept->push_back(std::move(keep));
}

}  // namespace engine
