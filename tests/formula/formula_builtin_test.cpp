#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"

namespace formula_builtin_test {

using namespace Moorfield::Frameworks::Corvane;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two names, read from where the test keeps their values.
class PairContext final : public ICorvaneEquationContext {
public:
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    double Resolve(const std::string& name) override { return *VariableAddress(name); }
    double Resolve(const std::string&, const std::string&) override { return 0; }
    const double* VariableAddress(const std::string& name) override { return name == "x" ? &x : &y; }
    double x = 0;
    double y = 0;

private:
    std::vector<std::string> names_{"x", "y"};
};

double FromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The very same bits, NaNs included (sign and payload).
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The library's own function may hand a signalling NaN back as it came, where
// the rounding instruction quiets it: any NaN will do there.
bool LikeTheLibrary(double value, double library, double input) {
    uint64_t bits;
    std::memcpy(&bits, &input, sizeof bits);
    const bool signalling = std::isnan(input) && (bits & (uint64_t{1} << 51)) == 0;
    return signalling ? std::isnan(value) && std::isnan(library) : SameBits(value, library);
}

std::vector<double> EdgeValues() {
    return {0.0,
            -0.0,
            0.5,
            -0.5,
            1.0,
            -1.0,
            2.5,
            -2.5,
            0.49999999999999994,
            -0.49999999999999994,
            2.718281828459045,
            4503599627370495.5,
            -4503599627370495.5,
            9007199254740993.0,
            1e300,
            -1e300,
            std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::min(),
            -std::numeric_limits<double>::min(),
            std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::denorm_min(),
            kInf,
            -kInf,
            kNaN,
            -kNaN,
            FromBits(0x7ff8000000000123u),   // a quiet NaN with a payload
            FromBits(0xfff0000000000001u)};  // a negative signalling NaN
}

// The edge values and some arbitrary bit patterns: every sign, exponent and
// fraction.
std::vector<double> Values() {
    std::vector<double> values = EdgeValues();
    uint64_t state = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        values.push_back(FromBits(state ^ (state >> 29)));
        values.push_back(static_cast<double>(static_cast<int64_t>(state >> 20)) / 1024.0);
    }
    return values;
}

// What the language gives for min and max, stated on its own: NaN when either
// is NaN, and +0 above -0.
double ReferenceMin(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return kNaN;
    if (a == b)
        return std::signbit(a) ? a : b;
    return a < b ? a : b;
}
double ReferenceMax(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return kNaN;
    if (a == b)
        return std::signbit(a) ? b : a;
    return a > b ? a : b;
}

std::shared_ptr<CorvaneEquation> Equation(const std::string& text, PairContext& names) {
    auto equation = CorvaneEquation::Create(text);
    equation->RegisterCommonFunctions();
    equation->AddGlobalVariableContext(&names);
    return equation;
}

}  // namespace

// Each built-in function runs as an instruction of its own; on every value it
// gives the bits of the registered function (the tree calls that one) and of
// the library's function or the language's rule.
TEST(FormulaBuiltinTest, EachBuiltInGivesTheFunctionsBits) {
    struct Unary {
        const char* name;
        double (*reference)(double);
    };
    const Unary unaries[] = {
        {"floor", [](double v) { return std::floor(v); }},
        {"ceil", [](double v) { return std::ceil(v); }},
        {"log", [](double v) { return std::log(v); }},
    };
    PairContext names;
    const std::vector<double> values = Values();
    for (const Unary& f : unaries) {
        auto equation = Equation(std::string(f.name) + "(x)", names);
        for (const double x : values) {
            names.x = x;
            const double value = equation->Evaluate();
            const double called = equation->compiledEquation()->Resolve(*equation);
            ASSERT_TRUE(SameBits(value, called)) << f.name << "(" << x << "): " << value << " vs " << called;
            ASSERT_TRUE(LikeTheLibrary(value, f.reference(x), x)) << f.name << "(" << x << ")";
        }
        EXPECT_EQ(equation->compiledProgram()->builtInCalls(), 1u) << f.name;
    }

    struct Binary {
        const char* name;
        double (*reference)(double, double);
    };
    const Binary binaries[] = {{"min", ReferenceMin}, {"max", ReferenceMax}};
    const std::vector<double> edges = EdgeValues();
    for (const Binary& f : binaries) {
        auto equation = Equation(std::string(f.name) + "(x, y)", names);
        const auto check = [&](double x, double y) {
            names.x = x;
            names.y = y;
            const double value = equation->Evaluate();
            const double called = equation->compiledEquation()->Resolve(*equation);
            EXPECT_TRUE(SameBits(value, called)) << f.name << "(" << x << ", " << y << ")";
            EXPECT_TRUE(SameBits(value, f.reference(x, y))) << f.name << "(" << x << ", " << y << ")";
        };
        for (const double x : edges) {
            for (const double y : edges)
                check(x, y);
        }
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            check(values[i], values[i + 1]);
        EXPECT_EQ(equation->compiledProgram()->builtInCalls(), 1u) << f.name;
    }
}

// What a name holds decides, not the name: a function registered under a
// built-in's name is called (or refused for its argument count), a built-in
// under another name runs in place, and registering the built-ins again brings
// them back.
TEST(FormulaBuiltinTest, WhatTheNameHoldsIsRun) {
    struct Case {
        const char* text;
        const char* name;
        CorvaneFunction replacement;
        double value;  // with x = 2.5, y = 4; NaN for a count the function refuses
        double builtIn;
        size_t builtInCalls;
    };
    const Case cases[] = {
        {"log(x)", "log", CorvaneFunction(+[](double v) { return v * 100; }), 250, std::log(2.5), 0},
        {"floor(x)", "floor", CorvaneFunction(1, [](std::span<const double> v) { return v[0] + 1; }), 3.5, 2,
         0},
        {"ceil(x)", "ceil", CorvaneFunction(&CommonFunctions::Floor), 2, 3, 1},
        {"min(x, y)", "min", CorvaneFunction(+[](double a, double b) { return a + b; }), 6.5, 2.5, 0},
        {"max(x, y)", "max", CorvaneFunction(&CommonFunctions::Min), 2.5, 4, 1},
        {"max(x, y)", "max", CorvaneFunction(&CommonFunctions::Log), kNaN, 4, 0},
        {"floor(x)", "floor", CorvaneFunction(&CommonFunctions::Max), kNaN, 2, 0},
        {"log(x) + ceil(x)", "log", CorvaneFunction(&CommonFunctions::Ceil), 6, std::log(2.5) + 3, 2},
    };
    for (const Case& c : cases) {
        PairContext names;
        names.x = 2.5;
        names.y = 4;
        auto equation = Equation(c.text, names);
        EXPECT_EQ(equation->Evaluate(), c.builtIn) << c.text;
        equation->RegisterFunction(c.name, c.replacement);
        if (std::isnan(c.value)) {
            EXPECT_THROW(equation->Evaluate(), TargetParameterCountException) << c.text;
        } else {
            EXPECT_EQ(equation->Evaluate(), c.value) << c.text;
            EXPECT_EQ(equation->compiledProgram()->builtInCalls(), c.builtInCalls) << c.text;
        }
        equation->RegisterCommonFunctions();
        EXPECT_EQ(equation->Evaluate(), c.builtIn) << c.text << ", registered again";
        // A replacement registered before the first run is seen by it too.
        auto fresh = CorvaneEquation::Create(c.text);
        fresh->AddGlobalVariableContext(&names);
        fresh->RegisterCommonFunctions();
        fresh->RegisterFunction(c.name, c.replacement);
        if (std::isnan(c.value)) {
            EXPECT_THROW(fresh->Evaluate(), TargetParameterCountException) << c.text;
        } else {
            EXPECT_EQ(fresh->Evaluate(), c.value) << c.text << ", replaced first";
        }
    }
    // The count is still refused for a built-in called with the wrong number.
    PairContext names;
    for (const char* text : {"floor(x, y)", "log(x, y)", "min(x)", "max(x)"})
        EXPECT_THROW(Equation(text, names)->Evaluate(), TargetParameterCountException) << text;
}

// A function or a context may register functions while the formula runs: the
// calls after it run what the names hold then, built-in or not.
TEST(FormulaBuiltinTest, RegistrationsDuringTheRunReachTheNextCall) {
    const double logOf = std::log(2.5);
    struct Case {
        const char* text;
        bool replaceLog;  // f (or the context, for z) replaces log; else it brings the built-ins back
        double value;     // with x = 2.5, z = 4, f(...) = 0; the replacement gives 1000
    };
    const Case cases[] = {
        {"log(x) + f(x) + log(x)", true, logOf + 1000},
        {"log(x) + f(x) + log(x)", false, 1000 + logOf},
        {"min(log(x), 5) + f(0) + min(log(x), 5)", true, logOf + 1005},
        {"log(x) + z + log(x)", true, logOf + 4 + 1000},
        {"log(x) + z + log(x)", false, 1000 + 4 + logOf},
    };
    for (const Case& c : cases) {
        PairContext values;
        values.x = 2.5;
        // z read by name, through its context, so that reading it is a call out.
        class NameOnly final : public ICorvaneEquationContext {
        public:
            std::span<const std::string> variableIdentifiers() const override { return names_; }
            std::span<const std::string> objectIdentifiers() const override { return {}; }
            double Resolve(const std::string&) override {
                onRead();
                return 4;
            }
            double Resolve(const std::string&, const std::string&) override { return 0; }
            std::function<void()> onRead;

        private:
            std::vector<std::string> names_{"z"};
        } z;
        auto equation = CorvaneEquation::Create(c.text);
        equation->AddGlobalVariableContext(&values);
        equation->AddGlobalVariableContext(&z);
        CorvaneEquation* e = equation.get();
        const auto change = [e, replaceLog = c.replaceLog] {
            if (replaceLog) {
                e->RegisterFunction("log", CorvaneFunction(+[](double) { return 1000.0; }));
                e->RegisterFunction("min", CorvaneFunction(+[](double a, double b) { return a + b; }));
            } else {
                e->RegisterCommonFunctions();
            }
        };
        z.onRead = change;
        equation->RegisterFunction("f", CorvaneFunction(1, [change](std::span<const double>) {
                                       change();
                                       return 0.0;
                                   }));
        const auto start = [&] {
            if (c.replaceLog) {
                e->RegisterCommonFunctions();
            } else {
                e->RegisterFunction("log", CorvaneFunction(+[](double) { return 1000.0; }));
            }
        };
        start();
        EXPECT_DOUBLE_EQ(equation->Evaluate(), c.value) << c.text;
        // Again, now that the program has found its functions and dropped the checks.
        start();
        EXPECT_DOUBLE_EQ(equation->Evaluate(), c.value) << c.text << ", again";
    }
}

}  // namespace formula_builtin_test
