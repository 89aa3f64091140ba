/*
 * Turns the asset references held in an event's theme record into loaded sprites, blueprints and
 * loot types, and picks the icon or card backing that fits a currency or an upgradeable type. The
 * single-asset accessors go through ThemeAsset; the look-ups choose an entry or field first and
 * then call those accessors, so an unset reference comes out of them as a null pointer too. Both
 * Preload methods hand a reference to LoadAsTask, which loads it in a routine rather than at the
 * moment of reading. RegisterEventThemeTypes gives the field lists to the registry after the types
 * they build on.
 */
#include "data/records/EventThemeSettings.h"

#include <string>

#include "core/tasks/TaskManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CoreFieldCodecs.h"
#include "engine/SystemExceptions.h"

// Each list macro is defined in the header, where MOORFIELD_RECORD_MEMBERS takes the same list. A
// field added to the list therefore reaches the class and its description together; neither is
// edited by hand.
MOORFIELD_RECORD_DESCRIBE(EventThemeSettings::ColourPalette, MOORFIELD_EVENT_COLOUR_PALETTE)
MOORFIELD_RECORD_DESCRIBE(EventThemeSettings::CurrencyIcons, MOORFIELD_EVENT_CURRENCY_ICONS)
MOORFIELD_RECORD_DESCRIBE(EventThemeSettings::CurrencyCardBacking, MOORFIELD_EVENT_CURRENCY_CARD_BACKING)
MOORFIELD_RECORD_DESCRIBE(EventThemeSettings, MOORFIELD_EVENT_THEME_SETTINGS)

using Moorfield::Services::AssetManagement::LoadedAsset;
using Sprite = EventThemeSettings::Sprite;
using BlueprintPtr = EventThemeSettings::Blueprint;

namespace {

// A reference with no path names nothing: no load is tried (and nothing logged).
template <class R>
auto ThemeAsset(const R& reference) -> decltype(LoadedAsset(reference)) {
    // The return type is taken from LoadedAsset, so nullptr becomes an empty pointer of that type.
    // A caller sees the same null for an unset reference as for a load that gave nothing.
    return reference.IsAssetPathAssigned() ? LoadedAsset(reference) : nullptr;
}

// Starts the asynchronous load of a reference as a frame-stepped task and waits for it.
template <class R>
Engine::Routine LoadAsTask(R* reference) {
    // Without a path the routine ends here and yields nothing. The coroutine frame holds only the
    // pointer, so the reference it points to must outlive the routine.
    if (reference->IsAssetPathAssigned()) {
        auto task = Moorfield::Core::TaskManager::CreateTask(reference->LoadAsyncRoutine(nullptr));
        // The task is a local of the coroutine, so the frame keeps it across the yield below until
        // the load is over.
        Engine::RoutineHandle loading = task->Start();
        co_yield loading;
    }
}

// A scoped enum has no implicit conversion to a number, hence the cast. The result is the bare
// number, not the enumerator's name, so it also works for values that have no name.
std::string TypeText(UpgradeableType type) {
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

Sprite EventThemeSettings::CurrencyIcons::icon() const {
    return ThemeAsset(_icon);
}
Sprite EventThemeSettings::CurrencyIcons::altIcon() const {
    return ThemeAsset(_altIcon);
}
Sprite EventThemeSettings::CurrencyIcons::crateIcon() const {
    return ThemeAsset(_crateIcon);
}
Sprite EventThemeSettings::CurrencyIcons::promoIcon() const {
    return ThemeAsset(_promoIcon);
}

Sprite EventThemeSettings::CurrencyCardBacking::cardBacking() const {
    return ThemeAsset(_cardBacking);
}
// Returns the started handle at once and does not wait. The routine keeps the address of
// _cardBacking, so this entry must stay where it is until the handle is done; growing or
// reassigning the vector that holds it would leave the pointer dangling.
Engine::RoutineHandle EventThemeSettings::CurrencyCardBacking::Preload() {
    return Moorfield::Core::TaskManager::CreateTask(LoadAsTask(&_cardBacking))->Start();
}

Sprite EventThemeSettings::posterSprite() const {
    return ThemeAsset(_posterSprite);
}
Sprite EventThemeSettings::loadingSpinnerBacking() const {
    return ThemeAsset(_loadingSpinnerBacking);
}
Sprite EventThemeSettings::iconSM() const {
    return ThemeAsset(_iconSM);
}
BlueprintPtr EventThemeSettings::customTopCapBlueprint() const {
    return ThemeAsset(_customTopCapBlueprint);
}
BlueprintPtr EventThemeSettings::customBackgroundBottomCapBlueprint() const {
    return ThemeAsset(_customBottomCapBlueprint);
}
Sprite EventThemeSettings::mainCharacterBG() const {
    return ThemeAsset(_mainCharacterBG);
}
Sprite EventThemeSettings::bottomMapSpriteCabin() const {
    return ThemeAsset(_bottomMapSpriteCabin);
}
Sprite EventThemeSettings::bottomMapSpriteCabinUnderlay() const {
    return ThemeAsset(_bottomMapSpriteCabinUnderlay);
}
Sprite EventThemeSettings::bottomMapSpriteFooter() const {
    return ThemeAsset(_bottomMapSpriteFooter);
}
Sprite EventThemeSettings::bottomMapSpriteOcean() const {
    return ThemeAsset(_bottomMapSpriteOcean);
}
Sprite EventThemeSettings::bottomMapSpriteDock() const {
    return ThemeAsset(_bottomMapSpriteDock);
}
Sprite EventThemeSettings::bottomMapSpriteIsland() const {
    return ThemeAsset(_bottomMapSpriteIsland);
}
Sprite EventThemeSettings::panelSprite() const {
    return ThemeAsset(_panelSprite);
}
Sprite EventThemeSettings::baseThemePanel() const {
    return ThemeAsset(_baseThemeSprite);
}
Sprite EventThemeSettings::cashPerSecSprite() const {
    return ThemeAsset(_cashPerSecSprite);
}
std::shared_ptr<CurrencyLootType> EventThemeSettings::cashLootType() const {
    return ThemeAsset(_cashLootType);
}
std::shared_ptr<CurrencyLootType> EventThemeSettings::liquorLootType() const {
    return ThemeAsset(_liquorLootType);
}
Sprite EventThemeSettings::characterCardBacking() const {
    return ThemeAsset(_characterCardBacking);
}
// Does not fall back to characterCardBacking: a theme that sets only the open backing gives null
// for a locked card.
Sprite EventThemeSettings::characterCardBackingLocked() const {
    return ThemeAsset(_characterCardBackingLocked);
}
Sprite EventThemeSettings::characterCardBackingMini() const {
    return ThemeAsset(_characterCardBackingMini);
}
Sprite EventThemeSettings::businessCardBacking() const {
    return ThemeAsset(_businessCardBacking);
}
Sprite EventThemeSettings::businessCardBackingMini() const {
    return ThemeAsset(_businessCardBackingMini);
}
// A null from here sends GetCardBackingForUpgradeableType on to the permanent game's backing. The
// mini accessor below has no such second source.
Sprite EventThemeSettings::costumeCardBacking() const {
    return ThemeAsset(_costumeCardBacking);
}
Sprite EventThemeSettings::costumeCardBackingMini() const {
    return ThemeAsset(_costumeCardBackingMini);
}
Sprite EventThemeSettings::repeaterCardBacking() const {
    return ThemeAsset(_repeaterCardBacking);
}
Sprite EventThemeSettings::repeaterCardBackingMini() const {
    return ThemeAsset(_repeaterCardBackingMini);
}
Sprite EventThemeSettings::rarityBacking() const {
    return ThemeAsset(_rarityBacking);
}
Sprite EventThemeSettings::cardCorners() const {
    return ThemeAsset(_cardCorners);
}
Sprite EventThemeSettings::videoAdScreen() const {
    return ThemeAsset(_videoAdScreen);
}
BlueprintPtr EventThemeSettings::leaderboardBackgroundBlueprint() const {
    return ThemeAsset(_leaderboardBackgroundBlueprint);
}

namespace {

// Scans in list order and calls pick on the first match alone, so the icons of other entries are
// not loaded by the search. The first match also ends it when its icon is unset: with two Cash
// entries, the first lacking an altIcon and the second having one, the alternative icon of Cash is
// null.
template <class Pick>
Sprite FirstIcon(const std::vector<EventThemeSettings::CurrencyIcons>& icons, UserDataCurrency currency,
                 Pick pick) {
    for (const EventThemeSettings::CurrencyIcons& entry : icons)
        if (entry.currency() == currency)
            return pick(entry);
    return nullptr;
}

}  // namespace

Sprite EventThemeSettings::GetCurrencySpriteFromCurrency(UserDataCurrency currency) const {
    return FirstIcon(_currencyIcons, currency, [](const CurrencyIcons& e) { return e.icon(); });
}
// The header's goalIcon comes through here with Cash, so a change to this look-up changes the
// goal's icon as well.
Sprite EventThemeSettings::GetAltCurrencySpriteFromCurrency(UserDataCurrency currency) const {
    return FirstIcon(_currencyIcons, currency, [](const CurrencyIcons& e) { return e.altIcon(); });
}
Sprite EventThemeSettings::GetCrateCurrencySpriteFromCurrency(UserDataCurrency currency) const {
    return FirstIcon(_currencyIcons, currency, [](const CurrencyIcons& e) { return e.crateIcon(); });
}
Sprite EventThemeSettings::GetPromoCurrencySpriteFromCurrency(UserDataCurrency currency) const {
    return FirstIcon(_currencyIcons, currency, [](const CurrencyIcons& e) { return e.promoIcon(); });
}

// Follows the rule of FirstIcon on a separate list: a currency may have icons and no backing, or
// the reverse.
Sprite EventThemeSettings::GetCurrencyBacking(UserDataCurrency currency) const {
    for (const CurrencyCardBacking& entry : _currencyCardBackings)
        if (entry.currency() == currency)
            return entry.cardBacking();
    return nullptr;
}

std::vector<std::shared_ptr<StoreLiquorCardData>> EventThemeSettings::GetStoreLiquorCards() const {
    std::vector<std::shared_ptr<StoreLiquorCardData>> cards;
    cards.reserve(_liquorCards.size());
    // References that load nothing are skipped, so positions in the result need not match those in
    // _liquorCards: five references of which two give null make a list of three. The reserve above
    // is thus an upper limit.
    for (const auto& reference : _liquorCards)
        if (auto card = LoadedAsset(reference))
            cards.push_back(std::move(card));
    return cards;
}

Sprite EventThemeSettings::GetCardBackingForUpgradeableType(UpgradeableType type, ItemRarity rarity,
                                                            const CoreConfigurationData* permanent) const {
    // The switch has no default, so a value that matches no case drops to the throw below, and
    // compilers that check enum switches can point out a newly added type. Business and Repeater
    // ignore the rarity.
    switch (type) {
        case UpgradeableType::Business:
            return businessCardBacking();
        case UpgradeableType::Character:
            return rarity == ItemRarity::None ? characterCardBackingLocked() : characterCardBacking();
        case UpgradeableType::Costume:
            // Tests the loaded sprite, not the path, so a reference that is set but loads nothing
            // also goes on to the fallback. When the theme has its own backing, permanent is never
            // touched.
            if (Sprite own = costumeCardBacking())
                return own;
            return permanent != nullptr
                       ? permanent->GetPermanentModeCardBackingForRarity(UpgradeableType::Costume, rarity)
                       : nullptr;
        case UpgradeableType::Repeater:
            return repeaterCardBacking();
    }
    // Reached only by a value without a case; a type numbered 99, say, ends the message with "99".
    throw Engine::NotImplementedException("EventThemeSettings: no card backing for upgradeable type " +
                                          TypeText(type));
}

// Takes no rarity, so locked and open character cards share one small backing.
Sprite EventThemeSettings::GetCardBackingMiniForUpgradeableType(UpgradeableType type) const {
    switch (type) {
        case UpgradeableType::Business:
            return businessCardBackingMini();
        case UpgradeableType::Character:
            return characterCardBackingMini();
        case UpgradeableType::Costume:
            return costumeCardBackingMini();
        case UpgradeableType::Repeater:
            return repeaterCardBackingMini();
    }
    throw Engine::NotImplementedException("EventThemeSettings: no small card backing for upgradeable type " +
                                          TypeText(type));
}

// A coroutine that uses this and the address of _panelSprite, so the theme must stay alive until
// it finishes. Unlike CurrencyCardBacking::Preload, it returns a routine for the caller to run,
// not a started handle.
Engine::Routine EventThemeSettings::Preload() {
    auto task = Moorfield::Core::TaskManager::CreateTask(LoadAsTask(&_panelSprite));
    Engine::RoutineHandle loading = task->Start();
    co_yield loading;
}

void RegisterEventThemeTypes() {
    // The static's initialiser runs the block on the first call and later calls skip it. If the
    // block throws, the static stays unset and the next call runs it from the start. Nothing
    // called inside may call RegisterEventThemeTypes again, since re-entering the initialisation
    // of a static is undefined behaviour.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        CoreConfigurationData::RegisterTypes();
        // The reference type of _cashLootType and _liquorLootType, registered by name before the
        // theme that has these fields.
        Moorfield::Services::AssetManagement::RegisterReferenceType<
            Moorfield::Services::AssetManagement::AssetReferenceCurrencyLootType>(
            "AssetReferenceCurrencyLootType");
        Fields::Register<EventThemeSettings::ColourPalette>(
            "EventThemeSettings.ColourPalette", EventThemeSettings::ColourPalette::SerialisedFields());
        Fields::Register<EventThemeSettings::CurrencyIcons>(
            "EventThemeSettings.CurrencyIcons", EventThemeSettings::CurrencyIcons::SerialisedFields());
        Fields::Register<EventThemeSettings::CurrencyCardBacking>(
            "EventThemeSettings.CurrencyCardBacking",
            EventThemeSettings::CurrencyCardBacking::SerialisedFields());
        // Comes after its three nested records, which are field or element types here.
        // Engine::Asset is named as the base because the theme derives from it, while the parts
        // are plain records.
        Fields::Register<EventThemeSettings, Engine::Asset>("EventThemeSettings",
                                                            EventThemeSettings::SerialisedFields());
        return true;
    }();
    (void)once;
}
