/*
 * Shows the crate element on the map once the timer has run out; until then it stays hidden while
 * a trigger waits out the remaining seconds.
 */
#include "map/TimerTrunkAttract.h"

#include "engine/Node.h"

void TimerTrunkAttract::RegisterType() {
    Engine::Fields::Register<TimerTrunkAttract, Engine::SerializableComponent>(
        "TimerTrunkAttract", SharedFields<TimerTrunkAttract>());
}

void TimerTrunkAttract::TryActivate(ScreenID screen) {
    if (screen != ScreenID::Map ||
        (ContentIsPermanent() && rules().freeCrateNeverCollected && rules().freeCrateNeverCollected())) {
        Hide();
        return;
    }
    const double remaining = RemainingSeconds();
    if (remaining <= 0) {
        if (Engine::Node* box = container.Get())
            box->SetActive(true);
        return;
    }
    Hide();
    // An existing trigger is kept, so repeated calls with, say, 90 seconds left do not stack a
    // second one.
    if (!crateReadyTrigger())
        CreateCrateReadyTrigger(remaining);
}

void TimerTrunkAttract::OnStoreOpened() {
    if (rules().scrollToTrunkList)
        rules().scrollToTrunkList(storeScrollDelay);
}
