/*
 * Remembers one promo campaign as a start date, an end date and an id, and tells whether another
 * campaign is the same one. SetStatus writes the three values that Matches later compares, and
 * Clean writes the defaults through the same path.
 */
#include "player/records/GlobalPromoCampaignStatus.h"

#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(GlobalPromoCampaignStatus, Moorfield::GenericStore::GSObject,
                        "GlobalPromoCampaignStatus");

namespace {

constexpr const char* kAreaGlobalPromoCampaignStatus = "GlobalPromoCampaignStatus";

}  // namespace

GlobalPromoCampaignStatus::GlobalPromoCampaignStatus() = default;

Engine::DateTime GlobalPromoCampaignStatus::dateStart() {
    return PlayerSavedValues::ReadDate(*this, "dateStart", Engine::DateTime::MinValue(),
                                       kAreaGlobalPromoCampaignStatus);
}

Engine::DateTime GlobalPromoCampaignStatus::dateEnd() {
    return PlayerSavedValues::ReadDate(*this, "dateEnd", Engine::DateTime::MinValue(),
                                       kAreaGlobalPromoCampaignStatus);
}

int32_t GlobalPromoCampaignStatus::promoId() {
    return PlayerSavedValues::ReadInt(*this, "promoId", DEFAULT_PROMO_ID, kAreaGlobalPromoCampaignStatus);
}

void GlobalPromoCampaignStatus::SetStatus(Engine::DateTime start, Engine::DateTime end, int32_t promoId) {
    SetProperty(start, "dateStart");
    SetProperty(end, "dateEnd");
    SetProperty(promoId, "promoId");
}

// The three values must be exactly equal; the same id with a shifted date counts as another
// campaign.
bool GlobalPromoCampaignStatus::Matches(Engine::DateTime start, Engine::DateTime end, int32_t id) {
    return dateStart() == start && dateEnd() == end && promoId() == id;
}

void GlobalPromoCampaignStatus::Clean() {
    // These are the defaults the getters pass for values that were not set, so a cleaned record
    // reads like a new one.
    SetStatus(Engine::DateTime::MinValue(), Engine::DateTime::MinValue(), DEFAULT_PROMO_ID);
}
