// The core configuration's presentation look-ups: images and currency names,
// most of them forwarded to the art configuration, by the content mode the
// caller gives.

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Debug.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/DataTexts.h"
#include "data/records/EventSkin.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/SystemExceptions.h"

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Moorfield::Services::AssetManagement::AssetReferenceSprite;
using Moorfield::Services::AssetManagement::LoadedAsset;
using Sprite = CoreConfigurationData::Sprite;

namespace {

// Turns the pointer an accessor gives into an image. The accessors return null when there is no
// art configuration, and that null becomes a null image here, so callers can pass an accessor's
// result straight in without a check of their own.
Sprite Image(const AssetReferenceSprite* reference) {
    return reference != nullptr ? LoadedAsset(*reference) : nullptr;
}

// Takes the text by value, so the upper-casing works on a copy and the caller's string stays as it
// was. An empty text comes back empty.
std::string Upper(std::string text) {
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF, which bytes above 127 would become where char is signed. The change is made byte
    // by byte, so the length never changes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

}  // namespace

// Defines an accessor that returns the address of the art configuration's data member of the same
// name, or null when there is no art configuration. The result points into that record and is no
// copy. The settings variant further down differs in one point: it takes the address of what a
// call returns, so the function called there has to return a reference.
#define MOORFIELD_CORE_FORWARD(Type, name)                                  \
    const Type* CoreConfigurationData::name() const {                       \
        std::shared_ptr<ArtConfigurationData> art = artConfigurationData(); \
        return art != nullptr ? &art->name : nullptr;                       \
    }
// The list macros hand over a name alone, so these two wrappers fix the type for them. The type
// must match the member's own type in ArtConfigurationData, or the returned address does not
// convert and the build fails.
#define MOORFIELD_CORE_FORWARD_BLUEPRINT(name) MOORFIELD_CORE_FORWARD(AssetReferenceBlueprint, name)
#define MOORFIELD_CORE_FORWARD_SPRITE(name) MOORFIELD_CORE_FORWARD(AssetReferenceSprite, name)
// A name added to one of these lists gets its accessor body here, and ArtConfigurationData must
// then have a data member of exactly that name.
MOORFIELD_CORE_FORWARDED_BLUEPRINTS(MOORFIELD_CORE_FORWARD_BLUEPRINT)
MOORFIELD_CORE_FORWARDED_SPRITES(MOORFIELD_CORE_FORWARD_SPRITE)
#undef MOORFIELD_CORE_FORWARD_BLUEPRINT
#undef MOORFIELD_CORE_FORWARD_SPRITE
#undef MOORFIELD_CORE_FORWARD

#define MOORFIELD_CORE_FORWARD_SETTINGS(Type, name)                         \
    const Type* CoreConfigurationData::name() const {                       \
        std::shared_ptr<ArtConfigurationData> art = artConfigurationData(); \
        return art != nullptr ? &art->name() : nullptr;                     \
    }
MOORFIELD_CORE_FORWARD_SETTINGS(std::vector<RaritySettings>, characterRaritySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(std::vector<RaritySettings>, repeaterRaritySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(std::vector<RaritySettings>, costumeRaritySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(RaritySettings, businessRaritySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(RaritySettings, shardRaritySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(CurrencySettings, zoltcoinCurrencySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(CurrencySettings, liquorCurrencySettings)
MOORFIELD_CORE_FORWARD_SETTINGS(CurrencySettings, cashCurrencySettings)
#undef MOORFIELD_CORE_FORWARD_SETTINGS

Sprite CoreConfigurationData::characterUnlockCardBacking() const {
    // Written out by hand because it returns the image itself and not an address inside the art
    // configuration. The local shared pointer keeps the configuration alive during the call.
    std::shared_ptr<ArtConfigurationData> art = artConfigurationData();
    return art != nullptr ? art->characterUnlockCardBacking() : nullptr;
}

// Picks the image in two steps: the chest art chooses a pair of icons, then closed chooses within
// the pair. Gold with closed false, for example, gives goldCrateOpenedIcon(). A chest art without
// a case gives null and logs nothing.
Sprite CoreConfigurationData::GetChestIconForType(CrateDialogChestArt chestArt, bool closed) const {
    switch (chestArt) {
        case CrateDialogChestArt::Bronze:
            return Image(closed ? bronzeCrateClosedIcon() : bronzeCrateOpenedIcon());
        case CrateDialogChestArt::Silver:
            return Image(closed ? silverCrateClosedIcon() : silverCrateOpenedIcon());
        case CrateDialogChestArt::Gold:
            return Image(closed ? goldCrateClosedIcon() : goldCrateOpenedIcon());
        case CrateDialogChestArt::Timed:
            return Image(closed ? timerCrateClosedIcon() : timerCrateOpenenIcon());
        case CrateDialogChestArt::Legendary:
            return Image(closed ? legendaryCrateClosedIcon() : legendaryCrateOpenedIcon());
        case CrateDialogChestArt::Promo:
            return Image(closed ? promoCrateClosedIcon() : promoCrateOpenedIcon());
        default:
            return nullptr;
    }
}

// Tries the event's own name for the currency first, then the localized text, then the enum
// member's name, and returns the result in upper case. An event name of "Tokens" for Cash comes
// back as "TOKENS". Outside TimeLimitedEvent the skin is ignored, even when one is given.
std::string CoreConfigurationData::GetCurrencyNameFromCurrency(UserDataCurrency currency,
                                                               UserDataContent contentMode,
                                                               const EventSkin* eventSkin,
                                                               const UILocalizationSettings* texts) const {
    std::string name;
    if (contentMode == UserDataContent::TimeLimitedEvent && eventSkin != nullptr)
        if (const EventSkin::AltCurrencyData* alternative = eventSkin->GetAlternativeCurrency(currency))
            name = alternative->name();
    // The name is still empty in four cases: the mode is not the event one, there is no skin, the
    // skin has no alternative for this currency, or the alternative's name is itself empty. All
    // four go on to the ordinary name.
    if (name.empty()) {
        switch (currency) {
            case UserDataCurrency::Liquor:
                // Without texts the name stays empty and the caller gets an empty string. The enum
                // member's name is not used as a substitute for these three currencies.
                name =
                    texts != nullptr ? texts->Get(DataTexts::currencyLiquors).GetLocalized() : std::string();
                break;
            case UserDataCurrency::ZoltCoins:
                name = texts != nullptr ? texts->Get(DataTexts::currencyZoltCoins).GetLocalized()
                                        : std::string();
                break;
            case UserDataCurrency::Cash:
                name = texts != nullptr ? texts->Get(DataTexts::currencyCash).GetLocalized() : std::string();
                break;
            default:
                // Currencies with no localized text here, USD among them, fall back to their enum
                // member's name. The null test matters because building a std::string from a null
                // pointer is undefined. A value without a member name gives an empty string.
                if (const char* member = CurrencyMemberName(currency))
                    return Upper(member);
                return std::string();
        }
    }
    // Reached by event names and localized names alike, so both follow the same upper-case rule.
    return Upper(name);
}

namespace {

// Shared by the normal and the alternative currency look-up in permanent mode. It first finds the
// currency's settings, then lets the flag choose between icon() and altIcon(), so a new currency
// needs its case only here to serve both.
Sprite PermanentCurrencyImage(const CoreConfigurationData& config, UserDataCurrency currency,
                              bool alternative) {
    const CurrencySettings* settings = nullptr;
    switch (currency) {
        case UserDataCurrency::Cash:
            settings = config.cashCurrencySettings();
            break;
        case UserDataCurrency::ZoltCoins:
            settings = config.zoltcoinCurrencySettings();
            break;
        case UserDataCurrency::Liquor:
            settings = config.liquorCurrencySettings();
            break;
        // USD has a case of its own so that it gives null quietly. Without it, each request for a
        // USD image would reach the default branch and log an error.
        case UserDataCurrency::USD:
            return nullptr;
        default:
            Moorfield::Core::Debug::LogError("Does Not Support This Type Of Currency");
            return nullptr;
    }
    // The currency is a supported one at this point, so null settings mean that there is no art
    // configuration. That gives null without a log entry.
    if (settings == nullptr)
        return nullptr;
    return alternative ? settings->altIcon() : settings->icon();
}

}  // namespace

// The content mode alone decides the source. In event mode a missing theme gives null and does not
// fall back to the permanent image, unlike GetCurrencyNameFromCurrency, which falls back to the
// ordinary name.
Sprite CoreConfigurationData::GetCurrencySpriteFromCurrency(UserDataCurrency currency,
                                                            UserDataContent contentMode,
                                                            const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventTheme != nullptr ? eventTheme->GetCurrencySpriteFromCurrency(currency) : nullptr;
        case UserDataContent::Permanent:
            return PermanentCurrencyImage(*this, currency, false);
        default:
            return nullptr;
    }
}

// Follows the same routes as GetCurrencySpriteFromCurrency but asks for the alternative icon. A
// change to how one of them treats a mode usually belongs in the other too.
Sprite CoreConfigurationData::GetAltCurrencySpriteFromCurrency(UserDataCurrency currency,
                                                               UserDataContent contentMode,
                                                               const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventTheme != nullptr ? eventTheme->GetAltCurrencySpriteFromCurrency(currency) : nullptr;
        case UserDataContent::Permanent:
            return PermanentCurrencyImage(*this, currency, true);
        default:
            return nullptr;
    }
}

// Two of the influences have a fixed icon, while One depends on the business. Callers must be
// ready for an exception as well as for null, since an influence without a case throws.
Sprite CoreConfigurationData::GetInfluenceIcon(BusinessInfluence influence, const BusinessData* businessData,
                                               const IBusinessSkin* businessSkin) const {
    switch (influence) {
        case BusinessInfluence::All:
            return Image(allBusinessesIconLarge());
        case BusinessInfluence::One:
            // businessData is only tested for null here and the icon comes from the skin. A null
            // business is logged as an error, while a business without a skin gives null silently.
            if (businessData == nullptr) {
                Moorfield::Core::Debug::LogError(
                    "Cannot retrieve a business influence icon for a null BusinessData reference.");
                return nullptr;
            }
            return businessSkin != nullptr ? businessSkin->iconSprite() : nullptr;
        case BusinessInfluence::TapPower:
            return Image(tapPowerPerkIcon());
        default:
            // The influence is cast to a number because an enum class has no conversion to text.
            // The message therefore shows the raw value, which also identifies values that have no
            // enum member.
            throw Engine::NotImplementedException("No influence icon for influence " +
                                                  std::to_string(int32_t(influence)));
    }
}

// Only Payout depends on the currency, the content mode and the theme, and it can give null for
// the reasons GetCurrencySpriteFromCurrency does. The other perks show the same icon in every
// mode.
Sprite CoreConfigurationData::GetIconBasedOnUpgradePerkType(UpgradePerkType perkType,
                                                            UserDataCurrency currency,
                                                            UserDataContent contentMode,
                                                            const EventThemeSettings* eventTheme) const {
    switch (perkType) {
        case UpgradePerkType::Payout:
            return GetCurrencySpriteFromCurrency(currency, contentMode, eventTheme);
        case UpgradePerkType::TimerReduction:
            return Image(timerReductionPerkIcon());
        case UpgradePerkType::Discount:
            return Image(discountPerkIcon());
        case UpgradePerkType::TapPower:
            return Image(tapPowerPerkIcon());
        default:
            return nullptr;
    }
}

// Finds the settings behind the rarity-based backings. Null means that there is no art
// configuration or that the list has no entry for the rarity. A type without a case throws
// instead, so every caller that passes a type through unchecked can throw too.
const RaritySettings* CoreConfigurationData::RaritySettingsFor(UpgradeableType type,
                                                               ItemRarity rarity) const {
    const std::vector<RaritySettings>* list = nullptr;
    switch (type) {
        case UpgradeableType::Business:
            // Businesses have a single settings object and no list, so the rarity is ignored:
            // Common and Legendary give the same result.
            return businessRaritySettings();
        case UpgradeableType::Character:
            list = characterRaritySettings();
            break;
        case UpgradeableType::Costume:
            list = costumeRaritySettings();
            break;
        case UpgradeableType::Repeater:
            list = repeaterRaritySettings();
            break;
        default:
            throw Engine::NotImplementedException("No rarity settings for upgradeable type " +
                                                  std::to_string(int32_t(type)));
    }
    if (list == nullptr)
        return nullptr;
    // The first entry with the rarity wins. With entries Common, Rare, Rare, a request for Rare
    // returns the second entry and the third is never reached. The result points into the list, so
    // it stays valid only as long as the list is neither changed nor destroyed.
    for (const RaritySettings& settings : *list)
        if (settings.rarity() == rarity)
            return &settings;
    return nullptr;
}

// There is no content mode to choose by, so this reads the art configuration's settings in every
// case. A rarity without an entry gives null.
Sprite CoreConfigurationData::GetPanelBackingForRarity(UpgradeableType type, ItemRarity rarity) const {
    const RaritySettings* settings = RaritySettingsFor(type, rarity);
    return settings != nullptr ? settings->panelBackingSprite() : nullptr;
}

Sprite CoreConfigurationData::GetPermanentModeCardBackingForRarity(UpgradeableType type,
                                                                   ItemRarity rarity) const {
    const RaritySettings* settings = RaritySettingsFor(type, rarity);
    return settings != nullptr ? settings->cardBackingSprite() : nullptr;
}

Sprite CoreConfigurationData::GetPermanentModeCardBackingMiniForRarity(UpgradeableType type,
                                                                       ItemRarity rarity) const {
    const RaritySettings* settings = RaritySettingsFor(type, rarity);
    return settings != nullptr ? settings->cardBackingSpriteMini() : nullptr;
}

// In event mode the theme decides and receives this configuration along with the type and rarity.
// In permanent mode the rarity settings decide, and only there does this code itself throw for an
// unsupported type.
Sprite CoreConfigurationData::GetCardBackingForRarity(UpgradeableType type, ItemRarity rarity,
                                                      UserDataContent contentMode,
                                                      const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventTheme != nullptr ? eventTheme->GetCardBackingForUpgradeableType(type, rarity, this)
                                         : nullptr;
        case UserDataContent::Permanent:
            return GetPermanentModeCardBackingForRarity(type, rarity);
        default:
            return nullptr;
    }
}

Sprite CoreConfigurationData::GetCardBackingMiniForRarity(UpgradeableType type, ItemRarity rarity,
                                                          UserDataContent contentMode,
                                                          const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            // The theme's mini backing is asked for by type alone, so in event mode the rarity has
            // no effect on the result. The full-size look-up does pass the rarity on.
            return eventTheme != nullptr ? eventTheme->GetCardBackingMiniForUpgradeableType(type) : nullptr;
        case UserDataContent::Permanent:
            return GetPermanentModeCardBackingMiniForRarity(type, rarity);
        default:
            return nullptr;
    }
}

// Reads the Legendary entry of the repeater list, not shardRaritySettings(), which
// CrateItemBacking uses for shard items. A change to one source does not show in the other.
Sprite CoreConfigurationData::GetCardBackingForShards() const {
    return GetPermanentModeCardBackingForRarity(UpgradeableType::Repeater, ItemRarity::Legendary);
}

namespace {

// Store and goal crates of the same grade share a rarity: StoreGold and GoalGold both give Epic.
// Every crate type not listed counts as Common, so a new type gets the Common backing until it has
// a case here.
ItemRarity RarityOfCrate(CrateType crateType) {
    switch (crateType) {
        case CrateType::StoreSilver:
        case CrateType::GoalSilver:
            return ItemRarity::Rare;
        case CrateType::StoreGold:
        case CrateType::GoalGold:
            return ItemRarity::Epic;
        case CrateType::StoreLegendary:
        case CrateType::GoalLegendary:
            return ItemRarity::Legendary;
        default:
            return ItemRarity::Common;
    }
}

}  // namespace

// Goes by the crate's grade and not by a character. GoalSilver, for example, becomes Rare, and the
// Rare entry of the character list supplies the backing. The result is null when that list has no
// such entry.
Sprite CoreConfigurationData::GetCharacterCardBackingForCrateType(CrateType crateType) const {
    return GetPermanentModeCardBackingForRarity(UpgradeableType::Character, RarityOfCrate(crateType));
}

Sprite CoreConfigurationData::GetCharacterCardBackingMiniForCrateType(CrateType crateType) const {
    return GetPermanentModeCardBackingMiniForRarity(UpgradeableType::Character, RarityOfCrate(crateType));
}

// Reads the single business settings directly, which gives the same result as
// GetPanelBackingForRarity for a business with any rarity.
Sprite CoreConfigurationData::GetPanelBackingForBusinesses() const {
    const RaritySettings* settings = businessRaritySettings();
    return settings != nullptr ? settings->panelBackingSprite() : nullptr;
}

// The event theme has one backing for all businesses, and so does permanent mode, which is why no
// rarity is taken here.
Sprite CoreConfigurationData::GetCardBackingForBusinesses(UserDataContent contentMode,
                                                          const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventTheme != nullptr ? eventTheme->businessCardBacking() : nullptr;
        case UserDataContent::Permanent: {
            const RaritySettings* settings = businessRaritySettings();
            return settings != nullptr ? settings->cardBackingSprite() : nullptr;
        }
        default:
            return nullptr;
    }
}

Sprite CoreConfigurationData::GetCardBackingMiniForBusinesses(UserDataContent contentMode,
                                                              const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventTheme != nullptr ? eventTheme->businessCardBackingMini() : nullptr;
        case UserDataContent::Permanent: {
            const RaritySettings* settings = businessRaritySettings();
            return settings != nullptr ? settings->cardBackingSpriteMini() : nullptr;
        }
        default:
            return nullptr;
    }
}

Sprite CoreConfigurationData::GetCardBackingForCurrency(UserDataCurrency currency,
                                                        UserDataContent contentMode,
                                                        const EventThemeSettings* eventTheme) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return eventTheme != nullptr ? eventTheme->GetCurrencyBacking(currency) : nullptr;
        case UserDataContent::Permanent: {
            // Stays null for a currency that matches none of the three branches, so USD gives a
            // null image here without a log entry.
            const CurrencySettings* settings = nullptr;
            if (currency == UserDataCurrency::Liquor)
                settings = liquorCurrencySettings();
            else if (currency == UserDataCurrency::ZoltCoins)
                settings = zoltcoinCurrencySettings();
            else if (currency == UserDataCurrency::Cash)
                settings = cashCurrencySettings();
            return settings != nullptr ? settings->cardBackingSprite() : nullptr;
        }
        default:
            return nullptr;
    }
}

// Does the work for both the full-size and the mini look-up, with mini choosing the size at the
// last step. Currency and shard items always use the art configuration's settings, whatever the
// mode. Only cards and unlocks take the content mode and the theme into account.
Sprite CoreConfigurationData::CrateItemBacking(const CrateItemDataBase* item, UserDataContent contentMode,
                                               const EventThemeSettings* eventTheme, bool mini) const {
    if (item == nullptr)
        return nullptr;
    auto currencyBacking = [mini](const CurrencySettings* settings) -> Sprite {
        if (settings == nullptr)
            return nullptr;
        return mini ? settings->cardBackingSpriteMini() : settings->cardBackingSprite();
    };
    // Captures by reference, which is fine because the lambda is only called before this method
    // returns. The content mode is applied inside the two methods it calls, so a null theme in
    // event mode gives null here too.
    auto byRarity = [&](UpgradeableType type, ItemRarity rarity) {
        return mini ? GetCardBackingMiniForRarity(type, rarity, contentMode, eventTheme)
                    : GetCardBackingForRarity(type, rarity, contentMode, eventTheme);
    };
    switch (item->GetCrateContentType()) {
        case CrateContentType::Cash:
            return currencyBacking(cashCurrencySettings());
        case CrateContentType::ZoltCoins:
            return currencyBacking(zoltcoinCurrencySettings());
        case CrateContentType::Liquors:
            return currencyBacking(liquorCurrencySettings());
        case CrateContentType::Shard: {
            const RaritySettings* shards = shardRaritySettings();
            if (shards == nullptr)
                return nullptr;
            return mini ? shards->cardBackingSpriteMini() : shards->cardBackingSprite();
        }
        case CrateContentType::Card: {
            // The content type is what the item reports about itself, so the cast checks its
            // actual class. An item that reports Card but is not a CardCrateItemData gives null,
            // as does a card without an asset.
            const auto* card = dynamic_cast<const CardCrateItemData*>(item);
            const IProgressData* data = card != nullptr ? card->asset() : nullptr;
            if (data == nullptr)
                return nullptr;
            const UpgradeableType type = data->GetAssociatedUpgradeableType();
            // Lets through just the four types that RaritySettingsFor can handle. Any other type
            // drops out of the switch to the null below, where passing it on would throw in
            // permanent mode.
            switch (type) {
                case UpgradeableType::Business:
                case UpgradeableType::Character:
                case UpgradeableType::Costume:
                case UpgradeableType::Repeater:
                    return byRarity(type, data->GetRarity());
            }
            return nullptr;
        }
        // An unlock reads the rarity of the character, costume or repeater it unlocks.
        case CrateContentType::Character:
        case CrateContentType::Costume:
        case CrateContentType::Repeater: {
            // Unlike a card, an unlock gives its data through the base class, so no cast is
            // needed.
            const IProgressData* data = item->GetProgressData();
            if (data == nullptr)
                return nullptr;
            // The type follows from the content type and is not read from the data. Only three
            // content types reach this line, so the last branch can only mean Repeater. A Costume
            // unlock of Epic rarity in permanent mode thus reads the Epic entry of the costume
            // list.
            const UpgradeableType type =
                item->GetCrateContentType() == CrateContentType::Character ? UpgradeableType::Character
                : item->GetCrateContentType() == CrateContentType::Costume ? UpgradeableType::Costume
                                                                           : UpgradeableType::Repeater;
            return byRarity(type, data->GetRarity());
        }
        default:
            return nullptr;
    }
}

Sprite CoreConfigurationData::GetCardBackingForCrateItemData(const CrateItemDataBase* item,
                                                             UserDataContent contentMode,
                                                             const EventThemeSettings* eventTheme) const {
    return CrateItemBacking(item, contentMode, eventTheme, false);
}

// Differs from the full-size look-up only in the flag, so null items and unknown content types
// give null in both.
Sprite CoreConfigurationData::GetCardBackingMiniForCrateItemData(const CrateItemDataBase* item,
                                                                 UserDataContent contentMode,
                                                                 const EventThemeSettings* eventTheme) const {
    return CrateItemBacking(item, contentMode, eventTheme, true);
}
