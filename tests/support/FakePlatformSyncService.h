/*
 * Stands in for the game-services link by turning requests into entries of one ordered journal,
 * while the sign-in flag and the two events stay in the test's hands. No request changes the flag
 * or raises an event.
 */
#pragma once
// A game-services link for tests: installs itself while it lives, records
// every call, and lets the test raise the kit's sign-in outcome and the
// link's update.

#include <functional>
#include <string>
#include <vector>

#include "ui/ports/IPlatformSyncService.h"

namespace Testing {

class FakePlatformSyncService final : public IPlatformSyncService {
public:
    FakePlatformSyncService() { SetInstance(this); }
    // Leaves no service installed and does not put back an earlier one, so keep one alive at a
    // time.
    ~FakePlatformSyncService() override { SetInstance(nullptr); }

    Engine::Subscribable<>& OnAccountLinkedUpdate() override { return linked; }
    void AuthenticateWithGameServices() override { calls.push_back("authenticate"); }
    void OnGameServicesAuthResponseReceivedHandler(bool success, const std::string&,
                                                   std::function<void()> completion,
                                                   std::function<void()>) override {
        calls.push_back(success ? "auth response: success" : "auth response: failure");
        // Kept but not run here, whatever the outcome; the next response replaces it. The message
        // and the second callback are dropped.
        lastCompletion = std::move(completion);
    }
    void UnlinkGameServicesId() override { calls.push_back("unlink"); }
    void StartLinkDeviceWorkflow() override { calls.push_back("link device"); }
    bool isSignedInToGameServices() const override { return signedIn; }
    Engine::Subscribable<bool, std::string>& onGameServicesAuthStatusChanged() override { return authStatus; }
    void ShowAchievements() override { calls.push_back("achievements"); }

    // Independent of authStatus: a test that raises the event must also set this flag if the code
    // under test reads it.
    bool signedIn = false;
    std::vector<std::string> calls;
    std::function<void()> lastCompletion;
    Engine::Event<> linked;
    Engine::Event<bool, std::string> authStatus;
};

}  // namespace Testing
