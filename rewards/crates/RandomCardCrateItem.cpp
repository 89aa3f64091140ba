/*
 * Picks a random card in two steps: each enabled source yields weighted candidates, then one
 * weighted draw over the combined list chooses the target. GenerateReward wraps the target in a
 * fixed card item and remembers it; RewardPlayer, GetRewardName and GetCardType work on that
 * remembered card. The order is therefore GenerateReward, then any queries, then RewardPlayer,
 * which forgets the card.
 */
#include "rewards/crates/RandomCardCrateItem.h"

#include <stdexcept>

#include "core/Debug.h"
#include "engine/Random.h"
#include "engine/Wiring.h"
#include "rewards/crates/CrateItemAmounts.h"

namespace RandomCards {

// Works in two passes because the average must be known before any weight. With levels 1, 2 and 6
// the average is 3, and a level 2 item is weighed against 3 even if it is the only one of the
// wanted rarity. The excluded character still counts towards the average.
std::vector<Candidate> GetAvailableCards(ItemRarity rarity,
                                         const std::vector<std::shared_ptr<IUpgradeable>>& upgradeables,
                                         const RandomCardWeighting& weighting, bool* rampGuarded) {
    std::vector<Candidate> candidates;
    double levels = 0;
    size_t counted = 0;
    for (const std::shared_ptr<IUpgradeable>& upgradeable : upgradeables)
        if (upgradeable != nullptr) {
            levels += double(upgradeable->GetUpgradeLevel());
            ++counted;
        }
    // Leaves before the division below, which would otherwise be by zero.
    if (counted == 0)
        return candidates;
    const float average = float(levels / double(counted));
    for (const std::shared_ptr<IUpgradeable>& upgradeable : upgradeables) {
        if (upgradeable == nullptr || upgradeable->GetRarity() != rarity ||
            upgradeable->GetDisplayName() == CARD_PIM_VARRO)
            continue;
        const IProgressData* data = upgradeable->GetDataAsset();
        // GetDataAsset gives a raw pointer, while a candidate must share ownership. The owning
        // pointer is recovered through the asset's weak_from_this; data that is not an asset, or
        // is not held by a shared pointer, ends as null and is skipped.
        const auto* asset = dynamic_cast<const Engine::Asset*>(data);
        std::shared_ptr<IProgressData> shared =
            asset ? std::dynamic_pointer_cast<IProgressData>(
                        std::const_pointer_cast<Engine::Asset>(asset->weak_from_this().lock()))
                  : nullptr;
        if (shared == nullptr)
            continue;
        candidates.push_back(
            {std::move(shared), double(CrateItemAmounts::RandomCardWeight(
                                    weighting, upgradeable->GetUpgradeLevel(), average, rampGuarded))});
    }
    return candidates;
}

Sources& Sources::installed() {
    return Engine::Wired<Sources>("rewards");
}

}  // namespace RandomCards

std::shared_ptr<CrateItemDataBase> GameRandomCardCrateItem::GenerateReward() {
    const RandomCards::Sources& sources = RandomCards::Sources::installed();
    const std::optional<RandomCardWeighting> weighting =
        sources.weighting ? sources.weighting(_rarity) : std::nullopt;
    if (!weighting)
        return nullptr;
    std::vector<RandomCards::Candidate> candidates;
    bool rampGuarded = false;
    // A source is called only if its flag is set and a function is installed. Candidates of all
    // kinds land in one list, although each weight was computed against the average of its own
    // source.
    const auto add = [&](bool enabled, const auto& source) {
        if (!enabled || !source)
            return;
        for (RandomCards::Candidate& candidate :
             RandomCards::GetAvailableCards(_rarity, source(), *weighting, &rampGuarded))
            candidates.push_back(std::move(candidate));
    };
    add(_includeBusinessCards, sources.businesses);
    add(_includeCharacterCards, sources.characters);
    add(_includeRepeaterCards, sources.repeaters);
    add(_includeCharacterCostumeCards, sources.characterCostumes);
    add(_includeRepeaterCostumeCards, sources.repeaterCostumes);
    // Checked after all the sources, so a bad ramp rate is logged once per draw and not once per
    // candidate.
    if (rampGuarded)
        Moorfield::Core::Debug::LogError(
            label + ": a card weighting ramp rate of 0 or less drops its term from the weights");
    if (candidates.empty())
        return nullptr;
    std::vector<double> weights;
    weights.reserve(candidates.size());
    for (const RandomCards::Candidate& candidate : candidates)
        weights.push_back(candidate.weight);
    // The weights keep the order of the candidates, so the picked index is valid for both lists. A
    // negative index means that nothing was picked.
    const int32_t picked = CrateItemAmounts::PickWeighted(weights, double(Engine::Random::value()));
    if (picked < 0)
        return nullptr;
    auto card = std::make_shared<GameCardCrateItem>(candidates[size_t(picked)].data);
    // The fixed card takes over this item's label and quantity bounds. The returned pointer and
    // the remembered one share the same object.
    card->label = label;
    card->CopyBoundsFrom(*this);
    _lastGeneratedReward = card;
    return card;
}

void GameRandomCardCrateItem::RewardPlayer(double quantity, const std::string& source,
                                           const std::string& subSource, const std::string& itemType,
                                           const std::string& itemName, int32_t itemAmount,
                                           UserDataContent contentMode) {
    // The card is taken out of the member before it is paid, so a second call without a new
    // GenerateReward logs and gives nothing, even if the first payout threw.
    const std::shared_ptr<GameCardCrateItem> card = std::move(_lastGeneratedReward);
    _lastGeneratedReward.reset();
    if (card == nullptr) {
        Moorfield::Core::Debug::LogError(
            "Tried rewarding player without generating reward! Call GenerateReward() first!");
        return;
    }
    card->RewardPlayer(quantity, source, subSource, itemType, itemName, itemAmount, contentMode);
}

// Gives an empty name when no card is remembered, whereas GetCardType throws in that state.
std::string GameRandomCardCrateItem::GetRewardName() const {
    return _lastGeneratedReward ? _lastGeneratedReward->GetRewardName() : std::string();
}

std::string GameRandomCardCrateItem::GetCardType() const {
    if (_lastGeneratedReward == nullptr)
        throw std::logic_error(
            "Tried getting card type of random card before generating reward or after rewarding player!");
    return _lastGeneratedReward->GetCardType();
}
