#pragma once
// While one lives, the program's stream library is the fake with these devices (one stereo
// card unless a test names others) for every application made meanwhile; `fake` is the one
// the program made last (null before it made one).

#include "shell/audio/AudioCommands.h"
#include "tests/support/FakeAudioBackend.h"

#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

class FakeSoundCard {
public:
    explicit FakeSoundCard(std::vector<engine::AudioDeviceInfo> devices = {{"Card", 2, 2}})
        : m_previous(std::exchange(shell::makeAudioBackend, [this, devices = std::move(devices)](CApp&) {
              auto backend = std::make_unique<engine::FakeAudioBackend>();
              backend->devices = devices;
              fake = backend.get();
              return backend;
          })) {}
    ~FakeSoundCard() { shell::makeAudioBackend = std::move(m_previous); }
    FakeSoundCard(const FakeSoundCard&) = delete;
    FakeSoundCard& operator=(const FakeSoundCard&) = delete;

    engine::FakeAudioBackend* fake = nullptr;

private:
    decltype(shell::makeAudioBackend) m_previous;
};

}  // namespace testsupport
