/*
 * Keeps members_ sorted by serial, so a binary search finds a component, and turns wishes into
 * membership in two steps: Request only queues, and Apply compares wanted with listed when the
 * next walk begins. The slot's queued and listed flags mirror presence in changes_ and members_,
 * so each must change together with its vector.
 */
#include "engine/UpdateList.h"

#include <algorithm>

#include "engine/Component.h"

namespace Engine::Detail {

auto& UpdateList::SlotOf(Component& component) const {
    return kind_ == Kind::Update ? component.update_ : component.lateUpdate_;
}

std::vector<UpdateList::Entry>::iterator UpdateList::Find(uint64_t serial) {
    return std::lower_bound(members_.begin(), members_.end(), serial,
                            [](const Entry& entry, uint64_t s) { return entry.serial < s; });
}

void UpdateList::Request(Component* component) {
    Component::FrameSlot& slot = SlotOf(*component);
    // A wish that flips back before the walk stays queued; Apply then finds wanted equal to listed
    // and changes nothing.
    if (slot.queued || slot.wanted == slot.listed)
        return;
    slot.queued = true;
    changes_.push_back(component);
}

void UpdateList::Forget(Component* component) {
    Component::FrameSlot& slot = SlotOf(*component);
    if (slot.queued) {
        std::replace(changes_.begin(), changes_.end(), component, static_cast<Component*>(nullptr));
        slot.queued = false;
    }
    if (slot.listed) {
        // Emptied, not erased: Walk goes by index up to a fixed count, and the kept serial leaves
        // the order intact for Find.
        if (auto it = Find(component->serial_); it != members_.end() && it->component == component)
            it->component = nullptr;
        slot.listed = false;
        holes_ = true;
    }
}

void UpdateList::BeginWalk() {
    if (holes_) {
        std::erase_if(members_, [](const Entry& entry) { return entry.component == nullptr; });
        holes_ = false;
    }
    Apply();
    walking_ = true;
}

void UpdateList::Apply() {
    // Appends are the common case: a new component has the highest serial.
    for (Component* component : changes_) {
        if (!component)
            continue;
        Component::FrameSlot& slot = SlotOf(*component);
        slot.queued = false;
        if (slot.wanted && !slot.listed) {
            const uint64_t serial = component->serial_;
            // With serials 3, 7, 9 listed, 12 goes to the end, while 5 makes Find return the entry
            // of 7 and is inserted before it.
            const auto at =
                members_.empty() || members_.back().serial < serial ? members_.end() : Find(serial);
            members_.insert(at, Entry{serial, component});
            slot.listed = true;
        } else if (!slot.wanted && slot.listed) {
            if (auto it = Find(component->serial_); it != members_.end() && it->component == component)
                members_.erase(it);
            slot.listed = false;
        }
    }
    changes_.clear();
}

}  // namespace Engine::Detail
