/*
 * Turns the bytes of a finished backend request into one outcome, and reads the small values those
 * replies carry. A transport failure settles the outcome first; otherwise the body is parsed, its
 * "success" number is checked, and a failed reply goes through ErrorFromReply, whose error type
 * decides the kind of outcome. Numbers may arrive as JSON numbers or as text, so the readers
 * reduce both to text before parsing. No state is kept between calls; ReadServiceTimes writes only
 * to the table it is given.
 */
#include "backend/BackendReplies.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "app/ports/BackendServiceCallManager.h"
#include "core/Debug.h"

namespace Backend {

namespace {

using Key = BackendError::BackendErrorTypeKey;

// A whole decimal int32 ("-12"), nothing else.
std::optional<int32_t> DecimalInt(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check rejects trailing characters, so "12" gives 12 while "12x" and "" give none. A
    // value beyond int32 fails through ec.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// The "success" member read as an int32; none when it is not a number that fits.
std::optional<int32_t> SuccessNumber(const Engine::Json& value) {
    if (value.is_number_integer()) {
        // Unsigned values take their own branch because one above the int64 range would not
        // survive being read as int64_t.
        if (value.is_number_unsigned()) {
            const auto n = value.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return std::nullopt;
            return static_cast<int32_t>(n);
        }
        const auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(n);
    }
    if (value.is_number_float()) {
        const double rounded = std::nearbyint(value.get<double>());
        // The range is checked before the cast, since converting an out-of-range double to int32_t
        // is undefined. Rounding comes first: 0.3 becomes 0 and counts as a failure in Complete,
        // 1.0 becomes 1 and counts as success.
        if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
            rounded > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(rounded);
    }
    return std::nullopt;
}

// Gives a string without its quotes and anything else as its JSON text, so 5000 and "5000" reach
// the parsers in the same form.
std::string TextOf(const Engine::Json& value) {
    return value.is_string() ? value.get<std::string>() : Engine::WriteJson(value);
}

// A float in the invariant form; 0 when the text is not one.
float ParseFloatOrZero(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return 0;
    return value;
}

// The reason goes to the log only; the error handed to the caller has an empty description.
CompletionOutcome Malformed(const std::string& why) {
    Moorfield::Core::Debug::LogError("[Backend] The reply could not be read: " + why);
    CompletionOutcome outcome;
    outcome.kind = CompletionOutcome::Kind::Error;
    outcome.error = BackendError(Key::MALFORMED_RESPONSE, "");
    return outcome;
}

}  // namespace

BackendError BackendReplies::ErrorFromReply(const Engine::Json& reply) {
    Key type = Key::UNKNOWN;
    const Engine::Json* error = Engine::JsonMember(reply, "error");
    if (!error) {
        // An empty object means nothing was answered. Complete also passes one for an empty body,
        // so that case ends here as NO_RESPONSE; an object with other members but no "error" is
        // malformed.
        type = reply.is_object() && reply.empty() ? Key::NO_RESPONSE : Key::MALFORMED_RESPONSE;
    } else if (!error->is_string()) {
        type = Key::MALFORMED_RESPONSE;
    } else {
        const std::string name = error->get<std::string>();
        // A known name wins over a number. Text that is neither leaves the type UNKNOWN.
        if (const auto named = BackendError::TypeFromName(name))
            type = *named;
        else if (const auto number = DecimalInt(name))
            type = static_cast<Key>(*number);
    }
    Engine::DateTime serverTime;
    if (const Engine::Json* time = Engine::JsonMember(reply, "serverTime"))
        serverTime = ParseServerDate(TextOf(*time), false);
    return BackendError(type, "", serverTime);
}

// The checks run in a fixed order: transport error, JSON shape, "success", then the error type.
// Each early return leaves maintenance at false.
CompletionOutcome BackendReplies::Complete(const FinishedRequest& request, const std::string& loadRoute,
                                           const std::string& saveRoute) {
    if (request.errorText) {
        Moorfield::Core::Debug::LogError("The following function failed: " + request.route +
                                         ": Error string: \n" + *request.errorText + ": \nWas HTTP Error " +
                                         (request.httpError ? "True" : "False") + ": \nWas Network Error " +
                                         (request.networkError ? "True" : "False"));
        CompletionOutcome outcome;
        outcome.error = BackendError(Key::WWW, *request.errorText);
        return outcome;
    }
    // Stays an empty object when the body is empty, so the request fails as NO_RESPONSE rather
    // than as bad JSON.
    Engine::Json reply = Engine::Json::object();
    if (!request.body.empty()) {
        std::string why;
        auto parsed = Engine::TryParseJson(request.body, &why);
        if (!parsed)
            return Malformed(request.route + ": not JSON (" + why + ")");
        if (!parsed->is_object())
            return Malformed(request.route + ": not a JSON object");
        reply = std::move(*parsed);
    }
    // A missing "success" is treated like 0 and falls through to the error path. Any other whole
    // number, negative ones included, makes the reply a success.
    if (const Engine::Json* success = Engine::JsonMember(reply, "success")) {
        const auto number = SuccessNumber(*success);
        if (!number)
            return Malformed(request.route + ": \"success\" is not a number");
        if (*number != 0) {
            CompletionOutcome outcome;
            outcome.kind = CompletionOutcome::Kind::Reply;
            outcome.reply = std::move(reply);
            return outcome;
        }
    }
    CompletionOutcome outcome;
    outcome.error = ErrorFromReply(reply);
    if (outcome.error.errorType == Key::MALFORMED_RESPONSE && Engine::JsonMember(reply, "error"))
        Moorfield::Core::Debug::LogError("[Backend] The reply could not be read: " + request.route +
                                         ": \"error\" is not a text");
    switch (outcome.error.errorType) {
        case Key::VERSION_OUT_OF_DATE:
            outcome.kind = CompletionOutcome::Kind::ForcedUpdate;
            break;
        case Key::INVALID_SESSION_KEY:
            outcome.kind = CompletionOutcome::Kind::InvalidSession;
            break;
        // On the load and save routes the caller receives the whole reply, with outcome.error
        // still set beside it. On other routes the case falls through and becomes a plain error.
        case Key::DATA_OVERRIDE_REQUIRED:
            if (request.route == loadRoute || request.route == saveRoute) {
                outcome.kind = CompletionOutcome::Kind::Reply;
                outcome.reply = std::move(reply);
                break;
            }
            [[fallthrough]];
        default:
            outcome.kind = CompletionOutcome::Kind::Error;
            // Only MAINTENANCE_MODE raises the flag; every other outcome reports false.
            outcome.maintenance = outcome.error.errorType == Key::MAINTENANCE_MODE;
    }
    return outcome;
}

void BackendReplies::ReadServiceTimes(const Engine::Json& value,
                                      std::map<std::string, BackendServiceCallTimeTuple>& table) {
    if (!value.is_object())
        return;
    for (const auto& [route, entry] : value.items()) {
        // The try block surrounds a single route, so a bad entry is logged and the remaining
        // routes are still read.
        try {
            if (table.count(route))
                throw std::runtime_error("the route " + route + " already has its times");
            const Engine::Json* timeOut = Engine::JsonMember(entry, "timeOut");
            const Engine::Json* delay = Engine::JsonMember(entry, "delay");
            if (!timeOut || !timeOut->is_array())
                throw std::runtime_error("the route " + route + " has no \"timeOut\" list");
            if (!delay)
                throw std::runtime_error("the route " + route + " has no \"delay\"");
            std::vector<float> seconds;
            for (const auto& element : *timeOut) {
                // The list holds one time-out per attempt, so it may reach kMaxRetries + 1
                // entries. With 13 elements, 11 are kept, retries is 10, and the log reports 12
                // asked for.
                if (seconds.size() > static_cast<size_t>(kMaxRetries))
                    break;
                // The metadata is in milliseconds: 5000 becomes 5 seconds. An element that is not
                // a number becomes 0 and still counts as an attempt.
                seconds.push_back(ParseFloatOrZero(TextOf(element)) / 1000.0f);
            }
            // An empty list still means one attempt (with the fallback time-out).
            const int32_t retries = seconds.empty() ? 0 : static_cast<int32_t>(seconds.size()) - 1;
            if (timeOut->size() > seconds.size())
                Moorfield::Core::Debug::LogError("[Backend] The route " + route + " asks for " +
                                                 std::to_string(timeOut->size() - 1) + " retries; " +
                                                 std::to_string(kMaxRetries) + " are used.");
            // Both retries and the log line above read the size of seconds, so they must come
            // before the list is moved away here.
            table.emplace(route, BackendServiceCallTimeTuple(retries, std::move(seconds),
                                                             ParseFloatOrZero(TextOf(*delay)) / 1000.0f));
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError(
                std::string("The service call time configuration failed with the following exception: ") +
                e.what());
        }
    }
}

Engine::DateTime BackendReplies::ParseServerDate(const std::string& text, bool utc) {
    const Engine::DateTime local = BackendServiceCallManager::ParseServerDateLocal(text);
    // The text is parsed the same way in both cases; utc only changes the kind the result is
    // marked with.
    return utc ? Engine::DateTime::SpecifyKind(local, Engine::DateTimeKind::Utc) : local;
}

std::string BackendReplies::DateTimeToServerTimeString(const Engine::DateTime& time) {
    char buffer[32];
    // Day comes before month and every part is zero-padded: 5 March 2024, 07:08:09 gives
    // "05/03/2024 07:08:09". That is 19 characters, which fits the buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", time.Day(), time.Month(),
                  time.Year(), time.Hour(), time.Minute(), time.Second());
    return buffer;
}

// Matching is exact and case-sensitive, so "Cash" or an empty text gives -1.
int32_t BackendReplies::ParseServerCurrencyType(const std::string& text) {
    if (text == "hardCurrency")
        return 1;
    if (text == "softCurrency")
        return 3;
    if (text == "cash")
        return 0;
    if (text == "iap")
        return 4;
    return -1;
}

}  // namespace Backend
