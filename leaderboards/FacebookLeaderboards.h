/*
 * Declares the players, providers and services that carry friends from a server record to a board.
 * A record and a social profile make up a player; a provider delivers a list of players and names
 * the active one; a service builds the provider. The friends classes are the base of the chain:
 * the event and results providers each hold a friends provider, and their services obtain it from
 * the friends service. All player kinds share one abstract type, so the same comparison and filter
 * code handles friends and the player alike.
 */
#pragma once
// The friends' boards: every friend who plays the game, by season (the
// friends board); the friends with progress in the player's current event, by
// projected progress (the event board); and, after the event, those friends
// beside the player's own final result (the results board).
//
// Which friends play is learned from our server: the friends' app-scoped ids
// go to its friends route, whose reply carries each known friend's season and
// saved event summary. A friend is known by their app-scoped id (never by
// their name, which two people may share).
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/FacebookRecords.h"
#include "leaderboards/GlobalResultsLeaderboardService.h"

class EventSummaryState;

namespace Leaderboards {

// One friend's game record from the server; the all-zero value is no record.
class GameFacebookLeadeboardUserData {
public:
    // Its season is 0, which GenerateFacebookPlayers would accept as a real season; a record
    // without a season must carry a negative one.
    GameFacebookLeadeboardUserData() = default;
    // The flag is computed from the member because the parameter has been moved from by then.
    // Members are initialised in declaration order, so _eventSummaryState must stay declared above
    // _hasEventData. A null summary is accepted and leaves the flag false.
    GameFacebookLeadeboardUserData(std::shared_ptr<EventSummaryState> summary, int32_t seasonIndex,
                                   std::string appId)
        : _eventSummaryState(std::move(summary)),
          _seasonIndex(seasonIndex),
          _appId(std::move(appId)),
          _hasEventData(_eventSummaryState != nullptr) {}
    GameFacebookLeadeboardUserData(int32_t seasonIndex, std::string appId)
        : _seasonIndex(seasonIndex), _appId(std::move(appId)) {}

    const std::shared_ptr<EventSummaryState>& eventSummaryState() const { return _eventSummaryState; }
    int32_t seasonIndex() const { return _seasonIndex; }
    const std::string& appId() const { return _appId; }
    bool HasEventData() const { return _hasEventData; }
    // Summaries are compared by pointer, not by content: two records parsed from the same data are
    // unequal if each has its own summary object.
    bool operator==(const GameFacebookLeadeboardUserData& other) const {
        return _eventSummaryState == other._eventSummaryState && _seasonIndex == other._seasonIndex &&
               _appId == other._appId && _hasEventData == other._hasEventData;
    }

private:
    std::shared_ptr<EventSummaryState> _eventSummaryState;
    int32_t _seasonIndex = 0;
    std::string _appId;
    bool _hasEventData = false;
};

// Combines the fixed profile with event figures derived from eventSummaryState(). A subclass has
// to supply only the season and the summary, and may return null for the latter.
class AbstractFacebookPlayer : public AbstractPlayer {
public:
    explicit AbstractFacebookPlayer(FacebookProfileData profile) : _profileData(std::move(profile)) {}

    // The app id serves as the name, so that players are told apart by id; the readable name is
    // displayName(), which need not be unique.
    std::optional<std::string> name() const override { return _profileData.appId; }
    std::string displayName() const override { return _profileData.name; }
    double lifeTimeCashEarned() const override;
    double cashPerSecond() const override;
    Engine::DateTime updated() const override;
    Engine::DateTime adBonusEndTime() const override;
    double adBonusValue() const override;
    Engine::DateTime eventEndDate() const override;
    virtual int32_t seasonIndex() const = 0;
    virtual std::shared_ptr<EventSummaryState> eventSummaryState() const = 0;

    const std::string& pictureUrl() const { return _profileData.pictureUrl; }
    const std::string& appId() const { return _profileData.appId; }
    const FacebookProfileData& profileData() const { return _profileData; }

private:
    FacebookProfileData _profileData;
};

// A friend as the server last described them: record and profile are held by value and do not
// change after construction.
class FacebookPlayer : public AbstractFacebookPlayer {
public:
    FacebookPlayer(GameFacebookLeadeboardUserData record, FacebookProfileData profile)
        : AbstractFacebookPlayer(std::move(profile)), _gameFacebookLeaderboardUserData(std::move(record)) {}
    int32_t seasonIndex() const override { return _gameFacebookLeaderboardUserData.seasonIndex(); }
    std::shared_ptr<EventSummaryState> eventSummaryState() const override {
        return _gameFacebookLeaderboardUserData.eventSummaryState();
    }

private:
    GameFacebookLeadeboardUserData _gameFacebookLeaderboardUserData;
};

// The player themselves among the friends. Season and summary come from the user's record at the
// time of each call and not from a server reply.
class ActiveFacebookPlayer : public AbstractFacebookPlayer {
public:
    ActiveFacebookPlayer(std::shared_ptr<UserData> userData, FacebookProfileData profile)
        : AbstractFacebookPlayer(std::move(profile)), _userData(std::move(userData)) {}
    int32_t seasonIndex() const override;
    std::shared_ptr<EventSummaryState> eventSummaryState() const override;

private:
    // May be null, in which case the season is 0 and there is no summary.
    std::shared_ptr<UserData> _userData;
};

// The player on the friends' results board: "Me" with the final global result.
class FacebookResultPlayer : public AbstractFacebookPlayer {
public:
    // The base takes its copy of the profile before facebook is moved into the member, since bases
    // are initialised first. facebook may be null and gives an empty profile; result must not be
    // null, because the getters below dereference it unchecked.
    FacebookResultPlayer(std::shared_ptr<GlobalResultPlayer> result,
                         std::shared_ptr<ActiveFacebookPlayer> facebook)
        : AbstractFacebookPlayer(facebook ? facebook->profileData() : FacebookProfileData()),
          _activeGlobalPlayer(std::move(result)),
          _activeFacebookPlayer(std::move(facebook)) {}

    // The global player's name, not the app id. appId() is not virtual and still returns the id
    // from the profile, so the two differ for this player.
    std::optional<std::string> name() const override { return _activeGlobalPlayer->name(); }
    std::string displayName() const override { return ActiveGlobalPlayer::ACTIVE_PLAYER_NAME; }
    // This and the following figures come from the final global result, overriding the base
    // versions that would read the event summary.
    double lifeTimeCashEarned() const override { return _activeGlobalPlayer->lifeTimeCashEarned(); }
    double cashPerSecond() const override { return _activeGlobalPlayer->cashPerSecond(); }
    Engine::DateTime updated() const override { return _activeGlobalPlayer->updated(); }
    Engine::DateTime adBonusEndTime() const override { return _activeGlobalPlayer->adBonusEndTime(); }
    double adBonusValue() const override { return _activeGlobalPlayer->adBonusValue(); }
    Engine::DateTime eventEndDate() const override { return _activeGlobalPlayer->eventEndDate(); }
    // The season and the summary are the only values taken from the social side, as a
    // fallback-guarded read of the active friend-board player.
    int32_t seasonIndex() const override {
        return _activeFacebookPlayer ? _activeFacebookPlayer->seasonIndex() : 0;
    }
    std::shared_ptr<EventSummaryState> eventSummaryState() const override {
        return _activeFacebookPlayer ? _activeFacebookPlayer->eventSummaryState() : nullptr;
    }

private:
    std::shared_ptr<GlobalResultPlayer> _activeGlobalPlayer;
    std::shared_ptr<ActiveFacebookPlayer> _activeFacebookPlayer;
};

class FacebookLeaderboardServiceError : public LeaderboardServiceError {
public:
    using LeaderboardServiceError::LeaderboardServiceError;
    // The only constructor that records a social-network cause. The inherited ones leave it empty,
    // which is how callers tell a backend failure from a connection failure.
    FacebookLeaderboardServiceError(FacebookConnectServiceError connectError, std::string message)
        : LeaderboardServiceError(std::move(message)),
          _facebookConnectServiceError(std::move(connectError)) {}
    const std::optional<FacebookConnectServiceError>& facebookConnectServiceError() const {
        return _facebookConnectServiceError;
    }
    bool HasFacebookConnectError() const { return _facebookConnectServiceError.has_value(); }

private:
    std::optional<FacebookConnectServiceError> _facebookConnectServiceError;
};

// Higher season first; equal seasons by display name.
class FacebookLeaderboardSortComparer : public LeaderboardSortComparer {
protected:
    // Called with entries that both exist and both have a player.
    int32_t AreNonNullCompare(const LeaderboardEntry& x, const LeaderboardEntry& y) const override;
};

class FacebookLeaderboardUtils {
public:
    // More friends than this in one reply are not read.
    static constexpr std::size_t MAX_FRIENDS = 5000;
    static std::vector<GameFacebookLeadeboardUserData> GenerateGameUsers(const Engine::Json& reply);
    static std::vector<std::shared_ptr<FacebookPlayer>> GenerateFacebookPlayers(
        const std::vector<FacebookProfileData>& profiles,
        const std::vector<GameFacebookLeadeboardUserData>& records);
    static int32_t TryGetInt(const Engine::Json& object, const char* key, int32_t fallback);
};

using FacebookProviderBase =
    AbstractLeaderboardPlayerProvider<AbstractFacebookPlayer, FacebookLeaderboardServiceError>;

// Source of the friends for all three boards. Its active player must be an ActiveFacebookPlayer
// for the accessor below to find it.
class FacebookLeaderboardPlayerProvider : public FacebookProviderBase {
public:
    explicit FacebookLeaderboardPlayerProvider(std::shared_ptr<ActiveFacebookPlayer> player)
        : FacebookProviderBase(std::move(player)) {}
    // Null when the active player is missing or of another type.
    std::shared_ptr<ActiveFacebookPlayer> activeFacebookPlayer() const {
        return std::dynamic_pointer_cast<ActiveFacebookPlayer>(activePlayer());
    }

protected:
    std::unique_ptr<LeaderboardSortComparer> BuildComparer() override {
        return std::make_unique<FacebookLeaderboardSortComparer>();
    }
    Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) override;

private:
    // Static so that the running routine depends on self, which keeps the provider alive, and not
    // on a bare this pointer.
    static Engine::Routine FetchFriends(std::shared_ptr<FacebookLeaderboardPlayerProvider> self,
                                        DataAction onComplete, ErrorAction onError);
};

// Holds the filter shared by the event and results boards; the friends provider derives from the
// common base directly and is not subject to it.
class AbtractFacebookEventLeaderboardPlayerProvider : public FacebookProviderBase {
public:
    using FacebookProviderBase::FacebookProviderBase;

protected:
    bool IsPlayerValid(const AbstractFacebookPlayer& player) override;
};

class FacebookEventLeaderboardPlayerProvider : public AbtractFacebookEventLeaderboardPlayerProvider {
public:
    // friends must not be null. It is read for the base before it is moved into the member, which
    // the order of initialisation (bases first) guarantees.
    explicit FacebookEventLeaderboardPlayerProvider(
        std::shared_ptr<FacebookLeaderboardPlayerProvider> friends)
        : AbtractFacebookEventLeaderboardPlayerProvider(friends->activeFacebookPlayer()),
          _facebookPlayerProvider(std::move(friends)) {}

protected:
    Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) override;

public:
    // A routine that waits one frame.
    static Engine::Routine OneFrameRoutine();

private:
    std::shared_ptr<FacebookLeaderboardPlayerProvider> _facebookPlayerProvider;
};

// Presents the player through a FacebookResultPlayer, so their figures are the final global ones
// while the friends keep those from their saved summaries.
class FacebookResultsLeaderboardPlayerProvider : public AbtractFacebookEventLeaderboardPlayerProvider {
public:
    // Both providers must be non-null, as the base initialiser dereferences them; as above, the
    // moves into the members come after that.
    FacebookResultsLeaderboardPlayerProvider(std::shared_ptr<FacebookLeaderboardPlayerProvider> friends,
                                             std::shared_ptr<LatestGlobalLeaderboardPlayerProvider> latest)
        : AbtractFacebookEventLeaderboardPlayerProvider(std::make_shared<FacebookResultPlayer>(
              latest->activeGlobalPlayer(), friends->activeFacebookPlayer())),
          _facebookPlayerProvider(std::move(friends)),
          _latestPlayerProvider(std::move(latest)) {}

protected:
    Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) override;

private:
    // Waits for both providers below, which self keeps alive until the routine ends.
    static Engine::Routine Gather(std::shared_ptr<FacebookResultsLeaderboardPlayerProvider> self,
                                  DataAction onComplete, ErrorAction onError);
    std::shared_ptr<FacebookLeaderboardPlayerProvider> _facebookPlayerProvider;
    std::shared_ptr<LatestGlobalLeaderboardPlayerProvider> _latestPlayerProvider;
};

class FacebookLeaderboardService
    : public AbstractLeaderboardService<FacebookLeaderboardPlayerProvider, AbstractFacebookPlayer,
                                        FacebookLeaderboardServiceError> {
public:
    void Awake() override;
    void Initialize() override;
    // Drops the cached data, which belongs to the account that has just logged out.
    void OnFacebookLogout() { ClearCachedData(); }

protected:
    Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) override;

private:
    static Engine::Routine BuildProvider(Engine::LifetimeWatch alive, ProviderAction onComplete,
                                         ErrorAction onError);
    // Holds the logout subscription taken in Initialize(); its handler calls back into this
    // service.
    Engine::Subscription _loggedOut;
};

// Produces event providers by wrapping those of the friends service. Without that service a
// request fails through onError and does not wait.
class FacebookEventLeaderboardService
    : public AbstractLeaderboardService<FacebookEventLeaderboardPlayerProvider, AbstractFacebookPlayer,
                                        FacebookLeaderboardServiceError> {
public:
    void Awake() override { InitLogBreadCrumb("FacebookEventLeaderboardService"); }
    // The friends board whose provider this one wraps.
    FacebookLeaderboardService* friends = nullptr;

protected:
    Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) override;
};

class FacebookResultsLeaderboardService
    : public AbstractLeaderboardService<FacebookResultsLeaderboardPlayerProvider, AbstractFacebookPlayer,
                                        FacebookLeaderboardServiceError> {
public:
    void Awake() override { InitLogBreadCrumb("FacebookResultsLeaderboardService"); }
    // Neither pointer is owned. Both must be set before a provider is requested, and a null one
    // makes the request fail at once.
    FacebookLeaderboardService* friends = nullptr;
    GlobalResultsLeaderboardService* results = nullptr;

protected:
    Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) override;

private:
    // Receives the service pointers as arguments, fixed when the request starts, so setting the
    // members later does not affect a running request.
    static Engine::Routine BuildProvider(Engine::LifetimeWatch alive, FacebookLeaderboardService* friends,
                                         GlobalResultsLeaderboardService* results, ProviderAction onComplete,
                                         ErrorAction onError);
};

}  // namespace Leaderboards
