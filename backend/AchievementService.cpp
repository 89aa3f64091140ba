/*
 * Learns which achievements the platform already holds as complete, then reports new unlocks
 * through a queue. Loading and reporting each retry through their own Task slot, and both fill
 * _unlockedAchievements, which UnlockAchievement consults before it queues an id. ReportHead sends
 * the front of _pendingUnlocks, and its callback removes that entry and sends the next. Callbacks
 * and timers check a lifetime watch before they touch a member.
 */
#include "backend/AchievementService.h"

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "engine/Routine.h"
#include "sdk/gameservices/GameServicesKit.h"

namespace {

AchievementService* installed = nullptr;

// `then` is taken by value so that the coroutine owns it through the wait; a reference would
// dangle once After returns.
Engine::Routine AfterSeconds(double seconds, std::function<void()> then) {
    co_yield Engine::WaitForSeconds{seconds};
    then();
}

}  // namespace

AchievementService::AchievementService(Sdk::GameServices::GameServicesKit& kit, std::function<bool()> ready)
    : _kit(kit), _ready(std::move(ready)) {
    installed = this;
}

AchievementService::~AchievementService() {
    _lifetime.End();
    // A service built later may have taken the place, and the older one must not clear it.
    if (installed == this)
        installed = nullptr;
}

AchievementService* AchievementService::instance() {
    return installed;
}

void AchievementService::Initialize() {
    DEBUG_LOG("AchievementService");
    AwardPreviousAchievements();
}

void AchievementService::After(double seconds, std::function<void()> then,
                               std::unique_ptr<Moorfield::Core::Task>& slot) {
    slot = std::make_unique<Moorfield::Core::Task>(AfterSeconds(seconds, std::move(then)));
}

void AchievementService::AwardPreviousAchievements() {
    auto alive = _lifetime.Watch();
    auto retry = [this, alive] {
        if (alive)
            AwardPreviousAchievements();
    };
    // An unset _ready function counts as ready.
    if (!_kit.IsSignedIn() || (_ready && !_ready())) {
        After(LOAD_RETRY_INTERVAL, retry, _loadRetry);
        return;
    }
    _kit.LoadAchievements(
        [this, alive, retry](const std::vector<Sdk::GameServices::Achievement>& achievements,
                             const std::optional<std::string>& error) {
            if (!alive)
                return;
            if (error) {
                DEBUG_LOG_WARNING("Received error loading achievements: " + *error);
                After(LOAD_RETRY_INTERVAL, retry, _loadRetry);
                return;
            }
            for (const auto& achievement : achievements)
                if (achievement.percentCompleted >= 100)
                    _unlockedAchievements.insert(achievement.id);
        });
}

void AchievementService::UnlockAchievement(const std::string& id) {
    if (!_kit.IsSignedIn() || IsAchievementUnlocked(id))
        return;
    _pendingUnlocks.push_back(id);
    // A size of 1 means the queue was empty and no report is under way. With 2 or more, the
    // running chain reaches the new id by itself.
    if (_pendingUnlocks.size() == 1)
        ReportHead();
}

void AchievementService::ScheduleReportRetry() {
    auto alive = _lifetime.Watch();
    After(
        LOAD_RETRY_INTERVAL,
        [this, alive] {
            if (!alive)
                return;
            // While the player is signed out, the timer just sets itself again.
            if (_kit.IsSignedIn())
                ReportHead();
            else
                ScheduleReportRetry();
        },
        _reportRetry);
}

void AchievementService::ReportHead() {
    if (_pendingUnlocks.empty())
        return;
    auto alive = _lifetime.Watch();
    const std::string head = _pendingUnlocks.front();
    _kit.ReportAchievementProgress(
        head, 100, [this, alive](bool success, const std::optional<std::string>& error) {
            if (!alive || _pendingUnlocks.empty())
                return;
            if (!success || error) {
                DEBUG_LOG_WARNING("Received error trying to report achievement progress: " +
                                  error.value_or("unknown error"));
                // The head stays; it is reported again once the player is signed in.
                ScheduleReportRetry();
                return;
            }
            // The id is stored before pop_front, which destroys the string that front() refers to.
            _unlockedAchievements.insert(_pendingUnlocks.front());
            _pendingUnlocks.pop_front();
            ReportHead();
        });
}
