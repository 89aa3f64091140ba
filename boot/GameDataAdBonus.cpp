/*
 * Looks the current ad bonus record up again on every question; without a data manager or a
 * record, the bonus is inactive and the modifier null.
 */
#include "boot/GameDataAdBonus.h"

#include "data/DataManager.h"
#include "data/records/AdBonusData.h"
#include "engine/Wiring.h"

namespace {

std::shared_ptr<AdBonusData> CurrentBonus() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->adBonusData() : nullptr;
}

GameDataAdBonus& TheAdBonus() {
    return Engine::Wired<GameDataAdBonus>("boot");
}

}  // namespace

bool GameDataAdBonus::IsBonusActive() const {
    const std::shared_ptr<AdBonusData> bonus = CurrentBonus();
    return bonus && bonus->IsBonusActive();
}

std::shared_ptr<EconomyModifier> GameDataAdBonus::bonusModifier() const {
    const std::shared_ptr<AdBonusData> bonus = CurrentBonus();
    return bonus ? bonus->adBonusModifier : nullptr;
}

void InstallAdBonus() {
    Engine::Wiring::Installer installing("boot: InstallAdBonus (GameDataAdBonus)");
    AdBonus::SetInstance(&TheAdBonus());
}

void ClearAdBonus() {
    // Empties the slot only while it still holds this object, so an implementation installed later
    // by someone else stays.
    if (AdBonus::instance() == &TheAdBonus())
        AdBonus::SetInstance(nullptr);
}
