#pragma once
// The season pass's points as a crate item. The season pass sits above the
// rewards and installs the maker; until it does, a reward of season-pass
// points makes no item (logged by the generator), so it gives nothing.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Wiring.h"

class CrateItemDataBase;

struct SeasonPassPointItems {
    // The item that gives `count` points; empty: none is made.
    std::function<std::shared_ptr<CrateItemDataBase>(double count)> make;

    static SeasonPassPointItems& Get() { return Engine::Wired<SeasonPassPointItems>("rewards"); }
};
