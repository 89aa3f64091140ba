/*
 * Gives the localized short or long name of a denomination by its index, and defines the special
 * members here, where Denomination is a complete type, as copying or destroying the vector needs.
 */
#include "data/CoreConfigurationData.h"

#include "data/Denomination.h"
#include "engine/DateTimeErrors.h"

CoreConfigurationData::CoreConfigurationData() = default;
CoreConfigurationData::~CoreConfigurationData() = default;
CoreConfigurationData::CoreConfigurationData(const CoreConfigurationData&) = default;
CoreConfigurationData& CoreConfigurationData::operator=(const CoreConfigurationData&) = default;

std::string CoreConfigurationData::GetDenomination(int32_t index, bool shortForm) const {
    if (index < 0)
        throw Engine::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    if (size_t(index) >= denominations.size())
        return "??";
    const Denomination& entry = denominations[size_t(index)];
    return (shortForm ? entry.shortText : entry.longText).GetLocalized();
}
