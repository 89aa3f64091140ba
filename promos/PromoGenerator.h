#pragma once
// Makes the promo objects of a reply, bound to the player's saved statuses of
// the current progress record (PromoSources): the global promo to
// "globalPromoStatus", the season promos to "userPromoStatus". A global reply
// of another campaign (start, end or unique id changed) first forgets every
// saved global status, so the new campaign's promos start afresh.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Json.h"
#include "promos/Promo.h"
#include "promos/records/PromoParsers.h"

namespace Features::Promos {

class PromoGenerator {
public:
    static std::shared_ptr<GlobalPromo> GenerateGlobalPromo(const Engine::Json& reply,
                                                            UserDataContent contentMode,
                                                            PromoReplyOutcome* outcome = nullptr);
    static std::shared_ptr<std::vector<std::shared_ptr<SeasonPromo>>> GenerateSeasonPromos(
        const Engine::Json& reply, PromoReplyOutcome* outcome = nullptr);
    // The campaign check; false when there is no progress record to check against.
    static bool LogPromoID(const GlobalPromoResponse& response);
};

}  // namespace Features::Promos
