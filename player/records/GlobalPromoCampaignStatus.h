#pragma once
// GlobalPromoCampaignStatus: the global promo campaign the player last
// received ("globalPromoCampaignStatus" of a progress record). When a reply of
// the backend names another campaign, the promo generator forgets the global
// promo statuses of the old one and stores the new campaign here.
//
// Clean resets the record (the save store runs Clean on category roots only).
//
// Threading: main thread.

#include <cstdint>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"

class GlobalPromoCampaignStatus : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(GlobalPromoCampaignStatus)
public:
    static constexpr int32_t DEFAULT_PROMO_ID = -1;

    GlobalPromoCampaignStatus();

    // The minimum date when not set or not a date (logged).
    Engine::DateTime dateStart();
    Engine::DateTime dateEnd();
    int32_t promoId();

    // The campaign of a global promo reply: its start, end and promo id.
    void SetStatus(Engine::DateTime start, Engine::DateTime end, int32_t promoId);
    bool Matches(Engine::DateTime start, Engine::DateTime end, int32_t promoId);
    void Clean() override;
};
