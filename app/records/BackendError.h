#pragma once
// BackendError: the backend client's error value: what kind of failure, a text
// for logs, and the server time the failed reply carried (the minimum date when
// it carried none).
//
// The backend sends the codes by name; the client itself makes WWW (the request
// did not get through), NO_RESPONSE (an empty reply), MALFORMED_RESPONSE (a reply
// it cannot read) and UNKNOWN (a name it does not know, or a request it could not
// build).
//
// Threading: a value type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.h"

class BackendError {
public:
    enum class BackendErrorTypeKey : int32_t {
        UNKNOWN = -1,
        NONE = 0,
        WWW = 1,
        MISSING_PARAMETERS = 2,
        VERSION_OUT_OF_DATE = 3,
        DATA_OVERRIDE_REQUIRED = 4,
        DATA_OVERRIDE_FAILED = 5,
        PATH_NOT_FOUND = 6,
        INVALID_AUTH = 7,
        // The server is down for maintenance.
        MAINTENANCE_MODE = 8,
        ASSET_VERSIONS_NOT_FOUND = 9,
        MISSING_DATA = 10,
        INVALID_USER = 11,
        SAVE_ERROR = 12,
        INVALID_SESSION_KEY = 13,
        USE_LINK_FAILED = 14,
        USE_LINK_SOURCE = 15,
        LINK_EXISTS = 16,
        WRONG_USER = 17,
        GAMESERVICE_UNLINK_FAILED = 18,
        USER_BANNED = 19,
        NO_RESPONSE = 20,
        MALFORMED_RESPONSE = 21,
        FEATURE_DRYRUN = 22,
        FEATURE_KILLED = 23,
        NO_LAST_LEADERBOARD = 24,
        BUCKET_FULL = 25,
        STEAM_API_ERROR = 26,
        ORDER_NOT_FOUND_RETRY = 27,
        INVALID_GAME_SERVICE_ID = 28,
        EVENT_NOT_ENDED = 29,
        OFFER_NOT_FOUND = 30,
        LIMIT_EXCEEDED = 31,
        OFFER_DELETED = 32,
        OFFER_NOT_STARTED = 33,
        OFFER_EXPIRED = 34,
        OFFER_NOT_ENABLED = 35,
        ALREADY_CONSUMED = 36,
        WEEKLY_EXCEEDED = 37,
        DAILY_EXCEEDED = 38,
        CONFIG_NOT_FOUND = 49,
        // Our server's refusal of a save based on a cloud version another device replaced.
        SAVE_VERSION_CONFLICT = 50,
        EMAIL_INUSE = 3001,
        INVALID_EMAIL = 3002,
        INVALID_PLATFORM = 3003,
        RUNTIME_EXCEPTION = 3004,
    };

    BackendError() = default;
    // errorDescription becomes "description (NAME)", or the name alone when the
    // description is empty.
    BackendError(BackendErrorTypeKey type, const std::string& description,
                 Engine::DateTime serverTime = Engine::DateTime());

    // The member's name ("MAINTENANCE_MODE"); the number for a value without one.
    static std::string TypeName(BackendErrorTypeKey type);
    // The member named exactly (case counts); none for any other text.
    static std::optional<BackendErrorTypeKey> TypeFromName(std::string_view name);

    BackendErrorTypeKey errorType = BackendErrorTypeKey::UNKNOWN;
    std::string errorDescription;
    // No answer at all: the server could not be reached, or said nothing.
    bool unreachable = false;
    Engine::DateTime serverTime;
};
