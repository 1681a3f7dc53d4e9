/*
 * Counts the server's xruns with a JACK client whose xrun callback increments an atomic counter.
 * RunWithoutXrun compares that counter before and after each measurement and repeats the
 * measurement while it changed.
 */
#include "tests/tools/JackXrunWatch.h"

#include "tests/tools/JackAudioClient.h"
#include "tests/tools/JackNames.h"

#include <jack/jack.h>

namespace tests {

JackXrunWatch::JackXrunWatch(const std::string& serverName)
    : m_client(openJackClient(uniqueJackName("xruns"), serverName)) {
    // A client hears of xruns only while it is active.
    if (m_client && (jack_set_xrun_callback(m_client, CountXrun, this) != 0 || jack_activate(m_client) != 0)) {
        jack_client_close(m_client);
        m_client = nullptr;
    }
}

JackXrunWatch::~JackXrunWatch() {
    if (!m_client) return;
    jack_deactivate(m_client);
    jack_client_close(m_client);
}

int JackXrunWatch::CountXrun(void* self) {
    static_cast<JackXrunWatch*>(self)->m_xruns.fetch_add(1, std::memory_order_acq_rel);
    return 0;
}

// Each run is judged against the count taken just before it; attempts of 0 or less still give one
// run, then false if it saw an xrun.
bool JackXrunWatch::RunWithoutXrun(const std::function<void()>& measure, int attempts) {
    for (int attempt = 1;; ++attempt) {
        const int before = xruns();
        measure();
        if (xruns() == before) return true;
        if (attempt >= attempts) return false;
    }
}

}  // namespace tests
