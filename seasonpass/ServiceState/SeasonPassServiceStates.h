#pragma once
// The season-pass service's states. Each state does one step (wait for the
// feature flag, for the right season, load the settings, check them, check the
// content version, compare them with the saved progress, run, finish, disable)
// and then names its successor through the service's SetState. A state is a
// one-shot object: made by the state before it (or by the service), run once,
// then dropped; it keeps itself alive while its routine runs, so a successor
// may replace it from inside that routine.
//
// Reset (a forced state change, the service's end) ends the routine at its
// next wait without a successor. An exception out of a step is caught at the
// state's boundary: it is logged, and after the finish state's 60 s pause the
// machine starts again from activation, the progress record untouched.
//
// Threading: main thread; the routines run on the frame loop.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {
class SeasonPassService;
class SeasonPassChallengeSettingsDataManager;
}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::ServiceState {

class SeasonPassServiceStateBase : public std::enable_shared_from_this<SeasonPassServiceStateBase> {
public:
    virtual ~SeasonPassServiceStateBase() = default;

    // Stores the owners, logs the state's name and starts its routine.
    void Initialize(SeasonPassService* service, SeasonPassChallengeSettingsDataManager* dataManager);
    // Drops the service and ends the routine at its next wait, with no successor.
    virtual void Reset();
    void Cancel() { Reset(); }

    // The class name the log line shows.
    virtual const char* Name() const = 0;
    // Whether the routine has ended (run and left, or reset).
    bool HasEnded() const { return _ended; }

protected:
    virtual Engine::Async<> Run() = 0;
    virtual Engine::Async<> LeaveState() = 0;

    // The states' test: settings there, an id, active, start <= now < end.
    bool IsSeasonPassSettingsValid() const;
    std::shared_ptr<SeasonPassChallengeSettings> _specificSettings() const;
    std::shared_ptr<Data::Persistence::SeasonPassStatusRepo> Record() const;
    // Ends when the state is reset.
    Engine::CancellationToken Token() const { return _stateCompletion.Token(); }
    // A pause of real seconds that the state's reset ends.
    Engine::Async<> Pause(double seconds);
    // Moves on to `next` (SetState), unless the state was reset.
    void Next(std::shared_ptr<SeasonPassServiceStateBase> next);

    SeasonPassService* _service = nullptr;
    SeasonPassChallengeSettingsDataManager* _dataManager = nullptr;

private:
    Engine::Async<> RunState();

    Engine::CancellationTokenSource _stateCompletion;
    bool _ended = false;
};

using StatePtr = std::shared_ptr<SeasonPassServiceStateBase>;

class ActivateSeasonPassServiceState : public SeasonPassServiceStateBase {
public:
    static constexpr const char* SeasonPassFeatureSettingsKey = "SeasonPassFeatureSettings";

    // The cached flag: stored as {"IsActive": bool, "Expiration": UTC ticks}.
    struct SeasonPassFeatureData {
        bool IsActive = false;
        int64_t Expiration = 0;
    };
    // The flag a failed fetch falls back on: the cached one while it has not expired.
    static bool CachedFlag(Engine::DateTime now);
    // The cached flag as stored; none when missing or unreadable.
    static std::optional<SeasonPassFeatureData> GetCachedSeasonPassFeatureData();

    const char* Name() const override { return "ActivateSeasonPassServiceState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

    bool _shouldActivate = false;
};

class DebugActivateSeasonPassServiceState final : public ActivateSeasonPassServiceState {
public:
    const char* Name() const override { return "DebugActivateSeasonPassServiceState"; }

protected:
    Engine::Async<> Run() override;
};

class WaitCorrectEpisodeSeasonPassServiceState final : public SeasonPassServiceStateBase {
public:
    static constexpr int32_t SeasonPassStartIndex = 6;
    // The configured start (design data), SeasonPassStartIndex without one; never below 0.
    static int32_t StartIndex();

    const char* Name() const override { return "WaitCorrectEpisodeSeasonPassServiceState"; }
    void Reset() override;

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

private:
    bool _episodeCompletion = false;
    Engine::Subscription _ascension;
};

class SetSettingsSeasonPassServiceState final : public SeasonPassServiceStateBase {
public:
    const char* Name() const override { return "SetSettingsSeasonPassServiceState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;
};

class CheckLocalSettingsSeasonPassState final : public SeasonPassServiceStateBase {
public:
    const char* Name() const override { return "CheckLocalSettingsSeasonPassState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

private:
    bool _isSettingsSet = false;
};

class ValidateSettingsSeasonPassState final : public SeasonPassServiceStateBase {
public:
    const char* Name() const override { return "ValidateSettingsSeasonPassState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

private:
    bool _isValid = false;
};

class CheckAssetBundleVersionSeasonPassServiceState final : public SeasonPassServiceStateBase {
public:
    static constexpr double RetryDelaySeconds = 60;

    const char* Name() const override { return "CheckAssetBundleVersionSeasonPassServiceState"; }

    // Dotted versions ("1.2.3.4", two to four whole components, each 0 to
    // 2^31-1) compared component by component, a missing component below any
    // given one. Throws std::invalid_argument for a text that is no version.
    static int CompareVersions(const std::string& a, const std::string& b);

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

private:
    bool _requiresUpdate = false;
    bool _canUpdate = false;
};

class CheckSeasonPassProgressServiceState final : public SeasonPassServiceStateBase {
public:
    const char* Name() const override { return "CheckSeasonPassProgressServiceState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

private:
    bool _hasProgress = false;
    bool _challengeIdEqualsSettings = false;
};

class RunSeasonPassServiceState final : public SeasonPassServiceStateBase {
public:
    static constexpr double WatchIntervalSeconds = 5;

    explicit RunSeasonPassServiceState(bool isNewSeasonPass) : _isNewSeasonPass(isNewSeasonPass) {}
    const char* Name() const override { return "RunSeasonPassServiceState"; }
    void Reset() override;

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;

private:
    Engine::Async<> WatchSeasonPassFinished();

    bool _isNewSeasonPass = false;
};

class FinishSeasonPassServiceState final : public SeasonPassServiceStateBase {
public:
    static constexpr int32_t DelayBeforeStartNewSeasonPass = 60;

    const char* Name() const override { return "FinishSeasonPassServiceState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override;
};

class DisableSeasonPassServiceState final : public SeasonPassServiceStateBase {
public:
    const char* Name() const override { return "DisableSeasonPassServiceState"; }

protected:
    Engine::Async<> Run() override;
    Engine::Async<> LeaveState() override { co_return; }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::ServiceState
