#pragma once
// The rows of the reward tiers list.
//
// - RewardTierPanelLayout: a row's panel: its margins and background, the
//   alternate look marking the row that holds the player.
// - RewardTierDisplay: one tier: its rank range ("RANK 1", "RANKS 2 - 5", in
//   upper case), its icon and banner by tier index, and its reward cards.
// - EmptyRewardTierDisplay: the ranks below the last tier, which pay nothing:
//   a talking head with a message, which tells a player inside that range so.
// - RewardsTiersDisplay: the list: one row per tier, then one empty row when
//   the tiers end above the bucket's last rank; ScrollTo centres a tier's row.
//
// Tier placements are backend tier indices, from 0; row k shows tier k.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Routine.h"
#include "leaderboards/records/GroupPlacement.h"
#include "leaderboards/ui/LeaderboardEntryRenderData.h"

class CardGroupRenderer;
class LeaderboardRewardResponseData;

namespace Engine {
class Image;
class RectTransform;
class RichText;
class ScrollRect;
}  // namespace Engine

namespace Leaderboards {

// The rank text of a range: the single-rank text for one rank, else the range text.
std::string RankRangeText(const GroupPlacement& group);

class RewardTierPanelConfig : public Engine::Record {
public:
    float _sideMargin = 0;
    float sideMargin() const { return _sideMargin; }
};

class RewardTierPanelLayout : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RectTransform> _targetRect;
    Engine::ComponentReference<Engine::Image> _backgroundImage;
    RewardTierPanelConfig _defaultConfig;
    RewardTierPanelConfig _altConfig;

    void Render(bool useAltLayout);
    void TestRenderTrue() { Render(true); }
    void TestRenderFalse() { Render(false); }
    bool usesAltLayout() const { return _usesAltLayout; }

    static void RegisterType();

protected:
    void Awake() override { Render(false); }

private:
    bool _usesAltLayout = false;
};

class RewardTierDisplayConfig : public Engine::Record {
public:
    float _cardsSideMargin = 0;
    std::string _rankFont;
    Moorfield::Services::AssetManagement::AssetReferenceMaterial _rankFontMaterial;

    float cardsSideMargin() const { return _cardsSideMargin; }
    const std::string& rankFont() const { return _rankFont; }
};

class RewardTierDisplay : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<RewardTierPanelLayout> _rewardTierPanelLayout;
    Engine::ComponentReference<Engine::RectTransform> _cardButtonContainerTarget;
    Engine::ComponentReference<CardGroupRenderer> _cardGroupRenderer;
    Engine::ComponentReference<Engine::RichText> _rankText;
    Engine::ComponentReference<Engine::Image> _rewardIcon;
    Engine::ComponentReference<Engine::RectTransform> _rewardIconLayoutRect;
    float _rewardIconRightOffset = 0;
    float _rankTextLeftOffset = 0;
    float _rankTextHorizontalMargin = 0;
    Engine::ComponentReference<Engine::Image> _rewardRankBanner;
    RewardTierDisplayConfig _defaultConfig;
    RewardTierDisplayConfig _altConfig;

    void Render(const RenderDataPtr& activePlayer, const ActiveRewardTier& tier,
                const LeaderboardRewardResponseData& reply);

    static void RegisterType();

private:
    void CardGroupRendering(const ActiveRewardTier& tier, const LeaderboardRewardResponseData& reply);
    void LocalizeRewardTierDisplay(const ActiveRewardTier& tier);
    const RewardTierDisplayConfig& ConfigureRewardTierDisplay(bool useAltLayout);
    void SetRankTextOffset();
    void UpdateRewardIconBasedOnRank(int32_t placement);
    bool UpdateRewardBannerBasedOnRank(int32_t placement);
    void SetRewardIconRightOffset();
    static Engine::Routine PlaceIconNextFrame(Engine::Ref<RewardTierDisplay> self);

    Engine::RoutineHandle _iconRoutine;
};

class EmptyRewardTierDisplay : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _rankText;
    Engine::ComponentReference<RewardTierPanelLayout> _rewardTierPanelLayout;
    Engine::ComponentReference<Engine::RichText> _talkingHeadText;
    Engine::ComponentReference<Engine::Image> _talkingHeadSlot;

    void Render(const RenderDataPtr& activePlayer, const GroupPlacement& group);
    const GroupPlacement& group() const { return _group; }

    static void RegisterType();

private:
    GroupPlacement _group;
};

class RewardsTiersDisplay : public Engine::SerializableComponent {
public:
    Engine::NodeReference _rewardTierDisplaySource;
    Engine::NodeReference _emptyRewardTierDisplaySource;
    Engine::NodeReference _rewardsContainer;

    void RenderTiers(const RenderDataPtr& activePlayer, const std::vector<ActiveRewardTier>& tiers,
                     int32_t totalBucketSize, const LeaderboardRewardResponseData& reply);
    void RenderTier(const RenderDataPtr& activePlayer, const ActiveRewardTier& tier,
                    const LeaderboardRewardResponseData& reply);
    void RenderEmptyTier(const RenderDataPtr& activePlayer, const GroupPlacement& group);
    // Centres the row of the tier (a backend tier index) a frame later; any
    // other placement (negative, or no tier's row) does nothing. Whether it started.
    bool ScrollTo(int32_t tierPlacement);

    // The rows in display order (tier rows, then the empty row when there is one).
    std::vector<Engine::Node*> rows() const;
    size_t tierRowCount() const { return _tierRowCount; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Node* MakeRow(Engine::Node* source);
    static Engine::Routine ScrollToRow(Engine::Ref<RewardsTiersDisplay> self, Engine::Ref<Engine::Node> row);

    Engine::Ref<Engine::ScrollRect> _scrollRect;
    std::vector<Engine::Ref<Engine::Node>> _rewardTierDisplays;
    size_t _tierRowCount = 0;
    Engine::Ref<Engine::Node> _tierTemplate, _emptyTemplate;
    Engine::RoutineHandle _scrollRoutine;
};

}  // namespace Leaderboards
