#pragma once
// The goal watchers of the upgradeable things (businesses, characters,
// costumes, repeaters), one class template per family with the thing's class
// as its argument: upgrades of one named thing or of any thing of the kind,
// how many things of the kind are at a level, one named thing at a level,
// and owning one named thing. The class chooses the UpgradeableType; a class
// that is none of the four does not compile.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "data/records/UpgradeableType.h"
#include "seasonpass/goals/ChallengeGoalWatcher.h"
#include "seasonpass/goals/watchers/WatchRoutine.h"

class Business;
class Character;
class Costume;
class Repeater;

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

template <class TUpgradeable>
struct UpgradeableTypeOf;
template <>
struct UpgradeableTypeOf<::Business> {
    static constexpr UpgradeableType value = UpgradeableType::Business;
    static constexpr const char* name = "Business";
};
template <>
struct UpgradeableTypeOf<::Character> {
    static constexpr UpgradeableType value = UpgradeableType::Character;
    static constexpr const char* name = "Character";
};
template <>
struct UpgradeableTypeOf<::Costume> {
    static constexpr UpgradeableType value = UpgradeableType::Costume;
    static constexpr const char* name = "Costume";
};
template <>
struct UpgradeableTypeOf<::Repeater> {
    static constexpr UpgradeableType value = UpgradeableType::Repeater;
    static constexpr const char* name = "Repeater";
};

// Upgrades of any owned thing of the kind in the active content.
template <class TUpgradeable>
class UpgradeAnyUpgradeableGoalWatcher : public ContentDependentGoalWatcher {
public:
    const char* WatcherName() const override { return "UpgradeAnyUpgradeableGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;
    static UpgradeableType GetUpgradeableType() { return UpgradeableTypeOf<TUpgradeable>::value; }

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;
    // An owned thing of the kind in the watched content was upgraded.
    virtual void OnUpgradeableUpgraded(const std::string& dataName, int32_t level);
    void SubscribeUpgrades(UserDataContent content);

    std::vector<Engine::Subscription> _upgrades;
    UserDataContent _watchedContent = UserDataContent::None;
};

// The number of distinct owned things of the kind in the active content at
// or above the level of the first secondary value, recounted at set-up and
// at every upgrade.
template <class TUpgradeable>
class UpgradeAnyUpgradeableToLevelChallengeGoalWatcher final
    : public UpgradeAnyUpgradeableGoalWatcher<TUpgradeable> {
public:
    const char* WatcherName() const override { return "UpgradeAnyUpgradeableToLevelChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;

protected:
    void OnUpgradeableUpgraded(const std::string& dataName, int32_t level) override;
    bool UpdateCurrentQuantity(double value) override { return this->StoreCurrentQuantity(value); }

private:
    void ReportCount();
};

// Upgrades of the named thing, from the watcher's start on.
template <class TUpgradeable>
class UpgradeUpgradeableGoalWatcher final : public ChallengeGoalWatcher {
public:
    const char* WatcherName() const override { return "UpgradeUpgradeableGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override { _upgrades.clear(); }

protected:
    std::string GetDataIDNameForDescription() override;

private:
    std::vector<Engine::Subscription> _upgrades;
};

// Progress 1 once the named thing is at the level of the target quantity;
// waits, checking every second, for the thing to be unlocked. The goal's
// target is 1.
template <class TUpgradeable>
class UpgradeUpgradeableToLevelGoalWatcher final : public ChallengeGoalWatcher {
public:
    static constexpr double CHECK_INTERVAL_SECONDS = 1;

    const char* WatcherName() const override { return "UpgradeUpgradeableToLevelGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;
    double GetTargetQuantity() override { return 1; }
    bool isWatching() const { return _watch.isRunning(); }

protected:
    std::string GetDataIDNameForDescription() override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    bool UpdateLockedProgressData();
    void OnUpgradeableUpgraded(const std::string& dataName, int32_t level);

    std::optional<std::string> _progressData;
    std::string _dataName;
    WatchRoutine _watch;
    std::vector<Engine::Subscription> _upgrades;
};

// Progress 1 once the named thing is owned, checked every second; judged in
// whatever content is active.
template <class TUpgradeable>
class OwnUpgradeableGoalWatcher final : public ChallengeGoalWatcher {
public:
    static constexpr double CHECK_INTERVAL_SECONDS = 1;

    const char* WatcherName() const override { return "OwnUpgradeableGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override { _watch.Stop(); }
    bool isWatching() const { return _watch.isRunning(); }

protected:
    std::string GetDataIDNameForDescription() override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    void GetUpgradeable(IChallengeGoal& goal);

    std::optional<std::string> _progressData;
    std::string _dataName;
    WatchRoutine _watch;
};

extern template class UpgradeAnyUpgradeableGoalWatcher<::Business>;
extern template class UpgradeAnyUpgradeableGoalWatcher<::Character>;
extern template class UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<::Business>;
extern template class UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<::Character>;
extern template class UpgradeUpgradeableGoalWatcher<::Business>;
extern template class UpgradeUpgradeableGoalWatcher<::Character>;
extern template class UpgradeUpgradeableToLevelGoalWatcher<::Costume>;
extern template class UpgradeUpgradeableToLevelGoalWatcher<::Character>;
extern template class UpgradeUpgradeableToLevelGoalWatcher<::Repeater>;
extern template class OwnUpgradeableGoalWatcher<::Costume>;
extern template class OwnUpgradeableGoalWatcher<::Character>;
extern template class OwnUpgradeableGoalWatcher<::Repeater>;

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
