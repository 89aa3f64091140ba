/*
 * Writes one line of a crate's odds: the item's name and its chance in percent. DisplayChance
 * fills the two text fields from GetItemText and GetChanceText, and GetItemText joins words from
 * the smaller helpers. Those helpers look up the localized texts and the content mode afresh on
 * each call and put their words in title case. Missing texts lead to empty words, not to a
 * failure.
 */
#include "rewards/crates/CrateChanceRow.h"

#include <cmath>

#include "characters/CharacterTexts.h"
#include "core/text/FormattingUtilities.h"
#include "core/text/StringExtensions.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyTexts.h"
#include "engine/Format.h"
#include "player/ports/ContentMode.h"
#include "rewards/RewardTexts.h"

namespace {

using Moorfield::Core::StringExtensions;

// Null when there is no data manager or it has no text settings, so each caller has to test the
// result.
const UILocalizationSettings* Texts() {
    const DataManager* data = DataManager::instance();
    return data ? data->uiLocalizationSettings() : nullptr;
}

// Without the player-state service the permanent game is shown.
UserDataContent Mode() {
    const ContentMode* mode = ContentMode::instance();
    return mode ? mode->contentMode() : UserDataContent::Permanent;
}

std::string Title(const std::string& text) {
    return StringExtensions::ToTitleCase(text);
}

}  // namespace

// Gives the last word of the item text. The four card types share one word and the three unlocks
// another, while a currency is named according to the current content mode.
std::string CrateChanceRow::GetRewardTypeString(CrateDropItemBaseType type, UserDataCurrency currency) {
    const UILocalizationSettings* texts = Texts();
    if (texts == nullptr)
        return {};
    switch (type) {
        case CrateDropItemBaseType::CharacterCards:
        case CrateDropItemBaseType::CostumeCards:
        case CrateDropItemBaseType::BusinessCards:
        case CrateDropItemBaseType::RepeaterCards:
            return Title(texts->Get(EconomyTexts::itemCard).GetLocalized());
        case CrateDropItemBaseType::Character:
        case CrateDropItemBaseType::Costume:
        case CrateDropItemBaseType::Repeater:
            return Title(texts->Get(RewardTexts::itemUnlock).GetLocalized());
        case CrateDropItemBaseType::Currency: {
            const DataManager* data = DataManager::instance();
            const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
            return core ? Title(core->GetCurrencyNameFromCurrency(currency, Mode(), nullptr, texts))
                        : std::string();
        }
    }
    // Reached only by a value that matches none of the cases above.
    return {};
}

std::string CrateChanceRow::GetRarityString(ItemRarity rarity) {
    const UILocalizationSettings* texts = Texts();
    if (texts == nullptr)
        return {};
    // In the event the rarity is not looked at: each card gets the event text in its place.
    switch (Mode()) {
        case UserDataContent::TimeLimitedEvent:
            return Title(texts->Get(CharacterTexts::eventString).GetLocalized());
        case UserDataContent::Permanent:
            return Title(texts->GetRarityString(rarity));
        default:
            return {};
    }
}

std::string CrateChanceRow::GetProgressDataType(CrateDropItemBaseType type) {
    const UILocalizationSettings* texts = Texts();
    if (texts == nullptr)
        return {};
    switch (type) {
        case CrateDropItemBaseType::Character:
        case CrateDropItemBaseType::CharacterCards:
            return Title(texts->Get(DataTexts::itemCharacter).GetLocalized());
        case CrateDropItemBaseType::Costume:
        case CrateDropItemBaseType::CostumeCards:
            return Title(texts->Get(DataTexts::itemCostume).GetLocalized());
        case CrateDropItemBaseType::BusinessCards:
            return Title(texts->Get(DataTexts::itemBusiness).GetLocalized());
        case CrateDropItemBaseType::Repeater:
        case CrateDropItemBaseType::RepeaterCards:
            return Title(texts->Get(DataTexts::itemRepeater).GetLocalized());
        // Currency has no progress data kind, so it ends here with an empty text.
        default:
            return {};
    }
}

std::string CrateChanceRow::GenerateDataName(const IProgressData* progressData) {
    return progressData ? Title(progressData->GetDisplayName()) : std::string();
}

// Picks among three forms: a random card, a named item, or the reward type alone, as for a
// currency without progress data. With the words "Random", "Rare", "Character" and "Card", a
// random card reads "Random Rare Character Card".
std::string CrateChanceRow::GetItemText(const DropRate& dropRate) {
    const std::string rewardType = GetRewardTypeString(dropRate.type, dropRate.currency);
    if (dropRate.IsRandomCard()) {
        // Looked up again because the helper above tests its own pointer and tells nothing of a
        // missing one; here it may still be null.
        const UILocalizationSettings* texts = Texts();
        const std::string random =
            texts ? Title(texts->Get(RewardTexts::itemRandom).GetLocalized()) : std::string();
        const std::string target = GetProgressDataType(dropRate.type);
        // Business cards are shown without a rarity, so their form has three words instead of
        // four.
        if (dropRate.type == CrateDropItemBaseType::BusinessCards)
            return Engine::Format("{0} {1} {2}", random, target, rewardType);
        return Engine::Format("{0} {1} {2} {3}", random, GetRarityString(dropRate.rarity), target,
                              rewardType);
    }
    // The random test comes first, so a drop that counts as a random card never shows a name, even
    // if progressData is set.
    if (dropRate.progressData != nullptr)
        return Engine::Format("{0} {1} {2}", GenerateDataName(dropRate.progressData),
                              GetProgressDataType(dropRate.type), rewardType);
    return rewardType;
}

std::string CrateChanceRow::GetChanceText(double chance) {
    // To ten-thousandths of a percent first, so that a share like 7 / 100 x 100
    // (7.000000000000001) does not round up to the next whole number.
    const double p = std::isfinite(chance) ? std::round(chance * 10000) / 10000 : 0;
    return Engine::Format("{0} {1}", FormattingUtilities::GetFormattedPercentage(p, 1, 1), "%");
}

// Each text is tested by itself, so a row that has just one of them still fills that one.
void CrateChanceRow::DisplayChance(const DropRate& dropRate) {
    if (_itemText)
        _itemText->SetText(GetItemText(dropRate));
    if (_chanceText)
        _chanceText->SetText(GetChanceText(dropRate.chance));
}

void CrateChanceRow::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using R = CrateChanceRow;
        // The quoted names are what the fields are registered under; renaming a member leaves its
        // registered name unchanged unless the string is edited too.
        F::Register<R, Engine::SerializableComponent>(
            "CrateChanceRow",
            {F::Field("_itemText", &R::_itemText), F::Field("_chanceText", &R::_chanceText)});
        return true;
    }();
    (void)once;
}
