#pragma once
// The simulated player's character upgrade: SimulatedCharacter::Upgrade
// writes "UPGRADE character <name> to <level + 1>" and upgrades, paid; the
// action is available when the player owns the character, its next level
// has a normal price (cards, liquor, cash) and the player holds all three.
// Without such a price (the last level) it is unavailable and keeps the
// costs of its last refresh.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "sim/InputAction.h"

class IUpgradeable;
class Wallet;

namespace Moorfield::Simulator {

class ReportBuilder;

class SimulatedCharacter {
public:
    static void Upgrade(IUpgradeable& character, ReportBuilder* report);
};

class UpgradeCharacterAction final : public BaseInputAction {
public:
    // `owned` answers the player's character of this data, or null while not owned.
    UpgradeCharacterAction(std::function<std::shared_ptr<IUpgradeable>()> owned, Wallet* wallet,
                           ReportBuilder* report)
        : BaseInputAction(Category::Upgrade, CashCost | LiquorCost | CardCost, ConditionBehavior::Dynamic),
          _owned(std::move(owned)),
          _wallet(wallet),
          _report(report) {}
    bool Refresh() override;
    void Perform() override;

private:
    std::function<std::shared_ptr<IUpgradeable>()> _owned;
    Wallet* _wallet;
    ReportBuilder* _report;
};

}  // namespace Moorfield::Simulator
