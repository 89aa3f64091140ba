#pragma once
// Engine::Detail::UpdateList: the components that asked for one per-frame
// callback (Update or LateUpdate, see Component::SetUpdateEnabled), kept in
// creation order and walked once a frame by the runtime. A component that did
// not ask is not in the list, so a scene of idle components costs its frames
// nothing.
//
// A change of membership is queued and applied when the next walk begins, so a
// walk visits exactly the members it began with: a component that joins during
// the walk first runs in the next one, one that leaves during the walk still
// has its turn in this one (the caller checks at that turn whether it is still
// active, enabled and not being destroyed). A component about to be freed is
// forgotten: its slot is emptied, never read again, and compacted away when the
// next walk begins. A walk of an unchanged list allocates nothing.
//
// Threading: main thread only; owned by the runtime.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Component;

namespace Detail {

class UpdateList {
public:
    enum class Kind : uint8_t { Update, LateUpdate };
    explicit UpdateList(Kind kind) : kind_(kind) {}
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;

    // The component's wish for this callback changed (or it was just registered).
    void Request(Component* component);
    // The component is about to be freed.
    void Forget(Component* component);

    // Calls visit(component) for every member, in creation order.
    template <class F>
    void Walk(F&& visit) {
        BeginWalk();
        struct End {
            UpdateList& list;
            ~End() { list.walking_ = false; }
        } end{*this};
        const size_t count = members_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* component = members_[i].component)
                visit(component);
    }

    bool walking() const { return walking_; }

private:
    struct Entry {
        uint64_t serial;
        Component* component;  // null: forgotten, to be compacted
    };
    // The component's slot for this list's callback (defined where Component is whole).
    auto& SlotOf(Component& component) const;
    void BeginWalk();
    void Apply();
    std::vector<Entry>::iterator Find(uint64_t serial);

    Kind kind_;
    std::vector<Entry> members_;
    std::vector<Component*> changes_;  // null: forgotten while queued
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace Detail
}  // namespace Engine
