/*
 * Decides when Pemble is up or burrowed, and carries the offer from the tap to the payout. One
 * stored time drives the schedule: ScheduleNextPemblePopup writes it, ListenForTimeRequirement
 * sets a trigger for it, and the trigger calls RefreshPemble, which spawns the crew if needed and
 * checks all requirements again. A finished ascension or a content change enters through
 * InitializePemble, while a change in video availability goes straight to RefreshPemble. Declining
 * the offer or receiving the reward burrows him and starts a new interval. Callbacks handed to
 * other services hold a Ref and check it, because they may run after the controller is gone.
 */
#include "map/LiquorAdController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/LiquorAdCameraCrew.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/ports/SeasonProgress.h"
#include "player/records/UserData.h"
#include "rewards/GameRewardGrants.h"

namespace {

// An interval from the settings that is not a number, negative or beyond a
// year would break the schedule (a date out of range, a trigger never due).
constexpr double kLongestIntervalSeconds = 365.0 * 24 * 3600;

UserDataService* PlayerData() {
    return UserDataService::instance();
}

}  // namespace

// One shared set of rules for the map. Its functions may be empty, so callers test each one before
// calling it.
LiquorAdController::Rules& LiquorAdController::rules() {
    return Engine::Wired<Rules>("map");
}

// --- player data and settings ---

Engine::DateTime LiquorAdController::AvailableTime() const {
    // An installed rule takes precedence over the player's data. MinValue stands for "never
    // scheduled", and it is also the answer when no user data is loaded.
    if (rules().liquorAdAvailableTime)
        return rules().liquorAdAvailableTime();
    if (UserDataService* service = PlayerData())
        if (auto user = service->userData())
            return user->liquorAdAvailableTime();
    return Engine::DateTime::MinValue();
}

void LiquorAdController::SetAvailableTime(Engine::DateTime time) {
    // Follows the same precedence as AvailableTime, so a written time is read back from the same
    // place. With neither a rule nor user data the time is dropped.
    if (rules().setLiquorAdAvailableTime) {
        rules().setLiquorAdAvailableTime(time);
        return;
    }
    if (UserDataService* service = PlayerData())
        if (auto user = service->userData())
            user->SetLiquorAdAvailableTime(time);
}

double LiquorAdController::Interval() const {
    const double interval = rules().adInfo ? rules().adInfo().softCurrencyVideoAdInterval : 0.0;
    // The finite test comes first because NaN fails every comparison and would slip past the range
    // checks. NaN and negative values become 0, while positive infinity and anything above
    // 31,536,000 s become one year; 40,000,000 s, for example, is cut to 31,536,000.
    if (!std::isfinite(interval) || interval < 0 || interval > kLongestIntervalSeconds) {
        Moorfield::Core::Debug::LogErrorFormat("LiquorAdController: the ad interval {0} is out of range.",
                                               interval);
        return std::isnan(interval) || interval < 0 ? 0.0 : kLongestIntervalSeconds;
    }
    return interval;
}

bool LiquorAdController::SeasonRequirementMet(const SoftCurrencyAdInfo& info) const {
    const ContentMode* content = ContentMode::instance();
    // Time-limited events ignore the season. Otherwise the index must have reached the unlock
    // season: with 3 required, index 2 fails and 3 passes. Missing season data counts as not met.
    if (content != nullptr && content->contentMode() == UserDataContent::TimeLimitedEvent)
        return true;
    const SeasonProgress* season = SeasonProgress::instance();
    return season != nullptr && season->currentSeasonIndex() >= info.softCurrencyVideoAdUnlockSeason;
}

bool LiquorAdController::AllRequirementsMet() const {
    const TimerService* clock = TimerService::instance();
    if (clock == nullptr || !rules().adInfo)
        return false;
    const SoftCurrencyAdInfo info = rules().adInfo();
    const bool videoAvailable = rules().isAdAvailable && rules().isAdAvailable();
    // A never-scheduled MinValue lies before any present time, so it passes the time check; the
    // other conditions still apply.
    return videoAvailable && SeasonRequirementMet(info) && clock->now() >= AvailableTime() &&
           info.canVideoCrewAppear;
}

// --- the schedule ---

void LiquorAdController::Initialize() {
    if (_initialized)
        return;
    // Set before subscribing, so a second call cannot add every handler twice.
    _initialized = true;
    const Engine::Ref<LiquorAdController> self(this);
    // The event comes from the rule if there is one, else from the player data service, else it
    // stays null and is skipped below.
    Engine::Subscribable<>* started = rules().ascensionStarted ? rules().ascensionStarted()
                                      : PlayerData()           ? &PlayerData()->onAscensionStarted()
                                                               : nullptr;
    Engine::Subscribable<>* finished = rules().ascensionFinished ? rules().ascensionFinished()
                                       : PlayerData()            ? &PlayerData()->onAscensionFinished()
                                                                 : nullptr;
    if (started)
        _subscriptions.push_back(started->Subscribe([self] {
            if (LiquorAdController* controller = self.Get())
                controller->BurrowPemble();
        }));
    if (finished)
        _subscriptions.push_back(finished->Subscribe([self] {
            LiquorAdController* controller = self.Get();
            const TimerService* clock = TimerService::instance();
            if (controller == nullptr || clock == nullptr || !rules().adInfo)
                return;
            // Setting the time to now makes the time requirement hold at once, so InitializePemble
            // takes its refresh path instead of starting a new interval.
            controller->SetAvailableTime(clock->now());
            controller->InitializePemble();
        }));
    if (ContentMode* content = ContentMode::instance())
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([self](UserDataContent, UserDataContent) {
                if (LiquorAdController* controller = self.Get())
                    controller->OnContentChanged();
            }));
    if (Engine::Subscribable<>* availability =
            rules().videoAvailabilityChanged ? rules().videoAvailabilityChanged() : nullptr)
        _subscriptions.push_back(availability->Subscribe([self] {
            if (LiquorAdController* controller = self.Get())
                controller->RefreshPemble();
        }));

    const TimerService* clock = TimerService::instance();
    if (clock == nullptr || !rules().adInfo)
        return;
    const double interval = Interval();
    const Engine::DateTime now = clock->now();
    const Engine::DateTime available = AvailableTime();
    // Pulls in a stored time that lies further ahead than the current interval allows, as after
    // the interval was shortened. With an interval of 600 s, a time 900 s ahead becomes 600 s
    // ahead, while one 200 s ahead is kept. MinValue is left alone so it still reads as never
    // scheduled.
    if (available != Engine::DateTime::MinValue() && (available - now).TotalSeconds() > interval)
        SetAvailableTime(now.AddSeconds(interval));
}

// Without the mediation's liquor-ad information there is no schedule to keep:
// the player's data is left alone.
void LiquorAdController::InitializePemble() {
    const TimerService* clock = TimerService::instance();
    if (clock == nullptr || !rules().adInfo)
        return;
    const Engine::DateTime available = AvailableTime();
    const double remaining = (available - clock->now()).TotalSeconds();
    // A missing or too distant time starts a full interval, and Pemble is left to the trigger.
    // Otherwise the stored time stands, even if already past, and the refresh below shows the
    // right state immediately.
    if (available == Engine::DateTime::MinValue() || remaining > Interval()) {
        ScheduleNextPemblePopup();
        return;
    }
    ListenForTimeRequirement();
    RefreshPemble();
}

void LiquorAdController::ScheduleNextPemblePopup() {
    const TimerService* clock = TimerService::instance();
    if (clock == nullptr || !rules().adInfo)
        return;
    // The time has to be stored before the trigger is made, because ListenForTimeRequirement reads
    // it back through AvailableTime().
    SetAvailableTime(clock->now().AddSeconds(Interval()));
    ListenForTimeRequirement();
}

void LiquorAdController::CancelTimer() {
    if (_timerRequest)
        if (TimerService* clock = TimerService::instance())
            clock->CancelTrigger(_timerRequest);
    // The request is forgotten even when no clock is running to cancel it.
    _timerRequest = nullptr;
}

void LiquorAdController::ListenForTimeRequirement() {
    // Cancelling first keeps at most one trigger per controller, so this can be called after every
    // change of the stored time.
    CancelTimer();
    TimerService* clock = TimerService::instance();
    if (clock == nullptr)
        return;
    const Engine::Ref<LiquorAdController> self(this);
    _timerRequest = clock->CreateTrigger(
        clock->now(), AvailableTime(),
        [self] {
            if (LiquorAdController* controller = self.Get())
                controller->RefreshPemble();
        },
        false, {}, false, false, -1);
    if (_timerRequest)
        _timerRequest->id = TIMER_ID;
}

void LiquorAdController::OnContentChanged() {
    // The trigger and the crew belong to the content being left, so both go before the schedule is
    // read for the new one.
    CancelTimer();
    DestroyPemble();
    // A wait still running from an earlier switch is stopped, so several switches in quick
    // succession end in a single InitializePemble.
    if (_contentSwitchTask && _contentSwitchTask->Running())
        _contentSwitchTask->Stop();
    _contentSwitchTask = Moorfield::Core::TaskManager::CreateTask(EndOfFrameThenInitialize(this));
    _contentSwitchTask->Start();
}

// The Ref is taken by value so that it lives in the coroutine's own frame; it is checked after the
// yield because the controller may be destroyed during the wait.
Engine::Routine LiquorAdController::EndOfFrameThenInitialize(Engine::Ref<LiquorAdController> self) {
    co_yield nullptr;
    if (LiquorAdController* controller = self.Get())
        controller->InitializePemble();
}

// Acts as if the given seconds had passed by moving the stored time back: 3600 makes Pemble due an
// hour sooner, and a negative value delays him. Without a schedule there is nothing to move.
void LiquorAdController::SimulateTime(double seconds) {
    const Engine::DateTime available = AvailableTime();
    if (available == Engine::DateTime::MinValue() || !std::isfinite(seconds))
        return;
    MoveScheduleEarlier(available, seconds);
}

void LiquorAdController::SkipTime(double hours) {
    const TimerService* clock = TimerService::instance();
    if (clock == nullptr || !rules().adInfo || !std::isfinite(hours))
        return;
    // Skipping applies only while the time is still being waited for; without a video or the
    // required season the schedule is untouched.
    if (!(rules().isAdAvailable && rules().isAdAvailable()) || !SeasonRequirementMet(rules().adInfo()))
        return;
    const Engine::DateTime available = AvailableTime();
    if (available == Engine::DateTime::MinValue() || clock->now() >= available)
        return;
    // Hours become seconds here: 2 hours move the time 7200 s earlier, which may put it in the
    // past.
    MoveScheduleEarlier(available, hours * 3600);
}

void LiquorAdController::MoveScheduleEarlier(Engine::DateTime available, double seconds) {
    // A finite but huge shift can leave the range of DateTime. The exception is logged and the
    // early return leaves the old trigger in place.
    try {
        SetAvailableTime(available.AddSeconds(-seconds));
    } catch (const std::exception& exception) {
        Moorfield::Core::Debug::LogErrorFormat("LiquorAdController: the schedule cannot move by {0} s: {1}",
                                               seconds, exception.what());
        return;
    }
    ListenForTimeRequirement();
}

// --- Pemble ---

void LiquorAdController::RefreshPemble() {
    // Spawning does not depend on the requirements: a new crew may start out burrowed. If spawning
    // fails, the next refresh tries again.
    if (pembleInstance() == nullptr)
        CreatePemble();
    LiquorAdCameraCrew* crew = pembleInstance();
    if (crew == nullptr)
        return;
    if (AllRequirementsMet())
        crew->Popup();
    else
        crew->Burrow();
}

void LiquorAdController::BurrowPemble() {
    if (LiquorAdCameraCrew* crew = pembleInstance())
        crew->Burrow();
}

void LiquorAdController::CreatePemble() {
    MapCameraCrewParent* host = PembleParent();
    // A blueprint set in the scene wins; one obtained from the rules is kept in the field for
    // later spawns.
    if (pembleBlueprint == nullptr && rules().pembleBlueprint)
        pembleBlueprint = rules().pembleBlueprint();
    if (host == nullptr || pembleBlueprint == nullptr)
        return;
    // The errors thrown below are caught in this same function and logged, so a bad blueprint does
    // not interrupt the caller.
    try {
        std::string error;
        Engine::Node* spawned = Engine::Documents::Instantiate(*pembleBlueprint, host->node(), &error);
        if (spawned == nullptr)
            throw std::runtime_error("the Pemble blueprint did not instantiate: " + error);
        LiquorAdCameraCrew* crew = spawned->GetComponent<LiquorAdCameraCrew>();
        if (crew == nullptr) {
            // The spawned node is already under the host, so it is destroyed before the error is
            // raised; otherwise each retry would leave another one behind.
            Engine::Node::Destroy(spawned);
            throw std::runtime_error("the Pemble blueprint has no LiquorAdCameraCrew");
        }
        _pembleInstance = crew;
        crew->Initialize(this);
    } catch (const std::exception& exception) {
        Moorfield::Core::Debug::LogException(exception);
    }
}

void LiquorAdController::DestroyPemble() {
    if (LiquorAdCameraCrew* crew = pembleInstance())
        Engine::Node::Destroy(crew->node());
    // Cleared at once, so the next RefreshPemble spawns a new crew instead of finding the one
    // being destroyed.
    _pembleInstance = nullptr;
}

void LiquorAdController::Hide() {
    if (LiquorAdCameraCrew* crew = pembleInstance())
        crew->node()->SetActive(false);
}

void LiquorAdController::Show() {
    if (LiquorAdCameraCrew* crew = pembleInstance())
        crew->node()->SetActive(true);
}

MapCameraCrewParent* LiquorAdController::PembleParent() {
    // The host found is stored as primary, so later calls skip the search until that reference is
    // empty again. The backup keeps its value when it is promoted.
    if (pembleParent.Get() == nullptr) {
        MapCameraCrewParent* found = pembleParentBackup.Get();
        if (found == nullptr)
            found = MapCameraCrewParent::FirstLive();
        pembleParent.Set(found);
    }
    return pembleParent.Get();
}

void LiquorAdController::SetPembleParent(MapCameraCrewParent* parent) {
    // With the primary empty, the first host fills it; further hosts go to the backup, each
    // replacing the last. Null always empties the primary and leaves the backup alone.
    if (pembleParent.Get() != nullptr && parent != nullptr)
        pembleParentBackup.Set(parent);
    else
        pembleParent.Set(parent);
}

// --- the offer and the ad ---

void LiquorAdController::OnPemblePressed(bool forced) {
    if (!rules().openConfirmDialog)
        return;
    const Engine::Ref<LiquorAdController> self(this);
    // Watching changes neither the crew nor the schedule yet; that waits for GiveVideoReward.
    // Declining burrows him and starts the next interval right away.
    rules().openConfirmDialog(
        [self] {
            if (LiquorAdController* controller = self.Get(); controller && rules().showRewardedVideo)
                rules().showRewardedVideo(*controller);
        },
        [self] {
            if (LiquorAdController* controller = self.Get()) {
                controller->BurrowPemble();
                controller->ScheduleNextPemblePopup();
            }
        },
        forced);
}

void LiquorAdController::GiveVideoReward(bool hasError) {
    const double reward = rules().adInfo ? rules().adInfo().softCurrencyVideoAdReward : 0.0;
    // Zero passes this check, while NaN, infinite and negative amounts are logged and never reach
    // the wallet.
    if (!std::isfinite(reward) || reward < 0) {
        Moorfield::Core::Debug::LogErrorFormat(
            "LiquorAdController: the video reward {0} is not an amount; "
            "nothing is paid.",
            reward);
    } else {
        // An error report pays the same amount as a finished video; only the source label and the
        // log text differ.
        GameRewardGrants::Over(Wallet::instance(), nullptr)
            .GrantCurrency(
                UserDataCurrency::Liquor, reward,
                {.source = hasError ? "Rewarded Video Error" : "Rewarded Video", .subSource = "AdMediation"});
        Moorfield::Core::Debug::Log(std::string("[LiquorAd] ") + SOURCE +
                                    (hasError ? " credited an error" : " rewarded") + ": paid " +
                                    FormattingUtilities::FormatDoubles(reward, false, false, 0) + " liquor");
    }
    // These steps run whichever branch was taken above, so an unusable amount does not leave the
    // old offer standing.
    BurrowPemble();
    ScheduleNextPemblePopup();
    if (rules().openSuccessDialog)
        rules().openSuccessDialog();
}

// Reports and informs only. The stored time and the crew's state stay as they are, and no new
// interval starts.
void LiquorAdController::HandleVideoRewardFailed(const std::string& error) {
    if (rules().reportFailure)
        rules().reportFailure("LiquorAdController HandleVideoRewardFailed: " + error);
    if (rules().openVideoErrorDialog)
        rules().openVideoErrorDialog();
}

void LiquorAdController::OnDestroy() {
    // The trigger and the waiting task are held by other services, so they are cancelled
    // explicitly; clearing the subscriptions ends the event callbacks.
    CancelTimer();
    if (_contentSwitchTask && _contentSwitchTask->Running())
        _contentSwitchTask->Stop();
    _subscriptions.clear();
}

void LiquorAdController::RegisterType() {
    // The static's initializer runs on the first call only, so repeated calls register nothing
    // twice. The crew and host types are registered along with the controller.
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<LiquorAdController, Engine::SerializableComponent>(
            "LiquorAdController", {F::Field("pembleParent", &LiquorAdController::pembleParent),
                                   F::Field("pembleParentBackup", &LiquorAdController::pembleParentBackup)});
        LiquorAdCameraCrew::RegisterType();
        MapCameraCrewParent::RegisterType();
        return true;
    }();
    (void)once;
}
