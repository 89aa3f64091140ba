/*
 * Answers look-ups on the core configuration: it turns stored references into loaded assets, picks
 * cost, weighting and impulse-buy entries by rarity, kind or level, and evaluates what missing
 * cards or liquor cost. The look-ups are const, though those built on LoadedAsset may fill a
 * reference's cache. A caller does not own what a returned raw pointer or reference points to.
 * Preloading is the one part that spans frames: its routine loads the art configuration, records
 * that in _artConfigurationLoaded and then waits for that asset's own preload.
 */
#include "data/records/CoreConfigurationData.h"

#include <utility>

#include "core/tasks/TaskManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreBlueprintFactories.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/Denomination.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UpgradeCostTableChoice.h"
#include "engine/SystemExceptions.h"

MOORFIELD_RECORD_DESCRIBE(CoreConfigurationData, MOORFIELD_CORE_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::AssetReferenceDataAsset;
using Moorfield::Services::AssetManagement::LoadedAsset;

// The special members are defaulted in this file so that the compiler generates them where the
// headers of the referenced types are included.
CoreConfigurationData::CoreConfigurationData() = default;
CoreConfigurationData::~CoreConfigurationData() = default;
CoreConfigurationData::CoreConfigurationData(const CoreConfigurationData&) = default;
CoreConfigurationData& CoreConfigurationData::operator=(const CoreConfigurationData&) = default;

std::shared_ptr<AbstractCharacterData> CoreConfigurationData::tosDialogCharacter1() const {
    return LoadedAsset(*_tosDialogCharacter1);
}
std::shared_ptr<AbstractCharacterData> CoreConfigurationData::tosDialogCharacter2() const {
    return LoadedAsset(*_tosDialogCharacter2);
}
std::shared_ptr<CrateItemFallbackGenerator> CoreConfigurationData::crateItemFallbackGenerator() const {
    return LoadedAsset(*_crateItemFallbackGenerator);
}
std::shared_ptr<ArtConfigurationData> CoreConfigurationData::artConfigurationData() const {
    return LoadedAsset(*_artConfigurationData);
}
std::shared_ptr<CoreBlueprintFactories> CoreConfigurationData::coreBlueprintFactories() const {
    return LoadedAsset(*_coreBlueprintFactories);
}
std::shared_ptr<CostumeData> CoreConfigurationData::ftueCostumeData() const {
    return LoadedAsset(*_ftueCostumeData);
}
std::shared_ptr<PlotPointSequenceData> CoreConfigurationData::costumesFTUEData() const {
    return LoadedAsset(*_costumesFTUEData);
}
std::shared_ptr<PlotPointSequenceData> CoreConfigurationData::collectorsFTUEData() const {
    return LoadedAsset(*_collectorsFTUEData);
}
std::shared_ptr<PlotPointSequenceData> CoreConfigurationData::collectorsUnlockFTUEData() const {
    return LoadedAsset(*_collectorsUnlockFTUEData);
}
// Hands out the reference and not its asset, so nothing is loaded here and the caller decides when
// to load.
const AssetReferenceDataAsset& CoreConfigurationData::backupCrateReward() const {
    return *_backupCrateReward;
}

std::shared_ptr<PlotPointSequenceData> CoreConfigurationData::GetSeasonPassPlotPointByName(
    std::string_view assetName) const {
    // The list is an asset too and is loaded on demand; the local shared pointer keeps it alive
    // during the search. Without a list the result is null.
    const std::shared_ptr<PlotPointAssetReferenceDataList> scenes = LoadedAsset(*_seasonPassPlotPoints);
    return scenes ? scenes->GetAssetByName(assetName) : nullptr;
}

bool CoreConfigurationData::HasSeasonPassPlotPointWithName(std::string_view assetName) const {
    // Goes through the same list as GetSeasonPassPlotPointByName, so even this yes-or-no question
    // can trigger a load.
    const std::shared_ptr<PlotPointAssetReferenceDataList> scenes = LoadedAsset(*_seasonPassPlotPoints);
    return scenes != nullptr && scenes->HasAssetWithName(assetName);
}

int32_t CoreConfigurationData::upsellDialogSeasonActivate(UserDataContent contentMode,
                                                          std::optional<int32_t> eventValue) const {
    // With a stored season of 3 and an eventValue of 5, an event gets 5 and permanent content gets
    // 3. An event without a value gets 0 and does not fall back to the stored season.
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventValue.value_or(0);
        case UserDataContent::Permanent:
            return _upsellDialogSeasonActivate;
        default:
            return 0;
    }
}

// --- cost look-ups ---

const std::vector<UpgradeCosts>* CoreConfigurationData::UpgradeCostTable(ItemRarity rarity,
                                                                         UpgradeableType type) const {
    // The methods below take a null result to mean that this rarity and type have no table.
    return UpgradeCostTableChoice::Of(*this, rarity, type);
}

const UpgradeCosts* CoreConfigurationData::GetUpgradeCostsByRarity(ItemRarity rarity, int32_t upgradeLevel,
                                                                   UpgradeableType upgradeableType) const {
    const std::vector<UpgradeCosts>* table = UpgradeCostTable(rarity, upgradeableType);
    // The null test has to come first because size() is read from the table, and the sign test
    // precedes the cast to an unsigned type. In a table of 10 entries, levels 0 to 9 give an
    // entry, while 10 and -1 give null.
    if (table == nullptr || upgradeLevel < 0 || size_t(upgradeLevel) >= table->size())
        return nullptr;
    return &(*table)[size_t(upgradeLevel)];
}

int32_t CoreConfigurationData::GetMaxNumberOfUpgrades(ItemRarity rarity,
                                                      UpgradeableType upgradeableType) const {
    const std::vector<UpgradeCosts>* table = UpgradeCostTable(rarity, upgradeableType);
    // One entry stands for one upgrade, so the table's length is the maximum. A table of 10 gives
    // 10, and level 9 is the last one GetUpgradeCostsByRarity accepts.
    return table == nullptr ? 0 : int32_t(table->size());
}

const RarityImpulseBuyUpgradeSettings& CoreConfigurationData::ImpulseBuySettingsFor(
    UpgradeableType type) const {
    // There is no default case, so a compiler that checks enum switches can warn when
    // UpgradeableType gains a value. A value outside the four cases falls through to the throw.
    switch (type) {
        case UpgradeableType::Business:
            return _businessImpulseBuyUpgradeSettings;
        case UpgradeableType::Character:
            return _characterImpulseBuyUpgradeSettings;
        case UpgradeableType::Costume:
            return _costumeImpulseBuyUpgradeSettings;
        case UpgradeableType::Repeater:
            return _repeaterImpulseBuyUpgradeSettings;
    }
    throw Engine::NotImplementedException("No impulse-buy settings for upgradeable type " +
                                          std::to_string(int32_t(type)));
}

namespace {

const ImpulseBuyUpgradeSettings& ForRarity(const RarityImpulseBuyUpgradeSettings& settings,
                                           ItemRarity rarity) {
    switch (rarity) {
        // Costume has no settings of its own and shares the common ones. A rarity not listed here,
        // ItemRarity::None among them, throws.
        case ItemRarity::Common:
        case ItemRarity::Costume:
            return settings.commonImpulseBuyUpgradeSettings();
        case ItemRarity::Rare:
            return settings.rareImpulseBuyUpgradeSettings();
        case ItemRarity::Epic:
            return settings.epicImpulseBuyUpgradeSettings();
        case ItemRarity::Legendary:
            return settings.legendaryImpulseBuyUpgradeSettings();
        default:
            throw Engine::NotImplementedException("No impulse-buy settings for rarity " +
                                                  std::to_string(int32_t(rarity)));
    }
}

}  // namespace

bool CoreConfigurationData::CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const {
    // The choice takes two steps: the upgradeable type selects a group, then the rarity selects
    // the settings inside it. Either step can throw NotImplementedException, so the item's type
    // and rarity must both be covered.
    const auto& perType = ImpulseBuySettingsFor(progressData.GetAssociatedUpgradeableType());
    return ForRarity(perType, progressData.GetRarity()).cards();
}

bool CoreConfigurationData::CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const {
    const auto& perType = ImpulseBuySettingsFor(progressData.GetAssociatedUpgradeableType());
    // Soft currency is governed by the flag named liquor; the selection is the same as for cards.
    return ForRarity(perType, progressData.GetRarity()).liquor();
}

const UnlockCosts* CoreConfigurationData::GetUnlockCostsByRarity(const IProgressData& characterData) const {
    const RarityUnlockCosts* costs = nullptr;
    // Only repeaters and characters have unlock costs; a business or costume throws.
    switch (characterData.GetAssociatedUpgradeableType()) {
        case UpgradeableType::Repeater:
            costs = &_repeaterUnlockCosts;
            break;
        case UpgradeableType::Character:
            costs = &_characterUnlockCosts;
            break;
        default:
            throw Engine::NotImplementedException(
                "No unlock costs for upgradeable type " +
                std::to_string(int32_t(characterData.GetAssociatedUpgradeableType())));
    }
    switch (characterData.GetRarity()) {
        case ItemRarity::Common:
            return &costs->commonUnlockCosts();
        case ItemRarity::Rare:
            return &costs->rareUnlockCosts();
        case ItemRarity::Epic:
            return &costs->epicUnlockCosts();
        case ItemRarity::Legendary:
            return &costs->legendaryUnlockCosts();
        default:
            // An uncovered rarity gives null, whereas an uncovered type throws above, so callers
            // have to be ready for both.
            return nullptr;
    }
}

int32_t CoreConfigurationData::GetCardRewardForUnlockedCharacter(const IProgressData* characterData) const {
    if (characterData == nullptr)
        return 0;
    // The first entry with the character's rarity decides, and later duplicates are ignored.
    // Having no entry means a reward of 0, the same as a null character.
    for (const CharacterUnlockCardReward& reward : _unlockedCharacterCardRewards)
        if (reward.rarity() == characterData->GetRarity())
            return reward.cardCount();
    return 0;
}

std::optional<RandomCardWeighting> CoreConfigurationData::GetRandomContentSpecificCardWeighting(
    ItemRarity rarity, UserDataContent contentMode,
    const RandomCardWeightingConfigurationData::RemoteSettings& remote) const {
    const RandomCardWeightingConfigurationData* configuration = nullptr;
    const char* key = nullptr;
    // The content mode selects the stored configuration and the key together, so the two cannot
    // get mixed up between event and main game. A mode other than these two has no weighting.
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            configuration = &_eventRandomCardWeightingConfiguration;
            key = kEventCardWeightingKey;
            break;
        case UserDataContent::Permanent:
            configuration = &_mainGameRandomCardWeightingConfiguration;
            key = kMainGameCardWeightingKey;
            break;
        default:
            return std::nullopt;
    }
    const auto settings = configuration->GetSettings(std::string(key), remote);
    const RandomCardWeighting* weighting = settings.GetRandomCardWeighting(rarity);
    if (weighting == nullptr)
        return std::nullopt;
    // Returns a copy, because weighting was obtained from settings, a local that is destroyed when
    // the method returns.
    return *weighting;
}

// This and the card methods below differ only in the equation they evaluate. The count is widened
// to double and passed on without a range check, so zero and negative counts reach the equation as
// they are.
double CoreConfigurationData::GetMissingBusinessCardZoltcoinCost(int32_t missingCards) const {
    return _businessCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingCommonCharacterCardZoltcoinCost(int32_t missingCards) const {
    return _commonCharacterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingRareCharacterCardZoltcoinCost(int32_t missingCards) const {
    return _rareCharacterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingEpicCharacterCardZoltcoinCost(int32_t missingCards) const {
    return _epicCharacterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingLegendaryCharacterCardZoltcoinCost(int32_t missingCards) const {
    return _legendaryCharacterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingCommonRepeaterCardZoltcoinCost(int32_t missingCards) const {
    return _commonRepeaterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingRareRepeaterCardZoltcoinCost(int32_t missingCards) const {
    return _rareRepeaterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingEpicRepeaterCardZoltcoinCost(int32_t missingCards) const {
    return _epicRepeaterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingLegendaryRepeaterCardZoltcoinCost(int32_t missingCards) const {
    return _legendaryRepeaterCardZoltcoinCost.Evaluate(double(missingCards));
}
double CoreConfigurationData::GetMissingCostumeCardZoltcoinCost(int32_t missingCards) const {
    return _costumeCardZoltcoinCost.Evaluate(double(missingCards));
}
// The amount is a double already, so unlike the card counts it is not bounded by the range of
// int32_t.
double CoreConfigurationData::GetMissingLiquorZoltcoinCost(double missingLiquor) const {
    return _liquorZoltcoinCost.Evaluate(missingLiquor);
}

// --- progression look-ups ---

int32_t CoreConfigurationData::GetCustomerLevel(int32_t businessLevel) const {
    int32_t level = 0;
    // Needs thresholds in ascending order, since the first one above the business level ends the
    // count. With thresholds 1, 10 and 25, business level 12 passes two entries and gives 2; level
    // 10 also gives 2, because an equal threshold counts as reached.
    for (const CustomerThresholds& entry : _customerAppearanceThresholds) {
        if (businessLevel < entry.threshold())
            break;
        ++level;
    }
    return level;
}

std::string CoreConfigurationData::GetDenomination(int32_t index, bool shortForm) const {
    // An index outside the list yields a visible placeholder instead of an error; with three
    // denominations, 0 to 2 are valid and 3 gives the placeholder.
    if (index < 0 || size_t(index) >= _denominations.size())
        return "??";
    const Denomination& entry = _denominations[size_t(index)];
    return (shortForm ? entry.shortForm() : entry.longForm()).GetLocalized();
}

bool CoreConfigurationData::CanHudButtonBeEnabled(ScreenID screenId, int32_t seasonIndex,
                                                  int32_t completedGoals, UserDataContent contentMode) const {
    const HudButtonSettings* entry = nullptr;
    for (const HudButtonSettings& settings : _hudButtonSettings)
        if (settings.screenId() == screenId) {
            entry = &settings;
            break;
        }
    // A screen without an entry has no unlock condition, so its button is allowed.
    if (entry == nullptr)
        return true;
    // With unlock season 2 and 5 required goals, season 3 is allowed with no goals at all, season
    // 1 is refused whatever the goals, and season 2 needs 5. Time-limited events skip both
    // conditions, which is why they are tested before the refusal.
    if (seasonIndex > entry->unlockSeason() || contentMode == UserDataContent::TimeLimitedEvent)
        return true;
    if (seasonIndex < entry->unlockSeason())
        return false;
    // Reached only when the season equals the unlock season, the one case where goals count.
    return completedGoals >= entry->completedGoalsRequired();
}

int32_t CoreConfigurationData::GetHudButtonUnlockSeason(ScreenID screenId) const {
    for (const HudButtonSettings& settings : _hudButtonSettings)
        if (settings.screenId() == screenId)
            return settings.unlockSeason();
    // Marks a screen without an entry, which CanHudButtonBeEnabled treats as enabled.
    return -1;
}

// --- preload ---

Engine::RoutineHandle CoreConfigurationData::PreloadAssets() {
    // The watch goes along with the raw pointer because the routine can still be running after
    // this object has been destroyed.
    auto task = Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()));
    return task->Start();
}

// Both parameters are kept in the coroutine frame, so the watch can be asked at any time, while
// self may be used only as long as alive holds.
Engine::Routine CoreConfigurationData::PreloadRoutine(CoreConfigurationData* self,
                                                      Engine::LifetimeWatch alive) {
    // Cleared first, so that a repeated preload does not show the previous result while the new
    // load is running.
    self->_artConfigurationLoaded = false;
    // Shared with the callback by value: the callback may run after this routine has returned
    // early, and the flag must still exist then.
    auto loaded = std::make_shared<bool>(false);
    auto task = Moorfield::Core::TaskManager::CreateTask(
        self->_artConfigurationData->LoadAsyncRoutine([loaded](auto&) { *loaded = true; }));
    Engine::RoutineHandle load = task->Start();
    co_yield load;
    // The routine goes on once the callback has set the flag, not merely when the load handle is
    // done, and it gives up waiting when the object is gone.
    while (alive && !*loaded)
        co_yield nullptr;
    // Has to stand before the next use of self, since the object may have been destroyed during
    // the yields above.
    if (!alive)
        co_return;
    // Set before the null test below, so it says that the load has reported back and not that an
    // asset was found.
    self->_artConfigurationLoaded = true;
    // The local shared pointer keeps the art configuration alive while its preload is pending.
    // Nothing touches self after that last yield, so no further check of alive is needed.
    std::shared_ptr<ArtConfigurationData> art = self->artConfigurationData();
    if (art != nullptr) {
        Engine::RoutineHandle preload = art->PreloadAssets();
        co_yield preload;
    }
}
