#pragma once
// What an event's milestone records need from the game around them, and the
// one rule that picks the reward a milestone gives.
//
// EventMilestoneSources is a table of the program's wiring that the events
// module owns: the event service fills the goal variable at set-up, the boot
// the crate parts (the fallback of an owned reward, the backup item, the crate
// item of a backend entry) and the player's milestone walk. A part not filled
// gives nothing (logged where a reward is lost).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/CrateItemDataBase.h"

class EconomyVariable;
class ItemResponseData;

struct EventMilestoneSources {
    // The event economy's goal variable ("lifeTimeCashEarned"); null without an event.
    std::function<std::shared_ptr<EconomyVariable>()> goalVariable;
    // What replaces a primary reward the player can no longer receive and that
    // has no alternative (cards instead of an owned character, say).
    std::function<std::shared_ptr<CrateItemDataBase>(const std::shared_ptr<CrateItemDataBase>& primary)>
        fallback;
    // The item given when neither the primary nor the alternative can be.
    std::function<std::shared_ptr<CrateItemDataBase>()> backup;
    // The crate item of one reward entry of a backend reply; null when it names nothing known.
    std::function<std::shared_ptr<CrateItemDataBase>(const ItemResponseData& entry)> itemFromResponse;
    // Walks the event's milestone progress up to the current goal value (the player's record).
    std::function<void()> refreshMilestoneProgress;

    static EventMilestoneSources& Installed();
};

namespace EventRewardChoice {

// The reward to give for a milestone: none (logging `missingPrimaryError`)
// without a primary; the primary while the permanent game can grant it; else
// the fallback of the primary when there is no alternative; else the
// alternative while it can be granted; else the backup item.
std::shared_ptr<CrateItemDataBase> Choose(const std::shared_ptr<CrateItemDataBase>& primary,
                                          const std::shared_ptr<CrateItemDataBase>& alternative,
                                          const std::string& missingPrimaryError);

}  // namespace EventRewardChoice
