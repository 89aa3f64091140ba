/*
 * Counts opened crates per type in a saved list whose entries are keyed by the type's name.
 * AddCrate and GetCrateTypeAmount both turn the type into its name with CrateTypeName and scan the
 * list for it, so the two agree only while that mapping stays stable.
 */
#include "player/records/CratesOpened.h"

#include <array>
#include <memory>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(CratesOpened, Moorfield::GenericStore::GSObject, "CratesOpened");
MOORFIELD_GSOBJECT_TYPE(CratesOpened::CrateOpenedData, Moorfield::GenericStore::GSObject,
                        "CratesOpened+CrateOpenedData");

CratesOpened::CrateOpenedData::CrateOpenedData() = default;

int32_t CratesOpened::CrateOpenedData::amount() {
    return PlayerSavedValues::ReadCount(*this, "amount", 0, "CratesOpened");
}

CratesOpened::CratesOpened() = default;

std::string CratesOpened::CrateTypeName(CrateType type) {
    // Indexed by the enum's value, so the order must follow CrateType: 0 gives "None", 13 gives
    // "Promo", and 14 is out of range. The names are also the saved keys; a renamed one no longer
    // matches entries already saved.
    static constexpr std::array<const char*, 14> kNames = {
        "None",           "StoreBronze", "StoreSilver", "StoreGold", "Timer",         "Cash", "Breakpoint",
        "StoreLegendary", "GoalBronze",  "GoalSilver",  "GoalGold",  "GoalLegendary", "Boss", "Promo"};
    const auto index = int32_t(type);
    return index >= 0 && size_t(index) < kNames.size() ? kNames[size_t(index)] : std::string();
}

void CratesOpened::AddCrate(CrateType type, int32_t amount) {
    if (amount < 0) {
        Moorfield::Core::Debug::LogErrorFormat("[CratesOpened] Refused to add {0} crates of type {1}.",
                                               amount, CrateTypeName(type));
        return;
    }
    const std::string name = CrateTypeName(type);
    for (const auto& entry : GetListProperty<std::shared_ptr<CrateOpenedData>>(CRATES_OPENED_KEY)) {
        if (entry && entry->crateType() == name) {
            // The entry is shared with the stored list, so setting its amount is enough and
            // nothing is added again.
            entry->SetAmount(PlayerSavedValues::SaturatingAdd(entry->amount(), amount));
            return;
        }
    }
    // Reached on the first crate of a type; an amount of 0 also creates an entry, with count 0.
    auto entry = std::make_shared<CrateOpenedData>();
    entry->SetCrateType(name);
    entry->SetAmount(amount);
    AddItemToListProperty(entry, CRATES_OPENED_KEY);
}

int32_t CratesOpened::GetCrateTypeAmount(CrateType type) {
    const std::string name = CrateTypeName(type);
    for (const auto& entry : GetListProperty<std::shared_ptr<CrateOpenedData>>(CRATES_OPENED_KEY))
        if (entry && entry->crateType() == name)
            return entry->amount();
    return 0;
}

void CratesOpened::Reset() {
    ClearListProperty(CRATES_OPENED_KEY);
}
