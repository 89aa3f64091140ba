#pragma once
// A Corvane formula: its text, the tree and program compiled from it, and what
// answers its names and calls while it is evaluated.
//
// Names are answered by registered contexts; the context registered last wins,
// and a duplicate is logged. Evaluate registers the contexts it is given for
// the length of the call, after the global ones, and keeps a stack of them, so
// that a context that evaluates this same equation again sees only its own
// call's contexts and the outer ones come back afterwards. Unregistering drops
// a name's entry whoever holds it, so a global name that a call's context also
// declared is gone after that call until its context registers again.
//
// Evaluation runs the compiled program (CorvaneProgram.h): constant operators
// are folded and each name's context is found through a slot that sees any
// change of the registrations. The results are those of the tree, bit for bit.
// A formula with a kernel runs it: a plain Evaluate() is then one call, until
// anything is registered, unregistered or recompiled.
//
// Errors: an unknown name raises UndefinedVariableException or
// UndefinedObjectException; an unregistered function Engine::KeyNotFoundException
// (before its arguments are evaluated); a wrong number of arguments
// TargetParameterCountException; evaluating with no tree ever compiled
// Engine::NullReferenceException. Nothing is caught here.
//
// Threading: main thread only. Compiling uses one scanner and parser for the
// whole program and is not re-entrant; evaluation may nest.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/formula/CorvaneExceptions.h"
#include "economy/formula/CorvaneFunction.h"
#include "economy/formula/CorvaneProgram.h"
#include "economy/formula/ICorvaneEquationContext.h"
#include "economy/formula/SyntaxTree.h"

namespace Moorfield::Frameworks::Corvane {

class CorvaneEquation {
public:
    // A new equation over the text; nothing is compiled yet.
    static std::shared_ptr<CorvaneEquation> Create(std::string formula);

    CorvaneEquation();
    ~CorvaneEquation();
    CorvaneEquation(const CorvaneEquation&) = delete;
    CorvaneEquation& operator=(const CorvaneEquation&) = delete;

    const std::string& currentEquationSource() const { return _currentEquationSource; }
    // Does not compile; the next evaluation does when the text differs from the
    // compiled one.
    void SetCurrentEquationSource(std::string text);
    const std::string& compiledEquationSource() const { return _compiledEquationSource; }
    // The tree's top node, null until a text has compiled.
    const SyntaxTree::Expression* compiledEquation() const;
    // The compiled program, null until a text has compiled.
    const CorvaneProgram* compiledProgram() const { return program_.get(); }

    // A tree exists and was built from the current text.
    bool isCompiled() const { return upToDate_; }
    // Compiles the current text. A text that does not parse leaves the earlier
    // tree, if any, in place (and isCompiled false).
    void Recompile();

    double Evaluate(std::span<ICorvaneEquationContext* const> contexts) {
        // With nothing registered for the call and no evaluation under way, the
        // stack would only take an empty set and give it back.
        if (upToDate_ && contexts.empty() && _evaluationContextStack.empty())
            return Run();
        return EvaluateInContexts(contexts);
    }
    double Evaluate(std::initializer_list<ICorvaneEquationContext*> contexts);
    // The formula's kernel when an earlier evaluation armed it and nothing
    // was registered, unregistered or recompiled since; else the long way.
    double Evaluate() { return armed_.kernel(armed_.operands); }

    // Many evaluations in a row with the same call contexts, registered once
    // for the scope's life instead of at every call: each Evaluate is
    // Evaluate(contexts) (the contexts' values may change in between, their
    // names may not). An evaluation of this equation made by anything the
    // run calls sees its own call's contexts, as for a nested Evaluate.
    // Scopes of one equation end in the reverse order they began.
    class CallScope {
    public:
        CallScope(CorvaneEquation& equation, std::span<ICorvaneEquationContext* const> contexts);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

        double Evaluate() {
            if (equation_.upToDate_ && equation_._evaluationContextStack.size() == depth_) [[likely]]
                return equation_.Run();
            return EvaluateAgain();
        }

    private:
        double EvaluateAgain();

        CorvaneEquation& equation_;
        std::span<ICorvaneEquationContext* const> contexts_;
        size_t depth_;
    };
    // True when the value is not 0 (NaN included).
    bool EvaluateAsCondition();

    // floor, ceil, min, max, log.
    void RegisterCommonFunctions();
    // Replaces any function of that name.
    void RegisterFunction(const std::string& name, CorvaneFunction function);
    // Engine::KeyNotFoundException for a name with no function.
    const CorvaneFunction& GetFunction(const std::string& name) const;

    // The context must outlive its registration.
    void AddGlobalVariableContext(ICorvaneEquationContext* context);
    void RemoveGlobalVariableContext(ICorvaneEquationContext* context);
    // For a context's identifier-added and identifier-removed events. Adding a
    // name that has a context raises Engine::ArgumentException.
    void handleContextOnAddVariable(ICorvaneEquationContext* context, const std::string& identifier);
    void handleContextOnRemoveVariable(ICorvaneEquationContext* context, const std::string& identifier);

    double GetValue(const std::string& variableIdentifier);
    double GetValue(const std::string& objectIdentifier, const std::string& variableIdentifier);

    // The names of the tree's variable (object) references: the top node's
    // descendants, then the top node itself; duplicates kept. Need a compiled
    // tree (Engine::NullReferenceException without one).
    std::vector<std::string> variableReferences() const;
    std::vector<std::string> objectReferences() const;

    // The contexts registered now, in order, and the one answering a name (null
    // when none does).
    const std::vector<ICorvaneEquationContext*>& variableContexts() const { return _variableContexts; }
    ICorvaneEquationContext* ContextFor(const std::string& identifier) const;

private:
    friend class CorvaneProgram;
    friend class ProgramBuilder;

    // The entry of a name, made empty when new. Entries are never removed, so
    // program slots may keep pointers to them.
    CorvaneLookupEntry& Entry(const std::string& identifier);
    void SetContext(CorvaneLookupEntry& entry, ICorvaneEquationContext* context);
    void Register(ICorvaneEquationContext* context, std::span<const std::string> identifiers,
                  const char* kind);
    double EvaluateInContexts(std::span<ICorvaneEquationContext* const> contexts);
    // Evaluate() the long way; then, when the program's kernel is armed for
    // the registrations of a plain evaluation, arms it for the next.
    double EvaluateAndArm();
    // The kernel of a plain evaluation while none is armed: EvaluateAndArm.
    static double Unarmed(const KernelOperand* operands);
    void DisarmKernel() { armed_.kernel = &Unarmed; }
    // Every change of what answers a name or a call goes through here.
    uint64_t NextGeneration() {
        DisarmKernel();
        return ++generations_;
    }
    void PushEvaluation(std::span<ICorvaneEquationContext* const> contexts);
    void PopEvaluation(std::span<ICorvaneEquationContext* const> contexts);
    double Run() {
        // A formula with a kernel and nothing changed since it was armed:
        // the kernel calls nothing out, so no run needs to be counted.
        CorvaneProgram* program = program_.get();
        if (program && program->KernelArmed(generations_)) [[likely]]
            return program->RunKernel();
        return RunProgram();
    }
    [[gnu::noinline]] double RunProgram() {
        CorvaneProgram* program = program_.get();
        if (!program)
            ThrowNotCompiled();
        if (runs_ == 0)
            program->DropFoundFunctionChecks();
        // A context may recompile this equation while it runs: the programs it
        // replaces are kept until the outermost run is over.
        struct RunScope {
            CorvaneEquation& equation;
            explicit RunScope(CorvaneEquation& e) : equation(e) { ++equation.runs_; }
            ~RunScope() {
                if (--equation.runs_ == 0 && !equation.retired_.empty())
                    equation.retired_.clear();
            }
        } scope(*this);
        return program->Run(*this);
    }
    [[noreturn]] static void ThrowNotCompiled();

    // What a plain evaluation runs: the current program's kernel over a copy
    // of its operands, armed only with the text compiled and no evaluation
    // under way, and disarmed by any change of the registrations, the text or
    // the program; while disarmed, Unarmed over the same operands, which finds
    // the equation from them (they come first). The copy lies here so that a
    // plain evaluation reaches a name's value through one address, as compiled
    // code would. It comes first, so that the operands lie at the equation's
    // own address and the call takes no offset.
    struct ArmedKernel {
        KernelOperand operands[kMaxKernelOperands];
        Kernel kernel = &Unarmed;
        CorvaneEquation* owner = nullptr;
    };
    ArmedKernel armed_;

    std::string _currentEquationSource;
    std::string _compiledEquationSource;
    std::shared_ptr<const SyntaxTree::ExpressionTree> _compiledEquation;
    std::shared_ptr<CorvaneProgram> program_;
    std::vector<std::shared_ptr<CorvaneProgram>> retired_;
    int32_t runs_ = 0;  // evaluations under way on this equation
    bool upToDate_ = false;

    std::unordered_map<std::string, CorvaneLookupEntry> _variableContextLookup;
    std::vector<ICorvaneEquationContext*> _variableContexts;
    std::unordered_map<std::string, CorvaneFunction> _functions;
    std::vector<std::span<ICorvaneEquationContext* const>> _evaluationContextStack;
    uint64_t generations_ = 0;  // also counts function registrations
    uint64_t functionRegistrations_ = 0;
};

}  // namespace Moorfield::Frameworks::Corvane
