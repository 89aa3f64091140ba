/*
 * Sorts a crate item by its content type and hands its display to one of two carriers: currencies
 * go to the loot explosion, cards and shards to a breakpoint badge that runs by itself. For a
 * currency a negative offset is registered first, and the explosion's completion callback removes
 * it, so the two calls belong together. No state is kept between calls; the explosion, the offsets
 * and the HUD hooks come in with each request, and a missing one ends it with false before
 * anything is changed.
 */
#include "rewards/presenters/RewardEffects.h"

#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/presenters/BreakpointRewards.h"

namespace RewardEffects {

namespace {

using Moorfield::Core::Debug;

// None doubles as the answer "not a currency"; both callers test for it to leave the currency
// path.
UserDataCurrency CurrencyOf(const CrateItemDataBase& item) {
    switch (item.GetCrateContentType()) {
        case CrateContentType::Cash:
            return UserDataCurrency::Cash;
        case CrateContentType::Liquors:
            return UserDataCurrency::Liquor;
        case CrateContentType::ZoltCoins:
            return UserDataCurrency::ZoltCoins;
        default:
            return UserDataCurrency::None;
    }
}

std::shared_ptr<LootType> LootTypeOf(const LootTypeCatalog& catalog, UserDataCurrency currency) {
    switch (currency) {
        case UserDataCurrency::Cash:
            return catalog.cash();
        case UserDataCurrency::Liquor:
            return catalog.liquor();
        case UserDataCurrency::ZoltCoins:
            return catalog.zoltcoins();
        default:
            return nullptr;
    }
}

}  // namespace

std::shared_ptr<Engine::Sprite> GetRewardIcon(const CrateItemDataBase& item,
                                              const CoreConfigurationData* core) {
    // Shards are settled first: one without shard data ends here with null and does not fall
    // through to the progress data.
    if (const auto* shard = dynamic_cast<const GameShardCrateItem*>(&item))
        return shard->shardData() != nullptr ? shard->shardData()->GetDisplayIcon() : nullptr;
    if (const IProgressData* progress = item.GetProgressData())
        return progress->GetDisplayIcon();
    const UserDataCurrency currency = CurrencyOf(item);
    if (currency == UserDataCurrency::None || core == nullptr)
        return nullptr;
    // A lookup that throws counts as no picture, so callers only have to handle null.
    try {
        return core->GetCurrencySpriteFromCurrency(currency, UserDataContent::Permanent, nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool CreateRewardEffect(const CrateItemDataBase& item, double quantity, const Engine::Vector3& worldPoint,
                        const Services& services) {
    // The amount is negated for the offset below, so a negative one would lift the bar above the
    // real balance.
    if (!std::isfinite(quantity) || !(quantity > 0)) {
        Debug::LogError("[RewardEffect] a quantity that is no finite amount above 0 shows nothing");
        return false;
    }
    const UserDataCurrency currency = CurrencyOf(item);
    if (currency != UserDataCurrency::None) {
        GameLootExplosion* explosion = services.explosion;
        CurrencyOffsets* offsets = services.offsets;
        std::shared_ptr<LootType> type = explosion != nullptr && explosion->catalog != nullptr
                                             ? LootTypeOf(*explosion->catalog, currency)
                                             : nullptr;
        // Tested before the offset is added, since an offset without a burst would have no
        // callback to clear it. A type that is set also proves that the explosion is.
        if (type == nullptr || offsets == nullptr)
            return false;
        // The bar holds the old balance until the last sprite lands.
        const int32_t group = offsets->AddCurrencyOffset(currency, -quantity, -1);
        // With 50 given and a balance now at 150, the offset of -50 keeps the bar at 100 until the
        // callback clears the group. The callback holds a plain pointer, so the offsets must
        // outlive the burst.
        explosion->Explode(std::move(type), quantity, {worldPoint, "Products"}, {true, group}, nullptr,
                           nullptr, [offsets, group] { offsets->ClearCurrencyOffset(group); });
        return true;
    }
    const std::shared_ptr<const BreakpointRewardHud> hud = services.hud;
    // Without a HUD or its hook the parent stays null, Make then returns no badge and the result
    // is false.
    Engine::Node* parent = hud != nullptr && hud->effectsContainer ? hud->effectsContainer() : nullptr;
    switch (item.GetCrateContentType()) {
        case CrateContentType::Card:
            if (auto* badge = BreakpointRewardBase::Make<BreakpointCardReward>(parent, worldPoint)) {
                badge->SetupFromEventReward(quantity, item, hud);
                return true;
            }
            return false;
        case CrateContentType::Shard:
            if (const auto* shard = dynamic_cast<const GameShardCrateItem*>(&item))
                if (auto* badge = BreakpointRewardBase::Make<BreakpointShardReward>(parent, worldPoint)) {
                    badge->SetupFromEventReward(quantity, *shard, hud);
                    return true;
                }
            return false;
        default:
            Debug::LogWarning("[RewardEffect] an unlock is revealed by its own sequence; no effect here");
            return false;
    }
}

}  // namespace RewardEffects
