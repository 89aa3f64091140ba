#pragma once
// What a conversion turned into what: so many shards of a kind became so many
// cards of a character (leftover unlock shards), or a currency amount became
// another. Each side holds a currency or a collectible's static data.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <variant>

#include "data/records/IProgressData.h"
#include "data/records/UserDataCurrency.h"

struct ConversionObject {
    std::variant<std::monostate, UserDataCurrency, std::shared_ptr<IProgressData>> conversionObject;

    bool isCurrency() const { return std::holds_alternative<UserDataCurrency>(conversionObject); }
    bool isProgressData() const {
        const auto* data = std::get_if<std::shared_ptr<IProgressData>>(&conversionObject);
        return data != nullptr && *data != nullptr;
    }
    UserDataCurrency currency() const {
        const auto* value = std::get_if<UserDataCurrency>(&conversionObject);
        return value != nullptr ? *value : UserDataCurrency::None;
    }
    std::shared_ptr<IProgressData> progressData() const {
        const auto* data = std::get_if<std::shared_ptr<IProgressData>>(&conversionObject);
        return data != nullptr ? *data : nullptr;
    }
};

struct ConversionResult {
    int32_t convertFromAmount = 0;
    ConversionObject convertFromObject;
    int32_t convertToAmount = 0;
    ConversionObject convertToObject;
};
