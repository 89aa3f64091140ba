#pragma once
// TelvarConfig: the analytics client's configuration — application id and
// signing secret, version and platform texts, the batching logger's cache and
// retry limits, and the hook run on every event map just before it is sent.
//
// The application ids and secrets come from the build's credentials asset
// (CredentialsInfo), never from the sources; without credentials they are empty
// and the batching logger never sends. No secret is ever logged.
//
// Threading: main thread only (a plain record).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

class TelvarConfig {
public:
    static constexpr int32_t MAX_EVENTS_PER_BATCH = 100;

    TelvarConfig();

    bool showDebugEvents = false;
    bool showEventResponse = false;
    bool showInternalLogs = false;
    bool isDevGame = false;
    std::string appId;
    std::string appSecret;
    std::string clientVersion = "INVALID";
    std::string platform = "android";
    float platformRevenueCutPercent = 0;
    std::string cachedEventsFilePath;
    int32_t maxRetryTimeExponent = 6;
    int32_t requestTimeOut = 30;
    std::function<void(Engine::Json& eventData)> onBeforeSendEvent;

    // Never below one batch: 0 and 99 store 100.
    int32_t maxSavedCachedEvents() const { return _maxSavedCachedEvents; }
    void SetMaxSavedCachedEvents(int32_t value);

    // The configuration of the running build (flavour, platform, credentials).
    static TelvarConfig GenerateConfig();
    // The economy simulator's: development ids, nothing shown.
    static TelvarConfig simulatorConfig();

    // The platform facts GenerateConfig reads, passed in so every build's
    // answer can be checked from one program.
    struct BuildFacts {
        bool isEditor = false;
        bool isProd = false;
        bool isAndroid = false;
        bool isiOS = false;
        std::string applicationVersion;
    };
    static TelvarConfig GenerateConfig(const BuildFacts& facts);

private:
    int32_t _maxSavedCachedEvents = 100000;
};

}  // namespace Moorfield::Services::Telvar
