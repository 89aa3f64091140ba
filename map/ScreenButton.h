#pragma once
// ScreenButton: a bottom-strip button of the HUD that opens the
// business-upgrade, character or store screen. It carries the screen's badge,
// a locked look with a bubble that tells in which season the screen unlocks,
// the selected look while its screen is shown, and a highlight mode for
// tutorials. A tap on the shown screen's button goes back to the map.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ScreenID.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "rewards/ports/ILootTarget.h"

class ScaleTransitionUI;
namespace Engine {
class Animator;
class Image;
class RectTransform;
class RichText;
class Sprite;
}  // namespace Engine

class ScreenButton : public Engine::SerializableComponent, public ILootTarget {
public:
    // What the button asks of the game, installed by the HUD.
    struct Rules {
        // CoreConfigurationData::CanHudButtonBeEnabled; none: enabled.
        std::function<bool(ScreenID)> canBeEnabled;
        // The localized unlock message for the screen ("" keeps the bubble's text).
        std::function<std::string(ScreenID)> unlockMessage;
        // GoalService::goalPlotPointPending.
        std::function<bool()> goalPlotPointPending;
        // The screen's badge flag of the badge service.
        std::function<bool(ScreenID)> badgeFlag;
        // Plays the open-menu sound.
        std::function<void()> playOpenMenu;
        // The game controller exists and reports itself initialized; none: ready.
        std::function<bool()> gameReady;
        // GoalService::onGoalCompleted and UserDataService::onAscensionStarted; none: not followed.
        std::function<Engine::Subscribable<>*()> goalCompleted;
        std::function<Engine::Subscribable<>*()> ascensionStarted;
    };

    // --- set in the scene ---
    Engine::ComponentReference<Engine::Image> buttonImage;
    Engine::NodeReference notificationImage;
    ScreenID _screen = ScreenID::None;
    Engine::ComponentReference<Engine::RectTransform> lootTarget;
    Engine::ComponentReference<Engine::RichText> bubbleText;
    Engine::ComponentReference<Engine::Animator> bubbleAnimator;
    Engine::ComponentReference<Engine::Animator> animator;
    std::shared_ptr<const Engine::Sprite> normalSprite, selectedSprite, disabledSprite;

    Rules rules;

    static void RegisterType();

    ScreenID screen() const { return _screen; }
    bool interactable() const { return _interactable; }
    bool isInHighligthMode() const { return _isInHighligthMode; }

    // Listens to the badge flags (and shows the current one) / stops listening.
    void Subscribe(Engine::Subscribable<>& badgeChanged);
    void Unsubscribe() { _badgeSubscription = {}; }
    void CheckNotifications();
    // The lock: enabled by the rule, else the locked look and the unlock message.
    void RefreshLock();
    void ConditionalEnable();
    void UnconditionalDisable();
    void Shrink(ScreenID screen);
    void Grow(ScreenID screen);
    void ActivateNotification(ScreenID screen);
    void DeactivateNotification(ScreenID screen);
    void OpenBubbleText();
    void HighlightMode() { _isInHighligthMode = true; }
    void NormalMode() { _isInHighligthMode = false; }
    void OnPressed();
    // The lock again after a completed goal or a season ascension.
    void OnGoalCompleted() { RefreshLock(); }
    void OnUserAscension() { RefreshLock(); }
    // Whether the start routine has run the first lock.
    bool lockStarted() const { return _lockStarted; }

    Engine::Rect GetLootTargetWorldRect() const override;
    void OnCollectableItemSpawned() override {}
    void DidCollect() override {}

protected:
    void Awake() override;
    void Start() override;
    // Waits for the game controller, then runs the first lock.
    void Update() override;

private:
    void SetSprite(const std::shared_ptr<const Engine::Sprite>& sprite);
    void SetBadge(bool on);
    bool CanBeEnabled() const { return !rules.canBeEnabled || rules.canBeEnabled(_screen); }

    bool _interactable = true;
    bool _isInHighligthMode = false;
    bool _lockStarted = false;
    std::vector<Engine::Subscription> _lockSubscriptions;
    Engine::Subscription _badgeSubscription;
    Engine::Subscription _clickSubscription;
};
