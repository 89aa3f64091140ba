#pragma once
// The loot presentation queue, as the economy hands it rewards: the items are
// granted as their presentation plays for the owner. The service itself comes
// with the crates subsystem, which installs its instance.
//
// Threading: main thread.

#include <memory>
#include <vector>

class CrateItemDataBase;
class ILootSequenceOwner;

class LootService {
public:
    virtual ~LootService() = default;

    // The running service; null when none is installed.
    static LootService* instance() { return Installed(); }
    static void SetInstance(LootService* service) { Installed() = service; }

    // Queues the animated presentation of the items for the owner.
    virtual void PlayLootSequence(ILootSequenceOwner* owner,
                                  std::vector<std::shared_ptr<CrateItemDataBase>> items) = 0;

private:
    static LootService*& Installed() {
        static LootService* service = nullptr;
        return service;
    }
};
