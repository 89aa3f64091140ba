#pragma once
// The powers of one constant base to the whole numbers 0 .. kSize - 1, for
// formulas whose base is a constant and whose exponent is a level, a count or
// a tier ("1.07 ^ level", "cost * (1.15 ^ count - 1) / 0.15"). Every value is
// SyntaxTree::Power's own, computed when the table is made, so a power read
// from the table has the very bits the evaluation would compute. The table is
// made when a formula is compiled, never from the values of an evaluation.
//
// Tables are shared by every formula whose base has the same bits, and live
// as long as one of those formulas holds its own.
//
// Threading: For may be called from any thread; a table never changes once
// made.

#include <cstddef>
#include <memory>

#include "economy/formula/SyntaxTree.h"

namespace Moorfield::Frameworks::Corvane {

class PowerTable {
public:
    static constexpr size_t kSize = 1024;
    static std::shared_ptr<const PowerTable> For(double base);

    explicit PowerTable(double base);
    const double* values() const { return values_; }

    // Whether the exponent is a whole number the table holds (-0 included:
    // every power to -0 is the power to +0), and which.
    static bool Holds(double exponent, size_t& index) {
        if (!(exponent >= 0.0 && exponent < static_cast<double>(kSize)))
            return false;
        index = static_cast<size_t>(exponent);
        return static_cast<double>(index) == exponent;
    }
    // base^exponent, from the table when it holds the exponent.
    static double Lookup(const double* values, double base, double exponent) {
        size_t index;
        return Holds(exponent, index) ? values[index] : SyntaxTree::Power(base, exponent);
    }

private:
    double values_[kSize];
};

}  // namespace Moorfield::Frameworks::Corvane
