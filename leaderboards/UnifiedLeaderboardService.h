/*
 * Declares the list-joining helper, the provider that serves the joined list, and the service that
 * creates such providers. A provider takes its active player from the bucket's side and holds
 * shared ownership of the two providers it reads, so it can outlive the request that made it. The
 * service works on boards set from outside through its public pointers, which have to be in place
 * before a provider is requested.
 */
#pragma once
// One list of the player's bucket and the friends who play the current event:
// the bucket's players are ranked, the friends sorted among them by projected
// progress without a rank. A social log-in or log-out drops this board's, the
// global board's and the friends board's providers.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "leaderboards/FacebookLeaderboards.h"

namespace Leaderboards {

class UnifiedLeaderboardServiceUtils {
public:
    static std::vector<std::shared_ptr<AbstractPlayer>> UnifyPlayerLists(
        const std::vector<std::shared_ptr<AbstractPlayer>>& globalPlayers,
        const std::vector<std::shared_ptr<AbstractFacebookPlayer>>* facebookPlayers,
        const FacebookEventLeaderboardPlayerProvider* facebookProvider);
};

class UnifiedLeaderboardPlayerProvider
    : public AbstractLeaderboardPlayerProvider<AbstractPlayer, LeaderboardServiceError> {
public:
    // The global provider must not be null, as its active player is read here. That read comes
    // before the move, since the base is initialised ahead of the members. The friends provider
    // may be null.
    UnifiedLeaderboardPlayerProvider(std::shared_ptr<GlobalLeaderboardPlayerProvider> global,
                                     std::shared_ptr<FacebookEventLeaderboardPlayerProvider> facebook)
        : AbstractLeaderboardPlayerProvider(global->activePlayer()),
          _globalLeaderboardPlayerProvider(std::move(global)),
          _facebookLeaderboardPlayerProvider(std::move(facebook)) {}

    void ClearCachedData() override;

protected:
    Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) override;
    bool IsPlayerRanked(const AbstractPlayer& player) override;

private:
    static Engine::Routine Gather(std::shared_ptr<UnifiedLeaderboardPlayerProvider> self,
                                  DataAction onComplete, ErrorAction onError);
    std::shared_ptr<GlobalLeaderboardPlayerProvider> _globalLeaderboardPlayerProvider;
    // Null when the player was not logged in, there was no friends' event board, or its provider
    // request failed; the list then holds the bucket alone.
    std::shared_ptr<FacebookEventLeaderboardPlayerProvider> _facebookLeaderboardPlayerProvider;
};

class UnifiedLeaderboardService : public AbstractLeaderboardService<UnifiedLeaderboardPlayerProvider,
                                                                    AbstractPlayer, LeaderboardServiceError> {
public:
    void Awake() override { InitLogBreadCrumb("UnifiedLeaderboardService"); }
    void Start() override;
    void ClearCachedData() override;
    void HandleFacebookLogin() { ClearCachedData(); }
    void HandleFacebookLogout() { ClearCachedData(); }

    // While this is null, each provider request ends in a service error. The other two boards are
    // optional: a null one is skipped.
    GlobalLeaderboardService* global = nullptr;
    FacebookLeaderboardService* friends = nullptr;
    FacebookEventLeaderboardService* friendsEvent = nullptr;

protected:
    Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) override;

private:
    static Engine::Routine BuildProvider(Engine::LifetimeWatch alive, GlobalLeaderboardService* global,
                                         FacebookEventLeaderboardService* friendsEvent,
                                         ProviderAction onComplete, ErrorAction onError);
    Engine::Subscription _loggedIn, _loggedOut;
};

}  // namespace Leaderboards
