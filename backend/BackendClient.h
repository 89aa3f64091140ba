#pragma once
// BackendClient: the game's client of its own backend, installed as the
// BackendServiceCallManager. Each endpoint turns its arguments into text
// fields; a sender adds the player's identity and the common fields, signs the
// form (BackendWire) and posts it to the route's address with the route's time
// policy; the finished request is read (BackendReplies) and exactly one of the
// caller's two actions runs, except for a forced update or an invalid session,
// which the client answers itself through its hooks.
//
// A request that cannot be built (a field the sender adds is already there, no
// usable root address) calls its error action once with UNKNOWN and sends
// nothing. The signing secret is never logged.
//
// Route times come from the "services" metadata of any reply that dispatches
// its auxiliary keys; before it a route uses the core configuration's policy,
// or the settings asset's.
//
// Threading: endpoints may be called from any thread; a call off the main thread
// waits until the main thread has sent it (once the runtime has quit, it fails
// at once with WWW instead, on the calling thread). Actions, hooks, auxiliary
// handlers and the maintenance listeners run on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/BackendServiceCallManager.h"
#include "backend/BackendReplies.h"
#include "backend/BackendWire.h"
#include "backend/ports/WebShopBackendCalls.h"
#include "data/records/BackendServiceCallTimeTuple.h"
#include "engine/Lifetime.h"
#include "save/GenericStore.h"

namespace Moorfield::Core {
class QelWebRequest;
}

class BackendServiceCallConfiguration;

// The identity a full user call sends.
class UserAuthenticationData {
public:
    std::string gameServiceName, gameServiceId, adId, platform, platformId, cachedUid;
    std::string ToString() const;
};

class BackendClient final : public BackendServiceCallManager, public WebShopBackendCalls {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // What the client needs of the game above it; the boot installs them.
    struct Hooks {
        // The first VERSION_OUT_OF_DATE reply of the run: ask for the update
        // (its button opens OnOpenAppStoreURLClicked). The request's caller, and
        // every later refused caller, then hears the error.
        std::function<void()> forcedUpdate;
        // An INVALID_SESSION_KEY reply: block saving and offer a reload.
        std::function<void()> invalidSession;
        // The application's version text ("clientVersion").
        std::function<std::string()> clientVersion;
    };

    struct ServiceCallTimes {
        int32_t maxRetries = 0;
        float timeoutSeconds = 1.0f;
        float secondsBetweenRetries = 0;
    };

    // The settings asset (null: BackendServiceCallConfiguration::main(), read at the first request).
    explicit BackendClient(std::shared_ptr<BackendServiceCallConfiguration> configuration = nullptr);
    ~BackendClient() override;
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Opens this game's page in the platform's app store (the settings' page
    // for the device's platform; nothing in the editor or without one).
    void OnOpenAppStoreURLClicked();
    // Whether the backend has refused this version (the forced update was asked for).
    bool versionOutOfDate() const { return versionOutOfDate_; }
    // Replaces the secret the requests are signed with (tests sign with their own).
    void SetSecretForTests(std::string secret) { secretOverride_ = std::move(secret); }
    // The form platform the values are pre-encoded for (the build's: Android).
    void SetFormPlatform(Backend::FormPlatform platform) { formPlatform_ = platform; }

    // ---- the port ---------------------------------------------------------------
    void AddAuxiliaryDataHandler(const std::string& key, AuxiliaryDataHandler handler) override;
    void RemoveAuxiliaryDataHandler(const std::string& key) override;
    void GetFeatureSettings(ReplyAction onReply, ErrorAction onError) override;
    void GetUnixTimeStamp(ReplyAction onReply, ErrorAction onError) override;
    void GetServerTime(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override;
    void GetServerMetadata(ReplyAction onReply, ErrorAction onError) override;
    void GetUserSeasonIndex(ReplyAction onReply, ErrorAction onError) override;
    void GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override;

    // ---- the remote save and account routes -------------------------------------
    void LoadUserData(const UserAuthenticationData& identity, Fields fields, ReplyAction onReply,
                      ErrorAction onError);
    void SaveUserData(const UserAuthenticationData& identity, Fields fields, ReplyAction onReply,
                      ErrorAction onError);
    void GetGameServiceDetails(const std::string& gameServiceId, const std::string& platformId,
                               ReplyAction onReply, ErrorAction onError);
    void AddGameServicesID(const std::string& gameServiceId, const std::string& platformId,
                           ReplyAction onReply, ErrorAction onError);
    void RemoveGameServicesID(const std::string& gameServiceId, const std::string& platformId,
                              ReplyAction onReply, ErrorAction onError);
    void UpdateGameServiceIDUser(const std::string& gameServiceId, const std::string& platformId,
                                 ReplyAction onReply, ErrorAction onError);
    void RequestAccountDeletion(ReplyAction onReply, ErrorAction onError);
    void RequestAccountDeletionStatus(ReplyAction onReply, ErrorAction onError);
    void GetFriendsList(const std::string& platformId, const std::vector<std::string>& friendIds,
                        ReplyAction onReply, ErrorAction onError);
    void ConsumeRewards(const std::string& tapjoyIds, ReplyAction onReply, ErrorAction onError);

    // ---- the rest of the catalogue (callers in later subsystems) ------------------
    void GetEventData(const std::string& platformId, ReplyAction onReply, ErrorAction onError);
    void GetEventTeaserData(const std::string& platformId, ReplyAction onReply, ErrorAction onError);
    void GetOfferWallMapScreenEntranceData(const std::string& platformId, ReplyAction onReply,
                                           ErrorAction onError);
    void GetSeasonPass(ReplyAction onReply, ErrorAction onError);
    void GetSeasonPassById(const std::string& seasonPassId, ReplyAction onReply, ErrorAction onError);
    void GetLTERewards(const std::string& eventId, ReplyAction onReply, ErrorAction onError);
    using MilestoneAction = std::function<void(const Engine::Json& reply, const std::string& eventId)>;
    void GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply, ErrorAction onError);
    // The event's leaderboard upload; the two times are written as tick counts.
    struct EventSummary {
        std::string eventId;
        double cashPerSecond = 0, lifeTimeCashEarned = 0, adBonusValue = 0;
        int64_t adBonusEndTimeTicks = 0, updatedAtTicks = 0;
    };
    void UpdateLeaderboardData(const EventSummary& summary, ReplyAction onReply, ErrorAction onError);
    void GetGlobalLeaderboard(ReplyAction onReply, ErrorAction onError);
    void GetLatestGlobalLeaderboard(ReplyAction onReply, ErrorAction onError);
    void GetEndOfEventLeaderboard(const std::string& eventId, ReplyAction onReply, ErrorAction onError);
    void GetUsername(ReplyAction onReply, ErrorAction onError);
    void GetGlobalPromo(ReplyAction onReply, ErrorAction onError);
    void GetSeasonPromo(const std::string& contentId, int32_t seasonIndex, ReplyAction onReply,
                        ErrorAction onError);
    // The two below take a missing reply action.
    void GetRemoteStoreProductSettings(ReplyAction onReply, ErrorAction onError);
    void GetNews(ReplyAction onReply, ErrorAction onError);
    void VerifyReceipt(int32_t level, const std::string& transactionId, const std::string& sku,
                       const std::string& productId, const std::string& receipt,
                       const std::string& payloadJson, ReplyAction onReply, ErrorAction onError);
    void GetUserRepeaterDetails(ReplyAction onReply, ErrorAction onError);
    // Registers the device's push token for the signed-in account ("registerPushToken").
    void RegisterPushToken(const std::string& token, ReplyAction onReply, ErrorAction onError);
    void ConsumeDeeplinkReward(const std::string& offerId, ReplyAction onReply, ErrorAction onError);
    void SaveSwrveIdentification(const std::string& engagementUserId, ReplyAction onReply,
                                 ErrorAction onError);

    // ---- the awaited calls of the web shop (WebShopBackendCalls) ------------------
    // Full user calls; a success hands its reply on and then dispatches its
    // auxiliary keys. A client destroyed during the wait fails it with WWW.
    Engine::Async<Engine::Json> FetchParityTableByOfferSource(std::string offerSource,
                                                              Engine::CancellationToken token) override;
    Engine::Async<std::string> GetXsollaAccessToken(Engine::CancellationToken token) override;
    // A double in the general "en-US" form: the shortest text that reads back the same.
    static std::string FormatDouble(double value);

    // ---- senders ----------------------------------------------------------------
    // The full user call: the identity's fields and the session key.
    void MakeUserServiceCall(const std::string& route, const UserAuthenticationData& identity, Fields fields,
                             ReplyAction onReply, ErrorAction onError);
    // The light user call: platform id, advertising id and the session key.
    void MakeLightUserServiceCall(const std::string& route, const std::string& platformId,
                                  const std::string& adId, const std::string& platform, Fields fields,
                                  ReplyAction onReply, ErrorAction onError);
    // The routine user call: platform id and advertising id, no session key.
    void MakeUserServiceCallRoutine(const std::string& route, const std::string& platformId,
                                    const std::string& adId, Fields fields, ReplyAction onReply,
                                    ErrorAction onError);
    // No identity at all.
    void MakeServiceCall(const std::string& route, const std::string& platform, Fields fields,
                         ReplyAction onReply, ErrorAction onError);

    // ---- identity ---------------------------------------------------------------
    // The save store whose identity and session the requests carry (null: the
    // process-wide one). Tests give each their own.
    static void UseStore(Moorfield::GenericStore::GenericStore* store);
    static Moorfield::GenericStore::GenericStore& store();
    static UserAuthenticationData GenerateDefaultUserAuthenticationData();
    static std::string GetPlatform();
    static std::string GetConnectorID();
    static std::string GetAdvertisingID();

    // ---- replies ----------------------------------------------------------------
    // Hands each registered key of the reply to its handler, in registration order.
    void HandleAuxiliaryData(const Engine::Json& reply);
    // The "services" handler: adds the routes' times.
    void OnServiceDataReceived(const Engine::Json& value);
    ServiceCallTimes GetServiceCallTimes(const std::string& route) const;

    bool IsInMaintenanceMode() const { return isInMaintenanceMode_; }
    // Called with the new state when it changes; returns an id for Unsubscribe.
    int SubscribeMaintenanceModeChanged(std::function<void(bool)> listener);
    void UnsubscribeMaintenanceModeChanged(int id);
    void UpdateMaintenanceMode(BackendError::BackendErrorTypeKey type);

    bool sendServerOverrideOnNextSave() const { return sendServerOverrideOnNextSave_; }
    void SendServerOverrideOnNextSave(bool value) { sendServerOverrideOnNextSave_ = value; }

    const std::shared_ptr<BackendServiceCallConfiguration>& configuration() const;
    // Every request goes to this root instead of the settings' one (the program's --backend).
    void SetRootOverride(std::string root) { rootOverride_ = std::move(root); }
    // Whether the last completed request reached the backend (it answered, even
    // with an error); false before any request has completed.
    bool lastRequestReachedServer() const { return lastRequestReachedServer_; }
    // Ends every request still under way with WWW, on the main thread: the
    // runtime has stopped and will complete none of them (the program's quit).
    void AbandonRequests();
    // Requests sent and not yet completed.
    size_t requestsInFlight() const { return inFlight_.size(); }

private:
    enum class Identity { None, Full, Light, Routine };
    struct Call {
        std::string route;
        Fields fields;
        std::string platform;
        ReplyAction onReply;
        ErrorAction onError;
    };

    void Send(Call call);
    void SendOnMainThread(Call call);
    // The route's address under the root in use, resolved once per root.
    std::string UrlOf(const std::string& route);
    // The signer of the secret in use, its key prepared once per secret.
    Backend::FormSigner& Signer();
    void Finish(uint64_t id, const Backend::FinishedRequest& finished, const ReplyAction& onReply,
                const ErrorAction& onError);
    void SetMaintenance(bool state);
    ReplyAction ThenAux(ReplyAction onReply);
    // The game-services routes: the light identity, the service's name and the player's id on it.
    void GameServicesCall(const std::string& routeName, const std::string& gameServiceId,
                          const std::string& platformId, ReplyAction onReply, ErrorAction onError);
    ReplyAction AuxThen(ReplyAction onReply);
    const std::string& RouteOf(const std::string& field) const;
    // One full user call awaited: the reply, or the backend's error.
    struct AwaitedReply {
        bool done = false;
        std::optional<Engine::Json> reply;
        BackendError error;
    };
    Engine::Async<Engine::Json> AwaitUserCall(std::string route, Fields fields,
                                              Engine::CancellationToken token, bool errorAsBackendException);

    mutable std::shared_ptr<BackendServiceCallConfiguration> configuration_;
    std::optional<std::string> rootOverride_;
    bool versionOutOfDate_ = false;
    Hooks hooks_;
    std::optional<std::string> secretOverride_;
    Backend::FormPlatform formPlatform_ = Backend::FormPlatform::Android;
    std::vector<std::pair<std::string, AuxiliaryDataHandler>> handlers_;
    std::map<std::string, BackendServiceCallTimeTuple> serviceCallTimes_;
    bool isInMaintenanceMode_ = false;
    bool lastRequestReachedServer_ = false;
    std::vector<std::pair<int, std::function<void(bool)>>> maintenanceListeners_;
    int nextListenerId_ = 1;
    std::atomic<bool> sendServerOverrideOnNextSave_{false};
    struct InFlight {
        std::shared_ptr<Moorfield::Core::QelWebRequest> request;
        ErrorAction onError;
    };
    std::map<uint64_t, InFlight> inFlight_;
    // The addresses of the routes sent to, under resolvedRoot_ (main thread).
    std::string resolvedRoot_;
    std::map<std::string, std::string> resolvedUrls_;
    std::unique_ptr<Backend::FormSigner> signer_;
    uint64_t nextRequestId_ = 1;
    Engine::Lifetime lifetime_;
};
