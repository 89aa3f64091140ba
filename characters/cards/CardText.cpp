#include "characters/cards/CardText.h"

#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"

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
    if (std::isnan(quantity) || quantity < 0) {
        Debug::LogError(std::string("[Cards] the ") + what + " is not a card count (" +
                        std::to_string(quantity) + "): shown as 0");
        return 0;
    }
    if (quantity >= double(std::numeric_limits<int32_t>::max())) {
        if (quantity > double(std::numeric_limits<int32_t>::max()))
            Debug::LogError(std::string("[Cards] the ") + what + " is beyond a card count (" +
                            std::to_string(quantity) + "): clamped");
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(quantity);
}

std::string CurrencyQuantity(double amount, int32_t decimals) {
    if (!std::isfinite(amount) || amount < 0) {
        Debug::LogError("[Cards] the currency amount is not a shown amount (" + std::to_string(amount) +
                        "): shown as 0");
        amount = 0;
    }
    return "x" + FormattingUtilities::FormatDoubles(amount, true, true, decimals, true, false);
}

}  // namespace CardText
