// Formulas from anywhere: the scanner, the parser, the compiler and the
// evaluator must never crash, hang or leak, and the compiled program must agree
// with the tree it came from (same value bit for bit, or the same error text).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/Scanner.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"
#include "engine/SystemExceptions.h"

namespace {

using namespace Moorfield::Frameworks::Corvane;

// Answers by name only (no value addresses): one variable and one object.
class NamedContext final : public ICorvaneEquationContext {
public:
    std::span<const std::string> variableIdentifiers() const override { return variables_; }
    std::span<const std::string> objectIdentifiers() const override { return objects_; }
    double Resolve(const std::string& name) override {
        if (name == "z")
            return 7;
        throw Engine::KeyNotFoundException(name);
    }
    double Resolve(const std::string& object, const std::string& name) override {
        if (object == "shop" && name == "level")
            return 3;
        throw Engine::KeyNotFoundException(name);
    }

private:
    std::vector<std::string> variables_{"z"};
    std::vector<std::string> objects_{"shop"};
};

struct Outcome {
    double value = 0;
    std::string error;
};

template <class F>
Outcome Capture(F&& evaluate) {
    Outcome outcome;
    try {
        outcome.value = evaluate();
    } catch (const UndefinedVariableException& e) {
        outcome.error = e.what();
    } catch (const UndefinedObjectException& e) {
        outcome.error = e.what();
    } catch (const TargetParameterCountException& e) {
        outcome.error = e.what();
    } catch (const Engine::KeyNotFoundException& e) {
        outcome.error = e.what();
    } catch (const Engine::NotImplementedException& e) {
        // "$x.y" where x is a plain value: that context answers no objects.
        outcome.error = e.what();
    }
    return outcome;
}

bool Same(const Outcome& a, const Outcome& b) {
    if (a.error != b.error)
        return false;
    if (std::isnan(a.value) && std::isnan(b.value))
        return true;
    return std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

void Fail(const char* what, const std::string& text, const Outcome& a, const Outcome& b) {
    std::fprintf(stderr, "%s: %s\nprogram %.17g [%s]\ntree    %.17g [%s]\n", what, text.c_str(), a.value,
                 a.error.c_str(), b.value, b.error.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Every token takes at least one character.
    Compiler::Scanner scanner;
    scanner.SetSource(text, 0);
    size_t tokens = 0;
    while (scanner.yylex() != Compiler::Tokens::EOF_) {
        if (++tokens > size)
            std::abort();
    }

    static SimpleCorvaneEquationContext values{{"x", 2.0}, {"y", 5.0}, {"a", -1.5}, {"b", 0.0}, {"e5", 1e5}};
    static NamedContext named;
    auto equation = CorvaneEquation::Create(text);
    equation->RegisterCommonFunctions();
    equation->AddGlobalVariableContext(&values);
    equation->AddGlobalVariableContext(&named);
    equation->Recompile();
    if (!equation->isCompiled())
        return 0;

    SimpleCorvaneEquationContext call{{"n", 3.0}};
    const Outcome program = Capture([&] { return equation->Evaluate({&call}); });
    const Outcome again = Capture([&] { return equation->Evaluate({&call}); });
    if (!Same(program, again))
        Fail("second evaluation differs", text, program, again);

    // The tree resolves recursively: only shallow ones are compared. A second
    // value of n (a zero of the other sign) checks that what the program keeps
    // from its last run never stands in for a new result.
    const SyntaxTree::Expression* root = equation->compiledEquation();
    if (SyntaxTree::TreeDepth(root) < 1000) {
        equation->AddGlobalVariableContext(&call);
        const Outcome tree = Capture([&] { return root->Resolve(*equation); });
        equation->RemoveGlobalVariableContext(&call);
        if (!Same(program, tree))
            Fail("program and tree differ", text, program, tree);

        SimpleCorvaneEquationContext other{{"n", -0.0}};
        const Outcome changed = Capture([&] { return equation->Evaluate({&other}); });
        equation->AddGlobalVariableContext(&other);
        const Outcome changedTree = Capture([&] { return root->Resolve(*equation); });
        equation->RemoveGlobalVariableContext(&other);
        if (!Same(changed, changedTree))
            Fail("program and tree differ after a change", text, changed, changedTree);
    }
    (void)equation->variableReferences();
    (void)equation->objectReferences();
    return 0;
}
