#pragma once
// AchievementService: reports the game's achievements (one per completed
// season) to the platform's game services. It first learns which achievements
// the platform already shows as complete (retrying every LOAD_RETRY_INTERVAL
// seconds until it can), so that none is reported twice, then reports unlocks
// one at a time. A report that fails is tried again LOAD_RETRY_INTERVAL seconds
// later while the player is signed in; the queue moves on only on success.
//
// Threading: main thread.

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/Lifetime.h"

namespace Sdk::GameServices {
class GameServicesKit;
}
namespace Moorfield::Core {
class Task;
}

class AchievementService {
public:
    static constexpr double LOAD_RETRY_INTERVAL = 10.0;

    // `ready`: the design data is loaded and the game has finished its start-up.
    AchievementService(Sdk::GameServices::GameServicesKit& kit, std::function<bool()> ready);
    ~AchievementService();
    AchievementService(const AchievementService&) = delete;
    AchievementService& operator=(const AchievementService&) = delete;

    static AchievementService* instance();

    // Starts loading the platform's states (AwardPreviousAchievements).
    void Initialize();
    void UnlockAchievement(const std::string& id);
    bool IsAchievementUnlocked(const std::string& id) const { return _unlockedAchievements.count(id) != 0; }
    size_t pendingUnlocks() const { return _pendingUnlocks.size(); }

private:
    void AwardPreviousAchievements();
    void ReportHead();
    void ScheduleReportRetry();
    void After(double seconds, std::function<void()> then, std::unique_ptr<Moorfield::Core::Task>& slot);

    Sdk::GameServices::GameServicesKit& _kit;
    std::function<bool()> _ready;
    std::set<std::string> _unlockedAchievements;
    std::deque<std::string> _pendingUnlocks;
    std::unique_ptr<Moorfield::Core::Task> _loadRetry;
    std::unique_ptr<Moorfield::Core::Task> _reportRetry;
    Engine::Lifetime _lifetime;
};
