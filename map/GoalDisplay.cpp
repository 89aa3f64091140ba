/*
 * Keeps the goal panel in step with the game while turning bursts of change events into few
 * redraws. Setup subscribes to the services it finds, chooses between season progress and event
 * tracker, and draws once. Most handlers lead to UpdateHud, which either refreshes at once or sets
 * a flag that Update picks up on a later frame. A content change runs Cleanup and then Setup, so
 * subscriptions and the season or event choice are rebuilt for the new mode. A service that was
 * absent during Setup is not listened to until the next one.
 */
#include "map/GoalDisplay.h"

#include <exception>

#include "core/Debug.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "events/ports/EventMilestoneList.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/TrackedGoals.h"
#include "map/GoalDisplayItem.h"
#include "map/RewardTrackerDisplay.h"
#include "map/SeasonProgressDisplay.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"

// GoalDisplayItem reads these same rules for its claim dialog. A rule may be empty, so test it
// before calling, as Setup does.
GoalDisplay::Rules& GoalDisplay::rules() {
    return Engine::Wired<Rules>("map");
}

SeasonProgressDisplay* GoalDisplay::SeasonProgress() const {
    return _seasonProgress.Get();
}
RewardTrackerDisplay* GoalDisplay::rewardTracker() const {
    return _rewardTracker.Get();
}
Engine::Button* GoalDisplay::bossFightButton() const {
    const SeasonProgressDisplay* season = _seasonProgress.Get();
    return season ? season->bossFightButton() : nullptr;
}

// A second call does nothing until Cleanup has reset _isSetup. The flag is raised only near the
// end, so an exception on the way leaves it false and the next call starts over.
void GoalDisplay::Setup() {
    if (_isSetup)
        return;
    // A set-up cut short by an error left its subscriptions: start clean.
    _subscriptions.clear();
    // The handlers hold a Ref instead of this, so an event arriving after the display is gone
    // finds null and does nothing.
    const Engine::Ref<GoalDisplay> self(this);
    const auto refresh = [self] {
        if (GoalDisplay* display = self.Get())
            display->UpdateHud();
    };
    // Adapts the refresh to the wallet's events, which pass two amounts; they are ignored because
    // a refresh reads its values afresh.
    const auto refresh2 = [refresh](double, double) { refresh(); };

    ContentMode* content = ContentMode::instance();
    if (content)
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([self](UserDataContent now, UserDataContent old) {
                if (GoalDisplay* display = self.Get())
                    display->OnContentChangedHandler(now, old);
            }));
    TrackedGoals* goals = TrackedGoals::instance();
    if (goals) {
        _subscriptions.push_back(goals->onHideGoal().Subscribe([self] {
            if (GoalDisplay* display = self.Get())
                if (Engine::Animator* animator = display->_goalPanelAnimator.Get())
                    animator->SetTrigger("Hidden");
        }));
        _subscriptions.push_back(goals->onGoalReady().Subscribe(refresh));
        _subscriptions.push_back(goals->onGoalCompleted().Subscribe(refresh));
    }
    if (Wallet* wallet = Wallet::instance()) {
        _subscriptions.push_back(wallet->onCashChanged().Subscribe(refresh2));
        _subscriptions.push_back(wallet->onLiquorsChanged().Subscribe(refresh2));
    }
    if (PlayerCollection* collection = PlayerCollection::instance())
        _subscriptions.push_back(collection->onCharacterAdded().Subscribe(refresh));
    if (PlayerCards* cards = PlayerCards::instance())
        _subscriptions.push_back(cards->onCardsChanged().Subscribe(refresh));
    if (UserDataService* service = UserDataService::instance())
        _subscriptions.push_back(service->onAscensionStarted().Subscribe([self] {
            GoalDisplay* display = self.Get();
            if (display == nullptr)
                return;
            // The boxes are reset before the redraw is asked for, so the redraw starts from
            // cleared boxes.
            if (SeasonProgressDisplay* season = display->_seasonProgress.Get())
                season->ResetCheckBoxes();
            display->UpdateHud();
        }));
    // The returned subscriptions are moved in with the others, so Cleanup releases them too; left
    // in the temporary vector they would end with this loop.
    if (rules().subscribeRefreshSources)
        for (Engine::Subscription& subscription : rules().subscribeRefreshSources(refresh))
            _subscriptions.push_back(std::move(subscription));

    // Runs after the subscriptions are in place, so a goal announced as ready during the check
    // already reaches the refresh handler.
    if (goals && goals->hasCurrentGoals()) {
        goals->CheckGoalRequirements();
        goals->SetAutomateDisplay(true);
    }

    // Without a ContentMode service the permanent game is assumed.
    const bool inEvent = content != nullptr && content->contentMode() == UserDataContent::TimeLimitedEvent;
    RewardTrackerDisplay* tracker = _rewardTracker.Get();
    SeasonProgressDisplay* season = _seasonProgress.Get();
    if (inEvent) {
        if (tracker) {
            tracker->node()->SetActive(true);
            IEventMilestoneList* milestones = rules().milestoneList ? rules().milestoneList() : nullptr;
            if (milestones)
                tracker->Setup(milestones);
            else
                Moorfield::Core::Debug::Log("GoalDisplay: the event has no milestones to track.");
        }
        if (season)
            season->node()->SetActive(false);
    } else {
        if (tracker)
            tracker->node()->SetActive(false);
        // Without a goal service there is no season to show.
        if (season)
            season->node()->SetActive(goals != nullptr);
    }

    _isSetup = true;
    // Makes the elapsed time huge, so the next call is not held back. Without it, a content change
    // at 10.1 s after a refresh at 10.0 s would only be drawn later, since 0.1 is below the 0.2
    // default.
    _lastHudUpdateTime = -1e300;
    UpdateHud();
    if (Engine::Animator* animator = _goalPanelAnimator.Get())
        animator->SetTrigger("GoalPanelOpen");
    // Must follow UpdateHud, which hands the items their goals: SetState does nothing on an item
    // without one.
    for (auto* item : {_easyGoalItem.Get(), _mediumGoalItem.Get(), _hardGoalItem.Get()})
        if (item)
            item->SetState("Opened");
}

// Subscriptions go first so that no event redraws the parts while they are being emptied. Dropping
// the pending flag keeps Update from drawing after the cleanup, and clearing the items makes the
// next UpdateGoal set them up in full.
void GoalDisplay::Cleanup() {
    _subscriptions.clear();
    if (RewardTrackerDisplay* tracker = _rewardTracker.Get())
        tracker->Cleanup();
    for (auto* item : {_easyGoalItem.Get(), _mediumGoalItem.Get(), _hardGoalItem.Get()})
        if (item)
            item->Clear();
    _updateHudWhenPossible = false;
    _isSetup = false;
}

void GoalDisplay::OnDestroy() {
    Cleanup();
}

// The arguments are unused because Setup asks ContentMode itself. Cleanup has to come first, or
// Setup would return early. An exception is logged and does not reach the sender; as the content
// subscription is the first one Setup makes, a later change can still trigger another attempt.
void GoalDisplay::OnContentChangedHandler(UserDataContent, UserDataContent) {
    try {
        Cleanup();
        Setup();
        Moorfield::Core::Debug::Log("GoalDisplay is refreshing since content changed.");
    } catch (const std::exception& exception) {
        Moorfield::Core::Debug::LogError(std::string("GoalDisplay.OnContentChangedHandler:\n") +
                                         exception.what());
    }
}

// Example with the default 0.2: after a refresh at 10.00 s, calls at 10.05 and 10.12 only set the
// flag, and the first frame from about 10.20 on does one refresh for both.
void GoalDisplay::UpdateHud() {
    const double now = Engine::Time::realtimeSinceStartup();
    if (now - _lastHudUpdateTime < _timeBetweenHudUpdates) {
        _updateHudWhenPossible = true;
        return;
    }
    // Time and flag are updated before Refresh, so a change event raised during the refresh is
    // postponed instead of recursing into it.
    _lastHudUpdateTime = now;
    _updateHudWhenPossible = false;
    Refresh();
}

// The comparison is the exact opposite of the one in UpdateHud, so a call made from here is not
// postponed again.
void GoalDisplay::Update() {
    if (_updateHudWhenPossible &&
        Engine::Time::realtimeSinceStartup() - _lastHudUpdateTime >= _timeBetweenHudUpdates)
        UpdateHud();
}

// The season part is drawn under the same conditions under which Setup shows it; the event tracker
// is not touched here.
void GoalDisplay::Refresh() {
    const ContentMode* content = ContentMode::instance();
    const bool inEvent = content != nullptr && content->contentMode() == UserDataContent::TimeLimitedEvent;
    if (!inEvent && TrackedGoals::instance() != nullptr)
        if (SeasonProgressDisplay* season = _seasonProgress.Get())
            season->UpdateHud();
    UpdateGoals();
}

void GoalDisplay::UpdateGoals() {
    const TrackedGoals* goals = TrackedGoals::instance();
    const GoalProgress* progress = GoalProgress::instance();
    Engine::Node* panel = _goalPanel.Get();
    const int32_t done = progress ? progress->completedGoals() : 0;
    // With 30 goals in the season, 29 done still shows the panel and 30 done hides it. A missing
    // GoalProgress counts as 0 done.
    if (panel)
        panel->SetActive(goals != nullptr && done < goals->totalGoalsInSeason());
    const std::shared_ptr<TrackedGoal> easy = goals ? goals->easyGoalTargetData() : nullptr;
    const std::shared_ptr<TrackedGoal> medium = goals ? goals->mediumGoalTargetData() : nullptr;
    const std::shared_ptr<TrackedGoal> hard = goals ? goals->hardGoalTargetData() : nullptr;
    UpdateGoal(_easyGoalItem.Get(), easy);
    UpdateGoal(_mediumGoalItem.Get(), medium);
    UpdateGoal(_hardGoalItem.Get(), hard);
    // Only ever hides: goals may remain in the season while none of the three slots holds one, and
    // the panel would then be empty.
    if (panel && !easy && !medium && !hard)
        panel->SetActive(false);
}

void GoalDisplay::UpdateGoal(GoalDisplayItem* item, const std::shared_ptr<TrackedGoal>& goal) {
    if (item == nullptr)
        return;
    // Goals are compared by object identity. For the same goal a Refresh is enough; a full Setup
    // would fire the "Opened" trigger again on every redraw.
    if (goal && item->goalTargetData() == goal) {
        item->Refresh();
        return;
    }
    item->Clear();
    item->node()->SetActive(goal != nullptr);
    if (goal)
        item->Setup(goal);
}

// Switches the node of the whole display, season and tracker references aside, whereas UpdateGoals
// switches only _goalPanel.
void GoalDisplay::SetGoalActive(bool state) {
    node()->SetActive(state);
}

// The goalData test matters: an item without a goal holds null and would otherwise match a null
// argument.
GoalDisplayItem* GoalDisplay::GetGoalDisplayFromData(const TrackedGoal* goalData) const {
    for (auto* item : {_easyGoalItem.Get(), _mediumGoalItem.Get(), _hardGoalItem.Get()})
        if (item && goalData && item->goalTargetData().get() == goalData)
            return item;
    return nullptr;
}

void GoalDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using G = GoalDisplay;
        F::Register<G, Engine::SerializableComponent>(
            "GoalDisplay",
            {F::Field("_goalPanelAnimator", &G::_goalPanelAnimator),
             F::Field("_easyGoalItem", &G::_easyGoalItem), F::Field("_mediumGoalItem", &G::_mediumGoalItem),
             F::Field("_hardGoalItem", &G::_hardGoalItem), F::Field("_goalPanel", &G::_goalPanel),
             F::Field("_seasonProgress", &G::_seasonProgress), F::Field("_rewardTracker", &G::_rewardTracker),
             F::Field("_timeBetweenHudUpdates", &G::_timeBetweenHudUpdates, 0.2f)});
        // The item and season types are registered along with the panel, inside the same run-once
        // lambda.
        GoalDisplayItem::RegisterType();
        SeasonProgressDisplay::RegisterType();
        return true;
    }();
    (void)once;
}
