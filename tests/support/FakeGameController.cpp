/*
 * Points three static hooks at this object on Install and empties them on Clear, which the
 * destructor also runs so that no hook keeps a dead `this`.
 */
#include "support/FakeGameController.h"

#include "app/ApplicationPause.h"
#include "economy/records/EconomyEquation.h"
#include "player/ports/UserService.h"
#include "player/records/UserData.h"

namespace Testing {

FakeGameController::~FakeGameController() {
    Clear();
}

void FakeGameController::Install() {
    installed_ = true;
    ApplicationPause::SetSubscriber([this](ApplicationPause::Handler handler) {
        return onApplicationPause.Subscribe(std::move(handler));
    });
    // Reads user at each call, so a test may swap it after Install.
    UserData::SetCurrentSource(
        [this]() -> std::shared_ptr<UserData> { return user ? user->userData() : nullptr; });
    EconomyEquation::SetErrorReporter([this](const std::string& stack, const std::string& text) {
        if (user == nullptr)
            return;
        if (UserService* service = UserService::instance())
            service->ReportErrorOnce(stack, text);
    });
}

void FakeGameController::Clear() {
    // Without this check, destroying a double that was never installed would wipe hooks set by
    // another.
    if (!installed_)
        return;
    installed_ = false;
    ApplicationPause::SetSubscriber(nullptr);
    UserData::SetCurrentSource(nullptr);
    EconomyEquation::SetErrorReporter(nullptr);
}

}  // namespace Testing
