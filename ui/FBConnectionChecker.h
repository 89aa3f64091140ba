#pragma once
// FBConnectionChecker: after a number of failed saves in a row (local and
// remote alike), tells the player the connection is lost, until a save
// succeeds again. The notice waits while what it would cover is on screen (a
// dialog, a reveal, a story line: `mayCover` says when it may show), and its
// labelled OK button puts it away until the connection has come back and
// gone again; a game played offline is never locked behind it.
//
// One dialog at most: while a requested dialog is still loading, further
// failures request nothing more, and a success that arrives before it has
// loaded closes it as soon as it loads.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ports/IResettable.h"
#include "core/tasks/TaskManager.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "save/StoreTypes.h"

namespace Engine {
class Component;
}
class GameUserService;

class FBConnectionChecker final : public IResettable {
public:
    explicit FBConnectionChecker(GameUserService& saves);
    ~FBConnectionChecker() override;
    FBConnectionChecker(const FBConnectionChecker&) = delete;
    FBConnectionChecker& operator=(const FBConnectionChecker&) = delete;

    int32_t numOfAttemptsBeforeFail = 2;
    // Whether the notice may cover the screen now; none: it may, at once.
    // With one, the notice comes once the screen has been free kSettleSeconds.
    std::function<bool()> mayCover;
    static constexpr double kSettleSeconds = 1.0;
    int32_t numOfAttempts() const { return numOfAttempts_; }
    bool dialogShown() const { return dialog_.Get() != nullptr; }
    bool dialogRequested() const { return requestInFlight_; }
    // A notice that waits for the screen to be free.
    bool dialogWaiting() const { return waiting_ != nullptr && waiting_->Running(); }
    // The player put the notice away; it comes again after a success.
    bool dismissed() const { return dismissed_; }

    void HandleSaveDataComplete(const Moorfield::GenericStore::GSErrorOpt& error);
    void HandleConnectionStatusChanged(bool isConnected);
    void HandleShowDialog(Engine::Component* dialog);
    // Closes a shown dialog (the game reset).
    void Reset() override;

private:
    void CloseDialog();
    void RequestDialog();
    static Engine::Routine WaitUntilFree(FBConnectionChecker* self, Engine::LifetimeWatch alive);

    Engine::Subscription saveSubscription_;
    int32_t numOfAttempts_ = 0;
    bool requestInFlight_ = false;
    bool connectedWhileLoading_ = false;
    bool dismissed_ = false;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> waiting_;
    Engine::Ref<Engine::Component> dialog_;
    Engine::Lifetime lifetime_;
};
