/*
 * Owns the ad network and its screens, adds the mediation service to the game's service node and
 * supplies the callbacks through which that service reads the game. Install stores the parts,
 * AddServices then builds the network once and a new mediation at each call, and
 * StartAfterGameReady opens the gate that lets the network start. Features get the mediation
 * through a door object that forwards to the current service, so they ask Mediation() for it and
 * do not hold the service itself. State lives in one AdsParts record and in the global AdSources
 * table, whose lambdas point into that record; Clear drops both.
 */
#include "boot/AdsStartUp.h"

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "ads/ATTController.h"
#include "ads/AdEngagementTrackerService.h"
#include "ads/AdMediation.h"
#include "ads/AdRemoteSettings.h"
#include "ads/AdSources.h"
#include "ads/InterstitialAdsController.h"
#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "analytics/sdk/FirebaseAnalyticsLogger.h"
#include "analytics/sdk/SingularService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "assets/records/AssetReferences.h"
#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/AdMediationConfigurationData.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Prefs.h"
#include "engine/Wiring.h"
#include "events/records/EventData.h"
#include "platform/MemoryWatcherService.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/ads/OverlayAdScreens.h"
#include "ui/ActivityIndicatorDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"

namespace {

using Features::InterstitialAds::InterstitialAdsController;
using Moorfield::Core::Debug;
using Services::Advertisement::AdMediation;
using Services::Advertisement::AdSources;

// Holds "gdpr" or "other", written by the ads-region console command and read back when the
// network is created.
constexpr const char* kRegionPreference = "adNetworkRegion";
constexpr const char* kPicture = "Assets/AssetBundles/Art/Ads/VideoPoster.asset";

// The mediation as the video features reach it: the same service, except that
// a feature's start request (a player's tap on a video offer) opens the start
// gate first. The service walk's own initialisation stays behind the gate, so
// the network starts once the game is ready or the player asks for a video,
// whichever comes first (the welcome back's offer comes before the game's
// start-up sequences end).
class FeatureDoor final : public AdVideos {
public:
    // Set by AddServices after it has made the service. The methods below check it at each call,
    // so a door without a service answers false, empty or null.
    Engine::Ref<AdMediation> mediation;

    bool isInitialized() const override { return Get() != nullptr && Get()->isInitialized(); }
    // Does not forward directly: StartAfterGameReady opens the gate and then initialises the
    // service itself. It uses the service and not this door, so the call does not loop back here.
    void Initialize() override { AdsStartUp::StartAfterGameReady(); }
    bool isAdAvailable() const override { return Get() != nullptr && Get()->isAdAvailable(); }
    bool isAdPlaying() const override { return Get() != nullptr && Get()->isAdPlaying(); }
    void ShowRewardedVideoAd(const std::string& adUnitId, const std::string& placementName,
                             std::shared_ptr<IAdMediationDelegate> handler,
                             const std::string& details) override {
        // Without a service the request ends here and the handler is released without being
        // called.
        if (AdMediation* service = Get())
            service->ShowRewardedVideoAd(adUnitId, placementName, std::move(handler), details);
    }
    void ShowSimulatedRewardedVideoAd(std::shared_ptr<IAdMediationDelegate> handler) override {
        if (AdMediation* service = Get())
            service->ShowSimulatedRewardedVideoAd(std::move(handler));
    }
    void ShowInterstitialAds(const std::string& interstitialPlacement) override {
        if (AdMediation* service = Get())
            service->ShowInterstitialAds(interstitialPlacement);
    }
    std::string GetAdPlacementName(const std::string& trigger) const override {
        return Get() != nullptr ? Get()->GetAdPlacementName(trigger) : std::string();
    }
    const SoftCurrencyAdInfo* softCurrencyAdInfo() const override {
        return Get() != nullptr ? Get()->softCurrencyAdInfo() : nullptr;
    }
    // The event getters return references and so have no fallback for a missing service. Call them
    // on a door just obtained from AdsStartUp::Mediation(), which returns null while there is no
    // service.
    Engine::Subscribable<bool>& onVideoAvailabilityChanged() override {
        return Get()->onVideoAvailabilityChanged();
    }
    Engine::Subscribable<>& onVideoStarted() override { return Get()->onVideoStarted(); }
    Engine::Subscribable<>& onAdRewarded() override { return Get()->onAdRewarded(); }
    Engine::Subscribable<>& onAdError() override { return Get()->onAdError(); }
    Engine::Subscribable<>& onCompleteWatchVideo() override { return Get()->onCompleteWatchVideo(); }
    Engine::Subscribable<>& onVideoClosed() override { return Get()->onVideoClosed(); }

private:
    AdMediation* Get() const { return mediation.Get(); }
};

// Lives from Install to Clear or to the next Install. Lambdas in AdSources keep raw pointers to it
// and to its network, so it is held by pointer and does not move.
struct AdsParts {
    AdsStartUp::Parts parts;
    FeatureDoor door;
    // Empty until the first AddServices; console commands other than "ads" need it.
    std::unique_ptr<Sdk::Ads::LocalAdNetwork> network;
    std::unique_ptr<Sdk::Ads::OverlayAdScreens> screens;
    Engine::Ref<AdMediation> mediation;
    Engine::Ref<Services::MemoryWatcher::MemoryWatcherService> memory;
    // Held here so that the player's content event is followed exactly as long as this record
    // exists.
    Engine::Subscription contentFollow;
    // A second copy of the hook in AdSources; this one outlives the refilling of that table in
    // FillSources.
    std::function<void(UserDataContent, UserDataContent)> contentHook;
    // The start gate: closed by AddServices, opened by StartAfterGameReady, and read by the
    // mediation through AdSources.
    bool mayStart = false;
    // The console asked for the network's screens whatever the display.
    bool screensForced = false;
};

// Empty before Install and after Clear, so users of the record test the inner pointer first.
std::unique_ptr<AdsParts>& Installed() {
    return Engine::Wired<std::unique_ptr<AdsParts>, struct InstalledAdsParts>("boot");
}

UserDataService* Player() {
    AdsParts* owner = Installed().get();
    return owner != nullptr && owner->parts.player ? owner->parts.player() : nullptr;
}

const DataManager* Data() {
    AdsParts* owner = Installed().get();
    return owner != nullptr && owner->parts.data ? owner->parts.data() : nullptr;
}

// The event the player is in: the saved summary's id, else the scheduled event's.
std::string EventId() {
    // An empty id or the default id does not count as an event, so the search goes on to the
    // scheduled event; when that is missing too, the result is empty.
    if (UserDataService* player = Player())
        if (const std::shared_ptr<UserData> user = player->userData())
            if (const std::shared_ptr<EventSummaryState> summary = user->eventSummaryState())
                if (std::string id = summary->eventID();
                    !id.empty() && id != EventSummaryState::DEFAULT_EVENT_ID)
                    return id;
    if (const DataManager* data = Data())
        if (data->scheduledEventData)
            return data->scheduledEventData->eventID();
    return {};
}

// A rewarded video asked for from the developer's console: it only logs.
class ConsoleVideo final : public IAdMediationDelegate {
public:
    explicit ConsoleVideo(std::string source) : _source(std::move(source)) {}
    std::string Source() const override { return _source; }
    // An error is only added to the log line; no reward reaches the player from here.
    void GiveVideoReward(bool hasError) override {
        Engine::Log(Engine::LogType::Log,
                    std::string("[Ads] console video rewarded") + (hasError ? " (error)" : ""));
    }
    void HandleVideoRewardFailed(const std::string& message) override {
        Engine::Log(Engine::LogType::Log, "[Ads] console video failed: " + message);
    }

private:
    std::string _source;
};

// Rebuilds the table from nothing, so no callback of an earlier set-up stays behind; the content
// hook alone is carried over. Needs the network to exist already, because its pointer is captured
// as it is now.
void FillSources(AdsParts& owner) {
    AdSources& sources = AdSources::Get();
    // Copied out first, since the next line wipes the table it is stored in.
    const auto onContentChanged = sources.onContentChanged;
    sources = AdSources();
    // The record's hook wins. The copy from the table covers a hook that was set before Install,
    // when there was no record to keep it.
    sources.onContentChanged = owner.contentHook ? owner.contentHook : onContentChanged;
    // Lambdas capture this copy by value and so do not depend on the record for their callbacks.
    const AdsStartUp::Parts parts = owner.parts;
    Sdk::Ads::LocalAdNetwork* network = owner.network.get();
    // For values that change after this function returns, namely the memory watcher and the gate;
    // copies of those would go stale.
    AdsParts* held = &owner;
    sources.configuration = [parts]() -> const AdMediationConfigurationData* {
        const DataManager* data = parts.data ? parts.data() : nullptr;
        return data != nullptr ? data->adMediationConfigurationData.get() : nullptr;
    };
    sources.network = [network]() -> Sdk::Ads::AdNetwork* { return network; };
    // The ready callback is called in either case: with the dialog, or at once with null when
    // there is no screen manager. A caller waiting for it would otherwise hang.
    sources.openBusyDialog = [parts](std::function<void(Engine::Component*)> ready) {
        GameScreenManager* screens = parts.screens ? parts.screens() : nullptr;
        if (screens == nullptr) {
            ready(nullptr);
            return;
        }
        screens->ShowDialogAsync<ActivityIndicatorDialog>(
            "ActivityIndicatorDialog", true, false,
            [ready = std::move(ready)](ActivityIndicatorDialog* dialog) { ready(dialog); });
    };
    sources.closeDialog = [](Engine::Component* dialog) {
        // The cast also accepts null, which openBusyDialog passes on when no dialog could open,
        // and then does nothing.
        if (auto* shown = dynamic_cast<DialogBase*>(dialog))
            shown->Close();
    };
    // These callbacks are handed on as they were given and may be empty if the caller of Install
    // left them out.
    sources.pauseAudio = parts.pauseAudio;
    sources.unpauseAudio = parts.unpauseAudio;
    sources.saveBoth = parts.saveBoth;
    sources.storeUid = parts.accountUid;
    sources.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    sources.startConnectionPolling = [] { Moorfield::Core::ConnectionTester::StartConnectionPolling(); };
    // The handler stays attached through the returned subscription, so the caller has to keep it.
    sources.subscribeConnectionStatus = [](std::function<void(bool)> handler) {
        return Moorfield::Core::ConnectionTester::OnConnectionStatusUpdate.Subscribe(std::move(handler));
    };
    // The gates read their remote setting again once the remote settings are fetched.
    sources.subscribeRemoteConfigFetched = [](std::function<void()> fetched) {
        // Without the remote settings component the caller gets an empty subscription and the
        // callback is not registered.
        auto* remote = Services::RemoteConfig::RemoteConfigComponent::Instance();
        return remote ? remote->RemoteConfigFetched().Subscribe(std::move(fetched)) : Engine::Subscription();
    };
    // Must be a lookup and not a captured pointer: the memory watcher component is added only
    // after the sources are filled.
    sources.memoryWatcher = [held]() -> Services::MemoryWatcher::MemoryWatcher* {
        return held->memory.Get();
    };
    sources.hasUserDataService = [] { return Player() != nullptr; };
    // Without a player this answers Permanent, so that ads are treated as the main game's.
    sources.contentMode = [] {
        UserDataService* player = Player();
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    sources.userLoaded = parts.userLoaded;
    sources.eventId = [] { return EventId(); };
    // Distinguishes a missing event balance (no value) from an interval that is really zero.
    sources.eventLiquorInterval = []() -> std::optional<double> {
        const DataManager* data = Data();
        if (data == nullptr || !data->eventBalance)
            return std::nullopt;
        return data->eventBalance->liquorVideoAdInterval();
    };
    sources.setPauseReasonToAds = parts.setPauseReasonToAds;
    // Returns the count after the increment: a player with 4 watched videos gets 5 stored and 5
    // returned. Without user data nothing is counted and the answer is 0.
    sources.incrementVideoAdsWatchCount = []() -> int32_t {
        UserDataService* player = Player();
        const std::shared_ptr<UserData> user = player != nullptr ? player->userData() : nullptr;
        if (user == nullptr)
            return 0;
        user->IncrementVideoAdsWatchCount();
        return user->videoAdsWatchCount();
    };
    sources.logAppAnalyticsEvent = [](const std::string& name,
                                      const std::vector<std::pair<std::string, std::string>>& parameters) {
        std::vector<Sdk::Analytics::Parameter> sent;
        for (const auto& [key, value] : parameters)
            sent.push_back({key, value});
        // Sent without waiting: Forget drops the task, so the caller learns nothing of its
        // outcome.
        Services::Analytics::FirebaseAnalyticsLogger::LogEventAsync(name, {}, std::move(sent)).Forget();
    };
    sources.isAttributionInitialized = [] { return Services::Analytics::SingularService::IsInitialized(); };
    sources.sendAttributionEvent = [](const std::string& name,
                                      const std::map<std::string, std::string>& arguments) {
        // The arguments become one flat JSON object in which all values are strings.
        Engine::Json json = Engine::Json::object();
        for (const auto& [key, value] : arguments)
            json[key] = value;
        Services::Analytics::SingularService::SendSingularEvent(name, json);
    };
    // Closed has to be called on each way out, because the caller continues from it: directly when
    // there is no screen manager or no dialog, otherwise through the dialog.
    sources.showTrackingSoftPrompt = [parts](const Services::RemoteConfig::ATTSoftPromptSettings& settings,
                                             std::function<void()> closed) {
        GameScreenManager* screens = parts.screens ? parts.screens() : nullptr;
        if (screens == nullptr) {
            closed();
            return;
        }
        screens->ShowDialogAsync(
            "BasicDialog", false, false, [settings, closed](Engine::Component* component) {
                // Null and a component of another type both end up as null here, so one check
                // covers both.
                auto* dialog = dynamic_cast<BasicDialog*>(component);
                if (dialog == nullptr) {
                    closed();
                    return;
                }
                // The same callback serves both of the dialog's slots, so the flow continues
                // whichever one is used. An empty button text becomes "OK".
                dialog->Initialize(settings._titleText, settings._messageText,
                                   settings._buttonText.empty() ? "OK" : settings._buttonText, closed, closed,
                                   true);
            });
    };
    // Reads the gate at each call, so opening it takes effect without filling the sources again.
    sources.mayStart = [held] { return held->mayStart; };
}

// The crate dialog calls this rule later, so the lambda looks up the record at that moment and
// does nothing when no mediation runs.
void InstallCrateInterstitial() {
    Features::Crates::Dialog::CrateDialog::services().showInterstitial = [] {
        AdsParts* owner = Installed().get();
        AdMediation* mediation = owner != nullptr ? owner->mediation.Get() : nullptr;
        if (mediation == nullptr)
            return;
        const bool event = AdSources::Get().ContentMode() == UserDataContent::TimeLimitedEvent;
        std::string placement = mediation->GetAdPlacementName("FreeTrunkInterstitialAds");
        // The world is appended after a comma: a placement named "Trunk" becomes "Trunk,main" in
        // the main game and "Trunk,e7" in an event with the id "e7".
        placement += event ? "," + EventId() : std::string(",main");
        mediation->ShowInterstitialAds(placement);
    };
}

}  // namespace

namespace AdsStartUp {

// Builds the new record aside and puts it in place last. No mediation exists afterwards until
// AddServices runs, even if the previous record had one.
void Install(Parts parts) {
    auto owner = std::make_unique<AdsParts>();
    owner->parts = std::move(parts);
    // A hook set by the video features survives a repeated Install; the other contents of the old
    // record do not.
    if (const std::unique_ptr<AdsParts>& old = Installed(); old)
        owner->contentHook = old->contentHook;
    // The handler looks up the installed record when the content changes and does not capture the
    // one being built, so it reaches the mediation that runs at that time.
    if (UserDataService* player = owner->parts.player ? owner->parts.player() : nullptr)
        owner->contentFollow =
            player->onContentChanged().Subscribe([](UserDataContent now, UserDataContent before) {
                AdsParts* owner = Installed().get();
                if (AdMediation* mediation = owner != nullptr ? owner->mediation.Get() : nullptr)
                    mediation->OnContentChangedHandler(now, before);
            });
    InstallCrateInterstitial();
    // Frees the previous record, and with it the old network and the old content subscription.
    Installed() = std::move(owner);
}

// Needs Install first; without a record or a node it does nothing. It may run again after a reset,
// and then keeps the network but makes new service components.
void AddServices(Engine::Node* services) {
    AdsParts* owner = Installed().get();
    if (owner == nullptr || services == nullptr)
        return;
    // The network is the device's: made once, with the runtime running, and kept across resets.
    if (!owner->network) {
        owner->network = std::make_unique<Sdk::Ads::LocalAdNetwork>();
        // Only "gdpr" changes the network's geography; other stored values leave it at its own
        // default.
        if (Engine::Prefs::GetString(kRegionPreference, "other") == "gdpr")
            owner->network->SetGeography(Sdk::Ads::ConsentFlowUserGeography::Gdpr);
        // The picture is looked up when the screens ask for it, not when they are made.
        owner->screens =
            std::make_unique<Sdk::Ads::OverlayAdScreens>([]() -> std::shared_ptr<const Engine::Sprite> {
                Moorfield::Services::AssetManagement::AssetReferenceSprite reference(kPicture, "data");
                return reference.asset();
            });
    }
    // A reset closes the gate again, so the new mediation waits for StartAfterGameReady even if
    // the previous one had started.
    owner->mayStart = false;
    // The console's wish comes first; otherwise the caller's function decides, and a missing
    // function means no screens.
    const bool draw = owner->screensForced || (owner->parts.drawScreens && owner->parts.drawScreens());
    owner->network->SetScreens(draw ? owner->screens.get() : nullptr);
    // Comes before the components are added, so that AdSources already describes this set-up when
    // they first read it.
    FillSources(*owner);
    owner->memory = services->AddComponent<Services::MemoryWatcher::MemoryWatcherService>();
    services->AddComponent<Services::Advertisement::AdEngagementTrackerService>();
    owner->mediation = services->AddComponent<AdMediation>();
    // The door object itself stays the same across resets; only the service behind it is
    // exchanged.
    owner->door.mediation = owner->mediation;
}

// Null until AddServices has made a service, not merely until Install. Callers get the door and
// not the service, so that their Initialize also opens the gate.
AdVideos* Mediation() {
    AdsParts* owner = Installed().get();
    return owner != nullptr && owner->mediation.Get() != nullptr ? &owner->door : nullptr;
}

void Clear() {
    // The network holds a plain pointer to the screens, and the record destroys its members in
    // reverse order, screens before network. Detaching them first means the network is never left
    // with a freed pointer.
    if (AdsParts* owner = Installed().get())
        if (owner->network)
            owner->network->SetScreens(nullptr);
    Installed().reset();
    // The table's lambdas point into the record just freed, so they have to go too. This also
    // drops the content hook, which must then be set again.
    AdSources::Get() = AdSources();
    Features::Crates::Dialog::CrateDialog::services().showInterstitial = nullptr;
}

// May be called more than once, by the game, by a feature through the door or by the console; each
// call reaches the mediation's Initialize.
void StartAfterGameReady() {
    AdsParts* owner = Installed().get();
    if (owner == nullptr)
        return;
    // Set before Initialize, since the mediation asks for this flag and would still find the gate
    // shut. With no mediation yet the flag has no lasting effect, because AddServices clears it.
    owner->mayStart = true;
    if (AdMediation* mediation = owner->mediation.Get())
        mediation->Initialize();
}

// Routes two entries of the backend's replies to the interstitial controller, one per world;
// ads-interstitial on the console uses the same two update methods.
void AddReplyHandlers(BackendServiceCallManager* backend) {
    if (backend == nullptr)
        return;
    backend->AddAuxiliaryDataHandler("showInterstitialAdsMain", [](const Engine::Json& value) {
        InterstitialAdsController::Get().UpdateInterstitialAdsDataMain(value);
    });
    backend->AddAuxiliaryDataHandler("showInterstitialAdsEvent", [](const Engine::Json& value) {
        InterstitialAdsController::Get().UpdateInterstitialAdsDataEvent(value);
    });
}

// Stored in two places: the record's copy survives FillSources, and the table's copy works at once
// and also when nothing is installed yet. An empty hook clears both.
void SetContentChangedHook(std::function<void(UserDataContent, UserDataContent)> hook) {
    // Copied here because the line below moves the original away.
    if (AdsParts* owner = Installed().get())
        owner->contentHook = hook;
    AdSources::Get().onContentChanged = std::move(hook);
}

// No value means the line is not an ads command and others may try it; a string is the answer to
// print. In production builds no line is taken.
std::optional<std::string> ConsoleCommand(const std::string& line) {
    if (PlatformUtility::isProd)
        return std::nullopt;
    std::istringstream in(line);
    // Words that are missing stay empty and a fourth word is ignored, so "ads-show" gives an empty
    // argument.
    std::string command, argument, value;
    in >> command >> argument >> value;
    // Tests the beginning only, so a mistyped "ads-nxt" is still taken here and is answered with
    // the list of commands.
    if (command.rfind("ads", 0) != 0)
        return std::nullopt;
    AdsParts* owner = Installed().get();
    AdMediation* mediation = owner != nullptr ? owner->mediation.Get() : nullptr;
    // Handled before the network check, so the state can be asked for even when nothing was
    // installed.
    if (command == "ads") {
        if (mediation == nullptr)
            return std::string("[AdMediation] no mediation runs");
        return "[AdMediation] " + mediation->Describe() + "\n  " +
               InterstitialAdsController::Get().Describe();
    }
    if (owner == nullptr || !owner->network)
        return std::string("[AdMediation] no ad network");
    Sdk::Ads::LocalAdNetwork& network = *owner->network;
    // Reads the optional number: "ads-next load-error 204" gives 204, while a missing number, a
    // word or a number too large for stol gives the fallback.
    const auto code = [&value](int32_t fallback) {
        try {
            return value.empty() ? fallback : static_cast<int32_t>(std::stol(value));
        } catch (const std::exception&) {
            return fallback;
        }
    };
    // Queues an outcome for the network's coming loads or shows; the two kinds wait in separate
    // queues, whose lengths the answer reports.
    if (command == "ads-next") {
        using Load = Sdk::Ads::LocalAdNetwork::LoadOutcome;
        using Show = Sdk::Ads::LocalAdNetwork::ShowOutcome;
        if (argument == "fill")
            network.ScriptLoad({Load::Fill});
        else if (argument == "nofill")
            network.ScriptLoad({Load::NoFill});
        else if (argument == "load-error")
            network.ScriptLoad({Load::LoadError, code(500)});
        else if (argument == "show-fail")
            network.ScriptShow({Show::ShowFail, code(Sdk::Ads::ErrorCodes::kDisplayFailed)});
        else if (argument == "close-early")
            network.ScriptShow({Show::CloseEarly});
        else if (argument == "reward")
            network.ScriptShow({Show::Reward});
        else
            return std::string(
                "[AdMediation] ads-next fill|nofill|load-error N|show-fail N|close-early|reward");
        // Repeats the number as typed, so a fallback code that was used in its place does not
        // appear.
        return "[AdMediation] next " + argument + (value.empty() ? "" : " " + value) + " scripted (" +
               std::to_string(network.scriptedLoadsLeft()) + " loads, " +
               std::to_string(network.scriptedShowsLeft()) + " shows waiting)";
    }
    if (command == "ads-start") {
        StartAfterGameReady();
        return std::string("[AdMediation] start gate open");
    }
    if (command == "ads-timeout") {
        // "on" switches it on; any other word, or none, switches it off. The other on|off commands
        // read their argument the same way.
        AdMediation::SetFORCE_AD_TIMEOUT(argument == "on");
        return "[AdMediation] forced time-out " + std::string(AdMediation::FORCE_AD_TIMEOUT() ? "on" : "off");
    }
    if (command == "ads-none") {
        if (mediation == nullptr)
            return std::string("[AdMediation] no mediation runs");
        // This switch belongs to the mediation object, so it needs a running one, unlike the
        // static time-out switch above.
        mediation->SetFORCE_NO_ADS_AVAILABLE(argument == "on");
        return "[AdMediation] no ads available " +
               std::string(mediation->FORCE_NO_ADS_AVAILABLE() ? "on" : "off");
    }
    if (command == "ads-att-prompt") {
        Services::Advertisement::ATTController::SetAlwaysShowPrompt(argument == "on");
        return "[AdMediation] tracking prompt forced " +
               std::string(Services::Advertisement::ATTController::alwaysShowPrompt() ? "on" : "off");
    }
    if (command == "ads-overlay") {
        const bool on = argument == "on";
        // Remembered so that a later AddServices keeps drawing. Turning it off removes the screens
        // now, but the next AddServices goes by the caller's drawScreens function again.
        owner->screensForced = on;
        network.SetScreens(on ? owner->screens.get() : nullptr);
        return "[AdMediation] the network's screens are " +
               std::string(on ? "drawn" : "played without screens");
    }
    if (command == "ads-region") {
        const bool gdpr = argument == "gdpr";
        // Stored as well as applied, because a network created in a later run reads its region
        // from the preference. Anything but "gdpr" counts as "other".
        Engine::Prefs::SetString(kRegionPreference, gdpr ? "gdpr" : "other");
        Engine::Prefs::Save();
        network.SetGeography(gdpr ? Sdk::Ads::ConsentFlowUserGeography::Gdpr
                                  : Sdk::Ads::ConsentFlowUserGeography::Other);
        return "[AdMediation] region " + std::string(gdpr ? "gdpr" : "other") +
               " (read when the network starts)";
    }
    if (command == "ads-interstitial") {
        // Becomes a JSON boolean, because the controller's update methods take the value as a
        // backend reply delivers it.
        const Engine::Json on = value == "on";
        if (argument == "main")
            InterstitialAdsController::Get().UpdateInterstitialAdsDataMain(on);
        else if (argument == "event")
            InterstitialAdsController::Get().UpdateInterstitialAdsDataEvent(on);
        else
            return std::string("[AdMediation] ads-interstitial main|event on|off");
        return "[AdMediation] " + InterstitialAdsController::Get().Describe();
    }
    if (command == "ads-show") {
        if (mediation == nullptr || !mediation->isInitialized())
            return std::string("[AdMediation] not initialised: nothing shown");
        // Without an argument the trigger "Multiplier" is used. The video runs with the console's
        // own delegate, so watching it only writes log lines.
        const std::string trigger = argument.empty() ? "Multiplier" : argument;
        mediation->ShowRewardedVideoAd("", mediation->GetAdPlacementName(trigger),
                                       std::make_shared<ConsoleVideo>("console"), "");
        return "[AdMediation] rewarded video asked for (" + trigger + ")";
    }
    return std::string(
        "[AdMediation] ads, ads-next ..., ads-timeout on|off, ads-none on|off, ads-overlay on|off, "
        "ads-att-prompt on|off, "
        "ads-region gdpr|other, "
        "ads-interstitial main|event on|off, ads-show [trigger]");
}

}  // namespace AdsStartUp
