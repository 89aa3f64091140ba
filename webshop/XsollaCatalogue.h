#pragma once
// XsollaCatalogue: what the purchase manager and the buy buttons need of the
// web shop's catalogue (XsollaStoreManager implements it): the SKUs to hand the
// payment SDK, the payload of a bought item, the parity table's matching of
// an app-store product to its web-shop SKU and USD price, the localized price
// of a SKU and the bonus currency of an offer.
//
// Threading: main thread.

#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "engine/Bundles.h"
#include "rewards/records/Reward.h"
#include "store/records/ExternalPaymentAvailableFeature.h"
#include "store/records/ExternalPaymentExtraArgs.h"
#include "webshop/records/XsollaProductPayload.h"

namespace Moorfield::Services::ExternalPayment {

// The bonus currency of an offer: its icon, the amount as display text, the
// reward granted for it (none when there is no bonus) and the amount.
struct BonusCurrency {
    std::shared_ptr<Engine::Sprite> icon;
    std::string text = "0";
    std::optional<Features::Crates::Reward> reward;
    double amount = 0;
};

class XsollaCatalogue {
public:
    virtual ~XsollaCatalogue() = default;

    // The SKUs of the virtual items (not the packages); empty before the catalogue is read.
    virtual std::vector<std::string> GetAllProductIDs() const = 0;
    // The payload of the virtual item with this SKU; none when there is none.
    virtual std::optional<XsollaProductPayload> GetPayload(const std::string& sku) const = 0;
    // The localized price text of a package or item; none when neither list has the SKU.
    // Throws std::runtime_error for an empty SKU or a catalogue not yet read.
    virtual std::optional<std::string> GetPrice(const std::string& sku) const = 0;
    // The parity table's USD price of an app-store product id, 0 when unknown.
    // Throws std::runtime_error for an empty id.
    virtual double GetUsdPrice(const std::string& productId) const = 0;
    // The parity table's web-shop SKU of an app-store product id; empty when unknown.
    virtual std::string GetXsollaProductID(const std::string& productId) const = 0;
    // Never throws: every failure gives the zero bonus (no icon, "0", no reward, 0).
    virtual BonusCurrency GetBonusCurrency(ExternalPaymentAvailableFeature feature, double priceInUsd,
                                           const IBonusCurrencyCalculatorExtraArgs* extraArgs) const = 0;
};

}  // namespace Moorfield::Services::ExternalPayment
