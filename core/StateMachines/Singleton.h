#pragma once
// Moorfield::Utilities::StateMachines::Singleton<T>: a process-wide instance
// that a game reset can replace. The instance is made with T's default
// constructor when the class is first used; Reset (the reset queue's call)
// swaps in a fresh one. After a Reset, instance() is the new object, and
// whoever held the old one still holds a live object: replaced instances are
// kept until the process ends (a reset is rare, and Reset itself runs on the
// object it replaces).
//
// While T's constructor runs, instance() is null, as a class initialiser that
// reads its own instance would see.
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "core/IResettable.h"

namespace Moorfield::Utilities::StateMachines {

template <class T>
class Singleton : public IResettable {
public:
    ~Singleton() override = default;

    static T* instance() {
        if (!_instance && !_creating)
            _instance = Create();
        return _instance.get();
    }

    void Reset() override {
        if (_instance)
            _retired.push_back(std::move(_instance));
        _instance = Create();
    }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T> Create() {
        _creating = true;
        struct Done {
            ~Done() { _creating = false; }
        } done;
        return std::make_unique<T>();
    }

    inline static std::unique_ptr<T> _instance;
    inline static std::vector<std::unique_ptr<T>> _retired;
    inline static bool _creating = false;
};

}  // namespace Moorfield::Utilities::StateMachines
