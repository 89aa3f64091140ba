#pragma once
// The game controller as the save store sees it: a static instance (null when
// no controller runs) whose settings record holds `blockSaving`, and the loaded
// user root. The controller itself comes with the app shell, which installs
// its instance.
//
// Threading: installed on the main thread; the settings' blockSaving flag is
// read from the store's save thread too, so it is atomic.

#include <atomic>
#include <memory>

#include "engine/Event.h"

class User;

class BaseGameController {
public:
    struct Settings {
        // While true the save store saves nothing and reports success.
        std::atomic<bool> blockSaving{false};
    };

    virtual ~BaseGameController() = default;

    // The running controller; null when none is installed.
    static BaseGameController* instance();
    static void SetInstance(BaseGameController* controller);

    // Null when the controller has no settings record.
    Settings* settings() { return _settings.get(); }
    void SetSettings(std::shared_ptr<Settings> settings) { _settings = std::move(settings); }

    // The loaded "user" root; null before the load.
    std::shared_ptr<User> user;

    // Raised with true when the application pauses and false when it resumes.
    Engine::Event<bool> onApplicationPause;

private:
    std::shared_ptr<Settings> _settings = std::make_shared<Settings>();
};
