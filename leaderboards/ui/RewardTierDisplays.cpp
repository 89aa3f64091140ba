/*
 * Builds the scrolling list of reward tiers and draws its rows. RewardsTiersDisplay takes its row
 * templates out of the list in Awake, then RenderTiers clones one row per tier and, when ranks are
 * left over below the last tier, one empty row for them. Each row draws itself from the tier or
 * rank group, and the row that holds the player uses the alternative layout. ScrollTo works on the
 * rows of the latest RenderTiers, so it must come after it. Icon placement and scrolling run in
 * routines that wait a frame.
 */
#include "leaderboards/ui/RewardTierDisplays.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "characters/cards/CardGroupRenderer.h"
#include "core/Debug.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Format.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/ui/Curve.h"
#include "engine/ui/ScrollRect.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/ui/LeaderboardTexts.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "ui/ScrollRectUtility.h"

namespace Leaderboards {

using Moorfield::Core::Debug;

namespace {

// The tier texts are the game's own (English): letters outside ASCII keep their case.
std::string Upper(std::string text) {
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are skipped, so no character is
    // broken. The cast to unsigned char matters because std::toupper is undefined for negative
    // values other than EOF.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Catches the exception of a text that does not match its arguments, logs it and gives an empty
// string, so one bad text blanks one label instead of stopping the whole list.
template <class... A>
std::string FormatText(const std::string& format, const A&... args) {
    try {
        return Engine::Format(format, args...);
    } catch (const std::exception& error) {
        Debug::LogErrorFormat("#Leaderboards# The text \"{0}\" does not take its numbers: {1}", format,
                              std::string(error.what()));
        return std::string();
    }
}

}  // namespace

// Shared by the tier rows and the empty row. A single rank uses the text with one number; a group
// from 4 to 10 uses the range text with 4 and 10, top first.
std::string RankRangeText(const GroupPlacement& group) {
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    if (group.IsSingleRank())
        return FormatText(sources.Text(LeaderboardTexts::leaderboardSingleRank), int64_t(group.top()));
    return FormatText(sources.Text(LeaderboardTexts::leaderboardRank), int64_t(group.top()),
                      int64_t(group.bottom()));
}

// --- the panel layout ------------------------------------------------------------------------------

void RewardTierPanelLayout::Render(bool useAltLayout) {
    _usesAltLayout = useAltLayout;
    // The chosen config supplies the margin; the flag itself decides below which picture is used.
    const RewardTierPanelConfig& config = useAltLayout ? _altConfig : _defaultConfig;
    if (Engine::RectTransform* rect = _targetRect.Get()) {
        // Both offsets are read before the anchors change, so the vertical values written back are
        // the ones the row had before.
        const Engine::Vector2 low = rect->offsetMin(), high = rect->offsetMax();
        rect->SetAnchors({0, 0}, {1, 1});
        // With the anchors stretched over the parent, the margin is positive on the left and
        // negative on the right. A margin of 20 gives x offsets of 20 and -20, making the panel 40
        // narrower than its parent.
        rect->SetOffsetMin({config.sideMargin(), low.y});
        rect->SetOffsetMax({-config.sideMargin(), high.y});
    }
    Engine::Image* background = _backgroundImage.Get();
    if (background == nullptr)
        return;
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    const LeaderboardConfigurationData* settings = sources.Config();
    std::shared_ptr<Engine::Sprite> sprite;
    // The player's row takes its picture from the configuration alone and ignores the event theme.
    // Other rows prefer the theme and fall back to the configuration's default.
    if (useAltLayout) {
        if (settings != nullptr)
            sprite = settings->leaderboardUserRewardPanel().background();
    } else {
        if (const EventThemeSettings* theme = sources.CurrentEventTheme())
            sprite = theme->leaderboardGlobalPlayerRewardPanel().background();
        if (!sprite && settings != nullptr)
            sprite = settings->leaderboardDefaultRewardPanel().background();
    }
    // Without a picture the row keeps the blueprint's look.
    if (sprite)
        background->SetSprite(std::move(sprite));
}

// --- a tier's row ----------------------------------------------------------------------------------

void RewardTierDisplay::Render(const RenderDataPtr& activePlayer, const ActiveRewardTier& tier,
                               const LeaderboardRewardResponseData& reply) {
    // The placement does three jobs in this row: it selects the rewards, is compared with the
    // player's tier, and picks icon and banner.
    const int32_t placement = tier.rewardTier().tierPlacement();
    CardGroupRendering(tier, reply);
    LocalizeRewardTierDisplay(tier);
    // Without player data no row is highlighted and the default layout is used.
    const bool alt = activePlayer && placement == activePlayer->tierPlacement();
    const RewardTierDisplayConfig& config = ConfigureRewardTierDisplay(alt);
    SetRankTextOffset();
    UpdateRewardIconBasedOnRank(placement);
    UpdateRewardBannerBasedOnRank(placement);
    // An empty font name or a missing material leaves the label's current one in place, so a
    // config may override just one of the two.
    if (Engine::RichText* rank = _rankText.Get()) {
        if (!config.rankFont().empty())
            rank->SetFont(config.rankFont());
        // The config is returned as a const reference while asset() is called on a non-const one.
        // The object behind it is a member of this row, so the cast only lifts the const that the
        // return type added.
        if (auto material = const_cast<RewardTierDisplayConfig&>(config)._rankFontMaterial.asset())
            rank->fontMaterial = std::move(material);
    }
}

// Placement is an index from 0 into the reply's tiers; with three tiers, 0 to 2 are drawn. Outside
// that range, or with no tier list at all, the cards are left alone and a line is logged, while
// Render goes on with the rest of the row.
void RewardTierDisplay::CardGroupRendering(const ActiveRewardTier& tier,
                                           const LeaderboardRewardResponseData& reply) {
    const int32_t placement = tier.rewardTier().tierPlacement();
    const size_t count = reply.tiersAndRewards ? reply.tiersAndRewards->size() : 0;
    // The negative test comes before the cast to size_t, which would turn a negative placement
    // into a huge index.
    if (placement < 0 || size_t(placement) >= count) {
        Debug::LogFormat("#Leaderboards# Unable to find rewards on tier placement {0}", int64_t(placement));
        return;
    }
    const auto items = reply.GetCrateContent(placement);
    if (CardGroupRenderer* cards = _cardGroupRenderer.Get(); cards != nullptr && items)
        cards->Render(LeaderboardUiSources::Get().WithFallbacks(*items));
}

// Tier rows show the range in capitals; the empty row uses the same text without changing its
// case.
void RewardTierDisplay::LocalizeRewardTierDisplay(const ActiveRewardTier& tier) {
    if (Engine::RichText* rank = _rankText.Get())
        rank->SetText(Upper(RankRangeText(tier.groupPlacement())));
}

// Applies the layout choice to the panel and to the cards' side margins, then returns the config
// so Render can take font and material from the same choice.
const RewardTierDisplayConfig& RewardTierDisplay::ConfigureRewardTierDisplay(bool useAltLayout) {
    const RewardTierDisplayConfig& config = useAltLayout ? _altConfig : _defaultConfig;
    if (RewardTierPanelLayout* layout = _rewardTierPanelLayout.Get())
        layout->Render(useAltLayout);
    if (Engine::RectTransform* cards = _cardButtonContainerTarget.Get()) {
        // Only the horizontal offsets change; each y is read back from the rect and written
        // unchanged.
        cards->SetOffsetMin({config.cardsSideMargin(), cards->offsetMin().y});
        cards->SetOffsetMax({-config.cardsSideMargin(), cards->offsetMax().y});
    }
    return config;
}

// Leaves room for the icon to the right of the rank text. With margin 10, left offset 5, icon
// offset 8 and icon width 40, the text starts at 15 and ends at -58, which is -8 - 10 - 40.
void RewardTierDisplay::SetRankTextOffset() {
    Engine::RichText* rank = _rankText.Get();
    Engine::RectTransform* rect = rank != nullptr ? Engine::RectTransform::Of(rank->node()) : nullptr;
    if (rect == nullptr)
        return;
    const Engine::RectTransform* icon = _rewardIconLayoutRect.Get();
    // Without an icon rect the width counts as 0 and the text may use that space.
    const float iconWidth = icon != nullptr ? icon->rect().width : 0.0f;
    rect->SetOffsetMin({_rankTextHorizontalMargin + _rankTextLeftOffset, rect->offsetMin().y});
    rect->SetOffsetMax(
        {-_rewardIconRightOffset - _rankTextHorizontalMargin - iconWidth, rect->offsetMax().y});
}

// Sets the sprite now but leaves the icon hidden until the routine has placed it. If no sprite is
// found for the placement, the image keeps the one it had.
void RewardTierDisplay::UpdateRewardIconBasedOnRank(int32_t placement) {
    Engine::Image* icon = _rewardIcon.Get();
    if (icon == nullptr)
        return;
    icon->SetEnabled(false);
    const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config();
    if (config != nullptr)
        if (auto sprite = config->leaderboardRewardIcons().GetAssetBasedOnTier(placement))
            icon->SetSprite(std::move(sprite));
    // A row rendered again before the frame has passed would otherwise have two placement routines
    // waiting.
    if (_iconRoutine)
        StopRoutine(_iconRoutine);
    _iconRoutine = StartRoutine(PlaceIconNextFrame(Engine::Ref<RewardTierDisplay>(this)));
}

// The list may destroy its rows on the next RenderTiers while this routine waits, so it holds a
// Ref and looks the row up after the yield.
Engine::Routine RewardTierDisplay::PlaceIconNextFrame(Engine::Ref<RewardTierDisplay> self) {
    co_yield nullptr;
    RewardTierDisplay* display = self.Get();
    if (display == nullptr)
        co_return;
    // Placed first, shown second, so the icon does not appear at its old position.
    display->SetRewardIconRightOffset();
    if (Engine::Image* icon = display->_rewardIcon.Get())
        icon->SetEnabled(icon->sprite() != nullptr);
}

// The offset is applied with a minus sign, so a larger value moves the icon further left: 8 gives
// x = -8. SetRankTextOffset subtracts the same value, which keeps text and icon from overlapping.
void RewardTierDisplay::SetRewardIconRightOffset() {
    if (Engine::RectTransform* rect = _rewardIconLayoutRect.Get())
        rect->SetAnchoredPosition({-_rewardIconRightOffset, rect->anchoredPosition().y});
}

// Returns whether a banner was found for the placement. A banner without a sprite is hidden, and a
// missing image component also gives false.
bool RewardTierDisplay::UpdateRewardBannerBasedOnRank(int32_t placement) {
    Engine::Image* banner = _rewardRankBanner.Get();
    if (banner == nullptr)
        return false;
    const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config();
    std::shared_ptr<Engine::Sprite> sprite =
        config != nullptr ? config->leaderboardBanners().GetAssetBasedOnTier(placement) : nullptr;
    // Remembered before the move below, after which the pointer can no longer tell whether there
    // was a sprite.
    const bool found = sprite != nullptr;
    if (found) {
        banner->SetSprite(std::move(sprite));
        banner->type = Engine::Image::Type::Sliced;
    }
    banner->SetEnabled(found);
    return found;
}

// --- the empty row ---------------------------------------------------------------------------------

void EmptyRewardTierDisplay::Render(const RenderDataPtr& activePlayer, const GroupPlacement& group) {
    // The group is kept in the row, so the ranks it stands for remain known after rendering.
    _group = group;
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    const LeaderboardConfigurationData* config = sources.Config();
    if (Engine::RichText* rank = _rankText.Get())
        rank->SetText(RankRangeText(group));
    if (Engine::Image* head = _talkingHeadSlot.Get(); head != nullptr && config != nullptr)
        if (auto sprite = config->emptyRewardTierTalkingHeadSprite())
            head->SetSprite(std::move(sprite));
    // Compares the rank itself, where a tier row compares tier placements, because this row stands
    // for ranks without a tier. For a group from 11 to 50 and a player at rank 23 it is true, and
    // both the message and the layout switch to the player's version.
    const bool holdsPlayer = activePlayer && group.DoesContainsPlacement(activePlayer->rank());
    if (Engine::RichText* text = _talkingHeadText.Get(); text != nullptr && config != nullptr)
        text->SetText(holdsPlayer ? config->playerInEmptyRewardTierMessage()
                                  : config->emptyRewardTierMessage());
    if (RewardTierPanelLayout* layout = _rewardTierPanelLayout.Get())
        layout->Render(holdsPlayer);
}

// --- the list --------------------------------------------------------------------------------------

void RewardsTiersDisplay::Awake() {
    // The scroll rect is expected on this very node. Without one the list still renders, but
    // ScrollTo refuses every request.
    _scrollRect = node()->GetComponent<Engine::ScrollRect>();
    // The templates leave the list (kept inactive, outside every layout) so clearing it keeps them.
    for (auto [reference, kept] : {std::pair{&_rewardTierDisplaySource, &_tierTemplate},
                                   std::pair{&_emptyRewardTierDisplaySource, &_emptyTemplate}}) {
        // A source that is not set leaves its template reference empty; MakeRow then logs an error
        // when a row of that kind is needed.
        Engine::Node* source = reference->Get();
        if (source == nullptr)
            continue;
        source->SetActive(false);
        source->SetParent(node());
        *kept = Engine::Ref<Engine::Node>(source);
    }
}

// The vector holds references, not the nodes themselves, so clearing it destroys no row.
void RewardsTiersDisplay::OnDestroy() {
    _rewardTierDisplays.clear();
}

// Skips rows whose node no longer exists, so a position in this result can differ from the index
// ScrollTo uses.
std::vector<Engine::Node*> RewardsTiersDisplay::rows() const {
    std::vector<Engine::Node*> nodes;
    for (const auto& row : _rewardTierDisplays)
        if (Engine::Node* node = row.Get())
            nodes.push_back(node);
    return nodes;
}

// Clones a template into the container and records the row. It returns null when template,
// container or clone is missing, and callers skip that row.
Engine::Node* RewardsTiersDisplay::MakeRow(Engine::Node* source) {
    Engine::Node* container = _rewardsContainer.Get();
    if (source == nullptr || container == nullptr) {
        Debug::LogError("#Leaderboards# The reward tiers list has no row template or container.");
        return nullptr;
    }
    Engine::Node* row = Engine::Documents::InstantiateClone(*source, container);
    if (row == nullptr)
        return nullptr;
    Engine::GetTransform(row)->localScale = {1, 1, 1};
    // The templates were made inactive in Awake, so the clone is switched on explicitly.
    row->SetActive(true);
    // Recorded after the clone succeeded, so the list holds no empty slot for a failed row.
    _rewardTierDisplays.push_back(Engine::Ref<Engine::Node>(row));
    return row;
}

// Replaces the whole list. Awake must have run before, because the rows are cloned from the
// templates it sets aside. The tiers are drawn in the order given, and that order also fixes the
// index by which ScrollTo finds them.
void RewardsTiersDisplay::RenderTiers(const RenderDataPtr& activePlayer,
                                      const std::vector<ActiveRewardTier>& tiers, int32_t totalBucketSize,
                                      const LeaderboardRewardResponseData& reply) {
    if (Engine::Node* container = _rewardsContainer.Get())
        for (Engine::Node* child : container->children())
            Engine::Node::Destroy(child);
    // The old references and the tier count are reset together, since ScrollTo uses the count as
    // the bound for this vector.
    _rewardTierDisplays.clear();
    _tierRowCount = 0;
    // Ends up as the last tier's lowest rank. With 10 and a bucket of 50, the empty row covers 11
    // to 50; with no tiers it stays 0 and the row covers 1 to 50; with 50 there is no empty row.
    int32_t bottom = 0;
    for (const ActiveRewardTier& tier : tiers) {
        RenderTier(activePlayer, tier, reply);
        bottom = tier.groupPlacement().bottom();
    }
    // The ranks below the last tier pay nothing; tiers that reach the bucket's end leave no such ranks.
    if (bottom < totalBucketSize)
        RenderEmptyTier(activePlayer, GroupPlacement(bottom + 1, std::max(totalBucketSize, bottom + 1)));
}

void RewardsTiersDisplay::RenderTier(const RenderDataPtr& activePlayer, const ActiveRewardTier& tier,
                                     const LeaderboardRewardResponseData& reply) {
    Engine::Node* row = MakeRow(_tierTemplate.Get());
    if (row == nullptr)
        return;
    // Counts tier rows alone. They are added before the empty row, so the first _tierRowCount
    // entries are the tiers.
    ++_tierRowCount;
    if (auto* display = row->GetComponent<RewardTierDisplay>())
        display->Render(activePlayer, tier, reply);
}

// Leaves _tierRowCount unchanged, which keeps this row out of reach of ScrollTo.
void RewardsTiersDisplay::RenderEmptyTier(const RenderDataPtr& activePlayer, const GroupPlacement& group) {
    Engine::Node* row = MakeRow(_emptyTemplate.Get());
    if (row == nullptr)
        return;
    if (auto* display = row->GetComponent<EmptyRewardTierDisplay>())
        display->Render(activePlayer, group);
}

// Uses the placement directly as a row index, so the tiers must have been rendered in placement
// order from 0. With three tiers and an empty row, 0 to 2 are accepted and 3 is refused. True
// means the scroll was started, not that it has finished.
bool RewardsTiersDisplay::ScrollTo(int32_t tierPlacement) {
    if (tierPlacement < 0 || size_t(tierPlacement) >= _tierRowCount || !_scrollRect)
        return false;
    Engine::Node* row = _rewardTierDisplays[size_t(tierPlacement)].Get();
    if (row == nullptr)
        return false;
    // Stops a scroll still under way, so two routines do not pull the list to different rows.
    if (_scrollRoutine)
        StopRoutine(_scrollRoutine);
    _scrollRoutine =
        StartRoutine(ScrollToRow(Engine::Ref<RewardsTiersDisplay>(this), Engine::Ref<Engine::Node>(row)));
    return true;
}

// Both list and row are held by Ref, as either may be destroyed during the wait; the routine then
// ends without scrolling.
Engine::Routine RewardsTiersDisplay::ScrollToRow(Engine::Ref<RewardsTiersDisplay> self,
                                                 Engine::Ref<Engine::Node> row) {
    // ScrollTo may follow right after RenderTiers, as when the dialog opens, so the row's bounds
    // are read a frame after the rows were made.
    co_yield nullptr;
    RewardsTiersDisplay* display = self.Get();
    Engine::Node* target = row.Get();
    if (display == nullptr || target == nullptr || !display->_scrollRect)
        co_return;
    const Engine::RectTransform* rect = Engine::RectTransform::Of(target);
    // The node's position serves as the target if it has no rect. Otherwise the middle of its
    // bounds replaces it, which does not depend on the row's pivot: x 100, y 200, width 400 and
    // height 80 give (300, 240, 0).
    Engine::Vector3 centre = Engine::GetTransform(target)->position();
    if (rect != nullptr) {
        const Engine::Rect world = rect->WorldBounds();
        centre = {world.x + world.width / 2, world.y + world.height / 2, 0};
    }
    // Hands the animation to ScrollToCenter and waits for it; the curve runs straight from (0, 0)
    // to (1, 1), so the movement has an even pace.
    co_yield ScrollRectUtility::ScrollToCenter(display->_scrollRect.Get(),
                                               Engine::AnimationCurve::Linear(0, 0, 1, 1), centre, nullptr);
}

// --- registration ----------------------------------------------------------------------------------

void RewardTierPanelLayout::RegisterType() {
    using F = Engine::Fields;
    // The config type is registered along with the layout because the layout's default and
    // alternative configs are both of this type.
    F::Register<RewardTierPanelConfig>("RewardTierPanelConfig",
                                       {F::Field("_sideMargin", &RewardTierPanelConfig::_sideMargin)});
    using L = RewardTierPanelLayout;
    F::Register<L, Engine::SerializableComponent>(
        "RewardTierPanelLayout",
        {F::Field("_targetRect", &L::_targetRect), F::Field("_backgroundImage", &L::_backgroundImage),
         F::Field("_defaultConfig", &L::_defaultConfig), F::Field("_altConfig", &L::_altConfig)});
}

// Covers the config type as well as the row, whose two configs use it. The icon routine is runtime
// state and is not registered.
void RewardTierDisplay::RegisterType() {
    using F = Engine::Fields;
    using C = RewardTierDisplayConfig;
    F::Register<C>("RewardTierDisplayConfig",
                   {F::Field("_cardsSideMargin", &C::_cardsSideMargin), F::Field("_rankFont", &C::_rankFont),
                    F::Field("_rankFontMaterial", &C::_rankFontMaterial)});
    using D = RewardTierDisplay;
    F::Register<D, Engine::SerializableComponent>(
        "RewardTierDisplay",
        {F::Field("_rewardTierPanelLayout", &D::_rewardTierPanelLayout),
         F::Field("_cardButtonContainerTarget", &D::_cardButtonContainerTarget),
         F::Field("_cardGroupRenderer", &D::_cardGroupRenderer), F::Field("_rankText", &D::_rankText),
         F::Field("_rewardIcon", &D::_rewardIcon),
         F::Field("_rewardIconLayoutRect", &D::_rewardIconLayoutRect),
         F::Field("_rewardIconRightOffset", &D::_rewardIconRightOffset),
         F::Field("_rankTextLeftOffset", &D::_rankTextLeftOffset),
         F::Field("_rankTextHorizontalMargin", &D::_rankTextHorizontalMargin),
         F::Field("_rewardRankBanner", &D::_rewardRankBanner), F::Field("_defaultConfig", &D::_defaultConfig),
         F::Field("_altConfig", &D::_altConfig)});
}

// The rank group is not registered, since Render sets it anew for each row.
void EmptyRewardTierDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = EmptyRewardTierDisplay;
    F::Register<D, Engine::SerializableComponent>(
        "EmptyRewardTierDisplay",
        {F::Field("_rankText", &D::_rankText), F::Field("_rewardTierPanelLayout", &D::_rewardTierPanelLayout),
         F::Field("_talkingHeadText", &D::_talkingHeadText),
         F::Field("_talkingHeadSlot", &D::_talkingHeadSlot)});
}

// Registers the two template sources and the container. The template references and the scroll
// rect are found in Awake, and the rows are made by RenderTiers.
void RewardsTiersDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = RewardsTiersDisplay;
    F::Register<D, Engine::SerializableComponent>(
        "RewardsTiersDisplay", {F::Field("_rewardTierDisplaySource", &D::_rewardTierDisplaySource),
                                F::Field("_emptyRewardTierDisplaySource", &D::_emptyRewardTierDisplaySource),
                                F::Field("_rewardsContainer", &D::_rewardsContainer)});
}

}  // namespace Leaderboards
