#pragma once
// What a crate item looks like and how a reward given from a point of the map
// is shown: a currency bursts into sprites that fly to its bar (the bar holds
// the old balance until they land), cards and shards show a badge that flies
// to their screen button. The reward is given by the caller before; an effect
// only shows it and never gives or takes anything.
//
// Threading: main thread.

#include <memory>

#include "engine/Math.h"

class CoreConfigurationData;
class CrateItemDataBase;
class CurrencyOffsets;
class GameLootExplosion;
struct BreakpointRewardHud;
namespace Engine {
class Sprite;
}

namespace RewardEffects {

// The picture of a crate item: a card's or shard's (or an unlock's) display
// icon, a currency's icon of the core configuration; none for a kind or an
// item with no picture.
std::shared_ptr<Engine::Sprite> GetRewardIcon(const CrateItemDataBase& item,
                                              const CoreConfigurationData* core);

struct Services {
    GameLootExplosion* explosion = nullptr;
    CurrencyOffsets* offsets = nullptr;
    std::shared_ptr<const BreakpointRewardHud> hud;
};

// Shows the quantity of the item as given from the world point. A quantity
// that is no finite number or not above 0 shows nothing (logged). A currency
// without a burst or offsets shows nothing (its balance is already shown);
// unlocks are revealed by their own sequence and show nothing here (logged).
// False when nothing was shown.
bool CreateRewardEffect(const CrateItemDataBase& item, double quantity, const Engine::Vector3& worldPoint,
                        const Services& services);

}  // namespace RewardEffects
