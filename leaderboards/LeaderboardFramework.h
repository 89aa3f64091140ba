/*
 * Turns a fetched list of players into ranked boards, in two layers of templates. A request to a
 * service first obtains the provider, then goes on to that provider, which fetches players, wraps
 * each in an entry, projects the entries to a date, sorts them and numbers them. Answers travel
 * back through AsyncServiceRequest holders that gather the listeners of one run. Results handed
 * out share their entry list with the cache, so a later request for the same date target changes
 * what earlier callers hold.
 */
#pragma once
// The generic boards every leaderboard derives from.
//
// A player provider fetches its board's players once (RequestPlayersRoutine,
// the subclass's), keeps the valid ones with the player's own live player in
// place of the server's copy (appended when the server had none), and turns
// them into ranked results projected to a date target: the results are kept per
// target and re-projected and re-sorted in place at every request.
//
// A service hands out one provider (RequestProviderRoutine, the subclass's),
// kept until ClearCachedData; a failed build keeps nothing.
//
// Requests made while one is under way join it and hear its answer; an answer
// from the cache arrives one frame later. A waiting entries request is joined
// only by requests for the same date target. The routines run as tasks of the
// frame loop (the default task group); a service or provider gone before its
// routine ends is not touched again.
//
// Threading: main thread.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/AsyncServiceRequest.h"
#include "core/ServiceBase.h"
#include "core/tasks/TaskManager.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "leaderboards/LeaderboardEntry.h"
#include "leaderboards/LeaderboardSources.h"
#include "leaderboards/records/LeaderboardRecords.h"

namespace Leaderboards {

// Starts a routine as a task of the default group.
inline Engine::RoutineHandle StartLeaderboardTask(Engine::Routine routine) {
    return Moorfield::Core::TaskManager::CreateTask(std::move(routine))->Start();
}

// An empty handle counts as not running, so the first request, or one made after the handle was
// reset, starts a routine.
inline bool IsRunning(const Engine::RoutineHandle& handle) {
    return handle && !handle.IsDone();
}

// TPlayer has to derive from AbstractPlayer, as entries and SameName take it as one. An instance
// must be owned by a shared_ptr before its first request, because requests call shared_from_this.
template <class TPlayer, class TError>
class AbstractLeaderboardPlayerProvider
    : public std::enable_shared_from_this<AbstractLeaderboardPlayerProvider<TPlayer, TError>> {
public:
    using PlayerList = std::vector<std::shared_ptr<TPlayer>>;
    // A null list means nothing was fetched yet, while an empty one counts as fetched.
    struct LeaderboardData {
        // Absent until the first successful fetch.
        std::shared_ptr<PlayerList> players;
        int32_t maxBucketSize = 0;
    };
    // The cached form of one date target's board. Its own pointers and those in publicResults
    // refer to the same list and the same active entry, so sorting through one shows in the other.
    struct InternalLeaderboardResults {
        InternalLeaderboardResults() = default;
        InternalLeaderboardResults(std::shared_ptr<EntryList> entries, int32_t ranked, int32_t size,
                                   std::shared_ptr<LeaderboardEntry> active)
            : entries(entries), activeEntry(active), publicResults(entries, ranked, size, active) {}
        std::shared_ptr<EntryList> entries;
        std::shared_ptr<LeaderboardEntry> activeEntry;
        LeaderboardResults publicResults;
        // False for a default-made record and for a board without an active entry; such a record
        // is not answered from the cache.
        bool HasResults() const { return entries && activeEntry && publicResults.HasResults(); }
    };
    using DataAction = std::function<void(const LeaderboardData&)>;
    using ErrorAction = std::function<void(const TError&)>;
    using ResultsAction = std::function<void(const LeaderboardResults&)>;

    // With a null active player no live player joins the list and no entry becomes the active one.
    explicit AbstractLeaderboardPlayerProvider(std::shared_ptr<TPlayer> activePlayer)
        : _activePlayer(std::move(activePlayer)) {}
    virtual ~AbstractLeaderboardPlayerProvider() = default;
    AbstractLeaderboardPlayerProvider(const AbstractLeaderboardPlayerProvider&) = delete;
    AbstractLeaderboardPlayerProvider& operator=(const AbstractLeaderboardPlayerProvider&) = delete;

    const std::shared_ptr<TPlayer>& activePlayer() const { return _activePlayer; }
    const LeaderboardData& leaderboardData() const { return _leaderboardData; }

    void RequestPlayers(DataAction onComplete, ErrorAction onError) {
        // Whether to start is decided before the listener is added, and the listener is added
        // before the routine starts, so an answer given during the start would still reach it.
        const bool start = !IsRunning(_requestPlayersRoutine);
        _asyncPlayerRequest.AddListener(std::move(onComplete), std::move(onError));
        if (start)
            _requestPlayersRoutine =
                StartLeaderboardTask(RequestCachedPlayersRoutine(this->shared_from_this()));
    }

    void RequestLeaderboardEntries(ResultsAction onComplete, ErrorAction onError,
                                   LeaderboardDateTargets dateTargets) {
        auto& holder = EntryRequest(dateTargets);
        // Read before this listener is added, so it tells of earlier requests only. The first
        // caller does the work below and later ones just wait.
        const bool waiting = holder.HasPendingRequest();
        holder.AddListener(std::move(onComplete), std::move(onError));
        if (waiting)
            return;
        const auto found = _leaderboardResults.find(dateTargets);
        if (found != _leaderboardResults.end() && found->second.HasResults()) {
            // Progress is projected now, though the answer is delivered a frame later.
            RecalculateCachedProgress(dateTargets);
            StartLeaderboardTask(holder.DelayedSuccess(found->second.publicResults));
            return;
        }
        // These lambdas wait inside this provider's own player request; a strong pointer in them
        // would make the provider keep itself alive.
        std::weak_ptr<AbstractLeaderboardPlayerProvider> weak = this->shared_from_this();
        RequestPlayers(
            [weak, dateTargets](const LeaderboardData& data) {
                const auto self = weak.lock();
                if (!self)
                    return;
                // New entries start with progress 0 and rank -1, so they must be projected and
                // ranked before the listeners hear of them.
                self->_leaderboardResults[dateTargets] = self->CreateResults(data);
                self->RecalculateCachedProgress(dateTargets);
                self->EntryRequest(dateTargets).Success(self->_leaderboardResults[dateTargets].publicResults);
            },
            [weak, dateTargets](const TError& error) {
                // Nothing is cached on an error, so the next request asks for the players again.
                if (const auto self = weak.lock())
                    self->EntryRequest(dateTargets).Error(error);
            });
    }

    // Re-projects and re-ranks the cached results at once.
    LeaderboardResults RecalculateCachedProgress(LeaderboardDateTargets dateTargets) {
        const auto found = _leaderboardResults.find(dateTargets);
        // Before the first fetch there are no players to build entries from, so the caller gets
        // what is cached or an empty result.
        if (!_leaderboardData.players)
            return found != _leaderboardResults.end() ? found->second.publicResults : LeaderboardResults();
        if (found == _leaderboardResults.end() || !found->second.HasResults())
            _leaderboardResults.emplace(dateTargets, CreateResults(_leaderboardData));
        InternalLeaderboardResults& results = _leaderboardResults[dateTargets];
        if (!results.entries)
            return results.publicResults;
        // A target other than UtcNow is the end of the active player's event, and so needs an
        // active player.
        const Engine::DateTime target = dateTargets == LeaderboardDateTargets::UtcNow
                                            ? LeaderboardSources::Get().UtcNow()
                                            : _activePlayer->eventEndDate();
        // All entries are projected before the sort, which depends on their progress. A listener
        // of OnEventProgressChanged therefore still sees the rank from the previous sort.
        for (const auto& entry : *results.entries)
            entry->RecalculateEventProgress(target);
        RankLeaderboardResults(results);
        return results.publicResults;
    }

    // Drops the results; the fetched players stay.
    virtual void ClearCachedData() { _leaderboardResults.clear(); }

protected:
    // Fetches the board's players; exactly one of the two actions.
    virtual Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) = 0;
    // An invalid player is left off the board altogether.
    virtual bool IsPlayerValid(const TPlayer&) { return true; }
    // An unranked player stays in the list but has rank -1 and uses up no place.
    virtual bool IsPlayerRanked(const TPlayer&) { return true; }
    // Called once, at the first ranking; the comparer is then kept for the provider's life, so it
    // can't vary between requests.
    virtual std::unique_ptr<LeaderboardSortComparer> BuildComparer() {
        return std::make_unique<LeaderboardSortComparer>();
    }

private:
    // Each date target has its own holder, so a request for one never joins a request for the
    // other.
    AsyncServiceRequest<LeaderboardResults, TError>& EntryRequest(LeaderboardDateTargets target) {
        return _asyncEntryRequest[target == LeaderboardDateTargets::UtcNow ? 1 : 0];
    }

    // Takes the shared pointer by value: the coroutine's frame owns it, which keeps the provider
    // alive until the routine ends.
    static Engine::Routine RequestCachedPlayersRoutine(
        std::shared_ptr<AbstractLeaderboardPlayerProvider> self) {
        if (self->_leaderboardData.players) {
            co_yield nullptr;
            self->_asyncPlayerRequest.Success(self->_leaderboardData);
            co_return;
        }
        // The actions hold a plain pointer, valid because self in this frame outlives the nested
        // fetch. They must not be called after the routine has ended.
        AbstractLeaderboardPlayerProvider* provider = self.get();
        DataAction onComplete = [provider](const LeaderboardData& fetched) {
            provider->TakePlayers(fetched);
        };
        ErrorAction onError = [provider](const TError& error) { provider->_asyncPlayerRequest.Error(error); };
        co_yield provider->RequestPlayersRoutine(onComplete, onError);
    }

    // Keeps the fetched order. Rows A, the player's own, an invalid one and B become A, the live
    // player and B; without an own row the live player comes last.
    void TakePlayers(const LeaderboardData& fetched) {
        auto players = std::make_shared<PlayerList>();
        bool foundActive = false;
        if (fetched.players) {
            for (const auto& player : *fetched.players) {
                if (!player || !IsPlayerValid(*player))
                    continue;
                // Two absent names match, so a nameless row is taken for a nameless active player.
                if (_activePlayer && SameName(*player, *_activePlayer)) {
                    players->push_back(_activePlayer);
                    foundActive = true;
                } else {
                    players->push_back(player);
                }
            }
        }
        // The live player is added without a validity check, so they are on the board even when
        // their server row was dropped as invalid.
        if (!foundActive && _activePlayer)
            players->push_back(_activePlayer);
        // The list is never null from here on, even when the fetch brought none, so later requests
        // are answered from the cache.
        _leaderboardData = LeaderboardData{players, fetched.maxBucketSize};
        // Comes after the data is stored, because the listener of an entries request recalculates
        // from _leaderboardData.
        _asyncPlayerRequest.Success(_leaderboardData);
    }

    // Relies on TakePlayers having dropped null players. Ten players of whom two are unranked give
    // ten entries and a ranked count of 8.
    InternalLeaderboardResults CreateResults(const LeaderboardData& data) {
        auto entries = std::make_shared<EntryList>();
        int32_t ranked = 0;
        std::shared_ptr<LeaderboardEntry> active;
        if (data.players) {
            for (const auto& player : *data.players) {
                auto entry = std::make_shared<LeaderboardEntry>(player);
                entries->push_back(entry);
                if (IsPlayerRanked(*player))
                    ++ranked;
                if (_activePlayer && SameName(*player, *_activePlayer))
                    active = entry;
            }
        }
        return InternalLeaderboardResults(entries, ranked, data.maxBucketSize, active);
    }

    // Ranks run from 1 without gaps, and equal progress does not share a rank. Progress 900, 700
    // and 700 gives 1, 2 and 3; if the second entry is unranked, the ranks are 1, -1 and 2.
    void RankLeaderboardResults(InternalLeaderboardResults& results) {
        if (!_sortComparer)
            _sortComparer = BuildComparer();
        const LeaderboardSortComparer& comparer = *_sortComparer;
        std::sort(results.entries->begin(), results.entries->end(),
                  [&comparer](const std::shared_ptr<LeaderboardEntry>& x,
                              const std::shared_ptr<LeaderboardEntry>& y) {
                      // Turns the three-way result into the strict "comes before" that std::sort
                      // expects; equal entries must give false.
                      return comparer.Compare(x.get(), y.get()) < 0;
                  });
        int32_t rank = 1;
        for (const auto& entry : *results.entries) {
            // Entries hold the base player type, while IsPlayerRanked takes the board's own.
            auto* player = dynamic_cast<TPlayer*>(entry->player().get());
            if (player && IsPlayerRanked(*player))
                entry->rank = rank++;
            else
                entry->rank = -1;
        }
    }

    std::map<LeaderboardDateTargets, InternalLeaderboardResults> _leaderboardResults;
    Engine::RoutineHandle _requestPlayersRoutine;
    AsyncServiceRequest<LeaderboardData, TError> _asyncPlayerRequest;
    std::array<AsyncServiceRequest<LeaderboardResults, TError>, 2> _asyncEntryRequest;
    // Null until the first ranking.
    std::unique_ptr<LeaderboardSortComparer> _sortComparer;
    std::shared_ptr<TPlayer> _activePlayer;
    LeaderboardData _leaderboardData;
};

// Adds the bucket's data to a provider, using the players' fetch as the signal that it is ready.
template <class TPlayer, class TError>
class AbstractBucketedPlayerProvider : public AbstractLeaderboardPlayerProvider<TPlayer, TError> {
public:
    using Base = AbstractLeaderboardPlayerProvider<TPlayer, TError>;
    using BucketAction = std::function<void(const BucketData&)>;

    explicit AbstractBucketedPlayerProvider(std::shared_ptr<TPlayer> activePlayer)
        : Base(std::move(activePlayer)) {}

    // Handed out as it stands once the players are there, so a subclass has to fill it before its
    // fetch reports success.
    BucketData cachedBucketData;

    void RequestBucketData(BucketAction onComplete, typename Base::ErrorAction onError) {
        std::weak_ptr<Base> weak = this->shared_from_this();
        this->RequestPlayers(
            [weak, onComplete = std::move(onComplete)](const typename Base::LeaderboardData&) {
                // The cast holds because the weak pointer was made from this very object.
                if (const auto self = weak.lock())
                    onComplete(static_cast<AbstractBucketedPlayerProvider&>(*self).cachedBucketData);
            },
            std::move(onError));
    }
};

// Shares one provider among its callers. A caller may keep the pointer it gets, so a provider can
// live on after the service has dropped it.
template <class TPlayerProvider, class TPlayer, class TError>
class AbstractLeaderboardService : public ServiceBase {
public:
    using ProviderAction = std::function<void(const std::shared_ptr<TPlayerProvider>&)>;
    using ErrorAction = std::function<void(const TError&)>;
    using EntriesAction =
        std::function<void(const std::shared_ptr<TPlayerProvider>&, const LeaderboardResults&)>;
    using PlayersAction = std::function<void(const std::shared_ptr<TPlayerProvider>&,
                                             const std::vector<std::shared_ptr<TPlayer>>&)>;

    const std::shared_ptr<TPlayerProvider>& playerProvider() const { return _playerProvider; }

    void RequestPlayerProvider(ProviderAction onComplete, ErrorAction onError) {
        const bool start = !IsRunning(_requestProviderRoutine);
        // Each run has its own holder. A routine left over from before ClearCachedData then
        // answers only its own listeners, not those of the new run.
        if (start)
            _asyncProviderRequest =
                std::make_shared<AsyncServiceRequest<std::shared_ptr<TPlayerProvider>, TError>>();
        _asyncProviderRequest->AddListener(std::move(onComplete), std::move(onError));
        if (start)
            _requestProviderRoutine = StartLeaderboardTask(
                RequestCachedProviderRoutine(this, _lifetime.Watch(), _asyncProviderRequest));
    }

    void RequestLeaderboardEntries(EntriesAction onComplete, ErrorAction onError,
                                   LeaderboardDateTargets dateTargets) {
        RequestPlayerProvider(
            [onComplete, onError, dateTargets](const std::shared_ptr<TPlayerProvider>& provider) {
                // The lambda is stored in the provider's own request, so a strong pointer would
                // form a cycle. If the provider is gone by the time of the answer, onComplete
                // isn't called.
                std::weak_ptr<TPlayerProvider> weak = provider;
                provider->RequestLeaderboardEntries(
                    [weak, onComplete](const LeaderboardResults& results) {
                        if (const auto held = weak.lock())
                            onComplete(held, results);
                    },
                    onError, dateTargets);
            },
            onError);
    }

    void RequestPlayers(PlayersAction onComplete, ErrorAction onError) {
        RequestPlayerProvider(
            [onComplete, onError](const std::shared_ptr<TPlayerProvider>& provider) {
                std::weak_ptr<TPlayerProvider> weak = provider;
                provider->RequestPlayers(
                    [weak, onComplete](const typename TPlayerProvider::LeaderboardData& data) {
                        const auto held = weak.lock();
                        if (!held)
                            return;
                        // A null list reaches the caller as an empty one.
                        if (data.players)
                            onComplete(held, *data.players);
                        else
                            onComplete(held, std::vector<std::shared_ptr<TPlayer>>());
                    },
                    onError);
            },
            onError);
    }

    // Drops the provider (and its results); the next request builds a new one.
    virtual void ClearCachedData() {
        if (!_playerProvider)
            return;
        // Lets the next request start its own routine even while a cached answer is still waiting
        // for its frame.
        _requestProviderRoutine = {};
        // Done before the pointer is released, so callers that still hold this provider lose its
        // cached results too.
        _playerProvider->ClearCachedData();
        _playerProvider.reset();
    }

protected:
    // Builds a new provider; exactly one of the two actions. The routine may
    // outlive the service: it watches _lifetime and reports nothing once the
    // service is gone.
    virtual Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) = 0;

    // Routines hold a plain pointer to the service and check a watch of this before they touch it.
    Engine::Lifetime _lifetime;

private:
    using Holder = AsyncServiceRequest<std::shared_ptr<TPlayerProvider>, TError>;

    // Static, with all it needs passed in, because the service isn't kept alive by its routine.
    // The holder is shared, so it outlasts the service.
    static Engine::Routine RequestCachedProviderRoutine(AbstractLeaderboardService* self,
                                                        Engine::LifetimeWatch alive,
                                                        std::shared_ptr<Holder> holder) {
        if (self->_playerProvider) {
            // Copied before the yield: the service may drop its provider, or be gone, by the next
            // frame. After the yield only this copy and the holder are used.
            std::shared_ptr<TPlayerProvider> cached = self->_playerProvider;
            co_yield nullptr;
            holder->Success(cached);
            co_return;
        }
        // The provider is stored before the listeners are told, so they already find it in
        // playerProvider(). With the service gone it isn't stored, but the waiting listeners still
        // get it.
        ProviderAction onComplete = [self, alive, holder](const std::shared_ptr<TPlayerProvider>& provider) {
            if (alive)
                self->_playerProvider = provider;
            holder->Success(provider);
        };
        ErrorAction onError = [holder](const TError& error) { holder->Error(error); };
        co_yield self->RequestProviderRoutine(onComplete, onError);
    }

    std::shared_ptr<TPlayerProvider> _playerProvider;
    Engine::RoutineHandle _requestProviderRoutine;
    std::shared_ptr<Holder> _asyncProviderRequest = std::make_shared<Holder>();
};

// For providers that have RequestBucketData, as those derived from AbstractBucketedPlayerProvider
// do.
template <class TPlayerProvider, class TPlayer, class TError>
class AbstractBucketedLeaderboardService
    : public AbstractLeaderboardService<TPlayerProvider, TPlayer, TError> {
public:
    using Base = AbstractLeaderboardService<TPlayerProvider, TPlayer, TError>;
    using BucketAction = std::function<void(const BucketData&)>;

    // onError hears a failure of either step: building the provider or fetching its players.
    void RequestBucketData(BucketAction onComplete, typename Base::ErrorAction onError) {
        this->RequestPlayerProvider(
            [onComplete, onError](const std::shared_ptr<TPlayerProvider>& provider) {
                provider->RequestBucketData(onComplete, onError);
            },
            onError);
    }
};

}  // namespace Leaderboards
