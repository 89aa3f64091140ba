#pragma once
// The event's leaderboard dialogs: a tab for the player's squad ("SQUAD #n",
// its bucket id + 1) and a tab for the friends.
//
// - AbstractLeaderboardDialog: the tabs, the error dialogs (the overlay stays
//   while any is open), the social log-out (back to the squad's tab, or closed
//   when that tab is off) and the "switchLeaderboard" analytics (none for the
//   tab shown on opening, one per later switch). With the global boards off
//   (NonFriendLeaderboardEnabled) the dialog opens on the friends' tab with the
//   squad's tab disabled and asks for no bucket; with them on but not shown
//   (NonFriendLeaderboardShow) the squad loads in the background.
// - EventLeaderboardDialog ("EventLeaderboardDialog"): during the event,
//   projected to now, with the rewards button (shown only for a reply with
//   tiers), which asks the event hub for the rewards dialog.
// - EventResultsLeaderboardDialog ("EventResultsLeaderboardDialog"): after
//   the event, projected to its end, from the final results of
//   LeaderboardServices; its button continues to the rewards when the
//   player's rank pays, else reads "done". OnCollect hears the points the
//   collected rewards fly from.
//
// Callers open a dialog by its key, subscribe to onClosed (and OnCollect),
// give the reward reply and then call Setup once.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/ui/LeaderboardViews.h"
#include "ui/ports/DialogBase.h"

class LeaderboardTab;
class SingleTab;
class TabGroup;

namespace Engine {
class Button;
class RectTransform;
class RichText;
}  // namespace Engine

namespace Leaderboards {

// What the two dialogs share, apart from their boards' types.
class AbstractLeaderboardDialog : public DialogBase {
public:
    static constexpr const char* LeaderboardSwitchTelvarAction = "switchLeaderboard";
    static constexpr const char* kSquadTabFormat = "SQUAD #{0}";

    // --- set in the blueprint ---
    Engine::NodeReference _eventBackgroundContainer;
    Engine::NodeReference _overlay;
    Engine::ComponentReference<TabGroup> _tabGroup;
    Engine::ComponentReference<LeaderboardTab> _globalTab;
    Engine::ComponentReference<Engine::RichText> _globalTabText;
    Engine::ComponentReference<SingleTab> _friendsTab;
    Engine::ComponentReference<Engine::RichText> _friendsTabText;

    bool isFirstFocus = true;

    virtual ILeaderboardView* friendsLeaderboard() = 0;
    virtual ILeaderboardView* globalLeaderboard() = 0;
    virtual void Setup();

    void ShowOverlay();
    void HideOverlay();
    int32_t numOfOverlayRequests() const { return _numOfOverlayRequests; }

    // Opens the dialog of the key unless one of its type is open; the close
    // callback (when given) joins the open one's onClosed, and a new one is set up.
    template <class T>
    static void ShowLeaderboardDialog(const char* lookupKey, std::function<void()> onClose);

    void HandleGlobalTabFocus();
    void HandleFriendsTabFocus();
    void HandleLoggedOut();

protected:
    void OnDestroy() override;
    // Asks the dialog's board for the player's bucket.
    virtual void RequestBucketData(std::function<void(const BucketData&)> onComplete,
                                   std::function<void(const LeaderboardServiceError&)> onError) = 0;

    static void AddCloseCallback(DialogBase* dialog, std::function<void()> onClose);

private:
    void SetupTabs();
    void FocusTab(SingleTab* tab, void (AbstractLeaderboardDialog::*handler)());
    void ExitFriendsTab();
    void HandleLeaderboardSwitchTelvarEvent(const char* source);
    void HandleGlobalLeaderboardError(const LeaderboardServiceError& error);
    void HandleFriendsLeaderboardError(const LeaderboardServiceError& error);

    int32_t _numOfOverlayRequests = 0;
    int _globalErrorKey = 0, _friendsErrorKey = 0;
    Engine::Subscription _loggedOut;
    std::vector<Engine::Subscription> _errorDialogClosings;
};

class EventLeaderboardDialog final : public AbstractLeaderboardDialog {
public:
    static constexpr const char* kLookupKey = "EventLeaderboardDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<FacebookEventLeaderboard> _friendsLeaderboard;
    Engine::ComponentReference<GlobalLeaderboard> _globalLeaderboard;
    Engine::ComponentReference<Engine::Button> _closeButton, _rewardsButton;
    Engine::ComponentReference<Engine::RichText> _rewardButtonText;
    float _globalListBottomWithRewardsButton = 0;
    float _globalListBottomWithoutRewardsButton = 0;
    Engine::ComponentReference<Engine::RectTransform> _globalListTransform;

    LeaderboardRewardResponseData currentEventRewards;

    ILeaderboardView* friendsLeaderboard() override { return _friendsLeaderboard.Get(); }
    ILeaderboardView* globalLeaderboard() override { return _globalLeaderboard.Get(); }
    // A copy, passed on to the squad's board; before Setup.
    void SetLeaderboardRewards(const LeaderboardRewardResponseData& reply);
    void Setup() override;
    void HandleRewardsPressed();

    static void RegisterType();

protected:
    void OnDestroy() override;
    void RequestBucketData(std::function<void(const BucketData&)> onComplete,
                           std::function<void(const LeaderboardServiceError&)> onError) override;

private:
    Engine::Subscription _closeClick, _rewardsClick;
};

class EventResultsLeaderboardDialog final : public AbstractLeaderboardDialog {
public:
    static constexpr const char* kLookupKey = "EventResultsLeaderboardDialog";
    enum class Layout : int32_t { View = 0, CollectRewards = 1 };

    Engine::Event<const std::vector<Engine::Vector2>&> OnCollect;

    // --- set in the blueprint ---
    Engine::ComponentReference<FacebookResultsLeaderboard> _friendsLeaderboard;
    Engine::ComponentReference<GlobalResultsLeaderboard> _globalResultsLeaderboard;
    Engine::ComponentReference<Engine::RichText> _eventResultsHeaderText;
    Engine::ComponentReference<Engine::Button> _closeButton, _rewardsButton;
    Engine::ComponentReference<Engine::RichText> _rewardsButtonText;
    std::vector<Engine::NodeReference> _rewardExplosionTransforms;
    int32_t _layout = int32_t(Layout::CollectRewards);

    ILeaderboardView* friendsLeaderboard() override { return _friendsLeaderboard.Get(); }
    ILeaderboardView* globalLeaderboard() override { return _globalResultsLeaderboard.Get(); }
    // A copy of the ended event's reply; before Setup.
    void SetEventRewards(const LeaderboardRewardResponseData& reply) {
        _leaderboardRewardResponseData = reply;
    }
    void Setup() override;
    void HandleContinueButtonPress();
    // The world points of the explosion anchors, in their order.
    std::vector<Engine::Vector2> rewardExplosionPoints() const;
    bool playerHasReward() const { return _playerHasReward; }

    static void ShowDialog(std::function<void()> onClose);
    static void RegisterType();

protected:
    void OnDestroy() override;
    void RequestBucketData(std::function<void(const BucketData&)> onComplete,
                           std::function<void(const LeaderboardServiceError&)> onError) override;

private:
    LeaderboardRewardResponseData _leaderboardRewardResponseData;
    bool _playerHasReward = false;
    Engine::Subscription _closeClick, _rewardsClick;
};

}  // namespace Leaderboards

#include "leaderboards/ui/LeaderboardDialogs.inl"
