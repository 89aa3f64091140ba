/*
 * Resolves a random unlock into a fixed item for a character, repeater or costume. GenerateReward
 * draws from the GetAvailableUnlocks list of the concrete class, which filters the design data by
 * rarity and by whether the entry can be unlocked. The result is remembered until RewardPlayer
 * hands it out, so a GenerateReward must come before each payout.
 */
#include "rewards/crates/RandomUnlockCrateItems.h"

#include "core/Debug.h"
#include "data/DataManager.h"
#include "engine/Random.h"
#include "rewards/crates/CrateItemServices.h"

template <class Data, class Fixed>
std::shared_ptr<CrateItemDataBase> RandomUnlockCrateItem<Data, Fixed>::GenerateReward() {
    const std::vector<std::shared_ptr<Data>> candidates = GetAvailableUnlocks();
    // NoCandidate lets a concrete class report the empty list; the caller gets null either way.
    if (candidates.empty()) {
        NoCandidate();
        return nullptr;
    }
    // The size is capped before narrowing so that it cannot overflow int32_t. No weights are
    // involved, unlike with random cards. With 3 candidates the count is 3 and the index has to be
    // 0, 1 or 2.
    const int32_t count = int32_t(std::min<size_t>(candidates.size(), size_t(INT32_MAX)));
    auto item = std::make_shared<Fixed>(candidates[size_t(Engine::Random::Range(0, count))]);
    item->label = label;
    item->CopyBoundsFrom(*this);
    _lastGeneratedReward = item;
    return item;
}

// Moving the item out first means it can be paid once per GenerateReward. The content mode
// parameter is unnamed and ignored: the fixed item is always given None.
template <class Data, class Fixed>
void RandomUnlockCrateItem<Data, Fixed>::RewardPlayer(double quantity, const std::string& source,
                                                      const std::string& subSource,
                                                      const std::string& itemType,
                                                      const std::string& itemName, int32_t itemAmount,
                                                      UserDataContent) {
    const std::shared_ptr<Fixed> item = std::move(_lastGeneratedReward);
    _lastGeneratedReward.reset();
    if (item == nullptr) {
        Moorfield::Core::Debug::LogError(
            "Tried rewarding player without generating reward! Call GenerateReward() first!");
        return;
    }
    item->RewardPlayer(quantity, source, subSource, itemType, itemName, itemAmount, UserDataContent::None);
}

// The member templates are defined in this source file, so other files can link only to the pairs
// instantiated here. A new pair of data and fixed item needs its own line.
template class RandomUnlockCrateItem<CharacterData, GameCharacterCrateItem>;
template class RandomUnlockCrateItem<RepeaterData, GameRepeaterCrateItem>;
template class RandomUnlockCrateItem<CostumeData, GameCostumeCrateItem>;

namespace {

// Characters and repeaters share one list of the base type. The cast selects the wanted kind and
// drops null entries, so the predicate runs on existing entries of the right kind and rarity.
// Without design data the result is empty, which looks the same as having no match.
template <class Data, class Pred>
std::vector<std::shared_ptr<Data>> CharactersOf(ItemRarity rarity, Pred keep) {
    std::vector<std::shared_ptr<Data>> found;
    const DataManager* data = CrateItemServices::services().Data();
    if (data == nullptr)
        return found;
    for (const std::shared_ptr<AbstractCharacterData>& item : data->allCharacterDatas()) {
        std::shared_ptr<Data> typed = std::dynamic_pointer_cast<Data>(item);
        if (typed != nullptr && typed->GetRarity() == rarity && keep(*typed))
            found.push_back(std::move(typed));
    }
    return found;
}

}  // namespace

// Characters that can be unlocked now; this is the list the draw in GenerateReward uses.
std::vector<std::shared_ptr<CharacterData>> GameRandomCharacterCrateItem::GetAvailableUnlocks() const {
    return CharactersOf<CharacterData>(_rarity, [](const CharacterData& c) { return c.CanUnlock(); });
}

// Filters on characters already unlocked, not on those that could be.
std::vector<std::shared_ptr<CharacterData>> GameRandomCharacterCrateItem::GetAvailableCards() const {
    return CharactersOf<CharacterData>(_rarity, [](const CharacterData& c) { return c.IsUnlocked(); });
}

// The predicate accepts everything, so rarity alone decides, whatever the unlock state.
std::vector<std::shared_ptr<CharacterData>> GameRandomCharacterCrateItem::GetCharactersOfRarity() const {
    return CharactersOf<CharacterData>(_rarity, [](const CharacterData&) { return true; });
}

std::vector<std::shared_ptr<RepeaterData>> GameRandomRepeaterCrateItem::GetAvailableUnlocks() const {
    return CharactersOf<RepeaterData>(_rarity, [](const RepeaterData& r) { return r.CanUnlock(); });
}

// Called by GenerateReward just before it returns null, so an empty draw leaves a warning in the
// log.
void GameRandomRepeaterCrateItem::NoCandidate() const {
    Moorfield::Core::Debug::LogWarning("No available rewards in GameRandomRepeaterCrateItem");
}

// Costumes have a list of their own with the exact type, so a null check replaces the cast used
// for characters.
std::vector<std::shared_ptr<CostumeData>> GameRandomCostumeCrateItem::GetAvailableUnlocks() const {
    std::vector<std::shared_ptr<CostumeData>> found;
    const DataManager* data = CrateItemServices::services().Data();
    if (data == nullptr)
        return found;
    for (const std::shared_ptr<CostumeData>& costume : data->allCostumeDatas())
        if (costume != nullptr && costume->GetRarity() == _rarity && costume->CanUnlock())
            found.push_back(costume);
    return found;
}
