#pragma once
// The reward tiers' dialogs.
//
// - LeaderboardRewardsDialog ("LeaderboardRewardsDialog"): every tier of the
//   event's reply for the player's bucket, the player's own row at the bottom
//   (a tap scrolls to the player's tier), scrolled to the tier asked for.
//   Opened with SetResults and SetLeaderboardRewards first; opened with Setup
//   alone (a row's reward button) it takes the squad's board as last fetched
//   and the reply of the open event leaderboard dialog.
// - RewardTierDialog ("RewardTierDialog"): the tier the player reached when
//   the event ended, with its cards; the caller pays when it closes.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Routine.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/ui/LeaderboardEntryViewModel.h"
#include "ui/ports/DialogBase.h"

class CardGroupRenderer;
class RewardsTiersData;

namespace Engine {
class Button;
class Image;
class RichText;
}  // namespace Engine

namespace Leaderboards {

class GlobalEventLeaderboardPanel;
class RewardsTiersDisplay;

class LeaderboardRewardsDialog final : public DialogBase {
public:
    static constexpr const char* kLookupKey = "LeaderboardRewardsDialog";
    static constexpr int32_t DEFAULT_TIER_PLACEMENT = 0;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _subtitle;
    Engine::ComponentReference<RewardsTiersDisplay> _rewardsTiersDisplay;
    Engine::NodeReference _backgroundContainer;
    Engine::ComponentReference<Engine::Button> _exitButton;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _leaderboardPanelBlueprint;
    Engine::NodeReference _leaderboardPanelContainer;

    void SetResults(std::shared_ptr<GlobalLeaderboardPlayerProvider> provider,
                    const LeaderboardResults& results);
    void SetLeaderboardRewards(const LeaderboardRewardResponseData& reply) { _currentEventRewards = reply; }
    void Setup(int32_t scrollToTierPlacement);
    void FillEntries();
    void HandleBottomPanelClicked(const LeaderboardEntryRenderData& data);

    GlobalEventLeaderboardPanel* playerPanel() const { return _globalEventLeaderboardPanel.Get(); }
    const ViewModelPtr& playerViewModel() const { return _activePlayerPanelViewModel; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Node> _leaderboardPanel;
    ViewModelPtr _activePlayerPanelViewModel;
    Engine::Ref<GlobalEventLeaderboardPanel> _globalEventLeaderboardPanel;
    LeaderboardRewardResponseData _currentEventRewards;
    std::shared_ptr<GlobalLeaderboardPlayerProvider> _playerProvider;
    LeaderboardResults _results;
    int32_t _scrollToTierPlacement = DEFAULT_TIER_PLACEMENT;
    Engine::Subscription _exitClick, _bottomPanelClick;
};

class RewardTierDialog final : public DialogBase {
public:
    static constexpr const char* kLookupKey = "RewardTierDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _rankText, _continueButtonText;
    Engine::ComponentReference<Engine::Image> _rewardIcon;
    float _rewardIconPositionOffset = 0;
    Engine::ComponentReference<Engine::Image> _rewardRankBanner;
    Engine::ComponentReference<Engine::Button> _continueButton;
    Engine::ComponentReference<CardGroupRenderer> _cardGroupRenderer;
    Engine::ComponentReference<Engine::Image> _backgroundImage;

    // The backend tier (from 0) of the reply.
    void SetupWithServerData(int32_t placement, const LeaderboardRewardResponseData& reply);
    // The design-data tier (from 1) of the event's tiers asset.
    void SetupWithAssetBundle(int32_t placement, RewardsTiersData& tiers, const LeaderboardResults& results);
    // The tier's index from 0 (its icon and banner) and the player's rank.
    void Setup(int32_t tierIndex, int32_t rank);
    void Destroy();

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void RenderCards(const std::vector<std::shared_ptr<CrateItemDataBase>>& items);
    static Engine::Routine PlaceIconNextFrame(Engine::Ref<RewardTierDialog> self);

    Engine::Subscription _continueClick;
    Engine::RoutineHandle _iconRoutine;
};

}  // namespace Leaderboards
