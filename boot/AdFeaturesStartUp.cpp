/*
 * Fills the rule and source tables of the video features with lambdas that look up the running
 * game at the moment they are called. Install stores the caller's parts in one shared record, and
 * the lookup helpers turn a missing part into null, zero or an empty text, so a feature may ask
 * while nothing runs. A request for a video goes from a feature's rule through Mediation() to the
 * ad mediation, and the mediation's events come back through two relay events. Clear empties the
 * same entries. The ad bonus's sources are shared with InstallAdBonus, so only three of their
 * fields are touched here.
 */
#include "boot/AdFeaturesStartUp.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/AdBonusRunner.h"
#include "ads/AdTexts.h"
#include "ads/ports/AdVideos.h"
#include "ads/ui/LiquorAdDialogs.h"
#include "ads/ui/VideoAdDialogs.h"
#include "analytics/ports/Telvar.h"
#include "app/FeatureSettings.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "assets/records/AssetReferences.h"
#include "boot/AdsStartUp.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/AdBonusData.h"
#include "data/records/AdMediationConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/LiquorAdController.h"
#include "map/MapAdDelegates.h"
#include "map/VideoAdButton.h"
#include "map/VideoAdButtonUtils.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/RewardTexts.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "rewards/welcomeback/WelcomeBackVideoOffer.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"
#include "ui/UiTexts.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/BasicDialog.h"

namespace {

using Moorfield::Core::ConnectionTester;
using Moorfield::Core::Debug;

// The mediation's events as the map's features follow them (no arguments),
// following whichever mediation runs when a feature subscribes.
struct Relays {
    // Replaced by Install and emptied by Clear; the lookups below read it at call time, so after
    // Clear they answer null.
    AdFeaturesStartUp::Parts parts;
    // Features subscribe to these two events and not to the mediation's own, so they can subscribe
    // while no mediation runs.
    Engine::Event<> availability, started;
    // Kept to tell whether the mediation changed since the last lookup; it is compared and never
    // dereferenced.
    AdVideos* followed = nullptr;
    std::vector<Engine::Subscription> subscriptions;

    // Runs on each Mediation() lookup, so an unchanged pointer must return early; otherwise the
    // relays would subscribe again and fire several times per event. A null mediation leaves the
    // relays attached to nothing.
    void Follow(AdVideos* mediation) {
        if (mediation == followed)
            return;
        // The old subscriptions go before the new ones are made, so the relays carry the events of
        // one mediation at a time.
        subscriptions.clear();
        followed = mediation;
        if (mediation == nullptr)
            return;
        // The flag is dropped because the features' rules expect an event without arguments; a
        // listener asks isAdAvailable for the state.
        subscriptions.push_back(
            mediation->onVideoAvailabilityChanged().Subscribe([this](bool) { availability.Invoke(); }));
        subscriptions.push_back(mediation->onVideoStarted().Subscribe([this] { started.Invoke(); }));
    }
};

// The one shared record. Lambdas that fetch their parts through it, and do not capture them, see
// what Install or Clear put there last.
Relays& TheRelays() {
    return Engine::Wired<Relays>("boot");
}

// Null in two cases: no data function was given (or Clear ran), or the function itself has no data
// manager yet. Callers treat both alike.
const DataManager* Data() {
    const auto& data = TheRelays().parts.data;
    return data ? data() : nullptr;
}

GameScreenManager* Screens() {
    const auto& screens = TheRelays().parts.screens;
    return screens ? screens() : nullptr;
}

// Null before Install and after Clear. The pointer is not owned; the caller of Install keeps the
// player alive.
UserDataService* Player() {
    return TheRelays().parts.player;
}

TimerService* Clock() {
    const auto& clock = TheRelays().parts.clock;
    return clock ? clock() : nullptr;
}

// More than a getter: it also points the relays at the mediation it finds, or detaches them when
// there is none. Code that wants working relay events calls it even when it ignores the result.
AdVideos* Mediation() {
    AdVideos* mediation = AdsStartUp::Mediation();
    TheRelays().Follow(mediation);
    return mediation;
}

// The pointer belongs to the data manager, so callers use it at once and do not store it.
const AdMediationConfigurationData* Configuration() {
    const DataManager* data = Data();
    return data != nullptr ? data->adMediationConfigurationData.get() : nullptr;
}

// Takes the getter as a member pointer, so one null check serves all the durations: a setting of 2
// minutes comes back as 120.0, and a missing configuration as 0.0.
double Seconds(Engine::TimeSpan (AdMediationConfigurationData::*setting)() const) {
    const AdMediationConfigurationData* configuration = Configuration();
    return configuration != nullptr ? (configuration->*setting)().TotalSeconds() : 0.0;
}

// Without a configuration the placement name is empty and is passed on to the mediation like that.
std::string Placement(const char* trigger) {
    const AdMediationConfigurationData* configuration = Configuration();
    return configuration != nullptr ? configuration->GetAdPlacementName(trigger) : std::string();
}

const UILocalizationSettings* Texts() {
    const DataManager* data = Data();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

// Localises at the call, so texts follow the settings loaded at that moment; without settings the
// text is empty, not the key's name.
std::string Text(UiTextKey key) {
    const UILocalizationSettings* texts = Texts();
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}

VideoAdButton::Texts TextsOf(UiTextKey title, UiTextKey body, UiTextKey ok) {
    return {Text(title), Text(body), Text(ok)};
}

// The dialog arrives through a callback that may run after the caller has returned, so the texts
// are captured by copy. Without a screen manager nothing is shown and nobody is told.
void ShowBasic(const VideoAdButton::Texts& texts) {
    if (GameScreenManager* screens = Screens())
        screens->ShowDialogAsync<BasicDialog>("BasicDialog", true, false, [texts](BasicDialog* dialog) {
            if (dialog != nullptr)
                dialog->Initialize(texts.title, texts.body, texts.ok, {}, {}, false, false, true);
        });
}

// Sends the same message to the log and to the crash reporter. The exception is only built as a
// carrier for the message; it is not thrown.
void ReportFailure(const std::string& message) {
    Debug::LogError("[AdMediation] " + message);
    Utilities::BugSnag::BugSnagHelper::Notify(std::runtime_error(message));
}

// "mainGame", or the running event's id in an event.
std::string SubSource() {
    // A missing player counts as the main game, whereas an event without a summary gives an empty
    // string, so the two cases stay distinguishable in the analytics.
    const UserDataService* player = Player();
    if (player == nullptr || player->contentMode() != UserDataContent::TimeLimitedEvent)
        return "mainGame";
    // The shared pointer keeps the user data alive while its summary is read.
    const std::shared_ptr<UserData> data = player->userData();
    const auto summary = data != nullptr ? data->eventSummaryState() : nullptr;
    return summary != nullptr ? summary->eventID() : std::string();
}

// Sibling index 0 puts the dialog's node first under its parent, ahead of the dialogs already
// there. It accepts null, so a dialog callback can pass on whatever it was given.
template <class Dialog>
void BehindItsSiblings(Dialog* dialog) {
    if (dialog != nullptr && dialog->node() != nullptr)
        dialog->node()->SetSiblingIndex(0);
}

// The table is reset before it is filled, so a rule left by an earlier install cannot survive next
// to the new ones.
void InstallBonusStep() {
    VideoAdButtonUtils::Rules& step = VideoAdButtonUtils::rules();
    step = {};
    step.adBonusEndTimeUtc = [] {
        const UserDataService* player = Player();
        return player != nullptr ? player->adBonusEndTimeUtc() : Engine::DateTime::MinValue();
    };
    // Writes to the content mode the player is in at the call, so a bonus earned in an event is
    // stored for the event and not for the main game.
    step.setAdBonusEndTimeUtc = [](Engine::DateTime end) {
        if (UserDataService* player = Player())
            player->SetAdBonusEndTimeUtc(player->contentMode(), end);
    };
    // Uses the game's clock and not the system's; without a clock the answer is MinValue, the same
    // value that stands for a missing end time above.
    step.utcNow = [] {
        const TimerService* clock = Clock();
        return clock != nullptr ? clock->utcNow() : Engine::DateTime::MinValue();
    };
    step.bonusIncrementSeconds = [] { return Seconds(&AdMediationConfigurationData::bonusIncrement); };
    step.maxBonusTimeSeconds = [] { return Seconds(&AdMediationConfigurationData::maxBonusTime); };
    // Works on the runner that InstallAdBonus installs, so that the step and the businesses share
    // one ad bonus.
    step.activateAdBonus = [] { AdBonusRunner::Installed().ActivateAdBonus(AdBonusRunner::Current()); };
}

void InstallDialogSources() {
    VideoAdDialogs::Sources& sources = VideoAdDialogs::sources();
    sources = {};
    sources.data = [] { return Data(); };
    sources.mediation = [] { return Mediation(); };
    sources.maxBonusTimeSeconds = [] { return Seconds(&AdMediationConfigurationData::maxBonusTime); };
    // The period is already a plain number in the configuration, so it does not go through
    // Seconds; 0 stands for a missing configuration.
    sources.waitingPeriodSeconds = [] {
        const AdMediationConfigurationData* configuration = Configuration();
        return configuration != nullptr ? configuration->waitingPeriodForAdsAvailabilityCheck() : 0;
    };
    // The currency's name depends on the world: the event skin is handed over only in a
    // time-limited event, and null is passed otherwise. The mode is read from the data manager,
    // the same object that supplies the skin.
    sources.cashName = [] {
        const DataManager* data = Data();
        const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
        if (core == nullptr)
            return std::string();
        const UserDataContent mode = data->contentMode();
        return core->GetCurrencyNameFromCurrency(
            UserDataCurrency::Cash, mode,
            mode == UserDataContent::TimeLimitedEvent ? data->eventSkin.get() : nullptr, Texts());
    };
    sources.playPositiveVoiceOver = [] {
        const DataManager* data = Data();
        // The audio function may be empty, so it is tested before it is called, and its result is
        // tested again below.
        auto* audio = TheRelays().parts.audio ? TheRelays().parts.audio() : nullptr;
        if (data != nullptr && data->audioConfigurationData != nullptr && audio != nullptr)
            audio->PlayRandomSoundFromBank(&data->audioConfigurationData->positiveVOs, 1.0f, 0.1f);
    };
}

// The button itself knows neither the mediation nor the dialogs; it reaches them through these
// rules, which look everything up again at each use.
void InstallVideoButton() {
    VideoAdButton::Rules& rules = VideoAdButton::rules();
    rules = {};
    rules.isInitialized = [] {
        const AdVideos* mediation = Mediation();
        return mediation != nullptr && mediation->isInitialized();
    };
    // The object behind Mediation() answers Initialize by opening the start gate in AdsStartUp, so
    // this request can start the network before the game has reported itself ready.
    rules.initialize = [] {
        if (AdVideos* mediation = Mediation())
            mediation->Initialize();
    };
    rules.isAdAvailable = [] {
        const AdVideos* mediation = Mediation();
        return mediation != nullptr && mediation->isAdAvailable();
    };
    // Mediation() is called for its side effect of attaching the relays. The returned event is
    // this file's own and is not null even when no mediation runs.
    rules.videoAvailabilityChanged = []() -> Engine::Subscribable<>* {
        Mediation();
        return &TheRelays().availability;
    };
    rules.videoStarted = []() -> Engine::Subscribable<>* {
        Mediation();
        return &TheRelays().started;
    };
    rules.isBonusActive = [] { return AdBonusRunner::Installed().IsBonusActive(); };
    rules.remainingBonusTime = [] { return AdBonusRunner::GetRemainingTime(); };
    rules.forceConnectionTest = [](std::function<void(bool)> done) {
        ConnectionTester::ForceConnectionTest(std::move(done));
    };
    rules.playOpenMenu = [] { PlayConfiguredSound(&AudioConfigurationData::openMenu, 1); };
    // Both kinds end in the same watch callback but use different dialog classes. The callback and
    // the forced flag are captured by copy because the dialog opens asynchronously.
    rules.openConfirmDialog = [](VideoAdButton::ConfirmKind kind, std::function<void()> watch, bool forced) {
        GameScreenManager* screens = Screens();
        if (screens == nullptr)
            return;
        if (kind == VideoAdButton::ConfirmKind::Confirm) {
            screens->ShowDialogAsync<VideoAdConfirmDialog>(VideoAdConfirmDialog::DIALOG_NAME, true, false,
                                                           [watch, forced](VideoAdConfirmDialog* dialog) {
                                                               if (dialog == nullptr)
                                                                   return;
                                                               dialog->Initialize(watch, {});
                                                               // A forced watch starts only after Initialize has
                                                               // handed over the callback.
                                                               if (forced)
                                                                   dialog->ForceWatchAds();
                                                           });
            // Without this return a plain confirmation would open the bonus dialog as well.
            return;
        }
        screens->ShowDialogAsync<VideoAdWithBonusConfirmDialog>(
            VideoAdWithBonusConfirmDialog::DIALOG_NAME, true, false,
            [watch, forced](VideoAdWithBonusConfirmDialog* dialog) {
                if (dialog == nullptr)
                    return;
                dialog->Initialize(watch, false, {});
                // Here ForceWatchAds yields a routine that the dialog has to run through
                // StartRoutine; the plain dialog above is started by a direct call.
                if (forced)
                    dialog->StartRoutine(dialog->ForceWatchAds());
            });
    };
    // The delegate is shared with the mediation and is built on a reference to the button, through
    // which the outcome of the video finds its way back.
    rules.showRewardedVideo = [](VideoAdButton& button) {
        AdVideos* mediation = Mediation();
        if (mediation == nullptr)
            return;
        mediation->ShowRewardedVideoAd("", Placement(VideoAdButton::AD_PLACEMENT_TRIGGER),
                                       std::make_shared<VideoAdButtonDelegate>(button), "");
    };
    // The reward is given first and does not depend on the dialog: the player gets the bonus even
    // when no screen manager is there to announce it.
    rules.rewardWithoutVideo = [] {
        VideoAdButtonUtils::GiveVideoReward();
        Debug::Log("[VideoAd] profitMultiplierAd: no video to show; the ad bonus was extended without one");
        ShowBasic(TextsOf(AdTexts::videoAdsNoAdsAvailableTitleRewarded,
                          AdTexts::videoAdsNoAdsAvailableRewardedContent, RewardTexts::decent));
        // The event carries the same source name as a real video's delegate, with the world added
        // by SubSource, so failures can be told apart by main game or event id.
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("Video Ad Failed", VideoAdButtonDelegate::SOURCE,
                                                         SubSource(), ""));
    };
    rules.noAdsTexts = [] {
        return TextsOf(UiTexts::videoAdsNoAdsAvailableTitle, DataTexts::cannotContactServer,
                       DataTexts::okButton);
    };
    rules.maxBonusTimeSeconds = [] { return Seconds(&AdMediationConfigurationData::maxBonusTime); };
    rules.maxBonusDisplayOffsetSeconds = [] {
        return Seconds(&AdMediationConfigurationData::maxBonusDisplayOffset);
    };
    // Reuses the bonus confirmation with its second argument true, where the first offer passes
    // false, and moves it behind the dialogs already open.
    rules.openNextOffer = [](std::function<void()> start) {
        if (GameScreenManager* screens = Screens())
            screens->ShowDialogAsync<VideoAdWithBonusConfirmDialog>(
                VideoAdWithBonusConfirmDialog::DIALOG_NAME, true, false,
                [start](VideoAdWithBonusConfirmDialog* dialog) {
                    if (dialog == nullptr)
                        return;
                    dialog->Initialize(start, true, {});
                    BehindItsSiblings(dialog);
                });
    };
    // No null check is needed in this callback because BehindItsSiblings makes its own.
    rules.openSuccessDialog = [] {
        if (GameScreenManager* screens = Screens())
            screens->ShowDialogAsync<VideoAdSuccessDialog>(
                VideoAdSuccessDialog::DIALOG_NAME, true, false,
                [](VideoAdSuccessDialog* dialog) { BehindItsSiblings(dialog); });
    };
    rules.rewardedOfflineTexts = [] {
        return TextsOf(AdTexts::videoAdsNoAdsAvailableTitleRewarded,
                       AdTexts::videoAdsNoInternetConnectionRewardedContent, DataTexts::okButton);
    };
    rules.reportFailure = ReportFailure;
    rules.isConnected = [] { return ConnectionTester::isConnected(); };
    // The title is the same in both cases; the connection only decides whether the body speaks of
    // a video error or of an unreachable server.
    rules.errorTexts = [](bool connected) {
        return TextsOf(AdTexts::videoAdsErrorTitle,
                       connected ? AdTexts::videoAdsErrorContent : DataTexts::cannotContactServer,
                       DataTexts::okButton);
    };
}

// The mediation's liquor-ad settings of the current world; none (no crew) without a mediation.
LiquorAdController::SoftCurrencyAdInfo LiquorInfo() {
    const AdVideos* mediation = Mediation();
    const SoftCurrencyAdInfo* info = mediation != nullptr ? mediation->softCurrencyAdInfo() : nullptr;
    if (info == nullptr)
        return {};
    // The values are matched by position, so their order must stay that of the fields in
    // LiquorAdController::SoftCurrencyAdInfo.
    return {info->softCurrencyVideoAdInterval(), info->softCurrencyVideoAdReward(),
            info->softCurrencyVideoAdUnlockSeason(), info->canVideoCrewAppear()};
}

// Needs the player as a reference because the two ascension rules return the address of the
// player's own events, which leaves no room for a missing player.
void InstallLiquorAd(UserDataService& player) {
    LiquorAdController::Rules& rules = LiquorAdController::rules();
    rules = {};
    rules.isAdAvailable = [] {
        const AdVideos* mediation = Mediation();
        return mediation != nullptr && mediation->isAdAvailable();
    };
    rules.videoAvailabilityChanged = []() -> Engine::Subscribable<>* {
        Mediation();
        return &TheRelays().availability;
    };
    rules.adInfo = LiquorInfo;
    // Goes straight to the current user data and not through the parts; with no user loaded it
    // answers MinValue.
    rules.liquorAdAvailableTime = [] {
        const std::shared_ptr<UserData> data = UserData::current();
        return data != nullptr ? data->liquorAdAvailableTime() : Engine::DateTime::MinValue();
    };
    rules.setLiquorAdAvailableTime = [](Engine::DateTime time) {
        if (const std::shared_ptr<UserData> data = UserData::current())
            data->SetLiquorAdAvailableTime(time);
    };
    // Captured as a raw pointer and not looked up through Player(), so these two rules keep
    // pointing at this player until they are replaced or cleared; the player has to live at least
    // that long.
    UserDataService* service = &player;
    rules.ascensionStarted = [service]() -> Engine::Subscribable<>* {
        return &service->onAscensionStarted();
    };
    rules.ascensionFinished = [service]() -> Engine::Subscribable<>* {
        return &service->onAscensionFinished();
    };
    // Unlike the video button's rule, decline and forced both go into Initialize, so no separate
    // call follows it.
    rules.openConfirmDialog = [](std::function<void()> watch, std::function<void()> decline, bool forced) {
        if (GameScreenManager* screens = Screens())
            screens->ShowDialogAsync<LiquorAdConfirmDialog>(
                LiquorAdConfirmDialog::DIALOG_NAME, true, false,
                [watch, decline, forced](LiquorAdConfirmDialog* dialog) {
                    if (dialog != nullptr)
                        dialog->Initialize(watch, decline, {}, forced);
                });
    };
    rules.showRewardedVideo = [](LiquorAdController& controller) {
        if (AdVideos* mediation = Mediation())
            mediation->ShowRewardedVideoAd("", Placement(LiquorAdController::AD_PLACEMENT_TRIGGER),
                                           std::make_shared<LiquorAdDelegate>(controller), "");
    };
    rules.openSuccessDialog = [] {
        if (GameScreenManager* screens = Screens())
            screens->ShowDialogAsync<LiquorAdSuccessfulDialog>(LiquorAdSuccessfulDialog::DIALOG_NAME, true,
                                                               false, [](LiquorAdSuccessfulDialog* dialog) {
                                                                   if (dialog != nullptr)
                                                                       dialog->Initialize();
                                                               });
    };
    rules.reportFailure = ReportFailure;
    // The connection is checked when the dialog is asked for, which may give another answer than
    // at the start of the video.
    rules.openVideoErrorDialog = [] {
        ShowBasic(TextsOf(
            AdTexts::videoAdsErrorTitle,
            ConnectionTester::isConnected() ? AdTexts::videoAdsErrorContent : DataTexts::cannotContactServer,
            DataTexts::okButton));
    };
    rules.playCameraCrewSound = [] { PlayConfiguredSound(&AudioConfigurationData::openMenu, 1); };
    // The reference is built anew per call and only its asset is passed back, so installing the
    // rules does not touch the asset.
    rules.pembleBlueprint = [] {
        return Moorfield::Services::AssetManagement::AssetReferenceBlueprint{"Prefabs/Map/Pemble.asset",
                                                                             "prefabs"}
            .asset();
    };
    LiquorAdDialogs::Sources& dialogs = LiquorAdDialogs::sources();
    dialogs = {};
    dialogs.data = [] { return Data(); };
    // Reads the same settings as the adInfo rule, so the amount in the dialog matches the one the
    // controller works with. Without a mediation it is the default value.
    dialogs.reward = [] { return LiquorInfo().softCurrencyVideoAdReward; };
}

// Sets one field of the service's hooks and leaves the rest of that table alone, since other code
// may fill it.
void InstallWelcomeBackOffer() {
    // Without a mediation the welcome back opens its plain dialog.
    Services::GameWelcomeBackService::hooks().rewardedVideosAvailable = [] { return Mediation() != nullptr; };
    WelcomeBackVideoOffer::Sources& sources = WelcomeBackVideoOffer::sources();
    sources = {};
    sources.mediation = [] { return Mediation(); };
    sources.forceConnectionTest = [](std::function<void(bool)> done) {
        ConnectionTester::ForceConnectionTest(std::move(done));
    };
    sources.isConnected = [] { return ConnectionTester::isConnected(); };
    sources.placement = [](const std::string& trigger) { return Placement(trigger.c_str()); };
    // Content other than a time-limited event takes the main game's timeout. Missing settings give
    // 0.0.
    sources.loadingTimeoutSeconds = [](UserDataContent content) {
        const auto& settings = TheRelays().parts.features;
        if (!settings || settings() == nullptr)
            return 0.0;
        const FeatureSettings& features = *settings();
        return double(content == UserDataContent::TimeLimitedEvent
                          ? features.eventReturnAdSettings().loadingTimeout
                          : features.mainReturnAdSettings().loadingTimeout);
    };
    sources.reportFailure = ReportFailure;
    // Only the permanent game and the time-limited event are accepted; other content values return
    // before a progress record is looked up.
    sources.markActiveNow = [](UserDataContent content) {
        if (content != UserDataContent::Permanent && content != UserDataContent::TimeLimitedEvent)
            return;
        const UserDataService* player = Player();
        if (const auto record = player != nullptr ? player->GetUserProgressDataFromContent(content) : nullptr)
            record->SetLastActiveTime(UnixTimerService::SafeNow(true));
    };
}

}  // namespace

namespace AdFeaturesStartUp {

// Requires a player: the pointer is dereferenced straight away. The ad bonus's remaining sources
// come from InstallAdBonus, so both installs are needed before the bonus is complete.
void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: AdFeaturesStartUp::Install");
    // Taken before the parts are moved away, so that nothing below has to read the moved-from
    // argument.
    UserDataService& player = *parts.player;
    TheRelays().parts = std::move(parts);
    // The ad bonus's clock, its asset of the current world and the reminder's service.
    AdBonusRunner::Sources& bonus = AdBonusRunner::sources();
    // Assigns single fields and does not reset the table, unlike the installs below; a reset would
    // wipe the player's side that InstallAdBonus writes into the same sources.
    bonus.clock = [] { return Clock(); };
    bonus.adBonusData = []() -> std::shared_ptr<AdBonusData> {
        const DataManager* data = Data();
        return data != nullptr ? data->adBonusData() : nullptr;
    };
    bonus.notifications = [] {
        const auto& notifications = TheRelays().parts.notifications;
        return notifications ? notifications() : nullptr;
    };
    InstallBonusStep();
    InstallDialogSources();
    InstallVideoButton();
    InstallLiquorAd(player);
    InstallWelcomeBackOffer();
    // The mediation re-arms or ends the new world's ad bonus on each switch.
    AdsStartUp::SetContentChangedHook(
        [](UserDataContent, UserDataContent) { AdBonusRunner::Installed().HandleContentSwitched(); });
}

// "video" pays first and then falls through to the description, so the answer already includes the
// added time. An unknown command returns early and changes nothing.
std::string Console(const std::string& command) {
    if (command == "video")
        VideoAdButtonUtils::GiveVideoReward();
    else if (!command.empty())
        return "unknown: " + command;
    // The duration can be negative once the bonus has run out, so it is raised to zero, and the
    // cast cuts the fraction: 89.7 prints as "89 s left" and -5.0 as "0 s left".
    const double left = AdBonusRunner::GetBonusDuration();
    return std::string(AdBonusRunner::Installed().IsBonusActive() ? "running" : "not running") + ", " +
           std::to_string(int64_t(std::max(left, 0.0))) + " s left, mediation " +
           (Mediation() != nullptr ? "running" : "none");
}

// Undoes Install table by table. It can run before a new Install, which fills the same entries
// again.
void Clear() {
    VideoAdButton::rules() = {};
    VideoAdButtonUtils::rules() = {};
    VideoAdDialogs::sources() = {};
    LiquorAdController::rules() = {};
    LiquorAdDialogs::sources() = {};
    WelcomeBackVideoOffer::sources() = {};
    Services::GameWelcomeBackService::hooks().rewardedVideosAvailable = {};
    Relays& relays = TheRelays();
    AdsStartUp::SetContentChangedHook({});
    relays.subscriptions.clear();
    // Must go together with the subscriptions: if the old pointer stayed, Follow would take the
    // same mediation for already followed and the relays would remain silent.
    relays.followed = nullptr;
    relays.parts = {};
    AdBonusRunner::Sources& bonus = AdBonusRunner::sources();
    // Only the three fields that Install set; the others belong to ClearAdBonus.
    bonus.clock = {};
    bonus.adBonusData = {};
    bonus.notifications = {};
}

}  // namespace AdFeaturesStartUp
