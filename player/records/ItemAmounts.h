#pragma once
// The arithmetic every change of the player's balances goes through: amounts
// from design data, saves or the outside may be NaN, infinite, negative or
// near a type's limit, and none of them may create or destroy currency, wrap a
// count or leave a balance that is not finite.
//
// Threading: any (pure functions).

#include <cstdint>
#include <string_view>

namespace ItemAmounts {

// A currency amount that may be applied: finite and not negative. Otherwise
// logs "<area> <what>: refused amount <amount>" and gives false.
bool IsApplicable(double amount, std::string_view area, std::string_view what);
// A card or shard count that may be applied: not negative (logged otherwise).
bool IsApplicable(int32_t amount, std::string_view area, std::string_view what);
// A balance plus or minus an applicable amount, held to the finite doubles.
double Add(double balance, double amount);
double Subtract(double balance, double amount);
// Counts saturate at the ends of int32 instead of wrapping.
int32_t Add(int32_t count, int32_t amount);
int32_t Subtract(int32_t count, int32_t amount);
// Toward zero to a whole number, held to the int32 range; NaN gives 0.
int32_t CutToWhole(double amount);

}  // namespace ItemAmounts
