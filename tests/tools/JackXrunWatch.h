#pragma once
// Counts a JACK server's xruns: cycles in which a client did not finish in
// time (what it passes on then holds a glitch) or the driver itself ran late.
// On a loaded machine they come from outside the code under test, so a test
// that measures through JACK measures again when its run saw one.

#include <atomic>
#include <functional>
#include <string>

struct _jack_client;

namespace tests {

class JackXrunWatch {
public:
    explicit JackXrunWatch(const std::string& serverName);
    ~JackXrunWatch();
    JackXrunWatch(const JackXrunWatch&) = delete;
    JackXrunWatch& operator=(const JackXrunWatch&) = delete;

    bool watching() const { return m_client != nullptr; }
    // Xruns since the watch began; JACK's notification thread counts them.
    int xruns() const { return m_xruns.load(std::memory_order_acquire); }

    // Runs `measure` until a run sees no xrun, `attempts` times at most;
    // whether the last run was free of them.
    bool RunWithoutXrun(const std::function<void()>& measure, int attempts = 3);

private:
    static int CountXrun(void* self);

    std::atomic<int> m_xruns{0};
    _jack_client* m_client = nullptr;
};

}  // namespace tests
