#pragma once
// The Facebook SDK's state for tests (installs itself while it lives), and a
// Facebook button component that counts its set-ups.

#include "engine/Component.h"
#include "ui/ports/FacebookButtons.h"

namespace Testing {

class FakeFacebookSession final : public FacebookSession {
public:
    FakeFacebookSession() { SetInstance(this); }
    ~FakeFacebookSession() override { SetInstance(nullptr); }
    bool isInitialized() const override { return initialized; }
    bool isLoggedIn() const override { return loggedIn; }
    bool initialized = true;
    bool loggedIn = false;
};

class CountingFacebookButton final : public Engine::Component, public FacebookButton {
public:
    void Setup() override { ++setups; }
    int setups = 0;
};

}  // namespace Testing
