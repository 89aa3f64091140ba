/*
 * Configures the analytics client for a game session and takes its loggers away again on a reset.
 * SetupTelvar completes the configuration first, because Setup takes it by move, then adds the
 * loggers. The player statistics and the account id are read through closures when they are asked
 * for, so what they return follows the session. The batching logger's two checks are static hooks
 * that look at the controller through a reference.
 */
#include "boot/TelvarStartUp.h"

#include <memory>

#include "analytics/sdk/FirebaseAnalyticsLogger.h"
#include "analytics/telvar/TelvarClient.h"
#include "analytics/telvar/TelvarLogger.h"
#include "boot/BaseGameController.h"
#include "boot/Preloader.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Wiring.h"
#include "player/records/SaveRoots.h"
#include "player/records/User.h"
#include "save/GenericStore.h"

namespace TelvarStartUp {

namespace {

using Moorfield::Services::Telvar::DebugLogger;
using Moorfield::Services::Telvar::TelvarClient;
using Moorfield::Services::Telvar::TelvarConfig;
using Moorfield::Services::Telvar::TelvarLogger;
using Moorfield::Services::Telvar::TelvarUserStats;

// Returns 0 while the data manager or the core configuration is absent, so the terms check can run
// before the game data is there.
int32_t TosVersion() {
    DataManager* data = DataManager::instance();
    const CoreConfigurationData* config = data ? data->coreConfigurationData() : nullptr;
    return config ? config->tosVersion() : 0;
}

// The checks read the controller that set the client up, while it stands.
void InstallLoggerChecks(BaseGameController& setUpBy) {
    // Both checks hold an Engine::Ref, not the bare controller, and test it for null on every
    // call. With the controller gone, the first answers "not initialised" and the second "terms
    // still to be seen".
    Engine::Wiring::Installer installing("boot: TelvarStartUp::InstallLoggerChecks (TelvarStartUp)");
    const Engine::Ref<BaseGameController> owner(&setUpBy);
    TelvarLogger::isGameInitialized = [owner] {
        const BaseGameController* controller = owner.Get();
        return controller != nullptr && controller->isInitialized;
    };
    // Without a loaded user there is nobody who has seen the terms yet.
    TelvarLogger::shouldViewTos = [owner] {
        const BaseGameController* controller = owner.Get();
        return controller == nullptr || !controller->user ||
               SaveRoots::ShouldViewTos(controller->user, TosVersion());
    };
}

}  // namespace

void SetAnalyticsUrl(const std::string& url) {
    TelvarLogger::urlOverride = url;
}

void SetupTelvar(BaseGameController& controller) {
    TelvarClient& client = TelvarClient::Instance();
    TelvarConfig config = TelvarConfig::GenerateConfig();
    // The boot's own version hook where no application version is installed
    // (the desktop program): without a version the logger stays off.
    if (config.clientVersion.empty() && Preloader::clientVersion)
        config.clientVersion = Preloader::clientVersion();
    // Captures the boot sequence's shared state, not the controller, and reads assetVersion on
    // each call, so a version set later in the boot is picked up.
    client.assetVersion = [state = controller.bootSequence().sharedState()] { return state->assetVersion; };
    InstallLoggerChecks(controller);
    if (std::shared_ptr<User> user = controller.user) {
        config.onBeforeSendEvent = [](Engine::Json& data) {
            try {
                data.at("user")["id"] = Moorfield::GenericStore::GenericStore::instance().uid();
            } catch (const std::exception&) {
                // An event without a "user" map goes out as it is.
            }
        };
        if (Moorfield::GenericStore::GenericStore::instance().uid().empty())
            client.SetDeferSendingEvents(true);
        // The weak pointer keeps the statistics source from holding the user alive; once the user
        // is released, the minimal statistics take over.
        std::weak_ptr<User> weak = user;
        client.Setup(std::move(config), std::make_shared<TelvarUserStats>([weak] {
                         const std::shared_ptr<User> held = weak.lock();
                         return held ? held->GetUserStats() : MinimalTelvarUser::GetUserStats();
                     }));
    } else {
        client.Setup(std::move(config),
                     std::make_shared<TelvarUserStats>([] { return MinimalTelvarUser::GetUserStats(); }));
    }
    client.AddLogger<TelvarLogger>();
    client.AddLogger<Services::Analytics::FirebaseAnalyticsLogger>();
}

void RemoveLoggersForReset() {
    TelvarClient& client = TelvarClient::Instance();
    // Sending is deferred before the first logger goes, so the removal happens with sending
    // already held back.
    client.SetDeferSendingEvents(true);
    client.RemoveLogger<TelvarLogger>();
    client.RemoveLogger<DebugLogger>();
    client.RemoveLogger<Services::Analytics::FirebaseAnalyticsLogger>();
}

}  // namespace TelvarStartUp
