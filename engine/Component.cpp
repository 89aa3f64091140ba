#include "engine/Component.h"

#include <stdexcept>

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

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Require().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (!handle) throw std::invalid_argument("StopRoutine: the routine handle is empty");
    Runtime::Require().routines().Stop(handle);
}

void Component::StopAllRoutines() { Runtime::Require().routines().StopAll(this); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

}  // namespace Engine
