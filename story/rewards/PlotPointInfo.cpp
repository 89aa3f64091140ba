/*
 * Decides whether a player may see a breakpoint's story, and turns an info into a CSV row and
 * back. Exporting goes from the info through its unlock action to the reward, whose kind decides
 * which of the row's cells are filled; reading and writing the row's text is left to CSVUtility.
 * The type registration pulls in the reward types first, and through them the story records.
 */
#include "story/rewards/PlotPointInfo.h"

#include "core/Debug.h"
#include "data/records/DataLists.h"
#include "economy/business/AbstractBusiness.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/ModifierExport.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "story/rewards/PlotPointRewards.h"

namespace {

// A null asset gives an empty cell, so callers can pass a missing link straight in.
std::string AssetNameOf(const Engine::Asset* asset) {
    return asset != nullptr ? std::string(DataListDetail::FileStem(asset->name)) : std::string();
}

}  // namespace

bool PlotPointInfo::IsReadyForViewing(const PlotPointInfo* ppInfo, const PlayerBusinesses& businesses,
                                      const OwnedItems& owned) {
    // Both pointers are tested before the lookup, which dereferences businessData.
    if (ppInfo == nullptr || ppInfo->businessData == nullptr)
        return false;
    const std::shared_ptr<AbstractBusiness> business = businesses.GetBusinessFromData(*ppInfo->businessData);
    // The breakpoint level itself counts as reached: with breakpointLevel 25, level 24 is refused
    // and level 25 goes on to the character check.
    if (business == nullptr || !business->purchased() || business->level() < ppInfo->breakpointLevel)
        return false;
    // The null test comes first because the right-hand side dereferences the character.
    return ppInfo->requiredCharacter == nullptr ||
           owned.IsUnlocked(UpgradeableType::Character, *ppInfo->requiredCharacter);
}

// Each column name is spelled exactly like the member it is bound to; renaming a column changes
// the format of the exported rows.
std::vector<CSVColumn<CSVPlotPointInfo>> CSVPlotPointInfo::CSVColumns() {
    using C = CSVColumn<CSVPlotPointInfo>;
    using R = CSVPlotPointInfo;
    return {C::Field("plot_point_name", &R::plot_point_name),
            C::Field("business_name", &R::business_name),
            C::Field("breakpoint_level", &R::breakpoint_level),
            C::Field("required_character", &R::required_character),
            C::Field("amount", &R::amount),
            C::Field("currency_type", &R::currency_type),
            C::Field("modified_variable", &R::modified_variable),
            C::Field("modifier_equation", &R::modifier_equation),
            C::Field("modifier_display_type", &R::modifier_display_type),
            C::Field("modifier_description", &R::modifier_description)};
}

// The names and level are filled first, then the reward decides the rest. Cells that do not belong
// to the reward's kind are not written, so a row used a second time keeps their former text.
bool CSVPlotPointInfo::InitFromPlotPointInfo(const PlotPointInfo& ppInfo) {
    business_name = AssetNameOf(ppInfo.businessData.get());
    breakpoint_level = std::to_string(ppInfo.breakpointLevel);
    const PlotPointUnlockAction* action = ppInfo.plotPointUnlockAction.get();
    plot_point_name = AssetNameOf(action != nullptr ? action->plotPointData().get() : nullptr);
    required_character = AssetNameOf(ppInfo.requiredCharacter.get());
    const std::shared_ptr<PlotPointReward> reward = action != nullptr ? action->reward() : nullptr;

    // With no action or no reward the pointer is null, both casts give null, and the method
    // returns true with the reward cells untouched. A reward of another kind takes the same path.
    if (const auto* currency = dynamic_cast<const CurrencyPlotPointReward*>(reward.get())) {
        amount = Engine::FormatArg(currency->amount()).ToString();
        currency_type = CurrencyEnumName(currency->currencyType());
        return true;
    }
    const auto* bonus = dynamic_cast<const BonusPlotPointReward*>(reward.get());
    if (bonus == nullptr)
        return true;
    // Needs plot_point_name, which is why the name is filled before any error can be logged.
    const std::string where = "Error while exporting [" + plot_point_name + "]: ";
    const std::shared_ptr<EconomyModifier>& modifier = bonus->_modifier;
    if (modifier == nullptr) {
        Moorfield::Core::Debug::LogError(where + "can't export economy modifier");
        return false;
    }
    ModifierExportColumns columns{modified_variable, modifier_equation, modifier_display_type};
    const bool whole = ExportModifierColumns(*modifier, where, columns);
    // Written back before the result is returned, so a failed export still leaves in the row what
    // it managed to fill.
    modified_variable = std::move(columns.modifiedVariable);
    modifier_equation = std::move(columns.modifierEquation);
    modifier_display_type = std::move(columns.modifierDisplayType);
    return whole;
}

bool CSVPlotPointInfo::InitFromCSVEntry(const CSVRow& entryDictionary) {
    CSVUtility::InitFromFieldDictionary(entryDictionary, *this);
    return true;
}

std::string CSVPlotPointInfo::GetCSVOutput() const {
    return CSVUtility::GetQuotedCSVOutput(*this);
}

void RegisterPlotPointInfoTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // Also registers PlotPointUnlockAction, the type PlotPointInfo links to.
        RegisterPlotPointRewardTypes();
        Fields::Register<PlotPointInfo, Engine::Asset>(
            "PlotPointInfo", {Fields::Field("businessData", &PlotPointInfo::businessData),
                              Fields::Field("breakpointLevel", &PlotPointInfo::breakpointLevel),
                              Fields::Field("plotPointUnlockAction", &PlotPointInfo::plotPointUnlockAction),
                              Fields::Field("requiredCharacter", &PlotPointInfo::requiredCharacter)});
        Fields::Register<PlotPointSortedList, Engine::Asset>(
            "PlotPointSortedList", {Fields::Field("_plotPointList", &PlotPointSortedList::_plotPointList)});
        // No base is named: UnlockIconData is a plain record, not an asset.
        Fields::Register<UnlockIconData>("UnlockIconData", {Fields::Field("icon", &UnlockIconData::icon),
                                                            Fields::Field("text", &UnlockIconData::text)});
        return true;
    }();
    (void)once;
}
