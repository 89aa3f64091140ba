/*
 * Passes an animator state's exit to the callback held by the Sparkle on the same node.
 */
#include "map/Sparkle.h"

#include "engine/Fields.h"
#include "engine/Node.h"

void Sparkle::RegisterType() {
    Engine::Fields::Register<Sparkle, Engine::SerializableComponent>("Sparkle", {});
}

void Sparkle::HandleAnimationComplete() {
    // Runs a local copy, because the callback may call Setup or CleanUp and so replace the stored
    // function while it is executing.
    if (const std::function<void()> callback = _onAnimationComplete)
        callback();
}

void SparkleBehaviour::RegisterType() {
    Engine::StateMachineBehaviours::Register<SparkleBehaviour>("SparkleBehaviour");
}

void SparkleBehaviour::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& /*info*/) {
    if (Engine::Node* node = animator.node())
        if (Sparkle* sparkle = node->GetComponent<Sparkle>())
            sparkle->HandleAnimationComplete();
}
