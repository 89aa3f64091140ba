#pragma once
// CrateChanceRow: one element of a crate's per-content breakdown in the crate
// contents dialog: what the reward is ("Random Rare Character Card", "Vera
// Character Unlock", "Cash") and its chance of one draw.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/RichText.h"
#include "rewards/records/DropRate.h"

class CrateChanceRow : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _itemText, _chanceText;

    void DisplayChance(const DropRate& dropRate);

    // The words of the item text, each title-cased; empty where none applies.
    static std::string GetRewardTypeString(CrateDropItemBaseType type, UserDataCurrency currency);
    static std::string GetRarityString(ItemRarity rarity);
    static std::string GetProgressDataType(CrateDropItemBaseType type);
    static std::string GenerateDataName(const IProgressData* progressData);
    static std::string GetItemText(const DropRate& dropRate);
    // The chance in percent: one decimal below 1, whole numbers rounded up
    // from 1, at least 0.1.
    static std::string GetChanceText(double chance);

    static void RegisterType();
};
