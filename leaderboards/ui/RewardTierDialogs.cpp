/*
 * Drives two dialogs: one lists an event's reward tiers for the player's bucket, the other shows
 * the single tier the player reached. In the first, SetResults and SetLeaderboardRewards may hand
 * over data beforehand; Setup looks up what is still missing, builds the player's panel and calls
 * FillEntries, which draws the tiers, scrolls and binds the footer row. In the second, either
 * SetupWith method draws the cards, from the reply or from design data, while Setup fills
 * pictures, texts and button and places the icon a frame later.
 */
#include "leaderboards/ui/RewardTierDialogs.h"

#include <map>
#include <string>
#include <utility>

#include "characters/cards/CardGroupRenderer.h"
#include "core/Debug.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "leaderboards/ui/LeaderboardDialogs.h"
#include "leaderboards/ui/LeaderboardPanels.h"
#include "leaderboards/ui/LeaderboardTexts.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "leaderboards/ui/RewardTierDisplays.h"
#include "ui/GameScreenManager.h"

namespace Leaderboards {

using Moorfield::Core::Debug;

namespace {

// A text that does not fit its arguments makes Engine::Format throw. The error is logged and the
// label gets an empty string, so the rest of the dialog still sets up.
template <class... A>
std::string FormatOrEmpty(const std::string& format, const A&... args) {
    try {
        return Engine::Format(format, args...);
    } catch (const std::exception& error) {
        Debug::LogErrorFormat("#Leaderboards# The text \"{0}\" does not take its numbers: {1}", format,
                              std::string(error.what()));
        return std::string();
    }
}

// The event theme's picture wins and the configuration's default is the fallback. The result is
// null when neither has one, so callers must check it before setting a sprite.
std::shared_ptr<const Engine::Sprite> RewardPanelBackground() {
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    std::shared_ptr<Engine::Sprite> sprite;
    if (const EventThemeSettings* theme = sources.CurrentEventTheme())
        sprite = theme->leaderboardGlobalPlayerRewardPanel().background();
    if (!sprite)
        if (const LeaderboardConfigurationData* config = sources.Config())
            sprite = config->leaderboardDefaultRewardPanel().background();
    return sprite;
}

}  // namespace

// --- the tiers' dialog -----------------------------------------------------------------------------

void LeaderboardRewardsDialog::SetResults(std::shared_ptr<GlobalLeaderboardPlayerProvider> provider,
                                          const LeaderboardResults& results) {
    // A null provider counts as not set: Setup then looks for the service's provider and, if it
    // finds one, replaces these results too.
    _playerProvider = std::move(provider);
    _results = results;
}

// Call it after SetResults and SetLeaderboardRewards when those are used, because it ends in
// FillEntries and draws at once from whatever is held by then.
void LeaderboardRewardsDialog::Setup(int32_t scrollToTierPlacement) {
    _scrollToTierPlacement = scrollToTierPlacement;
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    if (const EventThemeSettings* theme = sources.CurrentEventTheme())
        if (const auto background = theme->leaderboardBackgroundBlueprint())
            if (Engine::Node* container = _backgroundContainer.Get())
                Engine::Documents::Instantiate(*background, container);
    // Opened by a row's reward button: the board and the reply the open leaderboard dialog holds.
    if (!_playerProvider) {
        if (GlobalLeaderboardService* global = LeaderboardServices::Get().global)
            if (const auto provider = global->playerProvider()) {
                // Provider and results are replaced together, so the rank and the board come from
                // the same source. The results are recalculated from the provider's cached
                // progress against the current UTC time.
                _playerProvider = provider;
                _results = provider->RecalculateCachedProgress(LeaderboardDateTargets::UtcNow);
            }
    }
    // Rewards handed over earlier are kept. The reply is copied from the open dialog, so this one
    // does not depend on that dialog staying open.
    if (!_currentEventRewards.HasRewards())
        if (GameScreenManager* screens = sources.Screens())
            if (EventLeaderboardDialog* open = screens->GetDialog<EventLeaderboardDialog>())
                _currentEventRewards = open->currentEventRewards;

    const std::shared_ptr<Engine::Blueprint> blueprint = _leaderboardPanelBlueprint.asset();
    Engine::Node* container = _leaderboardPanelContainer.Get();
    if (blueprint != nullptr && container != nullptr) {
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, container);
        _leaderboardPanel = made;
        // The blueprint's root node must carry the GlobalEventLeaderboardPanel component itself;
        // without it the reference stays empty and the error below is logged.
        if (made != nullptr)
            _globalEventLeaderboardPanel = made->GetComponent<GlobalEventLeaderboardPanel>();
    }
    if (GlobalEventLeaderboardPanel* panel = _globalEventLeaderboardPanel.Get())
        panel->Setup(_currentEventRewards.HasRewards());
    else
        Debug::LogError("#Leaderboards# The rewards dialog has no player's panel.");
    // The player's row stays hidden until FillEntries has an entry to show. If that method returns
    // early, the container remains inactive.
    if (container != nullptr)
        container->SetActive(false);
    // The click handlers capture this reference and look the dialog up on each click, so a click
    // that comes after the dialog is gone finds null and does nothing.
    const Engine::Ref<LeaderboardRewardsDialog> self(this);
    if (Engine::Button* exit = _exitButton.Get())
        _exitClick = exit->onClick.Subscribe([self] {
            if (LeaderboardRewardsDialog* dialog = self.Get())
                dialog->HandleCloseButtonPress();
        });
    FillEntries();
}

// Draws the list and the footer from the provider, results and rewards gathered so far. It needs
// both a provider and an active entry; without them it logs a warning and leaves subtitle, list
// and footer untouched.
void LeaderboardRewardsDialog::FillEntries() {
    if (!_playerProvider || !_results.activeEntry) {
        Debug::LogWarning("#Leaderboards# The rewards dialog has no board to place the player in.");
        return;
    }
    // The bucket's size as the provider fetched it; the results' own before it has.
    const int32_t n =
        _playerProvider->MaxBucketSize() > 0 ? _playerProvider->MaxBucketSize() : _results.maxBucketSize;
    // Without rewards the player gets a default-constructed tier, and the row is still generated
    // from it.
    const ActiveRewardTier tier = _currentEventRewards.HasRewards()
                                      ? _currentEventRewards.GetReward(n, _results.activeEntry->rank)
                                      : ActiveRewardTier();
    const RenderDataPtr player = LeaderboardUtils::GenerateLeaderboardEntryData(
        _playerProvider->activePlayer(), _results.activeEntry, LeaderboardType::GlobalEvent, tier,
        UserDataContent::TimeLimitedEvent);
    const std::vector<ActiveRewardTier> tiers = _currentEventRewards.GetActiveRewardTiers(n);
    // The last tier in the list is taken as the lowest paid one. With groups 1 to 1, 2 to 5 and 6
    // to 10, lastBottom is 10 and that number goes into the subtitle; the placement is only
    // logged. The empty check comes first because back() on an empty vector is undefined.
    const int32_t lastPlacement = tiers.empty() ? 0 : tiers.back().rewardTier().tierPlacement();
    const int32_t lastBottom = tiers.empty() ? 0 : tiers.back().groupPlacement().bottom();
    Debug::LogFormat("#Leaderboards# Last Reward Tier placement: {0}", int64_t(lastPlacement));
    if (Engine::RichText* subtitle = _subtitle.Get())
        if (const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config())
            subtitle->SetText(FormatOrEmpty(config->rewardsSubtitleFormat(), int64_t(lastBottom)));
    if (RewardsTiersDisplay* display = _rewardsTiersDisplay.Get()) {
        // Rows must be rendered before scrolling, since ScrollTo looks its target up among the
        // rows made here and refuses an index that has none.
        display->RenderTiers(player, tiers, n, _currentEventRewards);
        display->ScrollTo(_scrollToTierPlacement);
    }

    // The footer gets its own view model around the same render data the list received, so both
    // agree on the player's rank and tier.
    auto model = std::make_shared<LeaderboardEntryViewModel>(player);
    model->EnablePrimaryButton(true);
    const Engine::Ref<LeaderboardRewardsDialog> self(this);
    // Assigning the member replaces the subscription of an earlier fill, whose view model is
    // replaced just below.
    _bottomPanelClick =
        model->onPrimaryButtonClicked().Subscribe([self](const LeaderboardEntryRenderData& data) {
            if (LeaderboardRewardsDialog* dialog = self.Get())
                dialog->HandleBottomPanelClicked(data);
        });
    _activePlayerPanelViewModel = model;
    if (Engine::Node* container = _leaderboardPanelContainer.Get())
        container->SetActive(true);
    if (GlobalEventLeaderboardPanel* panel = _globalEventLeaderboardPanel.Get())
        panel->RenderEntry(model, AbstractLeaderboardPanel::Type::UserFooter);
}

// Scrolls to the tier carried by the clicked row's data rather than to the one asked for in Setup.
// A placement without a tier row makes ScrollTo return false and the list stays where it is.
void LeaderboardRewardsDialog::HandleBottomPanelClicked(const LeaderboardEntryRenderData& data) {
    if (RewardsTiersDisplay* display = _rewardsTiersDisplay.Get())
        display->ScrollTo(data.tierPlacement());
}

// Drops the click subscriptions before the view model, so the model is let go after its own
// handler.
void LeaderboardRewardsDialog::OnDestroy() {
    _bottomPanelClick = {};
    _exitClick = {};
    _activePlayerPanelViewModel.reset();
}

// --- the reached tier's dialog ---------------------------------------------------------------------

void RewardTierDialog::RenderCards(const std::vector<std::shared_ptr<CrateItemDataBase>>& items) {
    // The items pass through WithFallbacks before they are rendered, whichever source they came
    // from.
    if (CardGroupRenderer* cards = _cardGroupRenderer.Get())
        cards->Render(LeaderboardUiSources::Get().WithFallbacks(items));
}

// Placement counts from 0 here, so the valid values are 0 to count - 1: with three tiers, 2 is the
// last one and 3 is logged as an error. The check does not end the method; cards are drawn if
// GetCrateContent returns items.
void RewardTierDialog::SetupWithServerData(int32_t placement, const LeaderboardRewardResponseData& reply) {
    // A reply without a tier list counts as zero tiers, so any placement from 0 up is then logged.
    const int64_t count = reply.tiersAndRewards ? int64_t(reply.tiersAndRewards->size()) : 0;
    if (placement >= count)
        Debug::LogErrorFormat(
            "#Leaderboards# User rank is greater than tiers. User Rank:{0} TiersAndRewards Count{1}",
            int64_t(placement), count);
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    // The breadcrumb is an optional callback and calling an empty std::function would throw, hence
    // the test.
    if (sources.breadcrumb)
        sources.breadcrumb("[LBRewardsController] Rweard Tier Dialog SetupWithServerData",
                           {{"eventID", reply.EventID()},
                            {"tierPlacement", std::to_string(placement)},
                            {"tierAndRewardsCount", std::to_string(count)}});
    if (const auto items = reply.GetCrateContent(placement))
        RenderCards(*items);
}

// The cards follow from the active entry's rank and the bucket size, looked up in the tiers asset.
// Placement feeds just the range check and the breadcrumb.
void RewardTierDialog::SetupWithAssetBundle(int32_t placement, RewardsTiersData& tiers,
                                            const LeaderboardResults& results) {
    const int64_t count = int64_t(tiers.GetRewardThresholds().size());
    const ActiveRewardTier tier = results.activeEntry
                                      ? tiers.GetReward(results.maxBucketSize, results.activeEntry->rank)
                                      : ActiveRewardTier();
    // Placement counts from 1 here, so it may equal the count: with three tiers, 3 passes and 4 is
    // logged. SetupWithServerData compares with >= because it counts from 0.
    if (placement > count)
        Debug::LogErrorFormat(
            "#Leaderboards# User rank is greater than tiers. User Rank:{0} TiersAndRewards Count{1}",
            int64_t(placement), count);
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    if (sources.breadcrumb)
        sources.breadcrumb("[LBRewardsController] Rweard Tier Dialog SetupWithAssetBundle",
                           {{"eventID", sources.summaryEventId ? sources.summaryEventId() : std::string()},
                            {"tierPlacement", std::to_string(placement)},
                            {"tierAndRewardsCount", std::to_string(count)}});
    // Without an active entry, tier is a default one; cards are drawn only when the tier holds
    // reward data.
    if (const auto& data = tier.rewardTier().rewardTier())
        RenderCards(data->GetRewards());
}

// Fills everything except the cards, which come from the SetupWith methods. The index selects icon
// and banner, the rank goes into the text, and the two are independent of each other.
void RewardTierDialog::Setup(int32_t tierIndex, int32_t rank) {
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    const LeaderboardConfigurationData* config = sources.Config();
    if (Engine::Image* icon = _rewardIcon.Get()) {
        // The icon is switched off now and back on by PlaceIconNextFrame, so it is not seen in its
        // old place before the rank text has been measured.
        icon->SetEnabled(false);
        if (config != nullptr)
            if (auto sprite = config->leaderboardRewardIcons().GetAssetBasedOnTier(tierIndex))
                icon->SetSprite(std::move(sprite));
    }
    if (Engine::Image* banner = _rewardRankBanner.Get()) {
        auto sprite =
            config != nullptr ? config->leaderboardBanners().GetAssetBasedOnTier(tierIndex) : nullptr;
        // Unlike the icon, the banner needs no placing, so it is shown or hidden at once. Without
        // a sprite it is hidden rather than left with an old picture.
        banner->SetEnabled(sprite != nullptr);
        if (sprite)
            banner->SetSprite(std::move(sprite));
    }
    if (Engine::RichText* title = _titleText.Get())
        title->SetText(sources.Text(LeaderboardTexts::leaderboardRewards));
    if (Engine::RichText* label = _continueButtonText.Get())
        label->SetText(sources.Text(LeaderboardTexts::collect));
    if (Engine::RichText* rankText = _rankText.Get())
        rankText->SetText(
            FormatOrEmpty(sources.Text(LeaderboardTexts::leaderboardSingleRank), int64_t(rank)));
    const Engine::Ref<RewardTierDialog> self(this);
    if (Engine::Button* button = _continueButton.Get())
        _continueClick = button->onClick.Subscribe([self] {
            if (RewardTierDialog* dialog = self.Get())
                dialog->HandleCloseButtonPress();
        });
    if (Engine::Image* background = _backgroundImage.Get())
        if (auto sprite = RewardPanelBackground())
            background->SetSprite(std::move(sprite));
    // A second Setup stops the pending routine first, so a single placement is under way at a
    // time.
    if (_iconRoutine)
        StopRoutine(_iconRoutine);
    _iconRoutine = StartRoutine(PlaceIconNextFrame(self));
}

// Static and given a Ref instead of using this, because the dialog may be destroyed while the
// routine waits; the reference is looked up again after the yield.
Engine::Routine RewardTierDialog::PlaceIconNextFrame(Engine::Ref<RewardTierDialog> self) {
    // Setup has just changed the rank text, so its width and position are read one frame later.
    co_yield nullptr;
    RewardTierDialog* dialog = self.Get();
    if (dialog == nullptr)
        co_return;
    Engine::Image* icon = dialog->_rewardIcon.Get();
    Engine::RichText* rank = dialog->_rankText.Get();
    if (icon == nullptr)
        co_return;
    if (rank != nullptr) {
        Engine::Transform* iconTransform = Engine::GetTransform(icon->node());
        const Engine::Vector3 rankPosition = Engine::GetTransform(rank->node())->localPosition;
        // Puts the icon beside the rank text: half the text's width from its position reaches the
        // right end of a centred text, then the offset adds the gap. With position 0, width 80 and
        // offset 12, x becomes 52. The icon's own y is kept.
        iconTransform->localPosition = {
            dialog->_rewardIconPositionOffset + rankPosition.x + rank->preferredWidth() / 2,
            iconTransform->localPosition.y, 0};
    }
    // An icon without any sprite stays hidden instead of drawing an empty image.
    icon->SetEnabled(icon->sprite() != nullptr);
}

void RewardTierDialog::Destroy() {
    _continueClick = {};
}

// Repeats what Destroy does, so the handler is dropped whether or not Destroy ran first.
void RewardTierDialog::OnDestroy() {
    _continueClick = {};
}

// --- registration ----------------------------------------------------------------------------------

void LeaderboardRewardsDialog::RegisterType() {
    using F = Engine::Fields;
    using D = LeaderboardRewardsDialog;
    // Registers the members that are set in the blueprint. Results, rewards and subscriptions are
    // left out because they are filled while the dialog runs.
    F::Register<D, Engine::SerializableComponent>(
        "LeaderboardRewardsDialog",
        {F::Field("_subtitle", &D::_subtitle), F::Field("_rewardsTiersDisplay", &D::_rewardsTiersDisplay),
         F::Field("_backgroundContainer", &D::_backgroundContainer), F::Field("_exitButton", &D::_exitButton),
         F::Field("_leaderboardPanelBlueprint", &D::_leaderboardPanelBlueprint),
         F::Field("_leaderboardPanelContainer", &D::_leaderboardPanelContainer)});
}

// The string names pair blueprint data with members, so renaming a member does not change its
// string by itself.
void RewardTierDialog::RegisterType() {
    using F = Engine::Fields;
    using D = RewardTierDialog;
    F::Register<D, Engine::SerializableComponent>(
        "RewardTierDialog",
        {F::Field("_titleText", &D::_titleText), F::Field("_rankText", &D::_rankText),
         F::Field("_continueButtonText", &D::_continueButtonText), F::Field("_rewardIcon", &D::_rewardIcon),
         F::Field("_rewardIconPositionOffset", &D::_rewardIconPositionOffset),
         F::Field("_rewardRankBanner", &D::_rewardRankBanner),
         F::Field("_continueButton", &D::_continueButton),
         F::Field("_cardGroupRenderer", &D::_cardGroupRenderer),
         F::Field("_backgroundImage", &D::_backgroundImage)});
}

}  // namespace Leaderboards
