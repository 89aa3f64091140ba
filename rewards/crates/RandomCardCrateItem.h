#pragma once
// Random cards: a card of one rarity among the player's upgradeables of the
// kinds the item includes, favouring those whose level lags behind the
// average of their kind (the rarity's card weighting). Resolved into a fixed
// card item when a crate is opened, so that it depends on what the player
// owns then.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "rewards/crates/FixedCrateItems.h"

namespace RandomCards {

// The display name of the one character random cards never give.
constexpr const char* CARD_PIM_VARRO = "Pim Varro";

struct Candidate {
    std::shared_ptr<IProgressData> data;
    double weight = 0;
};

// One source's candidates: the upgradeables of that rarity (other than
// CARD_PIM_VARRO), each weighed against the average level T of the whole
// source (every rarity counted). `rampGuarded` is set when a ramp rate of 0 or
// less dropped its term.
std::vector<Candidate> GetAvailableCards(ItemRarity rarity,
                                         const std::vector<std::shared_ptr<IUpgradeable>>& upgradeables,
                                         const RandomCardWeighting& weighting, bool* rampGuarded);

// The sources a random card reads, in order, each enabled by its flag:
// purchased businesses, characters, repeaters, character costumes that can
// receive cards, repeater costumes that can receive cards. Set up by the game;
// empty means no source (no candidate).
struct Sources {
    std::function<std::vector<std::shared_ptr<IUpgradeable>>()> businesses, characters, repeaters,
        characterCostumes, repeaterCostumes;
    // The weighting of a rarity for the current content mode.
    std::function<std::optional<RandomCardWeighting>(ItemRarity)> weighting;

    static Sources& installed();
};

}  // namespace RandomCards

class GameRandomCardCrateItem final : public QuantityCrateItem<RandomCardCrateItemData> {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    // A new card item of the picked target with this item's quantity bounds;
    // null without a candidate. Remembered as the last generated reward.
    std::shared_ptr<CrateItemDataBase> GenerateReward() override;
    // Forwards to the last generated card, then forgets it; without one it
    // logs and gives nothing.
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    std::string GetRewardName() const override;
    // The legacy card type of the last generated card; throws std::logic_error
    // without one.
    std::string GetCardType() const;
    const std::shared_ptr<GameCardCrateItem>& lastGeneratedReward() const { return _lastGeneratedReward; }

private:
    std::shared_ptr<GameCardCrateItem> _lastGeneratedReward;
};
