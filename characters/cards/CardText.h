#pragma once
// The small text and number rules the card views share.
//
// Threading: main thread (it logs).

#include <cstdint>
#include <string>

#include "data/records/UserDataContent.h"

namespace CardText {

// ASCII letters in upper case; other bytes (UTF-8 sequences) unchanged.
std::string Upper(std::string text);

// A quantity from design data, a save or a reward as a whole card count:
// truncated toward zero. A value that is no number or negative gives 0, one
// beyond the integer range its largest value; either is logged, naming `what`.
int32_t ToCardCount(double quantity, const char* what);

// "x" and the amount as the currency piles write it (short form with the
// denomination symbol, up to `decimals` decimals). An amount that is no
// number, infinite or negative is logged and written as 0.
std::string CurrencyQuantity(double amount, int32_t decimals);
// The same without the "x": a balance as the trade cards write it.
std::string CurrencyAmount(double amount, int32_t decimals);
// "x" and the quantity as a whole number ("x{0:F0}"), guarded as above.
std::string WholeQuantity(double quantity);

}  // namespace CardText
