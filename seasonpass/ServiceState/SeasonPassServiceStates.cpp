/*
 * Runs the season pass as a chain of states: a state does its work in Run, then hands its
 * successor to the service in LeaveState. The usual path is activation, the season, the settings
 * and their checks, the content version, the progress, run and finish, and finish leads back to
 * activation. Local settings take an extra check against the backend, and a feature that is off or
 * a content update on offer leads to disable. RunState drives each state and turns a failure into
 * a delayed restart, while a reset cancels the token the waits depend on.
 */
#include "seasonpass/ServiceState/SeasonPassServiceStates.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Debug.h"
#include "core/files/GenericEncryptedFileManager.h"
#include "core/files/PlayerID.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "seasonpass/SeasonPassChallengeSettingsDataManager.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassRun.h"
#include "seasonpass/SeasonPassService.h"
#include "seasonpass/SeasonPassServiceSources.h"
#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::ServiceState {

using Core::Debug;
using Features::SeasonPassEvents;
using Features::SeasonPassFtueStatus;
using Features::SeasonPassRun;

namespace {

constexpr const char* kTag = "#SeasonPassService# ";
constexpr double kRestartDelaySeconds = FinishSeasonPassServiceState::DelayBeforeStartNewSeasonPass;

SeasonPassServiceSources& Sources() {
    return SeasonPassServiceSources::Get();
}
Engine::DateTime Now() {
    return SeasonPassSources::Get().Now();
}

bool HasUserData() {
    return Sources().hasUserData && Sources().hasUserData();
}
bool HasCurrentProgress() {
    return Sources().hasCurrentProgress && Sources().hasCurrentProgress();
}
int32_t SeasonIndex() {
    return Sources().seasonIndex ? Sources().seasonIndex() : 0;
}

std::string ReadPreference(const std::string& key) {
    return Sources().readPreference ? Sources().readPreference(key) : Engine::Prefs::GetString(key);
}
void WritePreference(const std::string& key, const std::string& value) {
    if (Sources().writePreference) {
        Sources().writePreference(key, value);
        return;
    }
    Engine::Prefs::SetString(key, value);
    Engine::Prefs::Save();
}

// Waits for a task this state does not own; the state's reset ends the wait.
template <class T>
Engine::Async<T> Awaited(Engine::Async<T> task, Engine::CancellationToken token) {
    // The task is a by-value parameter and so lives in the coroutine frame, which keeps this
    // pointer good for the whole wait.
    const Engine::Async<T>* waited = &task;
    co_await Engine::WaitUntil([waited] { return waited->IsCompleted(); }, token);
    if constexpr (std::is_void_v<T>)
        task.Result();
    else
        co_return task.Result();
}

// The controller once one is installed; logged once while there is none.
Engine::Async<SeasonPassRun*> InstalledRun(Engine::CancellationToken token) {
    if (SeasonPassRun::Installed() == nullptr) {
        Debug::LogWarning(std::string(kTag) +
                          "no season-pass controller is installed: the pass waits for one");
        co_await Engine::WaitUntil([] { return SeasonPassRun::Installed() != nullptr; }, token);
    }
    co_return SeasonPassRun::Installed();
}

// What the backend answers for the content version: its "assetVersion" as
// text, or none when the request fails.
struct PendingVersion {
    bool done = false;
    std::optional<std::string> version;
};

Engine::Async<std::optional<std::string>> RequestAssetVersion(Engine::CancellationToken token) {
    // Shared with both callbacks, because a reset can end this routine before the backend answers;
    // a late reply then writes into the object they still hold and not into a dead frame.
    const auto pending = std::make_shared<PendingVersion>();
    SeasonPassBackendCalls* backend = Sources().backend;
    if (backend == nullptr) {
        Debug::LogError(std::string(kTag) + "no backend to ask for the content version");
        co_return std::nullopt;
    }
    const std::string playerId =
        Sources().playerId ? Sources().playerId() : Services::PlayerID::PlayerID::GetPlayerID();
    backend->GetAssetVersion(
        playerId,
        [pending](const Engine::Json& reply) {
            if (pending->done)
                return;
            pending->done = true;
            const Engine::Json* value = Engine::JsonMember(reply, "assetVersion");
            if (value == nullptr || value->is_null())
                return;
            pending->version = value->is_string() ? value->get<std::string>() : value->dump();
        },
        [pending](const BackendError& error) {
            if (pending->done)
                return;
            pending->done = true;
            Debug::LogError(std::string(kTag) +
                            "the content version request failed: " + error.errorDescription);
        });
    const PendingVersion* waited = pending.get();
    co_await Engine::WaitUntil([waited] { return waited->done; }, token);
    co_return pending->version;
}

// Splits the text at its dots into two to four whole numbers, so "1.10.3" gives 1, 10, 3. Anything
// else throws, and from a state's Run that ends in RunState's delayed restart.
std::vector<int64_t> ParseVersion(const std::string& text) {
    if (text.size() > 64)
        throw std::invalid_argument("a version text over 64 characters");
    std::vector<int64_t> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view part =
            std::string_view(text).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int64_t value = -1;
        // The number has to fill its part: "3b" stops before the b and "1." leaves an empty last
        // part, and both throw. A minus sign does parse, which is why negative values are turned
        // down separately.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0 ||
            value > INT32_MAX)
            throw std::invalid_argument("\"" + text + "\" is no dotted version");
        parts.push_back(value);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
        throw std::invalid_argument("\"" + text + "\" is no dotted version of two to four parts");
    return parts;
}

std::string LoadedContentVersion() {
    std::string version = Sources().assetVersion ? Sources().assetVersion() : std::string();
    // Two parts, as ParseVersion refuses a single number; no accepted version ranks below this
    // one.
    return version.empty() ? "0.0" : version;
}

}  // namespace

// ---- the base ---------------------------------------------------------------

void SeasonPassServiceStateBase::Initialize(SeasonPassService* service,
                                            SeasonPassChallengeSettingsDataManager* dataManager) {
    // Both pointers are set before the routine starts because the states' Run methods use them.
    // Nobody awaits the routine, so RunState has to catch failures itself.
    _service = service;
    _dataManager = dataManager;
    Debug::Log(std::string(kTag) + "Running SeasonPass service state: " + Name());
    RunState().Forget();
}

void SeasonPassServiceStateBase::Reset() {
    // The pointer is cleared before the cancel, so whatever the cancel wakes already finds no
    // service to act on.
    _service = nullptr;
    _stateCompletion.Cancel();
}

// Takes one state through Run and LeaveState. The state has to be owned by a shared_ptr, or
// shared_from_this throws. A reset ends the routine quietly, while any other standard exception
// from either step leads to a pause and a new activation.
Engine::Async<> SeasonPassServiceStateBase::RunState() {
    // The successor may replace this state inside LeaveState; the routine keeps it.
    const StatePtr self = shared_from_this();
    // The text is carried out of the handler because C++ allows no co_await inside a catch block,
    // and the restart has to pause.
    std::string failure;
    try {
        co_await Run();
        if (!Token().IsCancellationRequested())
            co_await LeaveState();
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        failure = Core::Encryption::DescribeException(e);
    }
    if (!failure.empty() && !Token().IsCancellationRequested() && _service != nullptr) {
        Debug::LogError(std::string(kTag) + Name() + " failed: " + failure +
                        "; the season pass starts again from activation in 60 s");
        try {
            co_await Pause(kRestartDelaySeconds);
            Next(std::make_shared<ActivateSeasonPassServiceState>());
        } catch (const Engine::OperationCanceledException&) {
        } catch (const std::exception& e) {
            Debug::LogError(std::string(kTag) + "the restart after a failed state failed: " + e.what());
        }
    }
    _ended = true;
}

Engine::Async<> SeasonPassServiceStateBase::Pause(double seconds) {
    co_await Engine::Delay(seconds, Token(), true);
}

// Hands over to the successor. A state that was reset throws here, so an outdated routine cannot
// replace the state that took its place.
void SeasonPassServiceStateBase::Next(StatePtr next) {
    Token().ThrowIfCancellationRequested();
    if (_service != nullptr)
        _service->SetState(std::move(next));
}

std::shared_ptr<SeasonPassChallengeSettings> SeasonPassServiceStateBase::_specificSettings() const {
    return _service != nullptr ? _service->SpecificSettings : nullptr;
}

std::shared_ptr<Data::Persistence::SeasonPassStatusRepo> SeasonPassServiceStateBase::Record() const {
    return SeasonPassSources::Get().StatusRepo();
}

// Decides whether the loaded settings may run now. The start counts and the end does not: for a
// pass from 1000 to 2000 ms, 1000 is inside and 2000 is outside. The validation before a run and
// the watch during it both use this, so they agree on when a pass is over.
bool SeasonPassServiceStateBase::IsSeasonPassSettingsValid() const {
    const auto settings = _dataManager != nullptr ? _dataManager->GetSettings() : nullptr;
    if (settings == nullptr || settings->ChallengeID().empty() || !settings->IsChallengeActive())
        return false;
    const Engine::DateTime now = Now();
    const auto record = Record();
    return SeasonPassService::FromUnixMilliseconds(settings->ChallengeStartDate()) <= now &&
           now < SeasonPassService::GetEndTime(settings.get(), record.get());
}

// ---- activation ---------------------------------------------------------------

std::optional<ActivateSeasonPassServiceState::SeasonPassFeatureData>
ActivateSeasonPassServiceState::GetCachedSeasonPassFeatureData() {
    const std::string text = ReadPreference(SeasonPassFeatureSettingsKey);
    if (text.empty())
        return std::nullopt;
    // A text that is too long, malformed or of the wrong types gives no data, which CachedFlag
    // takes as off, so a damaged preference cannot switch the pass on.
    try {
        if (text.size() > 1024)
            throw std::invalid_argument("longer than 1 KiB");
        const Engine::Json json = Engine::ParseJson(text);
        const Engine::Json* active = Engine::JsonMember(json, "IsActive");
        const std::optional<int64_t> expiration = Engine::JsonNatural(Engine::JsonMember(json, "Expiration"));
        if (active == nullptr || !active->is_boolean() || !expiration)
            throw std::invalid_argument("not {\"IsActive\": bool, \"Expiration\": ticks}");
        return SeasonPassFeatureData{active->get<bool>(), *expiration};
    } catch (const std::exception& e) {
        Debug::LogError(std::string(kTag) + "the cached season-pass flag does not read (" + e.what() +
                        "): the season pass counts as off");
        return std::nullopt;
    }
}

bool ActivateSeasonPassServiceState::CachedFlag(Engine::DateTime now) {
    const std::optional<SeasonPassFeatureData> cached = GetCachedSeasonPassFeatureData();
    return cached && cached->IsActive && now.Ticks() < cached->Expiration;
}

// Settles whether the pass may go on. A fresh fetch wins and is stored for a day; a failed or
// unwired fetch falls back to the stored answer, so a device that is offline for a few hours keeps
// its pass.
Engine::Async<> ActivateSeasonPassServiceState::Run() {
    co_await Engine::WaitUntil([] { return HasUserData(); }, Token());
    bool fetched = false;
    if (Sources().featureFetch)
        fetched = co_await Awaited(Sources().featureFetch(), Token());
    if (fetched) {
        const bool flag = Sources().seasonPassFeature && Sources().seasonPassFeature();
        // An off flag is stored too, so that it replaces an earlier on flag that has not expired
        // yet.
        Engine::Json cached = Engine::Json::object();
        cached["IsActive"] = flag;
        cached["Expiration"] = Now().AddDays(1).Ticks();
        WritePreference(SeasonPassFeatureSettingsKey, cached.dump());
        _shouldActivate = flag;
    } else {
        _shouldActivate = CachedFlag(Now());
    }
}

Engine::Async<> ActivateSeasonPassServiceState::LeaveState() {
    if (_shouldActivate)
        Next(std::make_shared<WaitCorrectEpisodeSeasonPassServiceState>());
    else
        Next(std::make_shared<DisableSeasonPassServiceState>());
    co_return;
}

// Skips the wait for player data, the fetch and the cache, and leaves the stored flag as it is.
Engine::Async<> DebugActivateSeasonPassServiceState::Run() {
    _shouldActivate = true;
    co_return;
}

// ---- the season ---------------------------------------------------------------

int32_t WaitCorrectEpisodeSeasonPassServiceState::StartIndex() {
    const auto& configured = Sources().startSeasonIndex;
    const int32_t index = configured ? configured() : SeasonPassStartIndex;
    return index < 0 ? 0 : index;
}

// Holds the pass back until the player's season is high enough: with a start index of 6, season
// index 5 waits and 6 passes at once.
Engine::Async<> WaitCorrectEpisodeSeasonPassServiceState::Run() {
    co_await Engine::WaitUntil([] { return HasUserData() && HasCurrentProgress(); }, Token());
    if (SeasonIndex() >= StartIndex())
        co_return;
    // No wait lies between the check above and the subscription, so a season change cannot slip
    // through unseen. With no event to subscribe to, the index is polled instead.
    Engine::Subscribable<>* ascension = Sources().ascensionFinished;
    if (ascension != nullptr)
        _ascension = ascension->Subscribe([this] {
            if (SeasonIndex() >= StartIndex())
                _episodeCompletion = true;
        });
    const bool polling = ascension == nullptr;
    co_await Engine::WaitUntil(
        [this, polling] { return _episodeCompletion || (polling && SeasonIndex() >= StartIndex()); },
        Token());
    // The handler captures this, so the subscription is dropped once it has done its work; Reset
    // drops it when the wait is cut short.
    _ascension = Engine::Subscription();
}

Engine::Async<> WaitCorrectEpisodeSeasonPassServiceState::LeaveState() {
    Next(std::make_shared<SetSettingsSeasonPassServiceState>());
    co_return;
}

void WaitCorrectEpisodeSeasonPassServiceState::Reset() {
    // The token is cancelled first, so the flag raised below cannot lead on to the next state:
    // RunState skips LeaveState, and Next would throw.
    SeasonPassServiceStateBase::Reset();
    _ascension = Engine::Subscription();
    _episodeCompletion = true;
}

// ---- the settings ---------------------------------------------------------------

Engine::Async<> SetSettingsSeasonPassServiceState::Run() {
    if (const auto specific = _specificSettings())
        _dataManager->ForceSettings(specific);
    else
        co_await _dataManager->LoadDataTask("", Token());
}

Engine::Async<> SetSettingsSeasonPassServiceState::LeaveState() {
    if (_dataManager->IsLocalDataUsed())
        Next(std::make_shared<CheckLocalSettingsSeasonPassState>());
    else
        Next(std::make_shared<ValidateSettingsSeasonPassState>());
    co_return;
}

Engine::Async<> CheckLocalSettingsSeasonPassState::Run() {
    const bool connected = Sources().isConnected ? Sources().isConnected() : true;
    // Without a connection the local copy cannot be compared, and forced settings are meant to
    // differ from the backend's, so both are accepted as they are.
    if (!connected || _specificSettings() != nullptr) {
        _isSettingsSet = true;
        co_return;
    }
    const auto local = _dataManager->GetSettings();
    if (local == nullptr || local->ChallengeID().empty()) {
        _isSettingsSet = false;
        co_return;
    }
    const std::string id = local->ChallengeID();
    try {
        const auto remote = co_await _dataManager->LoadDataById(id, Token());
        _isSettingsSet = remote != nullptr && remote->ChallengeID() == id;
    } catch (const Engine::OperationCanceledException&) {
        // Rethrown ahead of the general handler, so a reset is not mistaken for a failed read.
        throw;
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string(kTag) + "the backend's copy of " + id + " was not read (" + e.what() +
                          "): the local copy is not used");
        _isSettingsSet = false;
    }
}

Engine::Async<> CheckLocalSettingsSeasonPassState::LeaveState() {
    // A refused copy goes to finish, which deletes the local data, so the next round does not
    // start from it again.
    if (_isSettingsSet)
        Next(std::make_shared<ValidateSettingsSeasonPassState>());
    else
        Next(std::make_shared<FinishSeasonPassServiceState>());
    co_return;
}

Engine::Async<> ValidateSettingsSeasonPassState::Run() {
    _isValid = IsSeasonPassSettingsValid();
    co_return;
}

Engine::Async<> ValidateSettingsSeasonPassState::LeaveState() {
    // Settings that may not run still go through finish, because the record may hold a pass that
    // has yet to be settled.
    if (_isValid)
        Next(std::make_shared<CheckAssetBundleVersionSeasonPassServiceState>());
    else
        Next(std::make_shared<FinishSeasonPassServiceState>());
    co_return;
}

// ---- the content version ---------------------------------------------------------

int CheckAssetBundleVersionSeasonPassServiceState::CompareVersions(const std::string& a,
                                                                   const std::string& b) {
    // Parts are compared as numbers, so 1.10 is newer than 1.9. Missing parts become -1 and rank
    // below 0: 1.2 turns into 1, 2, -1, -1 and is older than 1.2.0, which is 1, 2, 0, -1.
    std::vector<int64_t> left = ParseVersion(a);
    std::vector<int64_t> right = ParseVersion(b);
    left.resize(4, -1);
    right.resize(4, -1);
    for (size_t i = 0; i < 4; ++i)
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    return 0;
}

Engine::Async<> CheckAssetBundleVersionSeasonPassServiceState::Run() {
    co_await Engine::WaitUntil([] { return !Sources().isSceneLoaded || Sources().isSceneLoaded(); }, Token());
    const auto settings = _dataManager->GetSettings();
    if (settings == nullptr)
        throw std::logic_error("no settings to check the content version of");
    const std::string required = settings->AssetBundleVersion().value_or("");
    // No update is needed when none is required or the loaded content is at least as new. Empty is
    // tested first because CompareVersions would throw on it.
    if (required.empty() || CompareVersions(required, LoadedContentVersion()) <= 0)
        co_return;
    _requiresUpdate = true;
    const std::optional<std::string> served = co_await RequestAssetVersion(Token());
    // This compares text, so an update is offered only when the backend serves exactly the
    // required version; 1.2 and 1.2.0 do not match.
    _canUpdate = served && *served == required;
}

Engine::Async<> CheckAssetBundleVersionSeasonPassServiceState::LeaveState() {
    if (!_requiresUpdate) {
        Next(std::make_shared<CheckSeasonPassProgressServiceState>());
        co_return;
    }
    if (!_canUpdate) {
        // The needed content is not served yet, or the request failed: the chain starts over after
        // the pause, so the flag and the settings are read afresh.
        co_await Pause(RetryDelaySeconds);
        Next(std::make_shared<ActivateSeasonPassServiceState>());
        co_return;
    }
    // The pass is switched off before the dialog opens, so none starts while the player decides.
    // This state has been handed over by now, and the code below uses the sources and not the
    // service or the token.
    Next(std::make_shared<DisableSeasonPassServiceState>());
    SeasonPassServiceSources::UpdateTexts texts =
        Sources().updateTexts ? Sources().updateTexts() : SeasonPassServiceSources::UpdateTexts();
    if (texts.title.empty())
        texts.title = "Updates, let's go.";
    if (texts.message.empty())
        texts.message = "Download the latest version of Copperlode now to access the brand new ROAM PASS!";
    if (texts.okButton.empty())
        texts.okButton = "OK";
    const auto done = [] {
        if (Sources().resetGame)
            Sources().resetGame();
        else
            Debug::LogError(std::string(kTag) +
                            "no game reset is wired: the newer content waits for the next start");
    };
    if (Sources().showUpdateDialog)
        Sources().showUpdateDialog(texts, done);
    else
        Debug::LogError(std::string(kTag) +
                        "no update dialog is wired: the season pass stays off until the next start");
}

// ---- the progress ---------------------------------------------------------------

Engine::Async<> CheckSeasonPassProgressServiceState::Run() {
    const auto record = Record();
    const auto settings = _dataManager->GetSettings();
    if (record == nullptr)
        throw std::logic_error("no season-pass progress record");
    if (settings == nullptr)
        throw std::logic_error("no settings to compare the progress with");
    _hasProgress = !record->IsDefault();
    _challengeIdEqualsSettings = record->challengeId() == settings->ChallengeID();
    co_return;
}

// A blank record starts a new pass and the same id resumes it. Another id means that an older pass
// is still open, which finish has to settle before the new one can start.
Engine::Async<> CheckSeasonPassProgressServiceState::LeaveState() {
    if (!_hasProgress)
        Next(std::make_shared<RunSeasonPassServiceState>(true));
    else if (_challengeIdEqualsSettings)
        Next(std::make_shared<RunSeasonPassServiceState>(false));
    else
        Next(std::make_shared<FinishSeasonPassServiceState>());
    co_return;
}

// ---- run ---------------------------------------------------------------------

Engine::Async<> RunSeasonPassServiceState::Run() {
    const auto settings = _dataManager->GetSettings();
    if (settings == nullptr)
        throw std::logic_error("no settings to run");
    if (_isNewSeasonPass) {
        const auto record = Record();
        if (record == nullptr)
            throw std::logic_error("no season-pass progress record");
        // Written before the controller is set up, so the record already names this pass when
        // progress comes in; a resumed pass keeps the id it has.
        record->SetChallengeId(settings->ChallengeID());
    }
    SeasonPassRun* run = co_await InstalledRun(Token());
    co_await Awaited(run->Initialize(settings), Token());
    co_await WatchSeasonPassFinished();
}

// Polls the settings and the clock instead of waiting for an end event, so the end is noticed up
// to about one interval late. Returning is what lets RunState move on to finish.
Engine::Async<> RunSeasonPassServiceState::WatchSeasonPassFinished() {
    while (true) {
        co_await Pause(WatchIntervalSeconds);
        if (!IsSeasonPassSettingsValid())
            co_return;
    }
}

Engine::Async<> RunSeasonPassServiceState::LeaveState() {
    Next(std::make_shared<FinishSeasonPassServiceState>());
    co_return;
}

void RunSeasonPassServiceState::Reset() {
    SeasonPassServiceStateBase::Reset();
    _isNewSeasonPass = false;
}

// ---- finish ---------------------------------------------------------------------

Engine::Async<> FinishSeasonPassServiceState::Run() {
    // Holds off until the player is on the map and no introduction is playing or scheduled, so the
    // end of the pass does not cut into either. With no controller installed there is no
    // introduction to wait for.
    co_await Engine::WaitUntil(
        [] {
            if (Sources().isMapScreen && !Sources().isMapScreen())
                return false;
            const SeasonPassRun* run = SeasonPassRun::Installed();
            if (run == nullptr)
                return true;
            const SeasonPassFtueStatus status = run->FtueStatus();
            return status != SeasonPassFtueStatus::PLAYING &&
                   status != SeasonPassFtueStatus::SCHEDULED_TO_BE_SHOWN;
        },
        Token());
    auto settings = _dataManager->GetSettings();
    if (settings == nullptr) {
        if (const auto specific = _specificSettings())
            _dataManager->ForceSettings(specific);
        else
            co_await _dataManager->LoadDataTask("", Token());
        settings = _dataManager->GetSettings();
    }
    const auto record = Record();
    // A missing or blank record leaves nothing to settle; LeaveState still runs and cleans up.
    if (record == nullptr || record->IsDefault())
        co_return;
    const std::string endedId = record->challengeId();
    std::shared_ptr<SeasonPassChallengeSettings> ended;
    // The record says which pass ended, not the settings, as these may already describe the next
    // one. If the record holds A and the settings say B, A is loaded by its id.
    if (settings != nullptr && settings->ChallengeID() == endedId) {
        ended = settings;
    } else {
        try {
            ended = co_await _dataManager->LoadDataById(endedId, Token());
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string(kTag) + "the ended pass " + endedId + " was not read: " + e.what());
        }
    }
    if (ended == nullptr) {
        Debug::LogError("SeasonPassService: oldSettings is null");
        co_return;
    }
    SeasonPassRun* run = co_await InstalledRun(Token());
    // After a run the controller is normally still set up. When the game was restarted in between,
    // it first has to be set up with the ended pass, as the steps below work through it.
    if (!run->IsInitialized())
        co_await Awaited(run->Initialize(ended), Token());
    co_await Engine::WaitUntil(
        [] {
            const SeasonPassRun* installed = SeasonPassRun::Installed();
            return installed != nullptr && installed->IsInitialized();
        },
        Token());
    // Finished tasks are claimed before the unclaimed rewards are listed, so the list reflects
    // whatever the claim changes in the record.
    SeasonPassRun::Installed()->ClaimFinishedTasks();
    const std::vector<std::string> unclaimed = record->GetUnclaimedRewardsID();
    SeasonPassEvents::RaiseSeasonEnded(ended, unclaimed);
    // LeaveState cleans the record, so the state stays here until the controller reports the
    // forced rewards as claimed.
    co_await Engine::WaitUntil(
        [] {
            const SeasonPassRun* installed = SeasonPassRun::Installed();
            return installed != nullptr && installed->ForcedRewardsClaimedFromTheDialog();
        },
        Token());
}

Engine::Async<> FinishSeasonPassServiceState::LeaveState() {
    // The local copy, the record and the controller are cleared before the pause, so nothing of
    // the old pass is carried into the next activation.
    _dataManager->DeleteLocalData();
    if (const auto record = Record())
        record->Clean();
    if (SeasonPassRun* run = SeasonPassRun::Installed(); run != nullptr && run->IsInitialized())
        run->Dispose();
    Token().ThrowIfCancellationRequested();
    if (_service != nullptr)
        _service->RunningDelayBeforeStartingNewSeasonPass = true;
    co_await Pause(DelayBeforeStartNewSeasonPass);
    // Tested again after the pause, since Reset clears the pointer. The flag drops before the
    // event is raised, so its listeners no longer see a running delay.
    if (_service != nullptr)
        _service->RunningDelayBeforeStartingNewSeasonPass = false;
    SeasonPassEvents::RaiseReadyToStartNewSeasonPass();
    Next(std::make_shared<ActivateSeasonPassServiceState>());
}

// ---- disable ---------------------------------------------------------------------

Engine::Async<> DisableSeasonPassServiceState::Run() {
    // The service's reset may reach this state too, so nothing after the call reads _service.
    if (_service != nullptr)
        _service->Reset();
    co_return;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::ServiceState
