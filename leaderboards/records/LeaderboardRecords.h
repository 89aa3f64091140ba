#pragma once
// The leaderboards' plain records: the date a board's progress is projected
// to, the errors its requests report, a server bucket and its rows, and the
// name the server knows the player by.
//
// A bucket and its rows keep their times as tick counts (what the server sends
// and the cache file stores); the date forms are made from them. A tick count
// outside the date range is clamped into it when the record is made.
//
// Threading: value types.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/records/BackendError.h"
#include "engine/DateTime.h"

namespace Leaderboards {

enum class LeaderboardDateTargets : int32_t { EventEndTime = 0, UtcNow = 1 };

// The base of the service errors of the boards: a message, and the backend
// error or the exception text that caused it, when there was one.
class AbstractServiceError {
public:
    virtual ~AbstractServiceError() = default;

    const std::string& message() const { return _message; }
    const std::optional<BackendError>& backendError() const { return _backendError; }
    const std::optional<std::string>& exception() const { return _exception; }
    bool HasBackendError() const { return _backendError.has_value(); }
    bool HasExceptionError() const { return _exception.has_value(); }

    // The message, a line break, then the error string (or the backend error's
    // type name, or the exception's text, when the error string is empty).
    virtual std::string ToString() const;
    virtual std::string GetErrorString() const = 0;

protected:
    explicit AbstractServiceError(std::string message) : _message(std::move(message)) {}
    AbstractServiceError(BackendError backendError, std::string message)
        : _message(std::move(message)), _backendError(std::move(backendError)) {}
    struct ExceptionText {
        std::string text;
    };
    AbstractServiceError(ExceptionText exception, std::string message)
        : _message(std::move(message)), _exception(std::move(exception.text)) {}

private:
    std::string _message;
    std::optional<BackendError> _backendError;
    std::optional<std::string> _exception;
};

class LeaderboardServiceError : public AbstractServiceError {
public:
    enum class LeaderboardError : int32_t { None = 0, Service = 1 };

    LeaderboardServiceError(LeaderboardError kind, std::string message)
        : AbstractServiceError(std::move(message)), _leaderboardError(kind) {}
    LeaderboardServiceError(BackendError backendError, std::string message)
        : AbstractServiceError(std::move(backendError), std::move(message)) {}
    explicit LeaderboardServiceError(std::string message) : AbstractServiceError(std::move(message)) {}
    // An error caused by an exception (its text).
    static LeaderboardServiceError FromException(const std::string& exceptionText, std::string message) {
        return LeaderboardServiceError(ExceptionText{exceptionText}, std::move(message));
    }

    LeaderboardError leaderboardError() const { return _leaderboardError; }
    bool HasServiceError() const { return _leaderboardError != LeaderboardError::None; }
    std::string GetErrorString() const override;

protected:
    LeaderboardServiceError(ExceptionText exception, std::string message)
        : AbstractServiceError(std::move(exception), std::move(message)) {}

private:
    LeaderboardError _leaderboardError = LeaderboardError::None;
};

// A tick count as a date; ticks outside the date range are clamped into it.
Engine::DateTime DateFromTicks(int64_t ticks);

// One row of a server bucket.
class BucketPlayerData {
public:
    BucketPlayerData() = default;
    BucketPlayerData(std::string name, double cashPerSecond, double lifeTimeCashEarned, int64_t updated,
                     int64_t adBonusEndTime, int32_t adBonusValue);

    const std::string& name() const { return _name; }
    double cashPerSecond() const { return _cashPerSecond; }
    double lifeTimeCashEarned() const { return _lifeTimeCashEarned; }
    int32_t adBonusValue() const { return _adBonusValue; }
    Engine::DateTime updated() const { return DateFromTicks(_updated); }
    Engine::DateTime adBonusEndTime() const { return DateFromTicks(_adBonusEndTime); }
    int64_t updatedTicks() const { return _updated; }
    int64_t adBonusEndTimeTicks() const { return _adBonusEndTime; }

private:
    std::string _name;
    double _cashPerSecond = 0;
    double _lifeTimeCashEarned = 0;
    int64_t _updated = 0;
    int64_t _adBonusEndTime = 0;
    int32_t _adBonusValue = 0;
};

// One server bucket; the default value stands for no bucket.
class BucketData {
public:
    BucketData() = default;
    BucketData(int32_t bucketId, std::vector<BucketPlayerData> playerData, std::string eventId,
               int64_t eventStartDate, int64_t eventEndDate);

    int32_t bucketId() const { return _bucketId; }
    const std::vector<BucketPlayerData>& playerData() const { return _playerData; }
    const std::string& eventId() const { return _eventId; }
    Engine::DateTime eventStartDate() const { return DateFromTicks(_eventStartDate); }
    Engine::DateTime eventEndDate() const { return DateFromTicks(_eventEndDate); }
    int64_t eventStartDateTicks() const { return _eventStartDate; }
    int64_t eventEndDateTicks() const { return _eventEndDate; }

    int32_t MaxBucketSize = 0;
    void SetBucketSize(int32_t size) { MaxBucketSize = size; }

private:
    int32_t _bucketId = 0;
    std::vector<BucketPlayerData> _playerData;
    std::string _eventId;
    int64_t _eventStartDate = 0;
    int64_t _eventEndDate = 0;
};

// The name the server knows the player by on its boards (absent when the
// server's reply had none).
class GlobalUserData {
public:
    GlobalUserData() = default;
    explicit GlobalUserData(std::optional<std::string> username) : _username(std::move(username)) {}
    const std::optional<std::string>& username() const { return _username; }

private:
    std::optional<std::string> _username;
};

}  // namespace Leaderboards
