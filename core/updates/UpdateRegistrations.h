#pragma once
// The registration containers of the two global update managers. Both hold
// each object once, in registration order, and survive changes during a pass:
// an object removed during a pass leaves a hole that is not called and is
// closed after the pass, so a pass never skips or repeats anyone by accident.
// They differ only in what a pass sees of objects added during it:
//   UpdateArray        (growable array) the pass covers the objects there when
//                      it began; later ones are first called in the next pass;
//   UpdateLinkedList   (doubly linked list) the pass walks to the successor of
//                      each node after its call, so an object appended during
//                      the pass is called in the same pass.
// A pass allocates nothing.
//
// Threading: main thread only.

#include <algorithm>
#include <exception>
#include <list>
#include <type_traits>
#include <vector>

#include "core/Debug.h"

namespace Moorfield::Core::Detail {

// Runs one object's callback; a throw is logged and the pass goes on with the
// next object, as the engine does for its own callbacks.
template <class F>
void CallLogged(F&& call, const Engine::Object* context) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    }
}

// Holds each object once in a sequence (std::vector or std::list) and survives
// changes during a pass; the sequence decides what a pass sees of additions.
template <class T, class Sequence>
class UpdateRegistrations {
public:
    // False when the object was already there.
    bool Add(T* object) {
        if (std::find(items_.begin(), items_.end(), object) != items_.end())
            return false;
        items_.push_back(object);
        return true;
    }

    void Remove(T* object) {
        const auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end())
            return;
        if (passes_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    template <class F>
    void ForEach(F&& call) {
        ++passes_;
        if constexpr (std::is_same_v<Sequence, std::vector<T*>>) {
            // Indexed up to the size at the start: appends may reallocate.
            const size_t count = items_.size();
            for (size_t i = 0; i < count; ++i)
                if (T* object = items_[i])
                    call(object);
        } else {
            // List iterators stay valid, and an append is reached in this pass.
            for (auto it = items_.begin(); it != items_.end(); ++it)
                if (T* object = *it)
                    call(object);
        }
        if (--passes_ == 0 && holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }

    size_t size() const {
        return items_.size() - static_cast<size_t>(std::count(items_.begin(), items_.end(), nullptr));
    }

private:
    Sequence items_;
    int passes_ = 0;
    bool holes_ = false;
};

template <class T>
using UpdateArray = UpdateRegistrations<T, std::vector<T*>>;
template <class T>
using UpdateLinkedList = UpdateRegistrations<T, std::list<T*>>;

}  // namespace Moorfield::Core::Detail
