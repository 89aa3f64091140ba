#include "engine/Component.h"

#include "engine/Runtime.h"

namespace Engine {

const std::string& Component::name() const {
    static const std::string detached;
    return node_ ? node_->name() : detached;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime::Require().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

}  // namespace Engine
