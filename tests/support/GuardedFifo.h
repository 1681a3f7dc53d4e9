#pragma once
// A named pipe for tests of code that opens files. Whoever opens it to read waits until
// something writes into it; should the code under test do so, a guard releases it once
// `patience` has passed (it opens the writing end and closes it again, which ends the
// reader's wait with an empty pipe), so that the test fails instead of hanging.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace testsupport {

class GuardedFifo {
public:
    explicit GuardedFifo(std::filesystem::path path, std::chrono::seconds patience = std::chrono::seconds(5));
    ~GuardedFifo();
    GuardedFifo(const GuardedFifo&) = delete;
    GuardedFifo& operator=(const GuardedFifo&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Whether the guard had to release a reader that waited on the pipe.
    bool releasedAReader() const { return m_released; }

private:
    void guard(std::chrono::seconds patience);

    std::filesystem::path m_path;
    std::atomic<bool> m_released{false};
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_guard;
};

}  // namespace testsupport
