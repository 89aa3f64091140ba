/*
 * Builds promo objects from a backend reply and binds them to the player's status repository. The
 * result is a pointer plus an outcome, and callers need both: null with Aborted means the reply
 * could not be applied and the current list stays, while null with another outcome means there is
 * nothing to offer. For a global promo the campaign check runs before the object is made, so
 * statuses of an earlier campaign are gone by then.
 */
#include "promos/PromoGenerator.h"

#include "core/Debug.h"
#include "player/records/GlobalPromoCampaignStatus.h"
#include "promos/PromoSources.h"

namespace Features::Promos {

bool PromoGenerator::LogPromoID(const GlobalPromoResponse& response) {
    const PromoSources& sources = PromoSources::Get();
    const std::shared_ptr<GlobalPromoCampaignStatus> campaign =
        sources.campaignStatus ? sources.campaignStatus() : nullptr;
    const std::shared_ptr<PromoStatusRepository> statuses = sources.Repository(true);
    // Both records must exist before anything changes: a wipe without a campaign record to update
    // would be repeated on later replies.
    if (!campaign || !statuses)
        return false;
    if (campaign->Matches(response.GetStartDate(), response.GetEndDate(), response.GetPromoId()))
        return true;
    statuses->Clean();
    campaign->SetStatus(response.GetStartDate(), response.GetEndDate(), response.GetPromoId());
    return true;
}

std::shared_ptr<GlobalPromo> PromoGenerator::GenerateGlobalPromo(const Engine::Json& reply,
                                                                 UserDataContent contentMode,
                                                                 PromoReplyOutcome* outcome) {
    PromoReplyOutcome local = PromoReplyOutcome::NoPromos;
    PromoReplyOutcome& result = outcome != nullptr ? *outcome : local;
    const std::shared_ptr<GlobalPromoResponse> record =
        GlobalPromoParser::ParseResponse(reply, contentMode, &result);
    if (!record)
        return nullptr;
    if (!LogPromoID(*record)) {
        // Without the player's records no status could be kept: the promo waits for a later fetch.
        Moorfield::Core::Debug::LogError("[PromoController] no progress record for the global promo " +
                                         std::to_string(record->promoUniqueId));
        // Replaces the outcome the parser wrote; otherwise the service would take this null for a
        // reply without promos and clear its list.
        result = PromoReplyOutcome::Aborted;
        return nullptr;
    }
    return std::make_shared<GlobalPromo>(record, PromoSources::Get().Repository(true));
}

std::shared_ptr<std::vector<std::shared_ptr<SeasonPromo>>> PromoGenerator::GenerateSeasonPromos(
    const Engine::Json& reply, PromoReplyOutcome* outcome) {
    PromoReplyOutcome local = PromoReplyOutcome::NoPromos;
    PromoReplyOutcome& result = outcome != nullptr ? *outcome : local;
    const auto records = SeasonPromoParser::ParseResponse(reply, &result);
    if (!records)
        return nullptr;
    const std::shared_ptr<PromoStatusRepository> statuses = PromoSources::Get().Repository(false);
    if (!statuses) {
        Moorfield::Core::Debug::LogError("[Season Promo Service] no progress record for the season promos");
        result = PromoReplyOutcome::Aborted;
        return nullptr;
    }
    auto promos = std::make_shared<std::vector<std::shared_ptr<SeasonPromo>>>();
    // The promos of one reply share one repository object. An empty record list gives an empty
    // vector, not null.
    for (const auto& record : *records)
        promos->push_back(std::make_shared<SeasonPromo>(record, statuses));
    return promos;
}

}  // namespace Features::Promos
