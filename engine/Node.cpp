/*
 * Keeps the scene tree and its ownership. A node's unique_ptr sits either in its parent's
 * children_ or among the Runtime's roots, and parent_ is a plain back pointer that must agree with
 * that place. Changes to the active flag or the parent first update the cached activeInHierarchy_
 * for the subtree, then have the Runtime refresh activation.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Runtime.h"

namespace Engine {

Node* Node::Create(std::string name, Node* parent) {
    Detail::RequireMainThread("Node::Create");
    Runtime& runtime = Runtime::Require();
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Node> node(new Node(std::move(name)));
    if (parent) {
        node->parent_ = parent;
        // The node's own flag starts true, so its state in the hierarchy is just the parent's: a
        // child made under an inactive parent starts inactive.
        node->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(node));
        return parent->children_.back().get();
    }
    return runtime.AddRoot(std::move(node));
}

void Node::Destroy(Object* object) {
    Detail::RequireMainThread("Node::Destroy");
    if (object)
        Runtime::Require().RequestDestroy(object);
}

// Depth first, a node before its children. An inactive or destroy-requested node hides its whole
// subtree from the search.
static Node* FindActive(Node* node, const std::string& name) {
    if (!node->activeSelf() || node->IsDestroyRequested())
        return nullptr;
    if (node->name() == name)
        return node;
    for (size_t i = 0; i < node->childCount(); ++i)
        if (Node* found = FindActive(node->GetChild(i), name))
            return found;
    return nullptr;
}

Node* Node::Find(const std::string& name) {
    for (const auto& root : Runtime::Require().roots())
        if (Node* found = FindActive(root.get(), name))
            return found;
    return nullptr;
}

Node::~Node() = default;

void Node::RefreshActiveInHierarchy() {
    const bool active = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // Descendants depend on this node only through this flag, so an unchanged value means the
    // subtree is already right, as when a node is switched on under an inactive parent.
    if (active == activeInHierarchy_)
        return;
    activeInHierarchy_ = active;
    for (const auto& child : children_)
        child->RefreshActiveInHierarchy();
}

void Node::SetActive(bool active) {
    Detail::RequireMainThread("Node::SetActive");
    if (active_ == active)
        return;
    active_ = active;
    // The whole subtree is up to date before any component hears of the change.
    RefreshActiveInHierarchy();
    Runtime::Require().RefreshActivation(this);
}

void Node::SetParent(Node* parent) {
    Detail::RequireMainThread("Node::SetParent");
    if (parent == parent_)
        return;
    // Walks up from the new parent; meeting this node means the parent is the node itself or lies
    // below it, and the call leaves the tree unchanged.
    for (Node* p = parent; p; p = p->parent_)
        if (p == this)
            return;  // would make a cycle
    Runtime& runtime = Runtime::Require();
    // Must come before parent_ changes, since DetachFromOwner uses it to find the list that owns
    // the node.
    std::unique_ptr<Node> owned = DetachFromOwner();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        runtime.AddRoot(std::move(owned));
    }
    RefreshActiveInHierarchy();
    runtime.RefreshActivation(this);
}

int Node::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : Runtime::Require().roots();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    Detail::RequireMainThread("Node::SetSiblingIndex");
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    const int from = GetSiblingIndex();
    // The list holds at least this node, so the upper bound is never below zero.
    const int to = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == to)
        return;
    // Ownership is taken out before the erase, which would otherwise destroy the node. The target
    // counts places after removal: moving A to 2 in A B C D leaves B C D, then B C A D.
    std::unique_ptr<Node> owned = std::move(siblings[size_t(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

std::unique_ptr<Node> Node::DetachFromOwner() {
    if (!parent_)
        return Runtime::Require().TakeRoot(this);
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Node> owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

// Looks at direct children only and, unlike Find, also returns inactive or destroy-requested ones.
Node* Node::FindChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

bool Node::surviveSceneLoads() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n->surviveSceneLoads_;
}

// The flag is stored on the current root only, so a child later moved under another root follows
// that root's flag.
void Node::SetSurviveSceneLoads(bool survive) {
    root()->surviveSceneLoads_ = survive;
}

// Leaves out components awaiting destruction, so the result can be shorter than componentCount and
// its indexes need not match GetComponentAt.
std::vector<Component*> Node::components() const {
    std::vector<Component*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyRequested())
            out.push_back(c.get());
    return out;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

// The back pointer and ownership are set before the Runtime hears of the component, because its
// Awake and OnEnable may run within this call and ask for their node.
void Node::Attach(std::unique_ptr<Component> component) {
    Detail::RequireMainThread("Node::AddComponent");
    Runtime& runtime = Runtime::Require();
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    runtime.Register(raw);
    runtime.RefreshComponent(raw);
}

}  // namespace Engine
