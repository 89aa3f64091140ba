#pragma once
// SeasonPassService: decides whether a season pass runs, which one, and when
// it ends. A service component of the service manager's node that holds the
// settings through its data manager and drives the state machine of
// seasonpass/ServiceState/ (activation and the feature flag, the season, the
// settings load and checks, the content version, the saved progress, run,
// finish, disable). The running pass itself is the installed SeasonPassRun.
//
// Besides the machine it answers the rest of the game: the current settings,
// whether a pass is active, the time left, the progress record, the store
// screen opened for the season-pass screen. What it reads of the game comes
// through SeasonPassServiceSources and SeasonPassSources.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/Async.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/TimeSpan.h"
#include "engine/Wiring.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "rewards/records/RewardTypes.h"
#include "seasonpass/SeasonPassChallengeSettingsDataManager.h"
#include "seasonpass/ServiceState/SeasonPassServiceStates.h"
#include "seasonpass/records/ChallengeEnums.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

// A challenge type's service, as its screens read it.
class IChallengeService {
public:
    virtual ~IChallengeService() = default;
    virtual ChallengeType GetChallengeType() const = 0;
    virtual std::shared_ptr<const IChallengeDataSettings> GetChallengeSettings() const = 0;
    virtual std::shared_ptr<IChallengeProgressRepository> GetProgressRepository() const = 0;
    virtual void OnFeatureKilled() = 0;
    virtual void DisplayFTUE() = 0;
};

namespace SeasonPass {

class SeasonPassService final : public ServiceBase, public IChallengeService, public IResettable {
public:
    using SettingsPtr = std::shared_ptr<SeasonPassChallengeSettings>;
    using SeasonPassFinishedDelegate = std::function<void(
        const std::shared_ptr<const SeasonPassChallengeSettings>&, const std::vector<std::string>&)>;

    SeasonPassService();
    ~SeasonPassService() override;

    // The one service of the running game, null while none is awake. A second
    // service component destroys itself at once.
    static SeasonPassService* Running() { return RunningSlot(); }

    // --- the service framework ---
    void Awake() override;
    void Initialize() override;
    void OnDestroy() override;

    // --- the machine ---
    // Ignored while a forced change runs; otherwise makes `state` current and starts it.
    void SetState(ServiceState::StatePtr state);
    // Resets the current state (its routine ends without a successor) and starts `state`.
    void ForceState(ServiceState::StatePtr state);
    const ServiceState::SeasonPassServiceStateBase* CurrentState() const { return _state.get(); }
    // The current state's class name; "none" before Initialize.
    std::string CurrentStateName() const;

    // --- debug tools ---
    void ForceRestartSeasonPass();
    // The settings dated from an hour ago to a day from now, used instead of the backend's.
    void ForceStartNewSeasonPass(SettingsPtr settings);
    void ForceEndSeasonPass();
    Engine::Async<SettingsPtr> LoadSettingsByIdAndApply(std::string seasonPassId);
    void ForceDebugActivate();

    // --- what the game reads ---
    SettingsPtr GetSettings() const;
    std::shared_ptr<const IChallengeDataSettings> GetChallengeSettings() const override {
        return GetSettings();
    }
    SeasonPassChallengeSettingsDataManager& GetSettingsDataManager() {
        return *_challengeSettingsDataManager;
    }
    const SeasonPassChallengeSettingsDataManager& GetSettingsDataManager() const {
        return *_challengeSettingsDataManager;
    }
    ChallengeType GetChallengeType() const override { return ChallengeType::SeasonPass; }
    std::shared_ptr<IChallengeProgressRepository> GetProgressRepository() const override;
    std::shared_ptr<Data::Persistence::SeasonPassStatusRepo> GetStatusRepository() const;
    // Settings there, an id, start <= now < end (not IsChallengeActive); false on any error.
    bool IsSeasonPassActive() const { return IsSeasonPassSettingsValid(); }
    bool IsSeasonPassSettingsValid() const;
    // The end date when both are there; otherwise the largest time.
    static Engine::DateTime GetEndTime(const SeasonPassChallengeSettings* settings,
                                       const Data::Persistence::SeasonPassStatusRepo* record);
    Engine::DateTime GetServerTime() const;
    // A settings date (milliseconds since the Unix epoch, UTC), clamped to the representable times.
    static Engine::DateTime FromUnixMilliseconds(int64_t milliseconds);
    // Zero unless the settings are the record's pass, and during the finish state; negative once ended.
    Engine::TimeSpan GetTimeLeftInSeason() const;
    std::optional<std::string> GetDefaultSKU() const;
    void ToggleStoreScreenFromSeasonPass(RewardType rewardType);
    RewardType rewardToScrollTo() const { return _rewardToScrollTo; }

    // --- IChallengeService ---
    void OnFeatureKilled() override;
    // The introduction belongs to the running pass: logged as not supported.
    void DisplayFTUE() override;
    // --- IResettable (the game reset) and the disable state ---
    void Reset() override;

    // Nothing raises it: a pass's end is announced through SeasonPassEvents.
    Engine::Subscribable<const std::shared_ptr<const SeasonPassChallengeSettings>&,
                         const std::vector<std::string>&>&
    SeasonPassFinished() {
        return _seasonPassFinished;
    }

    // Settings forced by ForceStartNewSeasonPass; the states use them instead of the backend's.
    SettingsPtr SpecificSettings;
    // True during the finish state's pause before the next activation.
    bool RunningDelayBeforeStartingNewSeasonPass = false;
    void UpdateRunningDelayBeforeStartingNewSeasonPassState(bool running) {
        RunningDelayBeforeStartingNewSeasonPass = running;
    }

private:
    static SeasonPassService*& RunningSlot() { return Engine::Wired<SeasonPassService*>("seasonpass"); }

    std::unique_ptr<SeasonPassChallengeSettingsDataManager> _challengeSettingsDataManager;
    ServiceState::StatePtr _state;
    bool _forceStateChange = false;
    bool _registered = false;
    bool _duplicate = false;
    RewardType _rewardToScrollTo = RewardType::None;
    Engine::Event<const std::shared_ptr<const SeasonPassChallengeSettings>&, const std::vector<std::string>&>
        _seasonPassFinished;
};

}  // namespace SeasonPass

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
