/*
 * Builds backend error values and translates between error keys and their text names. One table
 * serves both directions: the constructor uses TypeName to finish the log text, while TypeFromName
 * searches the same rows by text. Both lookups scan from the top and stop at the first match.
 */
#include "app/records/BackendError.h"

#include <array>
#include <utility>

namespace {
using Key = BackendError::BackendErrorTypeKey;

// A key added to the enum needs a row here; without one, TypeName falls back to its number and
// TypeFromName does not find it. The array size must equal the number of rows: a larger size would
// add zero-filled rows, key NONE with empty text, and TypeFromName("") would then return NONE.
constexpr std::array<std::pair<Key, std::string_view>, 46> kNames = {{
    {Key::UNKNOWN, "UNKNOWN"},
    {Key::NONE, "NONE"},
    {Key::WWW, "WWW"},
    {Key::MISSING_PARAMETERS, "MISSING_PARAMETERS"},
    {Key::VERSION_OUT_OF_DATE, "VERSION_OUT_OF_DATE"},
    {Key::DATA_OVERRIDE_REQUIRED, "DATA_OVERRIDE_REQUIRED"},
    {Key::DATA_OVERRIDE_FAILED, "DATA_OVERRIDE_FAILED"},
    {Key::PATH_NOT_FOUND, "PATH_NOT_FOUND"},
    {Key::INVALID_AUTH, "INVALID_AUTH"},
    {Key::MAINTENANCE_MODE, "MAINTENANCE_MODE"},
    {Key::ASSET_VERSIONS_NOT_FOUND, "ASSET_VERSIONS_NOT_FOUND"},
    {Key::MISSING_DATA, "MISSING_DATA"},
    {Key::INVALID_USER, "INVALID_USER"},
    {Key::SAVE_ERROR, "SAVE_ERROR"},
    {Key::INVALID_SESSION_KEY, "INVALID_SESSION_KEY"},
    {Key::USE_LINK_FAILED, "USE_LINK_FAILED"},
    {Key::USE_LINK_SOURCE, "USE_LINK_SOURCE"},
    {Key::LINK_EXISTS, "LINK_EXISTS"},
    {Key::WRONG_USER, "WRONG_USER"},
    {Key::GAMESERVICE_UNLINK_FAILED, "GAMESERVICE_UNLINK_FAILED"},
    {Key::USER_BANNED, "USER_BANNED"},
    {Key::NO_RESPONSE, "NO_RESPONSE"},
    {Key::MALFORMED_RESPONSE, "MALFORMED_RESPONSE"},
    {Key::FEATURE_DRYRUN, "FEATURE_DRYRUN"},
    {Key::FEATURE_KILLED, "FEATURE_KILLED"},
    {Key::NO_LAST_LEADERBOARD, "NO_LAST_LEADERBOARD"},
    {Key::BUCKET_FULL, "BUCKET_FULL"},
    {Key::STEAM_API_ERROR, "STEAM_API_ERROR"},
    {Key::ORDER_NOT_FOUND_RETRY, "ORDER_NOT_FOUND_RETRY"},
    {Key::INVALID_GAME_SERVICE_ID, "INVALID_GAME_SERVICE_ID"},
    {Key::EVENT_NOT_ENDED, "EVENT_NOT_ENDED"},
    {Key::OFFER_NOT_FOUND, "OFFER_NOT_FOUND"},
    {Key::LIMIT_EXCEEDED, "LIMIT_EXCEEDED"},
    {Key::OFFER_DELETED, "OFFER_DELETED"},
    {Key::OFFER_NOT_STARTED, "OFFER_NOT_STARTED"},
    {Key::OFFER_EXPIRED, "OFFER_EXPIRED"},
    {Key::OFFER_NOT_ENABLED, "OFFER_NOT_ENABLED"},
    {Key::ALREADY_CONSUMED, "ALREADY_CONSUMED"},
    {Key::WEEKLY_EXCEEDED, "WEEKLY_EXCEEDED"},
    {Key::DAILY_EXCEEDED, "DAILY_EXCEEDED"},
    {Key::CONFIG_NOT_FOUND, "CONFIG_NOT_FOUND"},
    {Key::SAVE_VERSION_CONFLICT, "SAVE_VERSION_CONFLICT"},
    {Key::EMAIL_INUSE, "EMAIL_INUSE"},
    {Key::INVALID_EMAIL, "INVALID_EMAIL"},
    {Key::INVALID_PLATFORM, "INVALID_PLATFORM"},
    {Key::RUNTIME_EXCEPTION, "RUNTIME_EXCEPTION"},
}};
}  // namespace

// Only WWW and NO_RESPONSE set unreachable; MALFORMED_RESPONSE does not, since a reply did arrive.
// For example, type WWW with the description "timeout" gives "timeout (WWW)" and unreachable true.
BackendError::BackendError(BackendErrorTypeKey type, const std::string& description,
                           Engine::DateTime serverTime)
    : errorType(type),
      errorDescription(description.empty() ? TypeName(type) : description + " (" + TypeName(type) + ")"),
      unreachable(type == BackendErrorTypeKey::WWW || type == BackendErrorTypeKey::NO_RESPONSE),
      serverTime(serverTime) {}

std::string BackendError::TypeName(BackendErrorTypeKey type) {
    for (const auto& [key, name] : kNames)
        if (key == type)
            return std::string(name);
    // The enum has gaps, so a value cast from 40 ends here and gives "40". TypeFromName does not
    // turn such a number back into a key.
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<BackendError::BackendErrorTypeKey> BackendError::TypeFromName(std::string_view name) {
    for (const auto& [key, text] : kNames)
        if (text == name)
            return key;
    // An empty optional keeps unrecognised text distinct from the name "UNKNOWN", which has a row
    // and returns its key.
    return std::nullopt;
}
