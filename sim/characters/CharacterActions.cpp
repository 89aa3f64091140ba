/*
 * Checks and performs a character upgrade for the simulated player. Refresh looks the character
 * up, copies its next price into the action's cost fields and compares it with the holdings.
 * Perform looks the character up again instead of keeping it from Refresh, and does not repeat the
 * price check.
 */
#include "sim/characters/CharacterActions.h"

#include <string>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "data/records/UserDataCurrency.h"
#include "economy/ports/Wallet.h"
#include "sim/ReportBuilder.h"

namespace Moorfield::Simulator {

void SimulatedCharacter::Upgrade(IUpgradeable& character, ReportBuilder* report) {
    // Written first, since the level rises with the upgrade: level 4 reads "to 5".
    if (report)
        report->AddEntry("UPGRADE character " + character.GetDisplayName() + " to " +
                         std::to_string(character.GetUpgradeLevel() + 1));
    character.Upgrade(false);
}

bool UpgradeCharacterAction::Refresh() {
    const std::shared_ptr<IUpgradeable> character = _owned ? _owned() : nullptr;
    if (character == nullptr)
        return SetAvailable(false);
    const std::shared_ptr<const IUpgradeCost> cost = character->GetUpgradeCosts();
    // A null cost and a cost of another type both give null here. The result points into the
    // object that cost holds, so cost must stay in scope while the amounts are read.
    const auto* normal = dynamic_cast<const UpgradeCosts*>(cost.get());
    if (normal == nullptr)
        return SetAvailable(false);
    // Stored before the comparison, so the costs are current even when the player cannot pay.
    _costCash = normal->cash();
    _costLiquor = normal->liquor();
    _costCards = normal->cards();
    // Without a wallet both balances count as 0, which covers only an upgrade priced 0 in cash and
    // liquor.
    const double cash = _wallet ? _wallet->GetCurrencyQuantity(UserDataCurrency::Cash) : 0;
    const double liquor = _wallet ? _wallet->GetCurrencyQuantity(UserDataCurrency::Liquor) : 0;
    return SetAvailable(cash >= _costCash && liquor >= _costLiquor &&
                        character->GetNumberOfOwnedCards() >= _costCards);
}

void UpgradeCharacterAction::Perform() {
    // Held: the upgrade may replace the player's record.
    if (const std::shared_ptr<IUpgradeable> character = _owned ? _owned() : nullptr)
        SimulatedCharacter::Upgrade(*character, _report);
}

}  // namespace Moorfield::Simulator
