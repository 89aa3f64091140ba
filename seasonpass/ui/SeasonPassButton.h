#pragma once
// SeasonPassButton: the season pass's entry on the map's HUD. It shows while
// the permanent game's map is up and a pass runs (or has ended and its
// unclaimed rewards still wait for the forced-reward dialog), but not before
// the pass's introduction has started. It shows the time left, a badge with
// the number of goals waiting to be claimed ("!" for goals not yet seen), and
// the rewards art with a periodic pulse while a milestone reward can be
// claimed. A tap opens the season-pass screen; after the pass has ended it
// opens the forced-reward dialog instead, and closing that dialog sends the
// milestone reward events, raises OnForceRewardClaimed and hides the button.
// A tap makes the button deaf for a second. It lies on the HUD over every main
// screen, so it also follows the screens: off the map it hides.
//
// It reads the running pass and the screens through SeasonPassUiHooks. The
// dialog's closing, and the screen a tap opens, may take the button down: it
// does nothing more once it is gone.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "seasonpass/SeasonPassEvents.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class RichText;
}  // namespace Engine
namespace Features::Widgets {
class TimerWidget;
}

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassButton : public Engine::SerializableComponent {
public:
    static constexpr float kDefaultPulseInterval = 5;
    static constexpr double kTapDeafSeconds = 1.0;
    static constexpr const char* kForceRewardDialogKey = "SeasonPassForceRewardDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> _button;
    Engine::ComponentReference<Engine::Animator> _animator;
    std::string _pulseAnimationTriggerName = "Pulse";
    float _pulseAnimationInterval = kDefaultPulseInterval;
    Engine::NodeReference _notificationBadge;
    Engine::ComponentReference<Engine::RichText> _badgeText;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _defaultButtonImage,
        _rewardsAvailableButtonImage;
    // The timer's text; the button counts down on it with a TimerWidget of its own node.
    Engine::ComponentReference<Engine::RichText> _seasonPassTimerText;
    Engine::ComponentReference<Engine::Image> _bottomTextBackground;
    Engine::Color _activeBottomTextBackgroundColor{0.2f, 0.45f, 0.25f, 1};
    Engine::Color _finishedBottomTextBackgroundColor{0.55f, 0.2f, 0.2f, 1};

    bool isDisplayedOnScreen = false;

    SeasonPassButton();
    static void RegisterType();

    // Shows the button and brings art, pulse, badge and timer up to date, or hides it.
    void UpdateButton();
    bool ShouldShowButton() const;
    void ToggleCanvasGroup(bool visible);
    void SetSeasonPassFtueActive(bool active) { _isSeasonPassFtueActive = active; }
    bool IsAvailable() const;
    // Once; later calls do nothing.
    void Initialize();
    bool isInitialized() const { return _isInitialized; }

    void OnTap();
    void HandleSeasonStarted();
    void HandleSeasonEnded(const SettingsPtr& settings, const std::vector<std::string>& unclaimedRewards);
    void HandleForceRewardButtonPressed();
    void UpdateNotificationBadge();

    bool pulsing() const { return static_cast<bool>(_pulseRoutine) && !_pulseRoutine.IsDone(); }
    ::Features::Widgets::TimerWidget* timer() const { return _timer.Get(); }
    const std::vector<std::string>& unclaimedRewards() const { return _unclaimedRewards; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool Gone() const;
    void UpdateRewardAvailableColorAndAnimation();
    void UpdateTimerArea();
    void HandleSeasonTimerExpired();
    void StopPulse();
    void FollowScreens();
    void TempDisableButton();
    void OpenSeasonScreen(bool sendStartEvent);
    void OnForceRewardDialogClosed(SettingsPtr settings, std::vector<std::string> rewards);
    static void SendSeasonMilestoneRewardEvent(const SeasonPassChallengeSettings& settings,
                                               const std::vector<std::string>& rewards);
    Engine::Routine Pulse();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<::Features::Widgets::TimerWidget> _timer;
    bool _isInitialized = false;
    bool _isSeasonPassFtueActive = false;
    bool _followsScreens = false;
    Engine::RoutineHandle _pulseRoutine;
    SettingsPtr _oldSettings;
    std::vector<std::string> _unclaimedRewards;
    std::vector<Engine::Subscription> _subscriptions;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
