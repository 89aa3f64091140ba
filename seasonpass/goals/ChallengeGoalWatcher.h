#pragma once
// ChallengeGoalWatcher: the base of every goal watcher. A watcher listens to
// one part of the game and reports progress to its goal; the goal clamps,
// saves and tests completion. The base binds the goal, keeps the progress
// callbacks, answers the target and the content test, and writes the goal's
// description from its template.
//
// ContentDependentGoalWatcher: a watcher that follows the switches between
// the permanent game and the time-limited event (SeasonPassSources).
//
// A report (UpdateRecords) runs the goal's reaction, which may drop the goal
// and this watcher with it: a handler reports last and touches nothing after.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

class ChallengeGoalWatcher : public IChallengeGoalWatcher {
public:
    ~ChallengeGoalWatcher() override = default;

    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override {}
    void UnsubscribeFromUserDataUpdate() override {}
    Engine::Subscription SubscribeToOnProgressUpdated(std::function<void()> callback) override;
    void UnsubscribeFromOnProgressUpdated(Engine::EventHandle callback) override;
    bool IsRequirementsMet() override;
    std::string GetDescription() override;
    double GetTargetQuantity() override;
    void Dispose() override;

    // The class's name, for the log.
    virtual const char* WatcherName() const = 0;
    // The goal's content is `mode` (None: the active one), or Both; never for a goal targeting None.
    bool IsTargetContent(UserDataContent mode = UserDataContent::None) const;

protected:
    // UpdateCurrentQuantity, then the progress callbacks. Nothing once disposed.
    void UpdateRecords(double value);
    // Adds the value to the goal's progress; absolute watchers store it
    // instead. A value that is not finite, or a negative addition, is refused
    // with a logged error (false).
    virtual bool UpdateCurrentQuantity(double value);
    // Stores the value as the progress (the absolute watchers' form).
    bool StoreCurrentQuantity(double value);
    // The name that replaces {2} in the description.
    virtual std::string GetDataIDNameForDescription() { return {}; }

    // The bound goal's definition and its readings; defaults without a goal.
    const IChallengeGoalData* goalData() const;
    virtual UserDataContent targetContent() const;
    double targetQuantity() const;
    std::string dataId() const;
    // The first secondary value; none (with a logged error naming the goal) when the definition has none.
    std::optional<double> firstSecondaryValue() const;
    bool isGoalClaimed() const;

    // Subscribes the handler when the event has a source; without one, logs
    // once per watcher kind that it has none and returns false.
    template <class... A, class H>
    bool Listen(std::vector<Engine::Subscription>& into, Engine::Subscribable<A...>* event,
                const char* source, H&& handler) {
        if (!event) {
            ReportMissingSource(source);
            return false;
        }
        into.push_back(event->Subscribe(std::forward<H>(handler)));
        return true;
    }
    void ReportMissingSource(const char* source) const;

    IChallengeGoal* _goal = nullptr;
    Engine::Event<> OnProgressUpdated;
};

class ContentDependentGoalWatcher : public ChallengeGoalWatcher {
public:
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;

protected:
    // The content mode now active, the content mode before.
    virtual void OnContentChanged(UserDataContent current, UserDataContent previous) = 0;

private:
    Engine::Subscription _contentChanged;
};

// Logs that a watcher kind has no source for an event, once per kind (the
// first source found missing): the kinds already told live in this table of
// the wiring.
struct MissingChallengeSources {
    std::set<std::string> reported;

    static MissingChallengeSources& Get() { return Engine::Wired<MissingChallengeSources>("seasonpass"); }
};
void ReportMissingChallengeSource(const char* watcherName, const char* source);

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
