#include "data/records/UILocalizationSettings.h"

#include <exception>
#include <string>

#include "data/records/CoreFieldCodecs.h"
#include "data/records/EventSkin.h"
#include "engine/Random.h"
#include "engine/SystemExceptions.h"

std::vector<Engine::FieldDescription> UILocalizationSettings::LocalizableStringWrapper::SerialisedFields() {
    return {Engine::Fields::Field("_value", &LocalizableStringWrapper::_value)};
}

std::vector<Engine::FieldDescription> UILocalizationSettings::RandomLocalizedStringArray::SerialisedFields() {
    return {Engine::Fields::Field("_strings", &RandomLocalizedStringArray::_strings)};
}

std::vector<Engine::FieldDescription> UILocalizationSettings::SerialisedFields() {
    using Self = UILocalizationSettings;
#define MOORFIELD_UI_SECTION(heading)
#define MOORFIELD_UI_DESCRIBE_TEXT(property, field) Engine::Fields::Field<Self, Text>(#field, &Self::field),
#define MOORFIELD_UI_DESCRIBE_LIST(field) \
    Engine::Fields::Field<Self, RandomLocalizedStringArray>(#field, &Self::field),
    return {MOORFIELD_UI_TEXTS(MOORFIELD_UI_SECTION, MOORFIELD_UI_DESCRIBE_TEXT, MOORFIELD_UI_DESCRIBE_TEXT,
                               MOORFIELD_UI_DESCRIBE_LIST)};
#undef MOORFIELD_UI_SECTION
#undef MOORFIELD_UI_DESCRIBE_TEXT
#undef MOORFIELD_UI_DESCRIBE_LIST
}

void UILocalizationSettings::RegisterTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<LocalizableStringWrapper>("UILocalizationSettings.LocalizableStringWrapper",
                                                   LocalizableStringWrapper::SerialisedFields());
        Fields::Register<RandomLocalizedStringArray>("UILocalizationSettings.RandomLocalizedStringArray",
                                                     RandomLocalizedStringArray::SerialisedFields());
        Fields::Register<UILocalizationSettings, Engine::Asset>("UILocalizationSettings", SerialisedFields());
        return true;
    }();
    (void)once;
}

#define MOORFIELD_UI_SECTION(heading)
#define MOORFIELD_UI_TEXT(property, field)
#define MOORFIELD_UI_PLAIN(property, field)                               \
    std::optional<std::string> UILocalizationSettings::property() const { \
        if (!field.text())                                                \
            return std::nullopt;                                          \
        return field.GetLocalized();                                      \
    }
#define MOORFIELD_UI_LIST(field)
MOORFIELD_UI_TEXTS(MOORFIELD_UI_SECTION, MOORFIELD_UI_TEXT, MOORFIELD_UI_PLAIN, MOORFIELD_UI_LIST)
#undef MOORFIELD_UI_SECTION
#undef MOORFIELD_UI_TEXT
#undef MOORFIELD_UI_PLAIN
#undef MOORFIELD_UI_LIST

std::string UILocalizationSettings::RandomLocalizedStringArray::GetRandomString() const {
    const int32_t count = int32_t(_strings.size());
    if (count == 0)
        return {};
    if (count == 1)
        return _strings.front().value().GetLocalized();
    int32_t index = Engine::Random::Range(0, count);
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
                prefix = "STAGE " + std::to_string(stageServerIndex) + " - ";
                break;
            case BuildEnvironment::Production:
                break;
        }
        return _settingsDialogVersionLabel.FormatLocalized(prefix, applicationVersion);
    } catch (const std::exception&) {
        return applicationVersion;
    }
}

std::string UILocalizationSettings::FormatAssetVersion(const std::string& onlineAssetVersion) const {
    return _settingsDialogAssetVersionLabel.FormatLocalized(onlineAssetVersion.empty() ? std::string("LOCAL")
                                                                                       : onlineAssetVersion);
}

std::string UILocalizationSettings::FormatServerVersion(
    BuildEnvironment environment, const std::optional<std::string>& serverMetadata) const {
    // Before any server metadata arrived the label shows an empty value.
    const std::string value = environment == BuildEnvironment::Production
                                  ? std::string("PROD")
                                  : serverMetadata.value_or(std::string());
    try {
        return _settingsDialogServerVersionLabel.FormatLocalized(value);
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
            return _currencyLiquors.GetLocalized();
        case UserDataCurrency::ZoltCoins:
            return _currencyZoltCoins.GetLocalized();
        default:
            return _currencyCash.GetLocalized();
    }
}

std::string UILocalizationSettings::GetAltCurrencyString(UserDataCurrency currency,
                                                         const EventSkin* eventSkin) const {
    if (eventSkin != nullptr) {
        const std::optional<std::string> name = eventSkin->GetLocalizaedAltCurrencyName(currency);
        if (name && !name->empty())
            return *name;
    }
    return GetMainContentCurrencyString(currency);
}

std::string UILocalizationSettings::GetRarityString(ItemRarity rarity) const {
    switch (rarity) {
        case ItemRarity::Rare:
            return _rarityRare.GetLocalized();
        case ItemRarity::Epic:
            return _rarityEpic.GetLocalized();
        case ItemRarity::Legendary:
            return _rarityLegendary.GetLocalized();
        case ItemRarity::Costume:
            return _costumeRarity.GetLocalized();
        default:
            return _rarityCommon.GetLocalized();
    }
}

std::string UILocalizationSettings::GetUpgradableTypeString(UpgradeableType type) const {
    switch (type) {
        case UpgradeableType::Business:
            return _itemBusiness.GetLocalized();
        case UpgradeableType::Character:
            return _itemCharacter.GetLocalized();
        case UpgradeableType::Costume:
            return _itemCostume.GetLocalized();
        case UpgradeableType::Repeater:
            return _itemRepeater.GetLocalized();
    }
    throw Engine::NotImplementedException("No name for upgradeable type " + std::to_string(int32_t(type)));
}
