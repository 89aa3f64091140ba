#pragma once
// The running event's look, as the configuration look-ups ask it: the skin's
// alternative currencies and the theme's images. The events subsystem
// implements both.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/EventThemeSettings.h"
#include "data/records/MapPanelMappings.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "engine/Math.h"

// A data asset (its stored form comes with the events subsystem); until then
// it has no alternative currencies and no theme.
class EventSkin : public Engine::Asset {
public:
    // One alternative currency of the skin.
    struct AltCurrencyData {
        UserDataCurrency currency = UserDataCurrency::None;
        // The localized name.
        std::string name;
        // Its pictures on the HUD's bar and add button (none leaves the bar's own), and the bar's text
        // colour.
        std::shared_ptr<const Engine::Sprite> currencySprite, addButtonSprite;
        Engine::Color hudTextColor{0, 0, 0, 1};
    };

    // The skin's alternative for the currency; null when it has none.
    virtual const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency) const { return nullptr; }
    // The localized name of that alternative; none when the skin has none.
    virtual std::optional<std::string> GetLocalizaedAltCurrencyName(UserDataCurrency) const {
        return std::nullopt;
    }
    virtual const EventThemeSettings* themeSettings() const { return nullptr; }

    // One story of the skin: story sequence references and a display name.
    struct Story {
        std::vector<std::shared_ptr<Engine::Asset>> plotpointList;
        std::string displayName;
    };
    // The node blueprint of the main character map panel list, or of the
    // loading background list, at the index; null when there is none.
    virtual std::shared_ptr<Engine::Asset> GetMainCharacterMapPanel(int32_t) { return nullptr; }
    virtual std::shared_ptr<Engine::Asset> GetEventLoadingBackground(int32_t) { return nullptr; }
    // The story at the index; an empty story (no list) beyond the list.
    virtual Story GetStoryAtIndex(int32_t) { return {}; }
};

// A scheduled event's indexes into its skin's lists, and its map's panel
// choices (the events subsystem registers its fields with the scheduled event's).
class EventSkinMappings : public Engine::Record {
public:
    MapPanelMappings mapPanelMappings;
    int32_t mapPanel = 0;
    int32_t loadingScreen = 0;
    int32_t story = 0;
    int32_t introPlotpoint = 0;
};
