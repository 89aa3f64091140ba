#pragma once
// The season pass as the store's season-pass fulfilment sees it
// (store/ports/SeasonPassPurchases.h): the running pass's purchase settings,
// the premium product on sale, the grant of the premium track and the
// purchase dialog's completed form. The boot installs one over the program's
// service and controller.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "store/ports/SeasonPassPurchases.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

class SeasonPassStorePurchases final : public SeasonPassPurchases {
public:
    struct Hooks {
        // The service's current settings; null while it has none.
        std::function<std::shared_ptr<const SeasonPassChallengeSettings>()> settings;
        std::function<SeasonPassPremiumProducts*()> products;
        // SeasonPassController::ClaimPremiumPass (or, with no pass running, the record's flag).
        std::function<void()> claimPremiumPass;
        // The purchase dialog's completed form; empty: nothing is shown.
        std::function<void(Engine::Component* dialog)> showPurchaseComplete;
    };

    explicit SeasonPassStorePurchases(Hooks hooks) : _hooks(std::move(hooks)) {}

    std::optional<Settings> GetSettings() override;
    std::optional<std::string> GetPremiumAbResourceProductId() override;
    void ClaimPremiumPass() override;
    void ShowPurchaseComplete(Engine::Component* dialog) override;

private:
    Hooks _hooks;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
