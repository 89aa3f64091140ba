#pragma once
// CrashlyticsService: names the player in the crash reports of the platform
// analytics SDK (sdk/analytics/CrashReports.h). The service manager
// initialises it after the save has loaded, when the save store knows the
// account's uid; it hands that uid to the SDK's installed client once. An
// empty uid (no account yet: the offline game) or no client is a log line
// and leaves the reports unnamed; the service counts as initialised either
// way.
//
// What it reads of the game comes through Sources, filled by the boot.
//
// Threading: main thread.

#include <functional>
#include <string>
#include <utility>

#include "core/ServiceBase.h"

namespace Services {

class CrashlyticsService final : public ServiceBase {
public:
    struct Sources {
        // The save store's account uid; empty without a store.
        std::function<std::string()> uid;
    };

    void SetSources(Sources sources) { _sources = std::move(sources); }
    void Initialize() override;

private:
    Sources _sources;
};

}  // namespace Services
