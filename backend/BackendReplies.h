#pragma once
// Reading what the backend answers: the outcome of a finished request (the
// reply for the caller, an error, or one of the two answers the client gives
// itself with a blocking dialog), the error a failed reply carries, the route
// times of the "services" metadata and the server's dates and currency names.
//
// Every reader takes outside bytes: none throws; a reply it cannot read is a
// MALFORMED_RESPONSE error.
//
// Threading: any thread; pure functions (the date reader logs its failures).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/records/BackendError.h"
#include "data/records/BackendServiceCallTimeTuple.h"
#include "engine/DateTime.h"
#include "engine/Json.h"

namespace Backend {

struct FinishedRequest {
    std::string route;
    // Set when the last attempt failed (a transport failure or an HTTP error status).
    std::optional<std::string> errorText;
    bool httpError = false;
    bool networkError = false;
    std::string body;
};

struct CompletionOutcome {
    enum class Kind { Reply, Error, ForcedUpdate, InvalidSession };
    Kind kind = Kind::Error;
    Engine::Json reply = Engine::Json::object();
    BackendError error;
    // The maintenance state after this request.
    bool maintenance = false;
};

class BackendReplies {
public:
    // More retries than this in the "services" metadata are cut to it.
    static constexpr int32_t kMaxRetries = 10;

    // The outcome of one finished request. A DATA_OVERRIDE_REQUIRED reply counts
    // as a reply on the load and save routes.
    static CompletionOutcome Complete(const FinishedRequest& request, const std::string& loadRoute,
                                      const std::string& saveRoute);
    // The error a failed reply carries (no description of its own).
    static BackendError ErrorFromReply(const Engine::Json& reply);

    // Adds the routes of a "services" value to the table; a route already there
    // keeps its entry, and each bad route logs one line.
    static void ReadServiceTimes(const Engine::Json& value,
                                 std::map<std::string, BackendServiceCallTimeTuple>& table);

    // "dd/MM/yyyy HH:mm:ss" exactly; anything else logs and gives the minimum date.
    static Engine::DateTime ParseServerDate(const std::string& text, bool utc);
    static std::string DateTimeToServerTimeString(const Engine::DateTime& time);

    // The player data's currency of a server currency name (-1 None, 0 Cash,
    // 1 ZoltCoins, 3 Liquor, 4 USD).
    static int32_t ParseServerCurrencyType(const std::string& text);
};

}  // namespace Backend
