/*
 * Turns a route and form fields into a signed POST to the backend and hands the caller a parsed
 * reply or an error. Endpoint methods choose a sender that adds identity fields; Send brings the
 * call to the main thread, SendOnMainThread signs and starts it, and Finish sorts the result and
 * runs the caller's actions. ThenAux and AuxThen also pass a reply to the auxiliary handlers,
 * which is how route times reach the client. inFlight_ holds a request until Finish or
 * AbandonRequests takes it out. Callbacks may destroy the client, so code that uses members after
 * one checks a lifetime watch first.
 */
#include "backend/BackendClient.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "backend/BackendServiceCallConfiguration.h"
#include "core/Debug.h"
#include "core/files/PlayerID.h"
#include "core/tasks/ThreadUtility.h"
#include "core/web/QelWebRequest.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Application.h"
#include "engine/BoundedDownloadHandler.h"
#include "engine/Device.h"
#include "engine/WebHandlers.h"
#include "save/GenericStore.h"

namespace {

using Key = BackendError::BackendErrorTypeKey;
using Moorfield::Core::QelWebRequest;

constexpr const char* kDevicePlatform = "android";
constexpr const char* kGameServiceName = "playservices";
// Replies larger than this are refused by the transfer (a reply of the backend is a few kilobytes).
constexpr size_t kMaxReplyBytes = 8 * 1024 * 1024;
// Route addresses kept at most (the settings name a few dozen routes).
constexpr size_t kMaxResolvedRoutes = 256;

// Refuses a name that is already present instead of overwriting it, so a caller's field cannot
// silently replace an identity field or be sent twice. For example, a load whose own fields
// include "adId" makes MakeUserServiceCall throw here, catch it and answer with an UNKNOWN error,
// and nothing is sent.
void AddField(BackendClient::Fields& fields, const std::string& name, const std::string& value) {
    for (const auto& field : fields)
        if (field.first == name)
            throw std::invalid_argument("the field \"" + name + "\" is already in the request");
    fields.emplace_back(name, value);
}

// Not owned, and shared by all clients of the process; null stands for the GenericStore singleton.
Moorfield::GenericStore::GenericStore* storeInUse = nullptr;

Moorfield::GenericStore::GenericStore& Store() {
    return BackendClient::store();
}

}  // namespace

// The store must outlive its use here. Passing null goes back to the singleton.
void BackendClient::UseStore(Moorfield::GenericStore::GenericStore* store) {
    storeInUse = store;
}

Moorfield::GenericStore::GenericStore& BackendClient::store() {
    return storeInUse ? *storeInUse : Moorfield::GenericStore::GenericStore::instance();
}

// cachedUid is not part of this text.
std::string UserAuthenticationData::ToString() const {
    return "gameServiceName:" + gameServiceName + ", gameServiceId:" + gameServiceId + ", adId:" + adId +
           ", platform:" + platform + ", platformId:" + platformId;
}

BackendClient::BackendClient(std::shared_ptr<BackendServiceCallConfiguration> configuration)
    : configuration_(std::move(configuration)) {
    // Registered first, and handlers run in the order of registration, so new route times are in
    // place before a later handler sends a request. Capturing `this` without a watch is enough,
    // since HandleAuxiliaryData checks the client before each handler.
    AddAuxiliaryDataHandler("services", [this](const Engine::Json& value) { OnServiceDataReceived(value); });
}

BackendClient::~BackendClient() {
    // Ending the lifetime first makes a completion that Dispose might set off find its watch dead.
    // Unlike AbandonRequests, the destructor tells no caller that its request was dropped.
    lifetime_.End();
    for (auto& [id, entry] : inFlight_)
        entry.request->Dispose();
}

// ---- auxiliary data, route times, maintenance ------------------------------------

void BackendClient::AddAuxiliaryDataHandler(const std::string& key, AuxiliaryDataHandler handler) {
    // The first handler of a key stays and a second is ignored; to replace one, remove it first.
    for (const auto& entry : handlers_)
        if (entry.first == key)
            return;
    handlers_.emplace_back(key, std::move(handler));
}

void BackendClient::RemoveAuxiliaryDataHandler(const std::string& key) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop must end here. Keys are unique, so
            // there is nothing further to find.
            handlers_.erase(it);
            return;
        }
}

// Gives registered handlers their member of the reply, in the order they were added and not the
// order in the reply. A key the reply lacks is passed over, and a reply that is no object is
// ignored.
void BackendClient::HandleAuxiliaryData(const Engine::Json& reply) {
    if (!reply.is_object())
        return;
    // A snapshot: a handler added meanwhile first hears the next reply, one removed is not called.
    std::vector<std::string> keys;
    for (const auto& entry : handlers_)
        keys.push_back(entry.first);
    const auto alive = lifetime_.Watch();
    for (const auto& key : keys) {
        // The handler before may have destroyed the client, so this comes before handlers_ is read
        // again.
        if (!alive)
            return;
        const Engine::Json* value = Engine::JsonMember(reply, key);
        if (!value)
            continue;
        // Runs from a copy, because a handler may remove itself or add others, which would destroy
        // or move the stored function during its own call.
        AuxiliaryDataHandler handler;
        for (const auto& entry : handlers_)
            if (entry.first == key)
                handler = entry.second;
        if (handler)
            handler(*value);
    }
}

// Times stored here take precedence over the configured ones, from the next request on that route.
void BackendClient::OnServiceDataReceived(const Engine::Json& value) {
    Backend::BackendReplies::ReadServiceTimes(value, serviceCallTimes_);
}

// Takes the first source that exists: the times the server sent for this route, then the loaded
// core configuration, then the backend settings. The chosen tuple is used whole; values of
// different sources are not mixed.
BackendClient::ServiceCallTimes BackendClient::GetServiceCallTimes(const std::string& route) const {
    const BackendServiceCallTimeTuple* tuple = nullptr;
    if (const auto it = serviceCallTimes_.find(route); it != serviceCallTimes_.end())
        tuple = &it->second;
    else if (const auto* data = DataManager::instance(); data && data->coreConfigurationData())
        tuple = &data->coreConfigurationData()->serviceCallTimeTuple();
    else
        tuple = &configuration()->serviceCallTimeTuple;
    ServiceCallTimes times;
    // A negative count means no retries, so -1 becomes 0.
    times.maxRetries = std::max(0, tuple->maxRetries);
    // Just the first timeout of the list is used: {5, 10} gives 5 seconds, and an empty list gives
    // 1.
    times.timeoutSeconds = tuple->timeoutSeconds.empty() ? 1.0f : tuple->timeoutSeconds.front();
    times.secondsBetweenRetries = tuple->secondsBetweenRetries;
    return times;
}

int BackendClient::SubscribeMaintenanceModeChanged(std::function<void(bool)> listener) {
    // Ids count upwards and are not handed out again here, so an id kept after unsubscribing does
    // not remove someone else's listener.
    const int id = nextListenerId_++;
    maintenanceListeners_.emplace_back(id, std::move(listener));
    return id;
}

void BackendClient::UnsubscribeMaintenanceModeChanged(int id) {
    for (auto it = maintenanceListeners_.begin(); it != maintenanceListeners_.end(); ++it)
        if (it->first == id) {
            maintenanceListeners_.erase(it);
            return;
        }
}

// Any type other than MAINTENANCE_MODE switches the mode off.
void BackendClient::UpdateMaintenanceMode(BackendError::BackendErrorTypeKey type) {
    SetMaintenance(type == Key::MAINTENANCE_MODE);
}

void BackendClient::SetMaintenance(bool state) {
    // Listeners hear changes only; Finish passes the state after each request, mostly the same
    // one.
    if (state == isInMaintenanceMode_)
        return;
    // Stored before the listeners run, so a nested call with the same state returns at once
    // instead of notifying again.
    isInMaintenanceMode_ = state;
    // Ids are collected first because a listener may subscribe or unsubscribe others. One removed
    // meanwhile is not found below and not called; one added meanwhile waits for the next change.
    std::vector<int> ids;
    for (const auto& entry : maintenanceListeners_)
        ids.push_back(entry.first);
    const auto alive = lifetime_.Watch();
    for (const int id : ids) {
        if (!alive)
            return;
        // Copied for the same reason as the auxiliary handlers: the listener may unsubscribe
        // itself while it runs.
        std::function<void(bool)> listener;
        for (const auto& entry : maintenanceListeners_)
            if (entry.first == id)
                listener = entry.second;
        if (listener)
            listener(state);
    }
}

// ---- identity ----------------------------------------------------------------------

UserAuthenticationData BackendClient::GenerateDefaultUserAuthenticationData() {
    UserAuthenticationData identity;
    auto& store = Store();
    identity.gameServiceName = kGameServiceName;
    // The game-services id is left empty unless the store loads by it, while the service name is
    // filled in either way.
    identity.gameServiceId = store.loadDataUsingGameServiceID() ? store.gameServicesID() : "";
    identity.adId = GetAdvertisingID();
    identity.platform = kDevicePlatform;
    identity.platformId = Moorfield::Services::PlayerID::PlayerID::GetPlayerID();
    identity.cachedUid = store.uid();
    return identity;
}

// Tests the same store flag as GetConnectorID, so the two agree when used together: "playservices"
// goes with the game-services id, "android" with the player id. Change both or neither.
std::string BackendClient::GetPlatform() {
    return Store().loadDataUsingGameServiceID() ? kGameServiceName : kDevicePlatform;
}

std::string BackendClient::GetConnectorID() {
    auto& store = Store();
    return store.loadDataUsingGameServiceID() ? store.gameServicesID()
                                              : Moorfield::Services::PlayerID::PlayerID::GetPlayerID();
}

// A missing advertising id becomes an empty text, so the "adId" field is still sent.
std::string BackendClient::GetAdvertisingID() {
    return Moorfield::Services::PlayerID::PlayerID::GetAdvertisingID().value_or("");
}

// ---- senders -----------------------------------------------------------------------

void BackendClient::MakeUserServiceCall(const std::string& route, const UserAuthenticationData& identity,
                                        Fields fields, ReplyAction onReply, ErrorAction onError) {
    // The platform travels beside the fields and becomes one in SendOnMainThread, which is why it
    // is not added below.
    Call call{route, std::move(fields), identity.platform, std::move(onReply), std::move(onError)};
    try {
        AddField(call.fields, "platformId", identity.platformId);
        AddField(call.fields, "gameServiceName", identity.gameServiceName);
        AddField(call.fields, "gameServiceId", identity.gameServiceId);
        AddField(call.fields, "adId", identity.adId);
        AddField(call.fields, "cachedUid", identity.cachedUid);
        // Read when the call is made, so a request keeps the session key of that moment.
        AddField(call.fields, "sessionKey", Store().sessionKey());
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError("[Backend] The request to " + route +
                                         " cannot be built: " + e.what());
        call.onError(BackendError(Key::UNKNOWN, e.what()));
        return;
    }
    Send(std::move(call));
}

void BackendClient::MakeLightUserServiceCall(const std::string& route, const std::string& platformId,
                                             const std::string& adId, const std::string& platform,
                                             Fields fields, ReplyAction onReply, ErrorAction onError) {
    // Sends fewer fields than the full user call: the game-service name and id and the cached uid
    // are left out, while the session key stays.
    Call call{route, std::move(fields), platform, std::move(onReply), std::move(onError)};
    try {
        AddField(call.fields, "platformId", platformId);
        AddField(call.fields, "adId", adId);
        AddField(call.fields, "sessionKey", Store().sessionKey());
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError("[Backend] The request to " + route +
                                         " cannot be built: " + e.what());
        call.onError(BackendError(Key::UNKNOWN, e.what()));
        return;
    }
    Send(std::move(call));
}

void BackendClient::MakeUserServiceCallRoutine(const std::string& route, const std::string& platformId,
                                               const std::string& adId, Fields fields, ReplyAction onReply,
                                               ErrorAction onError) {
    // The empty platform makes SendOnMainThread write "android". This sender adds no session key.
    Call call{route, std::move(fields), "", std::move(onReply), std::move(onError)};
    try {
        AddField(call.fields, "platformId", platformId);
        AddField(call.fields, "adId", adId);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError("[Backend] The request to " + route +
                                         " cannot be built: " + e.what());
        call.onError(BackendError(Key::UNKNOWN, e.what()));
        return;
    }
    Send(std::move(call));
}

void BackendClient::MakeServiceCall(const std::string& route, const std::string& platform, Fields fields,
                                    ReplyAction onReply, ErrorAction onError) {
    // Adds no identity at all; a route that needs one gets it from the caller's fields, as the
    // social log-in does with "platformId". The route is used as given, without a look-up through
    // RouteOf.
    Send(Call{route, std::move(fields), platform, std::move(onReply), std::move(onError)});
}

// Callable from any thread. On the main thread the request is started directly, otherwise the work
// is handed over, because the request table, the signer and the address cache are used there
// without locks.
void BackendClient::Send(Call call) {
    if (Engine::Application::onMainThread()) {
        SendOnMainThread(std::move(call));
        return;
    }
    // The thread utility lets this thread go when the runtime quits.
    ErrorAction onError = call.onError;
    // The closure refers to `call` in this frame, so the frame has to stay until the closure has
    // run or been given up. onError was copied beforehand because the closure may already have
    // moved the call away when an exception arrives.
    try {
        ThreadUtility::RunOnMainThread([this, &call] { SendOnMainThread(std::move(call)); });
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError("[Backend] The request to " + call.route +
                                         " was not sent: " + e.what());
        if (onError)
            onError(BackendError(Key::WWW, e.what()));
    }
}

// Resolves a route against the current root and keeps the result. The cache serves one root at a
// time.
std::string BackendClient::UrlOf(const std::string& route) {
    std::string settingsRoot;
    // The settings root is asked for just when no override is set, and is held in a local so that
    // the reference below has something lasting to bind to.
    if (!rootOverride_)
        settingsRoot = configuration()->rootUri();
    const std::string& root = rootOverride_ ? *rootOverride_ : settingsRoot;
    // The kept addresses were built on the old root, so a new one empties the cache before the
    // look-up.
    if (root != resolvedRoot_) {
        resolvedUrls_.clear();
        resolvedRoot_ = root;
    }
    if (const auto found = resolvedUrls_.find(route); found != resolvedUrls_.end())
        return found->second;
    // Throws for a root that is no absolute address: nothing is kept then.
    std::string url = Backend::BackendWire::ResolveReference(resolvedRoot_, route);
    // The routes are the settings' few; a caller making up routes is not kept without end.
    if (resolvedUrls_.size() >= kMaxResolvedRoutes)
        resolvedUrls_.clear();
    // With 256 routes kept, the next new one empties the map and is then stored alone. Dropped
    // routes are simply resolved again when needed.
    resolvedUrls_.emplace(route, url);
    return url;
}

// Keeps one signer for as long as the secret stays the same, so a changed override or setting
// takes effect with the next request.
Backend::FormSigner& BackendClient::Signer() {
    std::string settingsSecret;
    if (!secretOverride_)
        settingsSecret = BackendServiceCallConfiguration::secretKey();
    const std::string& secret = secretOverride_ ? *secretOverride_ : settingsSecret;
    if (!signer_ || signer_->secret() != secret) {
        // The old signer goes first, so if building the new one throws, none is left that was made
        // for the former secret.
        signer_.reset();
        signer_ = std::make_unique<Backend::FormSigner>(secret);
    }
    return *signer_;
}

// Builds everything that can throw before it touches inFlight_, so a request that cannot be built
// leaves no entry behind. Its error is reported before this method returns, and callers must have
// their own state ready for that.
void BackendClient::SendOnMainThread(Call call) {
    std::string url;
    std::string body;
    try {
        // Both fields have to be added before the form is built, as the form is signed with what
        // it holds at that point. Going through AddField also refuses a caller's own "platform" or
        // "clientVersion".
        AddField(call.fields, "platform", call.platform.empty() ? kDevicePlatform : call.platform);
        AddField(call.fields, "clientVersion", hooks_.clientVersion ? hooks_.clientVersion() : "");
        url = UrlOf(call.route);
        body = Backend::BackendWire::BuildSignedForm(std::move(call.fields), formPlatform_, Signer()).body;
    } catch (const std::exception& e) {
        // A signer the library failed in is made anew for the next request.
        signer_.reset();
        Moorfield::Core::Debug::LogError("[Backend] The request to " + call.route +
                                         " cannot be built: " + e.what());
        call.onError(BackendError(Key::UNKNOWN, e.what()));
        return;
    }
    // Looked up for each request, so times sent with an earlier reply already count.
    const ServiceCallTimes times = GetServiceCallTimes(call.route);
    const uint64_t id = nextRequestId_++;
    auto request = std::make_shared<QelWebRequest>(Moorfield::Core::QelWebRequestParams(
        std::move(url), "POST", times.maxRetries, times.secondsBetweenRetries, times.timeoutSeconds));
    // Entered before Send, so that Finish finds the id however early the completion comes. onError
    // is copied here for AbandonRequests; the original is moved into the completion below, so this
    // line must stay ahead of it.
    inFlight_[id] = InFlight{request, call.onError};
    // The bytes are shared with the upload factory, which can then build a new handler from them
    // each time it is called.
    auto bodyBytes = std::make_shared<std::vector<uint8_t>>(body.begin(), body.end());
    request->Send(
        [this, id, route = std::move(call.route), onReply = std::move(call.onReply),
         onError = std::move(call.onError), alive = lifetime_.Watch()](QelWebRequest& done) {
            if (!alive)
                return;
            // The result is copied out of the request, because Finish goes on to dispose of it.
            Backend::FinishedRequest finished;
            finished.route = route;
            finished.errorText = done.error();
            finished.httpError = done.isHttpError();
            finished.networkError = done.isNetworkError();
            // The body is read just for a request without an error text; otherwise it stays empty.
            if (!finished.errorText) {
                if (const auto handler = done.downloadHandler())
                    finished.body = handler->text();
            }
            Finish(id, finished, onReply, onError);
        },
        [] { return std::make_shared<Engine::BoundedDownloadHandler>(kMaxReplyBytes); },
        [bodyBytes] {
            auto upload = std::make_shared<Engine::UploadHandlerRaw>(*bodyBytes);
            upload->contentType = "application/x-www-form-urlencoded";
            return upload;
        });
}

void BackendClient::Finish(uint64_t id, const Backend::FinishedRequest& finished, const ReplyAction& onReply,
                           const ErrorAction& onError) {
    // Complete decides the outcome from the result and the two user-data routes; the code below
    // only carries it out.
    const auto outcome = Backend::BackendReplies::Complete(finished, configuration()->loadUserDataRoute(),
                                                           configuration()->saveUserDataRoute());
    // Counts as reached even when the server refused the request; WWW and NO_RESPONSE are the two
    // errors that say it was not. An HTTP failure classed as another type thus leaves this true.
    // It is set before the actions so that they can read it.
    lastRequestReachedServer_ =
        !(outcome.kind == Backend::CompletionOutcome::Kind::Error &&
          (outcome.error.errorType == Key::WWW || outcome.error.errorType == Key::NO_RESPONSE));
    // The request is taken out before the actions run: they may destroy this client.
    std::shared_ptr<QelWebRequest> request;
    // An id that is gone was taken by AbandonRequests, which deals with the caller itself; going
    // on would answer the caller twice.
    const auto it = inFlight_.find(id);
    if (it == inFlight_.end())
        return;  // abandoned
    // This copy keeps the request alive after the entry is erased, since it is disposed of only
    // after the actions.
    request = it->second.request;
    inFlight_.erase(it);
    const auto alive = lifetime_.Watch();
    switch (outcome.kind) {
        case Backend::CompletionOutcome::Kind::Reply:
            if (onReply)
                onReply(outcome.reply);
            break;
        case Backend::CompletionOutcome::Kind::Error:
            if (onError)
                onError(outcome.error);
            break;
        case Backend::CompletionOutcome::Kind::ForcedUpdate:
            // The update is asked for once; the caller hears the refusal, so
            // nothing waits for ever on a reply that will not come (the boot's
            // steps go on as without a connection).
            if (!versionOutOfDate_) {
                // Set before the hook runs, so a further refusal that arrives while the hook is
                // busy does not ask again.
                versionOutOfDate_ = true;
                if (hooks_.forcedUpdate)
                    hooks_.forcedUpdate();
            }
            // The hook may have destroyed the client, in which case the caller is not told.
            if (alive && onError)
                onError(outcome.error);
            break;
        case Backend::CompletionOutcome::Kind::InvalidSession:
            // Neither onReply nor onError runs in this case; the hook alone takes over.
            if (hooks_.invalidSession)
                hooks_.invalidSession();
            break;
    }
    // Done even if an action destroyed the client: the request had already left inFlight_, so the
    // destructor could not dispose of it.
    if (request)
        request->Dispose();
    // Comes last because listeners may destroy the client too. The caller's action therefore still
    // sees the maintenance state from before this reply.
    if (alive)
        SetMaintenance(outcome.maintenance);
}

// Does nothing in the editor.
void BackendClient::OnOpenAppStoreURLClicked() {
    const Engine::DeviceFacts& device = Engine::Device::facts();
    if (device.isEditor)
        return;
    const auto& settings = configuration();
    // Any platform other than IPhonePlayer gets the Android page.
    const std::string& page = device.platform == Engine::RuntimePlatform::IPhonePlayer
                                  ? settings->iosStorePageUrl
                                  : settings->androidStorePageUrl;
    if (page.empty()) {
        Moorfield::Core::Debug::LogError(
            "[Backend] The backend settings name no store page for this platform.");
        return;
    }
    Engine::Application::OpenURL(page);
}

void BackendClient::AbandonRequests() {
    // The table is emptied before any callback runs. A request started from an onError below goes
    // into the new table and is not stopped in this round, and a late completion of an abandoned
    // one finds no id in Finish.
    auto abandoned = std::move(inFlight_);
    // A moved-from map has no guaranteed content, so it is cleared explicitly.
    inFlight_.clear();
    const auto alive = lifetime_.Watch();
    for (auto& [id, entry] : abandoned) {
        entry.request->Dispose();
        // If one of these actions destroys the client, the remaining requests are still disposed
        // of, but their callers are not called.
        if (alive && entry.onError)
            entry.onError(BackendError(Key::WWW, "the request was stopped before it completed"));
    }
}

// ---- endpoints ---------------------------------------------------------------------

const std::shared_ptr<BackendServiceCallConfiguration>& BackendClient::configuration() const {
    // A configuration given to the constructor is used as it is; without one, the main
    // configuration is fetched at first use and kept.
    if (!configuration_)
        configuration_ = BackendServiceCallConfiguration::main();
    return configuration_;
}

// Takes the name of a settings field, not an address: the settings hold the route that belongs to
// it, and UrlOf later joins that to the root.
const std::string& BackendClient::RouteOf(const std::string& field) const {
    return configuration()->Route(field);
}

// The caller's action comes first, then the auxiliary handlers. The watch is tested in between
// because the action may have destroyed the client. The handlers run even when no action was
// given.
BackendServiceCallManager::ReplyAction BackendClient::ThenAux(ReplyAction onReply) {
    return [this, onReply = std::move(onReply), alive = lifetime_.Watch()](const Engine::Json& reply) {
        if (onReply)
            onReply(reply);
        if (alive)
            HandleAuxiliaryData(reply);
    };
}

// The reverse order: auxiliary data is in place before the caller hears the reply. The caller's
// action belongs to the closure and needs no member, so it runs even if a handler destroyed the
// client.
BackendServiceCallManager::ReplyAction BackendClient::AuxThen(ReplyAction onReply) {
    return [this, onReply = std::move(onReply), alive = lifetime_.Watch()](const Engine::Json& reply) {
        if (alive)
            HandleAuxiliaryData(reply);
        if (onReply)
            onReply(reply);
    };
}

void BackendClient::GetFeatureSettings(ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("getFeatureSettings"), GenerateDefaultUserAuthenticationData(), {},
                        ThenAux(std::move(onReply)), std::move(onError));
}

// The reply goes straight to the caller, without the auxiliary step.
void BackendClient::GetUnixTimeStamp(ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("getUnixServerTime"), GenerateDefaultUserAuthenticationData(), {},
                        std::move(onReply), std::move(onError));
}

void BackendClient::GetServerTime(const std::string& playerId, ReplyAction onReply, ErrorAction onError) {
    // AuxThen, so handlers have applied the data that came along before the caller acts on the
    // time.
    MakeUserServiceCallRoutine(RouteOf("getServerTimeRoute"), playerId, "", {}, AuxThen(std::move(onReply)),
                               std::move(onError));
}

void BackendClient::GetServerMetadata(ReplyAction onReply, ErrorAction onError) {
    MakeServiceCall(RouteOf("getServerMetadata"), GetPlatform(), {}, ThenAux(std::move(onReply)),
                    std::move(onError));
}

void BackendClient::GetUserSeasonIndex(ReplyAction onReply, ErrorAction onError) {
    // Connector id and platform come from the same store flag, so the server gets a matching pair.
    MakeLightUserServiceCall(RouteOf("getUserSeason"), GetConnectorID(), GetAdvertisingID(), GetPlatform(),
                             {}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCallRoutine(RouteOf("getAssetVersionRoute"), playerId, "", {}, ThenAux(std::move(onReply)),
                               std::move(onError));
}

void BackendClient::LoadUserData(const UserAuthenticationData& identity, Fields fields, ReplyAction onReply,
                                 ErrorAction onError) {
    // The identity is the caller's choice and not generated here, so data can be loaded for an
    // identity other than the present default. No auxiliary step is added.
    MakeUserServiceCall(configuration()->loadUserDataRoute(), identity, std::move(fields), std::move(onReply),
                        std::move(onError));
}

void BackendClient::SaveUserData(const UserAuthenticationData& identity, Fields fields, ReplyAction onReply,
                                 ErrorAction onError) {
    // The flag is read but not cleared here, so each save carries the "completed" mark until
    // ConsumeRewards succeeds.
    if (sendServerOverrideOnNextSave_) {
        // Fails if the caller's fields already hold "backendDataOverride"; the save is then
        // reported as an error and not sent.
        try {
            AddField(fields, "backendDataOverride", "completed");
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError(std::string("[Backend] The save cannot be built: ") + e.what());
            onError(BackendError(Key::UNKNOWN, e.what()));
            return;
        }
    }
    MakeUserServiceCall(configuration()->saveUserDataRoute(), identity, std::move(fields), std::move(onReply),
                        std::move(onError));
}

void BackendClient::GameServicesCall(const std::string& routeName, const std::string& gameServiceId,
                                     const std::string& platformId, ReplyAction onReply,
                                     ErrorAction onError) {
    // The ids are those the caller passes, not those of the store, so an account can be asked
    // about before the store uses it. The two empty texts are the advertising id, sent empty, and
    // the platform, which becomes "android".
    MakeLightUserServiceCall(RouteOf(routeName), platformId, "", "",
                             {{"gameServiceName", kGameServiceName}, {"gameServiceId", gameServiceId}},
                             ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetGameServiceDetails(const std::string& gameServiceId, const std::string& platformId,
                                          ReplyAction onReply, ErrorAction onError) {
    GameServicesCall("getGameServiceDetails", gameServiceId, platformId, std::move(onReply),
                     std::move(onError));
}

void BackendClient::AddGameServicesID(const std::string& gameServiceId, const std::string& platformId,
                                      ReplyAction onReply, ErrorAction onError) {
    GameServicesCall("addGameServicesID", gameServiceId, platformId, std::move(onReply), std::move(onError));
}

void BackendClient::RemoveGameServicesID(const std::string& gameServiceId, const std::string& platformId,
                                         ReplyAction onReply, ErrorAction onError) {
    GameServicesCall("removeGameServicesID", gameServiceId, platformId, std::move(onReply),
                     std::move(onError));
}

void BackendClient::UpdateGameServiceIDUser(const std::string& gameServiceId, const std::string& platformId,
                                            ReplyAction onReply, ErrorAction onError) {
    GameServicesCall("updateGameServiceIdUser", gameServiceId, platformId, std::move(onReply),
                     std::move(onError));
}

void BackendClient::RequestAccountDeletion(ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("requestAccountDeletion"), GenerateDefaultUserAuthenticationData(), {},
                        std::move(onReply), std::move(onError));
}

void BackendClient::RequestAccountDeletionStatus(ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("requestAccountDeletionStatus"), GenerateDefaultUserAuthenticationData(), {},
                        std::move(onReply), std::move(onError));
}

void BackendClient::GetFriendsList(const std::string& platformId, const std::vector<std::string>& friendIds,
                                   ReplyAction onReply, ErrorAction onError) {
    // The list travels as one field in array form, with the ids written as they stand: 12 and 34
    // give "[12,34]", and no friends give "[]".
    std::string list = "[";
    for (size_t i = 0; i < friendIds.size(); ++i)
        list += (i ? "," : "") + friendIds[i];
    list += "]";
    MakeUserServiceCallRoutine(RouteOf("getFriendsListRoute"), platformId, "", {{"friendList", list}},
                               ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::ConsumeRewards(const std::string& tapjoyIds, ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(
        RouteOf("updateConsumedRewards"), GenerateDefaultUserAuthenticationData(), {{"tapjoyIds", tapjoyIds}},
        [this, onReply = std::move(onReply), alive = lifetime_.Watch()](const Engine::Json& reply) {
            // Cleared only by a successful reply; after an error, saves go on carrying the mark.
            // It happens before onReply, so a save started there is already without it.
            if (alive)
                sendServerOverrideOnNextSave_ = false;
            if (onReply)
                onReply(reply);
        },
        std::move(onError));
}

// ---- the rest of the catalogue -----------------------------------------------------

void BackendClient::GetEventData(const std::string& platformId, ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCallRoutine(RouteOf("getEventDataRoute"), platformId, "", {}, ThenAux(std::move(onReply)),
                               std::move(onError));
}

void BackendClient::GetEventTeaserData(const std::string& platformId, ReplyAction onReply,
                                       ErrorAction onError) {
    MakeUserServiceCallRoutine(RouteOf("getEventTeaserRoute"), platformId, "", {},
                               ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetOfferWallMapScreenEntranceData(const std::string& platformId, ReplyAction onReply,
                                                      ErrorAction onError) {
    MakeUserServiceCallRoutine(RouteOf("getOfferWallMapScreenRoute"), platformId, "", {},
                               ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetSeasonPass(ReplyAction onReply, ErrorAction onError) {
    // Uses the connector id, so the request follows the store's choice of identity although this
    // sender adds no session key.
    MakeUserServiceCallRoutine(RouteOf("getSeasonPassConfig"), GetConnectorID(), GetAdvertisingID(), {},
                               ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetSeasonPassById(const std::string& seasonPassId, ReplyAction onReply,
                                      ErrorAction onError) {
    MakeUserServiceCallRoutine(RouteOf("getSeasonPassByIdConfig"), GetConnectorID(), GetAdvertisingID(),
                               {{"seasonPassId", seasonPassId}}, ThenAux(std::move(onReply)),
                               std::move(onError));
}

void BackendClient::GetLTERewards(const std::string& eventId, ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("getLTERewardsRoute"), GenerateDefaultUserAuthenticationData(),
                        {{"eventId", eventId}}, std::move(onReply), std::move(onError));
}

void BackendClient::GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply,
                                          ErrorAction onError) {
    // The event id is copied into the closure, since the parameter is a reference that may be gone
    // when the reply comes. It is handed back with the reply so that the caller knows which event
    // the list belongs to.
    MakeUserServiceCall(RouteOf("getEventMilestoneList"), GenerateDefaultUserAuthenticationData(),
                        {{"eventId", eventId}},
                        ThenAux([onReply = std::move(onReply), eventId](const Engine::Json& reply) {
                            if (onReply)
                                onReply(reply, eventId);
                        }),
                        std::move(onError));
}

// Writes a number as culture-independent text for a form field. Not a number and the infinities
// are handled first, because to_chars would spell them "nan" and "inf".
std::string BackendClient::FormatDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a format, to_chars picks the shorter of plain and exponent form that still reads
    // back as the same value: 10000 stays "10000", while 100000 becomes "1e+05". The longest such
    // text fits well within 64 bytes.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "0";
    std::string text(buffer, end);
    // The exponent as the "en-US" general form writes it: "E", a sign and at least two digits.
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        // Skips the "e" and the sign that to_chars writes after it. For "1e+05", e is 1, the
        // digits are "05" and the result is "1E+05"; for "1.5e+300", e is 3 and the result is
        // "1.5E+300".
        std::string digits = text.substr(e + 2);
        if (digits.size() < 2)
            digits = "0" + digits;
        text = text.substr(0, e) + "E" + text[e + 1] + digits;
    }
    return text;
}

void BackendClient::UpdateLeaderboardData(const EventSummary& summary, ReplyAction onReply,
                                          ErrorAction onError) {
    // Doubles go through FormatDouble because std::to_string would cut them to six decimals,
    // turning 0.0000001 into "0.000000". The two times are tick counts and are written as whole
    // numbers.
    MakeUserServiceCall(RouteOf("updateLeaderboardDataRoute"), GenerateDefaultUserAuthenticationData(),
                        {{"eventId", summary.eventId},
                         {"cashPerSecond", FormatDouble(summary.cashPerSecond)},
                         {"lifeTimeCashEarned", FormatDouble(summary.lifeTimeCashEarned)},
                         {"adBonusValue", FormatDouble(summary.adBonusValue)},
                         {"adBonusEndTime", std::to_string(summary.adBonusEndTimeTicks)},
                         {"updatedAt", std::to_string(summary.updatedAtTicks)}},
                        ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetGlobalLeaderboard(ReplyAction onReply, ErrorAction onError) {
    MakeLightUserServiceCall(RouteOf("getNonFriendsLeaderboardRoute"), GetConnectorID(), GetAdvertisingID(),
                             GetPlatform(), {}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetLatestGlobalLeaderboard(ReplyAction onReply, ErrorAction onError) {
    MakeLightUserServiceCall(RouteOf("getLatestLeaderboardRoute"), GetConnectorID(), GetAdvertisingID(),
                             GetPlatform(), {}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetEndOfEventLeaderboard(const std::string& eventId, ReplyAction onReply,
                                             ErrorAction onError) {
    MakeUserServiceCall(RouteOf("getEndOfEventLeaderboardRoute"), GenerateDefaultUserAuthenticationData(),
                        {{"eventId", eventId}}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetUsername(ReplyAction onReply, ErrorAction onError) {
    MakeLightUserServiceCall(RouteOf("getUsername"), GetConnectorID(), GetAdvertisingID(), GetPlatform(), {},
                             ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetGlobalPromo(ReplyAction onReply, ErrorAction onError) {
    MakeLightUserServiceCall(RouteOf("getGlobalPromoRoute"), GetConnectorID(), GetAdvertisingID(),
                             GetPlatform(), {}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetSeasonPromo(const std::string& contentId, int32_t seasonIndex, ReplyAction onReply,
                                   ErrorAction onError) {
    // Form fields are texts, so the index is written in decimal: season 3 is sent as "3".
    MakeUserServiceCall(RouteOf("getSeasonPromoRoute"), GenerateDefaultUserAuthenticationData(),
                        {{"contentId", contentId}, {"seasonIndex", std::to_string(seasonIndex)}},
                        std::move(onReply), std::move(onError));
}

void BackendClient::GetRemoteStoreProductSettings(ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("getRemoteStoreProductSettings"), GenerateDefaultUserAuthenticationData(), {},
                        ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::GetNews(ReplyAction onReply, ErrorAction onError) {
    MakeServiceCall(RouteOf("getNews"), GetPlatform(), {}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::VerifyReceipt(int32_t level, const std::string& transactionId, const std::string& sku,
                                  const std::string& productId, const std::string& receipt,
                                  const std::string& payloadJson, ReplyAction onReply, ErrorAction onError) {
    // The receipt and the payload are passed on as text and are not parsed here. The reply goes to
    // the caller alone.
    MakeUserServiceCall(RouteOf("verifyReceiptRoute"), GenerateDefaultUserAuthenticationData(),
                        {{"receipt", receipt},
                         {"sku", sku},
                         {"productIdentifier", productId},
                         {"transactionIdentifier", transactionId},
                         {"payload", payloadJson},
                         {"level", std::to_string(level)}},
                        std::move(onReply), std::move(onError));
}

void BackendClient::GetUserRepeaterDetails(ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("getUserRepeaterDetails"), GenerateDefaultUserAuthenticationData(), {},
                        std::move(onReply), std::move(onError));
}

void BackendClient::RegisterPushToken(const std::string& token, ReplyAction onReply, ErrorAction onError) {
    MakeUserServiceCall(RouteOf("registerPushToken"), GenerateDefaultUserAuthenticationData(),
                        {{"pushToken", token}}, ThenAux(std::move(onReply)), std::move(onError));
}

void BackendClient::ConsumeDeeplinkReward(const std::string& offerId, ReplyAction onReply,
                                          ErrorAction onError) {
    // Always sends the device's player id, even when the store loads by the game-services id;
    // GetConnectorID would switch. The advertising id is empty, and the empty platform becomes
    // "android".
    MakeLightUserServiceCall(RouteOf("getDeeplinkReward"),
                             Moorfield::Services::PlayerID::PlayerID::GetPlayerID(), "", "",
                             {{"offerId", offerId}}, std::move(onReply), std::move(onError));
}

void BackendClient::SaveSwrveIdentification(const std::string& engagementUserId, ReplyAction onReply,
                                            ErrorAction onError) {
    MakeUserServiceCall(RouteOf("saveSwrveIdentification"), GenerateDefaultUserAuthenticationData(),
                        {{"swrveId", engagementUserId}}, std::move(onReply), std::move(onError));
}

// ---- the awaited calls of the web shop ------------------------------------------

Engine::Async<Engine::Json> BackendClient::AwaitUserCall(std::string route, Fields fields,
                                                         Engine::CancellationToken token,
                                                         bool errorAsBackendException) {
    // A token that can never be cancelled is replaced by the exit token, so the wait below ends at
    // the latest when the application quits.
    if (!token.CanBeCanceled())
        token = Engine::ApplicationExitToken();
    // Checked before the request is made, so a caller that has already cancelled sends nothing.
    token.ThrowIfCancellationRequested();
    // The outcome outlives both this wait (a cancelled caller) and the client.
    auto outcome = std::make_shared<AwaitedReply>();
    auto alive = lifetime_.Watch();
    MakeUserServiceCall(
        route, GenerateDefaultUserAuthenticationData(), std::move(fields),
        [this, outcome, alive](const Engine::Json& reply) {
            // Copied, because the reply is just lent for the length of this call, and stored
            // before the handlers run, so the waiter gets its result even if one of them destroys
            // the client.
            outcome->reply = reply;
            outcome->done = true;
            if (alive)
                HandleAuxiliaryData(reply);
        },
        [outcome](const BackendError& error) {
            outcome->error = error;
            outcome->done = true;
        });
    // The client going away completes nothing more: its requests are dropped.
    // Raw pointers into this frame: a closure temporary holding shared state is
    // released twice by the compiler we build with.
    AwaitedReply* waitedFor = outcome.get();
    const Engine::LifetimeWatch* client = &alive;
    // Ends on a reply, an error, the loss of the client or a cancelled token.
    co_await Engine::WaitUntil(
        [waitedFor, client] {
            // Tests `done` first so that a result which arrived just before the client went away
            // is kept and not replaced by this error.
            if (!waitedFor->done && !*client) {
                waitedFor->error = BackendError(Key::WWW, "the backend client went away");
                waitedFor->done = true;
            }
            return waitedFor->done;
        },
        token);
    // The presence of a reply decides, not the error field.
    if (!outcome->reply) {
        // A BackendException keeps the error for callers that treat its types differently; the
        // plain runtime_error carries just the message.
        if (errorAsBackendException)
            throw BackendException(outcome->error);
        throw std::runtime_error(BackendException(outcome->error).what());
    }
    co_return std::move(*outcome->reply);
}

Engine::Async<Engine::Json> BackendClient::FetchParityTableByOfferSource(std::string offerSource,
                                                                         Engine::CancellationToken token) {
    // Refused before anything is sent.
    if (offerSource.empty())
        throw std::invalid_argument("#Backend# Can't fetch the parity table with empty offer source");
    Fields fields;
    fields.emplace_back("offerSource", std::move(offerSource));
    // The false asks for failures as plain runtime errors, so callers of this method see a message
    // and no backend error type.
    co_return co_await AwaitUserCall(configuration()->GetProductOfferList, std::move(fields),
                                     std::move(token), false);
}

Engine::Async<std::string> BackendClient::GetXsollaAccessToken(Engine::CancellationToken token) {
    // The true lets a backend failure through as BackendException, while a reply without a token
    // is a runtime_error; callers can tell the two apart.
    const Engine::Json reply =
        co_await AwaitUserCall(configuration()->XsollaLogin, Fields(), std::move(token), true);
    const Engine::Json* tokenText = Engine::JsonMember(reply, "token");
    // Requires a text member; an empty text would still be returned as the token.
    if (!tokenText || !tokenText->is_string())
        throw std::runtime_error("#Backend# The web-shop login reply has no token");
    co_return tokenText->get<std::string>();
}
