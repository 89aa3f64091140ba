/*
 * Turns the JSON of a crate row into a crate item. Read checks the form, finds the maker listed
 * under the row's "$type" and runs it; the maker creates the item, sets its bounds and then reads
 * the fields of its kind through the small helpers at the top. Asset targets arrive through a
 * callback that Link leaves with the asset link reader, so an item can be returned before its
 * target is set. Wrong fields fall back to a default and do not stop the row; only a bad form or
 * an unlisted kind gives no item.
 */
#include "rewards/crates/CrateRowItems.h"

#include <cmath>
#include <functional>
#include <utility>

#include "core/Debug.h"
#include "data/records/EconomyAssetLink.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/ShardData.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/RandomCardCrateItem.h"
#include "rewards/crates/RandomUnlockCrateItems.h"
#include "rewards/crates/UnlockCrateItems.h"
#include "rewards/records/CrateAssets.h"
#include "rewards/records/CrateData.h"

namespace {

using Engine::Json;
using Moorfield::Core::Debug;

constexpr const char* kTag = "[CrateRowItems] ";

std::shared_ptr<EconomyEquation> Equation(const Json& item, const char* key, const std::string& where) {
    const auto found = item.find(key);
    // A bound the row leaves out stays null and is not logged; the key is added to `where` so that
    // messages about the equation can name the field.
    return found == item.end() ? nullptr : ReadCrateEquation(*found, where + " " + key, key);
}

double Amount(const Json& item, const char* key, const std::string& where) {
    const auto found = item.find(key);
    if (found == item.end())
        return 0;
    // NaN stands for anything that is not a number, so the one test below refuses wrong types
    // together with infinite and negative values. A missing key has already given 0 without a log.
    const double value = found->is_number() ? found->get<double>() : NAN;
    if (!std::isfinite(value) || value < 0) {
        Debug::LogError(kTag + where + ": " + key + " is not an amount of at least 0; 0 is used");
        return 0;
    }
    return value;
}

bool Flag(const Json& item, const char* key) {
    const auto found = item.find(key);
    // Only a JSON true sets the flag; a missing key, a number such as 1 or the text "true" reads
    // as false, without a log.
    return found != item.end() && found->is_boolean() && found->get<bool>();
}

ItemRarity Rarity(const Json& item, const std::string& where) {
    const auto found = item.find("_rarity");
    if (found == item.end())
        return ItemRarity::None;
    const double value = found->is_number() ? found->get<double>() : NAN;
    // The range test is written as a negation because each comparison with NaN is false, which
    // sends a value that is not a number to the error. The floor test refuses fractions: 1.5 fails
    // where 1.0 passes. The range runs from None to Costume, so a rarity numbered above Costume
    // would be refused here.
    if (!(value >= double(ItemRarity::None) && value <= double(ItemRarity::Costume)) ||
        value != std::floor(value)) {
        Debug::LogError(kTag + where + ": _rarity is not a rarity; None is used");
        return ItemRarity::None;
    }
    // The cast comes after the checks because converting a double outside the integer's range is
    // undefined.
    return ItemRarity(int32_t(value));
}

// Fills the target in once the bundle has built it; a reference to nothing
// of the kind leaves the target empty (logged).
template <class Target, class Item>
void Link(const Json& item, const char* key, const std::string& where, const std::shared_ptr<Item>& made,
          void (Item::*set)(std::shared_ptr<Target>)) {
    // A missing key and an explicit null are treated alike: the error is logged, no callback is
    // left behind and the item keeps an empty target.
    const auto found = item.find(key);
    if (found == item.end() || found->is_null()) {
        Debug::LogError(kTag + where + ": " + key + " names no asset");
        return;
    }
    // The callback holds the item weakly, so a pending link does not keep a dropped item alive; a
    // late call finds nothing to lock and returns.
    const std::weak_ptr<Item> weak = made;
    // `where` is copied into the callback but `key` is copied as a bare pointer, so callers must
    // pass a string that outlives the callback, as the literals in Makers do.
    const bool read = EconomyAssetLinkDetail::ReadLink(
        *found, [weak, set, key, where](std::shared_ptr<Engine::Asset> asset) {
            const std::shared_ptr<Item> held = weak.lock();
            if (held == nullptr)
                return;
            // The cast gives null for an asset of another kind, and the setter still runs with it,
            // so a wrong asset clears the target and does not leave an earlier one in place.
            std::shared_ptr<Target> target = std::dynamic_pointer_cast<Target>(asset);
            // The first call clears the target before the bundle resolves the path.
            if (asset != nullptr && target == nullptr)
                Debug::LogError(kTag + where + ": " + key + " names an asset of another kind");
            ((*held).*set)(std::move(target));
        });
    if (!read)
        Debug::LogError(kTag + where + ": " + key + " is not an asset reference");
}

template <class Kind>
std::shared_ptr<Kind> WithBounds(std::shared_ptr<Kind> made, const Json& item, const std::string& where) {
    // The label carries the row's place in the design data, the same text the errors here use.
    made->label = where;
    // Both bounds are handed over together, and either may be null when the row has no such key.
    made->SetRewardQuantityEquations(Equation(item, "_rewardQuantityMin", where),
                                     Equation(item, "_rewardQuantityMax", where));
    return made;
}

template <class Kind>
std::shared_ptr<Kind> Currency(const Json& item, const std::string& where) {
    auto made = WithBounds(std::make_shared<Kind>(), item, where);
    // Rarity is read here and not in WithBounds because the card, shard and single unlock items
    // take none.
    made->_rarity = Rarity(item, where);
    return made;
}

template <class Random>
std::shared_ptr<Random> RandomUnlock(const Json& item, const std::string& where) {
    auto made = WithBounds(std::make_shared<Random>(), item, where);
    made->_rarity = Rarity(item, where);
    return made;
}

using Maker = std::function<std::shared_ptr<CrateItemDataBase>(const Json&, const std::string&)>;

const std::vector<std::pair<std::string, Maker>>& Makers() {
    // Built on the first call and kept, so reading many rows does not build the table again. The
    // strings are the stored "$type" names and must match the design data; the classes made carry
    // other names. A new kind needs an entry here before Read accepts it.
    static const std::vector<std::pair<std::string, Maker>> makers = {
        {"CashCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = Currency<GameCashCrateItem>(item, where);
             // The two cash amounts are plain numbers, read beside the equation bounds that
             // WithBounds has already set. The item keeps both forms along with the override flag.
             made->_cashRewardMin = Amount(item, "_cashRewardMin", where);
             made->_cashRewardMax = Amount(item, "_cashRewardMax", where);
             made->_overrideEquation = Flag(item, "_overrideEquation");
             return made;
         }},
        {"ZoltCoinsCrateItemData", Currency<GameZoltCoinsCrateItem>},
        {"LiquorsCrateItemData", Currency<GameLiquorsCrateItem>},
        {"CardCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = WithBounds(std::make_shared<GameCardCrateItem>(), item, where);
             // IProgressData is the target type because a card can be for a character, a repeater
             // or a costume; the single unlock kinds below name their exact class, so Link refuses
             // the others.
             Link<IProgressData>(item, "_dataAssetReference", where, made, &GameCardCrateItem::SetAsset);
             return made;
         }},
        {"ShardCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = WithBounds(std::make_shared<GameShardCrateItem>(), item, where);
             Link<ShardData>(item, "_dataAssetReference", where, made, &GameShardCrateItem::SetShardData);
             return made;
         }},
        {"CharacterCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = WithBounds(std::make_shared<GameCharacterCrateItem>(), item, where);
             Link<CharacterData>(item, "_characterAssetReference", where, made,
                                 &GameCharacterCrateItem::SetCharacterData);
             return made;
         }},
        {"RepeaterCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = WithBounds(std::make_shared<GameRepeaterCrateItem>(), item, where);
             Link<RepeaterData>(item, "_repeaterAssetReference", where, made,
                                &GameRepeaterCrateItem::SetRepeaterData);
             return made;
         }},
        {"CostumeCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = WithBounds(std::make_shared<GameCostumeCrateItem>(), item, where);
             Link<CostumeData>(item, "_costumeAssetReference", where, made,
                               &GameCostumeCrateItem::SetCostumeData);
             return made;
         }},
        {"RandomCardCrateItemData",
         [](const Json& item, const std::string& where) -> std::shared_ptr<CrateItemDataBase> {
             auto made = WithBounds(std::make_shared<GameRandomCardCrateItem>(), item, where);
             made->_rarity = Rarity(item, where);
             // The five flags are independent, and one the row leaves out is off, so a row with
             // none of them includes no kind of card.
             made->_includeBusinessCards = Flag(item, "_includeBusinessCards");
             made->_includeCharacterCards = Flag(item, "_includeCharacterCards");
             made->_includeCharacterCostumeCards = Flag(item, "_includeCharacterCostumeCards");
             made->_includeRepeaterCards = Flag(item, "_includeRepeaterCards");
             made->_includeRepeaterCostumeCards = Flag(item, "_includeRepeaterCostumeCards");
             return made;
         }},
        {"RandomCharacterCrateItemData", RandomUnlock<GameRandomCharacterCrateItem>},
        {"RandomRepeaterCrateItemData", RandomUnlock<GameRandomRepeaterCrateItem>},
        {"RandomCharacterCostumeCrateItemData", RandomUnlock<GameRandomCostumeCrateItem>},
        {"RandomRepeaterCostumeCrateItemData", RandomUnlock<GameRandomCostumeCrateItem>},
    };
    return makers;
}

}  // namespace

namespace CrateRowItems {

std::shared_ptr<CrateItemDataBase> Read(const Json& item, const std::string& where) {
    // The order matters: `contains` is asked only of an object, and "$type" is looked up only once
    // it is known to be there.
    if (!item.is_object() || !item.contains("$type") || !item["$type"].is_string()) {
        Debug::LogError(kTag + where + ": an item is an object naming its kind in \"$type\"");
        return nullptr;
    }
    const std::string kind = item["$type"].get<std::string>();
    // Names are compared whole and with case, so "cashCrateItemData" finds no maker and ends at
    // the error below.
    for (const auto& [name, make] : Makers())
        if (name == kind)
            return make(item, where);
    Debug::LogError(kTag + where + ": \"" + kind + "\" is not a kind of crate item");
    return nullptr;
}

void Install() {
    // Only crate definitions need this hook; a crate item asset calls Read directly.
    CrateData::SetRowItemReader(Read);
}

}  // namespace CrateRowItems
