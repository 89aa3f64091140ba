#pragma once
// The event leaderboard from the HUD button to the paid reward.
//
// LeaderboardController keeps the current event's reward reply (fetched when
// the event controller starts, and again when it is due for a refresh), opens
// the event leaderboard dialog, the friends dialog and the reward tiers dialog
// on the hub's requests, and plays the rewarded leaderboard's introduction
// once.
//
// LBRewardsCollector runs the end of an event: it fetches the finished event's
// rewards, shows the final results and then the tier the player reached, and
// pays that tier when its dialog closes: once, with the collection marked on
// the event summary in the same step and a save asked for after it, so a quit
// at any moment pays either nothing (the collection runs again) or the tier
// with its mark. A results dialog closed without collecting, or whose queued
// turn timed out, lets the next request show it again.
//
// What they need of the game (dialogs, sequences, the grant, analytics) comes
// through LeaderboardControllerHooks, which the boot fills.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/Wiring.h"
#include "leaderboards/LTERewardsService.h"
#include "leaderboards/LeaderboardEntry.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/records/RewardTier.h"
#include "leaderboards/records/RewardsTiersData.h"

class CrateItemDataBase;
class EventSummaryState;
class UserData;

namespace Leaderboards {
class GlobalLeaderboardPlayerProvider;
}

namespace Features::Events::Leaderboard {

using CrateItems = std::vector<std::shared_ptr<CrateItemDataBase>>;
using WorldPoints = std::vector<Engine::Vector2>;

struct LeaderboardControllerHooks {
    // --- the fetch of a reward reply ---
    LTERewardsSources rewards;
    std::function<bool()> isConnected;
    // Subscribes to the connection state's changes.
    std::function<Engine::Subscription(std::function<void(bool connected)>)> subscribeConnection;
    // The scheduled event's id.
    std::function<std::string()> scheduledEventId;
    // The core configuration's leaderboard refresh time, in seconds.
    std::function<float()> refreshSeconds;

    // --- the game ---
    std::function<std::shared_ptr<UserData>()> userData;
    // The event summary's tiers asset (null: none).
    std::function<std::shared_ptr<RewardsTiersData>()> summaryTiers;
    // The event service: re-evaluate the state next frame; drop its in-memory milestone list.
    std::function<void()> evaluateEventState;
    std::function<void()> clearRuntimeMilestoneCache;
    // Asks for a save of the player's data.
    std::function<void()> save;
    // Queues a UI sequence (start: called with the sequence's end; time-out in seconds; timedOut: the
    // sequence was dropped before it ended).
    std::function<void(std::function<void(std::function<void()> end)> start, float timeoutSeconds,
                       std::function<void()> timedOut)>
        queueSequence;
    // Plays the rewarded leaderboard's introduction; onComplete when it ends.
    std::function<void(std::function<void()> onComplete)> playRewardedLeaderboardIntroduction;
    // Whether the build is production (the debug tool's request is not heard there).
    bool isProduction = false;

    // --- the reward ---
    // The item the player gets in place of one they own (the leaderboard fallback generator).
    std::function<std::shared_ptr<CrateItemDataBase>(const std::shared_ptr<CrateItemDataBase>&)> fallback;
    // Draws the item's quantity.
    std::function<double(CrateItemDataBase&)> drawQuantity;
    // Grants the item (RewardPlayer with the source and subsource).
    std::function<void(CrateItemDataBase&, double quantity, const std::string& source,
                       const std::string& subsource)>
        grant;
    // The item's burst from a screen point (nothing is granted by it); may throw.
    std::function<void(CrateItemDataBase&, double quantity, Engine::Vector2 point)> showRewardEffect;

    // --- the dialogs (the leaderboards' screens install them) ---
    std::function<void(const LeaderboardRewardResponseData& reply, std::function<void()> onClose)>
        openEventLeaderboardDialog;
    std::function<void(const LeaderboardRewardResponseData& reply, std::function<void()> onClose)>
        openFacebookFriendsDialog;
    std::function<void(const std::shared_ptr<Leaderboards::GlobalLeaderboardPlayerProvider>& provider,
                       const Leaderboards::LeaderboardResults& results,
                       const LeaderboardRewardResponseData& reply, int32_t scrollToTierPlacement)>
        openRewardsDialog;
    // The results dialog: onCollect with its reward anchors' points, onClosed when it closes (after a
    // collect too).
    std::function<void(const LeaderboardRewardResponseData& reply,
                       std::function<void(const WorldPoints&)> onCollect, std::function<void()> onClosed)>
        openResultsDialog;
    // The tier dialog of a backend tier (placement from 0) or of an asset tier (placement from 1);
    // onClosed when it closes.
    std::function<void(int32_t placement, const LeaderboardRewardResponseData& reply, int32_t rank,
                       std::function<void()> onClosed)>
        openServerTierDialog;
    std::function<void(int32_t placement, const std::shared_ptr<RewardsTiersData>& tiers,
                       const Leaderboards::LeaderboardResults& results, int32_t rank,
                       std::function<void()> onClosed)>
        openAssetTierDialog;
    std::function<void(const std::string& message)> openErrorDialog;

    // --- analytics ---
    std::function<void(const std::string& eventId, int32_t tierPlacement, const CrateItems& given,
                       int32_t rank)>
        sendLeaderboardReward;
    std::function<void(const std::string& eventId, int32_t tierPlacement, const std::string& summaryId,
                       int32_t rank)>
        sendContentSummary;
    std::function<void(const CrateItemDataBase& item, double quantity, const std::string& eventId,
                       int32_t rank, const std::string& summaryId)>
        sendContentSummaryItem;

    static LeaderboardControllerHooks& Get() {
        return Engine::Wired<LeaderboardControllerHooks>("leaderboards");
    }
};

class LBRewardsCollector {
public:
    LBRewardsCollector() = default;
    ~LBRewardsCollector();
    LBRewardsCollector(const LBRewardsCollector&) = delete;
    LBRewardsCollector& operator=(const LBRewardsCollector&) = delete;

    void CollectLeaderBoardRewards();
    void HandleResults(const LeaderboardRewardResponseData& reply, bool foundLeaderboardRewards,
                       bool connectionStatus);
    void DisplayLeaderboardResults(std::function<void(const WorldPoints&)> onCollect);
    void ShowRewardTierAndCollect(const WorldPoints& worldPoints);
    void ShowRewardTierAndCollectFromAssetBundles(const WorldPoints& worldPoints);
    void CollectLeaderboardRewards(const Leaderboards::LeaderboardResults& results,
                                   const ActiveRewardTier& tier, const WorldPoints& worldPoints,
                                   const LeaderboardRewardResponseData& reply,
                                   const std::shared_ptr<RewardsTiersData>& tiers);
    CrateItems GiveLeaderboardRewards(const ActiveRewardTier& tier, const std::string& rewardSource,
                                      const std::string& rewardSubsource, const WorldPoints& worldPoints,
                                      const ActiveRewardTier& assetTier);
    void OnDebugGiveLeaderboardRewards();

    bool isDisplayingResult() const { return _isDisplayingResult; }
    const LeaderboardRewardResponseData& finishedEventRewards() const { return _finishedEventRewards; }

private:
    void Fetch(const std::string& eventId, LTERewardsService::Complete onComplete);
    void MarkCollected();

    bool _isDisplayingResult = false;
    // A collection paid (or marked done) during this run: a late second path pays nothing.
    bool _collecting = false;
    LeaderboardRewardResponseData _finishedEventRewards;
    std::vector<std::unique_ptr<LTERewardsService>> _fetches;
    Engine::Lifetime _lifetime;
};

class LeaderboardController {
public:
    LeaderboardController();
    ~LeaderboardController();
    LeaderboardController(const LeaderboardController&) = delete;
    LeaderboardController& operator=(const LeaderboardController&) = delete;

    void LoadCurrentEventRewards(const std::string& eventID);
    void HandleCurrentEventResults(const LeaderboardRewardResponseData& reply, bool found,
                                   bool connectionStatus);
    void WhenConnected(bool isConnected);
    void HandleLeaderboardButtonClick();
    void HandleFTUE();
    void ShowLeaderboardDialog(std::function<void()> onClose = {});
    void FacebookFriendsDialogRequested() { ShowFacebookFriendsDialog(); }
    void ShowFacebookFriendsDialog(std::function<void()> onClose = {});
    void RequestLeaderboardRewardsDialog(int32_t scrollToTierPlacement);

    const LeaderboardRewardResponseData& currentEventRewards() const { return _currentEventRewards; }
    LBRewardsCollector& collector() { return *_collector; }
    bool showLeaderboardOnRefresh = false;

private:
    LeaderboardRewardResponseData _currentEventRewards;
    std::string _currentEventId;
    int32_t _scrollToTierPlacement = -1;
    bool _fetching = false;
    std::vector<Engine::Subscription> _subscriptions;
    Engine::Subscription _whenConnected;
    std::vector<std::unique_ptr<LTERewardsService>> _fetches;
    Engine::Lifetime _lifetime;
    std::unique_ptr<LBRewardsCollector> _collector;
};

}  // namespace Features::Events::Leaderboard
