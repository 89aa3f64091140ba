/*
 * Keeps up to three goals in play for the current season, one for each track, and runs a claim
 * from the click to the next goal. UpdateGoals fills the tracks from the saved goal states and
 * picks replacements; Follow repeats that when the progress record, the season or its goal total
 * has changed. Wallet changes and Tick lead to CheckGoalRequirements, which tells listeners about
 * claimable goals. CompleteGoal queues claims so that one runs at a time: RunCompletion marks the
 * goal, GiveReward pays it, the tracks are refilled and saved, and FinishCompletion starts the
 * next. A track and the chain its goal comes from can differ, which is why so many methods search
 * the chains by the goal's address.
 */
#include "goals/GoalService.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/records/CrateData.h"

using Moorfield::Core::Debug;

namespace {

// The position here is the track's slot: _tracks[i] goes with State(kTrackTypes[i]), and events
// number it i + 1. The type names the state that holds the slot's progress, not necessarily the
// chain of the goal shown in it.
constexpr GoalType kTrackTypes[3] = {GoalType::Easy, GoalType::Medium, GoalType::Hard};

}  // namespace

// The panel's view of one goal.
class GoalService::View final : public TrackedGoal {
public:
    // Shares ownership of the goal but only refers to the service, so a view must not be used
    // after the service is gone. Nothing is cached: each call asks the goal again with the
    // service's player.
    View(const GoalService& service, std::shared_ptr<GoalTargetData> goal)
        : _service(service), _goal(std::move(goal)) {}
    std::string GetRequirementText() const override { return _goal->GetRequirementText(_service.player()); }
    std::shared_ptr<const Engine::Sprite> GetGoalIcon(bool large) const override {
        return _service._c.goalIcon ? _service._c.goalIcon(*_goal, large) : nullptr;
    }
    std::shared_ptr<const Engine::Sprite> GetRewardIcon() const override {
        return _service._c.rewardIcon ? _service._c.rewardIcon(*_goal) : nullptr;
    }
    bool CanClaimGoal() const override { return _goal->CanClaimGoal(_service.player()); }
    double GetRequiredAmount(double& current) const override {
        return _goal->GetRequiredAmount(_service.player(), current);
    }
    const std::shared_ptr<GoalTargetData>& goal() const { return _goal; }
    const GoalService& service() const { return _service; }

private:
    const GoalService& _service;
    std::shared_ptr<GoalTargetData> _goal;
};

// What the goal states read of the season and the goals.
class GoalService::StateContext final : public GoalStateContext {
public:
    explicit StateContext(const GoalService& service) : _service(service) {}
    std::vector<std::shared_ptr<GoalTargetData>> GoalList(GoalType type) const override {
        const auto season = _service.Season();
        return season ? season->GoalChain(type) : std::vector<std::shared_ptr<GoalTargetData>>();
    }
    double CashCollectRequired(const GoalTargetData& goal) const override {
        return goal.Safe(goal._cashCollectRequired, "_cashCollectRequired");
    }
    // No value means the goal has no dynamic target at all; 0 means it has one that could not be
    // evaluated. The exception stops here, so one bad formula does not break the update of the
    // other tracks.
    std::optional<double> EvaluateDynamicCash(const GoalTargetData& goal) const override {
        if (!goal._dynamicCashCollectRequired.isSet())
            return std::nullopt;
        try {
            return goal.Safe(goal._dynamicCashCollectRequired.Evaluate({}), "_dynamicCashCollectRequired");
        } catch (const std::exception& failure) {
            Debug::LogError("[GoalService] " + goal.name + ": the dynamic cash target fails (" +
                            failure.what() + ")");
            return 0.0;
        }
    }
    double DynamicCashDurationFallback(const GoalTargetData& goal) const override {
        return goal._dynamicCashDurationFallback > 0 ? goal._dynamicCashDurationFallback : 0;
    }
    double HighestBusinessCashPerSecond() const override { return 0; }
    std::vector<double> AutoCollectCashPerSecond() const override {
        return _service._c.autoCollectCashPerSecond ? _service._c.autoCollectCashPerSecond()
                                                    : std::vector<double>();
    }
    std::optional<AdBonus> ActiveAdBonus() const override { return std::nullopt; }

private:
    const GoalService& _service;
};

// The context, the player's tracks pointer, the wallet handlers and the installed instances all
// keep this object's address, so the service has to stay where it was built.
GoalService::GoalService(Collaborators collaborators)
    : _c(std::move(collaborators)), _context(std::make_unique<StateContext>(*this)) {
    if (_c.player)
        _c.player->tracks = this;
    if (_c.wallet != nullptr) {
        _subscriptions.push_back(
            _c.wallet->onCashChanged().Subscribe([this](double, double) { CheckGoalRequirements(); }));
        _subscriptions.push_back(
            _c.wallet->onLiquorsChanged().Subscribe([this](double, double) { CheckGoalRequirements(); }));
    }
    if (_c.install) {
        TrackedGoals::SetInstance(this);
        GoalProgress::SetInstance(this);
    }
}

// The shared flag goes down first: callbacks still held by a dialog or a scene own a copy of it
// and test it before they touch the service. The player's pointer is cleared only while it still
// points here, so a service that registered later keeps its place.
GoalService::~GoalService() {
    *_alive = false;
    if (_c.install) {
        TrackedGoals::SetInstance(nullptr);
        GoalProgress::SetInstance(nullptr);
    }
    if (_c.player && _c.player->tracks == this)
        _c.player->tracks = nullptr;
}

std::shared_ptr<SeasonData> GoalService::Season() const {
    return _c.seasons != nullptr ? _c.seasons->currentSeasonData() : nullptr;
}

// The record is asked for on each call instead of being kept, so a replaced record takes effect at
// once. Null when there is no record.
std::shared_ptr<GoalState> GoalService::State(GoalType type) const {
    const std::shared_ptr<UserProgressData> progress = _c.progress ? _c.progress() : nullptr;
    return progress != nullptr ? progress->goalState(type) : nullptr;
}

// The same goal gets the same view object each time, so callers can compare views by pointer. The
// map is keyed by the goal's address, and the view held there keeps the goal alive.
std::shared_ptr<TrackedGoal> GoalService::ViewOf(const std::shared_ptr<GoalTargetData>& goal) const {
    if (goal == nullptr)
        return nullptr;
    // The first request inserts an empty pointer; the cast then gives null and the new view is
    // written through this reference straight into the map.
    std::shared_ptr<TrackedGoal>& view = _views[goal.get()];
    auto* held = dynamic_cast<View*>(view.get());
    if (held == nullptr || held->goal() != goal)
        view = std::make_shared<View>(*this, goal);
    return view;
}

// The way back from ViewOf. Null for a null view, for another kind of TrackedGoal and for a view
// made by a different service.
std::shared_ptr<GoalTargetData> GoalService::GoalOf(const TrackedGoal* view) const {
    const auto* held = dynamic_cast<const View*>(view);
    return held != nullptr && &held->service() == this ? held->goal() : nullptr;
}

// Gives the state of the slot showing the goal, not of the goal's own chain: a Medium goal shown
// in the first slot gives the Easy state. It reads the slots as they are, so call Follow first
// when the record may have changed.
std::shared_ptr<GoalState> GoalService::TrackOf(const GoalTargetData& goal) const {
    for (int i = 0; i < 3; ++i)
        if (_tracks[i].get() == &goal)
            return State(kTrackTypes[i]);
    return nullptr;
}

// Completion is stored by chain and index, so the goal is looked up by address in all three
// chains, whichever track shows it. A goal found in no chain counts as not complete.
bool GoalService::IsGoalComplete(const GoalTargetData& goal) const {
    const auto season = Season();
    if (season == nullptr)
        return false;
    for (GoalType type : kTrackTypes) {
        const auto chain = season->GoalChain(type);
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i].get() == &goal && IsGoalCompleted(type, int32_t(i)))
                return true;
    }
    return false;
}

bool GoalService::IsGoalCompleted(GoalType type, int32_t index) const {
    const std::shared_ptr<GoalState> state = State(type);
    return state && state->IsGoalIndexComplete(index);
}

// The first goal of the chain that is neither complete nor on a track. When the chain has none
// left and fallback is allowed, the other two chains are tried: with Easy used up, Medium comes
// next and then Hard. Null means nothing is left to pick.
std::shared_ptr<GoalTargetData> GoalService::FirstAvailable(GoalType chainType, bool allowFallback) const {
    const auto season = Season();
    if (season == nullptr)
        return nullptr;
    const auto chain = season->GoalChain(chainType);
    for (size_t i = 0; i < chain.size(); ++i) {
        const auto& goal = chain[i];
        if (goal == nullptr || IsGoalCompleted(chainType, int32_t(i)))
            continue;
        // Fallback lets a track take goals from another track's chain; without this test two
        // tracks could show the same goal.
        if (goal == _tracks[0] || goal == _tracks[1] || goal == _tracks[2])
            continue;
        return goal;
    }
    if (!allowFallback)
        return nullptr;
    // Indexed by the number of the chain type, so the rows must keep the order of the enum: None,
    // Easy, Medium, Hard.
    static constexpr GoalType kFallbacks[4][2] = {{GoalType::None, GoalType::None},
                                                  {GoalType::Medium, GoalType::Hard},
                                                  {GoalType::Easy, GoalType::Hard},
                                                  {GoalType::Medium, GoalType::Easy}};
    // The inner call has fallback off. With it on, two used-up chains would keep calling each
    // other without end.
    for (GoalType other : kFallbacks[int(chainType)])
        if (other != GoalType::None)
            if (auto goal = FirstAvailable(other, false))
                return goal;
    return nullptr;
}

// Called before the tracks are read. The weak pointers notice a replaced record or season without
// keeping the old one alive, and the total notices a season whose goal count changed in place.
void GoalService::Follow() const {
    // UpdateGoals calls out to goal states and event handlers; if one of them reads the tracks, it
    // gets them as they stand instead of starting a second fill inside the first.
    if (_following)
        return;
    const std::shared_ptr<UserProgressData> progress = _c.progress ? _c.progress() : nullptr;
    const std::shared_ptr<SeasonData> season = Season();
    const int32_t total = season ? season->totalGoalsInSeason() : 0;
    if (progress == _filledFrom.lock() && season == _filledSeason.lock() && total == _filledTotal)
        return;
    // Filling writes the picks to the goal states: a read of the tracks is
    // where a new record is first seen.
    const_cast<GoalService*>(this)->UpdateGoals(true);
}

// Works in two passes. The first takes over what the states already track, for all three slots;
// the second picks goals for the empty ones. Picking during the first pass could give a slot a
// goal that a later slot's state already names.
void GoalService::UpdateGoals(bool sendBeginEvents) {
    _following = true;
    // Lowers the flag on every way out, including the early return and an exception. Left up, it
    // would stop Follow from ever refilling the tracks.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{_following};
    _filledFrom = _c.progress ? _c.progress() : nullptr;
    const auto season = Season();
    _filledSeason = season;
    _filledTotal = season ? season->totalGoalsInSeason() : 0;
    for (int i = 0; i < 3; ++i) {
        const std::shared_ptr<GoalState> state = State(kTrackTypes[i]);
        std::shared_ptr<GoalTargetData> tracked =
            season && state ? state->GetTrackedGoal(*_context) : nullptr;
        // Compared with what the slot held before, so refilling with the same goal sends nothing.
        // A saved goal that comes back into an empty slot is sent as begun.
        if (sendBeginEvents && tracked != nullptr && tracked != _tracks[i])
            SendGoalEvent(*tracked, i + 1, true);
        _tracks[i] = std::move(tracked);
    }
    if (season == nullptr) {
        Debug::Log("[GoalService] no current season: no goals tracked");
        return;
    }
    const int32_t tracks = season->maxSimultaneousGoals();
    for (int i = 0; i < tracks; ++i) {
        if (_tracks[i] != nullptr)
            continue;
        const std::shared_ptr<GoalState> state = State(kTrackTypes[i]);
        if (state == nullptr)
            continue;
        if (auto pick = FirstAvailable(kTrackTypes[i], true)) {
            // The pick is written to this track's state even when it comes from another chain, so
            // the next first pass can find it there.
            state->SetCurrentGoal(pick, *_context);
            _tracks[i] = std::move(pick);
            if (sendBeginEvents)
                SendGoalEvent(*_tracks[i], i + 1, true);
        }
    }
    std::string tracked;
    for (const auto& goal : _tracks)
        tracked += std::string(tracked.empty() ? "" : ", ") + (goal ? goal->name : "none");
    Debug::Log("[GoalService] tracking " + tracked + " of " + std::to_string(season->totalGoalsInSeason()) +
               " goals");
}

bool GoalService::hasCurrentGoals() const {
    Follow();
    return _tracks[0] != nullptr || _tracks[1] != nullptr || _tracks[2] != nullptr;
}

std::shared_ptr<GoalTargetData> GoalService::GetClaimableGoalTargetData() const {
    Follow();
    for (const auto& goal : _tracks)
        if (goal != nullptr && goal->CanClaimGoal(player()))
            return goal;
    return nullptr;
}

// The substitute clock drives only the spacing of requirement checks; the notification plan in
// Tick stays on realTime.
double GoalService::CheckClockSeconds() const {
    if (_checkClock)
        return _checkClock();
    return _c.realTime ? _c.realTime() : 0;
}

// With the last check set that far back, the next one passes the time test at once. An empty
// function returns to realTime.
void GoalService::SetRequirementsCheckClock(std::function<double()> seconds) {
    _checkClock = std::move(seconds);
    // The last check's time was on the other clock.
    _lastCheck = -1e300;
}

// A check that comes too early is put off, not lost: the flag makes Tick run it once the interval
// has passed. Ten wallet changes within one interval after a check therefore cost one further
// check.
void GoalService::CheckGoalRequirements() {
    const double now = CheckClockSeconds();
    if (now - _lastCheck < kTimeBetweenRequirementsChecks) {
        _checkPending = true;
        return;
    }
    _checkPending = false;
    // Stored before the handlers run. A handler that changes cash comes back into this method, and
    // the fresh time makes that call set the pending flag instead of nesting.
    _lastCheck = now;
    Follow();
    // Held: a handler may complete a goal and change the tracks.
    const std::shared_ptr<GoalTargetData> held[3] = {_tracks[0], _tracks[1], _tracks[2]};
    // A handler may also destroy the service. This copy keeps the flag readable afterwards, so the
    // loop can stop before it uses a member.
    const std::shared_ptr<bool> alive = _alive;
    for (const auto& goal : held) {
        if (!*alive)
            return;
        // Nothing remembers that a goal was already announced, so listeners hear of it again at
        // each check until it is claimed.
        if (goal != nullptr && goal->CanClaimGoal(player())) {
            onGoalReadyData.Invoke(goal);
            if (*alive)
                _onGoalReady.Invoke();
        }
    }
}

void GoalService::Tick() {
    if (_checkPending && CheckClockSeconds() - _lastCheck >= kTimeBetweenRequirementsChecks)
        CheckGoalRequirements();
    const double now = _c.realTime ? _c.realTime() : 0;
    if (now >= _nextNotificationPlan) {
        _nextNotificationPlan = now + kNotificationInterval;
        PlanCashGoalNotification();
    }
}

UserDataContent GoalService::Content() const {
    return _c.contentMode ? _c.contentMode() : UserDataContent::Permanent;
}

// Cancels before it plans, so each run replaces the earlier notification, and none remains when no
// track gives a usable time.
void GoalService::PlanCashGoalNotification() {
    const std::shared_ptr<UserProgressData> progress = _c.progress ? _c.progress() : nullptr;
    if (progress == nullptr || !_c.cancelNotification || !_c.scheduleNotification)
        return;
    const std::string name =
        Content() == UserDataContent::Permanent ? kCashGoalNotification : kEventCashGoalNotification;
    _c.cancelNotification(name);
    // MaxValue stands for no time found; it survives the loop when no track has a shorter one.
    Engine::TimeSpan soonest = Engine::TimeSpan::MaxValue();
    for (GoalType type : kTrackTypes)
        if (const std::shared_ptr<GoalState> state = State(type))
            soonest = std::min(soonest, state->GetTimeUntilGoalIsComplete(*_context));
    // Not for a goal reached within a few seconds; whole seconds, the fraction dropped.
    constexpr double kSoonestSeconds = 5.0;
    // Exactly 5 seconds is still too soon. A goal due in 90.7 seconds is scheduled for 90.
    if (soonest == Engine::TimeSpan::MaxValue() || !(soonest.TotalSeconds() > kSoonestSeconds))
        return;
    _c.scheduleNotification(name, int64_t(std::floor(soonest.TotalSeconds())));
}

int32_t GoalService::goalsUntilComplete() const {
    const auto season = Season();
    return season ? season->goalsUntilComplete() : 0;
}

int32_t GoalService::totalGoalsInSeason() const {
    const auto season = Season();
    return season ? season->totalGoalsInSeason() : 0;
}

bool GoalService::seasonHasGoals() const {
    return totalGoalsInSeason() > 0;
}

int32_t GoalService::completedGoals() const {
    const std::shared_ptr<UserProgressData> progress = _c.progress ? _c.progress() : nullptr;
    return progress ? progress->goal() : 0;
}

// Marks the goal in its own chain and clears the slot that shows it, which can belong to different
// states: a Medium goal in the first slot completes a Medium index and resets the Easy track's
// progress. The slot stays empty until UpdateGoals runs, so callers follow up with that. A goal on
// no track is still marked.
void GoalService::IncrementGoal(const GoalTargetData& goal) {
    const auto season = Season();
    if (season == nullptr)
        return;
    for (GoalType type : kTrackTypes) {
        const auto chain = season->GoalChain(type);
        bool found = false;
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i].get() != &goal)
                continue;
            const std::shared_ptr<GoalState> state = State(type);
            // An index already complete is left alone, so repeating the call does not complete it
            // twice.
            if (state && !state->IsGoalIndexComplete(int32_t(i)))
                state->CompleteGoalIndex(int32_t(i));
            found = true;
            break;
        }
        if (found)
            break;
    }
    for (int i = 0; i < 3; ++i)
        if (_tracks[i].get() == &goal) {
            if (const std::shared_ptr<GoalState> state = State(kTrackTypes[i]))
                state->ResetGoalProgress();
            _tracks[i] = nullptr;
            break;
        }
}

// Takes a claim for a goal that is on a track and not yet complete; others are logged and dropped.
// A real claim runs at once when none is running and otherwise waits its turn.
void GoalService::CompleteGoal(const std::shared_ptr<GoalTargetData>& goal, bool simulated,
                               double shownAmount) {
    if (goal == nullptr || Season() == nullptr)
        return;
    // The tracks may still belong to an earlier record or season; the test below needs the current
    // ones.
    Follow();
    if (TrackOf(*goal) == nullptr || IsGoalComplete(*goal)) {
        Debug::Log("[GoalService] " + goal->name + " is not a tracked, open goal; it is not completed again");
        return;
    }
    // A cash goal reached: its notification is no longer due.
    if (_c.cancelNotification &&
        (_context->CashCollectRequired(*goal) > 0 || _context->EvaluateDynamicCash(*goal).value_or(0) > 0)) {
        const UserDataContent content = Content();
        if (content == UserDataContent::Permanent)
            _c.cancelNotification(kCashGoalNotification);
        else if (content == UserDataContent::TimeLimitedEvent)
            _c.cancelNotification(kEventCashGoalNotification);
    }
    // The simulated path finishes within this call: no queue, no reward, no claim event and no
    // begin events for the refilled tracks.
    if (simulated) {
        IncrementGoal(*goal);
        UpdateGoals(false);
        _onGoalCompleted.Invoke();
        return;
    }
    // A second claim of a goal that already waits is dropped, and the amount shown with the first
    // one stands.
    for (const auto& waiting : _waiting)
        if (waiting.first == goal)
            return;
    _waiting.emplace_back(goal, shownAmount);
    if (!_running) {
        // Copied out of the queue, since pop_front destroys the entry.
        auto [next, amount] = _waiting.front();
        _waiting.pop_front();
        RunCompletion(std::move(next), amount);
    }
}

// The order matters: mark the goal, tell of the claim, pay, refill the tracks, save, tell of the
// completion, play the scene, then take the next claim. The reward and the scene may finish much
// later, through callbacks.
void GoalService::RunCompletion(std::shared_ptr<GoalTargetData> goal, double shownAmount) {
    // A goal completed while it waited (a second claim) is not paid again.
    if (TrackOf(*goal) == nullptr || IsGoalComplete(*goal)) {
        FinishCompletion();
        return;
    }
    // From here until FinishCompletion, new claims only join the queue.
    _running = true;
    const std::shared_ptr<bool> alive = _alive;
    // The track that held the goal, told with its completion.
    int32_t track = 0;
    // Read before IncrementGoal, which empties the slot.
    for (int i = 0; i < 3; ++i)
        if (_tracks[i] == goal)
            track = i + 1;
    // Marked before the reward is paid. A cash reward can set off a requirements check, which must
    // not find this goal still on its track, and a repeated claim is refused while a dialog is
    // open.
    IncrementGoal(*goal);
    if (const auto season = Season())
        _goalPlotPointPending = _c.playGoalScene && season->HasGoalPlotPoint(completedGoals());
    onGoalClaimed.Invoke(goal);
    if (!*alive)
        return;
    // The callback holds its own copies of the goal and the flag, because a reveal or crate dialog
    // may close after the service is gone.
    GiveReward(goal, shownAmount, [this, alive, goal, track] {
        if (!*alive)
            return;
        SendGoalEvent(*goal, track, false);
        // Refilled before the save, so that the saved record already names the new goals.
        UpdateGoals(true);
        _goalPlotPointPending = false;
        if (_c.save)
            _c.save();
        _onGoalCompleted.Invoke();
        if (!*alive)
            return;
        // The season's scene for the new goal count, before the next claim runs.
        const auto season = Season();
        // False when there is no season, no scene player or no scene to play; the queue then moves
        // on at once. Otherwise the end of the scene moves it on.
        const bool playing =
            season && _c.playGoalScene && _c.playGoalScene(*season, completedGoals(), [this, alive] {
                if (*alive)
                    FinishCompletion();
            });
        if (!playing)
            FinishCompletion();
    });
}

// Frees the queue and starts the oldest waiting claim. If that goal was completed meanwhile,
// RunCompletion comes straight back here, so outdated entries are passed over until one runs or
// none is left.
void GoalService::FinishCompletion() {
    _running = false;
    if (_waiting.empty())
        return;
    auto [next, amount] = _waiting.front();
    _waiting.pop_front();
    RunCompletion(std::move(next), amount);
}

// Gives the first kind of reward the goal has: character, crate, cards, then currency. Each path
// calls done or hands it to a dialog; a collaborator that takes the callback must call it, because
// the claims behind this one wait for it.
void GoalService::GiveReward(const std::shared_ptr<GoalTargetData>& goal, double shownAmount,
                             std::function<void()> done) {
    if (auto character = goal->rewardCharacter()) {
        const bool asCards = goal->characterRewardIsCards;
        if (_c.giveCharacter)
            _c.giveCharacter(character, asCards, goal->name);
        else
            Debug::LogError("[GoalService] " + goal->name + ": no character can be given here; none given");
        // A new character is revealed before the claim goes on; cards are not.
        if (asCards || !_c.giveCharacter || !_c.revealCharacter) {
            done();
            return;
        }
        // Held through a shared pointer so that all copies of the callback share one function. It
        // is moved out and emptied before it runs, so a call made from inside it finds nothing
        // left to run.
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        _c.revealCharacter(character, [once] {
            if (*once) {
                auto run = std::move(*once);
                *once = nullptr;
                run();
            }
        });
        return;
    }
    if (auto crate = goal->rewardCrate()) {
        if (!_c.openCrate) {
            done();
            return;
        }
        // The dialog's callback runs once; a second call does nothing.
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        _c.openCrate(crate, goal->name, [once] {
            if (*once) {
                auto run = std::move(*once);
                *once = nullptr;
                run();
            }
        });
        return;
    }
    if (!goal->_rewardAssetReference.path().empty() && goal->_rewardAmount.isSet()) {
        // The amount shown at the claim wins; a negative or non-finite one means none was shown,
        // and the goal's own amount is used. Cards are whole: 12.7 gives 12, and 0.4 gives none
        // while the claim still goes on.
        const double amount = std::isfinite(shownAmount) && shownAmount >= 0
                                  ? std::floor(shownAmount)
                                  : std::floor(goal->RewardAmount());
        if (_c.giveCards && amount > 0)
            _c.giveCards(*goal, amount);
        else if (amount > 0)
            Debug::LogError("[GoalService] " + goal->name + ": no cards can be given here; none given");
        done();
        return;
    }
    const UserDataCurrency currency = goal->_rewardCurrency;
    if (currency != UserDataCurrency::None && goal->_rewardAmount.isSet()) {
        // The amount the claim showed, not the design data read again.
        const double amount =
            std::isfinite(shownAmount) && shownAmount >= 0 ? shownAmount : goal->RewardAmount();
        // Other currencies pay nothing here, but done still runs so that the claim can finish.
        const bool given = currency == UserDataCurrency::Cash || currency == UserDataCurrency::Liquor ||
                           currency == UserDataCurrency::ZoltCoins;
        if (given && amount > 0) {
            CurrencyChangeOptions options;
            options.source = "Goal Reward";
            options.subSource = goal->name;
            options.itemType = "goal";
            options.itemName = goal->name;
            GameRewardGrants::Over(_c.wallet, nullptr).GrantCurrency(currency, amount, options);
        }
    }
    done();
}

// Reports both the track and the goal's own chain, which differ after a fallback: a Medium goal in
// the first slot is named "Track 1 - Medium". A goal found in no chain keeps "None".
void GoalService::SendGoalEvent(const GoalTargetData& goal, int32_t track, bool begin) const {
    if (!_c.goalEvent)
        return;
    GoalEvent event;
    event.begin = begin;
    event.goalName = goal.name;
    const char* chain = "None";
    if (const auto season = Season()) {
        static constexpr const char* kChainNames[] = {"None", "Easy", "Medium", "Hard"};
        for (GoalType type : kTrackTypes) {
            const auto goals = season->GoalChain(type);
            // chainTotal also serves as the found mark: a chain that contains the goal has at
            // least one entry, so a total above 0 ends both loops.
            for (size_t i = 0; i < goals.size() && event.chainTotal == 0; ++i)
                if (goals[i].get() == &goal) {
                    chain = kChainNames[int(type)];
                    // Counted from 0, unlike the track and the season number, which start at 1.
                    event.chainNumber = int32_t(i);
                    event.chainTotal = int32_t(goals.size());
                }
            if (event.chainTotal > 0)
                break;
        }
    }
    event.chainName = "Track " + std::to_string(track) + " - " + chain;
    if (const std::shared_ptr<UserProgressData> progress = _c.progress ? _c.progress() : nullptr)
        event.seasonNumber = progress->seasonIndex() + 1;
    _c.goalEvent(event);
}
