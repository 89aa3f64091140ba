// Formulas of the common shapes run as whole-formula kernels: the same bits as
// the interpreter on every input, and every change of what answers a name or
// a call is seen by the next evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/CorvaneExceptions.h"
#include "formula/FormulaTesting.h"

namespace formula_kernel_test {

using namespace Moorfield::Frameworks::Corvane;
using FormulaTesting::SameValue;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values that may change between evaluations; answered by address (so that a
// kernel can read them) or, with byAddress false, through Resolve only (so
// that the interpreter runs).
class ValuesContext final : public ICorvaneEquationContext {
public:
    ValuesContext(std::vector<std::string> names, bool byAddress)
        : names_(std::move(names)), byAddress_(byAddress) {
        for (const std::string& name : names_)
            values[name] = 0;
    }
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    double Resolve(const std::string& name) override { return values.at(name); }
    double Resolve(const std::string&, const std::string&) override { return 0; }
    const double* VariableAddress(const std::string& name) override {
        return byAddress_ ? &values.at(name) : nullptr;
    }
    std::map<std::string, double> values;

private:
    std::vector<std::string> names_;
    bool byAddress_;
};

const std::vector<std::string> kNames = {"base",  "growth", "level",    "count",   "cost", "payout", "mult",
                                         "bonus", "boost",  "prestige", "seconds", "tier", "cash",   "owned"};

// Each of these has a kernel.
const char* const kKernelFormulas[] = {
    "base * growth ^ level",
    "base * growth ^ (level - 1) * count",
    "base * growth ^ level * (1 - 0.05 * tier)",
    "floor(base * 1.07 ^ level)",
    "cost * (1.15 ^ count - 1) / 0.15",
    "payout * level * mult * (1 + bonus)",
    "payout * mult * boost * (1 + prestige * 0.1) / seconds",
    "(base + level * 2.5) * mult * boost",
    "ceil(seconds / (1 + boost * 0.25))",
    "max(1, seconds * 0.9 ^ tier)",
    "min(cash / cost, 100)",
    "level >= 10 && owned > 0",
    "(level >= 25 || prestige > 2) && cash >= cost",
    "cash >= cost * 1.07 ^ level",
    "tier == 3 && owned != 0",
    "base * mult + bonus * level - cost / 10",
    "log(cash + 1) * 10",
    "payout * 2 ^ floor(level / 25)",
    "(level > 0 && level < 10) || (owned >= 3 && tier > 1)",
    "count * payout * mult / max(seconds, 0.5)",
};

// Inputs that reach the edges: NaN, infinities, signed zeros, negatives,
// exponents inside and outside the power tables, whole and not.
std::vector<double> EdgeValues() {
    return {0.0,    -0.0,   1.0,   -1.0,   0.5,  2.5,   3.0,  10.0, 25.0, 37.0,
            1023.0, 1024.0, 1e300, -1e300, kInf, -kInf, kNaN, 1.07, 0.15, -7.25};
}

TEST(FormulaKernelTest, KernelsGiveTheInterpretersBitsOnEveryInput) {
    const std::vector<double> edges = EdgeValues();
    for (const char* text : kKernelFormulas) {
        auto fast = CorvaneEquation::Create(text);
        auto slow = CorvaneEquation::Create(text);
        ValuesContext byAddress(kNames, true);
        ValuesContext byName(kNames, false);
        fast->RegisterCommonFunctions();
        slow->RegisterCommonFunctions();
        fast->AddGlobalVariableContext(&byAddress);
        slow->AddGlobalVariableContext(&byName);
        // Both count their table reads from here on alike.
        fast->Evaluate();
        fast->Evaluate();
        slow->Evaluate();
        slow->Evaluate();
        ASSERT_TRUE(fast->compiledProgram()->hasKernel()) << text;
        uint64_t state = 12345;
        for (int row = 0; row < 4000; ++row) {
            // Each name takes an edge value or a plain random one.
            for (const std::string& name : kNames) {
                state = state * 6364136223846793005u + 1442695040888963407u;
                const uint64_t pick = state >> 33;
                const double value =
                    pick % 3 == 0 ? edges[pick / 3 % edges.size()] : double(pick % 4000) / 16.0 - 20.0;
                byAddress.values[name] = value;
                byName.values[name] = value;
            }
            const double a = fast->Evaluate();
            const double b = slow->Evaluate();
            ASSERT_TRUE(SameValue(a, b)) << text << " row " << row << ": " << a << " vs " << b;
        }
        EXPECT_EQ(fast->compiledProgram()->tablePowers(), slow->compiledProgram()->tablePowers()) << text;
        EXPECT_EQ(fast->compiledProgram()->computedTablePowers(),
                  slow->compiledProgram()->computedTablePowers())
            << text;
    }
}

// A power of a variable base, over every pair of edge values for its base and
// exponent: the C library's power is 1 at (NaN, 0) and (1, NaN), the
// language's is NaN, and the kernels must keep the language's.
TEST(FormulaKernelTest, VariableBasePowersGiveTheInterpretersBitsOnEveryEdgePair) {
    const char* const formulas[] = {
        "growth ^ level",
        "base * growth ^ level",
        "base * growth ^ (level - 1) * count",
        "base * growth ^ level * (1 - 0.05 * tier)",
    };
    std::vector<double> edges = EdgeValues();
    edges.insert(edges.end(), {-2.0, -0.5, 1.5, -3.0, 4.0});  // negative bases, whole and not
    for (const char* text : formulas) {
        auto fast = CorvaneEquation::Create(text);
        auto slow = CorvaneEquation::Create(text);
        ValuesContext byAddress(kNames, true);
        ValuesContext byName(kNames, false);
        fast->AddGlobalVariableContext(&byAddress);
        slow->AddGlobalVariableContext(&byName);
        for (ValuesContext* values : {&byAddress, &byName})
            values->values["base"] = 3, values->values["count"] = 2, values->values["tier"] = 1;
        fast->Evaluate();
        ASSERT_TRUE(fast->compiledProgram()->hasKernel()) << text;
        for (const double growth : edges) {
            for (const double level : edges) {
                byAddress.values["growth"] = byName.values["growth"] = growth;
                // Where the formula subtracts 1, the exponent itself takes the edge value.
                const double exponent =
                    std::string(text).find("level - 1") != std::string::npos ? level + 1 : level;
                byAddress.values["level"] = byName.values["level"] = exponent;
                const double a = fast->Evaluate();
                const double b = slow->Evaluate();
                ASSERT_TRUE(SameValue(a, b))
                    << text << " growth " << growth << " level " << exponent << ": " << a << " vs " << b;
            }
        }
        byAddress.values["growth"] = kNaN;
        byAddress.values["level"] = 0;
        EXPECT_TRUE(std::isnan(fast->Evaluate())) << text << " at (NaN, 0)";
        byAddress.values["growth"] = 1;
        byAddress.values["level"] = kNaN;
        EXPECT_TRUE(std::isnan(fast->Evaluate())) << text << " at (1, NaN)";
    }
}

TEST(FormulaKernelTest, ShapesWithoutAKernelStillEvaluate) {
    // A function of the game's own: no kernel.
    auto equation = CorvaneEquation::Create("twice(level) + base");
    equation->RegisterFunction("twice", CorvaneFunction([](double x) { return 2 * x; }));
    ValuesContext values({"level", "base"}, true);
    values.values = {{"level", 4}, {"base", 1}};
    equation->AddGlobalVariableContext(&values);
    EXPECT_EQ(equation->Evaluate(), 9);
    EXPECT_EQ(equation->Evaluate(), 9);
    EXPECT_FALSE(equation->compiledProgram()->hasKernel());
}

// An armed kernel, then a change: the next evaluation sees it.
class FormulaKernelChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        equation = CorvaneEquation::Create("floor(base * growth ^ level)");
        equation->RegisterCommonFunctions();
        first.values = {{"base", 10}, {"growth", 2}, {"level", 3}};
        second.values = {{"base", 1}, {"growth", 3}, {"level", 2}};
        equation->AddGlobalVariableContext(&first);
        ASSERT_EQ(equation->Evaluate(), 80);
        ASSERT_EQ(equation->Evaluate(), 80);
        ASSERT_TRUE(equation->compiledProgram()->hasKernel());
    }
    std::shared_ptr<CorvaneEquation> equation;
    ValuesContext first{{"base", "growth", "level"}, true};
    ValuesContext second{{"base", "growth", "level"}, true};
};

TEST_F(FormulaKernelChangeTest, ValuesAreReadAtEveryEvaluation) {
    first.values["level"] = 4;
    EXPECT_EQ(equation->Evaluate(), 160);
    first.values["base"] = 0.5;
    EXPECT_EQ(equation->Evaluate(), 8);
}

TEST_F(FormulaKernelChangeTest, AnotherContextIsSeen) {
    equation->RemoveGlobalVariableContext(&first);
    equation->AddGlobalVariableContext(&second);
    EXPECT_EQ(equation->Evaluate(), 9);
    EXPECT_EQ(equation->Evaluate(), 9);
}

TEST_F(FormulaKernelChangeTest, AContextWithoutAddressesIsAskedByName) {
    ValuesContext byName({"base", "growth", "level"}, false);
    byName.values = {{"base", 2}, {"growth", 2}, {"level", 2}};
    equation->RemoveGlobalVariableContext(&first);
    equation->AddGlobalVariableContext(&byName);
    EXPECT_EQ(equation->Evaluate(), 8);
    byName.values["level"] = 3;
    EXPECT_EQ(equation->Evaluate(), 16);
}

TEST_F(FormulaKernelChangeTest, AnUnregisteredNameFails) {
    equation->RemoveGlobalVariableContext(&first);
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException);
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException);
}

TEST_F(FormulaKernelChangeTest, AReplacedFunctionIsCalled) {
    int calls = 0;
    equation->RegisterFunction("floor", CorvaneFunction(1, [&calls](std::span<const double> values) {
                                   ++calls;
                                   return values[0] + 0.5;
                               }));
    EXPECT_EQ(equation->Evaluate(), 80.5);
    EXPECT_EQ(equation->Evaluate(), 80.5);
    EXPECT_EQ(calls, 2);
    // And the built-in again.
    equation->RegisterFunction("floor", CorvaneFunction(&CommonFunctions::Floor));
    first.values["base"] = 10.3;
    EXPECT_EQ(equation->Evaluate(), 82);
    EXPECT_EQ(equation->Evaluate(), 82);
    EXPECT_EQ(calls, 2);
}

TEST_F(FormulaKernelChangeTest, ANewTextIsCompiled) {
    equation->SetCurrentEquationSource("base + level");
    EXPECT_EQ(equation->Evaluate(), 13);
    EXPECT_EQ(equation->Evaluate(), 13);
    equation->SetCurrentEquationSource("base - level");
    EXPECT_EQ(equation->Evaluate(), 7);
}

// Contexts given to the call: registered for each evaluation, so the kernel is
// armed again for each (through the program), and reads the call's values.
TEST(FormulaKernelCallTest, CallContextsAreRead) {
    auto equation = CorvaneEquation::Create("base * growth ^ level");
    ValuesContext global({"base", "growth"}, true);
    global.values = {{"base", 3}, {"growth", 2}};
    ValuesContext call({"level"}, true);
    equation->AddGlobalVariableContext(&global);
    ICorvaneEquationContext* contexts[] = {&call};
    for (int level = 0; level < 5; ++level) {
        call.values["level"] = level;
        EXPECT_EQ(equation->Evaluate(contexts), 3 * std::pow(2.0, level));
    }
    EXPECT_TRUE(equation->compiledProgram()->hasKernel());
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException);
}

}  // namespace

}  // namespace formula_kernel_test
