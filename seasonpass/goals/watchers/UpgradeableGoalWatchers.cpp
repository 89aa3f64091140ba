/*
 * Follows upgrades and ownership of upgradeable things and reports them as goal progress. The
 * watchers for any thing of a kind listen to the shared upgrade event and resubscribe when the
 * content switches; the one that counts things at a level replaces only the reaction to an
 * upgrade. The watchers of a named thing compare its data name, and two of them poll until it is
 * unlocked. The level watcher then changes from polling to listening, while the ownership watcher
 * is finished at that point.
 */
#include "seasonpass/goals/watchers/UpgradeableGoalWatchers.h"

#include <set>

#include "core/Debug.h"
#include "seasonpass/goals/watchers/WatcherSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

namespace {

// The named thing's upgrade level in the content; none when it is not owned there.
std::optional<int32_t> OwnedLevel(UpgradeableType type, UserDataContent content,
                                  const std::string& dataName) {
    // Ownership is judged per content: a thing owned only in the other content gives no level
    // here.
    for (const ChallengeUpgradeableState& owned : Game().Owned(type, content)) {
        if (owned.dataName == dataName)
            return owned.level;
    }
    return std::nullopt;
}

}  // namespace

// --- UpgradeAnyUpgradeableGoalWatcher ----------------------------------------------

template <class T>
void UpgradeAnyUpgradeableGoalWatcher<T>::SubscribeToUserDataUpdate() {
    ContentDependentGoalWatcher::SubscribeToUserDataUpdate();
    // Subscribes whatever content is active; OnUpgradeableUpgraded tests the target before
    // anything is counted.
    SubscribeUpgrades(ActiveContent());
}

template <class T>
void UpgradeAnyUpgradeableGoalWatcher<T>::UnsubscribeFromUserDataUpdate() {
    ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate();
    _upgrades.clear();
    _watchedContent = UserDataContent::None;
}

template <class T>
void UpgradeAnyUpgradeableGoalWatcher<T>::SubscribeUpgrades(UserDataContent content) {
    _upgrades.clear();
    _watchedContent = UserDataContent::None;
    // The listener compares with _watchedContent, so the field is set only once Listen has
    // succeeded; until then it is None. The kind is tested here because one event carries the
    // upgrades of all kinds.
    if (this->Listen(
            _upgrades, Game().upgraded, "upgrades",
            [this](UpgradeableType type, UserDataContent from, const std::string& dataName, int32_t level) {
                if (type == GetUpgradeableType() && from == _watchedContent)
                    OnUpgradeableUpgraded(dataName, level);
            }))
        _watchedContent = content;
}

template <class T>
void UpgradeAnyUpgradeableGoalWatcher<T>::OnContentChanged(UserDataContent current, UserDataContent) {
    _upgrades.clear();
    _watchedContent = UserDataContent::None;
    // After a switch to a content the goal does not target, the list stays empty until the next
    // switch.
    if (this->IsTargetContent(current))
        SubscribeUpgrades(ActiveContent());
}

template <class T>
void UpgradeAnyUpgradeableGoalWatcher<T>::OnUpgradeableUpgraded(const std::string&, int32_t) {
    // Each upgrade counts as 1, whatever level it reached.
    if (this->IsTargetContent())
        this->UpdateRecords(1);
}

// --- UpgradeAnyUpgradeableToLevelChallengeGoalWatcher ----------------------------------

template <class T>
Engine::EventHandle UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<T>::Setup(
    IChallengeGoal& goal, std::function<void()> onProgressUpdated) {
    const Engine::EventHandle handle =
        UpgradeAnyUpgradeableGoalWatcher<T>::Setup(goal, std::move(onProgressUpdated));
    if (this->IsTargetContent()) {
        // Subscribes only if the base set-up has left no subscription, so that an existing one is
        // kept.
        if (this->_upgrades.empty())
            this->SubscribeUpgrades(ActiveContent());
        // Things already at the level raise no event, so they are counted once at set-up.
        ReportCount();
    }
    return handle;
}

template <class T>
void UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<T>::OnUpgradeableUpgraded(const std::string&, int32_t) {
    if (this->IsTargetContent())
        ReportCount();
}

template <class T>
void UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<T>::ReportCount() {
    // Without a secondary value there is no level to compare with, and nothing is reported, not
    // even 0.
    const auto level = this->firstSecondaryValue();
    if (!level)
        return;
    // The set makes a name that is listed twice count once. With a level of 10, things at 12, 10
    // and 9 give 2.
    std::set<std::string> atLevel;
    for (const ChallengeUpgradeableState& owned : Game().Owned(this->GetUpgradeableType(), ActiveContent())) {
        if (double(owned.level) >= *level)
            atLevel.insert(owned.dataName);
    }
    // This is the whole count, not an increase, which is why the class overrides
    // UpdateCurrentQuantity to store the value.
    this->UpdateRecords(double(atLevel.size()));
}

// --- UpgradeUpgradeableGoalWatcher ----------------------------------------------------------

template <class T>
void UpgradeUpgradeableGoalWatcher<T>::SubscribeToUserDataUpdate() {
    _upgrades.clear();
    Listen(_upgrades, Game().upgraded, "upgrades",
           [this](UpgradeableType type, UserDataContent from, const std::string& dataName, int32_t) {
               // The active content is read at each event, so this watcher needs no resubscription
               // when the content switches.
               if (type == UpgradeableTypeOf<T>::value && dataName == dataId() && from == ActiveContent() &&
                   IsTargetContent())
                   UpdateRecords(1);
           });
}

template <class T>
std::string UpgradeUpgradeableGoalWatcher<T>::GetDataIDNameForDescription() {
    return Game().ProgressDataName(UpgradeableTypeOf<T>::value, dataId()).value_or(std::string());
}

// --- UpgradeUpgradeableToLevelGoalWatcher -----------------------------------------------------

template <class T>
Engine::EventHandle UpgradeUpgradeableToLevelGoalWatcher<T>::Setup(IChallengeGoal& goal,
                                                                   std::function<void()> onProgressUpdated) {
    // Both fields are filled before the base set-up, so that a check or description it leads to
    // finds them ready.
    _dataName = GoalDataId(goal);
    _progressData = Game().ProgressDataName(UpgradeableTypeOf<T>::value, _dataName);
    return ChallengeGoalWatcher::Setup(goal, std::move(onProgressUpdated));
}

template <class T>
void UpgradeUpgradeableToLevelGoalWatcher<T>::SubscribeToUserDataUpdate() {
    UnsubscribeFromUserDataUpdate();
    // The routine goes on while its callback returns true, hence the negation:
    // UpdateLockedProgressData returns true when the waiting is over.
    _watch.Start({0, CHECK_INTERVAL_SECONDS}, false, [this] { return !UpdateLockedProgressData(); });
}

template <class T>
void UpgradeUpgradeableToLevelGoalWatcher<T>::UnsubscribeFromUserDataUpdate() {
    _watch.Stop();
    _upgrades.clear();
}

template <class T>
bool UpgradeUpgradeableToLevelGoalWatcher<T>::UpdateLockedProgressData() {
    if (!_progressData || !Game().IsUnlocked(UpgradeableTypeOf<T>::value, _dataName))
        return false;
    // Being unlocked is not enough: the thing must also be owned in the active content to have a
    // level. Until both hold, the check is repeated.
    const auto level = OwnedLevel(UpgradeableTypeOf<T>::value, ActiveContent(), _dataName);
    if (!level)
        return false;
    // From here upgrade events replace the polling, so the routine is stopped before the listener
    // is added.
    _watch.Stop();
    _upgrades.clear();
    Listen(_upgrades, Game().upgraded, "upgrades",
           [this](UpgradeableType type, UserDataContent from, const std::string& dataName, int32_t newLevel) {
               if (type == UpgradeableTypeOf<T>::value && from == ActiveContent())
                   OnUpgradeableUpgraded(dataName, newLevel);
           });
    // The level the thing already has raises no event, so it is judged once by hand. With a target
    // of 5, level 3 reports nothing now, and the later upgrade to 5 reports 1.
    OnUpgradeableUpgraded(_dataName, *level);
    return true;
}

template <class T>
void UpgradeUpgradeableToLevelGoalWatcher<T>::OnUpgradeableUpgraded(const std::string& dataName,
                                                                    int32_t level) {
    // The listener passes on upgrades of every thing of the kind; the name is compared here. A
    // level above the target also counts, so a jump past it is not missed.
    if (dataName == _dataName && IsTargetContent() && targetQuantity() <= double(level))
        UpdateRecords(1);
}

template <class T>
std::string UpgradeUpgradeableToLevelGoalWatcher<T>::GetDataIDNameForDescription() {
    return _progressData.value_or(std::string());
}

// --- OwnUpgradeableGoalWatcher --------------------------------------------------------------------

template <class T>
void OwnUpgradeableGoalWatcher<T>::GetUpgradeable(IChallengeGoal& goal) {
    _dataName = GoalDataId(goal);
    _progressData = Game().ProgressDataName(UpgradeableTypeOf<T>::value, _dataName);
    // Without progress data the error is logged and the goal gets no progress: Setup skips its
    // check and SubscribeToUserDataUpdate does not start the watch.
    if (!_progressData) {
        Core::Debug::LogErrorFormat(
            "Could not find progress data for {0} with id {1} to use for OwnUpgradeableGoalWatcher.",
            UpgradeableTypeOf<T>::name, _dataName);
    }
}

template <class T>
Engine::EventHandle OwnUpgradeableGoalWatcher<T>::Setup(IChallengeGoal& goal,
                                                        std::function<void()> onProgressUpdated) {
    // Must come before the base set-up, because SubscribeToUserDataUpdate starts no watch while
    // _progressData is empty.
    GetUpgradeable(goal);
    const Engine::EventHandle handle = ChallengeGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    // A thing already owned is reported at once. Any watch started during the base set-up is
    // stopped first, so it does not report the same thing again.
    if (_progressData && Game().IsUnlocked(UpgradeableTypeOf<T>::value, _dataName)) {
        _watch.Stop();
        UpdateRecords(1);
    }
    return handle;
}

template <class T>
void OwnUpgradeableGoalWatcher<T>::SubscribeToUserDataUpdate() {
    // A running watch is kept, so subscribing again does not restart its interval.
    if (_watch.isRunning() || !_progressData)
        return;
    _watch.Start({0, CHECK_INTERVAL_SECONDS}, false, [this] {
        if (!Game().IsUnlocked(UpgradeableTypeOf<T>::value, _dataName))
            return true;
        _watch.Stop();
        UpdateRecords(1);
        return false;
    });
}

template <class T>
std::string OwnUpgradeableGoalWatcher<T>::GetDataIDNameForDescription() {
    return _progressData.value_or(std::string());
}

// The member templates are defined in this source file, so each class used elsewhere needs its
// instantiation here, matching the extern template lines of the header. A new pairing of watcher
// and thing needs both lines, or the program fails to link.
template class UpgradeAnyUpgradeableGoalWatcher<::Business>;
template class UpgradeAnyUpgradeableGoalWatcher<::Character>;
template class UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<::Business>;
template class UpgradeAnyUpgradeableToLevelChallengeGoalWatcher<::Character>;
template class UpgradeUpgradeableGoalWatcher<::Business>;
template class UpgradeUpgradeableGoalWatcher<::Character>;
template class UpgradeUpgradeableToLevelGoalWatcher<::Costume>;
template class UpgradeUpgradeableToLevelGoalWatcher<::Character>;
template class UpgradeUpgradeableToLevelGoalWatcher<::Repeater>;
template class OwnUpgradeableGoalWatcher<::Costume>;
template class OwnUpgradeableGoalWatcher<::Character>;
template class OwnUpgradeableGoalWatcher<::Repeater>;

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
