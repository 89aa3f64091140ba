#pragma once
// What the ads read of the game around them: the design data's ad settings,
// the busy dialog, the audio, the saves, the connection, the memory watcher,
// the content mode and the event id, the free crate's timer, the remote
// configuration's fetched event, the pause reason, the analytics outside the
// in-house client, and the hooks a later module fills (the content switch's
// ad bonus, the tracking soft prompt). The boot fills the table
// (boot/AdsStartUp); tests fill what they use. An unset entry reads as
// "nothing there": no dialog (the video is shown without one), no saves, no
// memory watcher (no risk), online, the permanent game.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

class AdMediationConfigurationData;

namespace Engine {
class Component;
}
namespace Services::MemoryWatcher {
class MemoryWatcher;
}
namespace Sdk::Ads {
class AdNetwork;
}
namespace Services::RemoteConfig {
struct ATTSoftPromptSettings;
}

namespace Services::Advertisement {

struct AdSources {
    std::function<const AdMediationConfigurationData*()> configuration;
    // The ad network the provider plays over; unset: no provider, nothing loads.
    std::function<Sdk::Ads::AdNetwork*()> network;
    // Opens the busy dialog "ActivityIndicatorDialog" (overlay on, not full
    // screen, default layer); `ready` hears the dialog, or null when it was refused.
    std::function<void(std::function<void(Engine::Component* dialog)> ready)> openBusyDialog;
    std::function<void(Engine::Component* dialog)> closeDialog;
    std::function<void()> pauseAudio;
    std::function<void()> unpauseAudio;
    // A save of both kinds (device and cloud).
    std::function<void()> saveBoth;
    // The save store's uid (the network's user id).
    std::function<std::string()> storeUid;
    // Online now (ConnectionTester); unset: online.
    std::function<bool()> isConnected;
    std::function<void()> startConnectionPolling;
    std::function<Engine::Subscription(std::function<void(bool connected)>)> subscribeConnectionStatus;
    std::function<Engine::Subscription(std::function<void()>)> subscribeRemoteConfigFetched;
    // The social SDK has started (the mediation waits for it); unset: started.
    std::function<bool()> isSocialSdkInitialized;
    std::function<Services::MemoryWatcher::MemoryWatcher*()> memoryWatcher;
    // Whether the player service exists, its content mode, whether the game
    // controller's user has its data, and the id of the event the player is in
    // (the saved summary's, else the scheduled one's; empty for none).
    std::function<bool()> hasUserDataService;
    std::function<UserDataContent()> contentMode;
    std::function<bool()> userLoaded;
    std::function<std::string()> eventId;
    // The running event's liquor-crew interval in seconds; none without an event balance.
    std::function<std::optional<double>()> eventLiquorInterval;
    // Seconds until the free timer crate is ready (0 or less: ready).
    std::function<double()> timeUntilFreeCrateSeconds;
    // The next application pause is an ad's.
    std::function<void()> setPauseReasonToAds;
    // A watched video added to the player's saved count; the count after it.
    std::function<int32_t()> incrementVideoAdsWatchCount;
    // Analytics outside the in-house client: the app analytics' event with its
    // parameters (in order), and the attribution event.
    std::function<void(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& parameters)>
        logAppAnalyticsEvent;
    std::function<void(const std::string& name, const std::map<std::string, std::string>& arguments)>
        sendAttributionEvent;
    std::function<bool()> isAttributionInitialized;
    // The tracking soft prompt (queued as a UI sequence); `closed` runs when the player closes it.
    std::function<void(const Services::RemoteConfig::ATTSoftPromptSettings&, std::function<void()> closed)>
        showTrackingSoftPrompt;
    // Whether the start-up may run now (the boot opens it one second after the
    // game is ready); unset: at once. An Initialize before it does nothing.
    std::function<bool()> mayStart;
    // The content mode switched: the ad bonus of the new content is armed or
    // ended here (filled by the ad-bonus feature; unset: nothing).
    std::function<void(UserDataContent newContent, UserDataContent oldContent)> onContentChanged;

    static AdSources& Get() { return Engine::Wired<AdSources>("ads"); }

    bool Connected() const { return !isConnected || isConnected(); }
    UserDataContent ContentMode() const { return contentMode ? contentMode() : UserDataContent::Permanent; }
    bool HasUserDataService() const { return hasUserDataService && hasUserDataService(); }
    Services::MemoryWatcher::MemoryWatcher* Memory() const {
        return memoryWatcher ? memoryWatcher() : nullptr;
    }
};

}  // namespace Services::Advertisement
