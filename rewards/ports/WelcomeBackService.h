#pragma once
// The welcome-back service, as earlier subsystems see it: whether it has
// worked out the time the player was away since the last return. The service
// itself comes with the rewards subsystem, which installs its instance.
//
// Threading: main thread.

namespace Services {

class WelcomeBackService {
public:
    virtual ~WelcomeBackService() = default;

    // The running service; null when none is installed.
    static WelcomeBackService* instance();
    static void SetInstance(WelcomeBackService* service);

    virtual bool didCalculateTimeAway() const = 0;
};

}  // namespace Services
