/*
 * Picks the reward a milestone gives by trying the primary, then the alternative, and turns to the
 * wired generators only when neither can be granted. The rule keeps no state: the generators come
 * from the one EventMilestoneSources table that the wiring holds under "events". Where a needed
 * part is missing, the choice logs and returns null, so a caller must be ready for an empty
 * result.
 */
#include "events/records/EventRewardChoice.h"

#include "core/Debug.h"
#include "engine/Wiring.h"

using Moorfield::Core::Debug;

EventMilestoneSources& EventMilestoneSources::Installed() {
    return Engine::Wired<EventMilestoneSources>("events");
}

namespace EventRewardChoice {

std::shared_ptr<CrateItemDataBase> Choose(const std::shared_ptr<CrateItemDataBase>& primary,
                                          const std::shared_ptr<CrateItemDataBase>& alternative,
                                          const std::string& missingPrimaryError) {
    if (primary == nullptr) {
        Debug::LogError(missingPrimaryError);
        return nullptr;
    }
    if (primary->CanReward(UserDataContent::Permanent))
        return primary;
    const EventMilestoneSources& sources = EventMilestoneSources::Installed();
    if (alternative == nullptr) {
        // Calling an empty std::function throws std::bad_function_call, so an unfilled part is
        // tested before use.
        if (!sources.fallback) {
            Debug::LogError(
                "EventRewardChoice: no fallback generator for a reward the player cannot receive.");
            return nullptr;
        }
        return sources.fallback(primary);
    }
    if (alternative->CanReward(UserDataContent::Permanent))
        return alternative;
    if (!sources.backup) {
        Debug::LogError("EventRewardChoice: no backup item for a reward whose alternative cannot be given.");
        return nullptr;
    }
    return sources.backup();
}

}  // namespace EventRewardChoice
