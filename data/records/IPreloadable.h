#pragma once
// IPreloadable: a data asset that loads assets of its own (art, blueprints)
// ahead of their first use. The data lists call Preload on each entry that
// implements it and count the entry once `onDone` has run.
//
// Threading: main thread only.

#include <functional>

class IPreloadable {
public:
    virtual ~IPreloadable() = default;
    // Calls `onDone` exactly once, when everything is loaded (or could not be).
    virtual void Preload(std::function<void()> onDone) = 0;
};
