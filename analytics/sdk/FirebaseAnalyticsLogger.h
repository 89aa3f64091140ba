#pragma once
// FirebaseAnalyticsLogger: the second sink of the analytics client. Every
// event the game sends is also logged to the platform analytics SDK, after a
// fixed translation: "error" events are never logged; "screenView" becomes the
// SDK's standard screen-view event; "action" takes its "name" as the event
// name; names get underscores for spaces and lower case; the data's entries
// become parameters (integers as 64-bit integers, reals as doubles, anything
// else as text), except the client's own stamps; the "user" map's entries
// become the user id or user properties, each sent again only when it changed.
//
// The static operations let the rest of the game talk to the SDK directly.
// Everything waits, once per frame, for the platform SDK's start-up first.
//
// Threading: main thread only; the waits resume on the frame loop.

#include <string>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/Logger.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Json.h"
#include "sdk/analytics/AnalyticsClient.h"

namespace Services::Analytics {

class FirebaseAnalyticsLogger : public Moorfield::Services::Telvar::Logger {
public:
    // Starts logging the event's data, as the client built it, and returns at once.
    void LogEvent(Moorfield::Services::Telvar::LoggedEvent& event) override;
    void LogBatchEvents(std::vector<Moorfield::Services::Telvar::LoggedEvent>& events) override;
    // An event on its own, outside the client (its fields under its name).
    void LogEvent(const Moorfield::Services::Telvar::TelvarEvent& event);
    // The logger's own path for one event's data map ("event" holds its name).
    static Engine::Async<void> LogEventDataAsync(Engine::Json data);

    static Engine::Async<void> LogEventAsync(std::string name, Engine::CancellationToken token,
                                             std::vector<Sdk::Analytics::Parameter> parameters);
    static Engine::Async<void> SetUserPropertyAsync(std::string name, std::string value,
                                                    Engine::CancellationToken token);
    static Engine::Async<void> SetAnalyticsCollectionEnabledAsync(bool enabled,
                                                                  Engine::CancellationToken token);
    // Sets the user property named after the flag (underscores, lower case) to
    // the flag itself. A cancellation reaches the caller; other errors do not.
    static Engine::Async<void> SetFeatureFlagAsync(std::string flag, Engine::CancellationToken token);

    // Spaces to underscores, then trimmed, then lower case.
    static std::string NormalisedName(const std::string& name);
    // Forgets the user properties sent in this process (tests, a new player).
    static void ClearUserPropertyCache();
};

}  // namespace Services::Analytics
