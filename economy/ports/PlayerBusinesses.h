#pragma once
// What the businesses and trades read and change of the player's records: the
// player's business of a design data, a content's businesses, the highest
// business level of the current progress, the idle earnings' fields of the
// user record, and the latest time the current world was seen at.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"

class AbstractBusiness;
class AbstractBusinessData;
class Business;

class PlayerBusinesses {
public:
    virtual ~PlayerBusinesses() = default;

    // The running service; null when none is installed.
    static PlayerBusinesses* instance();
    static void SetInstance(PlayerBusinesses* service);

    // UserData::GetUpgradeableFromData for a business.
    virtual std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const = 0;
    // The businesses of that content's progress (the event's for
    // TimeLimitedEvent, the permanent game's for every other value), in list order.
    virtual std::vector<std::shared_ptr<Business>> GetBusinesses(UserDataContent content) const = 0;
    // UserProgressData::highestBusinessLevel.
    virtual int32_t highestBusinessLevel() const = 0;
    virtual void SetHighestBusinessLevel(int32_t level) = 0;
    // UserData::adBonusEndTimeUtc; the earliest date when the player never had an ad bonus.
    virtual Engine::DateTime adBonusEndTimeUtc() const = 0;
    // Adds to UserData::cashWhileAway.
    virtual void AddCashWhileAway(double amount) = 0;
    // UserProgressData::lastActiveTime of the current progress: the latest time
    // (UTC) the game has seen that world at; the earliest date when never saved.
    virtual Engine::DateTime lastActiveTime() const = 0;
};
