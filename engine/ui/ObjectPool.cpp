/*
 * Lends nodes from free_ and falls back to Make when none is left. made_ records the copies, so
 * that Release can refuse foreign nodes, and free_ holds those waiting. Both lists hold Refs,
 * which read as null once a node is gone, so dead entries can be recognised and dropped.
 */
#include "engine/ui/ObjectPool.h"

namespace Engine {

NodePool::NodePool(std::shared_ptr<const Blueprint> blueprint, Node* holder)
    : blueprint_(std::move(blueprint)), holder_(holder) {}

NodePool::NodePool(Node* original, Node* holder) : original_(original), holder_(holder) {}

Node* NodePool::Make(Node* parent) {
    Node* copy = nullptr;
    if (blueprint_)
        copy = Documents::InstantiateClone(*blueprint_, parent);
    else if (Node* original = original_.Get())
        copy = Documents::InstantiateClone(*original, parent);
    if (copy == nullptr) {
        Log(LogType::Error, "[NodePool] Nothing to copy: the blueprint was refused or the original is gone");
        return nullptr;
    }
    // Dead entries go before the new one is added, or made_ would grow with each copy ever
    // destroyed.
    std::erase_if(made_, [](const Ref<Node>& n) { return !n; });
    made_.emplace_back(copy);
    return copy;
}

bool NodePool::Made(const Node* node) const {
    return std::any_of(made_.begin(), made_.end(), [node](const Ref<Node>& n) { return n.Get() == node; });
}

Node* NodePool::Get(Node* parent) {
    while (!free_.empty()) {
        Node* node = free_.back().Get();
        free_.pop_back();
        if (node == nullptr || node->IsDestroyRequested())
            continue;  // destroyed while it waited
        node->SetParent(parent);
        node->SetActive(true);
        return node;
    }
    return Make(parent);
}

void NodePool::Release(Node* node) {
    if (node == nullptr)
        return;
    if (!Made(node)) {
        Log(LogType::Error, "[NodePool] \"" + node->name() + "\" was not made by this pool; not taken");
        return;
    }
    // A second entry in free_ would let Get lend one node to two callers.
    for (const auto& waiting : free_)
        if (waiting.Get() == node) {
            Log(LogType::Error, "[NodePool] \"" + node->name() + "\" is already back in the pool; ignored");
            return;
        }
    node->SetActive(false);
    if (Node* holder = holder_.Get())
        node->SetParent(holder);
    free_.emplace_back(node);
}

// The count is a total, not an addition: with 3 waiting, Prewarm(5) makes 2.
void NodePool::Prewarm(size_t count) {
    while (countInactive() < count) {
        Node* node = Make(holder_.Get());
        // Without a copy the number waiting can't rise, so staying would loop forever.
        if (node == nullptr)
            return;
        node->SetActive(false);
        free_.emplace_back(node);
    }
}

size_t NodePool::countInactive() {
    std::erase_if(free_, [](const Ref<Node>& n) { return !n || n->IsDestroyRequested(); });
    return free_.size();
}

}  // namespace Engine
