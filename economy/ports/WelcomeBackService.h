#pragma once
// The welcome-back service, as a business sees it: whether it has worked out
// the time the player was away since the last return (an automated business
// pays its missed cycles only after that). The service itself comes with the
// rewards subsystem, which implements this port and installs its instance.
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
