#pragma once
// RewardOverlay: the animated reward area of the event reward tracker, with
// the current and the final reward. The tracker plays its triggers and waits
// for the done flag, which the overlay's state behaviour
// (RewardOverlayBehaviour, on leaving any state it is attached to) or the
// "SetAnimationDone" animation event sets. An overlay without an animator
// controller has nothing to play, so it counts as done at once and the
// tracker never waits on an animation that cannot come.
//
// Register with RegisterMapTypes.
//
// Threading: main thread.

#include <string>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Object.h"

namespace Engine {
class Canvas;
}
class RewardTrackerDisplay;

class RewardOverlay : public Engine::SerializableComponent, public Engine::IAnimationEventReceiver {
public:
    // --- set in the scene ---
    Engine::NodeReference _currentReward, _finalReward;
    Engine::ComponentReference<Engine::Animator> _animator;

    static void RegisterType();

    void Setup(RewardTrackerDisplay* display);
    // Clears the done flag, sets the reward canvases' sorting override
    // (on for "Reward Idle", off otherwise) and sets the trigger.
    virtual void PlayAnimation(const std::string& trigger);
    // The current and final reward canvases draw in their own order again.
    void ClearSortingLayer();
    void SetAnimationDone() { _rewardOverlayAnimDone = true; }
    void AnimatorUpdateDots();
    bool rewardOverlayAnimDone() const { return _rewardOverlayAnimDone; }

    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

protected:
    bool _rewardOverlayAnimDone = false;

private:
    void SetSortingOverride(bool on);

    Engine::Ref<RewardTrackerDisplay> _rewardTrackerDisplay;
};

// Sets the overlay's done flag when a state it is attached to is left.
class RewardOverlayBehaviour final : public Engine::StateMachineBehaviour {
public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
};
