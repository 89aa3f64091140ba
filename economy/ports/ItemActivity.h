#pragma once
// What happens to any of the player's businesses and upgradeable items, for
// the listeners that follow them all (the season pass's goals) rather than
// one item: each item raises its own event and, beside it, the one here.
// The events live in the program's wiring.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Event.h"
#include "engine/Wiring.h"

class AbstractBusiness;
class Business;
class IUpgradeable;

struct ItemActivity {
    // A business booked a collection (the cash), had customers bought (how
    // many), had its automatic collection bought, or was bought.
    Engine::Event<Business&, double> businessCollected;
    Engine::Event<Business&, int32_t> customersAdded;
    Engine::Event<Business&> autoCollectPurchased;
    Engine::Event<AbstractBusiness&> businessPurchased;
    // An owned business, character, costume or repeater went up a level.
    Engine::Event<IUpgradeable&> upgraded;

    static ItemActivity& Get() { return Engine::Wired<ItemActivity>("economy"); }
};
