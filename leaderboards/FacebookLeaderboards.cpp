/*
 * Loads the social network's friends, joins them with their game records from the backend and
 * filters them into three boards. Services build providers, and providers deliver player lists;
 * the event and results providers draw their friends from the friends provider. Most requests run
 * as routines that poll a shared State once per frame, while the reply callbacks do no more than
 * fill that State. A routine therefore decides in one place whether to complete or to fail, and a
 * late reply still writes to live memory.
 */
#include "leaderboards/FacebookLeaderboards.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/UserData.h"
#include "save/JSONParser.h"

using Moorfield::Core::Debug;

namespace Leaderboards {

namespace {

using Engine::Json;

// One error for both a missing social port and a board service whose partner services were not
// set.
FacebookConnectServiceError NotThere() {
    return FacebookConnectServiceError(
        "The social network is not there.",
        FacebookConnectServiceError::FacebookConnectError::FacebookNotInitialized);
}

}  // namespace

// This and the next five getters read the virtual eventSummaryState() on each call. Without a
// summary they give 0 or DateTime::MinValue, and a progress of 0 keeps a friend off the event and
// results boards.
double AbstractFacebookPlayer::lifeTimeCashEarned() const {
    const auto summary = eventSummaryState();
    return summary ? summary->progress() : 0;
}
double AbstractFacebookPlayer::cashPerSecond() const {
    const auto summary = eventSummaryState();
    return summary ? summary->cashPerSecond() : 0;
}
Engine::DateTime AbstractFacebookPlayer::updated() const {
    const auto summary = eventSummaryState();
    return summary ? summary->updatedAt() : Engine::DateTime::MinValue();
}
Engine::DateTime AbstractFacebookPlayer::adBonusEndTime() const {
    const auto summary = eventSummaryState();
    return summary ? summary->adBonusEndTime() : Engine::DateTime::MinValue();
}
double AbstractFacebookPlayer::adBonusValue() const {
    const auto summary = eventSummaryState();
    return summary ? summary->adBonusValue() : 0;
}
Engine::DateTime AbstractFacebookPlayer::eventEndDate() const {
    const auto summary = eventSummaryState();
    return summary ? summary->eventEndTime() : Engine::DateTime::MinValue();
}

int32_t ActiveFacebookPlayer::seasonIndex() const {
    // A player between worlds (no progress record yet) is in no season.
    try {
        // Without the catch, the exception would escape through the comparer, which reads the
        // season for each comparison.
        return _userData ? _userData->seasonIndex() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
// Read from the user's record at each call, so it follows the running game, whereas a friend's
// summary stays as the server reply gave it.
std::shared_ptr<EventSummaryState> ActiveFacebookPlayer::eventSummaryState() const {
    return _userData ? _userData->eventSummaryState() : nullptr;
}

// A negative result puts x first: seasons 12 and 9 give -1. A player of another type counts as
// season -1 and lands behind season 0. Both entries must have a player, since the name comparison
// dereferences them.
int32_t FacebookLeaderboardSortComparer::AreNonNullCompare(const LeaderboardEntry& x,
                                                           const LeaderboardEntry& y) const {
    const auto* a = dynamic_cast<const AbstractFacebookPlayer*>(x.player().get());
    const auto* b = dynamic_cast<const AbstractFacebookPlayer*>(y.player().get());
    const int32_t seasonA = a ? a->seasonIndex() : -1;
    const int32_t seasonB = b ? b->seasonIndex() : -1;
    if (seasonA != seasonB)
        return seasonA > seasonB ? -1 : 1;
    return CompareDisplayNames(x.player()->displayName(), y.player()->displayName());
}

// The fallback is for a missing key only; a value that is present but unusable gives 0. For the
// season this matters: a missing one becomes -1 and the friend is later left out, while an
// unusable one becomes 0 and the friend stays, in season 0.
int32_t FacebookLeaderboardUtils::TryGetInt(const Json& object, const char* key, int32_t fallback) {
    const Json* value = Engine::JsonMember(object, key);
    if (value == nullptr)
        return fallback;
    const std::optional<double> number = Engine::JsonNumber(value);
    if (!number || !std::isfinite(*number))
        return 0;
    // Cut before the range test, so 2147483647.5 still fits as 2147483647, while 3000000000 gives
    // 0. The test must precede the cast, because converting a double outside the int32_t range is
    // undefined behaviour.
    const double cut = std::trunc(*number);
    if (cut < std::numeric_limits<int32_t>::min() || cut > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(cut);
}

// Turns the reply's friendInfo object, keyed by app id, into records. A reply without it gives an
// empty list and no error, so the friends board then completes with no friends.
std::vector<GameFacebookLeadeboardUserData> FacebookLeaderboardUtils::GenerateGameUsers(const Json& reply) {
    std::vector<GameFacebookLeadeboardUserData> records;
    const Json* friends = reply.is_object() ? Engine::JsonObject(reply, "friendInfo") : nullptr;
    if (friends == nullptr || friends->empty())
        return records;
    for (auto it = friends->begin(); it != friends->end(); ++it) {
        // Counts the records kept so far, so friends skipped for bad data do not use up the limit.
        if (records.size() >= MAX_FRIENDS) {
            Debug::LogWarning("There was an error parsing user data. Continue parsing.\n more than " +
                              std::to_string(MAX_FRIENDS) + " friends; the rest are not read");
            break;
        }
        // The try block sits inside the loop so that one unreadable friend costs only that friend;
        // the loop goes on with the next.
        try {
            const std::string& appId = it.key();
            const Json& member = it.value();
            if (!member.is_object())
                throw std::runtime_error("the friend " + appId + " is no object");
            const int32_t season = TryGetInt(member, "season", -1);
            const Json* userData = Engine::JsonMember(member, "userData");
            std::shared_ptr<EventSummaryState> summary;
            if (userData != nullptr && userData->is_object()) {
                // Only an event summary is read: the record's type is not the reply's to choose.
                const Json* saved = Engine::JsonMember(*userData, "eventSummaryState");
                const std::optional<std::string> type =
                    saved ? Engine::JsonString(*saved, "~type") : std::nullopt;
                // Accepts the bare type name or the name followed by a comma and further text. The
                // comma is part of the prefix, so a longer type name that merely starts the same
                // way does not match.
                if (type && (*type == "EventSummaryState" || type->rfind("EventSummaryState,", 0) == 0)) {
                    Moorfield::GenericStore::JSONParser parser;
                    // The cast gives null if the parser built another type; the friend is then
                    // kept with a season but no event data. If the parser throws instead, the
                    // whole friend is skipped.
                    summary = std::dynamic_pointer_cast<EventSummaryState>(parser.RootDeserialize(*saved));
                }
            }
            if (summary)
                records.emplace_back(summary, season, appId);
            else
                records.emplace_back(season, appId);
        } catch (const std::exception& exception) {
            Debug::LogWarning(std::string("There was an error parsing user data. Continue parsing.\n ") +
                              exception.what());
        }
    }
    return records;
}

// Joins profiles and records on the app id, in the order of the profiles. With profiles A, B, C
// and records C (season 4), A (season -1), only C comes out: A has no season and B no record. If
// two records share an id, the first one counts.
std::vector<std::shared_ptr<FacebookPlayer>> FacebookLeaderboardUtils::GenerateFacebookPlayers(
    const std::vector<FacebookProfileData>& profiles,
    const std::vector<GameFacebookLeadeboardUserData>& records) {
    std::vector<std::shared_ptr<FacebookPlayer>> players;
    for (const auto& profile : profiles) {
        const GameFacebookLeadeboardUserData* found = nullptr;
        for (const auto& record : records)
            if (record.appId() == profile.appId) {
                found = &record;
                break;
            }
        // A negative season is how GenerateGameUsers marks a friend whose record names none.
        if (found == nullptr || found->seasonIndex() < 0)
            continue;
        players.push_back(std::make_shared<FacebookPlayer>(*found, profile));
    }
    return players;
}

// Hands the routine a shared pointer to this provider, which must therefore already be owned by a
// shared_ptr.
Engine::Routine FacebookLeaderboardPlayerProvider::RequestPlayersRoutine(DataAction onComplete,
                                                                         ErrorAction onError) {
    return FetchFriends(std::static_pointer_cast<FacebookLeaderboardPlayerProvider>(shared_from_this()),
                        std::move(onComplete), std::move(onError));
}

// Static, with the provider as a parameter: the coroutine frame holds self, so the provider lives
// as long as the routine does. It asks for the profiles first and for the game records second,
// because the second request needs the ids from the first.
Engine::Routine FacebookLeaderboardPlayerProvider::FetchFriends(
    [[maybe_unused]] std::shared_ptr<FacebookLeaderboardPlayerProvider> self, DataAction onComplete,
    ErrorAction onError) {
    struct State {
        std::optional<std::vector<FacebookProfileData>> profiles;
        std::optional<FacebookConnectServiceError> connectError;
        std::optional<std::vector<GameFacebookLeadeboardUserData>> records;
        // recordsDone ends the wait; recordsFailed then tells a failure from an empty answer. Both
        // callbacks must set recordsDone, or the routine would wait forever.
        bool recordsFailed = false;
        bool recordsDone = false;
    };
    auto state = std::make_shared<State>();
    // Capturing onError by reference works because coroutine parameters live in the frame, as this
    // lambda does. An exception thrown by the caller's handler is logged here and does not leave
    // the routine.
    const auto report = [&onError](std::optional<FacebookConnectServiceError> connectError) {
        try {
            if (connectError)
                onError(FacebookLeaderboardServiceError(*connectError, "Error Requesting facebook friends."));
            else
                onError(FacebookLeaderboardServiceError("Error Requesting facebook friends."));
        } catch (const std::exception& exception) {
            Debug::LogError(std::string("There was an error requesting Facebook players. \n") +
                            exception.what());
        }
    };
    Debug::Log("[FacebookLeaderboardPlayerProvider] Request players.");
    LeaderboardSocial* social = LeaderboardSources::Get().social;
    if (social == nullptr) {
        state->connectError = NotThere();
    } else {
        LeaderboardSocial::FriendsAction onFriends =
            [state](const std::vector<FacebookProfileData>& profiles) { state->profiles = profiles; };
        LeaderboardSocial::ErrorAction onFailure = [state](const FacebookConnectServiceError& error) {
            state->connectError = error;
        };
        social->RequestFacebookFriends(onFriends, onFailure);
    }
    // Polls once per frame. If the port answers inside the request call, the loop ends without
    // yielding.
    while (!state->profiles && !state->connectError)
        co_yield nullptr;
    if (state->connectError) {
        report(state->connectError);
        co_return;
    }
    Debug::Log("[FacebookLeaderboardPlayerProvider] " + std::to_string(state->profiles->size()) +
               " Facebook friends retrieved.");
    std::vector<std::string> ids;
    for (const auto& profile : *state->profiles)
        ids.push_back(profile.appId);

    // The friends' game records.
    if (ids.empty()) {
        Debug::LogWarning("No friend appIds found, skipping call to backend.");
        // Having no friends is a success: records stays unset, the join below runs on an empty
        // list and onComplete gets no players.
        state->recordsDone = true;
    } else if (LeaderboardBackendCalls* backend = LeaderboardSources::Get().backend) {
        const LeaderboardSources& sources = LeaderboardSources::Get();
        LeaderboardBackendCalls::ReplyAction onReply = [state](const Engine::Json& reply) {
            Debug::Log("Facebook Friends Data received from backend:\n" + Engine::WriteJson(reply));
            state->records = FacebookLeaderboardUtils::GenerateGameUsers(reply);
            state->recordsDone = true;
        };
        LeaderboardBackendCalls::ErrorAction onFailure = [state](const BackendError& error) {
            Debug::Log("Error: " + error.errorDescription);
            state->recordsFailed = true;
            state->recordsDone = true;
        };
        backend->GetFriendsList(sources.playerId ? sources.playerId() : "", ids, onReply, onFailure);
    } else {
        Debug::LogError("[FacebookLeaderboardPlayerProvider] no backend to ask for the friends' records");
        state->recordsFailed = true;
        state->recordsDone = true;
    }
    while (!state->recordsDone)
        co_yield nullptr;
    if (state->recordsFailed) {
        report(std::nullopt);
        co_return;
    }
    auto players = std::make_shared<PlayerList>();
    const std::vector<GameFacebookLeadeboardUserData> none;
    for (auto& player : FacebookLeaderboardUtils::GenerateFacebookPlayers(
             *state->profiles, state->records ? *state->records : none))
        players->push_back(player);
    // An exception from onComplete is logged and also skips the friends count below.
    try {
        onComplete(LeaderboardData{players, 0});
        // Counts friends who have a usable game record, not all profiles: 8 profiles of which 5
        // have a record store 5.
        if (const auto user = LeaderboardSources::Get().User())
            user->facebookConnectState()->SetFriendsCount(static_cast<int32_t>(players->size()));
    } catch (const std::exception& exception) {
        Debug::LogError(std::string("There was an error when completing Facebook players request. \n") +
                        exception.what());
    }
}

// Admits the active player whatever their progress. Anyone else needs progress above zero and a
// summary for the same event as the player's own, so a friend whose saved summary is from an
// earlier event is left out. When the player has no summary, no friend passes.
bool AbtractFacebookEventLeaderboardPlayerProvider::IsPlayerValid(const AbstractFacebookPlayer& player) {
    const auto& active = activePlayer();
    if (active && SameName(player, *active))
        return true;
    // Written as a negated comparison so that NaN is rejected too.
    if (!(player.lifeTimeCashEarned() > 0))
        return false;
    const auto summary = player.eventSummaryState();
    const auto user = LeaderboardSources::Get().User();
    const auto own = user ? user->eventSummaryState() : nullptr;
    return summary && own && summary->eventID() == own->eventID();
}

// Forwards the request to the wrapped friends provider. The answer travels through the callbacks,
// not through the returned routine, which ends after one frame whether or not the friends have
// arrived.
Engine::Routine FacebookEventLeaderboardPlayerProvider::RequestPlayersRoutine(DataAction onComplete,
                                                                              ErrorAction onError) {
    _facebookPlayerProvider->RequestPlayers(
        [onComplete](const LeaderboardData& data) {
            // A separate vector, so that changes the receiver makes to its list do not reach the
            // friends provider's. The player objects themselves stay shared.
            auto copy = std::make_shared<PlayerList>(data.players ? *data.players : PlayerList());
            onComplete(LeaderboardData{copy, data.maxBucketSize});
        },
        onError);
    return OneFrameRoutine();
}

Engine::Routine FacebookEventLeaderboardPlayerProvider::OneFrameRoutine() {
    co_yield nullptr;
}

Engine::Routine FacebookResultsLeaderboardPlayerProvider::RequestPlayersRoutine(DataAction onComplete,
                                                                                ErrorAction onError) {
    return Gather(std::static_pointer_cast<FacebookResultsLeaderboardPlayerProvider>(shared_from_this()),
                  std::move(onComplete), std::move(onError));
}

// Runs both requests side by side and completes once both have succeeded; the first error seen
// ends it. Of the global answer only its arrival matters here, since the player's own result is
// read through the FacebookResultPlayer built from the same provider.
Engine::Routine FacebookResultsLeaderboardPlayerProvider::Gather(
    std::shared_ptr<FacebookResultsLeaderboardPlayerProvider> self, DataAction onComplete,
    ErrorAction onError) {
    struct State {
        std::shared_ptr<PlayerList> friends;
        bool globalLoaded = false;
        std::optional<FacebookLeaderboardServiceError> friendsError;
        std::optional<LeaderboardServiceError> globalError;
    };
    auto state = std::make_shared<State>();
    DataAction onFriends = [state](const LeaderboardData& data) {
        // A null list is replaced by an empty one, because a null friends pointer means "not
        // answered yet" to the loop below.
        state->friends = data.players ? data.players : std::make_shared<PlayerList>();
    };
    ErrorAction onFriendsError = [state](const FacebookLeaderboardServiceError& error) {
        state->friendsError = error;
    };
    self->_facebookPlayerProvider->RequestPlayers(onFriends, onFriendsError);
    self->_latestPlayerProvider->RequestPlayers(
        [state](const LatestGlobalLeaderboardPlayerProvider::LeaderboardData&) {
            state->globalLoaded = true;
        },
        [state](const LeaderboardServiceError& error) { state->globalError = error; });
    for (;;) {
        if (state->friends && state->globalLoaded && !state->friendsError && !state->globalError) {
            auto players = std::make_shared<PlayerList>();
            // Taken from the friends provider, whose active player answers name() with an app id
            // as the friends do. This provider's own active player answers with the global
            // player's name instead.
            const auto own = self->_facebookPlayerProvider->activeFacebookPlayer();
            for (const auto& player : *state->friends)
                if (player->lifeTimeCashEarned() > 0 && !(own && SameName(*player, *own)))
                    players->push_back(player);
            onComplete(LeaderboardData{players, 0});
            co_return;
        }
        // If both requests failed, the message of the friends' error is the one passed on.
        if (state->friendsError || state->globalError) {
            const std::string message =
                state->friendsError ? state->friendsError->message() : state->globalError->message();
            // Only the message survives the rewrapping, so HasFacebookConnectError() is false on
            // this error even when the social network caused it.
            onError(
                FacebookLeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service, message));
            co_return;
        }
        co_yield nullptr;
    }
}

void FacebookLeaderboardService::Awake() {
    InitLogBreadCrumb("FacebookLeaderboardService");
}

void FacebookLeaderboardService::Initialize() {
    AbstractLeaderboardService::Initialize();
    // The port is looked up once, here: without one at this moment the service never hears of a
    // logout.
    if (LeaderboardSocial* social = LeaderboardSources::Get().social)
        _loggedOut = social->onLoggedOut().Subscribe([this] { OnFacebookLogout(); });
}

Engine::Routine FacebookLeaderboardService::RequestProviderRoutine(ProviderAction onComplete,
                                                                   ErrorAction onError) {
    return BuildProvider(_lifetime.Watch(), std::move(onComplete), std::move(onError));
}

// Fetches the player's own profile and wraps it in a new friends provider. The routine is static
// and holds a lifetime watch instead of the service, so the service may be destroyed while it
// waits.
Engine::Routine FacebookLeaderboardService::BuildProvider(Engine::LifetimeWatch alive,
                                                          ProviderAction onComplete, ErrorAction onError) {
    struct State {
        std::optional<FacebookProfileData> profile;
        std::optional<FacebookConnectServiceError> error;
    };
    auto state = std::make_shared<State>();
    if (LeaderboardSocial* social = LeaderboardSources::Get().social) {
        LeaderboardSocial::ProfileAction onProfile = [state](const FacebookProfileData& profile) {
            state->profile = profile;
        };
        LeaderboardSocial::ErrorAction onFailure = [state](const FacebookConnectServiceError& error) {
            state->error = error;
        };
        social->RequestUsersFacebookProfile(onProfile, onFailure);
    } else {
        state->error = NotThere();
    }
    while (!state->profile && !state->error)
        co_yield nullptr;
    // With the service gone, neither callback is called.
    if (!alive)
        co_return;
    // An error takes precedence over a profile, and the profile is dereferenced only when there is
    // no error. The user may be null; the active player then reports season 0 and no event
    // summary.
    if (state->error)
        onError(FacebookLeaderboardServiceError(
            *state->error, "[FacebookLeaderboardService] Error requesting facebook profile data."));
    else
        onComplete(std::make_shared<FacebookLeaderboardPlayerProvider>(
            std::make_shared<ActiveFacebookPlayer>(LeaderboardSources::Get().User(), *state->profile)));
}

// Needs no routine of its own, as the friends service does the waiting; each provider it delivers
// is wrapped in a new event provider. The returned routine merely fills the contract and ends
// after a frame.
Engine::Routine FacebookEventLeaderboardService::RequestProviderRoutine(ProviderAction onComplete,
                                                                        ErrorAction onError) {
    if (friends == nullptr) {
        onError(FacebookLeaderboardServiceError(NotThere(), "Error Requesting facebook friends."));
    } else {
        friends->RequestPlayerProvider(
            [onComplete](const std::shared_ptr<FacebookLeaderboardPlayerProvider>& provider) {
                onComplete(std::make_shared<FacebookEventLeaderboardPlayerProvider>(provider));
            },
            onError);
    }
    return FacebookEventLeaderboardPlayerProvider::OneFrameRoutine();
}

Engine::Routine FacebookResultsLeaderboardService::RequestProviderRoutine(ProviderAction onComplete,
                                                                          ErrorAction onError) {
    return BuildProvider(_lifetime.Watch(), friends, results, std::move(onComplete), std::move(onError));
}

// Gets the two providers one after the other, the global result first, so a failure there ends the
// routine before the friends are asked for. The service pointers are passed in by value because a
// static routine cannot read the members.
Engine::Routine FacebookResultsLeaderboardService::BuildProvider(Engine::LifetimeWatch alive,
                                                                 FacebookLeaderboardService* friends,
                                                                 GlobalResultsLeaderboardService* results,
                                                                 ProviderAction onComplete,
                                                                 ErrorAction onError) {
    struct State {
        std::shared_ptr<LatestGlobalLeaderboardPlayerProvider> latest;
        std::optional<LeaderboardServiceError> latestError;
        std::shared_ptr<FacebookLeaderboardPlayerProvider> friends;
        std::optional<FacebookLeaderboardServiceError> friendsError;
    };
    auto state = std::make_shared<State>();
    if (friends == nullptr || results == nullptr) {
        onError(FacebookLeaderboardServiceError(NotThere(), "Error Requesting facebook friends."));
        co_return;
    }
    results->RequestPlayerProvider(
        [state](const std::shared_ptr<LatestGlobalLeaderboardPlayerProvider>& provider) {
            state->latest = provider;
        },
        [state](const LeaderboardServiceError& error) { state->latestError = error; });
    while (!state->latest && !state->latestError)
        co_yield nullptr;
    // Checked after each wait and before friends is used or a callback runs; a destroyed service
    // ends the routine silently.
    if (!alive)
        co_return;
    if (state->latestError) {
        // The global board's error has no social-network part, so it is rewrapped as a service
        // error with the same message.
        onError(FacebookLeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                                state->latestError->message()));
        co_return;
    }
    friends->RequestPlayerProvider(
        [state](const std::shared_ptr<FacebookLeaderboardPlayerProvider>& provider) {
            state->friends = provider;
        },
        [state](const FacebookLeaderboardServiceError& error) { state->friendsError = error; });
    while (!state->friends && !state->friendsError)
        co_yield nullptr;
    if (!alive)
        co_return;
    // Already the right error type, so it goes on unchanged and keeps any social-network cause.
    if (state->friendsError)
        onError(*state->friendsError);
    else
        onComplete(std::make_shared<FacebookResultsLeaderboardPlayerProvider>(state->friends, state->latest));
}

}  // namespace Leaderboards
