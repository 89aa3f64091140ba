/*
 * Turns one odds line, for an item rarity or for a currency, into the texts, picture and stripe of
 * a row on screen. RenderDropRate asks for the name first and stops there when the line has none;
 * otherwise Write sets the texts and the stripe, and SetIcon sets the picture. The static lookups
 * can be used without a row: they read the data manager and the content mode afresh on each call
 * and keep nothing. Missing settings lead to blank texts or a null picture, not to a refused line.
 */
#include "rewards/crates/DropRateRow.h"

#include <cctype>
#include <cmath>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/ArtRecords.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Format.h"
#include "player/ports/ContentMode.h"
#include "rewards/RewardTexts.h"
#include "rewards/crates/CrateGachaUtilities.h"

namespace {

using Moorfield::Core::Debug;

// The helpers below build on this and pass a null on, so the lookups also work while no data
// manager exists.
const DataManager* Data() {
    return DataManager::instance();
}

// Null both without a data manager and without localization settings; callers test only this one
// pointer.
const UILocalizationSettings* Texts() {
    const DataManager* data = Data();
    return data ? data->uiLocalizationSettings() : nullptr;
}

// Works byte by byte on its own copy, so the caller's string keeps its case: "Rare" comes back as
// "RARE". The cast to unsigned char is needed because std::toupper is undefined for negative
// values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const CoreConfigurationData* Core() {
    const DataManager* data = Data();
    return data ? data->coreConfigurationData() : nullptr;
}

// Empty without texts, which leaves the bare number as the amount. No space is added here or by
// the callers, so any gap before the number has to be part of the localized text.
std::string UpTo() {
    const UILocalizationSettings* texts = Texts();
    return texts ? texts->Get(RewardTexts::upToText).GetLocalized() : std::string();
}

// Without an installed content mode this answers false, so liquor gets its ordinary name and its
// permanent picture.
bool InEvent() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr && mode->contentMode() == UserDataContent::TimeLimitedEvent;
}

}  // namespace

// Keeps two kinds of missing name apart. A known rarity without loaded texts gives an empty
// string, so the row is still drawn with a blank name; only an unknown rarity gives nullopt, on
// which RenderDropRate refuses the line. A new rarity needs a case here before its lines can
// appear.
std::optional<std::string> DropRateRow::GetDropRateRowName(const ItemDropRate& line) {
    const UILocalizationSettings* texts = Texts();
    switch (line.type) {
        case ItemRarity::Common:
            return texts ? texts->Get(DataTexts::rarityCommon).GetLocalized() : "";
        case ItemRarity::Rare:
            return texts ? texts->Get(DataTexts::rarityRare).GetLocalized() : "";
        case ItemRarity::Epic:
            return texts ? texts->Get(DataTexts::rarityEpic).GetLocalized() : "";
        case ItemRarity::Legendary:
            return texts ? texts->Get(DataTexts::rarityLegendary).GetLocalized() : "";
        case ItemRarity::Costume:
            return texts ? texts->GetRarityString(ItemRarity::Costume) : "";
        default:
            return std::nullopt;
    }
}

std::shared_ptr<Engine::Sprite> DropRateRow::GetDropRateRowIcon(const ItemDropRate& line) {
    const CoreConfigurationData* core = Core();
    if (core == nullptr)
        return nullptr;
    // Costume is settled before the art configuration is fetched because its picture hangs on the
    // core configuration itself, so it does not depend on the art configuration being there.
    if (line.type == ItemRarity::Costume) {
        const auto* reference = core->costumeIconLarge();
        return reference ? Moorfield::Services::AssetManagement::LoadedAsset(*reference) : nullptr;
    }
    const std::shared_ptr<ArtConfigurationData> art = core->artConfigurationData();
    if (art == nullptr)
        return nullptr;
    switch (line.type) {
        case ItemRarity::Common:
            return art->gachaRarityCommon();
        case ItemRarity::Rare:
            return art->gachaRarityRare();
        case ItemRarity::Epic:
            return art->gachaRarityEpic();
        case ItemRarity::Legendary:
            return art->gachaRarityLegendary();
        default:
            return nullptr;
    }
}

// Cash takes the alternative icon of its own settings; other currencies go through the shared
// lookup, which is told whether the event or the permanent world is active.
std::shared_ptr<Engine::Sprite> DropRateRow::GetDropRateRowIcon(const CurrencyDropRate& line) {
    const CoreConfigurationData* core = Core();
    if (core == nullptr)
        return nullptr;
    if (line.type == UserDataCurrency::Cash) {
        const CurrencySettings* cash = core->cashCurrencySettings();
        return cash ? cash->altIcon() : nullptr;
    }
    // The event theme's liquor comes with the events; until then every world shows its own.
    return core->GetCurrencySpriteFromCurrency(
        line.type, InEvent() ? UserDataContent::TimeLimitedEvent : UserDataContent::Permanent, nullptr);
}

// Follows the same rule as the rarity names: an empty string for a known currency without texts,
// nullopt for an unknown one. Liquor is the one currency whose name depends on the content mode,
// in step with the picture chosen above.
std::optional<std::string> DropRateRow::GetDropRateRowName(const CurrencyDropRate& line) {
    const UILocalizationSettings* texts = Texts();
    switch (line.type) {
        case UserDataCurrency::Cash:
            return texts ? texts->Get(DataTexts::currencyCash).GetLocalized() : "";
        case UserDataCurrency::ZoltCoins:
            return texts ? texts->Get(DataTexts::currencyZoltCoins).GetLocalized() : "";
        case UserDataCurrency::Liquor:
            if (!texts)
                return "";
            return InEvent() ? texts->Get(RewardTexts::currencyEventBuds).GetLocalized()
                             : texts->Get(DataTexts::currencyLiquors).GetLocalized();
        default:
            return std::nullopt;
    }
}

std::string DropRateRow::GetFormattedAmount(const ItemDropRate& line) {
    return UpTo() + Engine::FormatArg(line.numberOfItems).ToString();
}

// Only cash goes through the money formatter; liquor and ZoltCoins are written as plain numbers.
// An infinite cash amount is replaced by 0 before formatting, so the row then reads as the "up to"
// text followed by a formatted 0.
std::string DropRateRow::GetFormattedAmount(const CurrencyDropRate& line) {
    if (line.type != UserDataCurrency::Cash)
        return UpTo() + Engine::FormatArg(line.numberOfItems).ToString();
    // Design data may hold an amount that is no finite number: show none.
    const double amount = std::isfinite(line.numberOfItems) ? line.numberOfItems : 0;
    return UpTo() + FormattingUtilities::FormatDoubles(amount, false, true, 2, true, true);
}

bool DropRateRow::RenderDropRate(const ItemDropRate& line, bool useAltLayout) {
    const std::optional<std::string> name = GetDropRateRowName(line);
    // This has to come before the first write: on false the row still holds what it showed before,
    // so the caller must hide or reuse it itself.
    if (!name) {
        // Only for the log message: None and Costume appear by name, other values as their number.
        const std::string rarity = line.type == ItemRarity::None      ? "None"
                                   : line.type == ItemRarity::Costume ? "Costume"
                                                                      : std::to_string(int32_t(line.type));
        Debug::LogError("[DropRateRow] ItemRarity type not supported " + rarity + "; the line is left out");
        return false;
    }
    // The name is dereferenced only after the check above. It may be an empty string, which counts
    // as a name and is written.
    Write(*name, GetFormattedAmount(line), line.chance, useAltLayout);
    SetIcon(GetDropRateRowIcon(line));
    return true;
}

// Same order as the rarity version: name check, texts, then picture. A missing picture does not
// make the result false.
bool DropRateRow::RenderDropRate(const CurrencyDropRate& line, bool useAltLayout) {
    const std::optional<std::string> name = GetDropRateRowName(line);
    if (!name) {
        Debug::LogError(std::string("[DropRateRow] Currency type not supported ") +
                        CurrencyMemberName(line.type) + "; the line is left out");
        return false;
    }
    Write(*name, GetFormattedAmount(line), line.chance, useAltLayout);
    SetIcon(GetDropRateRowIcon(line));
    return true;
}

// Sets the sprite even when it is null, so a row used a second time does not keep the picture of
// its previous line.
void DropRateRow::SetIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* icon = _icon.Get()) {
        icon->SetSprite(sprite);
        // A line whose picture is not configured shows no empty frame.
        icon->SetEnabled(sprite != nullptr);
    }
}

// Each widget is checked on its own, so a blueprint that leaves one out still shows the others.
// The stripe is set both ways, on and off, so a reused row loses the stripe of its earlier
// position.
void DropRateRow::Write(const std::string& name, const std::string& amount, float chance, bool useAltLayout) {
    if (_nameText)
        _nameText->SetText(Upper(name));
    if (_amountText)
        _amountText->SetText(amount);
    if (_oddsText)
        _oddsText->SetText(CrateGachaUtilities::GetFormattedOdds(chance));
    if (dropRateRowBackground)
        dropRateRowBackground->SetEnabled(useAltLayout);
}

// The static initializer runs the registration on the first call only, which makes further calls
// harmless. The quoted strings are the names the fields are registered under; when a member is
// renamed, its string has to stay for data written with the old name to keep matching.
void DropRateRow::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using R = DropRateRow;
        F::Register<R, Engine::SerializableComponent>(
            "DropRateRow", {F::Field("_icon", &R::_icon), F::Field("_nameText", &R::_nameText),
                            F::Field("_amountText", &R::_amountText), F::Field("_oddsText", &R::_oddsText),
                            F::Field("dropRateRowBackground", &R::dropRateRowBackground)});
        return true;
    }();
    (void)once;
}
