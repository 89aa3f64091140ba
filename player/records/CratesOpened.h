#pragma once
// CratesOpened: how many crates of each type the player opened while a goal
// runs; the "cratesOpened" sub-record of a goal state. One entry per crate
// type, matched by the type's name.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "data/records/CrateType.h"
#include "save/records/GSObject.h"

class CratesOpened : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(CratesOpened)
public:
    // One crate type's count.
    class CrateOpenedData : public Moorfield::GenericStore::GSObject {
        MOORFIELD_GSOBJECT(CrateOpenedData)
    public:
        CrateOpenedData();
        std::string crateType() { return GetProperty<std::string>(std::string(), "crateType"); }
        void SetCrateType(const std::string& type) { SetProperty(type, "crateType"); }
        int32_t amount();
        void SetAmount(int32_t amount) { SetProperty(amount, "amount"); }
    };

    static constexpr const char* CRATES_OPENED_KEY = "cratesOpened";

    CratesOpened();

    // Adds to the type's count (saturating); a negative amount is refused, logged.
    void AddCrate(CrateType type, int32_t amount);
    // The type's count; 0 when none was opened.
    int32_t GetCrateTypeAmount(CrateType type);
    void Reset();

    // The stored name of a crate type ("None", "StoreBronze", ... "Promo");
    // empty for a value that names no type.
    static std::string CrateTypeName(CrateType type);
};
