#pragma once
// Hands a small settings struct from one writer thread (the UI) to one reader
// thread (the audio callback) as a whole: the reader always gets every field
// from one and the same Publish, never a mix of an old and a new one. Three
// copies, no lock, no allocation; neither side ever waits for the other.

#include "engine/audio/TripleBufferIndex.h"

#include <array>
#include <type_traits>

namespace engine {

template <class T>
class SnapshotExchange {
    static_assert(std::is_trivially_copyable_v<T>, "copied on the audio thread");

public:
    explicit SnapshotExchange(const T& initial = T{}) { m_slots.fill(Slot{initial}); }

    // Writer.
    void Publish(const T& value) {
        m_slots[m_index.Back()].value = value;
        m_index.Publish();
    }

    // Reader: the newest published value; the reference stays valid and
    // unchanged until the reader's next call.
    const T& Read() {
        m_index.Acquire();
        return m_slots[m_index.Front()].value;
    }

private:
    struct alignas(64) Slot {  // a cache line each: the two threads do not share one
        T value;
    };
    std::array<Slot, 3> m_slots;
    TripleBufferIndex m_index;
};

}  // namespace engine
