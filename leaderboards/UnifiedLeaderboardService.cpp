/*
 * Builds the combined board in two stages: the service gets a provider for the bucket and, where
 * possible, one for the friends, and wraps both in a unified provider, which later fetches the two
 * player lists and joins them. Both stages are coroutines that poll a shared State filled by the
 * request callbacks, yielding between polls. The bucket is required in both, while a failed
 * friends provider only leaves the friends out.
 */
#include "leaderboards/UnifiedLeaderboardService.h"

namespace Leaderboards {

// Puts the friends first and the bucket's players after them, without sorting. A friend with the
// same name as the friends provider's active player is skipped, so that the player is not listed
// from both sides: friends {Ann, own, null} and bucket {own, Bob} give {Ann, own, Bob}, with own
// taken from the bucket. A null friends list adds nobody.
std::vector<std::shared_ptr<AbstractPlayer>> UnifiedLeaderboardServiceUtils::UnifyPlayerLists(
    const std::vector<std::shared_ptr<AbstractPlayer>>& globalPlayers,
    const std::vector<std::shared_ptr<AbstractFacebookPlayer>>* facebookPlayers,
    const FacebookEventLeaderboardPlayerProvider* facebookProvider) {
    std::vector<std::shared_ptr<AbstractPlayer>> players;
    if (facebookPlayers != nullptr) {
        const auto own = facebookProvider ? facebookProvider->activePlayer() : nullptr;
        for (const auto& player : *facebookPlayers)
            if (player && !(own && SameName(*player, *own)))
                players.push_back(player);
    }
    players.insert(players.end(), globalPlayers.begin(), globalPlayers.end());
    return players;
}

void UnifiedLeaderboardPlayerProvider::ClearCachedData() {
    _globalLeaderboardPlayerProvider->ClearCachedData();
    if (_facebookLeaderboardPlayerProvider)
        _facebookLeaderboardPlayerProvider->ClearCachedData();
    AbstractLeaderboardPlayerProvider::ClearCachedData();
}

// Goes by the row's class: the bucket's two player kinds are ranked, any other kind is not.
bool UnifiedLeaderboardPlayerProvider::IsPlayerRanked(const AbstractPlayer& player) {
    return dynamic_cast<const GlobalPlayer*>(&player) != nullptr ||
           dynamic_cast<const ActiveGlobalPlayer*>(&player) != nullptr;
}

Engine::Routine UnifiedLeaderboardPlayerProvider::RequestPlayersRoutine(DataAction onComplete,
                                                                        ErrorAction onError) {
    return Gather(std::static_pointer_cast<UnifiedLeaderboardPlayerProvider>(shared_from_this()),
                  std::move(onComplete), std::move(onError));
}

// The shared pointer lives in the coroutine's frame and keeps the provider alive across
// suspensions. The friends are asked only after the bucket has arrived, so a bucket error ends the
// routine without a friends request.
Engine::Routine UnifiedLeaderboardPlayerProvider::Gather(
    std::shared_ptr<UnifiedLeaderboardPlayerProvider> self, DataAction onComplete, ErrorAction onError) {
    struct State {
        std::shared_ptr<std::vector<std::shared_ptr<AbstractPlayer>>> global;
        std::shared_ptr<std::vector<std::shared_ptr<AbstractFacebookPlayer>>> facebook;
        std::optional<LeaderboardServiceError> error;
    };
    auto state = std::make_shared<State>();
    self->_globalLeaderboardPlayerProvider->RequestPlayers(
        [state](const GlobalLeaderboardPlayerProvider::LeaderboardData& data) {
            // A missing list becomes an empty one, because a non-null pointer is what ends the
            // wait below.
            state->global = data.players ? data.players
                                         : std::make_shared<std::vector<std::shared_ptr<AbstractPlayer>>>();
        },
        [state](const LeaderboardServiceError& error) { state->error = error; });
    while (!state->global && !state->error)
        co_yield nullptr;
    if (state->error) {
        onError(*state->error);
        co_return;
    }
    if (self->_facebookLeaderboardPlayerProvider) {
        self->_facebookLeaderboardPlayerProvider->RequestPlayers(
            [state](const FacebookEventLeaderboardPlayerProvider::LeaderboardData& data) {
                state->facebook =
                    data.players ? data.players
                                 : std::make_shared<std::vector<std::shared_ptr<AbstractFacebookPlayer>>>();
            },
            [state](const FacebookLeaderboardServiceError& error) { state->error = error; });
        while (!state->facebook && !state->error)
            co_yield nullptr;
    }
    // A failed friends list fails the whole request here, although the bucket has arrived.
    if (state->error) {
        onError(*state->error);
        co_return;
    }
    auto players = std::make_shared<PlayerList>(UnifiedLeaderboardServiceUtils::UnifyPlayerLists(
        *state->global, state->facebook.get(), self->_facebookLeaderboardPlayerProvider.get()));
    onComplete(LeaderboardData{players, 0});
}

// The social source must be set before this runs; without it nothing is subscribed and log-ins do
// not clear the board.
void UnifiedLeaderboardService::Start() {
    if (LeaderboardSocial* social = LeaderboardSources::Get().social) {
        _loggedIn = social->onLoggedIn().Subscribe([this] { HandleFacebookLogin(); });
        _loggedOut = social->onLoggedOut().Subscribe([this] { HandleFacebookLogout(); });
    }
}

void UnifiedLeaderboardService::ClearCachedData() {
    if (global)
        global->ClearCachedData();
    if (friends)
        friends->ClearCachedData();
    AbstractLeaderboardService::ClearCachedData();
}

Engine::Routine UnifiedLeaderboardService::RequestProviderRoutine(ProviderAction onComplete,
                                                                  ErrorAction onError) {
    return BuildProvider(_lifetime.Watch(), global, friendsEvent, std::move(onComplete), std::move(onError));
}

// Static, with a lifetime watch and the boards passed in, so that nothing after a suspension reads
// the service itself.
Engine::Routine UnifiedLeaderboardService::BuildProvider(Engine::LifetimeWatch alive,
                                                         GlobalLeaderboardService* global,
                                                         FacebookEventLeaderboardService* friendsEvent,
                                                         ProviderAction onComplete, ErrorAction onError) {
    struct State {
        std::shared_ptr<GlobalLeaderboardPlayerProvider> global;
        std::optional<LeaderboardServiceError> globalError;
        std::shared_ptr<FacebookEventLeaderboardPlayerProvider> facebook;
        bool facebookDone = false;
    };
    auto state = std::make_shared<State>();
    if (global == nullptr) {
        onError(LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                        "Error fetching global leaderboards."));
        co_return;
    }
    global->RequestPlayerProvider(
        [state](const std::shared_ptr<GlobalLeaderboardPlayerProvider>& provider) {
            state->global = provider;
        },
        [state](const LeaderboardServiceError& error) { state->globalError = error; });
    LeaderboardSocial* social = LeaderboardSources::Get().social;
    const bool askFacebook = social != nullptr && social->IsLoggedIn() && friendsEvent != nullptr;
    if (askFacebook)
        friendsEvent->RequestPlayerProvider(
            [state](const std::shared_ptr<FacebookEventLeaderboardPlayerProvider>& provider) {
                state->facebook = provider;
                state->facebookDone = true;
            },
            [state](const FacebookLeaderboardServiceError&) { state->facebookDone = true; });
    // Both requests are already under way, and the slower one decides when the wait ends. The
    // log-in is read again each round, so a log-out stops the wait for the friends: with the
    // bucket ready in round 3 and the friends due in round 5, a log-out in round 4 ends it there
    // with a null friends provider. A bucket error also waits for the friends' side.
    for (;;) {
        const bool globalDone = state->global || state->globalError;
        LeaderboardSocial* now = LeaderboardSources::Get().social;
        const bool facebookDone = state->facebookDone || !askFacebook || now == nullptr || !now->IsLoggedIn();
        if (globalDone && facebookDone)
            break;
        co_yield nullptr;
    }
    // Once the service is gone, neither action runs.
    if (!alive)
        co_return;
    if (state->globalError)
        onError(*state->globalError);
    else
        onComplete(std::make_shared<UnifiedLeaderboardPlayerProvider>(state->global, state->facebook));
}

}  // namespace Leaderboards
