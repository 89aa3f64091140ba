/*
 * Runs the season pass as a chain of states, each started with this service and its settings
 * manager. Awake takes the single running slot and has to come before Initialize, which starts the
 * activation state. From there states move on through SetState, while the Force methods replace
 * the current state through ForceState. The time and validity queries combine the manager's
 * settings with the player's status record and the server time. OnDestroy ends the state, frees
 * the slot and disposes of the running pass.
 */
#include "seasonpass/SeasonPassService.h"

#include <algorithm>
#include <utility>

#include "app/ResetQueue.h"
#include "app/ports/IResettable.h"
#include "core/Debug.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "seasonpass/SeasonPassRun.h"
#include "seasonpass/SeasonPassServiceSources.h"
#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

using Core::Debug;
using namespace ServiceState;

// The callback captures a raw this, so the manager must not call it after the service is gone.
SeasonPassService::SeasonPassService()
    : _challengeSettingsDataManager(
          std::make_unique<SeasonPassChallengeSettingsDataManager>([this] { OnFeatureKilled(); })) {}

SeasonPassService::~SeasonPassService() {
    if (_state)
        _state->Reset();
    ResetQueue::Dequeue(this);
    // The comparison keeps a duplicate from clearing the slot that another instance holds.
    if (RunningSlot() == this)
        RunningSlot() = nullptr;
}

void SeasonPassService::Awake() {
    SeasonPassService*& running = RunningSlot();
    if (running != nullptr && running != this) {
        // The flag makes Initialize do nothing on this instance. Because _registered stays false
        // as well, destroying the duplicate leaves the first service's slot and running pass
        // alone.
        _duplicate = true;
        Engine::Node::Destroy(this);
        return;
    }
    running = this;
    _registered = true;
}

void SeasonPassService::Initialize() {
    if (_isInitialized || _duplicate)
        return;
    InitLogBreadCrumb("SeasonPassService");
    IResettableExtensions::RegisterForReset(this);
    SetState(std::make_shared<ActivateSeasonPassServiceState>());
    ServiceBase::Initialize();
}

void SeasonPassService::OnDestroy() {
    ServiceBase::OnDestroy();
    if (_state)
        _state->Reset();
    _state = nullptr;
    ResetQueue::Dequeue(this);
    // Only the instance that took the slot may dispose of the pass; clearing the flag afterwards
    // keeps a second call from doing so again.
    if (_registered) {
        if (RunningSlot() == this)
            RunningSlot() = nullptr;
        _registered = false;
        // The running pass goes with its service (a game reset builds both anew).
        if (Features::SeasonPassRun* run = Features::SeasonPassRun::Installed();
            run != nullptr && run->IsInitialized())
            run->Dispose();
    }
}

// The ordinary transition: unlike ForceState it does not reset the outgoing state. Null is
// ignored, and so is a request made while ForceState is resetting a state.
void SeasonPassService::SetState(StatePtr state) {
    if (_forceStateChange || state == nullptr)
        return;
    _state = std::move(state);
    // Held: the state may start its successor before this returns.
    const StatePtr started = _state;
    started->Initialize(this, _challengeSettingsDataManager.get());
}

void SeasonPassService::ForceState(StatePtr state) {
    // Checked before anything is reset, so a null request leaves the current state running.
    if (state == nullptr)
        return;
    // Transitions the reset state asks for meanwhile are ignored. The forced
    // state's own are not: one whose step completes at once would otherwise
    // lose its successor and stop the machine.
    _forceStateChange = true;
    if (_state)
        _state->Reset();
    // A pause the reset state ended no longer runs.
    RunningDelayBeforeStartingNewSeasonPass = false;
    _state = std::move(state);
    _forceStateChange = false;
    const StatePtr started = _state;
    started->Initialize(this, _challengeSettingsDataManager.get());
}

std::string SeasonPassService::CurrentStateName() const {
    return _state ? _state->Name() : "none";
}

void SeasonPassService::ForceRestartSeasonPass() {
    ForceState(std::make_shared<ActivateSeasonPassServiceState>());
}

void SeasonPassService::ForceStartNewSeasonPass(SettingsPtr settings) {
    if (settings == nullptr) {
        Debug::LogError("#SeasonPassService# a forced start needs settings");
        return;
    }
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    // At 12:00 this gives a season from 11:00 to 12:00 the next day. The hour in the past means
    // the season has started even if the server time is slightly behind this clock.
    settings->OverrideDates((now - Engine::TimeSpan::FromHours(1)).ToUnixTimeMilliseconds(),
                            (now + Engine::TimeSpan::FromHours(24)).ToUnixTimeMilliseconds());
    // Set first, because ForceState initialises the new state before it returns.
    SpecificSettings = std::move(settings);
    ForceState(std::make_shared<ActivateSeasonPassServiceState>());
}

void SeasonPassService::ForceEndSeasonPass() {
    ForceState(std::make_shared<FinishSeasonPassServiceState>());
}

void SeasonPassService::ForceDebugActivate() {
    ForceState(std::make_shared<DebugActivateSeasonPassServiceState>());
}

Engine::Async<SeasonPassService::SettingsPtr> SeasonPassService::LoadSettingsByIdAndApply(
    std::string seasonPassId) {
    return _challengeSettingsDataManager->LoadDataByIdAndApply(std::move(seasonPassId));
}

SeasonPassService::SettingsPtr SeasonPassService::GetSettings() const {
    return _challengeSettingsDataManager ? _challengeSettingsDataManager->GetSettings() : nullptr;
}

std::shared_ptr<IChallengeProgressRepository> SeasonPassService::GetProgressRepository() const {
    return GetStatusRepository();
}

std::shared_ptr<Data::Persistence::SeasonPassStatusRepo> SeasonPassService::GetStatusRepository() const {
    return SeasonPassSources::Get().StatusRepo();
}

// Clamps the input to the milliseconds that DateTime can hold, so neither the multiplication nor
// the sum can leave the tick range. An input of 0 gives the Unix epoch, 1500 a point 1.5 seconds
// later, and an oversized value ends at the highest whole millisecond.
Engine::DateTime SeasonPassService::FromUnixMilliseconds(int64_t milliseconds) {
    constexpr int64_t perMs = Engine::TimeSpan::TicksPerMillisecond;
    constexpr int64_t lowest = -(Engine::DateTime::UnixEpochTicks / perMs);
    constexpr int64_t highest = (Engine::DateTime::MaxTicks - Engine::DateTime::UnixEpochTicks) / perMs;
    const int64_t clamped = std::clamp(milliseconds, lowest, highest);
    return Engine::DateTime(Engine::DateTime::UnixEpochTicks + clamped * perMs, Engine::DateTimeKind::Utc);
}

Engine::DateTime SeasonPassService::GetEndTime(const SeasonPassChallengeSettings* settings,
                                               const Data::Persistence::SeasonPassStatusRepo* record) {
    // Without settings or a record the season has no known end, so the largest date stands in and
    // a comparison with the current time finds it still open.
    if (settings == nullptr || record == nullptr)
        return Engine::DateTime::SpecifyKind(Engine::DateTime::MaxValue(), Engine::DateTimeKind::Utc);
    return FromUnixMilliseconds(settings->ChallengeEndDate());
}

Engine::DateTime SeasonPassService::GetServerTime() const {
    return SeasonPassSources::Get().Now();
}

bool SeasonPassService::IsSeasonPassSettingsValid() const {
    try {
        const auto settings = GetSettings();
        if (settings == nullptr || settings->ChallengeID().empty())
            return false;
        const Engine::DateTime now = GetServerTime();
        const auto record = GetStatusRepository();
        // The start belongs to the season and the end does not: at the exact end time the settings
        // are no longer valid.
        return FromUnixMilliseconds(settings->ChallengeStartDate()) <= now &&
               now < GetEndTime(settings.get(), record.get());
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return false;
    }
}

Engine::TimeSpan SeasonPassService::GetTimeLeftInSeason() const {
    const auto settings = GetSettings();
    const auto record = GetStatusRepository();
    // The record must belong to the same season as the settings; otherwise the time left would
    // describe a season the player's record is not for.
    if (settings == nullptr || record == nullptr || settings->ChallengeID() != record->challengeId())
        return Engine::TimeSpan::Zero();
    if (dynamic_cast<const FinishSeasonPassServiceState*>(_state.get()) != nullptr)
        return Engine::TimeSpan::Zero();
    // Not held at zero: five minutes past the end, before the finish state has begun, the result
    // is minus five minutes.
    return GetEndTime(settings.get(), record.get()) - GetServerTime();
}

std::optional<std::string> SeasonPassService::GetDefaultSKU() const {
    const auto settings = GetSettings();
    if (settings == nullptr || settings->PurchaseScreenData() == nullptr)
        return std::nullopt;
    return settings->PurchaseScreenData()->ProductId();
}

void SeasonPassService::ToggleStoreScreenFromSeasonPass(RewardType rewardType) {
    const auto& open = SeasonPassServiceSources::Get().openStoreScreen;
    if (!open) {
        Debug::LogError("#SeasonPassService# no store screen is wired: the store does not open");
        return;
    }
    // Stored before the hook runs, so code called while the store opens can already read it.
    // Without a hook the earlier value stays.
    _rewardToScrollTo = rewardType;
    open(rewardType);
}

void SeasonPassService::OnFeatureKilled() {
    const auto& kill = SeasonPassServiceSources::Get().killSeasonPassFeature;
    if (kill)
        kill();
}

void SeasonPassService::DisplayFTUE() {
    Debug::LogError(
        "#SeasonPassService# DisplayFTUE is not implemented: the running pass shows its introduction");
}

// Resets only the settings manager; the current state and the running slot are left as they are.
void SeasonPassService::Reset() {
    if (_challengeSettingsDataManager)
        _challengeSettingsDataManager->Reset();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
