/*
 * Builds the pending purchase record that matches the selling feature, stamped with the player's
 * content mode and location at that moment. Create checks its arguments, reads the mode once and
 * derives the location from that same value, so the two agree within a record. The game state
 * comes through optional hooks, and a missing hook falls back to a default.
 */
#include "webshop/ExternalPendingPurchaseFactory.h"

#include <exception>
#include <stdexcept>

namespace Moorfield::Services::ExternalPayment {

std::shared_ptr<BasePendingPurchase> ExternalPendingPurchaseFactory::Create(
    const std::string& externalProductID, const std::string& originalProductID,
    const std::string& originalSku, const std::string& promoName, const std::string& itemType,
    ExternalPaymentAvailableFeature feature, const Reward& bonusCurrency,
    const std::vector<Reward>& rewards) const {
    // The ids are checked before the feature, so a request with an empty id and the feature None
    // reports the ids.
    if (externalProductID.empty() || originalProductID.empty())
        throw std::invalid_argument("Both product IDs can't be null.");
    if (feature == ExternalPaymentAvailableFeature::None)
        throw std::invalid_argument("Feature can't be None.");
    // Without the hook the mode is None, which the record classes refuse.
    const UserDataContent mode = _sources.contentMode ? _sources.contentMode() : UserDataContent::None;
    const std::string location = GetGameLocation(mode);
    switch (feature) {
        case ExternalPaymentAvailableFeature::SeasonPass:
            return std::make_shared<SeasonPassExternalPendingPurchase>(
                originalProductID, originalSku, externalProductID, promoName, itemType, mode, location,
                bonusCurrency, rewards);
        case ExternalPaymentAvailableFeature::Promo:
            return std::make_shared<PromoExternalPendingPurchase>(originalProductID, originalSku,
                                                                  externalProductID, promoName, itemType,
                                                                  mode, location, bonusCurrency, rewards);
        case ExternalPaymentAvailableFeature::StoreHardCurrency:
            return std::make_shared<StoreHcExternalPendingPurchase>(originalProductID, originalSku,
                                                                    externalProductID, promoName, itemType,
                                                                    mode, location, bonusCurrency, rewards);
        case ExternalPaymentAvailableFeature::FirstTimeBuyer:
            return std::make_shared<FtbExternalPendingPurchase>(originalProductID, originalSku,
                                                                externalProductID, promoName, itemType, mode,
                                                                location, bonusCurrency, rewards);
        case ExternalPaymentAvailableFeature::None:
            break;
    }
    // Reached only by a feature value with no case above, since None has already thrown; callers
    // must be ready for a null record.
    return nullptr;
}

// Gives "mainGame" for Permanent. For an event the summary's id comes first, then the scheduled
// event's id, then the word "event"; other modes give an empty string. A hook that throws a
// std::exception never fails the purchase here.
std::string ExternalPendingPurchaseFactory::GetGameLocation(UserDataContent mode) const {
    switch (mode) {
        case UserDataContent::Permanent:
            return "mainGame";
        case UserDataContent::TimeLimitedEvent: {
            // Lives outside the try so that the handler can see whether the scheduled id was
            // already read.
            std::optional<std::string> scheduled;
            try {
                if (const auto summary = _sources.summaryEventId ? _sources.summaryEventId() : std::nullopt)
                    return *summary;
                scheduled = _sources.scheduledEventId ? _sources.scheduledEventId() : std::nullopt;
                return scheduled ? *scheduled : "event";
            } catch (const std::exception&) {
                // If the summary hook threw, the scheduled id has not been asked for yet, so it
                // still gets its chance. If the scheduled hook itself threw, it is tried once
                // more, and a second failure ends in "event".
                try {
                    if (!scheduled && _sources.scheduledEventId)
                        scheduled = _sources.scheduledEventId();
                } catch (const std::exception&) {
                    scheduled.reset();
                }
                return scheduled && !scheduled->empty() ? *scheduled : "event";
            }
        }
        default:
            break;
    }
    return {};
}

}  // namespace Moorfield::Services::ExternalPayment
