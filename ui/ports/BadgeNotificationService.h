#pragma once
// The badge flags, as the widgets that show badges read them: whether the
// service has set up, the breakpoint flag, and one change event for every
// flag. The service itself comes with the map subsystem, which installs its
// instance.
//
// Threading: main thread.

#include "engine/Event.h"
#include "engine/Wiring.h"

class BadgeNotificationService {
public:
    virtual ~BadgeNotificationService() = default;

    // The running service; null when none is installed.
    static BadgeNotificationService* instance() { return Installed(); }
    static void SetInstance(BadgeNotificationService* service) { Installed() = service; }

    virtual bool isSetup() const = 0;
    virtual bool hasBreakpoints() const = 0;
    // Raised whenever a flag changes.
    virtual Engine::Subscribable<>& OnAffordableItemChanged() = 0;

private:
    static BadgeNotificationService*& Installed() { return Engine::Wired<BadgeNotificationService*>("ui"); }
};
