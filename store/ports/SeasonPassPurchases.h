#pragma once
// What the store's season-pass fulfilment needs of the season pass: the pass's
// purchase settings, the premium track's A/B product, the claim of the premium
// track and the pass's purchase dialog in its completed form. The season pass
// implements it and installs it; until it does, no season-pass purchase can be
// matched (the fulfilment answers Fail and the purchase stays unconfirmed).
//
// Threading: main thread.

#include <optional>
#include <string>

#include "engine/Wiring.h"

namespace Engine {
class Component;
}

class SeasonPassPurchases {
public:
    // The purchase screen part of the running pass's settings.
    struct PurchaseScreen {
        std::string ProductId;
        std::string PromoName;
    };
    // The running pass's settings as the store reads them; PurchaseScreenData
    // is none when the settings have no purchase screen.
    struct Settings {
        std::optional<PurchaseScreen> PurchaseScreenData;
    };

    static constexpr const char* kPurchaseDialogKey = "SeasonPassPurchaseDialog";

    virtual ~SeasonPassPurchases() = default;

    // The installed implementation; null when none is.
    static SeasonPassPurchases* Installed() { return Slot(); }
    static void Install(SeasonPassPurchases* purchases) { Slot() = purchases; }

    // The pass's settings; none while no pass is configured.
    virtual std::optional<Settings> GetSettings() = 0;
    // The product id of the enabled premium-track A/B product; none when no
    // such product is enabled.
    virtual std::optional<std::string> GetPremiumAbResourceProductId() = 0;
    // Gives the player the premium track.
    virtual void ClaimPremiumPass() = 0;
    // The opened purchase dialog (lookup key kPurchaseDialogKey) in its
    // completed form: set up as purchase-complete, then told the purchase
    // finished successfully.
    virtual void ShowPurchaseComplete(Engine::Component* dialog) = 0;

private:
    static SeasonPassPurchases*& Slot() { return Engine::Wired<SeasonPassPurchases*>("store"); }
};
