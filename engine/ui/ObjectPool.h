#pragma once
// Pools: things made once and lent out again instead of made and destroyed
// each time (list rows, floating texts, effects).
//
// Engine::ObjectPool<T>: values made by `create`, handed out by Get and taken
// back by Release, with optional hooks on each; at most `maxSize` are kept
// (the rest go to `destroy`). Releasing what is already in the pool is
// refused with a logged error (it would be lent out twice).
//
// Engine::NodePool: copies of a blueprint (or of a live node), named as copies
// are ("(Clone)"). Get activates one under a parent; Release deactivates it and
// parks it under the pool's holder node. A lent node that someone destroyed is
// simply gone from the pool; a node the pool did not make is refused.
//
// Threading: main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace Engine {

template <class T>
class ObjectPool {
public:
    struct Hooks {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> destroy;
    };
    explicit ObjectPool(Hooks hooks, size_t maxSize = 64) : hooks_(std::move(hooks)), maxSize_(maxSize) {}
    ~ObjectPool() { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T Get() {
        T value = free_.empty() ? hooks_.create() : TakeLast();
        ++countActive_;
        if (hooks_.onGet)
            hooks_.onGet(value);
        return value;
    }
    void Release(T value) {
        if (std::find(free_.begin(), free_.end(), value) != free_.end()) {
            Log(LogType::Error, "[ObjectPool] Released an object that is already in the pool; ignored");
            return;
        }
        if (countActive_ > 0)
            --countActive_;
        if (hooks_.onRelease)
            hooks_.onRelease(value);
        if (free_.size() < maxSize_)
            free_.push_back(std::move(value));
        else if (hooks_.destroy)
            hooks_.destroy(value);
    }
    void Clear() {
        if (hooks_.destroy)
            for (T& value : free_)
                hooks_.destroy(value);
        free_.clear();
    }
    size_t countInactive() const { return free_.size(); }
    size_t countActive() const { return countActive_; }

private:
    T TakeLast() {
        T value = std::move(free_.back());
        free_.pop_back();
        return value;
    }
    Hooks hooks_;
    size_t maxSize_;
    size_t countActive_ = 0;
    std::vector<T> free_;
};

class NodePool {
public:
    // Copies of `blueprint`; released nodes wait under `holder` (none: where they are).
    NodePool(std::shared_ptr<const Blueprint> blueprint, Node* holder);
    // Copies of a live node (the original stays as it is).
    NodePool(Node* original, Node* holder);

    // An inactive copy made ready, or a new one; active under `parent`. Null
    // when the blueprint cannot be built (logged).
    Node* Get(Node* parent);
    void Release(Node* node);
    void Prewarm(size_t count);
    size_t countInactive();

private:
    Node* Make(Node* parent);
    bool Made(const Node* node) const;

    std::shared_ptr<const Blueprint> blueprint_;
    Ref<Node> original_;
    Ref<Node> holder_;
    std::vector<Ref<Node>> made_;
    std::vector<Ref<Node>> free_;
};

}  // namespace Engine
