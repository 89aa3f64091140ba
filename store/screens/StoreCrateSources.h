#pragma once
// What the store's crate section and cards read of the running game beyond
// ScreenServices: the player's current season (its store crates) and the
// game clock (the free timer crate's time). The boot installs them with the
// store screen; without them a section built from the current season shows no
// card, and the timer crate reads the device's UTC time and repairs nothing.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Wiring.h"

class SeasonData;
class TimerService;

struct StoreCrateSources {
    // The season service's current season data; null without one.
    std::function<std::shared_ptr<SeasonData>()> currentSeason;
    // The scene's game clock; null where the scene has none.
    std::function<TimerService*()> clock;

    static StoreCrateSources& Installed() { return Engine::Wired<StoreCrateSources>("store"); }
};
