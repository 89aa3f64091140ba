#pragma once
// The burst of coins (or other loot) that flies from a point of the screen to
// its balance on the HUD, as the map's panels and the purchase dialogs start it. The loot presentation
// subsystem installs its instance; without one nothing flies and the caller's
// completion runs at once.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Wiring.h"

class LootExplosion {
public:
    enum class LootType : int32_t { cash = 0, liquor = 1, zoltcoins = 2 };

    virtual ~LootExplosion() = default;

    // The running service; null when none is installed.
    static LootExplosion* instance() { return Installed(); }
    static void SetInstance(LootExplosion* service) { Installed() = service; }

    // Spawns the burst at the world position on the sorting layer; the amount
    // is already credited and held back by the offset group, which the
    // caller's onAllCollected clears once the last item has landed.
    virtual void Explode(LootType type, double amount, const Engine::Vector3& worldPosition,
                         const std::string& sortingLayer, int32_t offsetGroupId,
                         std::function<void()> onAllCollected) = 0;

private:
    static LootExplosion*& Installed() { return Engine::Wired<LootExplosion*>("rewards"); }
};
