#pragma once
// The game's crate item generator: turns a reward record (from the backend, a
// promo, a purchase or the season pass) into the fixed crate item that gives
// it, with a constant quantity of the reward's count. A count that is NaN,
// infinite or negative is refused: no item (logged), so such a reward gives
// nothing.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "rewards/records/CrateItemGenerator.h"

class DataManager;

class GameCrateItemGenerator final : public CrateItemGenerator {
public:
    // Reads the design data of `data`, or of the crate items' services when null.
    explicit GameCrateItemGenerator(const DataManager* data = nullptr) : _data(data) {}

    // Makes CrateItemGenerator::Create hand out this generator.
    static void Install();

    // Characters, repeaters and costumes are found by data name, cards by
    // legacy card type (a card item is made even without a target), shards by
    // data name (the "Velmora" shard only when none has that name); currencies
    // need no target. Null when an unlock's data is not found or the count is
    // refused. Throws
    // Engine::NotImplementedException for None, Business, Avatar,
    // SeasonPassPremium and for card types outside the four; season-pass
    // points are the season pass's item (rewards/ports/SeasonPassPointItems.h;
    // null, logged, while none is installed).
    std::shared_ptr<CrateItemDataBase> GenerateItem(const Features::Crates::Reward& reward) override;

    // "GeneratedCrateItem_{type}_{dataId}_{count}x".
    static std::string GeneratedName(const Features::Crates::Reward& reward);
    // The count in the fixed two-decimal form the constant equation's text uses.
    static std::string EquationText(double count);

    // The shard kind a shard reward names.
    static constexpr const char* kFallbackShardName = "Velmora";

private:
    const DataManager* Data() const;
    const DataManager* _data;
};
