#pragma once
// One offer-wall reward: the id the backend gave the completed offer, the
// premium currency it pays and the backend's time stamp of the completion.
// A paid reward is kept in the player's save (UserData's
// "claimedOfferwallRewards"), so one reported again is recognised by its id
// and time stamp and never paid twice, across kills and restarts.
//
// Reads are guarded like the player's other small records: a saved amount or
// time stamp that is no number reads as 0, and the amount is never negative.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "save/records/GSObject.h"

class OfferwallReward : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(OfferwallReward)
public:
    static constexpr const char* ID_KEY = "id";
    static constexpr const char* AMOUNT_KEY = "amount";
    static constexpr const char* TIMESTAMP_KEY = "timestamp";

    // For loading.
    OfferwallReward();
    OfferwallReward(const std::string& id, int32_t amount, int32_t timestamp);

    std::string id();
    int32_t amount();
    int32_t timestamp();

    // The same completion: the same id and the same time stamp.
    bool SameCompletion(OfferwallReward& other) {
        return id() == other.id() && timestamp() == other.timestamp();
    }
};

using OfferwallRewardPtr = std::shared_ptr<OfferwallReward>;
