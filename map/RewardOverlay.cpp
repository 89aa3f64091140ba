/*
 * Plays reward animations on demand and tells the waiting tracker when they end. A play request
 * lowers the done flag, adjusts the reward canvases and sets the animator trigger; the flag comes
 * back up through a state exit or an animation event. Dot updates travel the other way, from an
 * animation event through the overlay to the tracker given in Setup.
 */
#include "map/RewardOverlay.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "map/RewardTrackerDisplay.h"

void RewardOverlay::Setup(RewardTrackerDisplay* display) {
    _rewardTrackerDisplay = display;
}

void RewardOverlay::PlayAnimation(const std::string& trigger) {
    // Lowered before the trigger is set, so a finish flagged for the previous animation cannot end
    // the new wait.
    _rewardOverlayAnimDone = false;
    SetSortingOverride(trigger == RewardTrackerDisplay::ANIMATION_STATE_REWARD_IDLE);
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr || animator->runtimeAnimatorController == nullptr) {
        _rewardOverlayAnimDone = true;
        return;
    }
    animator->SetTrigger(trigger);
}

void RewardOverlay::ClearSortingLayer() {
    SetSortingOverride(true);
}

void RewardOverlay::SetSortingOverride(bool on) {
    for (Engine::NodeReference* reward : {&_currentReward, &_finalReward})
        if (Engine::Node* node = reward->Get())
            if (auto* canvas = node->GetComponent<Engine::Canvas>())
                canvas->overrideSorting = on;
}

void RewardOverlay::AnimatorUpdateDots() {
    if (RewardTrackerDisplay* display = _rewardTrackerDisplay.Get())
        display->AnimatorUpdateDots();
}

void RewardOverlay::OnAnimationEvent(const Engine::AnimationEvent& event) {
    // Event names other than these two are ignored.
    if (event.functionName == "SetAnimationDone")
        SetAnimationDone();
    else if (event.functionName == "AnimatorUpdateDots")
        AnimatorUpdateDots();
}

void RewardOverlayBehaviour::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&) {
    // The overlay must sit on the animator's own node to be found here; otherwise the flag has to
    // come from the animation event.
    if (Engine::Node* node = animator.node())
        if (auto* overlay = node->GetComponent<RewardOverlay>())
            overlay->SetAnimationDone();
}

void RewardOverlay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<RewardOverlay, Engine::SerializableComponent>(
            "RewardOverlay", {F::Field("_currentReward", &RewardOverlay::_currentReward),
                              F::Field("_finalReward", &RewardOverlay::_finalReward),
                              F::Field("_animator", &RewardOverlay::_animator)});
        Engine::StateMachineBehaviours::Register<RewardOverlayBehaviour>("RewardOverlayBehaviour");
        return true;
    }();
    (void)once;
}
