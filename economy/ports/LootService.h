#pragma once
// The loot presentation queue, as the economy hands it rewards: the items are
// granted, each with the quantity its caller drew for it, as their
// presentation plays for the owner; the presentation shows those quantities. The service itself comes
// with the crates subsystem, which installs its instance.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "engine/Wiring.h"

class ILootSequenceOwner;

class LootService {
public:
    virtual ~LootService() = default;

    // The running service; null when none is installed.
    static LootService* instance() { return Installed(); }
    static void SetInstance(LootService* service) { Installed() = service; }

    // Queues the animated presentation of the items for the owner.
    virtual void PlayLootSequence(ILootSequenceOwner* owner, DrawnCrateItems items) = 0;
    // Queues the breakpoint presentation of the items for the owner: the
    // level reached and the business's breakpoint modifier are shown with them.
    virtual void PlayBreakpointSequence(ILootSequenceOwner* owner, DrawnCrateItems items, int32_t level,
                                        double breakpointModifier) {
        (void)owner;
        (void)items;
        (void)level;
        (void)breakpointModifier;
    }
    // Breakpoint presentations queued or playing, of every owner.
    virtual int32_t GetBreakpointSequenceCount() const { return 0; }
    // Cuts every queued breakpoint presentation short (their rewards are still granted).
    virtual void InterruptBreakpointSequences() {}
    // Drops every presentation left over from an earlier screen (their
    // rewards were granted when they were queued).
    virtual void ClearExistingSequences() {}

private:
    static LootService*& Installed() { return Engine::Wired<LootService*>("economy"); }
};
