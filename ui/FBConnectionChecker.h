#pragma once
// FBConnectionChecker: after a number of failed saves in a row (local and
// remote alike), covers the game with a connection-lost message that has no
// usable button and blocks every tap, until a save succeeds again.
//
// One dialog at most: while a requested dialog is still loading, further
// failures request nothing more, and a success that arrives before it has
// loaded closes it as soon as it loads.
//
// Threading: main thread.

#include <cstdint>

#include "app/ports/IResettable.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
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
    int32_t numOfAttempts() const { return numOfAttempts_; }
    bool dialogShown() const { return dialog_.Get() != nullptr; }
    bool dialogRequested() const { return requestInFlight_; }

    void HandleSaveDataComplete(const Moorfield::GenericStore::GSErrorOpt& error);
    void HandleConnectionStatusChanged(bool isConnected);
    void HandleShowDialog(Engine::Component* dialog);
    // Closes a shown dialog (the game reset).
    void Reset() override;

private:
    void CloseDialog();

    Engine::Subscription saveSubscription_;
    int32_t numOfAttempts_ = 0;
    bool requestInFlight_ = false;
    bool connectedWhileLoading_ = false;
    Engine::Ref<Engine::Component> dialog_;
    Engine::Lifetime lifetime_;
};
