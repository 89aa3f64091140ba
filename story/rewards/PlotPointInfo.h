#pragma once
// The records that pair a business breakpoint with its story scene and what
// the player needs to see it, and their CSV rows for balance work:
// - PlotPointInfo: the business, the breakpoint level, the breakpoint's
//   story action and the character the player must have unlocked;
// - PlotPointSortedList: an authored ordering of the infos;
// - CSVPlotPointInfo: one info as a CSV row (cells holding a comma, a
//   quote or a line break are quoted, so formula text reads back whole);
// - UnlockIconData: an icon and a text (presentation data).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/csv/CSVUtility.h"
#include "data/records/EconomyAssetLink.h"
#include "engine/Bundles.h"
#include "story/records/PlotPointData.h"

class BusinessData;
class CharacterData;
class OwnedItems;
class PlayerBusinesses;

class PlotPointInfo : public Engine::Asset {
public:
    EconomyAssetLink<BusinessData> businessData;
    int32_t breakpointLevel = 0;
    EconomyAssetLink<PlotPointUnlockAction> plotPointUnlockAction;
    EconomyAssetLink<CharacterData> requiredCharacter;

    // Whether the player may see the story: the current progress holds the
    // business and it is purchased, its level is at least the breakpoint
    // level, and the player has unlocked the required character (an info
    // that names none needs none). False without an info or a business.
    static bool IsReadyForViewing(const PlotPointInfo* ppInfo, const PlayerBusinesses& businesses,
                                  const OwnedItems& owned);
};

class PlotPointSortedList : public Engine::Asset {
public:
    const std::vector<EconomyAssetLink<PlotPointInfo>>& plotPointList() const { return _plotPointList; }

    std::vector<EconomyAssetLink<PlotPointInfo>> _plotPointList;
};

class CSVPlotPointInfo final : public CSVImportableObject, public CSVExportableObject {
public:
    // The columns, in this order.
    std::string plot_point_name;
    std::string business_name;
    std::string breakpoint_level;
    std::string required_character;
    std::string amount;
    std::string currency_type;
    std::string modified_variable;
    std::string modifier_equation;
    std::string modifier_display_type;
    std::string modifier_description;

    static std::vector<CSVColumn<CSVPlotPointInfo>> CSVColumns();

    // Fills the row from the info. False (logged "Error while exporting
    // [NAME]: ...") for a bonus reward without its modifier, or whose
    // modifier lacks its variable or its equation; the row keeps what was
    // filled. modifier_description stays empty.
    bool InitFromPlotPointInfo(const PlotPointInfo& ppInfo);
    // Sets the columns the row names; the others keep their values.
    bool InitFromCSVEntry(const CSVRow& entryDictionary) override;
    // The ten cells joined by commas, each quoted only when it must be.
    std::string GetCSVOutput() const override;
};

class UnlockIconData : public Engine::Record {
public:
    Moorfield::Services::AssetManagement::AssetReferenceSprite icon;
    std::string text;
};

// Registers the records above with the field registry. Idempotent.
void RegisterPlotPointInfoTypes();
