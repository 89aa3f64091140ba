/*
 * Describes to the engine's record system how a crate asset is stored, and turns the stored JSON
 * into equations, rows and odds. Plain members are registered directly, while those three kinds of
 * field carry their own read and write functions. Equations all pass through ReadCrateEquation;
 * row items come from a reader held by CrateData, which must be set before a crate with rows is
 * read. Bad entries are dropped or zeroed one at a time, so a broken row does not cost the crate
 * its other rows.
 */
#include "rewards/records/CrateAssets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/Debug.h"

namespace {

using Engine::FieldDescription;
using Engine::FieldKind;
using Engine::Json;
using Moorfield::Core::Debug;

constexpr const char* kTag = "[CrateData] ";

// The stored form read into `out`; false for a form that is not an equation.
bool ReadEquation(const Json& json, const std::string& where, std::shared_ptr<EconomyEquation>& out) {
    // The location text serves twice, as the label in the log and as the name of an equation that
    // has none stored.
    bool wellFormed = true;
    out = ReadCrateEquation(json, where, where, &wellFormed);
    return wellFormed;
}

// Writes the two keys ReadCrateEquation looks for; a missing equation becomes JSON null, which
// reads back as no equation.
Json WriteEquation(const std::shared_ptr<EconomyEquation>& equation) {
    if (equation == nullptr)
        return nullptr;
    return Json{{"name", equation->name}, {"formula", equation->formula()}};
}

// Builds the description for one equation member, chosen by the member pointer. The lambdas
// capture the pointer and the name by value because they outlive this call. Their casts are
// unchecked, so the field may only be registered for CrateData.
FieldDescription EquationField(std::string name, std::shared_ptr<EconomyEquation> CrateData::*member) {
    FieldDescription d;
    d.name = name;
    d.kind = FieldKind::Json;
    d.defaultValue = nullptr;
    d.elementType = [] { return std::string(); };
    d.write = [member](const Engine::Record& record) {
        return WriteEquation(static_cast<const CrateData&>(record).*member);
    };
    d.read = [member, name](Engine::Record& record, const Json& json, bool) {
        auto& crate = static_cast<CrateData&>(record);
        return ReadEquation(json, crate.name + " " + name, crate.*member);
    };
    return d;
}

// The rows: [{"_weight": equation, "_item": the item's stored form}], the
// item made by the crates service's reader. A row whose item is not made is
// left out (logged), so an unknown kind or a missing target is never drawn.
FieldDescription ContentsField() {
    FieldDescription d;
    d.name = "_contents";
    d.kind = FieldKind::Json;
    d.defaultValue = Json::array();
    d.elementType = [] { return std::string(); };
    d.write = [](const Engine::Record& record) {
        Json out = Json::array();
        for (const WeightedCrateContents& row : static_cast<const CrateData&>(record).contents())
            out.push_back(Json{{"_weight", WriteEquation(row.weight)}, {"_item", nullptr}});
        return out;
    };
    d.read = [](Engine::Record& record, const Json& json, bool) {
        auto& crate = static_cast<CrateData&>(record);
        // Cleared before the form is checked: reading replaces the old rows, and a value that is
        // no array leaves the crate empty as well as returning false.
        crate._contents.clear();
        if (!json.is_array())
            return false;
        const CrateData::RowItemReader& reader = CrateData::rowItemReader();
        for (size_t i = 0; i < json.size(); ++i) {
            const std::string where = crate.name + " row " + std::to_string(i);
            // The limit counts stored positions, not rows kept, so rows left out earlier use it up
            // too. The index in the log is likewise the position in the stored array.
            if (i >= CrateData::kMaximumRows) {
                Debug::LogError(kTag + crate.name + ": more than " + std::to_string(CrateData::kMaximumRows) +
                                " rows; the rest are left out");
                break;
            }
            const Json& row = json[i];
            if (!row.is_object()) {
                Debug::LogError(kTag + where + ": a row is an object; left out");
                continue;
            }
            std::shared_ptr<EconomyEquation> weight;
            // The result is ignored on purpose of the row: a missing or unusable weight leaves a
            // null equation and the row is still kept. Only a missing item drops it.
            ReadEquation(row.contains("_weight") ? row["_weight"] : Json(), where + " weight", weight);
            // With no reader set, every row ends up without an item and is left out below.
            std::shared_ptr<CrateItemDataBase> item =
                reader && row.contains("_item") ? reader(row["_item"], where) : nullptr;
            if (item == nullptr) {
                Debug::LogError(kTag + where + ": no item the game knows; left out");
                continue;
            }
            crate._contents.emplace_back(std::move(weight), std::move(item));
        }
        return true;
    };
    return d;
}

// The published odds, one entry per row: [{"chance", "weight", "item"}].
// Numbers that are not finite or are negative count as 0 (logged).
FieldDescription OddsField() {
    FieldDescription d;
    d.name = "weightedItemDropOdds";
    d.kind = FieldKind::Json;
    d.defaultValue = Json::array();
    d.elementType = [] { return std::string(); };
    d.write = [](const Engine::Record& record) {
        Json out = Json::array();
        for (const IntWeightedItemDropRate& rate :
             static_cast<const CrateData&>(record).WeightedItemDropOdds())
            out.push_back(Json{{"chance", rate.chance()},
                               {"weight", rate.weightedDropItem().weight()},
                               {"item", rate.weightedDropItem().item()}});
        return out;
    };
    d.read = [](Engine::Record& record, const Json& json, bool) {
        auto& crate = static_cast<CrateData&>(record);
        crate.weightedItemDropOdds.clear();
        if (!json.is_array())
            return false;
        // A missing key or a value of another type becomes 0 without a log entry, as 0 passes the
        // range test. Only a number outside 0 to 1e9 is logged before it turns into 0.
        const auto number = [&crate](const Json& entry, const char* key) {
            const double value =
                entry.contains(key) && entry[key].is_number() ? entry[key].get<double>() : 0.0;
            if (!std::isfinite(value) || value < 0 || value > 1e9) {
                Debug::LogError(kTag + crate.name + ": an odds entry's " + key + " is not a usable number");
                return 0.0;
            }
            return value;
        };
        // Entries past the row limit are ignored without a log entry, as are entries that are no
        // objects.
        for (size_t i = 0; i < json.size() && i < CrateData::kMaximumRows; ++i) {
            const Json& entry = json[i];
            if (!entry.is_object())
                continue;
            const double item = number(entry, "item");
            // The cap keeps the cast within int32_t: an item of 5e6 passes the range test above
            // and is stored as 1000000, while 2e9 fails it and is stored as 0. A fraction is cut
            // off, so 2.9 becomes 2.
            crate.weightedItemDropOdds.emplace_back(
                float(number(entry, "chance")),
                IntWeightedDropItem(float(number(entry, "weight")), int32_t(std::min(item, 1e6))));
        }
        return true;
    };
    return d;
}

}  // namespace

// Null comes back in three cases that wellFormed tells apart only in part. JSON null means no
// equation and is well formed. A form without a formula text is logged and sets the flag to false.
// A formula that does not compile is logged too but leaves the flag true, so a field reader built
// on it reports success with no equation set.
std::shared_ptr<EconomyEquation> ReadCrateEquation(const Json& json, const std::string& where,
                                                   const std::string& defaultName, bool* wellFormed) {
    if (wellFormed != nullptr)
        *wellFormed = true;
    if (json.is_null())
        return nullptr;
    if (!json.is_object() || !json.contains("formula") || !json["formula"].is_string()) {
        Debug::LogError(kTag + where + ": an equation is an object with a formula text; left out");
        if (wellFormed != nullptr)
            *wellFormed = false;
        return nullptr;
    }
    const std::string formula = json["formula"].get<std::string>();
    // A name that is absent or not a string is no error; the caller's default takes its place.
    const std::string name =
        json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : defaultName;
    std::shared_ptr<EconomyEquation> made = EconomyEquation::Create(name, formula);
    if (made == nullptr || !made->isCompiled()) {
        Debug::LogError(kTag + where + ": the formula \"" + formula + "\" does not compile; left out");
        return nullptr;
    }
    return made;
}

// May be called any number of times: the static's initialiser runs the registrations on the first
// call only. The types a crate builds on are registered first, among them the engine's built-in
// assets, as CrateData is registered with Engine::Asset as its base.
void RegisterCrateAssetTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        RegisterCrateCardFactoryTypes();
        RegisterCrateItemFallbackGeneratorType();
        // The rows' items are made by the crates service's row reader.
        Fields::Register<CrateData, Engine::Asset>(
            "CrateData",
            {Fields::Field("_obsoleteDisplayName", &CrateData::_obsoleteDisplayName),
             Fields::Field("_crateType", &CrateData::_crateType, CrateType::None),
             Fields::Field("_numberOfRewards", &CrateData::_numberOfRewards),
             Fields::Field("_guaranteedRarity", &CrateData::_guaranteedRarity, ItemRarity::None),
             Fields::Field("_numberOfGuaranteedRarityRewards", &CrateData::_numberOfGuaranteedRarityRewards),
             Fields::Field("_chestArt", &CrateData::_chestArt, CrateDialogChestArt::None),
             EquationField("_minimumCashReward", &CrateData::_minimumCashReward),
             EquationField("_maximumCashReward", &CrateData::_maximumCashReward), ContentsField(),
             OddsField()});
        return true;
    }();
    (void)once;
}
