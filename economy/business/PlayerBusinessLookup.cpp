#include "economy/business/PlayerBusinessLookup.h"

#include "economy/business/AbstractBusiness.h"
#include "player/ports/PlayerBusinesses.h"
#include "player/ports/PlayerState.h"

AbstractBusinessData::PlayerBusiness PlayerBusinessOf(const AbstractBusinessData& data) {
    const PlayerState* state = PlayerState::instance();
    const bool playerLoaded = state != nullptr && state->hasCurrentUser();
    const PlayerBusinesses* businesses = PlayerBusinesses::instance();
    const std::shared_ptr<AbstractBusiness> business =
        businesses != nullptr ? businesses->GetBusinessFromData(data) : nullptr;
    return {playerLoaded, business.get(), business != nullptr && business->purchased()};
}
