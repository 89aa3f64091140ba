/*
 * Turns raw doubles into card counts and display texts, replacing values that cannot be shown and
 * logging them. ToCardCount guards the conversion to an integer, while the text functions pass
 * their amounts through Shown before formatting.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "characters/cards/CardText.h"

#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Format.h"

using Moorfield::Core::Debug;

namespace CardText {

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

int32_t ToCardCount(double quantity, const char* what) {
    // NaN has to be tested by name, since it compares false with everything and would slip past
    // both range checks to the cast.
    if (std::isnan(quantity) || quantity < 0) {
        Debug::LogError(std::string("[Cards] the ") + what + " is not a card count (" +
                        std::to_string(quantity) + "): shown as 0");
        return 0;
    }
    // The limit is handled before the cast because converting an out-of-range double is undefined
    // in C++. Exactly 2147483647 passes without a log; anything larger, infinity included, is
    // logged and clamped. Below it, 2.9 becomes 2.
    if (quantity >= double(std::numeric_limits<int32_t>::max())) {
        if (quantity > double(std::numeric_limits<int32_t>::max()))
            Debug::LogError(std::string("[Cards] the ") + what + " is beyond a card count (" +
                            std::to_string(quantity) + "): clamped");
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(quantity);
}

namespace {
double Shown(double amount, const char* what) {
    if (std::isfinite(amount) && amount >= 0)
        return amount;
    Debug::LogError(std::string("[Cards] the ") + what + " is not a shown amount (" + std::to_string(amount) +
                    "): shown as 0");
    return 0;
}
}  // namespace

std::string CurrencyQuantity(double amount, int32_t decimals) {
    return "x" + CurrencyAmount(amount, decimals);
}

std::string CurrencyAmount(double amount, int32_t decimals) {
    return FormattingUtilities::FormatDoubles(Shown(amount, "currency amount"), true, true, decimals, true,
                                              false);
}

std::string WholeQuantity(double quantity) {
    return Engine::Format("x{0:F0}", Shown(quantity, "quantity"));
}

}  // namespace CardText
