/*
 * Gathers the animators of the whole subtree once, in Awake, then adds up the caller's frame times
 * and triggers them all together whenever the span has passed.
 */
#include "map/BusinessTimerGlowEffect.h"

#include "engine/Transform.h"

void BusinessTimerGlowEffect::Awake() {
    glowAnimators_.clear();
    // The walk includes the component's own node. Animators added later are not picked up.
    std::vector<Engine::Node*> pending{node()};
    while (!pending.empty()) {
        Engine::Node* next = pending.back();
        pending.pop_back();
        for (Engine::Animator* animator : next->GetComponents<Engine::Animator>())
            glowAnimators_.emplace_back(animator);
        for (Engine::Node* child : next->children())
            pending.push_back(child);
    }
}

void BusinessTimerGlowEffect::ShowGlow(float deltaTime) {
    tempTime_ += deltaTime;
    // With a span of 2 and steps of 0.7 the sum runs 0.7, 1.4, 2.1 and fires on the third call;
    // the extra 0.1 is dropped by the reset.
    if (tempTime_ <= glowEfxtimeSpan)
        return;
    tempTime_ = 0;
    for (const auto& animator : glowAnimators_)
        if (Engine::Animator* alive = animator.Get())
            alive->SetTrigger("Glow");
}

void BusinessTimerGlowEffect::OnDisable() {
    // Clears any rotation left on the nodes when the timer is switched off.
    for (const auto& animator : glowAnimators_)
        if (Engine::Animator* alive = animator.Get())
            Engine::GetTransform(alive->node())->localRotation = Engine::Quaternion::identity();
}

void BusinessTimerGlowEffect::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<BusinessTimerGlowEffect, Engine::SerializableComponent>(
            "BusinessTimerGlowEffect",
            {F::Field("glowEfxtimeSpan", &BusinessTimerGlowEffect::glowEfxtimeSpan, 2.0f)});
        return true;
    }();
    (void)once;
}
