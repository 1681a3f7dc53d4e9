#pragma once
// A fixed array of records that tells its watcher before a watched record is
// first handed out for writing. Records are plain data written in many places;
// every writer reaches them through the non-const accessors here, so the
// watcher hears of a write whoever makes it, and in time to keep the record as
// it was before. Reading through a const array costs nothing and tells no one.
// A reference kept from before a record was watched escapes the notice: hold
// on to a record only for the call that got it.

#include <array>
#include <bitset>
#include <cstddef>

namespace memories {

class RecordWriteWatcher {
public:
    // `slot` is about to be handed out writable; it is no longer watched.
    virtual void BeforeFirstWrite(std::size_t slot) = 0;

protected:
    ~RecordWriteWatcher() = default;
};

template <class Record, std::size_t N>
class WatchedRecords {
public:
    static constexpr std::size_t size() { return N; }

    const Record& operator[](std::size_t slot) const { return m_records[slot]; }
    Record& operator[](std::size_t slot) {
        if (m_watched.test(slot)) Notify(slot);
        return m_records[slot];
    }
    const Record* begin() const { return m_records.data(); }
    const Record* end() const { return m_records.data() + N; }
    Record* begin() {
        for (std::size_t slot = 0; slot < N && m_watched.any(); ++slot)
            if (m_watched.test(slot)) Notify(slot);
        return m_records.data();
    }
    Record* end() { return m_records.data() + N; }

    // The next writable access to `slot` tells `watcher` first.
    void Watch(std::size_t slot, RecordWriteWatcher& watcher) {
        m_watcher = &watcher;
        m_watched.set(slot);
    }
    // For the watcher alone: the record, writable, with no notice.
    Record& Unwatched(std::size_t slot) { return m_records[slot]; }

private:
    void Notify(std::size_t slot) {
        m_watched.reset(slot);
        m_watcher->BeforeFirstWrite(slot);
    }

    std::array<Record, N> m_records;
    std::bitset<N> m_watched;
    RecordWriteWatcher* m_watcher = nullptr;
};

}  // namespace memories
