#pragma once
// BusinessTimerGlowEffect: the glow of the timer of a very fast automated
// business, whose ring stays full: every glowEfxtimeSpan seconds each animator
// under the component plays "Glow".
//
// Threading: main thread.

#include <vector>

#include "engine/Animator.h"
#include "engine/Documents.h"

class BusinessTimerGlowEffect : public Engine::SerializableComponent {
public:
    float glowEfxtimeSpan = 2;

    // Called every frame while the timer shows a fast automated cycle.
    void ShowGlow(float deltaTime);
    float tempTime() const { return tempTime_; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    float tempTime_ = 0;
    std::vector<Engine::Ref<Engine::Animator>> glowAnimators_;
};
