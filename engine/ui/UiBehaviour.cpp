/*
 * Keeps a behaviour on UiSystem's watcher list while it is enabled and has asked for child
 * changes, so that the frame pass can compare a fresh ChildSignature with the stored one.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

UiBehaviour::~UiBehaviour() {
    if (watching_)
        if (UiSystem* system = UiSystem::Peek())
            system->RemoveWatcher(this);
}

RectTransform* UiBehaviour::rectTransform() const {
    return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

void UiBehaviour::OnEnable() {
    if (watchChildren_ && !watching_) {
        // Taken before registering, so changes made while unwatched raise no callback.
        childSignature_ = ChildSignature();
        UiSystem::Get().AddWatcher(this);
        watching_ = true;
    }
}

void UiBehaviour::OnDisable() {
    if (watching_) {
        if (UiSystem* system = UiSystem::Peek())
            system->RemoveWatcher(this);
        watching_ = false;
    }
}

void UiBehaviour::WatchChildren(bool on) {
    watchChildren_ = on;
    // The qualified calls below skip derived overrides, so toggling the watch never reruns a
    // subclass's enable or disable work.
    if (on && isActiveAndEnabled())
        UiBehaviour::OnEnable();
    else if (!on)
        UiBehaviour::OnDisable();
}

uint64_t UiBehaviour::ChildSignature() const {
    // Order-sensitive: a re-ordering of the same children changes it too.
    uint64_t h = 1469598103934665603ull;
    const Node* n = node();
    for (size_t i = 0; i < n->childCount(); ++i) {
        const Node* child = n->GetChild(i);
        // Doubling the address frees the low bit for the active flag.
        const uint64_t v = uint64_t(reinterpret_cast<uintptr_t>(child)) * 2 + (child->activeSelf() ? 1 : 0);
        h = (h ^ v) * 1099511628211ull;
    }
    return h ^ n->childCount();
}

}  // namespace Engine
