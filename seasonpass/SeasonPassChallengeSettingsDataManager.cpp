/*
 * Fetches the season pass's settings and decides for each reply whether it replaces the current
 * settings and the local copy. Requests go through SeasonPassSettingsRequester to Await, which
 * turns the backend's two callbacks into one awaited reply or an exception. The loaders then parse
 * the reply and keep the result in the base class's challengeSettingsData and isLocalDataUsed.
 * They wait on a token linked to both the caller's and the manager's own, so destroying the
 * manager ends its waits. The constructor builds the file manager first, because without one the
 * base class saves nothing and loads null.
 */
#include "seasonpass/SeasonPassChallengeSettingsDataManager.h"

#include <stdexcept>
#include <utility>

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

using Core::Debug;
using Engine::Json;

namespace {

using FileManager = Core::Encryption::GenericEncryptedFileManager<SeasonPassChallengeSettings>;

// A request's reply or error, kept apart from the coroutine that waits for it,
// so a late callback writes only here.
struct PendingReply {
    bool done = false;
    bool failed = false;
    Json reply;
    std::string error;
};

// Sends one request through `send` and waits for its answer. A failure logs
// `errorPrefix` with the error's description and throws BackendRequestFailed.
Engine::Async<Json> Await(std::function<void(SeasonPassBackendCalls&, SeasonPassBackendCalls::ReplyAction,
                                             SeasonPassBackendCalls::ErrorAction)>
                              send,
                          const char* errorPrefix, Engine::CancellationToken token) {
    const auto pending = std::make_shared<PendingReply>();
    SeasonPassBackendCalls* backend = SeasonPassServiceSources::Get().backend;
    // The first answer wins: once done is set, a second error or a reply after an error changes
    // nothing. The lambda holds the shared state by value, so it may run after the coroutine has
    // ended.
    const auto fail = [pending](const std::string& description) {
        if (pending->done)
            return;
        pending->done = true;
        pending->failed = true;
        pending->error = description;
    };
    if (backend == nullptr) {
        // Goes through the same path as a backend error, so a missing backend is logged and thrown
        // below instead of being waited for without end.
        fail("no backend to ask");
    } else {
        send(
            *backend,
            [pending](const Json& reply) {
                if (pending->done)
                    return;
                pending->done = true;
                pending->reply = reply;
            },
            [fail](const BackendError& error) { fail(error.errorDescription); });
    }
    // The wait holds a plain pointer; the shared one above keeps it alive.
    const PendingReply* waited = pending.get();
    co_await Engine::WaitUntil([waited] { return waited->done; }, token);
    if (pending->failed) {
        Debug::LogError(std::string(errorPrefix) + pending->error);
        throw BackendRequestFailed(pending->error);
    }
    // The reply can be moved out because done is already set, so no callback writes to it again.
    co_return std::move(pending->reply);
}

// Null and {} count as empty; an empty array or an empty string does not, and goes on to the
// parser.
bool IsEmptyReply(const Json& reply) {
    return reply.is_null() || (reply.is_object() && reply.empty());
}

// Whether the reply carries a pass's settings at all: a reply without them
// (the server runs no pass now) is an answer, settings that cannot be read are not.
bool CarriesSettings(const Json& reply) {
    // A reply that is not an object, such as an array, counts as carrying settings, so failing to
    // parse it is an error and not "no pass now".
    if (!reply.is_object())
        return true;
    const auto found = reply.find("seasonPass");
    // {"seasonPass": null} and {"seasonPass": {}} mean no pass; {"seasonPass": 5} carries
    // something unreadable.
    return found != reply.end() && !found->is_null() && !(found->is_object() && found->empty());
}

}  // namespace

void to_json(Json& json, const SeasonPassChallengeSettings& settings) {
    json = SeasonPassParser::ToJson(settings);
}

void from_json(const Json& json, SeasonPassChallengeSettings& settings) {
    SeasonPassParser parser;
    const std::shared_ptr<SeasonPassChallengeSettings> parsed = parser.Parse(json);
    if (parsed == nullptr)
        throw std::runtime_error("the season-pass settings do not read");
    // Assigned after the check, so a document that is refused leaves the target as it was.
    settings = *parsed;
}

// ---- the requester ------------------------------------------------------------

void SeasonPassSettingsRequester::DoRequest(ReplyAction onReply, ErrorAction onError) {
    SeasonPassBackendCalls* backend = SeasonPassServiceSources::Get().backend;
    if (backend == nullptr) {
        // The error arrives before DoRequest returns, so a caller must be ready for its callback
        // during the call.
        if (onError)
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend to ask"));
        return;
    }
    backend->GetSeasonPass(std::move(onReply), std::move(onError));
}

Engine::Async<Json> SeasonPassSettingsRequester::DoRequestTask(Engine::CancellationToken token) {
    return Await(
        [](SeasonPassBackendCalls& backend, SeasonPassBackendCalls::ReplyAction onReply,
           SeasonPassBackendCalls::ErrorAction onError) {
            backend.GetSeasonPass(std::move(onReply), std::move(onError));
        },
        "Error while requesting season pass settings: ", std::move(token));
}

Engine::Async<Json> SeasonPassSettingsRequester::DoRequestById(const std::string& seasonPassId,
                                                               Engine::CancellationToken token) {
    // The id is captured by copy: the request may be sent after the caller's string, taken here by
    // reference, is gone.
    return Await(
        [seasonPassId](SeasonPassBackendCalls& backend, SeasonPassBackendCalls::ReplyAction onReply,
                       SeasonPassBackendCalls::ErrorAction onError) {
            backend.GetSeasonPassById(seasonPassId, std::move(onReply), std::move(onError));
        },
        "Error while requesting season pass settings by id: ", std::move(token));
}

// ---- the local copy's builder ---------------------------------------------------

std::shared_ptr<FileManager> SeasonPassEncryptedRepository::Build() {
    // The secret is read on the first call alone; later calls share that manager and its key.
    if (_encryptedFileManager != nullptr)
        return _encryptedFileManager;
    const auto& secret = SeasonPassServiceSources::Get().fileSecretKey;
    // An absent secret source and an empty secret both leave the key unset, so an empty string is
    // not used as a key.
    std::optional<std::string> key;
    if (secret) {
        std::string text = secret();
        if (!text.empty())
            key = std::move(text);
    }
    if (!key)
        Debug::LogError(
            "#SeasonPassService# no file secret: the settings' local copy can be neither written nor read");
    _encryptedFileManager = std::make_shared<FileManager>(
        SeasonPassChallengeSettingsDataManager::CACHE_DIRECTORY,
        SeasonPassChallengeSettingsDataManager::CACHE_FILENAME, key,
        [] { return std::make_shared<SeasonPassChallengeSettings>(); }, std::make_shared<SeasonPassParser>());
    return _encryptedFileManager;
}

// ---- the data manager ---------------------------------------------------------

SeasonPassChallengeSettingsDataManager::SeasonPassChallengeSettingsDataManager(
    std::function<void()> featureKilled)
    : ChallengeSettingsDataManager(std::move(featureKilled)),
      _requester(std::make_shared<SeasonPassSettingsRequester>()),
      _parser(std::make_shared<SeasonPassParser>()) {
    InitializeLocalDataManager();
    isConnected = SeasonPassServiceSources::Get().isConnected;
}

SeasonPassChallengeSettingsDataManager::~SeasonPassChallengeSettingsDataManager() {
    // Cancels before the members go, so a loader still waiting ends with
    // OperationCanceledException.
    _lifetime.Cancel();
}

void SeasonPassChallengeSettingsDataManager::InitializeLocalDataManager() {
    encryptedFileManager = _repository.Build();
}

SeasonPassChallengeSettingsDataManager::SettingsPtr SeasonPassChallengeSettingsDataManager::Parse(
    const Json& reply) {
    SeasonPassParser parser;
    return parser.ParseChallengeSettings(reply);
}

Engine::Async<> SeasonPassChallengeSettingsDataManager::LoadDataTask(std::string id,
                                                                     Engine::CancellationToken token) {
    // Lives in the coroutine's frame for the whole load, and fires when either the caller's token
    // or the manager's is cancelled.
    const auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(token, _lifetime.Token());
    const Engine::CancellationToken both = linked->Token();
    try {
        // One co_await a statement: the compiler mishandles a reply awaited inside a conditional.
        Json reply;
        if (id.empty())
            reply = co_await _requester->DoRequestTask(both);
        else
            reply = co_await _requester->DoRequestById(id, both);
        // An empty reply changes nothing: the current settings, their origin flag and the local
        // copy all stay.
        if (!IsEmptyReply(reply)) {
            SettingsPtr parsed = Parse(reply);
            // Unreadable settings replace neither what runs nor the kept copy:
            // they count as a failed request (a pass and its record could
            // otherwise be closed on a reply that was only broken).
            if (parsed == nullptr && CarriesSettings(reply))
                throw std::runtime_error("the settings in the reply cannot be read");
            // May be null here, when the reply carries no settings. That clears the current
            // settings, and SaveLocally then writes default-constructed ones over the old copy.
            challengeSettingsData = std::move(parsed);
            isLocalDataUsed = false;
            SaveLocally();
        }
        co_return;
    } catch (const Engine::OperationCanceledException&) {
        // Must stay ahead of the general handler: a cancelled load may belong to a manager that is
        // being destroyed, and the fallback below would write to its members.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        Debug::LogError(std::string("Error while requesting season pass settings: ") + e.what());
    }
    // Reached after a failed request or unreadable settings, since the other paths have returned
    // or thrown. The result is null if there is no file manager.
    challengeSettingsData = LoadLocalCopy();
    isLocalDataUsed = true;
}

Engine::Async<SeasonPassChallengeSettingsDataManager::SettingsPtr>
SeasonPassChallengeSettingsDataManager::LoadDataById(std::string id, Engine::CancellationToken token) {
    const auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(token, _lifetime.Token());
    // Outside the try block, so a failed or cancelled request reaches the caller, while a parsing
    // exception is logged and gives null.
    const Json reply = co_await _requester->DoRequestById(id, linked->Token());
    if (IsEmptyReply(reply))
        co_return nullptr;
    try {
        co_return Parse(reply);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    co_return nullptr;
}

Engine::Async<SeasonPassChallengeSettingsDataManager::SettingsPtr>
SeasonPassChallengeSettingsDataManager::LoadDataByIdAndApply(std::string id,
                                                             Engine::CancellationToken token) {
    const auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(token, _lifetime.Token());
    const Json reply = co_await _requester->DoRequestById(id, linked->Token());
    if (IsEmptyReply(reply))
        co_return nullptr;
    // An exception from parsing leaves here before the current settings are touched. On success
    // the caller and the manager share one settings object.
    SettingsPtr parsed = Parse(reply);
    challengeSettingsData = parsed;
    isLocalDataUsed = false;
    co_return parsed;
}

void SeasonPassChallengeSettingsDataManager::ForceSettings(SettingsPtr settings) {
    challengeSettingsData = std::move(settings);
    // Marks the settings as not from the backend; the base class's OnRequestError then keeps them
    // instead of loading the copy over them.
    isLocalDataUsed = true;
    SaveLocally();
}

void SeasonPassChallengeSettingsDataManager::ApplyFakeData(const std::string& jsonText) {
    try {
        SeasonPassParser parser;
        // If parsing throws, the assignment does not happen, and the early return leaves the flag
        // and the copy alone too.
        challengeSettingsData = parser.ParseChallengeSettings(Engine::ParseJson(jsonText));
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#SeasonPassService# the fake settings do not read: ") + e.what());
        return;
    }
    isLocalDataUsed = true;
    SaveLocally();
}

// Removes the file and leaves the settings in memory; a failure is logged and not passed on.
void SeasonPassChallengeSettingsDataManager::DeleteLocalData() {
    if (encryptedFileManager == nullptr)
        return;
    try {
        encryptedFileManager->DeleteEncryptedFile();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#SeasonPassService# the settings' local copy was not deleted: ") +
                        e.what());
    }
}

void SeasonPassChallengeSettingsDataManager::Reset() {
    // Stops the base class's request and retry tasks. The awaitable loaders follow _lifetime,
    // which is not cancelled here, so they run on.
    StopTasks();
    onFeatureKilled = nullptr;
}

std::string SeasonPassChallengeSettingsDataManager::LocalCopyPath() const {
    if (encryptedFileManager == nullptr)
        return {};
    // No separator is added, so directory() has to end with one.
    return encryptedFileManager->directory() + CACHE_FILENAME + ".json";
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
