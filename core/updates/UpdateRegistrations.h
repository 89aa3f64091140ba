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
#include <cstdint>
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
// An object that was already called in a pass, then removes and re-adds itself
// (or is removed and re-added by another) during that pass, is not called again
// until the next pass: otherwise a list pass, which reaches appends, would chase
// such an object down the list for ever.
template <class T, class Sequence>
class UpdateRegistrations {
    struct Entry {
        T* object;
        bool removed;
        uint64_t calledInPass;  // the last pass (of any depth) that called this object
    };
    using Items =
        std::conditional_t<std::is_same_v<Sequence, std::vector<T*>>, std::vector<Entry>, std::list<Entry>>;

public:
    // False when the object was already there.
    bool Add(T* object) {
        if (Find(object) != items_.end())
            return false;
        // A re-add inherits the mark of a pass still running that already called it.
        uint64_t called = 0;
        if (passes_ > 0) {
            for (const Entry& e : items_)
                if (e.removed && e.object == object && e.calledInPass >= outerPass_)
                    called = std::max(called, e.calledInPass);
        }
        items_.push_back(Entry{object, false, called});
        return true;
    }

    void Remove(T* object) {
        const auto it = Find(object);
        if (it == items_.end())
            return;
        if (passes_ > 0) {
            it->removed = true;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    template <class F>
    void ForEach(F&& call) {
        const uint64_t pass = ++pass_;
        if (passes_++ == 0)
            outerPass_ = pass;
        if constexpr (std::is_same_v<Items, std::vector<Entry>>) {
            // Indexed up to the size at the start: appends may reallocate.
            const size_t count = items_.size();
            for (size_t i = 0; i < count; ++i) {
                Entry& e = items_[i];
                if (!e.removed && e.calledInPass != pass) {
                    e.calledInPass = pass;
                    call(e.object);
                }
            }
        } else {
            // List iterators stay valid, and an append is reached in this pass.
            for (auto it = items_.begin(); it != items_.end(); ++it) {
                if (!it->removed && it->calledInPass != pass) {
                    it->calledInPass = pass;
                    call(it->object);
                }
            }
        }
        if (--passes_ == 0 && holes_) {
            std::erase_if(items_, [](const Entry& e) { return e.removed; });
            holes_ = false;
        }
    }

    size_t size() const {
        return static_cast<size_t>(
            std::count_if(items_.begin(), items_.end(), [](const Entry& e) { return !e.removed; }));
    }

private:
    typename Items::iterator Find(T* object) {
        return std::find_if(items_.begin(), items_.end(),
                            [object](const Entry& e) { return !e.removed && e.object == object; });
    }

    Items items_;
    int passes_ = 0;
    uint64_t pass_ = 0;       // the id of the latest pass begun
    uint64_t outerPass_ = 0;  // the id of the outermost pass running
    bool holes_ = false;
};

template <class T>
using UpdateArray = UpdateRegistrations<T, std::vector<T*>>;
template <class T>
using UpdateLinkedList = UpdateRegistrations<T, std::list<T*>>;

}  // namespace Moorfield::Core::Detail
