#pragma once
// What the boot's game controller gives the subsystems below it, for their
// tests: the application's pause and resume, the loaded player's record and
// the reporting of formula errors while a player is loaded. Installs those
// hooks between Install() and Clear() (or its end), so a test of the economy
// or the data needs neither the controller nor the boot's library.
//
// Threading: main thread.

#include <memory>

#include "engine/Event.h"
#include "player/records/User.h"

namespace Testing {

class FakeGameController {
public:
    FakeGameController() = default;
    ~FakeGameController();
    FakeGameController(const FakeGameController&) = delete;
    FakeGameController& operator=(const FakeGameController&) = delete;

    void Install();
    void Clear();
    bool installed() const { return installed_; }

    // Raises the pause (true) or the resume (false) to every subscriber.
    void InvokeOnApplicationPause(bool paused) { onApplicationPause.Invoke(paused); }

    // The loaded player; UserData::current() reads its record while installed.
    std::shared_ptr<User> user;
    Engine::Event<bool> onApplicationPause;

private:
    bool installed_ = false;
};

}  // namespace Testing
