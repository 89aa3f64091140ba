/*
 * Converts a reward record into a crate item whose lower and upper quantity are both the reward's
 * count. GenerateItem checks the count, looks up the target in the design data where the type has
 * one, and builds the item through Make, which labels it; season-pass points come from their own
 * port instead. Failures take two forms: null for a refused count, missing unlock data or an
 * absent season pass, and an exception for a type that has no item. Callers must be ready for
 * both.
 */
#include "rewards/crates/GameCrateItemGenerator.h"

#include <cmath>
#include <cstdio>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "engine/SystemExceptions.h"
#include "rewards/crates/CrateItemAmounts.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/UnlockCrateItems.h"
#include "rewards/ports/SeasonPassPointItems.h"
#include "rewards/records/Reward.h"

using Features::Crates::Reward;

namespace {

// Up to 15 significant digits without trailing zeros: 250 gives "250" and 2.5 gives "2.5". From
// 1e15 upwards the exponent form appears, as in "1e+15".
std::string PlainNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Passes the extra arguments to the item's constructor, then gives it the generated label and the
// count as both bounds, so the quantity has no spread.
template <class Item, class... A>
std::shared_ptr<Item> Make(const Reward& reward, double count, A&&... args) {
    auto item = std::make_shared<Item>(std::forward<A>(args)...);
    item->label = GameCrateItemGenerator::GeneratedName(reward);
    item->SetRewardQuantityEquations(count, count);
    return item;
}

// Runs before any data lookup for a card, so an unsupported card type throws even when no design
// data is present.
UpgradeableType UpgradeableOfCard(CardType type) {
    switch (type) {
        case CardType::Character:
            return UpgradeableType::Character;
        case CardType::Repeater:
            return UpgradeableType::Repeater;
        case CardType::Costume:
            return UpgradeableType::Costume;
        case CardType::Business:
            return UpgradeableType::Business;
        default:
            throw Engine::NotImplementedException("GameCrateItemGenerator: no card item for that card type");
    }
}

}  // namespace

// The factory makes a generator without its own data, so it reads whatever the crate services
// provide when an item is generated.
void GameCrateItemGenerator::Install() {
    CrateItemGenerator::SetFactory([] { return std::make_unique<GameCrateItemGenerator>(); });
}

// A missing data id leaves an empty part, so a currency reward of 250 is named
// "GeneratedCrateItem_{type}__250x", with two underscores in a row.
std::string GameCrateItemGenerator::GeneratedName(const Reward& reward) {
    return "GeneratedCrateItem_" + std::string(RewardTypeName(reward.rewardType()).value_or("None")) + "_" +
           reward.dataId().value_or("") + "_" + PlainNumber(reward.count()) + "x";
}

// 2.5 becomes "2.50". The largest finite double needs 309 digits, a point and two decimals, which
// fits the buffer with room for a sign and the terminator.
std::string GameCrateItemGenerator::EquationText(double count) {
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", count);
    return text;
}

// Data given to the constructor wins. Otherwise the services are asked again on each call, so a
// change there is seen by an existing generator.
const DataManager* GameCrateItemGenerator::Data() const {
    return _data != nullptr ? _data : CrateItemServices::services().Data();
}

std::shared_ptr<CrateItemDataBase> GameCrateItemGenerator::GenerateItem(const Reward& reward) {
    const std::string name = GeneratedName(reward);
    const double count = reward.count();
    // NaN compares false with everything, so the test for a negative count would let it through;
    // isfinite catches it. A count of 0 is accepted.
    if (!std::isfinite(count) || count < 0) {
        // Checked before the type, so that no item, and no currency, comes of it.
        Moorfield::Core::Debug::LogError(name + ": the count is not a finite amount of at least 0; no item");
        return nullptr;
    }
    const std::string dataId = reward.dataId().value_or("");
    const DataManager* data = Data();
    std::shared_ptr<CrateItemDataBase> item;
    switch (reward.rewardType()) {
        case RewardType::Character: {
            // The data id is looked up within the reward's content mode. When nothing is found,
            // item stays null and is returned without a log entry; repeaters and costumes behave
            // the same way.
            auto found = data ? data->GetDataFromDataName<CharacterData>(UpgradeableType::Character, dataId,
                                                                         reward.contentMode())
                              : nullptr;
            if (found)
                item = Make<GameCharacterCrateItem>(reward, count, std::move(found));
            break;
        }
        case RewardType::Repeater: {
            auto found = data ? data->GetDataFromDataName<RepeaterData>(UpgradeableType::Repeater, dataId,
                                                                        reward.contentMode())
                              : nullptr;
            if (found)
                item = Make<GameRepeaterCrateItem>(reward, count, std::move(found));
            break;
        }
        case RewardType::Costume: {
            auto found = data ? data->GetDataFromDataName<CostumeData>(UpgradeableType::Costume, dataId,
                                                                       reward.contentMode())
                              : nullptr;
            if (found)
                item = Make<GameCostumeCrateItem>(reward, count, std::move(found));
            break;
        }
        case RewardType::Card: {
            const UpgradeableType type = UpgradeableOfCard(reward.cardType());
            std::shared_ptr<IProgressData> target =
                data ? data->GetDataFromCardType<IProgressData>(type, dataId, reward.contentMode()) : nullptr;
            // Unlike the unlocks above, there is no check on the target: the card item is built
            // even when the lookup gave null.
            item = Make<GameCardCrateItem>(reward, count, std::move(target));
            break;
        }
        case RewardType::Shard: {
            // One pass finds both the named shard and the fallback, whatever their order in the
            // list. The first match wins for either. An id that matches no shard yields the
            // "Velmora" one, and if that is absent too the item gets a null shard.
            std::shared_ptr<ShardData> exact, fallback;
            if (data != nullptr)
                for (const std::shared_ptr<ShardData>& shard : data->allShardDatas()) {
                    if (shard == nullptr)
                        continue;
                    if (!exact && shard->GetDataName() == dataId)
                        exact = shard;
                    if (!fallback && shard->GetDataName() == kFallbackShardName)
                        fallback = shard;
                }
            item = Make<GameShardCrateItem>(reward, count, exact ? exact : fallback);
            break;
        }
        case RewardType::SoftCurrency:
            item = Make<GameLiquorsCrateItem>(reward, count);
            break;
        case RewardType::HardCurrency:
            item = Make<GameZoltCoinsCrateItem>(reward, count);
            break;
        case RewardType::IdleCurrency:
            item = Make<GameCashCrateItem>(reward, count);
            break;
        case RewardType::SeasonPassPoints:
            if (!SeasonPassPointItems::Get().make) {
                Moorfield::Core::Debug::LogError(name +
                                                 ": season-pass points have no crate item (no season pass)");
                return nullptr;
            }
            // The season pass builds this item itself, so the label and bounds that Make sets are
            // not applied here.
            item = SeasonPassPointItems::Get().make(count);
            break;
        default:
            throw Engine::NotImplementedException(
                "GameCrateItemGenerator: no crate item for reward type " +
                std::string(RewardTypeName(reward.rewardType()).value_or("?")));
    }
    return item;
}
