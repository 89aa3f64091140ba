#pragma once
// A loot presentation queue for tests: installs itself while it lives and
// records the presentations it is asked to play.

#include <memory>
#include <vector>

#include "rewards/ports/LootService.h"

namespace Testing {

class FakeLootService final : public LootService {
public:
    FakeLootService() : previous_(LootService::instance()) { SetInstance(this); }
    ~FakeLootService() override { SetInstance(previous_); }
    FakeLootService(const FakeLootService&) = delete;
    FakeLootService& operator=(const FakeLootService&) = delete;

    struct Played {
        ILootSequenceOwner* owner;
        std::vector<std::shared_ptr<CrateItemDataBase>> items;
    };

    void PlayLootSequence(ILootSequenceOwner* owner,
                          std::vector<std::shared_ptr<CrateItemDataBase>> items) override {
        played.push_back({owner, std::move(items)});
    }

    std::vector<Played> played;

private:
    LootService* previous_;
};

}  // namespace Testing
