/*
 * Draws leaderboard rows from view models. RenderEntry binds a row to one view model: it drops the
 * previous subscriptions, subscribes to the new model's events, then draws the rank, background,
 * name, buttons and height. After that the model's events redraw the parts they concern, and
 * clicks go back through the model to its subscribers. Friends' rows add a picture that arrives
 * through a callback; event rows add the progress and, on the global board, a reward button. The
 * look of a bound row is chosen in one place, ChoosePanelSettings.
 */
#include "leaderboards/ui/LeaderboardPanels.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "ui/ports/IPictureCacheService.h"

namespace Leaderboards {

using Moorfield::Core::Debug;

namespace {

// Logged by ChoosePanelSettings when the event's look is wanted but its panel is missing or has no
// background; the font warning below is the counterpart for a missing name material.
constexpr const char* kBackgroundFallbackWarning =
    "[LeaderboardPanel] Using main game leaderboard panel background instead of event one because the event "
    "one is invalid!";
constexpr const char* kFontFallbackWarning =
    "[LeaderboardPanel] Using main game leaderboard name font material instead of event one because the "
    "event "
    "one is invalid!";

void SetNodeActive(Engine::Node* node, bool active) {
    if (node != nullptr)
        node->SetActive(active);
}

}  // namespace

std::string FormatEventProgress(double progress) {
    // NaN and the infinities show as 0 instead of reaching the formatter.
    if (!std::isfinite(progress))
        return "0";
    return FormattingUtilities::FormatDoubles(progress, true, true, 2, true, false);
}

// --- the row ---------------------------------------------------------------------------------------

void AbstractLeaderboardPanel::Awake() {
    Engine::Node* own = node();
    _rectTransform = Engine::RectTransform::Of(own);
    Engine::CanvasGroup* group = own->GetComponent<Engine::CanvasGroup>();
    // ApplyHidden shows and hides the row through this group, so one is added when the blueprint
    // has none.
    _panelCanvas = group != nullptr ? group : own->AddComponent<Engine::CanvasGroup>();
    if (Engine::Button* button = _panelButton.Get()) {
        // The click handler reaches the panel through a Ref and checks it on each click, so it
        // does nothing once Get returns null.
        const Engine::Ref<AbstractLeaderboardPanel> self(this);
        _panelButtonClick = button->onClick.Subscribe([self] {
            if (AbstractLeaderboardPanel* panel = self.Get())
                panel->InvokePrimaryButtonClicked();
        });
    }
    // Until the first RenderEntry the row shows the loading look with its buttons off.
    RenderLoadState(Type::UserHeader);
}

void AbstractLeaderboardPanel::OnDestroy() {
    // Subscriptions go before the view model is released, because the events they are attached to
    // live in the model and its entry.
    Unsubscribe();
    _player.reset();
    _leaderboardEntryViewModel.reset();
    _panelButtonClick = {};
}

void AbstractLeaderboardPanel::Unsubscribe() {
    // Drops only what RenderEntry subscribed. The panel button's click handler belongs to the
    // panel, not to a view model, and stays until OnDestroy.
    _viewModelSubscriptions.clear();
}

void AbstractLeaderboardPanel::InvokePrimaryButtonClicked() {
    // The local pointer keeps the model alive during the call, since a click handler may bind this
    // row to another model or destroy the panel.
    if (const ViewModelPtr model = _leaderboardEntryViewModel)
        model->InvokePrimaryButtonClicked();
}

void AbstractLeaderboardPanel::InvokeSecondaryButtonClicked() {
    if (const ViewModelPtr model = _leaderboardEntryViewModel)
        model->InvokeSecondaryButtonClicked();
}

void AbstractLeaderboardPanel::RenderEntry(const ViewModelPtr& viewModel, Type type) {
    // Must come before the new subscriptions: a row that is given another view model would
    // otherwise go on reacting to the previous one's events.
    Unsubscribe();
    _leaderboardEntryViewModel = viewModel;
    _renderedType = type;
    // A null view model only unbinds the row: the old model is released, later clicks do nothing,
    // and the texts and pictures stay as last drawn.
    if (!viewModel)
        return;
    const RenderDataPtr data = viewModel->leaderboardEntryRenderData();
    const Engine::Ref<AbstractLeaderboardPanel> self(this);
    // Progress is raised by the entry, not by the view model, so it needs its own subscription,
    // and there is none when the record has no entry.
    if (data && data->entry())
        _viewModelSubscriptions.push_back(data->entry()->OnEventProgressChanged.Subscribe([self] {
            if (AbstractLeaderboardPanel* panel = self.Get()) {
                panel->RenderPlayer(panel->_player);
                panel->RenderProgress();
            }
        }));
    // One handler serves both button events, because SetButtonsFromViewModel reads both flags
    // again whichever of them changed.
    const auto buttons = [self] {
        if (AbstractLeaderboardPanel* panel = self.Get())
            panel->SetButtonsFromViewModel();
    };
    _viewModelSubscriptions.push_back(viewModel->onPrimaryButtonStateChanged().Subscribe(buttons));
    _viewModelSubscriptions.push_back(viewModel->onSecondaryButtonStateChanged().Subscribe(buttons));
    _viewModelSubscriptions.push_back(viewModel->onLoadStarted().Subscribe([self] {
        if (AbstractLeaderboardPanel* panel = self.Get())
            panel->RenderLoadState(Type::UserHeader);
    }));
    _viewModelSubscriptions.push_back(viewModel->onHideStatusChanged().Subscribe([self] {
        if (AbstractLeaderboardPanel* panel = self.Get())
            panel->ApplyHidden();
    }));
    // The hide event reports only later changes, so a model that was already hidden when bound has
    // to be applied here.
    ApplyHidden();

    const int32_t rank = data ? data->rank() : -1;
    if (Engine::RichText* rankText = _rankText.Get()) {
        // A rank of -1 means no entry: the rank text is switched off instead of showing "-1". With
        // rank 7 the text is enabled and reads "7".
        rankText->SetEnabled(rank != -1);
        if (rank != -1)
            rankText->SetText(std::to_string(rank));
    }
    // RenderLoadState switches the container off, so a ranked entry has to switch it on again.
    if (rank != -1)
        SetNodeActive(_rankContainer.Get(), true);

    const bool own = data && data->isActivePlayer();
    // The background and material are looked up separately and either may be null. Only the active
    // player's own row takes the alternative margins, whichever place on the board it is drawn in.
    ApplyPanelSettings(PanelSettings(GetPanelBackground(type, data.get()),
                                     GetNameFontMaterial(type, data.get()),
                                     own ? _altPanelMargins : _defaultPanelMargins));
    RenderPlayer(data ? data->player() : nullptr, type);
}

void AbstractLeaderboardPanel::ApplyHidden() {
    // A row without a view model counts as shown. Hiding makes the group transparent and deaf to
    // input but leaves the node active, so the row keeps its subscriptions and can be shown again
    // by the next event.
    const bool shown = !(_leaderboardEntryViewModel && _leaderboardEntryViewModel->isHidden());
    _shown = shown;
    if (Engine::CanvasGroup* group = _panelCanvas.Get()) {
        group->alpha = shown ? 1.0f : 0.0f;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}

void AbstractLeaderboardPanel::RenderPlayer(const std::shared_ptr<AbstractPlayer>& player, Type type) {
    // Kept so that the progress handler in RenderEntry can draw the same player again without
    // asking the record.
    _player = player;
    _renderedType = type;
    if (Engine::RichText* name = _nameText.Get())
        name->SetText(player ? player->displayName() : std::string());
    // Undoes RenderLoadState, which turns both buttons off; the progress container below is
    // switched back on for the same reason.
    SetButtonsFromViewModel();
    SetHeight(type);
    SetNodeActive(_leaderboardProgressContainer.Get(), true);
}

void AbstractLeaderboardPanel::RenderLoadState(Type type) {
    // Loading only changes the look. The view model and its subscriptions stay, so a later button
    // event still sets the buttons from the model's flags.
    EnablePrimaryButton(false);
    EnableSecondaryButton(false);
    SetNodeActive(_rankContainer.Get(), false);
    if (Engine::RichText* name = _nameText.Get()) {
        // The friends configuration may be absent, in which case the name is blank while loading.
        const FacebookFriendsConfigurationData* friends = LeaderboardUiSources::Get().FriendsConfig();
        name->SetText(friends != nullptr ? friends->friendsPanelLoading().GetLocalized() : std::string());
    }
    SetNodeActive(_leaderboardProgressContainer.Get(), false);
    SetHeight(type);
    const LeaderboardConfigurationData* config = LeaderboardUiSources::Get().Config();
    // Without a configuration the null background and material leave the current ones in place,
    // and only the default margins are applied.
    if (config != nullptr)
        ApplyPanelSettings(PanelSettings(config->leaderboardUserPanel().background(),
                                         config->leaderboardUserPanel().nameFontMaterial(),
                                         _defaultPanelMargins));
    else
        ApplyPanelSettings(PanelSettings(nullptr, nullptr, _defaultPanelMargins));
}

void AbstractLeaderboardPanel::EnablePrimaryButton(bool enable) {
    if (Engine::Button* button = _panelButton.Get())
        button->SetEnabled(enable);
    // The animator follows the button, so a disabled button doesn't go on animating.
    if (Engine::Animator* animator = _panelButtonAnimator.Get())
        animator->SetEnabled(enable);
}

void AbstractLeaderboardPanel::SetButtonsFromViewModel() {
    const ViewModelPtr model = _leaderboardEntryViewModel;
    // Without a view model both buttons are off, since there would be nothing to receive their
    // clicks.
    EnablePrimaryButton(model && model->IsPrimaryButtonEnabled());
    EnableSecondaryButton(model && model->IsSecondaryButtonEnabled());
}

void AbstractLeaderboardPanel::SetHeight(Type type) {
    Engine::RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr)
        return;
    // Types other than footer and header take the list height. With the values registered below, a
    // footer row is 180 high and a header or list row 167.
    const float height = type == Type::UserFooter   ? _heightInFooter
                         : type == Type::UserHeader ? _heightInHeader
                                                    : _heightInList;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
}

void AbstractLeaderboardPanel::ApplyPanelSettings(const PanelSettings& settings) {
    // A setting without its picture or material keeps the blueprint's.
    if (Engine::Image* background = _panelBackgroundImage.Get(); background != nullptr && settings.background)
        background->SetSprite(settings.background);
    if (Engine::RichText* name = _nameText.Get(); name != nullptr && settings.nameFontMaterial)
        name->fontMaterial = settings.nameFontMaterial;
    if (Engine::RectTransform* rect = _panelBackgroundRect.Get()) {
        // The margin moves the left edge in by a positive offset and the right edge in by a
        // negative one, while both y offsets are kept. A margin of 10 gives x offsets of 10 and
        // -10, so a background stretched across its parent ends up 20 narrower than it.
        rect->SetOffsetMin({settings.panelMargins, rect->offsetMin().y});
        rect->SetOffsetMax({-settings.panelMargins, rect->offsetMax().y});
    }
}

// Returns the panel settings for one asset, the name material if forFont is set and the background
// otherwise. Both are resolved separately: for another player's list row during the current event,
// a theme panel with a background but no material gives the event background, while the font call
// logs its warning and returns the friends panel. The result is null when the configuration is
// needed but absent, so callers check it.
const PlayerPanelDisplaySettings* AbstractLeaderboardPanel::ChoosePanelSettings(
    Type type, const LeaderboardEntryRenderData* data, const PlayerPanelDisplaySettings* eventPanel,
    bool forFont, bool eventLook) const {
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    const LeaderboardConfigurationData* config = sources.Config();
    // Header and footer rows, and the active player's own row in the list, use the user panel and
    // never the event's look. A list row without a record counts as another player's.
    const bool otherPlayersRow = type == Type::PlayerList && !(data && data->isActivePlayer());
    if (!otherPlayersRow)
        return config != nullptr ? &config->leaderboardUserPanel() : nullptr;
    // The theme's look is used only while the summary belongs to the current event; otherwise the
    // friends panel is taken without a warning.
    if (eventLook && sources.SummaryIsForCurrentEvent()) {
        const bool usable = eventPanel != nullptr && (forFont ? eventPanel->nameFontMaterial() != nullptr
                                                              : eventPanel->background() != nullptr);
        if (usable)
            return eventPanel;
        Debug::LogWarning(forFont ? kFontFallbackWarning : kBackgroundFallbackWarning);
    }
    return config != nullptr ? &config->leaderboardFriendsPanel() : nullptr;
}

std::shared_ptr<const Engine::Sprite> AbstractLeaderboardPanel::GetPanelBackground(
    Type type, const LeaderboardEntryRenderData* data) {
    // With eventLook false the event branch is never entered, so the null event panel causes no
    // warning.
    const PlayerPanelDisplaySettings* chosen = ChoosePanelSettings(type, data, nullptr, false, false);
    return chosen != nullptr ? chosen->background() : nullptr;
}

std::shared_ptr<Engine::Material> AbstractLeaderboardPanel::GetNameFontMaterial(
    Type type, const LeaderboardEntryRenderData* data) {
    const PlayerPanelDisplaySettings* chosen = ChoosePanelSettings(type, data, nullptr, true, false);
    return chosen != nullptr ? chosen->nameFontMaterial() : nullptr;
}

// --- a friend's row --------------------------------------------------------------------------------

void AbstractFacebookLeaderboardPanel::RenderPlayer(const std::shared_ptr<AbstractPlayer>& player,
                                                    Type type) {
    // The base draws the name, buttons and height first; the picture follows only for a Facebook
    // player. The cast gives null for a null player, so that case asks for no picture.
    AbstractLeaderboardPanel::RenderPlayer(player, type);
    if (const auto* friendPlayer = dynamic_cast<const AbstractFacebookPlayer*>(player.get()))
        RenderFacebookPlayer(*friendPlayer);
}

void AbstractFacebookLeaderboardPanel::RenderFacebookPlayer(const AbstractFacebookPlayer& player) {
    _profilePictureLoaded = false;
    const std::string url = player.pictureUrl();
    if (url.empty())
        return;
    // Recorded before the request, so that an answer arriving during the RequestPicture call
    // already matches. Both callbacks compare their own url with it to tell whether they are still
    // wanted.
    _requestedPictureUrl = url;
    // Hides the previous friend's picture until the new one arrives.
    if (Engine::Image* picture = _profilePicture.Get())
        picture->SetEnabled(false);
    ShowLoading(true);
    // The source is itself a callable that may be unset, so it is tested before the call, and its
    // result is tested again below.
    IPictureCacheService* pictures =
        LeaderboardUiSources::Get().pictures ? LeaderboardUiSources::Get().pictures() : nullptr;
    if (pictures == nullptr) {
        // Nothing will answer without a service, so the loading animation is stopped here and the
        // picture stays off.
        ShowLoading(false);
        return;
    }
    // The callbacks may run after this method has returned, so they capture the Ref and the url by
    // value.
    const Engine::Ref<AbstractFacebookLeaderboardPanel> self(this);
    pictures->RequestPicture(
        url,
        [self, url](std::shared_ptr<const Engine::Sprite> sprite, const std::string&) {
            AbstractFacebookLeaderboardPanel* panel = self.Get();
            // A row drawn again for another friend meanwhile keeps that friend's picture.
            if (panel == nullptr || panel->_requestedPictureUrl != url)
                return;
            panel->_profilePictureLoaded = true;
            if (Engine::Image* picture = panel->_profilePicture.Get()) {
                picture->SetSprite(std::move(sprite));
                picture->SetEnabled(true);
            }
            panel->ShowLoading(false);
        },
        [self, url] {
            AbstractFacebookLeaderboardPanel* panel = self.Get();
            // This callback brings no sprite: it stops the animation and leaves the picture off,
            // and only if the row still waits for the same url.
            if (panel != nullptr && panel->_requestedPictureUrl == url)
                panel->ShowLoading(false);
        },
        false);
}

void AbstractFacebookLeaderboardPanel::RenderLoadState(Type type) {
    if (Engine::Image* picture = _profilePicture.Get())
        picture->SetEnabled(false);
    // The animation has no request behind it at this point; it runs until RenderFacebookPlayer
    // obtains a picture or gives up.
    ShowLoading(true);
    AbstractLeaderboardPanel::RenderLoadState(type);
}

void AbstractFacebookLeaderboardPanel::ShowLoading(bool loading) {
    if (Engine::Animator* animator = _loadingAnimator.Get())
        SetNodeActive(animator->node(), loading);
}

// --- the event's rows ------------------------------------------------------------------------------

void FacebookEventLeaderboardPanel::RenderEntry(const ViewModelPtr& viewModel, Type type) {
    // The base call must come first, because it stores the view model that RenderProgress reads.
    AbstractLeaderboardPanel::RenderEntry(viewModel, type);
    RenderProgress();
}

void FacebookEventLeaderboardPanel::RenderProgress() {
    const ViewModelPtr model = _leaderboardEntryViewModel;
    const RenderDataPtr data = model ? model->leaderboardEntryRenderData() : nullptr;
    // Also runs on each progress change of the entry, through the handler set in RenderEntry.
    // Without an entry the text is left as it is.
    if (Engine::RichText* cash = _cashText.Get(); cash != nullptr && data && data->entry())
        cash->SetText(FormatEventProgress(data->entry()->eventProgress));
}

std::shared_ptr<const Engine::Sprite> FacebookEventLeaderboardPanel::GetPanelBackground(
    Type type, const LeaderboardEntryRenderData* data) {
    const EventThemeSettings* theme = LeaderboardUiSources::Get().CurrentEventTheme();
    // Without a current theme the event panel is null, which ChoosePanelSettings treats like a
    // theme that lacks the asset.
    const PlayerPanelDisplaySettings* chosen = ChoosePanelSettings(
        type, data, theme != nullptr ? &theme->leaderboardFriendsPanel() : nullptr, false);
    return chosen != nullptr ? chosen->background() : nullptr;
}

std::shared_ptr<Engine::Material> FacebookEventLeaderboardPanel::GetNameFontMaterial(
    Type type, const LeaderboardEntryRenderData* data) {
    const EventThemeSettings* theme = LeaderboardUiSources::Get().CurrentEventTheme();
    const PlayerPanelDisplaySettings* chosen =
        ChoosePanelSettings(type, data, theme != nullptr ? &theme->leaderboardFriendsPanel() : nullptr, true);
    return chosen != nullptr ? chosen->nameFontMaterial() : nullptr;
}

void GlobalEventLeaderboardPanel::RenderEntry(const ViewModelPtr& viewModel, Type type) {
    AbstractLeaderboardPanel::RenderEntry(viewModel, type);
    RenderProgress();
    const RenderDataPtr data = viewModel ? viewModel->leaderboardEntryRenderData() : nullptr;
    Engine::Button* reward = _rewardButton.Get();
    const LeaderboardUiSources& sources = LeaderboardUiSources::Get();
    // Rewards need an event that has them, a panel with the flag set and a record. A null view
    // model gives a null record and leaves here, which is why the code below can use viewModel
    // without a check.
    if (!(sources.EventHasLeaderboardRewards() && _hasLeaderboardRewards && data)) {
        if (reward != nullptr)
            SetNodeActive(reward->node(), false);
        return;
    }
    if (Engine::Image* icon = _rewardIcon.Get()) {
        const LeaderboardConfigurationData* config = sources.Config();
        std::shared_ptr<Engine::Sprite> sprite =
            config != nullptr ? config->leaderboardRewardIcons().GetAssetBasedOnTier(data->tierPlacement())
                              : nullptr;
        // A tier without an icon, or a missing configuration, switches the image off so that no
        // earlier tier's icon remains visible.
        icon->SetEnabled(sprite != nullptr);
        if (sprite)
            icon->SetSprite(std::move(sprite));
    }
    if (reward == nullptr)
        return;
    const Engine::Ref<GlobalEventLeaderboardPanel> self(this);
    // The handle is kept in a single member, so drawing the row again replaces the earlier click
    // subscription instead of adding another.
    _rewardClick = reward->onClick.Subscribe([self] {
        if (GlobalEventLeaderboardPanel* panel = self.Get())
            panel->InvokeSecondaryButtonClicked();
    });
    // Two separate conditions: the view model decides whether the button responds, and the
    // record's tier decides whether it is visible at all.
    reward->SetEnabled(viewModel->IsSecondaryButtonEnabled());
    SetNodeActive(reward->node(), data->hasRewards());
}

void GlobalEventLeaderboardPanel::RenderProgress() {
    const ViewModelPtr model = _leaderboardEntryViewModel;
    const RenderDataPtr data = model ? model->leaderboardEntryRenderData() : nullptr;
    if (Engine::RichText* cash = _cashText.Get(); cash != nullptr && data && data->entry())
        cash->SetText(FormatEventProgress(data->entry()->eventProgress));
}

void GlobalEventLeaderboardPanel::EnableSecondaryButton(bool enable) {
    // Reached from the base panel's loading state and from SetButtonsFromViewModel, so the reward
    // button follows the view model's secondary flag.
    if (Engine::Button* reward = _rewardButton.Get())
        reward->SetEnabled(enable);
}

std::shared_ptr<const Engine::Sprite> GlobalEventLeaderboardPanel::GetPanelBackground(
    Type type, const LeaderboardEntryRenderData* data) {
    const EventThemeSettings* theme = LeaderboardUiSources::Get().CurrentEventTheme();
    // Differs from the friends' event row only in the theme panel it offers; the rules for own
    // rows and the fallback are the same.
    const PlayerPanelDisplaySettings* chosen = ChoosePanelSettings(
        type, data, theme != nullptr ? &theme->leaderboardGlobalPlayerPanel() : nullptr, false);
    return chosen != nullptr ? chosen->background() : nullptr;
}

std::shared_ptr<Engine::Material> GlobalEventLeaderboardPanel::GetNameFontMaterial(
    Type type, const LeaderboardEntryRenderData* data) {
    const EventThemeSettings* theme = LeaderboardUiSources::Get().CurrentEventTheme();
    const PlayerPanelDisplaySettings* chosen = ChoosePanelSettings(
        type, data, theme != nullptr ? &theme->leaderboardGlobalPlayerPanel() : nullptr, true);
    return chosen != nullptr ? chosen->nameFontMaterial() : nullptr;
}

// --- registration ----------------------------------------------------------------------------------

void AbstractLeaderboardPanel::RegisterType() {
    using F = Engine::Fields;
    using P = AbstractLeaderboardPanel;
    // Each field is registered under its member's name, so renaming a member here without its
    // string leaves the two apart. The three heights also carry a value: 167, 180 and 167.
    F::Register<P, Engine::SerializableComponent>(
        "AbstractLeaderboardPanel",
        {F::Field("_panelBackgroundImage", &P::_panelBackgroundImage),
         F::Field("_panelBackgroundRect", &P::_panelBackgroundRect),
         F::Field("_panelButton", &P::_panelButton),
         F::Field("_panelButtonAnimator", &P::_panelButtonAnimator),
         F::Field("_rankContainer", &P::_rankContainer),
         F::Field("_rankContainerTransform", &P::_rankContainerTransform),
         F::Field("_rankText", &P::_rankText), F::Field("_rankTextTransform", &P::_rankTextTransform),
         F::Field("_nameText", &P::_nameText),
         F::Field("_leaderboardProgressContainer", &P::_leaderboardProgressContainer),
         F::Field("_heightInHeader", &P::_heightInHeader, 167.0f),
         F::Field("_heightInFooter", &P::_heightInFooter, 180.0f),
         F::Field("_heightInList", &P::_heightInList, 167.0f),
         F::Field("_defaultPanelMargins", &P::_defaultPanelMargins),
         F::Field("_altPanelMargins", &P::_altPanelMargins)});
}

void AbstractFacebookLeaderboardPanel::RegisterType() {
    using F = Engine::Fields;
    using P = AbstractFacebookLeaderboardPanel;
    // The second template argument names the parent type, and only the fields this class adds are
    // listed.
    F::Register<P, AbstractLeaderboardPanel>("AbstractFacebookLeaderboardPanel",
                                             {F::Field("_profilePicture", &P::_profilePicture),
                                              F::Field("_loadingAnimator", &P::_loadingAnimator)});
}

void FacebookEventLeaderboardPanel::RegisterType() {
    using F = Engine::Fields;
    using P = FacebookEventLeaderboardPanel;
    F::Register<P, AbstractFacebookLeaderboardPanel>("FacebookEventLeaderboardPanel",
                                                     {F::Field("_cashText", &P::_cashText)});
}

void GlobalEventLeaderboardPanel::RegisterType() {
    using F = Engine::Fields;
    using P = GlobalEventLeaderboardPanel;
    // The reward flag is a registered field, so one panel can leave out rewards even when the
    // event has them.
    F::Register<P, AbstractLeaderboardPanel>(
        "GlobalEventLeaderboardPanel",
        {F::Field("_cashText", &P::_cashText), F::Field("_rewardIcon", &P::_rewardIcon),
         F::Field("_rewardButton", &P::_rewardButton),
         F::Field("_hasLeaderboardRewards", &P::_hasLeaderboardRewards)});
}

}  // namespace Leaderboards
