#pragma once
// The season pass's settings between the backend and the service: the current
// settings, where they came from (the backend, or the encrypted local copy),
// and the copy itself, "<persistent data>/ChallengeSettings/
// SeasonPassChallengeSettings.json", encrypted with the player id and signed
// with the credentials' file secret. The copy is written in the document's own
// form (SeasonPassParser::ToJson) and read back through the same parser, so it
// stands in for the backend's settings offline. A missing, tampered or foreign
// file reads as the empty settings (no id), which never pass the validity test.
//
// ChallengeSettingsDataManager<T> is the holder of one challenge type's
// settings with a generic remote path (request, parse, bounded retries) that a
// challenge type with a RemoteJsonDataReceiver uses; the season pass loads
// through its own awaitable operations instead.
//
// Every awaitable here takes a token: a cancelled token ends it with
// OperationCanceledException, and an ended manager never touches itself
// again from a late backend callback.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/records/BackendError.h"
#include "core/Debug.h"
#include "core/files/EncryptedSerializedFile.h"
#include "core/files/GenericEncryptedFileManager.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "seasonpass/SeasonPassServiceSources.h"
#include "seasonpass/ports/SeasonPassBackendCalls.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "seasonpass/records/SeasonPassParser.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

// A backend request that failed: its error's description.
class BackendRequestFailed : public std::runtime_error {
public:
    explicit BackendRequestFailed(const std::string& description) : std::runtime_error(description) {}
};

// One backend request of a challenge type's settings.
class IBackendRequester {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~IBackendRequester() = default;
    virtual void DoRequest(ReplyAction onReply, ErrorAction onError) = 0;
    // The whole reply; fails with BackendRequestFailed when the request does.
    virtual Engine::Async<Engine::Json> DoRequestTask(Engine::CancellationToken token) = 0;
};

// The generic request-and-parse step: asks the requester, parses the reply and
// tells its subscribers (success, the parsed settings or none, the error).
template <class T>
class RemoteJsonDataReceiver {
public:
    using Completion = std::function<void(bool success, std::shared_ptr<T> data, const BackendError& error)>;

    RemoteJsonDataReceiver(std::shared_ptr<Core::ICustomParser<T>> parser,
                           std::shared_ptr<IBackendRequester> requester)
        : customParser(std::move(parser)), backendRequester(std::move(requester)) {}

    Engine::Subscription SubscribeToAction(Completion action) {
        return onRequestComplete.Subscribe(std::move(action));
    }
    void UnsubscribeFromAction(Engine::EventHandle handle) { onRequestComplete.Unsubscribe(handle); }

    void RequestData() {
        const Engine::LifetimeWatch alive = _lifetime.Watch();
        try {
            if (backendRequester == nullptr)
                throw BackendRequestFailed("no backend requester");
            backendRequester->DoRequest(
                [this, alive](const Engine::Json& reply) {
                    if (alive)
                        OnRequestsSuccess(reply);
                },
                [this, alive](const BackendError& error) {
                    if (alive)
                        OnRequestError(error);
                });
        } catch (const std::exception& e) {
            Core::Debug::LogErrorFormat("Exception occured while requesting {0}: \n {1}", "T",
                                        Core::Encryption::DescribeException(e));
            if (alive)
                OnRequestError(BackendError(BackendError::BackendErrorTypeKey::UNKNOWN, e.what()));
        }
    }

    void OnRequestsSuccess(const Engine::Json& reply) {
        const std::shared_ptr<T> parsed = ParseReceivedData(reply);
        onRequestComplete(true, parsed, BackendError(BackendError::BackendErrorTypeKey::NONE, ""));
    }

    void OnRequestError(const BackendError& error) {
        using Type = BackendError::BackendErrorTypeKey;
        if (error.errorType == Type::PATH_NOT_FOUND)
            Core::Debug::LogError("#RemoteChallengeDataReceiver# T Path not found");
        else if (error.errorType == Type::RUNTIME_EXCEPTION)
            Core::Debug::LogError("#RemoteChallengeDataReceiver# T Runtime exception");
        else if (error.errorType != Type::FEATURE_KILLED)
            Core::Debug::LogError("#RemoteChallengeDataReceiver# T Unknown error occured: " +
                                  error.errorDescription);
        onRequestComplete(false, nullptr, error);
    }

    std::shared_ptr<T> ParseReceivedData(const Engine::Json& reply) {
        try {
            if (customParser != nullptr)
                return customParser->Parse(reply);
            return Core::RecordFromJson<T>(reply);
        } catch (const std::exception& e) {
            Core::Debug::LogError(
                "#RemoteChallengeDataReceiver# T There was an exception parsing the received data:");
            Core::Debug::LogException(e);
            return nullptr;
        }
    }

    Engine::Event<bool, std::shared_ptr<T>, const BackendError&> onRequestComplete;
    std::shared_ptr<Core::ICustomParser<T>> customParser;
    std::shared_ptr<IBackendRequester> backendRequester;

private:
    Engine::Lifetime _lifetime;
};

template <class T>
class ChallengeSettingsDataManager {
public:
    static constexpr int32_t MAX_RETRIES = 3;
    static constexpr double RETRY_WAIT_TIME = 15.0;
    using FileManager = Core::Encryption::GenericEncryptedFileManager<T>;

    explicit ChallengeSettingsDataManager(std::function<void()> featureKilled)
        : onFeatureKilled(std::move(featureKilled)) {}
    virtual ~ChallengeSettingsDataManager() { StopTasks(); }
    ChallengeSettingsDataManager(const ChallengeSettingsDataManager&) = delete;
    ChallengeSettingsDataManager& operator=(const ChallengeSettingsDataManager&) = delete;

    std::shared_ptr<T> GetSettings() const { return challengeSettingsData; }
    bool IsLocalDataUsed() const { return isLocalDataUsed; }

    // The generic path: offline, the local copy stands in (and is written
    // back); in every case a request starts once a connection exists.
    void LoadData() {
        if (!Connected()) {
            challengeSettingsData = LoadLocalCopy();
            SaveLocally();
            isLocalDataUsed = true;
        }
        StartRequest();
    }

    virtual void OnRequestRemoteDataCompleted(bool success, std::shared_ptr<T> data,
                                              const BackendError& error) {
        if (!success) {
            Core::Debug::LogError("Failed to get remote data");
            OnRequestError(error);
            return;
        }
        challengeSettingsData = std::move(data);
        SaveLocally();
        isLocalDataUsed = false;
    }

    virtual void OnRequestError(const BackendError& error) {
        if (error.errorType == BackendError::BackendErrorTypeKey::FEATURE_KILLED) {
            // Held across the call: the owner may drop this manager from it.
            const std::function<void()> killed = onFeatureKilled;
            if (killed)
                killed();
            return;
        }
        if (!isLocalDataUsed) {
            challengeSettingsData = LoadLocalCopy();
            isLocalDataUsed = true;
        }
        StartRetry(RETRY_WAIT_TIME);
    }

    // One retry after `waitTime` seconds, while fewer than MAX_RETRIES were made.
    virtual Engine::Async<> RetryRequestData(double waitTime, Engine::CancellationToken token) {
        if (_retryCurrentCount >= MAX_RETRIES)
            co_return;
        ++_retryCurrentCount;
        co_await Engine::Delay(waitTime, token);
        StartRequest();
    }

    void ResetRetryCounterAndRequestRemoteDataAgain() {
        _retryCurrentCount = 1;
        StartRetry(0);
    }

    // Stops the generic path's tasks and drops the feature-killed callback.
    virtual void Reset() = 0;

    int32_t retryCount() const { return _retryCurrentCount; }

protected:
    std::shared_ptr<T> LoadLocalCopy() {
        if (encryptedFileManager == nullptr)
            return nullptr;
        return encryptedFileManager->LoadWithJsonMapper();
    }

    void SaveLocally() {
        if (encryptedFileManager == nullptr)
            return;
        if (challengeSettingsData != nullptr)
            encryptedFileManager->SaveWithJsonMapper(*challengeSettingsData);
        else
            encryptedFileManager->SaveWithJsonMapper(T());
    }

    bool Connected() const { return isConnected ? isConnected() : true; }

    void StopTasks() {
        if (requestDataTask)
            requestDataTask->Cancel();
        if (retryRequestDataTask)
            retryRequestDataTask->Cancel();
        requestDataTask.reset();
        retryRequestDataTask.reset();
    }

    void StartRequest() {
        if (requestDataTask)
            requestDataTask->Cancel();
        requestDataTask = std::make_unique<Engine::CancellationTokenSource>();
        GetRemoteData(requestDataTask->Token()).Forget();
    }

    void StartRetry(double waitTime) {
        if (retryRequestDataTask)
            retryRequestDataTask->Cancel();
        retryRequestDataTask = std::make_unique<Engine::CancellationTokenSource>();
        RetryRequestData(waitTime, retryRequestDataTask->Token()).Forget();
    }

    Engine::Async<> GetRemoteData(Engine::CancellationToken token) {
        try {
            co_await Engine::WaitUntil([this] { return Connected(); }, token);
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        }
        if (remoteJsonDataReceiver != nullptr)
            remoteJsonDataReceiver->RequestData();
    }

    int32_t _retryCurrentCount = 0;
    std::unique_ptr<Engine::CancellationTokenSource> requestDataTask;
    std::unique_ptr<Engine::CancellationTokenSource> retryRequestDataTask;
    std::function<void()> onFeatureKilled;
    std::shared_ptr<T> challengeSettingsData;
    std::shared_ptr<FileManager> encryptedFileManager;
    std::shared_ptr<RemoteJsonDataReceiver<T>> remoteJsonDataReceiver;
    bool isLocalDataUsed = false;
    // ConnectionTester::isConnected for the generic path; empty: connected.
    std::function<bool()> isConnected;
};

namespace SeasonPass {

// The copy's JSON form for the file manager: the document's own form, read
// back through the settings parser (a document it refuses throws).
void to_json(Engine::Json& json, const SeasonPassChallengeSettings& settings);
void from_json(const Engine::Json& json, SeasonPassChallengeSettings& settings);

// The two season-pass requests over the backend port of the service's sources.
class SeasonPassSettingsRequester final : public IBackendRequester {
public:
    void DoRequest(ReplyAction onReply, ErrorAction onError) override;
    Engine::Async<Engine::Json> DoRequestTask(Engine::CancellationToken token) override;
    Engine::Async<Engine::Json> DoRequestById(const std::string& seasonPassId,
                                              Engine::CancellationToken token);
};

// Builds the local copy's file manager once.
class SeasonPassEncryptedRepository final
    : public Core::Encryption::IGenericEncryptedFileManagerBuilder<SeasonPassChallengeSettings> {
public:
    std::shared_ptr<Core::Encryption::GenericEncryptedFileManager<SeasonPassChallengeSettings>> Build()
        override;

private:
    std::shared_ptr<Core::Encryption::GenericEncryptedFileManager<SeasonPassChallengeSettings>>
        _encryptedFileManager;
};

class SeasonPassChallengeSettingsDataManager final
    : public ChallengeSettingsDataManager<SeasonPassChallengeSettings> {
public:
    static constexpr const char* CACHE_DIRECTORY = "ChallengeSettings";
    static constexpr const char* CACHE_FILENAME = "SeasonPassChallengeSettings";
    using SettingsPtr = std::shared_ptr<SeasonPassChallengeSettings>;

    explicit SeasonPassChallengeSettingsDataManager(std::function<void()> featureKilled);
    ~SeasonPassChallengeSettingsDataManager() override;

    // The current settings (empty id) or one pass's; never fails: a failed
    // request makes the local copy the current settings.
    Engine::Async<> LoadDataTask(std::string id, Engine::CancellationToken token = {});
    // One pass's settings, the current ones untouched; a failed request fails it,
    // a reply that does not parse gives none.
    Engine::Async<SettingsPtr> LoadDataById(std::string id, Engine::CancellationToken token = {});
    // As LoadDataById, the result made the current settings (the copy not
    // written); a reply that does not parse fails it too.
    Engine::Async<SettingsPtr> LoadDataByIdAndApply(std::string id, Engine::CancellationToken token = {});

    void ForceSettings(SettingsPtr settings);
    // Debug tools: a settings document made the current, local settings.
    void ApplyFakeData(const std::string& jsonText);
    void ResetSettings() { challengeSettingsData = nullptr; }
    void SaveLocally() { ChallengeSettingsDataManager::SaveLocally(); }
    void DeleteLocalData();
    void Reset() override;

    // Where the copy lives (tests and the console).
    std::string LocalCopyPath() const;

private:
    void InitializeLocalDataManager();
    static SettingsPtr Parse(const Engine::Json& reply);

    std::shared_ptr<SeasonPassSettingsRequester> _requester;
    std::shared_ptr<SeasonPassParser> _parser;
    SeasonPassEncryptedRepository _repository;
    Engine::CancellationTokenSource _lifetime;
};

}  // namespace SeasonPass

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
