/*
 * Compiles formula text into a program and runs it against contexts that supply variables and
 * objects by name. An evaluation first recompiles if the text has changed, then pushes its
 * contexts, runs and pops them, so of all nested evaluations only the innermost has its contexts
 * in the shared lookup. Changes to that lookup or to the functions take a new generation, which
 * shows that something resolved earlier may be stale. A plain evaluation outside any other can
 * also arm a kernel with copied operands, and a new text or program disarms it.
 */
#include "economy/formula/CorvaneEquation.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/Debug.h"
#include "economy/formula/Parser.h"
#include "economy/formula/Scanner.h"
#include "engine/Object.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"

namespace Moorfield::Frameworks::Corvane {

namespace {

// The one scanner and parser of the program, made on first compile.
struct SharedParser {
    // Has to stay declared before the parser, which is constructed from it: members are
    // initialised in declaration order.
    Compiler::Scanner scanner;
    Compiler::Parser parser{scanner};
};
SharedParser& SharedCompiler() {
    return Engine::Wired<SharedParser>("economy");
}

const Engine::Object* AsEngineObject(ICorvaneEquationContext* context) {
    // A cross-cast: a context that is not also an engine object gives null.
    return dynamic_cast<const Engine::Object*>(context);
}

}  // namespace

std::shared_ptr<CorvaneEquation> CorvaneEquation::Create(std::string formula) {
    auto equation = std::make_shared<CorvaneEquation>();
    equation->_currentEquationSource = std::move(formula);
    return equation;
}

CorvaneEquation::CorvaneEquation() {
    // Lets Unarmed find its way back from the operand block to this equation.
    armed_.owner = this;
}
CorvaneEquation::~CorvaneEquation() = default;

// Setting the compiled text again needs no new parse: after "a+1" is compiled, a change to "a+2"
// and back before any evaluation makes the old tree current again. The kernel is disarmed in
// either case.
void CorvaneEquation::SetCurrentEquationSource(std::string text) {
    _currentEquationSource = std::move(text);
    DisarmKernel();
    upToDate_ = _compiledEquation && _compiledEquationSource == _currentEquationSource;
}

const SyntaxTree::Expression* CorvaneEquation::compiledEquation() const {
    // Null until a first compile succeeds; after a change of text it is still the previous tree
    // until the next one.
    return _compiledEquation ? _compiledEquation->root : nullptr;
}

// A failed parse returns before anything is replaced: the previous tree and program stay and
// upToDate_ is left as it was, so the next evaluation of a changed text parses again.
void CorvaneEquation::Recompile() {
    SharedParser& compiler = SharedCompiler();
    compiler.scanner.SetSource(_currentEquationSource, 0);
    if (!compiler.parser.Parse())
        return;
    // The parser is shared between equations, so the tree is moved out of it before another
    // formula is parsed.
    auto tree = std::move(compiler.parser.tree);
    compiler.parser.equation = nullptr;
    DisarmKernel();
    // With a run in progress, the old program may be the one executing further up the call stack.
    // It is set aside instead of being destroyed under that run.
    if (runs_ > 0 && program_)
        retired_.push_back(std::move(program_));
    // Compiled before the tree is handed over in the next step, which leaves the local pointer
    // empty.
    program_ = CorvaneProgram::Compile(*this, *tree->root, tree->size());
    _compiledEquation = std::move(tree);
    _compiledEquationSource = _currentEquationSource;
    upToDate_ = true;
}

void CorvaneEquation::ThrowNotCompiled() {
    throw Engine::NullReferenceException(Engine::kNullReferenceMessage);
}

double CorvaneEquation::Evaluate(std::initializer_list<ICorvaneEquationContext*> contexts) {
    // The list's array lives until the caller's full expression ends, so the span stays valid for
    // the whole evaluation.
    return Evaluate(std::span<ICorvaneEquationContext* const>(contexts.begin(), contexts.size()));
}

double CorvaneEquation::EvaluateAndArm() {
    const double value = Evaluate(std::span<ICorvaneEquationContext* const>());
    const CorvaneProgram* program = program_.get();
    // Arming needs a state that a later call can repeat without checks: current text, no pushed
    // contexts, no run under way and a kernel that matches the present generations.
    if (upToDate_ && _evaluationContextStack.empty() && runs_ == 0 && program &&
        program->KernelArmed(generations_)) {
        std::copy_n(program->kernelOperands(), kMaxKernelOperands, armed_.operands);
        armed_.kernel = program->kernel();
    }
    return value;
}

// The operands are the first member of a standard-layout struct, so their address is also that of
// the whole block, which leads to the owner. The assertion stops the build if the members are
// reordered. The argument must therefore point into an ArmedKernel, not at a copy of its operands.
double CorvaneEquation::Unarmed(const KernelOperand* operands) {
    static_assert(std::is_standard_layout_v<ArmedKernel> && offsetof(ArmedKernel, operands) == 0);
    return reinterpret_cast<const ArmedKernel*>(operands)->owner->EvaluateAndArm();
}

double CorvaneEquation::EvaluateInContexts(std::span<ICorvaneEquationContext* const> contexts) {
    if (!upToDate_)
        Recompile();
    // Only when both are empty is there nothing to swap. A call without contexts nested in an
    // evaluation with context A still pushes its empty list, so A's names are hidden from it and
    // return afterwards.
    if (contexts.empty() && _evaluationContextStack.empty())
        return Run();

    PushEvaluation(contexts);
    double value;
    try {
        value = Run();
    } catch (...) {
        // Without this, a throwing formula would leave its contexts registered and its entry on
        // the stack for later evaluations.
        PopEvaluation(contexts);
        throw;
    }
    PopEvaluation(contexts);
    return value;
}

// Only the top entry's contexts are registered. With A on top, pushing B removes A's names, then
// adds B's. The caller's array must outlive the matching PopEvaluation, which walks it again.
void CorvaneEquation::PushEvaluation(std::span<ICorvaneEquationContext* const> contexts) {
    if (!_evaluationContextStack.empty()) {
        for (ICorvaneEquationContext* context : _evaluationContextStack.back())
            RemoveGlobalVariableContext(context);
    }
    _evaluationContextStack.push_back(contexts);
    for (ICorvaneEquationContext* context : contexts)
        AddGlobalVariableContext(context);
}

CorvaneEquation::CallScope::CallScope(CorvaneEquation& equation,
                                      std::span<ICorvaneEquationContext* const> contexts)
    : equation_(equation), contexts_(contexts) {
    // Done before the push: if compiling throws, the destructor does not run, and nothing is left
    // on the stack.
    if (!equation_.upToDate_)
        equation_.Recompile();
    equation_.PushEvaluation(contexts_);
    // The stack size with this scope on top, 1 for an outermost scope; EvaluateAgain compares
    // against it.
    depth_ = equation_._evaluationContextStack.size();
}

CorvaneEquation::CallScope::~CallScope() {
    // The top entry is popped unchecked, so scopes on one equation must end in the reverse order
    // of their creation.
    equation_.PopEvaluation(contexts_);
}

double CorvaneEquation::CallScope::EvaluateAgain() {
    // The text changed since (recompiled as a plain evaluation would), or
    // another evaluation's contexts are on top: this one's are registered
    // again for the call.
    if (!equation_.upToDate_)
        equation_.Recompile();
    // With depth_ 1 and a stack of 1 the contexts are still registered and the program just runs;
    // with a stack of 2 they are pushed as a third entry for this call.
    if (equation_._evaluationContextStack.size() == depth_)
        return equation_.Run();
    return equation_.EvaluateInContexts(contexts_);
}

// The removal comes first because it clears entries by name: if both levels define "x", removing
// after the outer level is registered again would empty the outer "x".
void CorvaneEquation::PopEvaluation(std::span<ICorvaneEquationContext* const> contexts) {
    for (ICorvaneEquationContext* context : contexts)
        RemoveGlobalVariableContext(context);
    _evaluationContextStack.pop_back();
    if (!_evaluationContextStack.empty()) {
        for (ICorvaneEquationContext* context : _evaluationContextStack.back())
            AddGlobalVariableContext(context);
    }
}

bool CorvaneEquation::EvaluateAsCondition() {
    // Negative values count as true, and so does NaN, which compares unequal to zero.
    return Evaluate() != 0.0;
}

// Replaces whatever is already registered under these names.
void CorvaneEquation::RegisterCommonFunctions() {
    RegisterFunction("floor", CorvaneFunction(&CommonFunctions::Floor));
    RegisterFunction("ceil", CorvaneFunction(&CommonFunctions::Ceil));
    RegisterFunction("min", CorvaneFunction(&CommonFunctions::Min));
    RegisterFunction("max", CorvaneFunction(&CommonFunctions::Max));
    RegisterFunction("log", CorvaneFunction(&CommonFunctions::Log));
}

void CorvaneEquation::RegisterFunction(const std::string& name, CorvaneFunction function) {
    // Assigned in place: compiled calls keep a pointer to the map's value and
    // see the replacement. Programs run the built-in functions as instructions
    // of their own, chosen by what each name holds: they choose again before
    // their next instruction (a registration during a run comes from a call
    // out, after which a program looks at the generations).
    ++functionRegistrations_;
    NextGeneration();
    const auto found = _functions.find(name);
    if (found != _functions.end()) {
        found->second = std::move(function);
    } else {
        _functions.emplace(name, std::move(function));
    }
}

const CorvaneFunction& CorvaneEquation::GetFunction(const std::string& name) const {
    const auto found = _functions.find(name);
    if (found == _functions.end()) {
        throw Engine::KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
    }
    // The reference is to the map's own value, so a later registration under the same name changes
    // what it refers to.
    return found->second;
}

// A new identifier gets an entry of its own. Removing a context only empties the entry and never
// erases it, so the entry can be filled again later.
CorvaneLookupEntry& CorvaneEquation::Entry(const std::string& identifier) {
    auto [it, added] = _variableContextLookup.try_emplace(identifier);
    if (added)
        it->second.generation = NextGeneration();
    return it->second;
}

void CorvaneEquation::SetContext(CorvaneLookupEntry& entry, ICorvaneEquationContext* context) {
    entry.context = context;
    // Renewed with each change of context, even when the same one is set again, so a remembered
    // generation no longer matches.
    entry.generation = NextGeneration();
}

ICorvaneEquationContext* CorvaneEquation::ContextFor(const std::string& identifier) const {
    const auto found = _variableContextLookup.find(identifier);
    // Null covers both an unknown identifier and one whose context was removed.
    return found == _variableContextLookup.end() ? nullptr : found->second.context;
}

// The last registration wins: if A and then B define "x", two errors are logged, one for each
// object, and "x" resolves through B.
void CorvaneEquation::Register(ICorvaneEquationContext* context, std::span<const std::string> identifiers,
                               const char* kind) {
    for (const std::string& identifier : identifiers) {
        CorvaneLookupEntry& entry = Entry(identifier);
        if (entry.context) {
            Core::Debug::LogError(
                std::string(kind) + identifier + " is defined in two places - click for object A.",
                AsEngineObject(entry.context));
            Core::Debug::LogError(
                std::string(kind) + identifier + " is defined in two places - click for object B.",
                AsEngineObject(context));
        }
        SetContext(entry, context);
    }
}

// Variables and objects share one lookup, so a variable and an object of the same name collide;
// the kind only words the message.
void CorvaneEquation::AddGlobalVariableContext(ICorvaneEquationContext* context) {
    _variableContexts.push_back(context);
    Register(context, context->variableIdentifiers(), "Variable ");
    Register(context, context->objectIdentifiers(), "Object ");
}

void CorvaneEquation::RemoveGlobalVariableContext(ICorvaneEquationContext* context) {
    // Takes out one occurrence, so a context added twice stays in the list once.
    const auto found = std::find(_variableContexts.begin(), _variableContexts.end(), context);
    if (found != _variableContexts.end())
        _variableContexts.erase(found);
    for (auto identifiers : {context->variableIdentifiers(), context->objectIdentifiers()}) {
        for (const std::string& identifier : identifiers) {
            const auto entry = _variableContextLookup.find(identifier);
            // An entry that is already empty is skipped, which spares it a needless new
            // generation.
            if (entry != _variableContextLookup.end() && entry->second.context)
                SetContext(entry->second, nullptr);
        }
    }
}

void CorvaneEquation::handleContextOnAddVariable(ICorvaneEquationContext* context,
                                                 const std::string& identifier) {
    CorvaneLookupEntry& entry = Entry(identifier);
    if (entry.context) {
        // Unlike Register, a second definition is refused here, and the first context keeps the
        // name.
        throw Engine::ArgumentException("An item with the same key has already been added. Key: " +
                                        identifier);
    }
    SetContext(entry, context);
}

void CorvaneEquation::handleContextOnRemoveVariable(ICorvaneEquationContext*, const std::string& identifier) {
    const auto entry = _variableContextLookup.find(identifier);
    if (entry != _variableContextLookup.end() && entry->second.context)
        SetContext(entry->second, nullptr);
}

double CorvaneEquation::GetValue(const std::string& variableIdentifier) {
    ICorvaneEquationContext* context = ContextFor(variableIdentifier);
    if (!context)
        throw UndefinedVariableException(this, variableIdentifier);
    // A context that lacks the key is reported like a missing context; other exceptions pass
    // through unchanged.
    try {
        return context->Resolve(variableIdentifier);
    } catch (const Engine::KeyNotFoundException&) {
        throw UndefinedVariableException(this, variableIdentifier);
    }
}

double CorvaneEquation::GetValue(const std::string& objectIdentifier, const std::string& variableIdentifier) {
    // Only the object's name is looked up here; the context itself resolves the variable, and a
    // failure there is also reported as an undefined object, with both names.
    ICorvaneEquationContext* context = ContextFor(objectIdentifier);
    if (!context)
        throw UndefinedObjectException(this, objectIdentifier, variableIdentifier);
    try {
        return context->Resolve(objectIdentifier, variableIdentifier);
    } catch (const Engine::KeyNotFoundException&) {
        throw UndefinedObjectException(this, objectIdentifier, variableIdentifier);
    }
}

namespace {
// The kind must be the one that belongs to Node, since the cast relies on that test alone. Repeats
// are kept: a variable used twice is listed twice.
template <class Node, class Name>
std::vector<std::string> References(const SyntaxTree::Expression* root, SyntaxTree::NodeKind kind,
                                    Name name) {
    if (!root)
        throw Engine::NullReferenceException(Engine::kNullReferenceMessage);
    std::vector<const SyntaxTree::Expression*> nodes = root->descendants();
    // A formula that is a single variable has that reference as its root, so the root is examined
    // too.
    nodes.push_back(root);
    std::vector<std::string> names;
    for (const SyntaxTree::Expression* node : nodes) {
        if (node->kind() == kind)
            names.push_back(name(static_cast<const Node*>(node)));
    }
    return names;
}
}  // namespace

// Reads the compiled tree and does not compile: before a first successful compile it throws, and
// after a change of text it lists the old names.
std::vector<std::string> CorvaneEquation::variableReferences() const {
    return References<SyntaxTree::VariableReference>(compiledEquation(),
                                                     SyntaxTree::NodeKind::VariableReference,
                                                     [](const auto* node) { return node->identifier(); });
}

// Gives the object names without the variables asked of them.
std::vector<std::string> CorvaneEquation::objectReferences() const {
    return References<SyntaxTree::ObjectReference>(compiledEquation(), SyntaxTree::NodeKind::ObjectReference,
                                                   [](const auto* node) { return node->objectIdentifier(); });
}

}  // namespace Moorfield::Frameworks::Corvane
