/*
 * Looks up how a region writes prices and turns numbers into text from a fixed table. Lookup by
 * name goes through FindPriceCulture; CultureFromLocaleName strips a locale string down to such a
 * name and falls back to en-US, and DevicePriceCulture feeds it LANG. FormatCurrency takes the
 * culture found and uses only its numberFormat part. FormatGeneral stands apart and uses no
 * culture.
 */
#include "webshop/records/PriceCultures.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Moorfield::Services::ExternalPayment {

namespace {

// The "en-US" row has to stay, since CultureFromLocaleName dereferences its lookup unchecked.
// Separators are strings because some, such as the French group separator, take several bytes in
// UTF-8.
const std::vector<PriceCulture> kCultures = {
    {"de-DE", "deu", "EUR", {"\u20ac", ",", ".", 3}}, {"en-CA", "eng", "CAD", {"$", ".", ",", 0}},
    {"en-GB", "eng", "GBP", {"\u00a3", ".", ",", 0}}, {"en-US", "eng", "USD", {"$", ".", ",", 0}},
    {"es-ES", "spa", "EUR", {"\u20ac", ",", ".", 3}}, {"fr-FR", "fra", "EUR", {"\u20ac", ",", "\u202f", 3}},
    {"ja-JP", "jpn", "JPY", {"\uffe5", ".", ",", 0}}, {"pt-BR", "por", "BRL", {"R$", ",", ".", 2}},
};

}  // namespace

const std::vector<PriceCulture>& PriceCultures() {
    return kCultures;
}

std::optional<PriceCulture> FindPriceCulture(std::string_view name) {
    std::string wanted(name);
    for (char& c : wanted)
        if (c == '_')
            c = '-';
    // Equal sizes are checked first, which keeps culture.name[i] in range below.
    for (const auto& culture : kCultures)
        if (culture.name.size() == wanted.size()) {
            bool same = true;
            for (size_t i = 0; i < wanted.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(wanted[i])) ==
                       std::tolower(static_cast<unsigned char>(culture.name[i]));
            if (same)
                return culture;
        }
    return std::nullopt;
}

PriceCulture CultureFromLocaleName(const char* lang) {
    if (lang) {
        std::string_view name(lang);
        // "de_DE.UTF-8@euro": the part before the encoding and modifier.
        if (const auto cut = name.find_first_of(".@"); cut != std::string_view::npos)
            name = name.substr(0, cut);
        if (auto culture = FindPriceCulture(name))
            return *culture;
    }
    // Reached for a null name and for one outside the table, such as "C".
    return *FindPriceCulture("en-US");
}

PriceCulture DevicePriceCulture() {
    return CultureFromLocaleName(std::getenv("LANG"));
}

// Works on the absolute value and puts the minus in front of the finished text, symbol included:
// -1234.5 in de-DE becomes "1234.50", then "1.234,50", then "-1.234,50 €".
std::string FormatCurrency(double price, const PriceCulture& culture) {
    const bool negative = std::signbit(price) && price != 0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(price));
    const std::string text(digits);
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" gets one
        // before the 2 and one before the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += culture.numberFormat.groupSeparator;
        grouped += whole[i];
    }
    const std::string number = grouped + culture.numberFormat.decimalSeparator + text.substr(point + 1);
    const std::string& symbol = culture.numberFormat.currencySymbol;
    std::string out;
    switch (culture.numberFormat.currencyPositivePattern) {
        case 1:
            out = number + symbol;
            break;
        case 2:
            out = symbol + " " + number;
            break;
        case 3:
            out = number + " " + symbol;
            break;
        default:
            out = symbol + number;
            break;
    }
    return negative ? "-" + out : out;
}

std::string FormatGeneral(float value) {
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0)
        return "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

}  // namespace Moorfield::Services::ExternalPayment
