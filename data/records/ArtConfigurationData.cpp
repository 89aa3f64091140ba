/*
 * Serves the game's shared art and chooses icons and names for influences and repeater rewards.
 * The getters and look-ups pass bundle references to LoadedAsset, while PreloadAssets starts one
 * parent routine that loads four groups of art ahead of use. The parent starts a child task per
 * group, and each child reports back through its own flag on the asset, which the parent polls.
 * The routines are static and hold a raw pointer to the asset, so after each wait they check a
 * lifetime watch before touching it. The look-ups don't read the preload flags and work whether or
 * not a preload has run.
 */
#include "data/records/ArtConfigurationData.h"

#include <algorithm>
#include <string>

#include "core/tasks/TaskManager.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/DataTexts.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/SystemExceptions.h"

MOORFIELD_RECORD_DESCRIBE(ArtConfigurationData, MOORFIELD_ART_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::LoadedAsset;

std::shared_ptr<Blueprint> ArtConfigurationData::firstTimeBuyerPackBlueprint() const {
    return LoadedAsset(_firstTimeBuyerPackBlueprint);
}
ArtConfigurationData::Sprite ArtConfigurationData::subscriptionBacking() const {
    return LoadedAsset(_subscriptionBacking);
}
// Reads _pointsIcon, so a search for the method's name alone misses the field behind it.
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassPointsIcon() const {
    return LoadedAsset(_pointsIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::characterUnlockCardBacking() const {
    return LoadedAsset(_characterUnlockCardBacking);
}
ArtConfigurationData::Sprite ArtConfigurationData::gachaRarityCommon() const {
    return LoadedAsset(_gachaRarityCommon);
}
ArtConfigurationData::Sprite ArtConfigurationData::gachaRarityRare() const {
    return LoadedAsset(_gachaRarityRare);
}
ArtConfigurationData::Sprite ArtConfigurationData::gachaRarityEpic() const {
    return LoadedAsset(_gachaRarityEpic);
}
ArtConfigurationData::Sprite ArtConfigurationData::gachaRarityLegendary() const {
    return LoadedAsset(_gachaRarityLegendary);
}
std::shared_ptr<Blueprint> ArtConfigurationData::characterCardBlueprint() const {
    return LoadedAsset(_characterCardBlueprint);
}
std::shared_ptr<Blueprint> ArtConfigurationData::lockedCharacterCardBlueprint() const {
    return LoadedAsset(_lockedCharacterCardBlueprint);
}
std::shared_ptr<Blueprint> ArtConfigurationData::costumeCardBlueprint() const {
    return LoadedAsset(_costumeCardBlueprint);
}
ArtConfigurationData::Sprite ArtConfigurationData::repeaterIcon() const {
    return LoadedAsset(_repeaterIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::timerRepeaterIcon() const {
    return LoadedAsset(_timerRepeaterIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericCharacterIcon() const {
    return LoadedAsset(_seasonPassGenericCharacterIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericBusinessIcon() const {
    return LoadedAsset(_seasonPassGenericBusinessIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericCostumeIcon() const {
    return LoadedAsset(_seasonPassGenericCostumeIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericRepeaterIcon() const {
    return LoadedAsset(_seasonPassGenericRepeaterIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericHCIcon() const {
    return LoadedAsset(_seasonPassGenericHCIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericSCIcon() const {
    return LoadedAsset(_seasonPassGenericSCIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericCashIcon() const {
    return LoadedAsset(_seasonPassGenericCashIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericTimeSkipIcon() const {
    return LoadedAsset(_seasonPassGenericTimeSkipIcon);
}
ArtConfigurationData::Sprite ArtConfigurationData::seasonPassGenericShardIcon() const {
    return LoadedAsset(_seasonPassGenericShardIcon);
}

// --- preload ---

Engine::RoutineHandle ArtConfigurationData::PreloadAssets() {
    // The watch on _life travels with the raw this pointer, which lets the routine notice that the
    // asset has gone. The returned handle stands for all four groups, since the parent routine
    // runs until the last flag is set or the asset is gone.
    auto task = Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()));
    return task->Start();
}

Engine::Routine ArtConfigurationData::PreloadRoutine(ArtConfigurationData* self,
                                                     Engine::LifetimeWatch alive) {
    // The flags are cleared before any child starts. A child that finished at once would otherwise
    // have its flag wiped afterwards, and the wait below would never end.
    self->_raritySettingsPreloaded = false;
    self->_currencyIconsPreloaded = false;
    self->_cardBackingsPreloaded = false;
    self->_crateIconsPreloaded = false;
    using Moorfield::Core::TaskManager;
    // The children are started without waiting for their handles, so the groups load side by side
    // and may finish in any order.
    TaskManager::CreateTask(PreloadRaritySettings(self, alive))->Start();
    TaskManager::CreateTask(PreloadCurrencySettings(self, alive))->Start();
    TaskManager::CreateTask(PreloadCardBackings(self, alive))->Start();
    TaskManager::CreateTask(PreloadCrateIcons(self, alive))->Start();
    // The watch is tested first, so the short-circuit keeps the flags from being read through a
    // dangling pointer. If the asset goes away, the routine ends with no flag touched.
    while (alive && !(self->_raritySettingsPreloaded && self->_currencyIconsPreloaded &&
                      self->_cardBackingsPreloaded && self->_crateIconsPreloaded))
        co_yield nullptr;
}

Engine::Routine ArtConfigurationData::PreloadRaritySettings(ArtConfigurationData* self,
                                                            Engine::LifetimeWatch alive) {
    // Collects pointers to the entries inside the asset's own vectors, not copies, so that Preload
    // works on the real settings. These vectors must not be resized or reassigned while the
    // preload runs, or the pointers here and in the pending list would dangle.
    std::vector<RaritySettings*> settings;
    for (RaritySettings& entry : self->_characterRaritySettings)
        settings.push_back(&entry);
    for (RaritySettings& entry : self->_costumeRaritySettings)
        settings.push_back(&entry);
    settings.push_back(&self->_businessRaritySettings);
    for (RaritySettings* entry : settings) {
        // Each entry joins the pending list before its load starts, so a callback that fires
        // immediately still finds something to remove. With four character entries, four costume
        // entries and the business one, nine are pending and the ninth callback empties the list.
        self->_raritySettingsToLoad.push_back(entry);
        // Captures the watch by value, because the callback can outlive both this loop step and
        // the asset.
        auto done = [self, alive](RaritySettings& loaded) {
            if (!alive)
                return;
            auto& pending = self->_raritySettingsToLoad;
            // Matches by address, so two entries with equal contents stay distinct. Preload
            // therefore has to hand back the very object it was called on.
            auto it = std::find(pending.begin(), pending.end(), &loaded);
            // A callback for an entry no longer in the list does nothing; erasing end() would be
            // undefined behaviour.
            if (it != pending.end())
                pending.erase(it);
        };
        Moorfield::Core::TaskManager::CreateTask(entry->Preload(done))->Start();
    }
    while (alive && !self->_raritySettingsToLoad.empty())
        co_yield nullptr;
    // The loop above also ends when the asset is gone, so the watch is tested again before the
    // flag is written.
    if (alive)
        self->_raritySettingsPreloaded = true;
}

Engine::Routine ArtConfigurationData::PreloadCurrencySettings(ArtConfigurationData* self,
                                                              Engine::LifetimeWatch alive) {
    // Built one by one: a braced list inside a coroutine trips the compiler.
    std::vector<CurrencySettings*> settings;
    // These three are plain members of the asset, so their addresses hold for as long as the asset
    // lives.
    settings.push_back(&self->_zoltcoinCurrencySettings);
    settings.push_back(&self->_liquorCurrencySettings);
    settings.push_back(&self->_cashCurrencySettings);
    for (CurrencySettings* entry : settings) {
        // Same scheme as the rarity settings, with a pending list of its own: an entry is added
        // before its load starts, is removed by address in the callback, and the flag is set once
        // the list is empty.
        self->_currencySettingsToLoad.push_back(entry);
        auto done = [self, alive](CurrencySettings& loaded) {
            if (!alive)
                return;
            auto& pending = self->_currencySettingsToLoad;
            auto it = std::find(pending.begin(), pending.end(), &loaded);
            if (it != pending.end())
                pending.erase(it);
        };
        Moorfield::Core::TaskManager::CreateTask(entry->Preload(done))->Start();
    }
    // Gives up control between checks so that the loads can progress.
    while (alive && !self->_currencySettingsToLoad.empty())
        co_yield nullptr;
    if (alive)
        self->_currencyIconsPreloaded = true;
}

Engine::Routine ArtConfigurationData::PreloadCardBackings(ArtConfigurationData* self,
                                                          Engine::LifetimeWatch alive) {
    // A single sprite needs no pending list; the routine yields the load's handle and sets the
    // flag when it is resumed.
    auto task = Moorfield::Core::TaskManager::CreateTask(LoadSpriteAsset(&self->_characterUnlockCardBacking));
    Engine::RoutineHandle load = task->Start();
    co_yield load;
    if (alive)
        self->_cardBackingsPreloaded = true;
}

Engine::Routine ArtConfigurationData::PreloadCrateIcons(ArtConfigurationData* self,
                                                        Engine::LifetimeWatch alive) {
    // Holds pointers to the reference fields themselves, so each load acts on the asset's own
    // reference. Unlike the groups above, these icons load one after another.
    std::vector<SpriteRef*> icons;
    icons.push_back(&self->bronzeCrateClosedIcon);
    icons.push_back(&self->silverCrateClosedIcon);
    icons.push_back(&self->goldCrateClosedIcon);
    icons.push_back(&self->legendaryCrateClosedIcon);
    icons.push_back(&self->timerCrateClosedIcon);
    for (SpriteRef* icon : icons) {
        // Tested before every load because the asset may have gone during the previous yield, and
        // the icon pointers lead into it.
        if (!alive)
            co_return;
        auto task = Moorfield::Core::TaskManager::CreateTask(LoadSpriteAsset(icon));
        Engine::RoutineHandle load = task->Start();
        co_yield load;
    }
    if (alive)
        self->_crateIconsPreloaded = true;
}

// --- influence and reward look-ups ---

ArtConfigurationData::Sprite ArtConfigurationData::GetCharacterInfluenceIcon(
    BusinessInfluence influence, const BusinessData* upgradeBusiness,
    const IBusinessSkin* upgradeBusinessSkin) const {
    switch (influence) {
        case BusinessInfluence::All:
            return LoadedAsset(allBusinessesIconLarge);
        case BusinessInfluence::One:
            // The icon comes from the skin alone, but a missing business also yields no icon.
            if (upgradeBusiness == nullptr || upgradeBusinessSkin == nullptr)
                return nullptr;
            return upgradeBusinessSkin->iconSprite();
        case BusinessInfluence::TapPower:
            return LoadedAsset(fuckOffIcon);
        default:
            return nullptr;
    }
}

std::optional<std::string> ArtConfigurationData::GetCharacterInfluenceName(
    BusinessInfluence influence, const BusinessData* business, const IBusinessSkin* businessSkin,
    const UILocalizationSettings* texts) const {
    switch (influence) {
        case BusinessInfluence::All:
            // Without the UI texts there is no name, just as for One without a business or skin.
            return texts != nullptr ? texts->Get(DataTexts::appliesToAllBusiness) : std::nullopt;
        case BusinessInfluence::One:
            if (business == nullptr || businessSkin == nullptr)
                return std::nullopt;
            return businessSkin->displayName();
        case BusinessInfluence::TapPower:
            return texts != nullptr ? texts->Get(DataTexts::appliesToTrimmingTimeTap) : std::nullopt;
        default:
            // Any other influence gives an optional that holds a string, so callers can tell it
            // from the nullopt of a missing input.
            return std::string();
    }
}

ArtConfigurationData::Sprite ArtConfigurationData::GetRepeaterRewardIcon(
    const CrateItemDataBase* item) const {
    // A currency item is told by its currency, so an item a crate item asset wraps is known too.
    const UserDataCurrency currency = item != nullptr ? item->GetCurrencyType() : UserDataCurrency::None;
    // A null item passes both currency tests, fails the cast to a random card item and ends in the
    // exception below.
    if (dynamic_cast<const LiquorsCrateItemData*>(item) != nullptr || currency == UserDataCurrency::Liquor)
        return LoadedAsset(_liquorRepeaterRewardIcon);
    if (dynamic_cast<const ZoltCoinsCrateItemData*>(item) != nullptr ||
        currency == UserDataCurrency::ZoltCoins)
        return LoadedAsset(_zoltcoinsRepeaterRewardIcon);
    // From here on only random card items are served; any other kind throws.
    const auto* random = dynamic_cast<const RandomCardCrateItemData*>(item);
    if (random == nullptr)
        throw Engine::NotImplementedException("No repeater reward icon for this crate item");
    // Picks one of four icons by the item's rarity. It captures by reference and is only called
    // before this method returns.
    auto byRarity = [&](const SpriteRef& common, const SpriteRef& rare, const SpriteRef& epic,
                        const SpriteRef& legendary) -> Sprite {
        switch (random->_rarity) {
            case ItemRarity::Common:
                return LoadedAsset(common);
            case ItemRarity::Rare:
                return LoadedAsset(rare);
            case ItemRarity::Epic:
                return LoadedAsset(epic);
            case ItemRarity::Legendary:
                return LoadedAsset(legendary);
            default:
                throw Engine::NotImplementedException("No repeater reward icon for rarity " +
                                                      std::to_string(int32_t(random->_rarity)));
        }
    };
    // Counts how many card kinds the item may hold, each set flag adding 1, to tell a single-kind
    // item from a mixed one.
    const int flags = int(random->_includeBusinessCards) + int(random->_includeCharacterCards) +
                      int(random->_includeCharacterCostumeCards) + int(random->_includeRepeaterCards) +
                      int(random->_includeRepeaterCostumeCards);
    // With exactly one kind the icon can show that kind. An item with only _includeRepeaterCards
    // set and rarity Epic counts 1 and gets the epic character card icon, as repeater cards share
    // the character art.
    if (flags == 1) {
        // Business cards have one icon for all rarities, so the rarity is not checked here.
        if (random->_includeBusinessCards)
            return LoadedAsset(_randomBusinessRepeaterRewardIcon);
        if (random->_includeCharacterCards || random->_includeRepeaterCards)
            return byRarity(_randomCommonCharacterCardsRepeaterRewardIcon,
                            _randomRareCharacterCardsRepeaterRewardIcon,
                            _randomEpicCharacterCardsRepeaterRewardIcon,
                            _randomLegendaryCharacterCardsRepeaterRewardIcon);
        // Only the two costume flags remain at this point, and they share one icon whatever the
        // rarity.
        return LoadedAsset(_randomCostumeRepeaterRewardIcon);
    }
    // Reached with several kinds or none. Character cards plus their costumes count 2, so a Rare
    // item of that sort gets the general rare card icon.
    return byRarity(_randomCommonCardsRepeaterRewardIcon, _randomRareCardsRepeaterRewardIcon,
                    _randomEpicCardsRepeaterRewardIcon, _randomLegendaryCardsRepeaterRewardIcon);
}
