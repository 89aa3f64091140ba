#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/PowerTable.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"
#include "formula/FormulaTesting.h"

namespace formula_power_table_test {

using namespace Moorfield::Frameworks::Corvane;
using FormulaTesting::SameValue;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bases a balance sheet uses, and the ones at the edges of the power function:
// zeros of both signs, negatives (odd and even powers differ in sign), near 1,
// huge and tiny, infinities, NaN.
std::vector<double> Bases() {
    return {1.07,          1.15,      0.9,   2,    10,    1,      -1,     0.0,
            -0.0,          -2,        -1.07, 0.5,  3,     1e-300, 1e300,  1.0 + 0x1p-52,
            1.0 - 0x1p-53, 1.0000001, 1e-5,  kInf, -kInf, kNaN,   5e-324, 1.7976931348623157e308};
}

// Exponents: every whole number the table holds and the first it does not,
// then the edges: -0, negatives, fractions, just off whole numbers, huge,
// infinities, NaN.
std::vector<double> Exponents() {
    std::vector<double> exponents;
    for (int i = 0; i <= static_cast<int>(PowerTable::kSize) + 1; ++i)
        exponents.push_back(i);
    for (const double e : {-0.0, -1.0, -2.0, -1023.0, 0.5, -0.5, 2.5, 1e-300, 37.000000000000007,
                           36.999999999999993, 1023.9999999999999, 1e9, 1e300, kInf, -kInf, kNaN})
        exponents.push_back(e);
    return exponents;
}

// The base as formula text: digits that read back as the same double, or a
// constant expression the compiler folds into one.
std::string BaseText(double base) {
    if (std::isnan(base))
        return "(0/0)";
    if (std::isinf(base))
        return base > 0 ? "(1/0)" : "(-1/0)";
    char buffer[400];
    const double magnitude = std::fabs(base);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed).ptr;
    const std::string digits(buffer, end);
    return std::signbit(base) ? "(-" + digits + ")" : digits;
}

// One name, read from where the test keeps its value.
class ExponentContext final : public ICorvaneEquationContext {
public:
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    double Resolve(const std::string&) override { return value; }
    double Resolve(const std::string&, const std::string&) override { return 0; }
    const double* VariableAddress(const std::string&) override { return &value; }
    double value = 0;

private:
    std::vector<std::string> names_{"e"};
};

}  // namespace

// A power of a constant base gives Power's (the library's pow, NaN for a NaN
// operand) bits for every exponent, whether the table holds it or not, in both
// forms of the instruction: exponent a name, exponent on the stack.
TEST(FormulaPowerTableTest, ConstantBasePowersAreTheLibrarysBitForBit) {
    ExponentContext names;
    for (const double base : Bases()) {
        const std::string baseText = BaseText(base);
        for (const char* exponentText : {"e", "(e + 0)"}) {
            auto equation = CorvaneEquation::Create(baseText + " ^ " + exponentText);
            equation->AddGlobalVariableContext(&names);
            equation->Recompile();
            ASSERT_FALSE(equation->compiledProgram()->isConstant());
            for (const double exponent : Exponents()) {
                // (e + 0) turns -0 into +0; the power to either is the same.
                names.value = exponent;
                const double value = equation->Evaluate();
                const double expected = SyntaxTree::Power(base, exponent);
                ASSERT_TRUE(SameValue(value, expected))
                    << baseText << " ^ " << exponentText << " at e=" << exponent << ": " << value << " vs "
                    << expected;
                if (!std::isnan(base) && !std::isnan(exponent) && exponent != 0.0) {
                    ASSERT_TRUE(SameValue(value, std::pow(base, exponent)));
                }
            }
            // Every whole exponent from 0 to kSize - 1 came from the table;
            // the rest were computed.
            const CorvaneProgram& program = *equation->compiledProgram();
            EXPECT_EQ(program.tablePowers(), PowerTable::kSize + 1) << baseText << " (-0 included)";
            EXPECT_EQ(program.computedTablePowers(), Exponents().size() - PowerTable::kSize - 1) << baseText;
        }
    }
}

// A random sweep of realistic exponents and of arbitrary bit patterns.
TEST(FormulaPowerTableTest, RandomExponentsMatchThePowerFunction) {
    uint64_t state = 0x853c49e6748fea9bu;
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state;
    };
    for (const double base : Bases()) {
        const auto table = PowerTable::For(base);
        for (int i = 0; i < 20000; ++i) {
            const uint64_t bits = next();
            double exponent;
            if (i % 2) {
                exponent = static_cast<double>(bits % 1100) - 30;  // mostly whole, some beyond the table
            } else {
                const uint64_t raw = bits ^ (bits >> 29);
                std::memcpy(&exponent, &raw, sizeof exponent);
            }
            ASSERT_TRUE(SameValue(PowerTable::Lookup(table->values(), base, exponent),
                                  SyntaxTree::Power(base, exponent)))
                << base << " ^ " << exponent;
        }
    }
}

// Formulas of the same base share one table, which outlives any one of them.
TEST(FormulaPowerTableTest, TablesAreSharedByBase) {
    const auto a = PowerTable::For(1.07);
    const auto b = PowerTable::For(1.07);
    const auto c = PowerTable::For(1.15);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(PowerTable::For(0.0).get(), PowerTable::For(-0.0).get()) << "(-0)^1 is -0, 0^1 is 0";
    const double* values = a->values();
    auto equation = CorvaneEquation::Create("1.07 ^ 3 * x + 1.07 ^ x");
    SimpleCorvaneEquationContext names{{"x", 2.0}};
    equation->AddGlobalVariableContext(&names);
    EXPECT_EQ(equation->Evaluate(), std::pow(1.07, 3) * 2 + std::pow(1.07, 2));
    EXPECT_EQ(values[5], std::pow(1.07, 5));
}

}  // namespace formula_power_table_test
