#pragma once
// Installs the loot presentation over the main screens: the loot types of the
// loot configuration, the HUD bars they fly to, the burst the loot queue's
// presentations use (its sprites under the screens' effects container), which
// also answers the panels' collect, the reward badges' view of the HUD and
// the loot queue, which grants into the
// player's services of the screens' services. Replaces what an earlier start
// installed; a start without the loot configuration installs the queue and
// the burst with no loot types, so loot is granted and its offsets clear at once.
//
// Threading: main thread.

#include <functional>

class DataManager;
class GameScreenManager;

namespace LootStartUp {
void Install(GameScreenManager& manager, std::function<const DataManager*()> data);
void Clear();
}  // namespace LootStartUp
