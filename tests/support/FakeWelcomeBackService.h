#pragma once
// A welcome-back service for tests: installs itself while it lives; the test
// says when the time away has been worked out.

#include "economy/ports/WelcomeBackService.h"

namespace Testing {

class FakeWelcomeBackService final : public Services::WelcomeBackService {
public:
    FakeWelcomeBackService() : previous_(instance()) { SetInstance(this); }
    ~FakeWelcomeBackService() override { SetInstance(previous_); }
    FakeWelcomeBackService(const FakeWelcomeBackService&) = delete;
    FakeWelcomeBackService& operator=(const FakeWelcomeBackService&) = delete;

    bool didCalculateTimeAway() const override { return calculated; }

    bool calculated = false;

private:
    Services::WelcomeBackService* previous_;
};

}  // namespace Testing
