#pragma once
// The store screen's scrolls to one of its lists, as the screens that send
// the player to the store ask for them after the store screen was shown. The
// store subsystem installs its instance; until then instance() is null.
//
// Threading: main thread.

#include "data/records/CrateType.h"
#include "engine/Wiring.h"

class StoreSections {
public:
    virtual ~StoreSections() = default;

    static StoreSections* instance() { return Installed(); }
    static void SetInstance(StoreSections* service) { Installed() = service; }

    // StoreScreen::ScrollToTrunkList: scrolls to the trunk list of that crate
    // type after the delay (seconds).
    virtual void ScrollToTrunkList(CrateType crateType, float delaySeconds) = 0;
    // Scrolls to the character card list after the delay (seconds).
    virtual void ScrollToCharacterCardList(float delaySeconds) = 0;

private:
    static StoreSections*& Installed() { return Engine::Wired<StoreSections*>("store"); }
};
