#pragma once
// The cultures the web shop's prices are written in. The platform has no
// culture database here, so the game carries a small one of its own: the
// cultures of the regions it sells in, each with its region's currency, its
// three-letter language name and its currency format. The device's culture
// comes from the environment (LANG, "de_DE.UTF-8"), en-US when the variable
// names no culture of the table.
//
// Threading: value types and constant data; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Moorfield::Services::ExternalPayment {

struct PriceNumberFormat {
    std::string currencySymbol;
    std::string decimalSeparator;
    std::string groupSeparator;
    // Where the symbol stands: 0 "$n", 1 "n$", 2 "$ n", 3 "n $".
    int32_t currencyPositivePattern = 0;
};

struct PriceCulture {
    std::string name;                     // "en-US"
    std::string threeLetterLanguageName;  // "eng"
    std::string regionCurrency;           // ISO 4217, "USD"
    PriceNumberFormat numberFormat;
};

// Every culture of the table, in the table's fixed order (by name).
const std::vector<PriceCulture>& PriceCultures();
// The culture of that name ("de-DE"; "de_DE" too), none when the table has none.
std::optional<PriceCulture> FindPriceCulture(std::string_view name);
// The culture a LANG value names, or en-US.
PriceCulture CultureFromLocaleName(const char* lang);
// The device's culture: CultureFromLocaleName of the environment's LANG.
PriceCulture DevicePriceCulture();

// The price with exactly two decimals in the culture's currency form ("{0:C2}").
std::string FormatCurrency(double price, const PriceCulture& culture);
// The number in the general form of en-US: the shortest text that reads back
// the same single-precision value ("0", "4.99", "-1.5").
std::string FormatGeneral(float value);

}  // namespace Moorfield::Services::ExternalPayment
