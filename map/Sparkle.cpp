#include "map/Sparkle.h"

#include "engine/Fields.h"

void Sparkle::RegisterType() {
    Engine::Fields::Register<Sparkle, Engine::SerializableComponent>("Sparkle", {});
}

void Sparkle::HandleAnimationComplete() {
    if (const std::function<void()> callback = _onAnimationComplete)
        callback();
}
