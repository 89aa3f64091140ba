/*
 * Looks up the player ports afresh on each call, so an absent port or a business the player lacks
 * gives false or null instead of an error.
 */
#include "economy/business/PlayerBusinessLookup.h"

#include "economy/business/AbstractBusiness.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerContent.h"

AbstractBusinessData::PlayerBusiness PlayerBusinessOf(const AbstractBusinessData& data) {
    const PlayerContent* state = PlayerContent::instance();
    const bool playerLoaded = state != nullptr && state->hasCurrentUser();
    const PlayerBusinesses* businesses = PlayerBusinesses::instance();
    const std::shared_ptr<AbstractBusiness> business =
        businesses != nullptr ? businesses->GetBusinessFromData(data) : nullptr;
    // The result's business pointer owns nothing; the local shared pointer ends with this call.
    return {playerLoaded, business.get(), business != nullptr && business->purchased()};
}
