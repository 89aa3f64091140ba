#include "engine/Component.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Runtime.h"

namespace Engine {

const std::string& Component::name() const {
    static const std::string detached;
    return node_ ? node_->name() : detached;
}

void Component::SetEnabled(bool enabled) {
    Detail::RequireMainThread("Component::SetEnabled");
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Runtime::Require().RefreshComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Detail::RequireMainThread("Component::StartRoutine");
    return Runtime::Require().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Detail::RequireMainThread("Component::StopRoutine");
    if (!handle)
        throw std::invalid_argument("StopRoutine: the routine handle is empty");
    Runtime::Require().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Detail::RequireMainThread("Component::StopAllRoutines");
    Runtime::Require().routines().StopAll(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

}  // namespace Engine
