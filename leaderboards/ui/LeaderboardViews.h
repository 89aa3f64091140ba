/*
 * Runs every board through one template. Load asks the service for a player provider,
 * RequestLeaderboardPlayers asks that provider for the ranked entries, and
 * HandleLeaderboardPlayersLoaded draws them, marks the view loaded and calls the load listeners.
 * RefreshEventProgress leaves out the provider step and joins at the same handler, while failures
 * on both paths end in ReportError. The concrete classes supply the service, board type, content
 * mode, empty text and drawing condition.
 */
#pragma once
// The leaderboard views: each loads one board through its service (read from
// LeaderboardServices, the program's boards), turns the ranked results into
// render records with the reward tier of each rank, and hands them to its
// scroller. A view whose board is switched off by the feature flags still
// loads and reports it, but draws nothing.
//
// - GlobalLeaderboard: the event's squad, projected as its dialog says.
// - GlobalResultsLeaderboard: the ended event's final squad.
// - FacebookEventLeaderboard, FacebookResultsLeaderboard: the friends during
//   and after the event.
// - FacebookFriendsLeaderboard: the friends' permanent seasons.
//
// Answers that arrive after the view is gone are dropped.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/GlobalResultsLeaderboardService.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/ui/LeaderboardScroller.h"

namespace Leaderboards {

// TError must be constructible from a message, for the case of no service, and be accepted by an
// ErrorListener. Requests are answered through callbacks, so each method that starts one captures
// an Engine::Ref to the view and looks it up again before using it.
template <class TService, class TProvider, class TPlayer, class TError>
class AbstractLeaderboard : public Engine::SerializableComponent, public ILeaderboardView {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<LeaderboardScroller> _leaderboardScroller;
    // The view loads itself when it starts (a dialog that does not drive its board).
    bool _loadOnStart = false;

    // Only stored: the value is read when entries are requested, so a change shows after the next
    // Load or RefreshEventProgress.
    void SetDateTargets(LeaderboardDateTargets targets) { _dateTargets = targets; }
    LeaderboardDateTargets dateTargets() const { return _dateTargets; }

    // Keys come from one counter shared with the load listeners, raised before use. An error
    // listener, a load listener and another error listener get 1, 2 and 3, so 0 is not handed out
    // and a removed key does not come back.
    int AddErrorListener(ErrorListener listener) override {
        _errorListeners.emplace(++_nextKey, std::move(listener));
        return _nextKey;
    }
    void RemoveErrorListener(int key) override { _errorListeners.erase(key); }
    int AddLoadCompleteListener(std::function<void()> listener) {
        _loadListeners.emplace(++_nextKey, std::move(listener));
        return _nextKey;
    }
    void RemoveLoadCompleteListener(int key) { _loadListeners.erase(key); }

    // Empties the service's cache only. The rows on screen, the stored render data and the loaded
    // flag stay as they are.
    void ClearLeaderboardCaches() override {
        if (TService* service = GetLeaderboardService())
            service->ClearCachedData();
    }

    // Does not look at _isLoaded, so a second call requests again. With no service the error
    // listeners run before this returns, so they must be added before the call.
    void Load() override {
        TService* service = GetLeaderboardService();
        if (service == nullptr) {
            ReportError(TError("The leaderboard service is not running."));
            return;
        }
        const Engine::Ref<AbstractLeaderboard> self(this);
        service->RequestPlayerProvider(
            [self](const std::shared_ptr<TProvider>& provider) {
                if (AbstractLeaderboard* view = self.Get())
                    view->RequestLeaderboardPlayers(provider);
            },
            [self](const TError& error) {
                if (AbstractLeaderboard* view = self.Get())
                    view->ReportError(error);
            });
    }

    // Unlike Blur, this also drops the loaded flag, which lets Start load again. Listeners, date
    // targets, rewards and the last render data are kept.
    void Reset() override {
        if (LeaderboardScroller* scroller = _leaderboardScroller.Get())
            scroller->Clear();
        _isLoaded = false;
    }

    // Asks for the ranked entries again; the flag does not change what is shown.
    void RefreshEventProgress(bool) override {
        TService* service = GetLeaderboardService();
        // A refresh without a service ends silently, where Load would report an error.
        if (service == nullptr)
            return;
        const Engine::Ref<AbstractLeaderboard> self(this);
        // The service hands over provider and results together, so the answer goes straight to the
        // common handler. The load listeners therefore run after a refresh too, not just after the
        // first load.
        service->RequestLeaderboardEntries(
            [self](const std::shared_ptr<TProvider>& provider, const LeaderboardResults& results) {
                if (AbstractLeaderboard* view = self.Get())
                    view->HandleLeaderboardPlayersLoaded(provider, results);
            },
            [self](const TError& error) {
                if (AbstractLeaderboard* view = self.Get())
                    view->ReportError(error);
            },
            _dateTargets);
    }

    bool isLoaded() const override { return _isLoaded; }

    // Clears the scroller but leaves isLoaded() true and the render data in place.
    void Blur() {
        if (LeaderboardScroller* scroller = _leaderboardScroller.Get())
            scroller->Clear();
    }
    // Works from what the last DisplayEntries stored. Before the first draw that is a null record
    // and an empty list.
    void HighlightActivePlayer() {
        if (LeaderboardScroller* scroller = _leaderboardScroller.Get())
            scroller->ScrollToPlayer(_activePlayerEntryRenderData, _leaderboardRenderData);
    }
    void EnableActivePlayerPanelRewardButton(bool enable) {
        if (LeaderboardScroller* scroller = _leaderboardScroller.Get())
            scroller->EnableActivePlayerPanelRewardButton(enable);
    }
    // A copy: a later change of the caller's reply does not reach the view.
    void SetEventRewards(const LeaderboardRewardResponseData& reply) {
        // DisplayEntries reads this when it builds the render records, so it has to be set before
        // the answer arrives for that draw to use it.
        _leaderboardRewardResponseData = reply;
    }

    const std::vector<RenderDataPtr>& leaderboardRenderData() const { return _leaderboardRenderData; }
    const RenderDataPtr& activePlayerEntryRenderData() const { return _activePlayerEntryRenderData; }

    // Asked anew at each use instead of being cached in the view. Null means the service is not
    // running, and callers must check for it.
    virtual TService* GetLeaderboardService() = 0;
    // When false, DisplayEntries is skipped as a whole, so the stored render data keeps its former
    // value as well, while the loaded flag and the listeners go ahead.
    virtual bool CanSetupLeaderboardScroller() = 0;
    virtual LeaderboardScroller::LocalizationParameters GetLocalizationParameters() = 0;
    virtual LeaderboardType GetLeaderboardType() = 0;
    virtual UserDataContent GetContentMode() = 0;

protected:
    void Start() override {
        // The flag is checked because another caller may have loaded the board before the view
        // starts; the entries are then not requested twice.
        if (_loadOnStart && !_isLoaded)
            Load();
    }
    // Frees whatever the listeners captured, such as the dialog that added them, without waiting
    // for the view's memory to go.
    void OnDestroy() override {
        _errorListeners.clear();
        _loadListeners.clear();
    }

    void RequestLeaderboardPlayers(const std::shared_ptr<TProvider>& provider) {
        // A missing provider ends the load with neither an error nor a completion.
        if (!provider)
            return;
        const Engine::Ref<AbstractLeaderboard> self(this);
        // The callback goes to the provider itself. A strong pointer in it would let a provider
        // that stores the callback keep itself alive. If the provider is gone when the answer
        // comes, the answer is dropped.
        std::weak_ptr<TProvider> weak = provider;
        provider->RequestLeaderboardEntries(
            [self, weak](const LeaderboardResults& results) {
                AbstractLeaderboard* view = self.Get();
                const std::shared_ptr<TProvider> held = weak.lock();
                if (view != nullptr && held)
                    view->HandleLeaderboardPlayersLoaded(held, results);
            },
            [self](const TError& error) {
                if (AbstractLeaderboard* view = self.Get())
                    view->ReportError(error);
            },
            _dateTargets);
    }

    // The order matters to listeners: rows are drawn and the flag is set before they run, so a
    // listener can read isLoaded() as true and call HighlightActivePlayer on the new data.
    void HandleLeaderboardPlayersLoaded(const std::shared_ptr<TProvider>& provider,
                                        const LeaderboardResults& results) {
        const Engine::Ref<AbstractLeaderboard> self(this);
        if (CanSetupLeaderboardScroller())
            DisplayEntries(provider, results, true);
        // Drawing runs scroller and row code that could take the view down. Writing _isLoaded
        // after that would touch a destroyed object.
        if (!self)
            return;
        _isLoaded = true;
        // Copies: a listener may remove itself or take the view down.
        const auto listeners = _loadListeners;
        for (const auto& [key, listener] : listeners) {
            // Checked before each listener, since the one before may have destroyed the view. As
            // the loop walks a copy, a listener removed during the round still gets its call.
            if (!self)
                return;
            if (listener)
                listener();
        }
    }

    void DisplayEntries(const std::shared_ptr<TProvider>& provider, const LeaderboardResults& results,
                        bool enabled) {
        // The ranked entry's player comes first. If the player has no entry, the provider's active
        // player stands in, and without a provider there is none. In the second case the log gives
        // the player's name with rank -1.
        const std::shared_ptr<AbstractPlayer> active =
            results.activeEntry
                ? results.activeEntry->player()
                : (provider ? std::shared_ptr<AbstractPlayer>(provider->activePlayer()) : nullptr);
        LeaderboardUtils::LeaderboardRenderData data = LeaderboardUtils::GenerateLeaderboardEntriesData(
            active, results, GetLeaderboardType(), _leaderboardRewardResponseData, GetContentMode());
        // Both results are kept as members, as HighlightActivePlayer needs the same record and
        // list later to find the row to scroll to.
        _leaderboardRenderData = std::move(data.result);
        _activePlayerEntryRenderData = std::move(data.activeEntryRenderData);
        // What the board shows, for the log (the rows, and where the player's own is).
        Engine::Log(Engine::LogType::Log,
                    "#Leaderboards# " + std::string(node() ? node()->name() : "board") + " shows " +
                        std::to_string(_leaderboardRenderData.size()) + " rows, the player's own (" +
                        (active ? active->displayName() : std::string("none")) + ") at rank " +
                        std::to_string(results.activeEntry ? results.activeEntry->rank : -1));
        // Without a scroller the data above is still stored, so the accessors work on a view that
        // draws nothing.
        if (LeaderboardScroller* scroller = _leaderboardScroller.Get())
            scroller->Render(_activePlayerEntryRenderData, _leaderboardRenderData,
                             GetLocalizationParameters().noPlayers, enabled);
    }

    // Leaves the loaded flag and the rows alone: after a failed refresh the board still shows its
    // earlier entries. The listeners are copied and the view rechecked as in
    // HandleLeaderboardPlayersLoaded.
    void ReportError(const TError& error) {
        const Engine::Ref<AbstractLeaderboard> self(this);
        const auto listeners = _errorListeners;
        for (const auto& [key, listener] : listeners) {
            if (!self)
                return;
            if (listener)
                listener(error);
        }
    }

    // View is the concrete class, so that each board is registered under its own type and name
    // although the fields belong to this base.
    template <class View>
    static void RegisterView(const char* name) {
        using F = Engine::Fields;
        F::Register<View, Engine::SerializableComponent>(
            name, {F::Field<View, Engine::ComponentReference<LeaderboardScroller>>(
                       "_leaderboardScroller", &View::_leaderboardScroller),
                   F::Field<View, bool>("_loadOnStart", &View::_loadOnStart, false)});
    }

    RenderDataPtr _activePlayerEntryRenderData;
    std::vector<RenderDataPtr> _leaderboardRenderData;
    bool _isLoaded = false;
    LeaderboardDateTargets _dateTargets = LeaderboardDateTargets::UtcNow;
    LeaderboardRewardResponseData _leaderboardRewardResponseData;

private:
    std::map<int, ErrorListener> _errorListeners;
    std::map<int, std::function<void()>> _loadListeners;
    int _nextKey = 0;
};

// Whether both feature flags of the global boards are on.
bool GlobalBoardsShown();

// The only difference from the results board below is the service and provider: type, content
// mode, empty text and drawing condition agree.
class GlobalLeaderboard final
    : public AbstractLeaderboard<GlobalLeaderboardService, GlobalLeaderboardPlayerProvider, AbstractPlayer,
                                 LeaderboardServiceError> {
public:
    GlobalLeaderboardService* GetLeaderboardService() override { return LeaderboardServices::Get().global; }
    bool CanSetupLeaderboardScroller() override { return GlobalBoardsShown(); }
    LeaderboardScroller::LocalizationParameters GetLocalizationParameters() override;
    LeaderboardType GetLeaderboardType() override { return LeaderboardType::GlobalEvent; }
    UserDataContent GetContentMode() override { return UserDataContent::TimeLimitedEvent; }
    static void RegisterType() { RegisterView<GlobalLeaderboard>("GlobalLeaderboard"); }
};

class GlobalResultsLeaderboard final
    : public AbstractLeaderboard<GlobalResultsLeaderboardService, LatestGlobalLeaderboardPlayerProvider,
                                 AbstractPlayer, LeaderboardServiceError> {
public:
    GlobalResultsLeaderboardService* GetLeaderboardService() override {
        return LeaderboardServices::Get().results;
    }
    bool CanSetupLeaderboardScroller() override { return GlobalBoardsShown(); }
    LeaderboardScroller::LocalizationParameters GetLocalizationParameters() override;
    LeaderboardType GetLeaderboardType() override { return LeaderboardType::GlobalEvent; }
    UserDataContent GetContentMode() override { return UserDataContent::TimeLimitedEvent; }
    static void RegisterType() { RegisterView<GlobalResultsLeaderboard>("GlobalResultsLeaderboard"); }
};

// Draws whatever the global boards' feature flags say, as do the two friends boards after it.
class FacebookEventLeaderboard final
    : public AbstractLeaderboard<FacebookEventLeaderboardService, FacebookEventLeaderboardPlayerProvider,
                                 AbstractFacebookPlayer, FacebookLeaderboardServiceError> {
public:
    FacebookEventLeaderboardService* GetLeaderboardService() override {
        return LeaderboardServices::Get().friendsEvent;
    }
    bool CanSetupLeaderboardScroller() override { return true; }
    LeaderboardScroller::LocalizationParameters GetLocalizationParameters() override;
    LeaderboardType GetLeaderboardType() override { return LeaderboardType::FriendsEvent; }
    UserDataContent GetContentMode() override { return UserDataContent::TimeLimitedEvent; }
    static void RegisterType() { RegisterView<FacebookEventLeaderboard>("FacebookEventLeaderboard"); }
};

// The one board with permanent content; the other four pass TimeLimitedEvent when their render
// records are made.
class FacebookFriendsLeaderboard final
    : public AbstractLeaderboard<FacebookLeaderboardService, FacebookLeaderboardPlayerProvider,
                                 AbstractFacebookPlayer, FacebookLeaderboardServiceError> {
public:
    FacebookLeaderboardService* GetLeaderboardService() override {
        return LeaderboardServices::Get().friends;
    }
    bool CanSetupLeaderboardScroller() override { return true; }
    LeaderboardScroller::LocalizationParameters GetLocalizationParameters() override;
    LeaderboardType GetLeaderboardType() override { return LeaderboardType::FriendsMainGame; }
    UserDataContent GetContentMode() override { return UserDataContent::Permanent; }
    static void RegisterType() { RegisterView<FacebookFriendsLeaderboard>("FacebookFriendsLeaderboard"); }
};

// Shares the FriendsEvent type with the running event's board, so code that chooses by type, such
// as LeaderboardPanelChooser, treats the rows of both alike.
class FacebookResultsLeaderboard final
    : public AbstractLeaderboard<FacebookResultsLeaderboardService, FacebookResultsLeaderboardPlayerProvider,
                                 AbstractFacebookPlayer, FacebookLeaderboardServiceError> {
public:
    FacebookResultsLeaderboardService* GetLeaderboardService() override {
        return LeaderboardServices::Get().friendsResults;
    }
    bool CanSetupLeaderboardScroller() override { return true; }
    LeaderboardScroller::LocalizationParameters GetLocalizationParameters() override;
    LeaderboardType GetLeaderboardType() override { return LeaderboardType::FriendsEvent; }
    UserDataContent GetContentMode() override { return UserDataContent::TimeLimitedEvent; }
    static void RegisterType() { RegisterView<FacebookResultsLeaderboard>("FacebookResultsLeaderboard"); }
};

}  // namespace Leaderboards
