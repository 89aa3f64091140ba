/*
 * Swaps an unlock the player already owns, or shards of one, for cards of the same target.
 * GenerateFallback finds the item's kind, asks the `owned` callback about its target and takes the
 * count from one of the generator's equations, read through Value. Cards then builds the
 * replacement item. Ownership comes from CrateItemServices unless the caller passes a callback of
 * its own.
 */
#include "rewards/crates/CrateItemFallbacks.h"

#include "rewards/crates/CrateItemServices.h"

#include <exception>

#include "core/Debug.h"
#include "economy/ports/OwnedItems.h"
#include "economy/records/CharacterData.h"
#include "rewards/crates/CrateItemAmounts.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/UnlockCrateItems.h"

namespace CrateItemFallbacks {

namespace {

// Evaluates one equation of the generator. An unset equation, a refused value and a thrown
// std::exception all end as a logged 0, so callers need no error path; `which` only names the
// amount in the log.
double Value(const EconomyEquationField& field, const CrateItemFallbackGenerator& generator,
             const char* which) {
    const std::string what = "CrateItemFallbackGenerator " + generator.name + " " + which;
    if (!field.isSet()) {
        Moorfield::Core::Debug::LogError(what + ": the equation is not set; it counts as 0");
        return 0;
    }
    try {
        return CrateItemAmounts::SafeAmount(field.Evaluate({}), what);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogException(e);
        return 0;
    }
}

// The shared form of design data the item holds by plain pointer.
std::shared_ptr<IProgressData> Shared(const IProgressData* data) {
    const auto* asset = dynamic_cast<const Engine::Asset*>(data);
    // The data reaches its owner only through Engine::Asset, so a null pointer or data that is no
    // asset has no shared form.
    if (asset == nullptr)
        return nullptr;
    // Locking the asset's own weak pointer joins the existing ownership; a new shared_ptr around
    // the plain pointer would delete the asset a second time. The result is null when no
    // shared_ptr holds the asset.
    return std::dynamic_pointer_cast<IProgressData>(
        std::const_pointer_cast<Engine::Asset>(asset->weak_from_this().lock()));
}

std::shared_ptr<CrateItemDataBase> Cards(const IProgressData* target, double count,
                                         const std::string& label) {
    auto cards = std::make_shared<GameCardCrateItem>(Shared(target));
    cards->label = label;
    // Equal bounds leave a draw no spread: between 5 and 5 it is 5 + 0 x r = 5.
    cards->SetRewardQuantityEquations(count, count);
    return cards;
}

}  // namespace

Owned CurrentProgress() {
    return [](UpgradeableType type, const IProgressData& data) {
        // The collection is looked up at each call and not when the callback is made, so a
        // callback that is kept follows later changes.
        const OwnedItems* owned = CrateItemServices::services().Owned();
        return owned != nullptr && owned->IsUnlocked(type, data);
    };
}

double GetCharacterFallbackAmount(const CrateItemFallbackGenerator& generator) {
    return Value(generator._characterCardCountFallback, generator, "character cards");
}
double GetRepeaterFallbackAmount(const CrateItemFallbackGenerator& generator) {
    return Value(generator._repeaterCardCountFallback, generator, "repeater cards");
}
double GetCostumeFallbackAmount(const CrateItemFallbackGenerator& generator) {
    return Value(generator._costumeCardCountFallback, generator, "costume cards");
}

int32_t GetShardFallbackAmount(double shards, double shardsPerCard) {
    return CrateItemAmounts::ShardsToCards(shards, shardsPerCard, "shard fallback");
}
int32_t GetShardFallbackAmount(const CrateItemFallbackGenerator& generator, double shards) {
    // A rate that Value turns into 0 counts as 1 in ShardsToCards: 25 shards then give 25 cards,
    // where a rate of 10 gives ceil(2.5) = 3.
    return GetShardFallbackAmount(shards,
                                  Value(generator._shardCardCountFallback, generator, "shards per card"));
}
int32_t GetCardFallbackAmount(const CrateItemFallbackGenerator& generator, double cards) {
    // At 2.5 shards per card, 3 cards are worth ceil(7.5) = 8 shards.
    return CrateItemAmounts::CardsToShards(
        cards, Value(generator._shardCardCountFallback, generator, "shards per card"), "card fallback");
}

std::shared_ptr<CrateItemDataBase> GenerateFallback(const CrateItemFallbackGenerator& generator,
                                                    std::shared_ptr<CrateItemDataBase> item,
                                                    const Owned& owned) {
    if (item == nullptr)
        return nullptr;
    const std::string label = "fallback of " + generator.name;
    // Starts as the item itself, so each branch that finds nothing to replace hands the same
    // pointer back.
    std::shared_ptr<CrateItemDataBase> result = item;
    const auto isOwned = [&](UpgradeableType type, const IProgressData* data) {
        // An item without a target and an empty callback both count as not owned; testing them
        // first keeps the dereference and the call valid.
        return data != nullptr && owned && owned(type, *data);
    };
    if (const auto* character = dynamic_cast<const CharacterCrateItemData*>(item.get())) {
        if (isOwned(UpgradeableType::Character, character->characterData()))
            result = Cards(character->characterData(), GetCharacterFallbackAmount(generator), label);
    } else if (const auto* repeater = dynamic_cast<const RepeaterCrateItemData*>(item.get())) {
        if (isOwned(UpgradeableType::Repeater, repeater->repeaterData()))
            result = Cards(repeater->repeaterData(), GetRepeaterFallbackAmount(generator), label);
    } else if (const auto* costume = dynamic_cast<const CostumeCrateItemData*>(item.get())) {
        if (isOwned(UpgradeableType::Costume, costume->costumeData()))
            result = Cards(costume->costumeData(), GetCostumeFallbackAmount(generator), label);
    } else if (auto* shard = dynamic_cast<GameShardCrateItem*>(item.get())) {
        const std::shared_ptr<ShardData>& data = shard->shardData();
        // Generic shards are left as they are, before their unlock data is looked at.
        if (data != nullptr && data->rewardType() != ShardData::RewardType::Generic) {
            // Held in a local so that the target outlives the plain pointer passed to Cards below.
            const std::shared_ptr<AbstractCharacterData> target = data->unlockData().abstractCharacterData();
            if (target != nullptr && isOwned(target->GetAssociatedUpgradeableType(), target.get())) {
                std::shared_ptr<CrateItemDataBase> generated = shard->GenerateReward();
                // When no reward is generated, the quantity is asked of the original item instead.
                const double shards = (generated ? generated : item)->GetRewardItemQuantity();
                result = Cards(target.get(), GetShardFallbackAmount(generator, shards), label);
            }
        }
    }
    return result;
}

}  // namespace CrateItemFallbacks
