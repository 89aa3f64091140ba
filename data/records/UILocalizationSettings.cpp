/*
 * Looks up localized texts by stored name and builds display strings from them: version labels,
 * names for enum values and random lines. RegisterTypes describes the asset's layout to the field
 * registry, with the three line lists as named fields and the remaining members gathered in one
 * text table. The label and name methods read that table through Get, so a missing entry gives an
 * absent text instead of a failed lookup. Set changes the same table, and later reads see the
 * replacement.
 */
#include "data/records/UILocalizationSettings.h"

#include <exception>
#include <string>

#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataTexts.h"
#include "data/records/EventSkin.h"
#include "engine/Random.h"
#include "engine/SystemExceptions.h"

std::vector<Engine::FieldDescription> UILocalizationSettings::LocalizableStringWrapper::SerialisedFields() {
    // The quoted name is the one stored in the asset, so renaming the C++ member must leave this
    // string unchanged.
    return {Engine::Fields::Field("_value", &LocalizableStringWrapper::_value)};
}

std::vector<Engine::FieldDescription> UILocalizationSettings::RandomLocalizedStringArray::SerialisedFields() {
    return {Engine::Fields::Field("_strings", &RandomLocalizedStringArray::_strings)};
}

std::vector<Engine::FieldDescription> UILocalizationSettings::SerialisedFields() {
    using Self = UILocalizationSettings;
    // Members named here get fields of their own; the registration in RegisterTypes puts the
    // others into _texts. A new member that is not a text therefore has to be listed here.
    return {
        Engine::Fields::Field("_tips", &Self::_tips),
        Engine::Fields::Field("_mapScreenVideoAdsGetLiquorDialog", &Self::_mapScreenVideoAdsGetLiquorDialog),
        Engine::Fields::Field("_mapScreenVideoAdsAwardedLiquorDialog",
                              &Self::_mapScreenVideoAdsAwardedLiquorDialog)};
}

void UILocalizationSettings::RegisterTypes() {
    // The static initialiser runs on the first call only. If a registration throws, the static
    // stays uninitialised and the next call runs the whole block again.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<LocalizableStringWrapper>("UILocalizationSettings.LocalizableStringWrapper",
                                                   LocalizableStringWrapper::SerialisedFields());
        Fields::Register<RandomLocalizedStringArray>("UILocalizationSettings.RandomLocalizedStringArray",
                                                     RandomLocalizedStringArray::SerialisedFields());
        // Every other member of the asset is a text, kept by its stored name.
        Fields::RegisterKeepingOtherMembers<UILocalizationSettings, Engine::Asset, Text>(
            "UILocalizationSettings", SerialisedFields(), &UILocalizationSettings::_texts);
        return true;
    }();
    (void)once;
}

const UILocalizationSettings::Text& UILocalizationSettings::Get(UiTextKey key) const {
    // Static because Get returns a reference, which must outlive the call when the key is missing.
    static const Text absent;
    const auto found = _texts.find(key.field);
    return found != _texts.end() ? found->second : absent;
}

std::optional<std::string> UILocalizationSettings::Get(UiPlainTextKey key) const {
    const Text& text = Get(UiTextKey{key.field});
    // Covers both a key missing from the table and an entry that holds no text, since the lookup
    // above returns a Text either way.
    if (!text.text())
        return std::nullopt;
    return text.GetLocalized();
}

void UILocalizationSettings::Set(UiTextKey key, Text value) {
    // Adds the entry or overwrites it in place. A reference obtained earlier from Get for an
    // existing key stays valid and shows the new text.
    _texts.insert_or_assign(std::string(key.field), std::move(value));
}

std::string UILocalizationSettings::RandomLocalizedStringArray::GetRandomString() const {
    const int32_t count = int32_t(_strings.size());
    if (count == 0)
        return {};
    // Must return before the redraw loop: with one line the only index is 0, so once _lastIndex
    // was 0 the loop could never end.
    if (count == 1)
        return _strings.front().value().GetLocalized();
    int32_t index = Engine::Random::Range(0, count);
    // Redraws until the index differs from the last one. With 3 lines and _lastIndex 1, only 0 or
    // 2 can leave the loop; with 2 lines the picks alternate. The initial -1 matches no index, so
    // the first draw is accepted.
    while (index == _lastIndex)
        index = Engine::Random::Range(0, count);
    _lastIndex = index;
    return _strings[size_t(index)].value().GetLocalized();
}

// --- version labels ---

std::string UILocalizationSettings::FormatClientVersion(BuildEnvironment environment,
                                                        int32_t stageServerIndex,
                                                        const std::string& applicationVersion) const {
    try {
        std::string prefix;
        switch (environment) {
            case BuildEnvironment::Dev:
                prefix = "DEV - ";
                break;
            case BuildEnvironment::Stage:
                // Stage server 2 gives the prefix "STAGE 2 - ".
                prefix = "STAGE " + std::to_string(stageServerIndex) + " - ";
                break;
            case BuildEnvironment::Production:
                break;
        }
        // Production still passes its empty prefix, so the version stays the second format
        // argument in every environment.
        return Get(DataTexts::settingsDialogVersionLabel).FormatLocalized(prefix, applicationVersion);
    } catch (const std::exception&) {
        return applicationVersion;
    }
}

std::string UILocalizationSettings::FormatAssetVersion(const std::string& onlineAssetVersion) const {
    return Get(DataTexts::settingsDialogAssetVersionLabel)
        .FormatLocalized(onlineAssetVersion.empty() ? std::string("LOCAL") : onlineAssetVersion);
}

// The value is worked out before the try block so that the handler can return it bare if
// formatting fails. Production ignores the metadata.
std::string UILocalizationSettings::FormatServerVersion(
    BuildEnvironment environment, const std::optional<std::string>& serverMetadata) const {
    // Before any server metadata arrived the label shows an empty value.
    const std::string value = environment == BuildEnvironment::Production
                                  ? std::string("PROD")
                                  : serverMetadata.value_or(std::string());
    try {
        return Get(DataTexts::settingsDialogServerVersionLabel).FormatLocalized(value);
    } catch (const std::exception&) {
        return value;
    }
}

// --- names ---

std::string UILocalizationSettings::GetCurrencyString(UserDataCurrency currency, UserDataContent contentMode,
                                                      const EventSkin* eventSkin) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return GetAltCurrencyString(currency, eventSkin);
        case UserDataContent::Permanent:
            return GetMainContentCurrencyString(currency);
        default:
            return {};
    }
}

std::string UILocalizationSettings::GetMainContentCurrencyString(UserDataCurrency currency) const {
    switch (currency) {
        case UserDataCurrency::Liquor:
            return Get(DataTexts::currencyLiquors).GetLocalized();
        case UserDataCurrency::ZoltCoins:
            return Get(DataTexts::currencyZoltCoins).GetLocalized();
        default:
            return Get(DataTexts::currencyCash).GetLocalized();
    }
}

std::string UILocalizationSettings::GetAltCurrencyString(UserDataCurrency currency,
                                                         const EventSkin* eventSkin) const {
    if (eventSkin != nullptr) {
        const std::optional<std::string> name = eventSkin->GetLocalizaedAltCurrencyName(currency);
        // A missing or empty skin name falls through to the main content name, as does a null
        // skin.
        if (name && !name->empty())
            return *name;
    }
    return GetMainContentCurrencyString(currency);
}

std::string UILocalizationSettings::GetRarityString(ItemRarity rarity) const {
    switch (rarity) {
        case ItemRarity::Rare:
            return Get(DataTexts::rarityRare).GetLocalized();
        case ItemRarity::Epic:
            return Get(DataTexts::rarityEpic).GetLocalized();
        case ItemRarity::Legendary:
            return Get(DataTexts::rarityLegendary).GetLocalized();
        case ItemRarity::Costume:
            return Get(DataTexts::costumeRarity).GetLocalized();
        // Values without a case of their own, not just the common rarity, get the common name.
        default:
            return Get(DataTexts::rarityCommon).GetLocalized();
    }
}

std::string UILocalizationSettings::GetUpgradableTypeString(UpgradeableType type) const {
    switch (type) {
        case UpgradeableType::Business:
            return Get(DataTexts::itemBusiness).GetLocalized();
        case UpgradeableType::Character:
            return Get(DataTexts::itemCharacter).GetLocalized();
        case UpgradeableType::Costume:
            return Get(DataTexts::itemCostume).GetLocalized();
        case UpgradeableType::Repeater:
            return Get(DataTexts::itemRepeater).GetLocalized();
    }
    // Reached only by a value outside the four cases, such as a number cast to the enum; its
    // numeric value goes into the message.
    throw Engine::NotImplementedException("No name for upgradeable type " + std::to_string(int32_t(type)));
}
