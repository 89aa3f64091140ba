#pragma once
// Sparkle: the relay on an effect's animator node (the smoke over a business,
// the sparkle over a character) that tells the map when the effect's
// animation has completed.
//
// Threading: main thread.

#include <functional>

#include "engine/Animator.h"
#include "engine/Documents.h"

class Sparkle : public Engine::SerializableComponent {
public:
    static void RegisterType();

    void Setup(std::function<void()> onAnimationComplete) {
        _onAnimationComplete = std::move(onAnimationComplete);
    }
    // The animation's end; the callback may set up the next one.
    void HandleAnimationComplete();
    void CleanUp() { _onAnimationComplete = nullptr; }

private:
    std::function<void()> _onAnimationComplete;
};

// SparkleBehaviour: on the effect's animator state; leaving the state is the
// end of the animation, relayed to the Sparkle on the animator's node.
class SparkleBehaviour final : public Engine::StateMachineBehaviour {
public:
    static void RegisterType();

    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
};
