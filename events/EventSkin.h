#pragma once
// The running event's look, as the configuration look-ups ask it: the skin's
// alternative currencies and the theme's images. The events subsystem
// implements both.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/ItemRarity.h"
#include "data/UpgradeableType.h"
#include "engine/Bundles.h"
#include "player/UserDataCurrency.h"

class StoreLiquorCardData;

class EventThemeSettings {
public:
    using Sprite = std::shared_ptr<Engine::Sprite>;
    virtual ~EventThemeSettings() = default;

    virtual Sprite GetCurrencySpriteFromCurrency(UserDataCurrency currency) const = 0;
    virtual Sprite GetAltCurrencySpriteFromCurrency(UserDataCurrency currency) const = 0;
    virtual Sprite GetCardBackingForUpgradeableType(UpgradeableType type, ItemRarity rarity) const = 0;
    virtual Sprite GetCardBackingMiniForUpgradeableType(UpgradeableType type) const = 0;
    virtual Sprite businessCardBacking() const = 0;
    virtual Sprite businessCardBackingMini() const = 0;
    virtual Sprite GetCurrencyBacking(UserDataCurrency currency) const = 0;
    virtual std::vector<std::shared_ptr<StoreLiquorCardData>> GetStoreLiquorCards() const = 0;
};

class EventSkin {
public:
    // One alternative currency of the skin.
    struct AltCurrencyData {
        UserDataCurrency currency = UserDataCurrency::None;
        // The localized name.
        std::string name;
    };

    virtual ~EventSkin() = default;

    // The skin's alternative for the currency; null when it has none.
    virtual const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency currency) const = 0;
    // The localized name of that alternative; none when the skin has none.
    virtual std::optional<std::string> GetLocalizaedAltCurrencyName(UserDataCurrency currency) const = 0;
    virtual const EventThemeSettings* themeSettings() const = 0;
};
