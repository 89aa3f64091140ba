/*
 * Turns a component's own calls into requests to the Runtime, which holds the frame lists and the
 * routine scheduler. The state-changing calls check for the main thread first, then record the
 * wish in the component's fields or pass it straight on. The two per-frame setters share one path,
 * and the marks they leave are what the opt-in check later reads.
 */
#include "engine/Component.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_set>

#include "engine/Application.h"
#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

// Returns a reference, so the empty name for a component without a node is a static that outlives
// the call.
const std::string& Component::name() const {
    static const std::string detached;
    return node_ ? node_->name() : detached;
}

void Component::SetEnabled(bool enabled) {
    Detail::RequireMainThread("Component::SetEnabled");
    // Setting the current value again stops here and causes no refresh.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Runtime::Require().RefreshComponent(this);
}

void Component::SetUpdateEnabled(bool on) {
    SetFrameCallback(update_, on, "Component::SetUpdateEnabled");
}

void Component::SetLateUpdateEnabled(bool on) {
    SetFrameCallback(lateUpdate_, on, "Component::SetLateUpdateEnabled");
}

// The slot must be this component's own update_ or lateUpdate_: its address picks the list, and
// anything other than update_ counts as LateUpdate.
void Component::SetFrameCallback(FrameSlot& slot, bool on, const char* call) {
    Detail::RequireMainThread(call);
    slot.asked = true;
    slot.wanted = on;
    // Before registration (in the constructor) the runtime takes the wish at
    // Register; once the component is dead no list may hold it again.
    if (node_ && IsAlive())
        Runtime::Require()
            .FrameList(&slot == &update_ ? Detail::UpdateList::Kind::Update
                                         : Detail::UpdateList::Kind::LateUpdate)
            .Request(this);
}

// A class that overrides both callbacks and calls only SetUpdateEnabled(false) has update false
// and late true, so just LateUpdate is reported.
void Component::CheckOptIns() {
#if MOORFIELD_ENGINE_CHECKS
    const bool update = declaresUpdate_ && !update_.asked;
    const bool late = declaresLateUpdate_ && !lateUpdate_.asked;
    if (!update && !late)
        return;
    // Once per class: every instance of it has the same fault.
    static std::unordered_set<std::type_index> reported;
    // insert yields false for a class already in the set, which ends the check before the message
    // is built.
    if (!reported.insert(std::type_index(typeid(*this))).second)
        return;
    const std::string what = update && late ? "Update and LateUpdate" : update ? "Update" : "LateUpdate";
    const std::string setter = update && late ? "SetUpdateEnabled / SetLateUpdateEnabled"
                               : update       ? "SetUpdateEnabled"
                                              : "SetLateUpdateEnabled";
    Log(LogType::Error,
        "[Engine] " + DemangledName(typeid(*this)) + " overrides " + what + " but never called " + setter +
            ", so the engine never calls it. Call " + setter +
            "(true) from its constructor, Awake, OnEnable or Start (or (false) to start idle).",
        this);
#endif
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

}  // namespace Engine
