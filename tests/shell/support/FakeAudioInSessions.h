#pragma once
// The fake stream library (one stereo card) in place of PortAudio for every
// application a test makes while this object lives; `fake` is the newest
// application's.

#include "shell/audio/AudioCommands.h"
#include "tests/support/FakeAudioBackend.h"

#include <functional>
#include <memory>
#include <utility>

class FakeAudioInSessions {
public:
    FakeAudioInSessions()
        : m_previous(std::exchange(shell::makeAudioBackend, [this](CApp&) {
              auto backend = std::make_unique<engine::FakeAudioBackend>();
              backend->devices = {{"Card", 2, 2}};
              fake = backend.get();
              return backend;
          })) {}
    ~FakeAudioInSessions() { shell::makeAudioBackend = m_previous; }
    FakeAudioInSessions(const FakeAudioInSessions&) = delete;
    FakeAudioInSessions& operator=(const FakeAudioInSessions&) = delete;

    engine::FakeAudioBackend* fake = nullptr;

private:
    std::function<std::unique_ptr<engine::AudioBackend>(CApp&)> m_previous;
};
