#pragma once
// Makes the pending record of a web-shop purchase for the feature that sells
// it, in the content mode the player is in and at the place the purchase is
// made ("mainGame" in the main game, the running event's id in an event).
// The buy buttons call it; what it reads of the game comes through the hooks
// its maker gives.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "webshop/records/ExternalPendingPurchases.h"

namespace Moorfield::Services::ExternalPayment {

class ExternalPendingPurchaseFactory {
public:
    struct Sources {
        // UserDataService::contentMode.
        std::function<UserDataContent()> contentMode;
        // The event id of the player's event summary; none when there is no summary.
        std::function<std::optional<std::string>()> summaryEventId;
        // The id of the scheduled event; none when there is none.
        std::function<std::optional<std::string>()> scheduledEventId;
    };

    explicit ExternalPendingPurchaseFactory(Sources sources) : _sources(std::move(sources)) {}

    // std::invalid_argument "Both product IDs can't be null." for an empty
    // web-shop SKU or app-store product id, "Feature can't be None." for the
    // feature None; ExternalPendingPurchaseArgumentException for the content
    // mode None; none for a feature that has no record class.
    std::shared_ptr<BasePendingPurchase> Create(const std::string& externalProductID,
                                                const std::string& originalProductID,
                                                const std::string& originalSku, const std::string& promoName,
                                                const std::string& itemType,
                                                ExternalPaymentAvailableFeature feature,
                                                const Reward& bonusCurrency,
                                                const std::vector<Reward>& rewards) const;

    std::string GetGameLocation(UserDataContent mode) const;

private:
    Sources _sources;
};

}  // namespace Moorfield::Services::ExternalPayment
