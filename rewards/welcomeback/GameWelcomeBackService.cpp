/*
 * Decides when a returning player sees the welcome-back dialog, with which amount, and whether a
 * video may multiply it. There are two ways in: a content switch leads through CheckWelcomeBack,
 * and a resume from pause runs PauseRoutine, which works out the time away and the idle reward
 * itself. Both end in ShowDialog, and DialogEnded closes the cycle by running the caller's
 * callback and freeing the open flag. Outside systems are read through hooks, and an unset hook
 * falls back to a default given at the call.
 */
#include "rewards/welcomeback/GameWelcomeBackService.h"

#include <memory>
#include <utility>

#include "app/FeatureSettings.h"
#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "economy/business/Business.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"
#include "rewards/welcomeback/WelcomeBackVideoOffer.h"
#include "ui/GameScreenManager.h"

namespace Services {

namespace {

// Returns the slot itself by reference, so Awake and OnDestroy can assign to it.
GameWelcomeBackService*& Installed() {
    return Engine::Wired<GameWelcomeBackService*>("rewards");
}

// The collaborators, each looked up in one place.
UserDataService* Player() {
    return UserDataService::instance();
}
const FeatureSettings& Features() {
    return FeatureSettings::instance();
}
GameScreenManager* Screens() {
    return GameScreenManager::instance();
}
Engine::DateTime GameNow() {
    const TimerService* timer = TimerService::instance();
    return timer != nullptr ? timer->now() : Engine::DateTime::Now();
}

// The caller picks the answer for an unset hook: no videos are available and the game controller
// counts as not ready.
template <class T>
T Read(const std::function<T()>& hook, T otherwise) {
    return hook ? hook() : otherwise;
}

}  // namespace

GameWelcomeBackService::Hooks& GameWelcomeBackService::hooks() {
    return Engine::Wired<Hooks>("rewards");
}

// Null when there is no service manager. The component search comes before AddService so that one
// already on the node, but not yet installed by its Awake, is used and not doubled.
GameWelcomeBackService* GameWelcomeBackService::instance() {
    if (Installed() != nullptr)
        return Installed();
    ServiceManager* services = ServiceManager::instance();
    if (services == nullptr)
        return nullptr;
    if (auto* existing = services->node()->GetComponent<GameWelcomeBackService>())
        return existing;
    return services->AddService<GameWelcomeBackService>();
}

void GameWelcomeBackService::Awake() {
    Installed() = this;
    SetInstance(this);
}

void GameWelcomeBackService::OnDestroy() {
    // The content handler captures a raw this pointer, so its subscription must not outlive the
    // object.
    _contentChanged = {};
    _dialogClosed = {};
    // Only the installed instance clears the slot; destroying an older one leaves its successor in
    // place.
    if (Installed() == this) {
        Installed() = nullptr;
        SetInstance(nullptr);
    }
    ServiceBase::OnDestroy();
}

void GameWelcomeBackService::Initialize() {
    // A second call would start another subscription routine, and each content switch would then
    // be handled twice.
    if (_initializeCalled)
        return;
    _initializeCalled = true;
    InitLogBreadCrumb("WelcomeBackService");
    ServiceBase::Initialize();
    StartRoutine(SubscribeWhenPlayerDataReady());
}

// The player-data service may come up after this service: wait for it, then
// listen to content switches (none is ever missed for a late start).
Engine::Routine GameWelcomeBackService::SubscribeWhenPlayerDataReady() {
    for (;;) {
        // Looked up again on each pass, because the instance may not exist yet when the routine
        // starts.
        UserDataService* player = Player();
        if (player != nullptr && player->isInitialized()) {
            _contentChanged =
                player->onContentChanged().Subscribe([this](UserDataContent next, UserDataContent previous) {
                    HandleContentChanged(next, previous);
                });
            co_return;
        }
        co_yield nullptr;
    }
}

// --- per-content settings ---------------------------------------------------------

Engine::TimeSpan GameWelcomeBackService::MinTimeSpan(UserDataContent content) {
    const FeatureSettings& features = Features();
    switch (content) {
        case UserDataContent::Permanent:
            return Engine::TimeSpan::FromSeconds(double(features.mainReturnAdSettings().minimumTime));
        case UserDataContent::TimeLimitedEvent:
            return Engine::TimeSpan::FromSeconds(double(features.eventReturnAdSettings().minimumTime));
        default:
            return Engine::TimeSpan::Zero();
    }
}

// Zero means no cap to ShowDialog, so other contents show the full time.
Engine::TimeSpan GameWelcomeBackService::MaxTimeSpan(UserDataContent content) {
    const FeatureSettings& features = Features();
    switch (content) {
        case UserDataContent::Permanent:
            return Engine::TimeSpan::FromSeconds(double(features.mainReturnAdSettings().maximumTime));
        case UserDataContent::TimeLimitedEvent:
            return Engine::TimeSpan::FromSeconds(double(features.eventReturnAdSettings().maximumTime));
        default:
            return Engine::TimeSpan::Zero();
    }
}

int32_t GameWelcomeBackService::VideoMultiplier(UserDataContent content) {
    const FeatureSettings& features = Features();
    switch (content) {
        case UserDataContent::Permanent:
            return features.mainReturnAdSettings().multiplier;
        case UserDataContent::TimeLimitedEvent:
            return features.eventReturnAdSettings().multiplier;
        default:
            // A factor of 1 leaves the earnings as they are.
            return 1;
    }
}

bool GameWelcomeBackService::AreAdsEnabled(UserDataContent content) {
    const FeatureSettings& features = Features();
    switch (content) {
        case UserDataContent::Permanent:
            return features.GetFeature(FeatureSettings::Feature::MainReturnAdEnabled);
        case UserDataContent::TimeLimitedEvent:
            return features.GetFeature(FeatureSettings::Feature::EventReturnAdEnabled);
        default:
            return false;
    }
}

// --- the check -----------------------------------------------------------------------

bool GameWelcomeBackService::ShouldShowWelcomeBack(Engine::TimeSpan timeAway, double cashWhileAway) const {
    const UserDataService* player = Player();
    const std::shared_ptr<UserData> data = player != nullptr ? player->userData() : nullptr;
    if (data == nullptr || player->currentUserDataProgress() == nullptr || data->isFirstStart())
        return false;
    // Written as a negation so that NaN is turned away together with zero and negative amounts.
    if (!(cashWhileAway > 0))
        return false;
    // A running boss fight holds the dialog back in the permanent game alone; an unset hook counts
    // as no fight.
    if (player->contentMode() == UserDataContent::Permanent &&
        Read<double>(hooks().bossFightSecondsRemaining, 0.0) > 0)
        return false;
    return timeAway.TotalSeconds() > 0 && !_dialogIsOpen;
}

bool GameWelcomeBackService::ShouldShowWithAd(Engine::TimeSpan timeAway, UserDataContent content) const {
    // All four conditions must hold, and the minimum is exclusive: with a minimum of 300 seconds,
    // 300 gives the plain dialog and 301 can give the offer.
    return Read<bool>(hooks().rewardedVideosAvailable, false) &&
           Moorfield::Core::ConnectionTester::isConnected() &&
           timeAway.TotalSeconds() > MinTimeSpan(content).TotalSeconds() && AreAdsEnabled(content);
}

void GameWelcomeBackService::CheckWelcomeBack(Engine::TimeSpan timeAway, std::function<void()> onFinished) {
    if (Read<bool>(hooks().lastSeasonResetRunning, false))
        return;
    UserDataService* player = Player();
    const double cash = player != nullptr ? player->cashWhileAway() : 0.0;
    if (player != nullptr && ShouldShowWelcomeBack(timeAway, cash)) {
        const UserDataContent content = player->contentMode();
        // The amount is shown once: cleared before the dialog's own work can run.
        player->ClearCashWhileAway();
        ShowDialog(content, ShouldShowWithAd(timeAway, content), timeAway, cash, std::move(onFinished));
        return;
    }
    // The amount is dropped even when no dialog opens, so it does not turn up at a later check.
    if (player != nullptr)
        player->ClearCashWhileAway();
    if (onFinished)
        onFinished();
}

void GameWelcomeBackService::ShowDialog(UserDataContent content, bool allowAd, Engine::TimeSpan timeAway,
                                        double cash, std::function<void()> onFinished) {
    // Set before the dialog is requested, so a second check made while it is still opening finds
    // it taken.
    _dialogIsOpen = true;
    // The time shown stops at the content's cap.
    const Engine::TimeSpan cap = MaxTimeSpan(content);
    // With a cap of 7200 seconds, 10000 becomes 7200 and 3600 stays. The clamped time equals the
    // cap, which is why capped can be tested afterwards with the same comparison. The cash is not
    // touched.
    if (cap.TotalSeconds() != 0 && timeAway.TotalSeconds() >= cap.TotalSeconds())
        timeAway = cap;
    GameScreenManager* screens = Screens();
    if (screens == nullptr) {
        Moorfield::Core::Debug::LogWarning("[WelcomeBackService] no screen manager: no welcome-back dialog");
        // Ends the cycle at once, so the callback still runs and the flag does not stay set.
        DialogEnded(onFinished);
        return;
    }
    // Shared by both callbacks below, which outlive this call; it tells the second whether the
    // first has run.
    auto opened = std::make_shared<bool>(false);
    // The callbacks may run after the service is gone. The reference then yields null, where a
    // captured this would dangle.
    Engine::Ref<GameWelcomeBackService> self(this);
    // The offer multiplies the earnings with a video; without a mediation
    // that plays them (allowAd false) the plain dialog opens.
    const bool capped = cap.TotalSeconds() != 0 && timeAway.TotalSeconds() >= cap.TotalSeconds();
    const int32_t multiplier = VideoMultiplier(content);
    screens->ShowDialogSync(
        allowAd ? WelcomeBackDialogWithAd::DIALOG_NAME : DIALOG_NAME, true, false,
        [self, opened, timeAway, cash, onFinished, allowAd, capped, multiplier,
         content](Engine::Component* component) {
            *opened = true;
            GameWelcomeBackService* service = self.Get();
            auto* plain = dynamic_cast<WelcomeBackDialog*>(component);
            auto* offer = dynamic_cast<WelcomeBackDialogWithAd*>(component);
            // The cast that belongs to the requested dialog decides; it is null when the component
            // has another type.
            DialogBase* dialog = allowAd ? static_cast<DialogBase*>(offer) : static_cast<DialogBase*>(plain);
            if (service == nullptr)
                return;
            if (dialog == nullptr) {
                Moorfield::Core::Debug::LogError(
                    "[WelcomeBackService] the welcome-back dialog's blueprint holds another dialog");
                // The wrong dialog is closed before the cycle ends, so it does not stay on screen
                // with nobody listening to it.
                if (auto* other = dynamic_cast<DialogBase*>(component))
                    other->Close();
                service->DialogEnded(onFinished);
                return;
            }
            // Subscribed before Show, so a dialog that closes during Show still ends the cycle.
            service->_dialogClosed = dialog->onClosed.Subscribe([self, onFinished](DialogBase*) {
                if (GameWelcomeBackService* alive = self.Get())
                    alive->DialogEnded(onFinished);
            });
            if (allowAd)
                offer->Show(timeAway, cash, multiplier, capped, content);
            else
                plain->Show(timeAway, cash);
            // Listeners hear of the dialog after Show has filled it.
            service->onDialogShown.Invoke(dialog);
        },
        -1,
        [self, opened, onFinished] {
            // Once a dialog has arrived, its onClosed subscription ends the cycle. Going on here
            // would run onFinished a second time.
            if (*opened)
                return;
            *opened = true;
            if (GameWelcomeBackService* service = self.Get())
                service->DialogEnded(onFinished);
        });
}

void GameWelcomeBackService::DialogEnded(const std::function<void()>& onFinished) {
    // Held: the callback may destroy this service (a reset).
    const std::function<void()> finished = onFinished;
    Engine::Ref<GameWelcomeBackService> self(this);
    if (finished)
        finished();
    // Cleared after the callback, so a check made inside it still sees the dialog as open and does
    // not stack another. The reference is asked again because the callback may have destroyed the
    // service.
    if (GameWelcomeBackService* alive = self.Get())
        alive->_dialogIsOpen = false;
}

// --- content switch ------------------------------------------------------------------

void GameWelcomeBackService::HandleContentChanged(UserDataContent, UserDataContent) {
    UserDataService* player = Player();
    if (player == nullptr)
        return;
    for (const std::shared_ptr<Business>& business : player->GetBusinesses(player->contentMode()))
        if (business != nullptr)
            business->ResetCacheTime();
    // The gap between the last two starts of the content now active, taken before any delay.
    const Engine::TimeSpan timeAway = player->startTime() - player->lastStartTime();
    if (_shouldDelayContentChangeWelcomeBack) {
        // A newer switch replaces the waiting one, so two switches during a delay lead to one
        // check, with the second time away.
        if (_delayedWelcomeBackRoutine)
            StopRoutine(_delayedWelcomeBackRoutine);
        _delayedWelcomeBackRoutine = StartRoutine(DelayedWelcomeBack(timeAway));
        return;
    }
    CheckWelcomeBack(timeAway, nullptr);
}

Engine::Routine GameWelcomeBackService::DelayedWelcomeBack(Engine::TimeSpan timeAway) {
    // The span was fixed at the switch; the time spent waiting here is not added to it.
    while (_shouldDelayContentChangeWelcomeBack)
        co_yield nullptr;
    // Emptied before the check, so a later switch does not try to stop a routine that is
    // finishing.
    _delayedWelcomeBackRoutine = {};
    CheckWelcomeBack(timeAway, nullptr);
}

// --- pause and resume ------------------------------------------------------------------

Engine::TimeSpan GameWelcomeBackService::SessionTimeAway() const {
    const UserDataService* player = Player();
    return player != nullptr ? player->startTime() - player->lastStartTime() : Engine::TimeSpan::Zero();
}

void GameWelcomeBackService::OnPause(bool paused) {
    // A new pause or resume replaces the earlier run, so a resume still waiting for the server
    // clock does not carry on beside it.
    if (_pauseRoutine)
        StopRoutine(_pauseRoutine);
    _pauseRoutine = StartRoutine(PauseRoutine(paused));
}

Engine::Routine GameWelcomeBackService::PauseRoutine(bool paused) {
    if (!Read<bool>(hooks().gameControllerReady, false))
        co_return;
    UnixTimerService* serverClock = UnixTimerService::instance();
    if (paused) {
        // Goes back to false on each pause and turns true once the next resume has its time away.
        _didCalculateTimeAway = false;
        if (serverClock != nullptr)
            serverClock->SaveTimeOnPause();
        co_return;
    }
    // A content switch makes its own check through HandleContentChanged, so this run leaves it
    // alone.
    if (Read<bool>(hooks().switchingContent, false))
        co_return;
    UserDataService* player = Player();
    if (player == nullptr)
        co_return;
    for (const std::shared_ptr<Business>& business : player->GetBusinesses(player->contentMode()))
        if (business != nullptr && business->hasAutoCollect())
            business->CacheProductionStartingTime();
    const std::shared_ptr<UserProgressData> record = player->currentUserDataProgress();
    // MinValue stands for no recorded activity and ends the routine further down.
    const Engine::DateTime lastActive =
        record != nullptr ? record->lastActiveTime() : Engine::DateTime::MinValue();
    // Converted because DateTime::Now, the fallback of GameNow, is local time. The later test for
    // MinValue uses the unconverted value, since a time zone shift could move it.
    const Engine::DateTime lastActiveLocal = lastActive.ToLocalTime();
    Engine::TimeSpan timeAway;
    if (serverClock != nullptr && serverClock->isUsingUtc()) {
        // Held by a shared pointer because the clock may answer after this routine has been
        // stopped and its frame destroyed.
        struct Answer {
            bool arrived = false;
            Engine::TimeSpan span;
        };
        auto answer = std::make_shared<Answer>();
        serverClock->TimeAway([answer](Engine::TimeSpan span) {
            answer->arrived = true;
            answer->span = span;
        });
        while (!answer->arrived)
            co_yield nullptr;
        // A zero span from the server clock is treated as no usable answer, and the local clock
        // takes over.
        timeAway = answer->span.Ticks() == 0 ? GameNow() - lastActiveLocal : answer->span;
    } else {
        timeAway = GameNow() - lastActiveLocal;
    }
    // Set before the exits below, so it also holds when no dialog follows.
    _didCalculateTimeAway = true;
    _pauseRoutine = {};
    if (lastActive == Engine::DateTime::MinValue())
        co_return;
    const UserDataContent content = player->contentMode();
    double idleReward = 0;
    // At or under the minimum the reward stays 0, and the next test ends the routine without a
    // dialog.
    if (timeAway.TotalSeconds() > MinTimeSpan(content).TotalSeconds())
        idleReward = player->GetIdleRewardAmount(UnixTimerService::SafeNow(), true);
    if (!(idleReward > 0))
        co_return;
    // Waits until the map screen can take a dialog. The manager is fetched on each pass, and the
    // routine gives up if it has gone.
    while (true) {
        const GameScreenManager* screens = Screens();
        if (screens == nullptr)
            co_return;
        if (screens->IsSafeToShowDialogOnMapScreen())
            break;
        co_yield nullptr;
    }
    // The content was read before the wait, so the dialog gets the one the reward was computed
    // for, even if the player has switched since.
    ShowDialog(content, AreAdsEnabled(content), timeAway, idleReward, nullptr);
}

}  // namespace Services
