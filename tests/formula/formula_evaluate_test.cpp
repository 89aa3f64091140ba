/*
 * Exercises the formula evaluator end to end: a text becomes a CorvaneEquation, contexts supply
 * the values behind its names, registered functions answer its calls, and the result is compared
 * with a worked value or with the syntax tree resolved directly. The contexts defined here differ
 * in how they answer, by name or by address, so tests can count reads, change values between runs,
 * throw from inside a read or evaluate the same equation again from within one. Later tests change
 * registrations, texts and functions between or during runs and check that the next read sees the
 * change. Contexts are registered as raw pointers to locals, so a context has to outlive its use
 * by the equation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"
#include "formula/FormulaTesting.h"

namespace formula_evaluate_test {

using namespace Moorfield::Frameworks::Corvane;
using FormulaTesting::SameValue;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal to itself, so results that may be NaN go through SameValue; EXPECT_EQ would
// fail on a correct one.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Answers its names through Resolve only (no value addresses), counting the
// calls; values may change between evaluations. Optionally also an object.
class CountingContext : public ICorvaneEquationContext {
public:
    // The announced names are collected once, here. A key added to values later could be resolved
    // but would not be listed by variableIdentifiers.
    CountingContext(std::map<std::string, double> values, std::vector<std::string> objects = {})
        : values(std::move(values)), objects_(std::move(objects)) {
        // The this-> is needed: the parameter of the same name hides the member and has already
        // been moved from.
        for (const auto& [name, value] : this->values)
            names_.push_back(name);
    }
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return objects_; }
    // Counts before anything can throw, so failed reads are counted too. A set onResolve takes
    // over completely and the map is not consulted.
    double Resolve(const std::string& name) override {
        ++resolves;
        if (onResolve)
            return onResolve(name);
        const auto found = values.find(name);
        // This is the exception type an equation turns into its undefined-name error; another type
        // would reach the caller unchanged.
        if (found == values.end())
            throw Engine::KeyNotFoundException(name);
        return found->second;
    }
    // Object variables sit in the same map under a joined key: object shop and name level are
    // looked up as "shop.level". onResolve has no part in this overload.
    double Resolve(const std::string& object, const std::string& name) override {
        ++resolves;
        const auto found = values.find(object + "." + name);
        if (found == values.end())
            throw Engine::KeyNotFoundException(name);
        return found->second;
    }

    std::map<std::string, double> values;
    // Lets a test throw from inside a read or start a nested evaluation there. Setting it back to
    // nullptr brings the map's answers back.
    std::function<double(const std::string&)> onResolve;
    // Runs up over the life of the context; a test that wants the count of a single run has to
    // zero it first.
    int resolves = 0;

private:
    // The identifier spans point into these two vectors, which stay unchanged after construction.
    std::vector<std::string> names_;
    std::vector<std::string> objects_;
};

// A context that is also an engine object, so the duplicate logs point at it.
class NodeContext final : public Engine::Object, public ICorvaneEquationContext {
public:
    explicit NodeContext(std::string name) : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    // Gives 7 whatever is asked, so "level * 2" is 14 when this context answers.
    double Resolve(const std::string&) override { return 7; }
    double Resolve(const std::string&, const std::string&) override { return 7; }

private:
    std::string name_;
    std::vector<std::string> names_{"level"};
};

// Builds an equation with the common functions registered. Tests that need a function to be
// absent, or only their own ones, call CorvaneEquation::Create directly. A text that does not
// parse still yields an equation; the failure shows when it is evaluated.
std::shared_ptr<CorvaneEquation> Equation(const std::string& text) {
    auto equation = CorvaneEquation::Create(text);
    equation->RegisterCommonFunctions();
    return equation;
}

// E is named by the caller and F is deduced. Just E and types derived from it are caught, so a
// wrong exception type escapes and fails the test, while a missing one returns a text that no
// expected message equals.
template <class E, class F>
std::string ThrownText(F&& f) {
    try {
        f();
    } catch (const E& e) {
        // Returned as a string copy, since the exception object is gone once the handler ends.
        return e.what();
    }
    return "nothing thrown";
}

}  // namespace

// Every value through the compiled program and, as a check on the compiler,
// through the tree itself: the two agree bit for bit.
TEST(FormulaEvaluateTest, ValuesOfEachKindWithNaNAndInfinity) {
    struct Case {
        const char* text;
        double value;
    };
    // Some rows differ from C++ habits. "-2^2" is -(2^2) = -4, and "2^-1^2" is 2^(-(1^2)) = 0.5,
    // not 0.25. In "1==1 || 1==2 && 1==2" the || is grouped first, (1 || 0) && 0 = 0, where C++
    // would give 1. "x < = 2" with a space inside is not the <= operator: it gives 0 where "x<=2"
    // gives 1. A NaN operand makes a power NaN, although std::pow returns 1 for both pow(NaN, 0)
    // and pow(1, NaN).
    const Case cases[] = {
        {"1+2*3", 7},
        {"2^3^2", 512},
        {"-2^2", -4},
        {"2^-1", 0.5},
        {"2^-1^2", 0.5},
        {"10-4-3", 3},
        {"-x*y", -10},
        {"x<y && y<x || 1==1", 1},
        {"1==1 || 1==2 && 1==2", 0},
        {"!x>1 && y<2", 0},
        {"max(x > 1, 0)", 1},
        {"12.", 12},
        {"x < = 2", 0},
        {"8/2/2", 2},
        {"x/y", 0.4},
        {"y-x-x", 1},
        {"y^x", 25},
        {"x^y^0.5", std::pow(2.0, std::pow(5.0, 0.5))},
        {"-0", -0.0},
        {"-x+x", 0.0},
        {"0*-1", -0.0},
        {"x<y", 1},
        {"x<=2", 1},
        {"x==2", 1},
        {"x!=2", 0},
        {"x>=y", 0},
        {"x>2", 0},
        {"!(x==2)", 0},
        {"!(x==3)", 1},
        {"$shop.level * x", 6},
        // Division by zero and NaN.
        {"1/0", kInf},
        {"-1/0", -kInf},
        {"x/0", kInf},
        {"0/0", kNaN},
        {"0/0 == 0/0", 0},
        {"0/0 != 0/0", 1},
        {"0/0 < 1", 0},
        {"0/0 <= 1", 0},
        {"0/0 >= 1", 0},
        {"0/0 > 1", 0},
        {"0/0 != 1", 1},
        {"!(0/0 > 1)", 1},
        {"(0/0)^0", kNaN},
        {"1^(0/0)", kNaN},
        {"(x-2)^0", 1},
        {"1/0 - 1/0", kNaN},
        {"(1/0) * 0", kNaN},
        // Built-ins.
        {"floor(-2.5)", -3},
        {"ceil(-2.5)", -2},
        {"floor(y/x)", 2},
        {"ceil(y/x)", 3},
        {"min(x, y)", 2},
        {"max(x, y)", 5},
        {"min(0/0, 1)", kNaN},
        {"max(1, 0/0)", kNaN},
        {"min(1/0, -1/0)", -kInf},
        {"max(-0, 0)", 0.0},
        {"min(0, -0)", -0.0},
        {"log(1)", 0},
        {"log(0)", -kInf},
        {"log(-1)", kNaN},
        {"log(1/0)", kInf},
        // Short-circuit: the side not needed is not evaluated (missing is unknown).
        {"1==2 && missing > 0", 0},
        {"1==1 || missing > 0", 1},
        {"x==3 && missing > 0", 0},
        {"x==2 || missing > 0", 1},
        {"1==1 && x==2", 1},
        {"1==2 || x==2", 1},
        {"max(1==1 || missing > 0, 0)", 1},
    };
    // Neither context knows a name "missing", so a row using it throws as soon as the side that
    // should be skipped gets evaluated.
    CountingContext shop({{"shop.level", 3}}, {"shop"});
    SimpleCorvaneEquationContext values{{"x", 2.0}, {"y", 5.0}};
    for (const Case& c : cases) {
        auto equation = Equation(c.text);
        equation->AddGlobalVariableContext(&values);
        equation->AddGlobalVariableContext(&shop);
        const double value = equation->Evaluate();
        EXPECT_TRUE(SameValue(value, c.value)) << c.text << " gave " << value;
        // The tree is resolved against the same equation, hence with the same contexts and
        // functions, so a difference can come only from the way the formula was run.
        EXPECT_TRUE(SameValue(equation->compiledEquation()->Resolve(*equation), value)) << c.text;
        // A repeat run shows state left behind by the first, such as a value remembered wrongly.
        EXPECT_TRUE(SameValue(equation->Evaluate(), value)) << c.text << " a second time";
    }
}

TEST(FormulaEvaluateTest, ConstantsFoldButCallsDoNot) {
    struct Case {
        const char* text;
        bool constant;
    };
    // "1==2 && missing > 0" is constant because its left side already decides it, while "1==1 && x
    // > 0" still depends on x. "x*0" must not fold to 0: with x infinite or NaN the product is
    // NaN. "floor(2.5)" stays a call because the function can be replaced or be absent.
    const Case cases[] = {
        {"2^10", true}, {"-(1+2)*3", true}, {"!(1>2) && 2>1", true}, {"1==2 && missing > 0", true},
        {"0/0", true},  {"x*0", false},     {"floor(2.5)", false},   {"1==1 && x > 0", false},
    };
    for (const Case& c : cases) {
        auto equation = Equation(c.text);
        // Compiles without running, so texts that read x can be examined with no context
        // registered.
        equation->Recompile();
        ASSERT_NE(equation->compiledProgram(), nullptr) << c.text;
        EXPECT_EQ(equation->compiledProgram()->isConstant(), c.constant) << c.text;
    }
    // A call of a function the equation lacks fails even with constant arguments.
    auto equation = CorvaneEquation::Create("floor(2.5)");
    EXPECT_THROW(equation->Evaluate(), Engine::KeyNotFoundException);
    // Registering the functions is enough to make the same equation work; its text is not set
    // again.
    equation->RegisterCommonFunctions();
    EXPECT_EQ(equation->Evaluate(), 2);
}

// Trees no text produces: operators outside their enumerations, NaN as a
// logical operand. The program agrees with the tree.
TEST(FormulaEvaluateTest, HandBuiltTrees) {
    using namespace SyntaxTree;
    // Its own text plays no part. The equation only supplies the context through which the
    // hand-built nodes read v.
    auto equation = Equation("0");
    CountingContext values({{"v", 3}});
    equation->AddGlobalVariableContext(&values);
    ExpressionTree tree;
    const Expression* nan = Constant::Create(tree, kNaN);
    const Expression* v = VariableReference::Create(tree, "v");
    const Expression* zero = Constant::Create(tree, 0);
    struct Case {
        const Expression* node;
        double value;
        int resolves;  // of v
    };
    // An unknown arithmetic or comparison operator still reads both operands, two reads of v, and
    // then gives NaN; an unknown logical one reads neither. NaN counts as true: "nan And v" has to
    // go on and read v once, "nan Or v" is decided without reading it, and Negate of NaN is 0.
    const Case cases[] = {
        {ArithmeticExpression::Create(tree, v, static_cast<ArithmeticOperator>(9), v), kNaN, 2},
        {ComparisonExpression::Create(tree, v, static_cast<ComparisonOperator>(-1), v), kNaN, 2},
        {BooleanExpression::Create(tree, v, static_cast<BooleanOperator>(5), v), kNaN, 0},
        {ArithmeticExpression::Create(tree, nan, static_cast<ArithmeticOperator>(9), zero), kNaN, 0},
        {BooleanExpression::Create(tree, nan, BooleanOperator::And, v), 1, 1},
        {BooleanExpression::Create(tree, v, BooleanOperator::And, nan), 1, 1},
        {BooleanExpression::Create(tree, nan, BooleanOperator::Or, v), 1, 0},
        {BooleanExpression::Create(tree, zero, BooleanOperator::Or, nan), 1, 0},
        {Negate::Create(tree, nan), 0, 0},
        {Negate::Create(tree, v), 0, 1},
        {Negative::Create(tree, v), -3, 1},
    };
    for (const Case& c : cases) {
        // Zeroed before each of the two runs, so the tree and the program are each held to the
        // same number of reads, not merely to the same value.
        values.resolves = 0;
        EXPECT_TRUE(SameValue(c.node->Resolve(*equation), c.value));
        EXPECT_EQ(values.resolves, c.resolves);
        values.resolves = 0;
        auto program = CorvaneProgram::Compile(*equation, *c.node);
        EXPECT_TRUE(SameValue(program->Run(*equation), c.value));
        EXPECT_EQ(values.resolves, c.resolves);
    }
}

TEST(FormulaEvaluateTest, FunctionsAreFoundFirstAndCheckedForArguments) {
    // The read counter shows how far a failing evaluation got before it threw.
    CountingContext counted({{"n", 4}});
    auto equation = CorvaneEquation::Create("nofunc(n)");
    equation->AddGlobalVariableContext(&counted);
    EXPECT_EQ(ThrownText<Engine::KeyNotFoundException>([&] { equation->Evaluate(); }),
              "The given key 'nofunc' was not present in the dictionary.");
    EXPECT_EQ(counted.resolves, 0) << "arguments of an unknown function are not evaluated";

    // min takes two arguments and gets one. The counter still stands at 0 from the unknown
    // function above, so the 1 expected below is the read of n made before the count was refused.
    equation->SetCurrentEquationSource("min(n)");
    equation->RegisterCommonFunctions();
    EXPECT_EQ(ThrownText<TargetParameterCountException>([&] { equation->Evaluate(); }),
              "Parameter count mismatch.");
    EXPECT_EQ(counted.resolves, 1) << "the count is checked once the arguments are in";

    // A replacement is seen by the next evaluation; general functions take any count.
    equation->SetCurrentEquationSource("twice(n) + sum3(1, 2, n)");
    // The unary plus turns the lambda into a plain function pointer, whose type carries the
    // argument count. The general form on the next statement takes its count as a number instead.
    equation->RegisterFunction("twice", CorvaneFunction(+[](double a) { return 2 * a; }));
    equation->RegisterFunction(
        "sum3", CorvaneFunction(3, [](std::span<const double> v) { return v[0] + v[1] + v[2]; }));
    // With n = 4 this is 2*4 + (1+2+4) = 15. After twice is replaced by a tripling function it is
    // 3*4 + 7 = 19, with no new text set.
    EXPECT_EQ(equation->Evaluate(), 15);
    equation->RegisterFunction("twice", CorvaneFunction(+[](double a) { return 3 * a; }));
    EXPECT_EQ(equation->Evaluate(), 19);
    EXPECT_THROW(equation->GetFunction("thrice"), Engine::KeyNotFoundException);
}

TEST(FormulaEvaluateTest, ExceptionTexts) {
    auto variable = Equation("lvl * lvl2");
    // The message marks the name wherever its letters occur in the text, not only where it stands
    // as a whole name: inside lvl2 it becomes |lvl|2.
    EXPECT_EQ(ThrownText<UndefinedVariableException>([&] { variable->Evaluate(); }),
              "[UndefinedVariableException: lvl (|lvl| * |lvl|2)]");
    // ThrownText keeps only the message, so the evaluation is repeated here to look at the
    // exception's fields.
    try {
        variable->Evaluate();
    } catch (const UndefinedVariableException& e) {
        EXPECT_EQ(e.variableName, "lvl");
        EXPECT_EQ(e.evaluatingEquation, variable.get());
    }

    // No context is registered yet, so the object itself is unknown. The message is the same as
    // for a known object that lacks the variable.
    auto object = Equation("$shop.level * 2");
    EXPECT_EQ(ThrownText<UndefinedObjectException>([&] { object->Evaluate(); }),
              "[UndefinedObjectException: $shop.level * 2 (shop, level)]");
    // The object is known but not that variable of it.
    CountingContext shop({{"shop.size", 1}}, {"shop"});
    object->AddGlobalVariableContext(&shop);
    EXPECT_EQ(ThrownText<UndefinedObjectException>([&] { object->Evaluate(); }),
              "[UndefinedObjectException: $shop.level * 2 (shop, level)]");

    // A context's key-not-found becomes the undefined-name error; other errors pass.
    CountingContext failing({{"a", 1}});
    failing.onResolve = [](const std::string& name) -> double {
        if (name == "a")
            throw Engine::KeyNotFoundException("a");
        throw std::runtime_error("broken");
    };
    auto equation = Equation("a");
    equation->AddGlobalVariableContext(&failing);
    EXPECT_EQ(ThrownText<UndefinedVariableException>([&] { equation->Evaluate(); }),
              "[UndefinedVariableException: a (|a|)]");
    // The context stays registered after the failed evaluation, so changing its behaviour is
    // enough for the next case.
    failing.onResolve = [](const std::string&) -> double { throw std::runtime_error("broken"); };
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { equation->Evaluate(); }), "broken");

    // A plain-values context answers no objects.
    SimpleCorvaneEquationContext plain{{"a", 1.0}};
    auto objectOfPlain = Equation("$a.b");
    objectOfPlain->AddGlobalVariableContext(&plain);
    // The context's own error comes through here, since only a key-not-found is turned into the
    // undefined-object error.
    EXPECT_THROW(objectOfPlain->Evaluate(), Engine::NotImplementedException);
}

TEST(FormulaEvaluateTest, NeverParsedAndLaterUnparsableTexts) {
    // No text of this equation has ever parsed, so there is no tree to fall back on, and both
    // evaluating and listing references end in a null reference.
    auto equation = Equation("1 +");
    EXPECT_THROW(equation->Evaluate(), Engine::NullReferenceException);
    EXPECT_FALSE(equation->isCompiled());
    EXPECT_THROW(equation->variableReferences(), Engine::NullReferenceException);

    equation->SetCurrentEquationSource("2 * 3");
    EXPECT_EQ(equation->Evaluate(), 6);
    EXPECT_TRUE(equation->isCompiled());
    // The failed text becomes the current source but not the compiled one. Evaluate goes on
    // answering from the tree of "2 * 3", and isCompiled stays false even after that evaluation.
    equation->SetCurrentEquationSource("2 *");
    EXPECT_FALSE(equation->isCompiled());
    EXPECT_EQ(equation->Evaluate(), 6) << "the earlier tree stays";
    EXPECT_EQ(equation->compiledEquationSource(), "2 * 3");
    EXPECT_FALSE(equation->isCompiled());
    // Going back to the text the tree came from makes the equation current again, with no
    // evaluation in between.
    equation->SetCurrentEquationSource("2 * 3");
    EXPECT_TRUE(equation->isCompiled());
    EXPECT_TRUE(Equation("0/0")->EvaluateAsCondition()) << "NaN counts as true";
    EXPECT_FALSE(Equation("1 > 2")->EvaluateAsCondition());
}

TEST(FormulaEvaluateTest, PerCallContext) {
    auto equation = Equation("floor(level / 2)");
    SimpleCorvaneEquationContext call{{"level", 5.0}};
    // floor(5 / 2) is 2. The context is registered for the length of this call and has left the
    // list on the next line.
    EXPECT_EQ(equation->Evaluate({&call}), 2);
    EXPECT_TRUE(equation->variableContexts().empty());
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException) << "the call's names leave with it";
    // A different object supplies the same name, so the value must come from it: floor(9 / 2) = 4,
    // where anything kept from the first call would give 2.
    SimpleCorvaneEquationContext other{{"level", 9.0}};
    EXPECT_EQ(equation->Evaluate({&other}), 4);
}

TEST(FormulaEvaluateTest, RegistrationChangesAreSeenByTheNextEvaluation) {
    auto equation = Equation("x + 1");
    SimpleCorvaneEquationContext a{{"x", 1.0}};
    SimpleCorvaneEquationContext b{{"x", 10.0}};
    CountingContext c({{"x", 100}});
    // Has to exist before the first registration, as the total at the end covers the whole test.
    Engine::Testing::LogCapture logs;
    equation->AddGlobalVariableContext(&a);
    EXPECT_EQ(equation->Evaluate(), 2);
    equation->AddGlobalVariableContext(&b);
    EXPECT_EQ(equation->Evaluate(), 11) << "the last registered wins";
    equation->AddGlobalVariableContext(&c);
    EXPECT_EQ(equation->Evaluate(), 101);
    c.values["x"] = 200;
    EXPECT_EQ(equation->Evaluate(), 201) << "a context asked by name is asked every time";
    // x had passed from a to b to c. Removing c frees the name and does not hand it back to b,
    // although b is still in the list of contexts.
    equation->RemoveGlobalVariableContext(&c);
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException)
        << "removal drops the name, whoever held it";
    // The name is free at this point, so adding a a second time takes x without a duplicate being
    // logged.
    equation->AddGlobalVariableContext(&a);
    EXPECT_EQ(equation->Evaluate(), 2);
    // Works on the one name and leaves the context itself registered, which is why a and b both
    // remain in the list checked below.
    equation->handleContextOnRemoveVariable(&a, "x");
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException);
    equation->handleContextOnAddVariable(&b, "x");
    EXPECT_EQ(equation->Evaluate(), 11);
    // Unlike AddGlobalVariableContext, which logs a duplicate and lets the newcomer win, this
    // handler refuses a name that is already held.
    EXPECT_THROW(equation->handleContextOnAddVariable(&a, "x"), Engine::ArgumentException);
    // The list keeps order and repeats: a, b and c were added, c was removed, then a was added
    // again. The handlers did not touch it.
    EXPECT_EQ(equation->variableContexts(), (std::vector<ICorvaneEquationContext*>{&a, &b, &a}));
    // Each duplicate logs two errors, one per context involved: b over a, then c over b.
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 4u) << "two duplicate registrations";
}

TEST(FormulaEvaluateTest, DuplicateNamesAreLogged) {
    NodeContext global("Economy");
    auto equation = Equation("level * 2");
    equation->AddGlobalVariableContext(&global);
    EXPECT_EQ(equation->Evaluate(), 14);

    SimpleCorvaneEquationContext call{{"level", 5.0}};
    // Started after the first evaluation, so only the clash caused by the call's context is
    // recorded.
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(equation->Evaluate({&call}), 10) << "the call's context answers";
    const auto errors = logs.entries(Engine::LogType::Error);
    // An ASSERT, because the entries are indexed right after. The first one points at the earlier
    // holder of the name, the second at the newcomer.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "Variable level is defined in two places - click for object A.");
    EXPECT_EQ(errors[0].context, &global);
    EXPECT_EQ(errors[1].message, "Variable level is defined in two places - click for object B.");
    EXPECT_EQ(errors[1].context, nullptr) << "a plain context is not attached";
    // The call's context had taken over the name level, and on leaving it dropped that name
    // without restoring the global holder.
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException) << "the global entry went with the call";

    // These contexts have no variables and announce only an object, so the two messages that
    // follow are about objects alone.
    CountingContext first({}, {"shop"});
    CountingContext second({}, {"shop"});
    logs.Clear();
    equation->AddGlobalVariableContext(&first);
    equation->AddGlobalVariableContext(&second);
    const auto objectErrors = logs.entries(Engine::LogType::Error);
    ASSERT_EQ(objectErrors.size(), 2u);
    EXPECT_EQ(objectErrors[0].message, "Object shop is defined in two places - click for object A.");
    EXPECT_EQ(objectErrors[1].message, "Object shop is defined in two places - click for object B.");
    // Objects follow the same rule as variables: the last one registered answers.
    EXPECT_EQ(equation->ContextFor("shop"), &second);
}

// A context of the call that evaluates the same equation again: the inner call
// sees only its own contexts (and the global ones), the outer ones come back after.
TEST(FormulaEvaluateTest, NestedEvaluationUsesTheContextStack) {
    auto equation = Equation("v + g");
    SimpleCorvaneEquationContext global{{"g", 1000.0}};
    equation->AddGlobalVariableContext(&global);
    SimpleCorvaneEquationContext inner{{"v", 10.0}};
    // The 0 is never used while onResolve is set; the entry is there so that v gets announced.
    CountingContext outer({{"v", 0}});
    std::vector<ICorvaneEquationContext*> answeringV, seenAfter;
    // Runs in the middle of the outer evaluation, when v is read. The nesting ends after one level
    // because the inner call's v is answered by inner and not by outer again.
    outer.onResolve = [&](const std::string&) {
        ICorvaneEquationContext* contexts[] = {&inner};
        const double value = equation->Evaluate(contexts);
        // Recorded inside the callback, since the outer call's registrations are gone by the time
        // its Evaluate returns.
        answeringV = {equation->ContextFor("v")};
        seenAfter = equation->variableContexts();
        return value + 1;  // 10 + 1000 + 1
    };
    // The inner run gives 10 + 1000 = 1010, the callback returns 1011, and the outer run adds g:
    // 1011 + 1000 = 2011.
    EXPECT_EQ(equation->Evaluate({&outer}), 2011);
    EXPECT_EQ(answeringV, (std::vector<ICorvaneEquationContext*>{&outer}))
        << "the outer call's context is back";
    EXPECT_EQ(seenAfter, (std::vector<ICorvaneEquationContext*>{&global, &outer}));
    EXPECT_EQ(equation->variableContexts(), (std::vector<ICorvaneEquationContext*>{&global}));
    EXPECT_EQ(equation->ContextFor("v"), nullptr);

    // An error inside leaves no context of either call registered.
    CountingContext broken({{"v", 0}});
    // The exception crosses both calls on its way out, so each of them has to undo its own
    // registrations while unwinding.
    broken.onResolve = [](const std::string&) -> double { throw std::runtime_error("inner"); };
    outer.onResolve = [&](const std::string&) -> double {
        ICorvaneEquationContext* contexts[] = {&broken};
        return equation->Evaluate(contexts);
    };
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { equation->Evaluate({&outer}); }), "inner");
    EXPECT_EQ(equation->variableContexts(), (std::vector<ICorvaneEquationContext*>{&global}));
    EXPECT_EQ(equation->ContextFor("v"), nullptr);
    equation->SetCurrentEquationSource("g + 1");
    EXPECT_EQ(equation->Evaluate(), 1001) << "and the equation goes on working";
}

TEST(FormulaEvaluateTest, ReferencesUnderMinusAndNot) {
    auto equation = Equation("max(a, -b) > 0 && !(c > 1)");
    equation->Recompile();
    // Names are found inside call arguments and beneath minus and not, and are listed in the order
    // they stand in the text.
    EXPECT_EQ(equation->variableReferences(), (std::vector<std::string>{"a", "b", "c"}));
    equation->SetCurrentEquationSource("x");
    equation->Recompile();
    EXPECT_EQ(equation->variableReferences(), (std::vector<std::string>{"x"}));
    equation->SetCurrentEquationSource("x + $o.x * x + $p.y");
    equation->Recompile();
    // Repeats are kept: the plain x occurs twice and is listed twice. The x in $o.x belongs to the
    // object and is not counted as a variable.
    EXPECT_EQ(equation->variableReferences(), (std::vector<std::string>{"x", "x"}));
    EXPECT_EQ(equation->objectReferences(), (std::vector<std::string>{"o", "p"}));
}

// A power follows its operands: a change of either operand, down to the sign
// of a zero, gives the power of the new ones. Each form of the operator
// (operands on the stack, in the instruction, or names; a constant base reads
// whole exponents from its table) is run over a sequence of values with
// repeats and compared with the tree.
TEST(FormulaEvaluateTest, PowersFollowTheirOperands) {
    // Adding 0 forces an operand to be computed first, so it reaches the operator as an
    // intermediate value and not as a name or a constant.
    const char* const texts[] = {"a ^ b",       "a ^ 3",       "2 ^ b",         "(a + 0) ^ b", "(a + 0) ^ 2",
                                 "2 ^ (b + 0)", "a ^ (b + 0)", "(a+0) ^ (b+0)", "a ^ b ^ a",   "-a ^ b"};
    // The order matters. Equal pairs in a row would expose a stale remembered result. 0.0 and -0.0
    // compare equal, yet to the power -1 they give +infinity and -infinity, so a comparison with
    // == is not enough to reuse a result. {1, NaN} is repeated because NaN does not equal itself.
    // {0.5, -1075} and {10, 308.5} go past the largest double.
    const double values[][2] = {
        {2, 3},        {2, 3},     {2, -3},    {0.0, -1},  {-0.0, -1},   {-0.0, -1},  {0.0, -1},
        {-8, 1.0 / 3}, {kNaN, 0},  {1, kNaN},  {1, kNaN},  {kInf, -0.0}, {-kInf, 3},  {-2, 0.5},
        {1.07, 37},    {1.07, 37}, {1.07, 38}, {-1, kInf}, {0.5, -1075}, {10, 308.5},
    };
    // Shared by all the texts; each round overwrites both values before evaluating, so the
    // starting zeros are not used.
    CountingContext names({{"a", 0}, {"b", 0}});
    for (const char* text : texts) {
        auto equation = Equation(text);
        equation->AddGlobalVariableContext(&names);
        for (const auto& [a, b] : values) {
            names.values["a"] = a;
            names.values["b"] = b;
            const double value = equation->Evaluate();
            EXPECT_TRUE(SameValue(value, equation->compiledEquation()->Resolve(*equation)))
                << text << " at a=" << a << " b=" << b << " gave " << value;
        }
    }
}

// One- and two-argument calls take the plain function straight; any other
// function of that name (a general one, or one of the wrong arity) goes through
// the checked call, and a replacement is seen at once.
TEST(FormulaEvaluateTest, OneAndTwoArgumentCalls) {
    SimpleCorvaneEquationContext values{{"x", 3.0}, {"y", 4.0}};
    auto equation = CorvaneEquation::Create("f(x) * 10 + g(x, y)");
    equation->AddGlobalVariableContext(&values);
    equation->RegisterFunction("f", CorvaneFunction(+[](double v) { return v + 1; }));
    equation->RegisterFunction("g", CorvaneFunction(+[](double a, double b) { return a * b; }));
    // With x = 3 and y = 4: (3+1)*10 + 3*4 = 52. After the general functions replace both it is
    // (3*2)*10 + (3-4) = 59.
    EXPECT_EQ(equation->Evaluate(), 52);

    equation->RegisterFunction("f", CorvaneFunction(1, [](std::span<const double> v) { return v[0] * 2; }));
    equation->RegisterFunction("g",
                               CorvaneFunction(2, [](std::span<const double> v) { return v[0] - v[1]; }));
    EXPECT_EQ(equation->Evaluate(), 59);

    // Each row replaces f and g together. In the first only f has the wrong count, in the second
    // only g, and in the third both, so the refusal is checked for the one-argument and the
    // two-argument call separately.
    const CorvaneFunction wrongArity[][2] = {
        {CorvaneFunction(+[](double a, double b) { return a + b; }),
         CorvaneFunction(+[](double a, double) { return a; })},
        {CorvaneFunction(+[](double v) { return v; }), CorvaneFunction(+[](double v) { return v; })},
        {CorvaneFunction(3, [](std::span<const double>) { return 0.0; }),
         CorvaneFunction(+[](double v) { return v; })},
    };
    for (const auto& [f, g] : wrongArity) {
        equation->RegisterFunction("f", f);
        equation->RegisterFunction("g", g);
        EXPECT_EQ(ThrownText<TargetParameterCountException>([&] { equation->Evaluate(); }),
                  "Parameter count mismatch.");
    }
}

// A function may change what the names mean while the formula runs: the
// names read after it see the change.
TEST(FormulaEvaluateTest, CallsThatChangeRegistrations) {
    SimpleCorvaneEquationContext first{{"x", 1.0}};
    SimpleCorvaneEquationContext second{{"x", 100.0}};
    auto equation = CorvaneEquation::Create("x + f(x) + x + g(x, 0) + x");
    // x is read before, between and after the two calls and also as their argument, so the moment
    // a change takes effect shows in the sum.
    equation->AddGlobalVariableContext(&first);
    equation->RegisterFunction("f", CorvaneFunction(+[](double v) { return v; }));
    equation->RegisterFunction("g", CorvaneFunction(+[](double v, double) { return v; }));
    EXPECT_EQ(equation->Evaluate(), 5);
    // A plain pointer for the functions to capture. A shared_ptr copied into a function that the
    // equation stores would make the equation keep itself alive.
    CorvaneEquation* e = equation.get();
    // Trace: x reads 1 and f(1) returns 1 but registers second, so the next x is 100. g(100, 0)
    // then removes second, which drops the name x altogether, and the last read throws.
    equation->RegisterFunction("f", CorvaneFunction(1, [&, e](std::span<const double> v) {
                                   e->AddGlobalVariableContext(&second);
                                   return v[0];
                               }));
    equation->RegisterFunction("g", CorvaneFunction(2, [&, e](std::span<const double> v) {
                                   e->RemoveGlobalVariableContext(&second);
                                   return v[0];
                               }));
    // Catches the duplicate errors logged when f registers second while first still holds x.
    Engine::Testing::LogCapture logs;
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException) << "g dropped x";
    // Brings the equation back to a single registration of first after the run that failed
    // halfway, so x starts at 1 again.
    equation->RemoveGlobalVariableContext(&first);
    equation->RemoveGlobalVariableContext(&second);
    equation->AddGlobalVariableContext(&first);
    equation->SetCurrentEquationSource("x + f(x) + x");
    EXPECT_EQ(equation->Evaluate(), 102) << "1 + 1, then x from the context f registered";
}

// The instructions carry the addresses of the values they read: a change of
// registrations during the run reaches every form that reads a name, one
// name or two, on either side of its operator.
TEST(FormulaEvaluateTest, EveryFormReadsTheNamesRegisteredDuringTheRun) {
    struct Case {
        const char* text;
        double expected;  // with x = 10, y = 20, from the context f registers
    };
    // The call stands on the left so that it runs before the names are read. With the old values x
    // = 1 and y = 2, "f(0) + (x * y)" would give 2 instead of 200, and the && row would give 0.
    const Case cases[] = {
        {"f(0) + x", 10},        {"f(0) + (x - 1)", 9},       {"f(0) + (1 - x)", -9},
        {"f(0) + (x * y)", 200}, {"f(0) + (y - x) * x", 100}, {"f(0) + (2 ^ x)", 1024},
        {"f(0) + (x ^ 2)", 100}, {"f(0) < 1 && x > 5", 1},    {"f(0) + (0 + x) / y", 0.5},
    };
    for (const Case& c : cases) {
        SimpleCorvaneEquationContext first{{"x", 1.0}, {"y", 2.0}};
        SimpleCorvaneEquationContext second{{"x", 10.0}, {"y", 20.0}};
        auto equation = CorvaneEquation::Create(c.text);
        equation->AddGlobalVariableContext(&first);
        CorvaneEquation* e = equation.get();
        // Removes first before adding second, so x and y are free when second takes them. The
        // returned 0 leaves the sum to the names alone.
        equation->RegisterFunction("f", CorvaneFunction(1, [&, e](std::span<const double>) {
                                       e->RemoveGlobalVariableContext(&first);
                                       e->AddGlobalVariableContext(&second);
                                       return 0.0;
                                   }));
        EXPECT_EQ(equation->Evaluate(), c.expected) << c.text;
        // The next run starts from the first context again.
        equation->RemoveGlobalVariableContext(&second);
        equation->AddGlobalVariableContext(&first);
        EXPECT_EQ(equation->Evaluate(), c.expected) << c.text << ", again";
    }
}

// floor and ceil may run as one rounding instruction where the processor has
// it: the results are still exactly the library's, signed zeros and all.
TEST(FormulaEvaluateTest, FloorAndCeilAreExact) {
    // Values where rounding shortcuts go wrong. 4503599627370495.5 is 2^52 - 0.5, the largest
    // double that still has a fraction. 0.49999999999999994 is the double just below 0.5, and
    // adding 0.5 to it rounds up to 1. The smallest subnormals must still give ceil 1 and floor
    // -1, and ceil(-0.5) must be -0.0.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  2.5,
                                  -2.5,
                                  1e300,
                                  -1e300,
                                  4503599627370495.5,
                                  -4503599627370495.5,
                                  9007199254740993.0,
                                  kInf,
                                  -kInf,
                                  5e-324,
                                  -5e-324,
                                  0.49999999999999994,
                                  -0.49999999999999994};
    // A fixed start makes the sequence the same on every run, so a failing value can be
    // reproduced. The unsigned arithmetic below wraps by definition.
    uint64_t state = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < 100000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // Any bits: every sign, exponent and fraction.
        double value;
        // The low bits of such a generator repeat with short periods, so higher bits are mixed
        // into them.
        const uint64_t bits = state ^ (state >> 29);
        // Copies the bit pattern without an aliasing violation. The result may be a NaN or an
        // infinity, which SameValue has to accept.
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // Random bit patterns mostly give huge or tiny magnitudes. This adds multiples of 1/1024
        // below 2^34, where there is usually a fraction to round away. The shift leaves 44 bits,
        // so the signed cast cannot go negative and the conversion is exact.
        values.push_back(static_cast<double>(static_cast<int64_t>(state >> 20)) / 1024.0);
    }
    for (const double value : values) {
        // ASSERT stops at the first mismatch instead of reporting up to 200,000 of them.
        ASSERT_TRUE(SameValue(CommonFunctions::Floor(value), std::floor(value))) << value;
        ASSERT_TRUE(SameValue(CommonFunctions::Ceil(value), std::ceil(value))) << value;
    }
}

// A call with many arguments: the values of the arguments, and the one beneath
// them, all reach the stack the run sizes for them, however many there are
// (the inline stack holds 32; design data may pass more).
TEST(FormulaEvaluateTest, CallsWithManyArguments) {
    SimpleCorvaneEquationContext values{{"x", 1.0}};
    // The leading x waits beneath the arguments, so 31 of them make 32 values and 32 make 33. The
    // counts sit on both sides of that limit and then go far beyond it.
    for (const int count : {1, 2, 3, 30, 31, 32, 33, 34, 64, 200}) {
        std::string arguments;
        double expected = 0;
        for (int i = 0; i < count; ++i) {
            // x is 1, so argument number i has the value i. For three arguments the weighted sum
            // is 1*1 + 2*2 + 3*3 = 14, while swapping the first two would give 13.
            arguments += (i ? ", x*" : "x*") + std::to_string(i + 1);
            expected += (i + 1) * (i + 1);
        }
        // Weighted by position, so a value in the wrong place shows.
        auto equation = CorvaneEquation::Create("x + sum(" + arguments + ") - x");
        equation->AddGlobalVariableContext(&values);
        equation->RegisterFunction("sum", CorvaneFunction(count, [](std::span<const double> v) {
                                       double total = 0;
                                       for (size_t i = 0; i < v.size(); ++i)
                                           total += static_cast<double>(i + 1) * v[i];
                                       return total;
                                   }));
        EXPECT_EQ(equation->Evaluate(), expected) << count;
        // The common max is binary: the count is refused, after the arguments were read.
        auto max = Equation("max(" + arguments + ")");
        max->AddGlobalVariableContext(&values);
        if (count == 2) {
            EXPECT_EQ(max->Evaluate(), 2);
        } else {
            EXPECT_THROW(max->Evaluate(), TargetParameterCountException) << count;
        }
    }
}

namespace {

// Hands out the addresses of its values, which may change between evaluations.
class AddressContext final : public ICorvaneEquationContext {
public:
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    // Holds for the two names in names_ only, since any other name has a null address.
    double Resolve(const std::string& name) override { return *VariableAddress(name); }
    double Resolve(const std::string&, const std::string&) override { return 0; }
    // Unlike the other contexts here, this one lets a run read its values directly, without going
    // through Resolve. Null marks a name it has no address for.
    const double* VariableAddress(const std::string& name) override {
        return name == "level" ? &level : name == "k" ? &k : nullptr;
    }
    // Plain members at fixed addresses: assigning to them is enough for the next evaluation to see
    // the new value, with no registration change.
    double level = 0;
    double k = 0;

private:
    std::vector<std::string> names_{"level", "k"};
};

}  // namespace

// A scope registers its call's contexts once and evaluates as often as asked:
// each value is what Evaluate(contexts) gives on the values of that moment.
TEST(FormulaEvaluateTest, ACallScopeEvaluatesAsEachCallWould) {
    auto equation = Equation("level * k + byName + g");
    SimpleCorvaneEquationContext global{{"g", 1000.0}};
    equation->AddGlobalVariableContext(&global);
    AddressContext values;
    CountingContext named({{"byName", 0}});
    ICorvaneEquationContext* contexts[] = {&values, &named};
    {
        // Registration lasts exactly as long as this object, so the surrounding braces decide when
        // the contexts leave.
        CorvaneEquation::CallScope scope(*equation, contexts);
        EXPECT_EQ(equation->variableContexts(),
                  (std::vector<ICorvaneEquationContext*>{&global, &values, &named}));
        for (int i = 1; i <= 40; ++i) {
            values.level = i;
            values.k = 0.5 * i;
            named.values["byName"] = 3 * i;
            // For i = 2 this is 2*1 + 6 + 1000 = 1008. All three values change on each pass, so
            // one kept from the pass before would show.
            EXPECT_EQ(scope.Evaluate(), i * (0.5 * i) + 3 * i + 1000) << i;
        }
        EXPECT_EQ(named.resolves, 40) << "a context asked by name is asked every time";

        // An evaluation of the same equation made during the scope, from a
        // context the run asks, sees its own contexts; the scope's come back.
        SimpleCorvaneEquationContext inner{{"level", 2.0}, {"k", 3.0}, {"byName", 4.0}};
        // The nested run takes byName from inner, not from named, so this callback is not entered
        // again.
        named.onResolve = [&](const std::string&) {
            ICorvaneEquationContext* own[] = {&inner};
            return equation->Evaluate(own);  // 2 * 3 + 4 + 1000
        };
        values.level = 10;
        values.k = 1;
        // level * k is 10, the nested run supplies 1010 for byName, and g adds 1000.
        EXPECT_EQ(scope.Evaluate(), 10 + 1010 + 1000);
        named.onResolve = nullptr;
        EXPECT_EQ(equation->ContextFor("level"), &values);
        // With onResolve cleared, byName comes from the map again, where the last pass of the loop
        // left 3 * 40 = 120.
        EXPECT_EQ(scope.Evaluate(), 10 + 120 + 1000);

        // A new text is compiled by the scope's next evaluation, on the same contexts.
        equation->SetCurrentEquationSource("level - k");
        EXPECT_EQ(scope.Evaluate(), 9);
        // An error leaves the scope's contexts in place for the next one.
        equation->SetCurrentEquationSource("level + missing");
        // Only missing is undefined here; level is still registered, as the evaluation after the
        // next text shows.
        EXPECT_THROW(scope.Evaluate(), UndefinedVariableException);
        equation->SetCurrentEquationSource("level * 2");
        EXPECT_EQ(scope.Evaluate(), 20);
    }
    EXPECT_EQ(equation->variableContexts(), (std::vector<ICorvaneEquationContext*>{&global}));
    EXPECT_THROW(equation->Evaluate(), UndefinedVariableException) << "the scope's names left with it";
    // The text is still "level * 2" and values.level still 10, so passing the same context to an
    // ordinary call gives 20 again.
    EXPECT_EQ(equation->Evaluate({&values}), 20) << "and plain calls go on as before";
}

}  // namespace formula_evaluate_test
