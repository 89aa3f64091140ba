/*
 * Turns service errors into text and brings raw tick counts into the range a date can hold.
 */
#include "leaderboards/records/LeaderboardRecords.h"

#include <algorithm>

namespace Leaderboards {

// The error string wins over the backend error, and that over the exception text: "Failed" with
// kind Service gives "Failed", a line break and "Service". With no cause at all the text ends in
// the line break.
std::string AbstractServiceError::ToString() const {
    std::string detail = GetErrorString();
    if (detail.empty()) {
        if (_backendError)
            detail = "BackendError";
        else if (_exception)
            detail = *_exception;
    }
    return _message + "\n" + detail;
}

std::string LeaderboardServiceError::GetErrorString() const {
    return _leaderboardError == LeaderboardError::None ? std::string() : std::string("Service");
}

// Clamps before constructing, so a count below MinTicks gives the earliest date.
Engine::DateTime DateFromTicks(int64_t ticks) {
    return Engine::DateTime(
        std::clamp<int64_t>(ticks, Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks));
}

// Clamps the stored counts too, so that the tick getters and the date getters agree.
BucketPlayerData::BucketPlayerData(std::string name, double cashPerSecond, double lifeTimeCashEarned,
                                   int64_t updated, int64_t adBonusEndTime, int32_t adBonusValue)
    : _name(std::move(name)),
      _cashPerSecond(cashPerSecond),
      _lifeTimeCashEarned(lifeTimeCashEarned),
      _updated(std::clamp<int64_t>(updated, Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks)),
      _adBonusEndTime(
          std::clamp<int64_t>(adBonusEndTime, Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks)),
      _adBonusValue(adBonusValue) {}

// Each date is clamped on its own; their order is not checked.
BucketData::BucketData(int32_t bucketId, std::vector<BucketPlayerData> playerData, std::string eventId,
                       int64_t eventStartDate, int64_t eventEndDate)
    : _bucketId(bucketId),
      _playerData(std::move(playerData)),
      _eventId(std::move(eventId)),
      _eventStartDate(
          std::clamp<int64_t>(eventStartDate, Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks)),
      _eventEndDate(
          std::clamp<int64_t>(eventEndDate, Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks)) {}

}  // namespace Leaderboards
