#pragma once
// Engine::Node: a scene node. It has a name, an active flag, a parent and
// children, its components and a survive-scene-loads flag. Nodes are owned by
// the running scene (roots) or by their parent; game code holds raw pointers for
// the moment and Engine::Ref<Node> across frames.
//
// Destroy is deferred: the node (or component) is taken down at the end of the
// frame, children with it: OnDisable, then OnDestroy, for every component of the
// subtree. Until then it is still there but no longer updated.
//
// The survive-scene-loads flag belongs to a whole root tree: setting it on a
// child marks the child's root.
//
// Whether a node is active in the hierarchy is kept with the node and brought
// up to date for its subtree when an active flag or a parent changes, so the
// frame's many questions do not walk up to the root. A component look-up by
// type remembers, for each pair of component class and asked-for type, what the
// cast gave, so a look-up that misses does not search the class tree each time.
//
// Threading: main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace Engine {

class Component;
class Runtime;

class Node final : public Object {
public:
    // Creates a node at the root of the running scene, or under a parent.
    static Node* Create(std::string name, Node* parent = nullptr);
    // Requests destruction of a node or a component at the end of the frame.
    static void Destroy(Object* object);
    // The first active root node (or active descendant) with that name.
    static Node* Find(const std::string& name);

    ~Node() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Node* parent() const { return parent_; }
    void SetParent(Node* parent);
    Node* root();
    std::vector<Node*> children() const;
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t index) const { return children_.at(index).get(); }
    // The place among the parent's children (a root: among the roots).
    int GetSiblingIndex() const;
    // Moves it to that place among its parent's children, clamped to the
    // children there are; a root keeps its place.
    void SetSiblingIndex(int index);
    Node* FindChild(const std::string& name) const;

    bool surviveSceneLoads() const;
    void SetSurviveSceneLoads(bool survive = true);

    // Adds a component; its Awake and OnEnable run at once when the node is active.
    template <class T, class... A>
    T* AddComponent(A&&... args);
    // Adds a component made elsewhere (a document builds them by type name).
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren() const;

    std::vector<Component*> components() const;
    // The components by index, for walks that must not allocate (destroyed
    // ones included until the end of the frame: ask IsDestroyRequested).
    size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t index) const { return components_.at(index).get(); }

private:
    friend class Runtime;
    explicit Node(std::string name) : name_(std::move(name)) {}
    void Attach(std::unique_ptr<Component> component);
    // Takes this node out of its parent's children (or the roots) and hands over ownership.
    std::unique_ptr<Node> DetachFromOwner();
    // Brings activeInHierarchy up to date for this node and, where it changed, its subtree.
    void RefreshActiveInHierarchy();

    std::string name_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool surviveSceneLoads_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine

#include "engine/Component.h"

namespace Engine {

namespace Detail {

// What dynamic_cast<T*> gives for a component of one class: the distance from
// the component to its T part, or kNotCastable. The answer depends only on the
// pair of classes while no component class inherits virtually (none does), so
// it is kept in a small table for the next components of that class; a pair
// that meets a taken place casts again and takes it over. One table a thread.
struct ComponentCast {
    const std::type_info* from = nullptr;
    const std::type_info* to = nullptr;
    std::ptrdiff_t offset = 0;
};
inline constexpr std::ptrdiff_t kNotCastable = PTRDIFF_MIN;
inline constexpr size_t kComponentCastSlots = 256;
inline thread_local ComponentCast componentCasts[kComponentCastSlots];

template <class T>
T* CastComponent(Component* component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        const std::type_info* from = &typeid(*component);
        const std::type_info* to = &typeid(T);
        const uintptr_t mixed = (reinterpret_cast<uintptr_t>(from) ^ (reinterpret_cast<uintptr_t>(to) >> 4)) *
                                uintptr_t(0x9E3779B97F4A7C15ull);
        ComponentCast& slot = componentCasts[(mixed >> 32) % kComponentCastSlots];
        char* const at = reinterpret_cast<char*>(component);
        if (slot.from == from && slot.to == to)
            return slot.offset == kNotCastable ? nullptr : reinterpret_cast<T*>(at + slot.offset);
        T* cast = dynamic_cast<T*>(component);
        slot = {from, to,
                cast ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(cast)) - at : kNotCastable};
        return cast;
    }
}

}  // namespace Detail

template <class T, class... A>
T* Node::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Engine::Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Component::NoteDeclaredCallbacks(*raw);
    Attach(std::move(component));
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : components_)
        if (!c->IsDestroyRequested())
            if (T* t = Detail::CastComponent<T>(c.get()))
                return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyRequested())
            if (T* t = Detail::CastComponent<T>(c.get()))
                out.push_back(t);
    return out;
}

template <class T>
T* Node::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>())
        return t;
    for (const auto& child : children_)
        if (auto* t = child->template GetComponentInChildren<T>())
            return t;
    return nullptr;
}

}  // namespace Engine
