/*
 * Pays out the leaderboard rewards of a finished event once, and runs the leaderboard dialogs of
 * the current event. The collector fetches the reward reply, queues the results dialog, opens a
 * tier dialog from the reply or from the tiers asset, and on its collect marks, grants, saves and
 * reports in that order. The controller keeps the current event's reply, refreshes it when a
 * button press finds it stale, and answers the requests raised on the LTE_Events hub. Dialogs,
 * saving, granting and analytics are reached through LeaderboardControllerHooks, nearly all of
 * which are tested before use. Callbacks that may arrive late hold a lifetime watch and do nothing
 * once their owner is gone.
 */
#include "leaderboards/LeaderboardController.h"

#include <cmath>
#include <exception>
#include <random>

#include "core/Debug.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardServices.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"

using Moorfield::Core::Debug;

namespace Features::Events::Leaderboard {

namespace {

LeaderboardControllerHooks& Hooks() {
    return LeaderboardControllerHooks::Get();
}

// Null when the hook is unset or there is no user, so callers test the result before reading or
// marking it.
std::shared_ptr<EventSummaryState> Summary() {
    const auto user = Hooks().userData ? Hooks().userData() : nullptr;
    return user ? user->eventSummaryState() : nullptr;
}

std::string SummaryEventId() {
    const auto summary = Summary();
    return summary ? summary->eventID() : std::string();
}

// An unset hook counts as offline here, whereas LTERewardsService falls back to the connection
// tester when its own is unset.
bool Connected() {
    return Hooks().isConnected ? Hooks().isConnected() : false;
}

// A new random id: 32 lower-case hexadecimal digits.
std::string SummaryId() {
    std::random_device device;
    // Two draws of the device fill the upper and lower half of the 64-bit seed. The cast comes
    // before the shift because shifting a 32-bit value by 32 is undefined.
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i)
        id.push_back(kDigits[random() % 16]);
    return id;
}

// A reference to the shared latest results, not a snapshot. Code that waits for a dialog copies
// them first, so that the rank shown and the rank paid out stay the same.
const Leaderboards::LeaderboardResults& LatestResults() {
    return Leaderboards::LeaderboardServices::Get().latestResults;
}

// Gives -1 when the player has no entry on the board; the tier dialogs are not opened in that
// case.
int32_t ActiveRank(const Leaderboards::LeaderboardResults& results) {
    return results.activeEntry ? results.activeEntry->rank : -1;
}

}  // namespace

// --- the collector -----------------------------------------------------------

LBRewardsCollector::~LBRewardsCollector() {
    // Ended first, so a callback that still arrives during or after the destruction sees a dead
    // watch and leaves the members alone.
    _lifetime.End();
}

void LBRewardsCollector::Fetch(const std::string& eventId, LTERewardsService::Complete onComplete) {
    auto service = std::make_unique<LTERewardsService>(Hooks().rewards);
    LTERewardsService* raw = service.get();
    // The service is stored before the fetch starts, because a fetch can report at once and its
    // callback looks for the service in this list. After the call below, raw may point to a
    // destroyed service.
    _fetches.push_back(std::move(service));
    raw->FetchLTERewards(eventId,
                         [this, alive = _lifetime.Watch(), raw, onComplete](
                             const LeaderboardRewardResponseData& reply, bool found, bool connected) {
                             if (!alive)
                                 return;
                             // The reply is copied before the service that holds it goes (a service may go in
                             // its callback).
                             const LeaderboardRewardResponseData kept = reply;
                             // Frees the finished service, found by address because several
                             // fetches may be waiting. From here on the reply parameter may
                             // dangle; only the copy is used.
                             std::erase_if(_fetches, [raw](const std::unique_ptr<LTERewardsService>& held) {
                                 return held.get() == raw;
                             });
                             onComplete(kept, found, connected);
                         });
}

void LBRewardsCollector::CollectLeaderBoardRewards() {
    const std::string eventId = SummaryEventId();
    Debug::Log("#LTE Leaderboard# Init finished event Leaderboard " + eventId);
    Fetch(eventId, [this](const LeaderboardRewardResponseData& reply, bool found, bool connected) {
        HandleResults(reply, found, connected);
    });
}

void LBRewardsCollector::HandleResults(const LeaderboardRewardResponseData& reply,
                                       bool foundLeaderboardRewards, bool connectionStatus) {
    // Stored before the checks below, so the reply is kept even when nothing is shown, and
    // GiveLeaderboardRewards later reads it from here.
    _finishedEventRewards = reply;
    Debug::Log(
        "#LTE Leaderboard# Current Event state is CollectLeaderboardRewards, continue to leaderboardResults "
        "collect "
        "flow");
    // Offline, nothing is shown and the event stays uncollected, so a later request can try again.
    // A display already queued or open is not doubled.
    if (!connectionStatus || _isDisplayingResult)
        return;
    // A usable reply takes its tiers from the backend; without one the tiers asset decides. Both
    // ways start with the same results dialog and differ only in what its collect runs.
    if (foundLeaderboardRewards) {
        Debug::Log("[LBRewardsController] Leaderboard HandleResults eventID=" + reply.EventID());
        DisplayLeaderboardResults([this](const WorldPoints& points) { ShowRewardTierAndCollect(points); });
    } else {
        DisplayLeaderboardResults(
            [this](const WorldPoints& points) { ShowRewardTierAndCollectFromAssetBundles(points); });
    }
}

// Queues the results dialog and runs onCollect at most once per dialog. _isDisplayingResult is
// raised before queueing, so requests made while the sequence still waits its turn are turned away
// too; the shared collected flag tells a close after a collect from a plain close.
void LBRewardsCollector::DisplayLeaderboardResults(std::function<void(const WorldPoints&)> onCollect) {
    auto& hooks = Hooks();
    if (!hooks.queueSequence || !hooks.openResultsDialog) {
        Debug::LogError("#LTE Leaderboard# no results dialog to show the final results in");
        return;
    }
    _isDisplayingResult = true;
    auto collected = std::make_shared<bool>(false);
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    hooks.queueSequence(
        [this, alive, onCollect, collected](std::function<void()> end) {
            if (!alive) {
                // The sequence is ended even though the collector is gone, since no dialog will
                // open that could end it.
                end();
                return;
            }
            if (Hooks().clearRuntimeMilestoneCache)
                Hooks().clearRuntimeMilestoneCache();
            Hooks().openResultsDialog(
                _finishedEventRewards,
                [alive, onCollect, collected](const WorldPoints& points) {
                    // A second press on collect, or one after the collector is gone, is ignored.
                    if (!alive || *collected)
                        return;
                    *collected = true;
                    onCollect(points);
                },
                [this, alive, collected, end] {
                    // Closed without a collect: the next request shows the results again.
                    if (alive && !*collected)
                        _isDisplayingResult = false;
                    end();
                });
        },
        240.0f,
        [this, alive] {
            if (alive)
                _isDisplayingResult = false;
        });
}

// Closes the event without granting anything, for a player who has no tier to collect. The mark is
// set before the save so that it is part of it, and the event state is evaluated last so that it
// sees the mark.
void LBRewardsCollector::MarkCollected() {
    if (const auto summary = Summary())
        summary->SetHasCollectedLeaderboardRewards(true);
    if (Hooks().save)
        Hooks().save();
    if (Hooks().evaluateEventState)
        Hooks().evaluateEventState();
}

void LBRewardsCollector::ShowRewardTierAndCollect(const WorldPoints& worldPoints) {
    // Cleared before the tier dialog opens, so from here the flag no longer holds back another
    // results dialog. What stops a second grant is the check at the start of
    // CollectLeaderboardRewards.
    _isDisplayingResult = false;
    const Leaderboards::LeaderboardResults results = LatestResults();
    const int32_t rank = ActiveRank(results);
    const ActiveRewardTier tier = _finishedEventRewards.GetReward(results.maxBucketSize, rank);
    // All four must hold for the tier dialog to open; otherwise the event is marked collected with
    // nothing granted. With no active entry, for example, the rank is -1 and the code goes
    // straight to MarkCollected.
    if (_finishedEventRewards.HasRewards() && tier.hasReward() && results.activeEntry &&
        Hooks().openServerTierDialog) {
        const int32_t placement = tier.rewardTier().tierPlacement();
        const LeaderboardRewardResponseData reply = _finishedEventRewards;
        // The closure owns copies of the results, tier, points and reply, because collect is
        // pressed later, when the shared results or _finishedEventRewards may have been replaced.
        // The null at the end says that no tiers asset is involved.
        Hooks().openServerTierDialog(
            placement, reply, rank, [this, alive = _lifetime.Watch(), results, tier, worldPoints, reply] {
                if (alive)
                    CollectLeaderboardRewards(results, tier, worldPoints, reply, nullptr);
            });
        return;
    }
    MarkCollected();
}

void LBRewardsCollector::ShowRewardTierAndCollectFromAssetBundles(const WorldPoints& worldPoints) {
    _isDisplayingResult = false;
    const Leaderboards::LeaderboardResults results = LatestResults();
    const int32_t rank = ActiveRank(results);
    const std::shared_ptr<RewardsTiersData> tiers = Hooks().summaryTiers ? Hooks().summaryTiers() : nullptr;
    // The asset is tested before the lookup because it may be null. The captured shared pointer
    // then keeps it alive until the dialog's collect has run.
    if (tiers && results.activeEntry && Hooks().openAssetTierDialog) {
        const ActiveRewardTier tier = tiers->GetReward(results.maxBucketSize, rank);
        if (tier.hasReward()) {
            const int32_t placement = tier.rewardTier().tierPlacement();
            const LeaderboardRewardResponseData reply = _finishedEventRewards;
            Hooks().openAssetTierDialog(
                placement, tiers, results, rank,
                [this, alive = _lifetime.Watch(), results, tier, worldPoints, reply, tiers] {
                    if (alive)
                        CollectLeaderboardRewards(results, tier, worldPoints, reply, tiers);
                });
            return;
        }
    }
    MarkCollected();
}

// The one place that grants. Tiers is null on the backend way, which leaves assetTier without a
// reward.
void LBRewardsCollector::CollectLeaderboardRewards(const Leaderboards::LeaderboardResults& results,
                                                   const ActiveRewardTier& tier,
                                                   const WorldPoints& worldPoints,
                                                   const LeaderboardRewardResponseData& reply,
                                                   const std::shared_ptr<RewardsTiersData>& tiers) {
    Debug::Log("#LTE Leaderboard# Event ID " + _finishedEventRewards.EventID());
    const auto summary = Summary();
    // _collecting stops a nested call, since the hooks and event subscribers below run inside this
    // one. The saved mark stops later calls, including those from a second dialog or after a
    // restart.
    if (_collecting || (summary && summary->hasCollectedLeaderboardRewards())) {
        Debug::LogWarning("#LTE Leaderboard# the leaderboard rewards of this event were collected already");
        return;
    }
    _collecting = true;
    const int32_t rank = ActiveRank(results);
    ActiveRewardTier assetTier;
    if (tiers)
        assetTier = tiers->GetReward(results.maxBucketSize, rank);
    // Read once, before evaluateEventState can change the summary, so the grant and the reports
    // carry the same id.
    const std::string eventId = SummaryEventId();
    // The mark goes with the grant: both are in the next save, or neither.
    if (summary)
        summary->SetHasCollectedLeaderboardRewards(true);
    const CrateItems given = GiveLeaderboardRewards(tier, "Event Reward", eventId, worldPoints, assetTier);
    if (Hooks().save)
        Hooks().save();
    // Raised after the save, so subscribers run when mark and grant have already been handed to
    // it. The asset goes out as a plain pointer that the caller's shared pointer keeps valid
    // during the raise.
    LTE_Events::LeaderboardsCollected(results, reply, tiers.get());
    const int32_t placement = tier.rewardTier().tierPlacement();
    // This report carries the rank as it stands now, while the summaries below use the rank from
    // when the tier dialog was opened.
    if (Hooks().sendLeaderboardReward)
        Hooks().sendLeaderboardReward(eventId, placement, given, ActiveRank(LatestResults()));
    if (Hooks().evaluateEventState)
        Hooks().evaluateEventState();
    // One id for the summary and its items, so that they can be matched.
    const std::string summaryId = SummaryId();
    if (Hooks().sendContentSummary)
        Hooks().sendContentSummary(eventId, placement, summaryId, rank);
    // One report per item granted, with a zero-based rank: rank 3 is sent as 2. The quantity is
    // rounded to a whole number, and in the default rounding mode a half goes to the even
    // neighbour, so 2.5 becomes 2.
    if (Hooks().sendContentSummaryItem && Hooks().drawQuantity)
        for (const auto& item : given)
            Hooks().sendContentSummaryItem(*item, std::nearbyint(Hooks().drawQuantity(*item)), eventId,
                                           rank - 1, summaryId);
    _collecting = false;
}

// Returns the items actually granted, after replacement, which is what the reports are built from.
// Null items and those with an unusable quantity are left out.
CrateItems LBRewardsCollector::GiveLeaderboardRewards(const ActiveRewardTier& tier,
                                                      const std::string& rewardSource,
                                                      const std::string& rewardSubsource,
                                                      const WorldPoints& worldPoints,
                                                      const ActiveRewardTier& assetTier) {
    CrateItems items;
    // The backend reply wins over the asset whenever it has rewards. If it has none for this
    // placement, the list stays empty and the asset is not consulted.
    if (_finishedEventRewards.HasRewards()) {
        if (std::optional<CrateItems> content =
                _finishedEventRewards.GetCrateContent(tier.rewardTier().tierPlacement()))
            items = std::move(*content);
    } else if (assetTier.hasReward() && assetTier.rewardTier().rewardTier()) {
        items = assetTier.rewardTier().rewardTier()->GetRewards();
    } else {
        Debug::LogError("#LTE Leaderboard# No Leaderboard Rewards found to award to player!");
        return {};
    }
    CrateItems given;
    auto& hooks = Hooks();
    std::size_t counter = 0;
    // The pointer is copied, so swapping in a fallback leaves the source list unchanged.
    for (std::shared_ptr<CrateItemDataBase> item : items) {
        if (!item)
            continue;
        if (hooks.fallback)
            if (auto replaced = hooks.fallback(item))
                item = replaced;
        const double quantity = hooks.drawQuantity ? hooks.drawQuantity(*item) : 1.0;
        // The finite test is needed besides the sign test because NaN < 0 is false. A quantity of
        // 0 passes and is handed to the grant.
        if (!std::isfinite(quantity) || quantity < 0) {
            Debug::LogError("#LTE Leaderboard# a reward item drew no quantity; it is not granted");
            continue;
        }
        if (hooks.grant)
            hooks.grant(*item, quantity, rewardSource, rewardSubsource);
        given.push_back(item);
        Debug::Log("#LTE Leaderboard# Rewarding player " + std::to_string(quantity) + " item(s) from " +
                   rewardSource);
        ++counter;
        Engine::Vector2 point{0, 0};
        if (counter < worldPoints.size())
            point = worldPoints[counter];
        else
            counter = 0;
        // The item is already granted here and the effect is only display, so an exception from it
        // is logged and the remaining items are still granted.
        try {
            if (hooks.showRewardEffect)
                hooks.showRewardEffect(*item, quantity, point);
        } catch (const std::exception& exception) {
            Debug::LogError(
                std::string("#Leaderboard# Unable to render reward collection of: reward. Message: ") +
                exception.what());
        }
    }
    return given;
}

// Despite its name this grants nothing: outside production it fetches the reply and keeps it if
// one was found, leaving the previous one in place otherwise.
void LBRewardsCollector::OnDebugGiveLeaderboardRewards() {
    if (Hooks().isProduction)
        return;
    Fetch(SummaryEventId(), [this](const LeaderboardRewardResponseData& reply, bool found, bool) {
        if (found)
            _finishedEventRewards = reply;
        else
            Debug::Log("#LTE Leaderboard# Unable to find leaderboard rewards on backend");
    });
}

// --- the controller ----------------------------------------------------------

LeaderboardController::LeaderboardController() {
    // These handlers capture this without a lifetime watch, so the subscriptions must not outlive
    // the controller.
    _subscriptions.push_back(
        LTE_Events::OnLeaderboardHudButtonClicked().Subscribe([this] { HandleLeaderboardButtonClick(); }));
    _subscriptions.push_back(LTE_Events::OnLeaderboardRewardDialogRequested().Subscribe(
        [this](int32_t placement) { RequestLeaderboardRewardsDialog(placement); }));
    _subscriptions.push_back(LTE_Events::OnFacebookFriendsDialogRequested().Subscribe(
        [this] { FacebookFriendsDialogRequested(); }));
    _collector = std::make_unique<LBRewardsCollector>();
}

LeaderboardController::~LeaderboardController() {
    _lifetime.End();
}

void LeaderboardController::LoadCurrentEventRewards(const std::string& eventID) {
    // Remembered before the connection check, because WhenConnected repeats the call with it.
    _currentEventId = eventID;
    if (!Connected()) {
        // Subscribes only once: further calls while offline just replace the remembered id, and
        // the last one is loaded on connection.
        if (Hooks().subscribeConnection && !_whenConnected)
            _whenConnected =
                Hooks().subscribeConnection([this](bool connected) { WhenConnected(connected); });
        return;
    }
    // The scheduled event's id takes precedence; eventID is used only when the hook is unset.
    const std::string scheduled = Hooks().scheduledEventId ? Hooks().scheduledEventId() : eventID;
    auto service = std::make_unique<LTERewardsService>(Hooks().rewards);
    LTERewardsService* raw = service.get();
    _fetches.push_back(std::move(service));
    // Set before the fetch, which may report at once. Set afterwards, it would overwrite the false
    // from HandleCurrentEventResults and block later refreshes.
    _fetching = true;
    raw->FetchLTERewards(scheduled,
                         [this, alive = _lifetime.Watch(), raw](const LeaderboardRewardResponseData& reply,
                                                                bool found, bool connected) {
                             if (!alive)
                                 return;
                             const LeaderboardRewardResponseData kept = reply;
                             std::erase_if(_fetches, [raw](const std::unique_ptr<LTERewardsService>& held) {
                                 return held.get() == raw;
                             });
                             HandleCurrentEventResults(kept, found, connected);
                         });
}

void LeaderboardController::WhenConnected(bool isConnected) {
    if (!isConnected)
        return;
    // Dropped before loading, so that a load that finds the game offline after all can subscribe
    // again. The other way round, the load would see the old subscription and skip its own, and
    // the reset would then leave none.
    _whenConnected.Reset();
    LoadCurrentEventRewards(_currentEventId);
}

void LeaderboardController::HandleCurrentEventResults(const LeaderboardRewardResponseData& reply, bool,
                                                      bool) {
    _fetching = false;
    // Replaced whatever the outcome, so after a failed fetch the dialogs get a reply without
    // rewards.
    _currentEventRewards = reply;
    if (showLeaderboardOnRefresh) {
        // The press that asked for the refresh opens the dialog with the reply as it stands now.
        showLeaderboardOnRefresh = false;
        ShowLeaderboardDialog();
        HandleFTUE();
    }
}

// Opens the dialog at once while the reply is fresh or the game is offline; otherwise the press is
// remembered and HandleCurrentEventResults opens it. Several presses during one fetch start no
// second fetch and open one dialog.
void LeaderboardController::HandleLeaderboardButtonClick() {
    if (const auto summary = Summary())
        summary->SetHasViewedLeaderboard(true);
    const float refresh = Hooks().refreshSeconds ? Hooks().refreshSeconds() : 20.0f;
    if (_currentEventRewards.ShouldRefresh(refresh) && Connected()) {
        showLeaderboardOnRefresh = true;
        if (!_fetching)
            LoadCurrentEventRewards(_currentEventId);
        return;
    }
    ShowLeaderboardDialog();
    HandleFTUE();
}

void LeaderboardController::HandleFTUE() {
    const auto user = Hooks().userData ? Hooks().userData() : nullptr;
    const std::shared_ptr<RewardsTiersData> tiers = Hooks().summaryTiers ? Hooks().summaryTiers() : nullptr;
    if (!user || user->hasSeenRewardedLeaderboardFTUE())
        return;
    // The global board waits for the introduction: an event without leaderboard rewards has none to
    // play, and so has a game without its scene; the board must not wait for ever then.
    if (!tiers || !tiers->HasRewards() || !Hooks().playRewardedLeaderboardIntroduction) {
        user->SetHasSeenRewardedLeaderboardFTUE(true);
        return;
    }
    // The introduction counts as seen only when the scene calls back, so one that never does will
    // be offered again. The closure shares ownership of the user data, so it needs no watch on the
    // controller.
    Hooks().playRewardedLeaderboardIntroduction([user] { user->SetHasSeenRewardedLeaderboardFTUE(true); });
}

// Without the hook nothing opens and onClose is not called.
void LeaderboardController::ShowLeaderboardDialog(std::function<void()> onClose) {
    if (Hooks().openEventLeaderboardDialog)
        Hooks().openEventLeaderboardDialog(_currentEventRewards, std::move(onClose));
}

void LeaderboardController::ShowFacebookFriendsDialog(std::function<void()> onClose) {
    if (Hooks().openFacebookFriendsDialog)
        Hooks().openFacebookFriendsDialog(_currentEventRewards, std::move(onClose));
}

void LeaderboardController::RequestLeaderboardRewardsDialog(int32_t scrollToTierPlacement) {
    // Kept in a member and read when the entries arrive, so if two requests overlap, both dialogs
    // scroll to the later placement.
    _scrollToTierPlacement = scrollToTierPlacement;
    Leaderboards::GlobalLeaderboardService* global = Leaderboards::LeaderboardServices::Get().global;
    if (global == nullptr) {
        if (Hooks().openErrorDialog)
            Hooks().openErrorDialog("Error fetching global leaderboards.");
        return;
    }
    global->RequestLeaderboardEntries(
        [this, alive = _lifetime.Watch()](
            const std::shared_ptr<Leaderboards::GlobalLeaderboardPlayerProvider>& provider,
            const Leaderboards::LeaderboardResults& results) {
            if (!alive)
                return;
            // Uses the event's reply as it stands when the entries arrive, which may be newer than
            // at the request.
            if (Hooks().openRewardsDialog)
                Hooks().openRewardsDialog(provider, results, _currentEventRewards, _scrollToTierPlacement);
        },
        [alive = _lifetime.Watch()](const Leaderboards::LeaderboardServiceError& error) {
            // The error text goes to the player only while the controller exists.
            if (alive && Hooks().openErrorDialog)
                Hooks().openErrorDialog(error.message());
        },
        Leaderboards::LeaderboardDateTargets::UtcNow);
}

}  // namespace Features::Events::Leaderboard
