#pragma once
// The two buy steps of the store's premium-currency cards: a real-money card
// starts an app-store purchase through the store, and a card priced in a game
// currency is exchanged on the spot. Stateless; the card display picks the
// step from the card's purchase currency.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "analytics/ports/Telvar.h"
#include "store/records/PurchaseArgs.h"

class PurchaseConfigurationData;
class StorePurchasing;
class Wallet;
class ZoltCoinsCardData;

namespace Features::Screens {

class StorePurchaseHelper {
public:
    static constexpr const char* kClassName = "StorePurchaseHelper";

    // Starts the app-store purchase of the card: an A/B-capable pack is bought
    // under its own product id (ABProductDecorator over the configured
    // product of that id) with the rewards its replacement fixes, any other
    // card as the configured product of its store product name. Then
    // `onPurchaseStart` gets the "Initialize Purchase" event. Without a
    // store or a card only a log line; without the configured product the
    // arguments' failure callback hears ProductUnavailable and nothing starts.
    static void PurchaseZoltCoinsUSD(
        const ZoltCoinsCardData* card, const PurchaseArgs& args, StorePurchasing* store,
        const PurchaseConfigurationData* purchases, const std::string& zoltCoinsTestGroup,
        const std::function<void(const Moorfield::Services::Telvar::GameActionEvent&)>& onPurchaseStart);

    // Pays the card's price in its purchase currency and grants its premium
    // currency, when the balance covers the exact price that is removed;
    // otherwise runs `onFailure` and changes nothing. A price that is no
    // finite number of 0 or more, a real-money price, or an amount that
    // cannot be granted changes nothing either (logged).
    static void PurchaseZoltCoinsNonUSD(const ZoltCoinsCardData* card, Wallet* wallet,
                                        const std::string& zoltCoinsTestGroup,
                                        const std::function<void()>& onFailure);
};

}  // namespace Features::Screens
