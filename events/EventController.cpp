/*
 * Runs the player's side of a time-limited event: the event button and its dialogs, entering and
 * leaving the event world, the event summary, leaderboard uploads and the payout of rewards. Start
 * waits for the screens, then subscribes to the button, the content switch and the event service,
 * whose state changes and signals drive the rest. While the player is in the event, changes in
 * progress flow through throttled routines into the summary and the upload. Other subsystems are
 * reached through optional hooks, so an unset hook skips its step or gives a default. Callbacks
 * given to dialogs check a shared alive flag, which OnDestroy clears.
 */
#include "events/EventController.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <random>

#include "analytics/telvar/GameTelvarEvents.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/ScreenID.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "events/EventService.h"
#include "events/ports/TimeLimitedEvents.h"
#include "goals/ports/GoalProgress.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/PlayerCrates.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "ui/GameScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// Set by Start and cleared by OnDestroy, so main() returns null outside that span. The pointer
// does not own the controller.
EventController* runningController = nullptr;

// Both the public onEventRewardClaimed and the Invoke in CollectAndClearMilestoneList go through
// this accessor, so they must keep using the same type and tag to meet on one event.
Engine::Event<>& EventRewardClaimedEvent() {
    return Engine::Wired<Engine::Event<>, struct EventRewardClaimedTag>("events");
}

// Null without a current user, so each caller checks it before use.
std::shared_ptr<EventSummaryState> ControllerSummary() {
    const std::shared_ptr<UserData> user = UserData::current();
    return user != nullptr ? user->eventSummaryState() : nullptr;
}

// Without a hook or a content mode the answer is None, which matches neither the event nor the
// permanent world. Checks for either one then fail.
UserDataContent ControllerContent() {
    const auto& content = EventController::hooks().content;
    const ContentMode* mode = content ? content() : nullptr;
    return mode != nullptr ? mode->contentMode() : UserDataContent::None;
}

// Null until the hook is set and returns a manager. StartUp polls this, so the controller
// subscribes to nothing before then.
GameScreenManager* ControllerScreens() {
    const auto& screens = EventController::hooks().screens;
    return screens ? screens() : nullptr;
}

template <class T>
T* ControllerService(const std::function<T*()>& of) {
    return of ? of() : nullptr;
}

std::string ControllerEventId() {
    const auto& hook = EventController::hooks().scheduledEventId;
    return hook ? hook() : std::string();
}

// A new id of 32 hexadecimal digits.
std::string NewEventSummaryId() {
    std::random_device device;
    // Two 32-bit draws make one 64-bit seed: the first fills the upper half and the second the
    // lower. The buffer holds two 16-digit halves and the terminator, 33 characters in all.
    std::mt19937_64 generator{(uint64_t(device()) << 32) ^ device()};
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

// A drawn quantity as the analytics texts count it: finite, not negative, within 32 bits.
int32_t WholeRewardCount(double quantity) {
    // The range is checked before the cast because converting an out-of-range double to int32_t is
    // undefined. Fractions are dropped: 2.9 gives 2, 3000000000 gives 2147483647, and -1, NaN and
    // infinity give 0.
    if (!std::isfinite(quantity) || quantity <= 0)
        return 0;
    return quantity >= 2147483647.0 ? 2147483647 : int32_t(quantity);
}

std::string RewardContentTypeName(CrateContentType type) {
    return CrateContentTypeName(type);
}

std::string RewardRarityName(ItemRarity rarity) {
    const char* name = ItemRarityName(rarity);
    return name != nullptr ? name : "None";
}

// Names a reward for the log line and the analytics events. Cards, characters and costumes get
// their kind added to their own name, while currencies use a fixed text. A content type without a
// case here is reported as "unknown".
std::string EventRewardName(CrateItemDataBase& item) {
    switch (item.GetCrateContentType()) {
        case CrateContentType::Cash:
            return "cash";
        case CrateContentType::ZoltCoins:
            return "zolt coins";
        case CrateContentType::Card:
            return item.GetRewardName() + " card";
        case CrateContentType::Character:
            return item.GetRewardName() + " character";
        case CrateContentType::Liquors:
            return "liquors";
        case CrateContentType::Costume:
            return item.GetRewardName() + " costume";
        case CrateContentType::Shard:
            return item.GetRewardName();
        default:
            return "unknown";
    }
}

// A set hook replaces the service entirely. With neither, the result is nullopt, which
// OnCollectReward treats as no items; the liquor can still be paid out.
std::optional<EventController::CrateItems> ControllerRewardsAtEventEnd() {
    if (const auto& hook = EventController::hooks().collectedRewardsAtEventEnd)
        return hook();
    if (EventService* events = EventService::main())
        return events->GetCollectedRewardsAtEventEnd();
    return std::nullopt;
}

void ControllerFetchMilestoneList(const std::string& eventId) {
    if (const auto& hook = EventController::hooks().fetchMilestoneList)
        hook(eventId);
    else if (EventService* events = EventService::main())
        events->FetchEventMilestoneLists(eventId);
}

}  // namespace

// Returned by reference, so whoever wires the game fills the same hooks that the controller reads
// at each use.
EventController::Hooks& EventController::hooks() {
    return Engine::Wired<Hooks>("events");
}

EventController* EventController::main() {
    return runningController;
}

Engine::Subscribable<>& EventController::onEventRewardClaimed() {
    return EventRewardClaimedEvent();
}

void EventController::Start() {
    runningController = this;
    StartRoutine(StartUp());
}

// Checks once a frame and goes on only when a screen manager exists and is initialised, since the
// handlers set up next open dialogs and read the current screen.
Engine::Routine EventController::StartUp() {
    while (ControllerScreens() == nullptr || !ControllerScreens()->isInitialized())
        co_yield nullptr;
    OnScreensReady();
}

void EventController::OnScreensReady() {
    if (const auto& subscribe = hooks().subscribeEventButton)
        _eventButtonSubscription = subscribe([this] { OnEventButtonPressed(); });
    if (const auto& subscribe = hooks().subscribeInfoButton)
        _infoButtonSubscription = subscribe([this] { OnInfoButtonPressed(); });
    // The content switch is followed before the current content is looked at below, so no switch
    // falls between the two.
    OnActivateCurrentContent();
    // If no service runs at this moment, the state and start-dialog subscriptions are not made, as
    // this runs once per start.
    if (TimeLimitedEvents* service = TimeLimitedEvents::running()) {
        _stateSubscription = service->onChangeState().Subscribe(
            [this](EventGameState from, EventGameState to) { OnChangeState(from, to); });
        _startDialogSubscription =
            service->onRequestEventStartDialog().Subscribe([this] { OnRequestEventStartDialog(); });
        // A phase entered before this start (the service evaluates from the first frames) is answered
        // now: the milestone list it waits for is fetched, or it would wait for ever.
        if (service->currentState() == EventGameState::RetrievingMilestoneList)
            OnChangeState(EventGameState::Idle, EventGameState::RetrievingMilestoneList);
    }
    // The content switch that ran before this start subscribed nothing: follow the world shown now.
    if (ControllerContent() == UserDataContent::TimeLimitedEvent)
        OnContentChangedHandler(UserDataContent::TimeLimitedEvent, UserDataContent::None);
    if (const auto& load = hooks().loadCurrentEventRewards)
        load(ControllerEventId());
}

void EventController::OnDestroy() {
    *_alive = false;
    // Cleared only when it still points here. If a newer controller has already started,
    // destroying the old one leaves the newer one in place.
    if (runningController == this)
        runningController = nullptr;
    UnsubscribeEventWorld();
    _contentSubscription.Reset();
    _eventButtonSubscription.Reset();
    _infoButtonSubscription.Reset();
    _stateSubscription.Reset();
    _startDialogSubscription.Reset();
    _characterAddedSubscription.Reset();
    _costumeAddedSubscription.Reset();
}

void EventController::Update() {
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    const bool inEvent = ControllerContent() == UserDataContent::TimeLimitedEvent;
    // Takes the player out of the event world when the event is no longer Playing. It holds back
    // while the service still waits for an evaluation, as the state may be about to change. When
    // the game cannot go to the main park yet, nothing happens and the next frame tries again.
    if (!_isUnloadingEvent && UserData::current() != nullptr && service != nullptr && inEvent &&
        service->currentState() != EventGameState::Playing && !service->WaitingForEvaluation()) {
        const auto& allowed = hooks().canTransitionToMainGame;
        const GameScreenManager* screens = ControllerScreens();
        // The hook, when set, decides alone; the screen manager is asked only without it, and a
        // missing manager then means no.
        if (allowed ? allowed() : screens != nullptr && screens->CanTransitionToMainGamePark()) {
            if (const auto& show = hooks().showMapScreen)
                show();
            UnloadEvent();
        }
    }
    if (inEvent) {
        // Gives an upload request even when nothing changed. UpdateRemoteLeaderboardData resets
        // the countdown on each call, so a request from another source also pushes this one back.
        // With the default of 60, a quiet minute leads to one request.
        _automaticUpdateRemoteLeaderboardDataCountdown -= float(Engine::Time::deltaTime());
        if (_automaticUpdateRemoteLeaderboardDataCountdown <= 0)
            UpdateRemoteLeaderboardData();
    }
}

// --- the button ---------------------------------------------------------------

void EventController::OnEventButtonPressed() {
    // Inside the event world the button means leaving, whatever state the service is in, so this
    // check comes before the service is looked up.
    if (ControllerContent() == UserDataContent::TimeLimitedEvent) {
        OnLeaveEventButtonClicked();
        return;
    }
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    if (service == nullptr)
        return;
    // Each state opens the dialog for what the player can do then. States without a case, such as
    // Idle or RetrievingMilestoneList, ignore the press.
    switch (service->currentState()) {
        case EventGameState::Upcoming:
            OnComingSoonButtonClicked();
            break;
        case EventGameState::Playable:
        case EventGameState::Playing:
            ShowEventStartDialog();
            break;
        case EventGameState::RewardsUnavailable:
            OnCollectPreviousRewardsErrorButtonClicked();
            break;
        case EventGameState::CollectRewards:
            CreateEventCompleteDialog();
            break;
        case EventGameState::WaitingForLeaderboardRewards:
            OnWaitingForLeaderboardButtonsClicked();
            break;
        case EventGameState::CollectLeaderboardRewards: {
            // Leaderboard rewards are not started while another sequence runs. An unset hook
            // counts as no sequence.
            const auto& sequenceActive = hooks().sequenceActive;
            if (!(sequenceActive && sequenceActive()) && hooks().collectLeaderboardRewards)
                hooks().collectLeaderboardRewards();
            break;
        }
        default:
            break;
    }
}

void EventController::OnRequestEventStartDialog() {
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    if (service == nullptr)
        return;
    const EventGameState state = service->currentState();
    // During Playing the dialog is shown only from the permanent world, so a player already in the
    // event is not asked to enter it again. The map comes first because the dialog's callback goes
    // to AttemptLoadEvent, which works only from the map.
    if (state == EventGameState::Playable ||
        (state == EventGameState::Playing && ControllerContent() == UserDataContent::Permanent)) {
        if (const auto& show = hooks().showMapScreen)
            show();
        ShowEventStartDialog();
    }
}

// --- loading ------------------------------------------------------------------

void EventController::ForceLoadEvent() {
    // Clears the way by showing the map instead of giving up, as AttemptLoadEvent does.
    // LoadEvent's own checks still apply.
    GameScreenManager* screens = ControllerScreens();
    if (screens != nullptr &&
        (screens->IsNonEventDialogOpen() || screens->currentScreenID() != ScreenID::Map))
        if (const auto& show = hooks().showMapScreen)
            show();
    LoadEvent();
}

void EventController::AttemptLoadEvent() {
    // Used when the start dialog answers. The screen is checked at that moment, because the player
    // may have moved on since the dialog opened; then nothing is loaded.
    GameScreenManager* screens = ControllerScreens();
    if (screens != nullptr && !screens->IsNonEventDialogOpen() && screens->currentScreenID() == ScreenID::Map)
        LoadEvent();
}

void EventController::AttemptUnloadEvent() {
    // The same condition as for loading: the map is showing and no dialog from outside the event
    // is open.
    GameScreenManager* screens = ControllerScreens();
    if (screens != nullptr && !screens->IsNonEventDialogOpen() && screens->currentScreenID() == ScreenID::Map)
        UnloadEvent();
}

void EventController::LoadEvent() {
    // One load at a time, and none from inside the event world (it would take the player out).
    if (_isLoadingEvent || _isUnloadingEvent || ControllerContent() == UserDataContent::TimeLimitedEvent)
        return;
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[EventController] Loading Event",
                                                     {{"eventID", ControllerEventId()}});
    const auto& open = hooks().openLoadingDialog;
    if (!open)
        return;
    // Set before the dialog opens, so that a callback run from inside open still clears it; set
    // afterwards, the flag would stay on and block later loads. It is also set only after the hook
    // check, as without a dialog nothing would clear it.
    _isLoadingEvent = true;
    open("loadingEventPark", [this, alive = _alive] {
        if (*alive)
            _isLoadingEvent = false;
    });
}

void EventController::UnloadEvent() {
    // The load and unload flags shut each other out, so only one loading dialog changes the world
    // at a time. Update may ask for an unload during a load; that request is dropped here and made
    // again in a later frame if still due.
    if (_isUnloadingEvent || _isLoadingEvent)
        return;
    const auto& open = hooks().openLoadingDialog;
    if (!open)
        return;
    _isUnloadingEvent = true;
    open("loadingMainPark", [this, alive = _alive] {
        if (*alive)
            _isUnloadingEvent = false;
    });
}

// --- dialogs ------------------------------------------------------------------

void EventController::ShowEventStartDialog() {
    // The featured rewards are read when the dialog opens. Without a hook the dialog gets an empty
    // list.
    const auto& featured = hooks().leaderboardFeaturedRewards;
    if (const auto& open = hooks().openStartDialog)
        open(
            [this, alive = _alive] {
                if (*alive)
                    AttemptLoadEvent();
            },
            featured ? featured() : CrateItems());
}

void EventController::ShowEventInfoDialog() {
    if (const auto& open = hooks().openInfoDialog)
        open();
}

void EventController::OnLeaveEventButtonClicked() {
    if (const auto& open = hooks().openLeaveDialog)
        open([this, alive = _alive] {
            if (*alive)
                AttemptUnloadEvent();
        });
}

void EventController::OnComingSoonButtonClicked() {
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[EventController] OnComingSoonButtonClicked",
        {{"teaserMessage", service != nullptr ? service->activeTeaserMessage() : std::string()}});
    if (const auto& open = hooks().openComingSoonDialog)
        open();
}

void EventController::CreateEventCompleteDialog() {
    const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
    if (summary == nullptr)
        return;
    // The summary may still describe an earlier event whose rewards were not collected. Comparing
    // its id with the scheduled one picks the dialog that fits.
    const bool current = summary->IsForCurrentEvent(ControllerEventId());
    const auto& open = hooks().openCompleteDialog;
    if (!open)
        return;
    const bool opened = open(current ? CompleteDialogKind::ScheduledEvent : CompleteDialogKind::PreviousEvent,
                             [this, alive = _alive](const WorldPoints& points) {
                                 if (*alive)
                                     OnCollectReward(points);
                             });
    // A dialog that could not be set up would leave the player with no answer to the press, so the
    // help dialog opens in its place.
    if (!opened) {
        Debug::LogError(
            current ? "There was a problem displaying EventCompleteDialog \n the dialog could not be set up"
                    : "There was a problem displaying PreviousEventCompleteDialog \n the dialog could not "
                      "be set up");
        if (const auto& help = hooks().openHelpDialog)
            help();
    }
}

void EventController::OnWaitingForLeaderboardButtonsClicked() {
    const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
    // The summary may be null here, and the breadcrumb then records "null"; the dialog opens
    // either way.
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[EventController] OnWaitingForLeaderboardButtonsClicked",
        {{"eventID", summary ? summary->eventID() : "null"}});
    if (const auto& open = hooks().openWaitingForLeaderboardDialog)
        open();
}

void EventController::OnCollectPreviousRewardsErrorButtonClicked() {
    const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[EventController] OnCollectPreviousRewardsErrorButtonClicked",
        {{"eventID", summary ? summary->eventID() : "null"}});
    if (const auto& help = hooks().openHelpDialog)
        help();
}

// --- the summary --------------------------------------------------------------

void EventController::Create(const std::string& eventId, const std::string& milestoneListPath,
                             const std::string& leaderboardRewardsPath) {
    const std::shared_ptr<UserData> user = UserData::current();
    if (user == nullptr)
        return;
    const std::shared_ptr<EventSummaryState> summary = user->eventSummaryState();
    if (summary == nullptr)
        return;
    // Copied before summary->Create gives the summary its new event, since the old id must still
    // be listed as completed. With a summary for "A" and a new event "B", "A" joins the completed
    // ids and the summary then describes "B".
    const std::string previous = summary->eventID();
    if (!previous.empty())
        user->AddCompletedEventID(previous);
    summary->Create(eventId, milestoneListPath, leaderboardRewardsPath);
    // The state may depend on the summary just replaced, so the service is asked to evaluate
    // again.
    if (TimeLimitedEvents* service = TimeLimitedEvents::running())
        service->DelayedEvalulateState();
}

void EventController::UpdateSummary() {
    // The figures come from the event's progress, so they are written only while the event is the
    // content shown. Elsewhere the call is logged and changes nothing.
    if (ControllerContent() != UserDataContent::TimeLimitedEvent) {
        Debug::LogError(
            "Attempted to update current event summary state while outside event content mode. Ignoring.");
        return;
    }
    const std::shared_ptr<UserData> user = UserData::current();
    const std::shared_ptr<EventSummaryState> summary = user != nullptr ? user->eventSummaryState() : nullptr;
    const std::shared_ptr<UserProgressData> progress =
        user != nullptr ? user->eventUserDataProgress() : nullptr;
    if (summary == nullptr || progress == nullptr)
        return;
    // Both values are read before anything is written, for the check further down that progress
    // does not fall.
    const double newValue = progress->lifeTimeCashEarned();
    const double oldValue = summary->progress();
    if (const auto& now = hooks().utcNow)
        if (const std::optional<Engine::DateTime> utc = now())
            summary->SetUpdatedAt(*utc);
    // The event liquor and its converted worth are stored together, and OnCollectReward later pays
    // out from these stored figures. Without a conversion hook the converted amount is 0, so no
    // liquor would be granted.
    const double liquor = progress->liquors();
    summary->SetLiquor(liquor);
    const auto& convert = hooks().convertEventLiquor;
    summary->SetConvertedLiquor(convert ? convert(liquor) : 0.0);
    summary->SetCashPerSecond(progress->cashPerSecond());
    summary->SetAdBonusEndTime(progress->adBonusEndTimeUtc());
    if (const auto& bonus = hooks().eventAdBonusValue)
        summary->SetAdBonusValue(bonus());
    // A window the service no longer holds (its server cache cleared) leaves the end as it was, so the
    // projection never counts back from the minimum date.
    if (TimeLimitedEvents* service = TimeLimitedEvents::running())
        if (const TimeLimitedEvents::EventManifest* manifest = service->activeEventManifest())
            if (manifest->utcEndTime != Engine::DateTime::MinValue())
                summary->SetEventEndTime(manifest->utcEndTime);
    // Progress never goes down here. With 500 stored, a new value of 400 or NaN is logged and the
    // 500 stays, while an equal value passes. Only the progress and the projection are held back:
    // the liquor, rates and times above are already written.
    if (!std::isfinite(newValue) || newValue < oldValue) {
        Debug::LogError(Engine::Format(
            "Attempted to overwrite current event summary progress ({0}) with a lower value ({1}). Ignoring.",
            oldValue, newValue));
        return;
    }
    summary->SetProgress(newValue);
    // Projects the cash to the event's end, so the end time must be set before this. The
    // projection is kept at or above what is already earned: with 1000 earned, a result of 800 or
    // NaN becomes 1000. The milestone index is then looked up from that figure.
    double projected = summary->CalculateCash(summary->eventEndTime());
    if (!std::isfinite(projected) || projected < newValue)
        projected = newValue;
    if (TimeLimitedEvents* service = TimeLimitedEvents::running())
        if (const std::shared_ptr<IEventMilestoneList> list = service->milestoneList())
            summary->SetProjectedMilestoneProgress(list->GetThresholdIndexAtValue(projected));
}

// Many changes can arrive in one frame, so the handle allows a single summary update at a time. A
// change in cash per second also asks for a leaderboard upload, which has its own throttle.
void EventController::OnPropertyChanged(const std::string& property) {
    if (!_updateSummaryRoutine)
        _updateSummaryRoutine = StartRoutine(ThrottledSummaryUpdate());
    if (property == UserProgressData::CASH_PER_SECOND_PROPERTY)
        UpdateRemoteLeaderboardData();
}

Engine::Routine EventController::ThrottledSummaryUpdate() {
    // Waiting a frame first lets the other changes of this frame land before the summary is read,
    // and lets the caller store the routine's handle before it is cleared at the end.
    co_yield nullptr;
    UpdateSummary();
    // The handle stays set during this second, which limits property changes to about one summary
    // update a second.
    co_yield Engine::WaitForSeconds{1};
    _updateSummaryRoutine = {};
}

void EventController::UpdateRemoteLeaderboardData() {
    // Requests made while an upload is waiting join it instead of starting another. The countdown
    // is reset either way, so the automatic request in Update is measured from the latest call.
    if (!_updateRemoteLeaderboardDataRoutine)
        _updateRemoteLeaderboardDataRoutine = StartRoutine(DelayedLeaderboardUpload());
    const auto& maxSeconds = hooks().maxUploadSeconds;
    _automaticUpdateRemoteLeaderboardDataCountdown = maxSeconds ? maxSeconds() : 60.0f;
}

Engine::Routine EventController::DelayedLeaderboardUpload() {
    const auto& minSeconds = hooks().minUploadSeconds;
    // The wait comes before the upload, so the summary is read when the data is sent and includes
    // what changed meanwhile. With the default, requests within 5 seconds of the first share one
    // upload.
    co_yield Engine::WaitForSeconds{minSeconds ? minSeconds() : 5.0f};
    const auto& blocked = hooks().savingBlocked;
    const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
    // Checked after the wait, as both can change during it. Nothing is sent while saving is
    // blocked or before the summary has been bucketed, and the handle is cleared regardless so
    // that a later request can start again.
    if (!(blocked && blocked()) && summary != nullptr && summary->hasBeenBucketed())
        ForceUpdateRemoteLeaderboardData();
    _updateRemoteLeaderboardDataRoutine = {};
}

void EventController::ForceUpdateRemoteLeaderboardData() {
    // Sends at once, without the wait or the checks on saving and bucketing that
    // DelayedLeaderboardUpload makes.
    const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
    if (summary == nullptr)
        return;
    if (const auto& upload = hooks().uploadLeaderboardData)
        upload(*summary);
}

// --- the content switch -------------------------------------------------------

void EventController::OnActivateCurrentContent() {
    // Once: a switch raises deactivate, activate, then the change, so the handler runs once a switch.
    if (ContentMode* content = ControllerService(hooks().content))
        _contentSubscription =
            content->onContentChanged().Subscribe([this](UserDataContent now, UserDataContent previous) {
                OnContentChangedHandler(now, previous);
            });
}

void EventController::OnDeactivateCurrentContent() {
    _contentSubscription.Reset();
    _goalVariableSubscription.Reset();
}

void EventController::OnContentChangedHandler(UserDataContent content, UserDataContent previous) {
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    if (content == UserDataContent::TimeLimitedEvent) {
        const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
        // On entering an event that the summary does not describe, a new summary is created and
        // filled at once, before the world's changes are followed. Returning to the same event
        // keeps the summary and its progress.
        if (summary != nullptr && !summary->IsForCurrentEvent(ControllerEventId())) {
            const auto& milestones = hooks().milestonesPath;
            const auto& tiers = hooks().leaderboardRewardsPath;
            Create(ControllerEventId(), milestones ? milestones() : std::string(),
                   tiers ? tiers() : std::string());
            UpdateSummary();
        }
        SubscribeEventWorld();
    } else {
        UnsubscribeEventWorld();
    }
    // On leaving the event world while the event can still be played, an upload is requested for
    // what was earned there. It runs after the delay, when the player is already outside.
    if (previous == UserDataContent::TimeLimitedEvent && service != nullptr &&
        (service->currentState() == EventGameState::Playable ||
         service->currentState() == EventGameState::Playing))
        UpdateRemoteLeaderboardData();
}

void EventController::SubscribeEventWorld() {
    // Dropping the old subscriptions first makes repeated calls harmless: the handlers stay
    // subscribed once, and to the current user's progress.
    UnsubscribeEventWorld();
    const std::shared_ptr<UserData> user = UserData::current();
    // The progress is held in a member so that the object whose changes are followed stays alive
    // as long as the subscription.
    _subscribedProgress = user != nullptr ? user->eventUserDataProgress() : nullptr;
    if (_subscribedProgress != nullptr)
        _propertySubscription = _subscribedProgress->PropertyChanged.Subscribe(
            [this](UserProgressData&, const std::string& property) { OnPropertyChanged(property); });
    if (PlayerCrates* crates = ControllerService(hooks().crates))
        _crateSubscription =
            crates->onCrateOpened().Subscribe([this](CrateType) { UpdateRemoteLeaderboardData(); });
    if (GoalProgress* goals = ControllerService(hooks().goals))
        _goalSubscription = goals->onGoalCompleted().Subscribe([this] { UpdateRemoteLeaderboardData(); });
    // Time skips, ad rewards and promo purchases raise the upload too once their subsystems stand.
    if (TimeLimitedEvents* service = TimeLimitedEvents::running())
        if (const std::shared_ptr<IEventMilestoneList> list = service->milestoneList())
            _goalVariableSubscription = list->SubscribeToGoalVariable([this, alive = _alive] {
                if (*alive)
                    UpdateSummary();
            });
}

void EventController::UnsubscribeEventWorld() {
    _propertySubscription.Reset();
    _crateSubscription.Reset();
    _skipTimeSubscription.Reset();
    _bonusSubscription.Reset();
    _goalSubscription.Reset();
    _goalVariableSubscription.Reset();
    // Released last, after the subscription to its changes has been reset.
    _subscribedProgress.reset();
}

void EventController::OnChangeState(EventGameState from, EventGameState to) {
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    if (service == nullptr)
        return;
    // These are the states in which the event's own rewards are still to be settled. Leaving one
    // of them with leaderboard results at hand starts their collection without a press of the
    // button. A move from CollectRewards to Idle does so; one from Upcoming to Idle does not.
    const bool afterRewards = from == EventGameState::RewardsUnavailable ||
                              from == EventGameState::CollectRewards ||
                              from == EventGameState::WaitingForLeaderboardRewards;
    if ((to == EventGameState::CollectLeaderboardRewards || to == EventGameState::Idle) && afterRewards &&
        service->GetLeaderboardResults().HasResults()) {
        if (const auto& collect = hooks().collectLeaderboardRewards)
            collect();
        return;
    }
    if (to == EventGameState::RetrievingMilestoneList) {
        const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
        // An earlier event with uncollected rewards goes first, because its milestone list is
        // needed to pay them. With "A" uncollected and "B" scheduled, the list of "A" is fetched;
        // once "A" is collected, that of "B".
        const std::string scheduled = ControllerEventId();
        std::string id = scheduled;
        if (summary != nullptr && !summary->eventID().empty() && summary->eventID() != scheduled &&
            !summary->hasCollectedRewards())
            id = summary->eventID();
        ControllerFetchMilestoneList(id);
    }
    // Runs when the wait for the milestone list ends. The old subscriptions are dropped first, as
    // this state can be left more than once and each added character or costume should regenerate
    // the rewards a single time.
    if (from == EventGameState::RetrievingMilestoneList) {
        _characterAddedSubscription.Reset();
        _costumeAddedSubscription.Reset();
        if (PlayerCollection* collection = ControllerService(hooks().collection)) {
            _characterAddedSubscription =
                collection->onCharacterAdded().Subscribe([this] { UpdateCharacterCardRewards(); });
            _costumeAddedSubscription =
                collection->onCostumeAdded().Subscribe([this] { UpdateCharacterCardRewards(); });
        }
    }
}

// A character or costume the player has just gained can change what the event's rewards should
// contain, so they are generated again.
void EventController::UpdateCharacterCardRewards() {
    if (TimeLimitedEvents* service = TimeLimitedEvents::running())
        if (const std::shared_ptr<EventRewards> rewards = service->rewards())
            rewards->GenerateRewards();
}

// --- rewards ------------------------------------------------------------------

void EventController::OnCollectReward(const WorldPoints& worldPoints) {
    TimeLimitedEvents* service = TimeLimitedEvents::running();
    const std::shared_ptr<EventSummaryState> summary = ControllerSummary();
    if (service == nullptr || summary == nullptr)
        return;
    // Collected once: a second collect (a second dialog, a late callback) pays nothing.
    if (summary->hasCollectedRewards())
        return;
    // Stays empty when no list of rewards can be had, and the payout then consists of the
    // converted liquor alone.
    CrateItems items;
    if (std::optional<CrateItems> collected = ControllerRewardsAtEventEnd())
        items = std::move(*collected);
    // An earlier event's rewards are paid only while the service still has some to collect.
    // Otherwise the summary is just marked as collected, which ends the matter without a payout.
    if (summary->IsForCurrentEvent(ControllerEventId()) || service->hasRewardsToCollect())
        RewardUser(worldPoints, summary->eventID(), summary->liquor(), summary->convertedLiquor(), items);
    else
        CollectAndClearMilestoneList();
    service->DelayedEvalulateState();
}

// Pays first, then marks the summary as collected, then asks for the remote save, so that the save
// covers both the rewards and the mark. The log and the analytics come last and use the items
// really given, not the ones asked for.
void EventController::RewardUser(const WorldPoints& worldPoints, const std::string& eventId,
                                 double eventLiquor, double convertedLiquor, const CrateItems& items) {
    CurrencyChangeOptions options;
    options.source = kConversionSource;
    options.subSource = eventId;
    GameRewardGrants::Game().GrantCurrency(UserDataCurrency::Liquor, convertedLiquor, options);
    const CrateItems given = GiveMilestoneRewards(items, worldPoints, kRewardSource, eventId);
    CollectAndClearMilestoneList();
    if (const auto& save = hooks().saveRemote)
        save();
    if (const auto& cancel = hooks().cancelNotification)
        cancel(kEventTimerTrunkNotification);

    using namespace Moorfield::Services::Telvar;
    std::vector<RewardedItem> rewarded;
    // Built from the given items, since GenerateReward may have turned an entry into something
    // else.
    for (const auto& item : given)
        rewarded.push_back({EventRewardName(*item), item->GetRewardItemQuantity()});
    std::string paid;
    for (const RewardedItem& item : rewarded)
        paid +=
            (paid.empty() ? "" : ", ") + item.name + " " + std::to_string(WholeRewardCount(item.quantity));
    Debug::Log("[EventController] the rewards of " + eventId +
               " collected: " + (paid.empty() ? "none" : paid) + "; converted liquor " +
               std::to_string(WholeRewardCount(convertedLiquor)));
    const auto& offset = hooks().serverOffset;
    Telvar::Instance().SendEvent(
        EventRewardEvent(eventId, int32_t(given.size()), rewarded, WholeRewardCount(eventLiquor),
                         WholeRewardCount(convertedLiquor), offset ? offset() : Engine::TimeSpan(),
                         Moorfield::Core::ConnectionTester::isConnected()));
    // One id is shared by the item events below, so that the entries of one payout can be matched.
    // Each also carries the number of other items: with 3 given, each reports 2.
    const std::string summaryId = NewEventSummaryId();
    for (const auto& item : given)
        Telvar::Instance().SendEvent(ContentSummaryItemsEvent(
            EventRewardName(*item), RewardContentTypeName(item->GetCrateContentType()),
            WholeRewardCount(item->GetRewardItemQuantity()), 0, RewardRarityName(item->GetRarity()), eventId,
            "milestone_reward", int32_t(given.size()) - 1, summaryId));
}

// The claimed event is raised before the flag is set, so listeners still see the summary as
// uncollected. The flag is what stops a second payout in OnCollectReward, and the evaluation after
// it lets the service see the change.
void EventController::CollectAndClearMilestoneList() {
    EventRewardClaimedEvent().Invoke();
    if (const std::shared_ptr<EventSummaryState> summary = ControllerSummary())
        summary->SetHasCollectedRewards(true);
    if (TimeLimitedEvents* service = TimeLimitedEvents::running())
        service->DelayedEvalulateState();
}

EventController::CrateItems EventController::GiveMilestoneRewards(const CrateItems& items,
                                                                  const WorldPoints& worldPoints,
                                                                  const std::string& source,
                                                                  const std::string& subSource) {
    CrateItems given;
    size_t point = 0;
    for (const std::shared_ptr<CrateItemDataBase>& item : items) {
        if (item == nullptr)
            continue;
        std::shared_ptr<CrateItemDataBase> reward = item->GenerateReward();
        // An entry that generates nothing is given as it is. The generated reward, when there is
        // one, supplies the quantity and goes into the returned list.
        if (reward == nullptr)
            reward = item;
        const double quantity = reward->GetRewardItemQuantity();
        reward->RewardPlayer(quantity, source, subSource, "", "", 0, UserDataContent::None);
        given.push_back(reward);
        if (!worldPoints.empty()) {
            // The points are used in turn and start over when they run out: with 3 points, 5
            // rewards use points 0, 1, 2, 0 and 1. The check for an empty list also prevents a
            // remainder by zero. Without points the rewards are still paid, but show no effect.
            const Engine::Vector2& at = worldPoints[point % worldPoints.size()];
            ++point;
            if (const auto& show = hooks().showRewardEffect)
                show(*reward, quantity, Engine::Vector3{at.x, at.y, 0});
        }
    }
    return given;
}

void EventController::DebugGiveMilestoneRewards(const CrateItems& items) {
    // Gives the items directly, with 20 effect points at the origin. It neither marks the summary
    // as collected nor asks for a save, so the event's real payout stays open.
    GiveMilestoneRewards(items, WorldPoints(20, Engine::Vector2{0, 0}), kDebugSource, "");
}
