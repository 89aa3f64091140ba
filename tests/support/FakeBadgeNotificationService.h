#pragma once
// A badge service for tests: flags set by hand, the change event raised by Change().

#include "engine/Event.h"
#include "ui/ports/BadgeNotificationService.h"

namespace Testing {

class FakeBadgeNotificationService : public BadgeNotificationService {
public:
    bool setUp = true;
    bool breakpoints = false;

    FakeBadgeNotificationService() { SetInstance(this); }
    ~FakeBadgeNotificationService() override {
        if (instance() == this)
            SetInstance(nullptr);
    }
    bool isSetup() const override { return setUp; }
    bool hasBreakpoints() const override { return breakpoints; }
    Engine::Subscribable<>& OnAffordableItemChanged() override { return changed; }
    void Change() { changed.Invoke(); }

    Engine::Event<> changed;
};

}  // namespace Testing
