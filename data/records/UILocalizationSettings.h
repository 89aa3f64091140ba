#pragma once
// The UI text settings ("UILocalizationSettings.asset"): the fixed texts of the
// game's screens and dialogs that no feature's own design data holds (489
// localizable texts and three lists of alternative lines), and what the asset
// computes from them: the version labels of the settings dialog, currency,
// rarity and kind names, and a random line of a list that never repeats the
// previous pick.
//
// The texts are listed once, in data/UILocalizationTexts.h; each is a field
// "_" + its property name with a lower-case first letter (with three named
// exceptions) and a property that returns it.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "data/records/UILocalizationTexts.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

class EventSkin;

class UILocalizationSettings : public Engine::Asset {
public:
    using Text = Moorfield::Services::Localization::LocalizableString;

    class LocalizableStringWrapper : public Engine::Record {
    public:
        LocalizableStringWrapper() = default;
        explicit LocalizableStringWrapper(Text value) : _value(std::move(value)) {}
        const Text& value() const { return _value; }
        static std::vector<Engine::FieldDescription> SerialisedFields();

    private:
        Text _value;
    };

    class RandomLocalizedStringArray : public Engine::Record {
    public:
        RandomLocalizedStringArray() = default;
        explicit RandomLocalizedStringArray(std::vector<LocalizableStringWrapper> strings)
            : _strings(std::move(strings)) {}
        // A random line, never the previous pick of this list; "" for an empty
        // list, the only line of a list of one.
        std::string GetRandomString() const;
        int32_t lastIndex() const { return _lastIndex; }
        const std::vector<LocalizableStringWrapper>& strings() const { return _strings; }
        static std::vector<Engine::FieldDescription> SerialisedFields();

    private:
        std::vector<LocalizableStringWrapper> _strings;
        // Run-time state of the loaded asset, never stored.
        mutable int32_t _lastIndex = -1;
    };

    // The environment prefix of the client version label.
    enum class BuildEnvironment { Dev, Stage, Production };

#define MOORFIELD_UI_SECTION(heading)
#define MOORFIELD_UI_TEXT_PROPERTY(property, field) \
    const Text& property() const {                  \
        return field;                               \
    }
#define MOORFIELD_UI_PLAIN_PROPERTY(property, field) std::optional<std::string> property() const;
#define MOORFIELD_UI_RANDOM_LIST(field)
    MOORFIELD_UI_TEXTS(MOORFIELD_UI_SECTION, MOORFIELD_UI_TEXT_PROPERTY, MOORFIELD_UI_PLAIN_PROPERTY,
                       MOORFIELD_UI_RANDOM_LIST)
#undef MOORFIELD_UI_TEXT_PROPERTY
#undef MOORFIELD_UI_PLAIN_PROPERTY

    // The web-shop credit texts may be replaced at run time.
    void SetXsollaCreditGenericTitle(Text value) {
        _xsollaCreditGenericTitle = std::move(value);
    }
    void SetXsollaCreditGenericDescription(Text value) {
        _xsollaCreditGenericDescription = std::move(value);
    }
    void SetXsollaCreditGenericItemFormat(Text value) {
        _xsollaCreditGenericItemFormat = std::move(value);
    }

    // Watches the asset's life (a holder of a plain pointer to it checks this).
    Engine::LifetimeWatch Watch() const {
        return _life.Watch();
    }

    std::string GetRandomTip() const {
        return _tips.GetRandomString();
    }
    std::string GetRandomLiquorDialog() const {
        return _mapScreenVideoAdsGetLiquorDialog.GetRandomString();
    }
    std::string GetRandomAwardedLiquorDialog() const {
        return _mapScreenVideoAdsAwardedLiquorDialog.GetRandomString();
    }
    const RandomLocalizedStringArray& tips() const {
        return _tips;
    }

    // The version labels of the settings dialog, with the build's facts given
    // (MainUILocalization fills them in for the loaded asset). The client label
    // never throws (the bare version instead); the asset label shows "LOCAL"
    // for an empty online version; the server label shows "PROD" in a
    // production build, else the server's metadata ("" before any arrived).
    std::string FormatClientVersion(BuildEnvironment environment, int32_t stageServerIndex,
                                    const std::string& applicationVersion) const;
    std::string FormatAssetVersion(const std::string& onlineAssetVersion) const;
    std::string FormatServerVersion(BuildEnvironment environment,
                                    const std::optional<std::string>& serverMetadata) const;

    // The currency's name in a content mode: the event skin's alternative in
    // TimeLimitedEvent (falling back to the main name), the main name in
    // Permanent, "" in any other mode.
    std::string GetCurrencyString(UserDataCurrency currency, UserDataContent contentMode,
                                  const EventSkin* eventSkin) const;
    std::string GetMainContentCurrencyString(UserDataCurrency currency) const;
    std::string GetAltCurrencyString(UserDataCurrency currency, const EventSkin* eventSkin) const;
    std::string GetRarityString(ItemRarity rarity) const;
    // A kind outside the four throws Engine::NotImplementedException.
    std::string GetUpgradableTypeString(UpgradeableType type) const;

    static std::vector<Engine::FieldDescription> SerialisedFields();
    // Registers the asset and its records with the field registry. Idempotent.
    static void RegisterTypes();

private:
#define MOORFIELD_UI_TEXT_FIELD(property, field) Text field;
#define MOORFIELD_UI_RANDOM_FIELD(field) RandomLocalizedStringArray field;
    MOORFIELD_UI_TEXTS(MOORFIELD_UI_SECTION, MOORFIELD_UI_TEXT_FIELD, MOORFIELD_UI_TEXT_FIELD,
                       MOORFIELD_UI_RANDOM_FIELD)
#undef MOORFIELD_UI_TEXT_FIELD
#undef MOORFIELD_UI_RANDOM_FIELD
#undef MOORFIELD_UI_SECTION
#undef MOORFIELD_UI_RANDOM_LIST
    Moorfield::Data::OwnLifetime _life;
};
