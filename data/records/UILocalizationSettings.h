#pragma once
// The UI text settings ("UILocalizationSettings.asset"): the fixed texts of the
// game's screens and dialogs that no feature's own design data holds, kept by
// their stored names, three lists of alternative lines, and what the asset
// computes from its texts: the version labels of the settings dialog,
// currency, rarity and kind names, and a random line of a list that never
// repeats the previous pick.
//
// The record knows no text's name but the ones it reads itself
// (data/records/DataTexts.h): each module lists the texts its screens show in
// its own <Module>Texts.h and reads them here by key (data/records/UiTextKey.h).
// A key the asset lacks reads as an absent text, as an unset field did: ""
// shown, absent as plain text.
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "data/records/UiTextKey.h"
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

    // The texts by stored name ("_okButton"), as the asset has them.
    using TextTable = std::map<std::string, Text, std::less<>>;

    // The text of a key; an absent text when the asset has none.
    const Text& Get(UiTextKey key) const;
    // The localized plain text of a key; absent when the asset has no text for it.
    std::optional<std::string> Get(UiPlainTextKey key) const;
    // Replaces a text at run time (the web-shop credit texts may be replaced).
    void Set(UiTextKey key, Text value);
    const TextTable& texts() const { return _texts; }

    // Watches the asset's life (a holder of a plain pointer to it checks this).
    Engine::LifetimeWatch Watch() const { return _life.Watch(); }

    std::string GetRandomTip() const { return _tips.GetRandomString(); }
    std::string GetRandomLiquorDialog() const { return _mapScreenVideoAdsGetLiquorDialog.GetRandomString(); }
    std::string GetRandomAwardedLiquorDialog() const {
        return _mapScreenVideoAdsAwardedLiquorDialog.GetRandomString();
    }
    const RandomLocalizedStringArray& tips() const { return _tips; }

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
    TextTable _texts;
    RandomLocalizedStringArray _tips;
    RandomLocalizedStringArray _mapScreenVideoAdsGetLiquorDialog;
    RandomLocalizedStringArray _mapScreenVideoAdsAwardedLiquorDialog;
    Moorfield::Data::OwnLifetime _life;
};
