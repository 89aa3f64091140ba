#pragma once
// The rows of the leaderboards: one entry's rank, name, progress, background,
// picture and reward button.
//
// - AbstractLeaderboardPanel: the row of a board's list, or the player's own
//   row above (header) or below (footer) the list. It draws the view model it
//   is given and follows it (progress, buttons, loading, hidden). Header and
//   list rows are 167 high, the footer 180 (the blueprint may change them).
//   The player's own row takes the alternate margins.
// - AbstractFacebookLeaderboardPanel: a friend's row adds the profile picture,
//   fetched through the picture cache.
// - FacebookEventLeaderboardPanel, GlobalEventLeaderboardPanel: the event's
//   rows, with the event progress; the global row also shows the reward
//   button of the row's tier, when the event pays leaderboard rewards, the
//   panel allows them and the tier has a reward.
//
// A panel shows its load state from creation. Handlers of its buttons may
// destroy the panel.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "leaderboards/ui/LeaderboardEntryViewModel.h"

class PlayerPanelDisplaySettings;

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class RichText;
class Sprite;
}  // namespace Engine

namespace Leaderboards {

class AbstractFacebookPlayer;

class AbstractLeaderboardPanel : public Engine::SerializableComponent, public ILeaderboardListRow {
public:
    enum class Type : int32_t { UserHeader = 0, UserFooter = 1, PlayerList = 2 };
    struct PanelSettings {
        PanelSettings(std::shared_ptr<const Engine::Sprite> background,
                      std::shared_ptr<Engine::Material> font, float margins)
            : background(std::move(background)), nameFontMaterial(std::move(font)), panelMargins(margins) {}
        std::shared_ptr<const Engine::Sprite> background;
        std::shared_ptr<Engine::Material> nameFontMaterial;
        float panelMargins = 0;
    };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _panelBackgroundImage;
    Engine::ComponentReference<Engine::RectTransform> _panelBackgroundRect;
    Engine::ComponentReference<Engine::Button> _panelButton;
    Engine::ComponentReference<Engine::Animator> _panelButtonAnimator;
    Engine::NodeReference _rankContainer;
    Engine::ComponentReference<Engine::RectTransform> _rankContainerTransform;
    Engine::ComponentReference<Engine::RichText> _rankText;
    Engine::ComponentReference<Engine::RectTransform> _rankTextTransform;
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::NodeReference _leaderboardProgressContainer;
    float _heightInHeader = 167;
    float _heightInFooter = 180;
    float _heightInList = 167;
    float _defaultPanelMargins = 0;
    float _altPanelMargins = 0;

    // The virtualising list's call for the row: draws it as a list row.
    void SetDataContext(const ViewModelPtr& data) override { RenderEntry(data, Type::PlayerList); }
    virtual void RenderLoadState(Type type);
    virtual void RenderEntry(const ViewModelPtr& viewModel, Type type);
    void RenderEntry(const ViewModelPtr& viewModel) { RenderEntry(viewModel, Type::PlayerList); }
    void RenderPlayer(const std::shared_ptr<AbstractPlayer>& player) { RenderPlayer(player, _renderedType); }
    virtual void RenderPlayer(const std::shared_ptr<AbstractPlayer>& player, Type type);
    virtual void EnablePrimaryButton(bool enable);
    virtual void EnableSecondaryButton(bool) {}

    void InvokePrimaryButtonClicked();
    void InvokeSecondaryButtonClicked();

    const ViewModelPtr& viewModel() const { return _leaderboardEntryViewModel; }
    const std::shared_ptr<AbstractPlayer>& player() const { return _player; }
    // Whether the view model shows the row (it is not hidden).
    bool isShown() const { return _shown; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

    // The rows' looks; the base's (for a blueprint type of its own fields) is
    // the configuration's user or friends panel, with no event look.
    virtual std::shared_ptr<const Engine::Sprite> GetPanelBackground(Type type,
                                                                     const LeaderboardEntryRenderData* data);
    virtual std::shared_ptr<Engine::Material> GetNameFontMaterial(Type type,
                                                                  const LeaderboardEntryRenderData* data);
    // The progress text of the event rows (redrawn when the entry's progress changes).
    virtual void RenderProgress() {}
    void ApplyHidden();

    void ApplyPanelSettings(const PanelSettings& settings);
    void SetHeight(Type type);
    void SetButtonsFromViewModel();
    // The event rows' choice of display settings: the event theme's `eventPanel`
    // for another player's list row during the current event (the friends
    // panel of the configuration when the theme's is unusable), else the
    // configuration's user or friends panel.
    const PlayerPanelDisplaySettings* ChoosePanelSettings(Type type, const LeaderboardEntryRenderData* data,
                                                          const PlayerPanelDisplaySettings* eventPanel,
                                                          bool forFont, bool eventLook = true) const;

    Engine::Ref<Engine::CanvasGroup> _panelCanvas;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    std::shared_ptr<AbstractPlayer> _player;
    ViewModelPtr _leaderboardEntryViewModel;
    Type _renderedType = Type::PlayerList;

private:
    void Unsubscribe();

    std::vector<Engine::Subscription> _viewModelSubscriptions;
    Engine::Subscription _panelButtonClick;
    bool _shown = true;
};

class AbstractFacebookLeaderboardPanel : public AbstractLeaderboardPanel {
public:
    Engine::ComponentReference<Engine::Image> _profilePicture;
    Engine::ComponentReference<Engine::Animator> _loadingAnimator;

    bool profilePictureLoaded() const { return _profilePictureLoaded; }

    void RenderPlayer(const std::shared_ptr<AbstractPlayer>& player, Type type) override;
    void RenderLoadState(Type type) override;
    virtual void RenderFacebookPlayer(const AbstractFacebookPlayer& player);

    static void RegisterType();

protected:
    bool _profilePictureLoaded = false;
    std::string _requestedPictureUrl;

private:
    void ShowLoading(bool loading);
};

class FacebookEventLeaderboardPanel : public AbstractFacebookLeaderboardPanel {
public:
    Engine::ComponentReference<Engine::RichText> _cashText;

    using AbstractLeaderboardPanel::RenderEntry;
    void RenderEntry(const ViewModelPtr& viewModel, Type type) override;

    static void RegisterType();

protected:
    std::shared_ptr<const Engine::Sprite> GetPanelBackground(Type type,
                                                             const LeaderboardEntryRenderData* data) override;
    std::shared_ptr<Engine::Material> GetNameFontMaterial(Type type,
                                                          const LeaderboardEntryRenderData* data) override;
    void RenderProgress() override;
};

class GlobalEventLeaderboardPanel : public AbstractLeaderboardPanel {
public:
    Engine::ComponentReference<Engine::RichText> _cashText;
    Engine::ComponentReference<Engine::Image> _rewardIcon;
    Engine::ComponentReference<Engine::Button> _rewardButton;
    bool _hasLeaderboardRewards = false;

    void Setup(bool hasLeaderboardRewards) { _hasLeaderboardRewards = hasLeaderboardRewards; }
    using AbstractLeaderboardPanel::RenderEntry;
    void RenderEntry(const ViewModelPtr& viewModel, Type type) override;
    void EnableSecondaryButton(bool enable) override;

    static void RegisterType();

protected:
    std::shared_ptr<const Engine::Sprite> GetPanelBackground(Type type,
                                                             const LeaderboardEntryRenderData* data) override;
    std::shared_ptr<Engine::Material> GetNameFontMaterial(Type type,
                                                          const LeaderboardEntryRenderData* data) override;
    void RenderProgress() override;

private:
    Engine::Subscription _rewardClick;
};

// The progress as the rows show it (short form, two decimals); "0" for an
// amount that is no finite number.
std::string FormatEventProgress(double progress);

}  // namespace Leaderboards
