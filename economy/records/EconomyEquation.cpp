/*
 * Binds a formula to an economy service and evaluates it, turning errors raised while the formula
 * runs into 0 plus a report. An unbound equation asks the default binder for a binding on first
 * use; binding adds the service as a name context, compiles if needed, finds the referenced
 * variables and objects and subscribes to their changes. Evaluate goes through EconomyEvaluator,
 * which prepares the working values and then calls back into EvaluateWorking, while Series
 * prepares once and reuses one call scope. The default binder, the error reporter and the factory
 * are shared by all equations.
 */
#include "economy/records/EconomyEquation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

#include "data/records/EconomyEquationField.h"
#include "economy/formula/CorvaneEquation.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyEvaluator.h"
#include "economy/records/EconomyObject.h"
#include "economy/records/EconomyVariable.h"
#include "economy/records/IEconomyBinder.h"
#include "engine/Format.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"

using Moorfield::Frameworks::Corvane::ICorvaneEquationContext;

// The context of one evaluation: the caller's working values by name.
class EconomyEquation::EvaluationContext final : public ICorvaneEquationContext {
public:
    // The names are copied here once, but the values stay in the caller's maps, which must outlive
    // this context. A value changed later is seen by the next read; a name added later is missing
    // from the identifier lists. A null map counts as one without names.
    EvaluationContext(const EconomyContextValues* contextVariables,
                      const EconomyContextValues* contextObjects)
        : _contextVariables(contextVariables), _contextObjects(contextObjects) {
        if (_contextVariables)
            for (const auto& [name, value] : *_contextVariables)
                _variableNames.push_back(name);
        if (_contextObjects)
            for (const auto& [name, value] : *_contextObjects)
                _objectNames.push_back(name);
    }

    bool empty() const { return _variableNames.empty() && _objectNames.empty(); }

    std::span<const std::string> variableIdentifiers() const override { return _variableNames; }
    std::span<const std::string> objectIdentifiers() const override { return _objectNames; }
    double Resolve(const std::string& variableIdentifier) override {
        return Find(_contextVariables, variableIdentifier);
    }
    // The object's value; the property name is not used.
    double Resolve(const std::string& objectIdentifier, const std::string&) override {
        return Find(_contextObjects, objectIdentifier);
    }
    // Gives the address of the caller's own map entry, so a reader that keeps it sees later
    // changes of the value without another lookup. Null means the name is not in the map.
    const double* VariableAddress(const std::string& variableIdentifier) override {
        if (_contextVariables == nullptr)
            return nullptr;
        auto it = _contextVariables->find(variableIdentifier);
        return it == _contextVariables->end() ? nullptr : &it->second;
    }

private:
    static double Find(const EconomyContextValues* values, const std::string& name) {
        if (values != nullptr)
            if (auto it = values->find(name); it != values->end())
                return it->second;
        // Thrown while a formula runs, this ends in CheckedValue, which reports the text and
        // yields 0.
        throw Engine::KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
    }

    const EconomyContextValues* _contextVariables;
    const EconomyContextValues* _contextObjects;
    std::vector<std::string> _variableNames;
    std::vector<std::string> _objectNames;
};

namespace {

// Borrowed, not owned: BindIfUnbound calls through it whenever it is not null, so a binder has to
// be replaced or set to null here before it is destroyed.
IEconomyBinder* installedDefaultBinder = nullptr;

// Returns the stored slot by reference, so SetErrorReporter can assign through it and
// ReportFormulaError reads the current one.
EconomyEquation::ErrorReporter& InstalledErrorReporter() {
    return Engine::Wired<EconomyEquation::ErrorReporter, struct EconomyEquationErrorReporterTable>("economy");
}

void ReportFormulaError(const std::string& text) {
    if (const EconomyEquation::ErrorReporter& reporter = InstalledErrorReporter())
        reporter(EconomyEquation::kErrorStack, text);
}

}  // namespace

void EconomyEquation::SetDefaultBinder(IEconomyBinder* binder) {
    installedDefaultBinder = binder;
}

IEconomyBinder* EconomyEquation::defaultBinder() {
    return installedDefaultBinder;
}

void EconomyEquation::SetErrorReporter(ErrorReporter reporter) {
    InstalledErrorReporter() = std::move(reporter);
}

EconomyEquation::EconomyEquation() = default;

EconomyEquation::~EconomyEquation() {
    // This runs before the members are destroyed, so the service is still handed an equation with
    // its formula and subscriptions in place.
    if (_boundService != nullptr)
        _boundService->DisableEquation(*this);
}

namespace {
EconomyEquation::Factory& InstalledFactory() {
    return Engine::Wired<EconomyEquation::Factory, struct EconomyEquationFactoryTable>("economy");
}
}  // namespace

void EconomyEquation::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

std::shared_ptr<EconomyEquation> EconomyEquation::Create(const std::string& name,
                                                         const std::string& formula) {
    // The factory's result is passed on as it is, null included; callers have to allow for that,
    // as InstallEconomyEquationCompiler does.
    if (InstalledFactory())
        return InstalledFactory()(name, formula);
    auto equation = std::make_shared<EconomyEquation>();
    equation->name = name;
    // SetEquation registers the built-in functions on the new formula, so they are known by the
    // time it is compiled on the next line.
    equation->SetEquation(CorvaneEquation::Create(formula));
    equation->_equation->Recompile();
    return equation;
}

void EconomyEquation::SetEquation(std::shared_ptr<CorvaneEquation> equation) {
    // Kept in a local because Unbind clears _boundService. Unbinding has to come before the
    // formula is replaced: it removes the service's context from the old formula, and Bind then
    // adds it to the new one and collects that formula's own references.
    IEconomyBinder* service = _boundService;
    if (service != nullptr)
        Unbind(*service);
    _equation = std::move(equation);
    // The built-in functions work before the equation is bound (and without
    // any economy service).
    if (_equation)
        _equation->RegisterCommonFunctions();
    if (service != nullptr)
        Bind(*service);
}

const std::string& EconomyEquation::formula() const {
    // The function returns a reference, so an equation without a formula needs an empty string
    // that outlives the call.
    static const std::string none;
    return _equation ? _equation->currentEquationSource() : none;
}

bool EconomyEquation::isCompiled() const {
    return _equation != nullptr && _equation->isCompiled();
}

const std::vector<EconomyVariable*>& EconomyEquation::referencedEconomyVariables() {
    BindIfUnbound();
    return _referencedEconomyVariables;
}

const std::vector<EconomyObject*>& EconomyEquation::referencedEconomyObjects() {
    BindIfUnbound();
    return _referencedEconomyObjects;
}

std::vector<IEconomyDependency*> EconomyEquation::dependencies() {
    // Without a default binder the equation stays unbound, and the result is then empty.
    BindIfUnbound();
    std::vector<IEconomyDependency*> out;
    out.reserve(_referencedEconomyVariables.size() + _referencedEconomyObjects.size());
    out.insert(out.end(), _referencedEconomyVariables.begin(), _referencedEconomyVariables.end());
    out.insert(out.end(), _referencedEconomyObjects.begin(), _referencedEconomyObjects.end());
    return out;
}

void EconomyEquation::BindIfUnbound() {
    if (_boundService != nullptr)
        return;
    if (IEconomyBinder* binder = installedDefaultBinder)
        binder->EnableEquation(*this);
}

void EconomyEquation::Bind(IEconomyBinder& service) {
    // Binding twice would subscribe to each dependency twice, so a bound equation ignores the
    // call, even when it comes from another service.
    if (_boundService != nullptr)
        return;
    // Set before anything else, because the call to dependencies() below runs BindIfUnbound, which
    // would otherwise ask the default binder to bind this equation again in the middle of binding.
    _boundService = &service;
    if (!_equation)
        return;
    _equation->RegisterCommonFunctions();
    _equation->AddGlobalVariableContext(&service);

    if (!_equation->isCompiled())
        _equation->Recompile();
    // The equation counts as bound from here on, only without references or subscriptions. Further
    // uses do not retry; a new formula through SetEquation does.
    if (_equation->compiledEquation() == nullptr)
        return;  // no tree: evaluating reports the error
    // The reference lists keep raw pointers into this economy's parts, so the economy must go on
    // holding them while the equation is bound. Names it does not know are skipped without an
    // error, which leaves room for names that the caller supplies as context values.
    const std::shared_ptr<Economy>& economy = service.economy();
    if (!economy)
        return;
    // A name the formula uses twice is still one dependency.
    for (const std::string& name : _equation->variableReferences())
        if (auto variable = economy->GetVariable(name))
            if (std::find(_referencedEconomyVariables.begin(), _referencedEconomyVariables.end(),
                          variable.get()) == _referencedEconomyVariables.end())
                _referencedEconomyVariables.push_back(variable.get());
    for (const std::string& name : _equation->objectReferences())
        if (auto object = economy->GetObject(name))
            if (std::find(_referencedEconomyObjects.begin(), _referencedEconomyObjects.end(), object.get()) ==
                _referencedEconomyObjects.end())
                _referencedEconomyObjects.push_back(object.get());
    // A change of any referenced item is passed on as a change of this equation. The handlers
    // capture this, so the subscriptions must not outlive the equation.
    for (IEconomyDependency* dependency : dependencies())
        _dependencySubscriptions.push_back(dependency->onDependencyValueChanged.Subscribe(
            [this](IEconomyDependency&) { InvokeOnResultChanged(); }));
}

void EconomyEquation::Unbind(IEconomyBinder& service) {
    if (_boundService == nullptr)
        return;
    // The context removed is that of the service passed in, so it has to be the one that was given
    // to Bind.
    if (_equation)
        _equation->RemoveGlobalVariableContext(&service);
    _dependencySubscriptions.clear();
    _referencedEconomyVariables.clear();
    _referencedEconomyObjects.clear();
    _boundService = nullptr;
}

namespace {

// The formula's value, or 0 with the error reported: no error escapes, and
// infinite and undefined amounts would reach balances and saves.
template <class Run>
double CheckedValue(const EconomyEquation& equation, Run&& run) {
    // Filled on each path that does not return a value. A formula that comes to 1/0, for example,
    // gives infinity without throwing: isfinite fails, the text names the value, and the caller
    // gets 0.
    std::string error;
    try {
        const double value = run();
        if (std::isfinite(value)) [[likely]]
            return value;
        error = "The formula's value is not a finite number (" + Engine::Format("{0}", value) + ")";
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "An unknown error occurred.";
    }
    ReportFormulaError(std::string(EconomyAssetName(equation)) + " --> " + error);
    return 0;
}

}  // namespace

double EconomyEquation::EvaluateWorking(const EconomyContextValues* contextVariables,
                                        const EconomyContextValues* contextObjects) {
    // Only binds and runs the formula; the variables keep whatever working values the last pass
    // left. An equation without a formula gives 0 and reports nothing.
    BindIfUnbound();
    EvaluationContext context(contextVariables, contextObjects);
    if (!_equation)
        return 0;
    return CheckedValue(*this, [&] {
        ICorvaneEquationContext* contexts[] = {&context};
        // Without caller values there is no context to register, so the formula runs on its
        // built-in functions and the bound service alone.
        return context.empty() ? _equation->Evaluate() : _equation->Evaluate(std::span(contexts));
    });
}

// The formula the series began with, its context over the caller's values and
// the registration of that context for the series' life.
struct EconomyEquation::Series::Calls {
    // The parameter has been moved from by the time scope is built, hence this->formula. The scope
    // refers to the members above it, so it must stay declared last: it is then built after them
    // and destroyed before them.
    Calls(std::shared_ptr<CorvaneEquation> formula, const EconomyContextValues& contextVariables)
        : formula(std::move(formula)), context(&contextVariables, nullptr), scope(*this->formula, contexts) {}

    // Shared ownership keeps the formula alive for the scope even if SetEquation replaces it on
    // the equation during the series.
    std::shared_ptr<CorvaneEquation> formula;
    EvaluationContext context;
    ICorvaneEquationContext* contexts[1] = {&context};
    CorvaneEquation::CallScope scope;
};

EconomyEquation::Series::Series(EconomyEquation& equation, EconomyContextValues& contextVariables,
                                bool ignoreModifiers)
    : _equation(equation), _contextVariables(contextVariables) {
    // The one pass of the series. Evaluate does not repeat it, so it reads the working values that
    // are set here.
    EconomyEvaluator::Prepare(equation, ignoreModifiers);
    equation.BindIfUnbound();
    // With no names to register there is nothing to save, and Evaluate takes the plain way each
    // time.
    if (!equation._equation || contextVariables.empty())
        return;
    try {
        _calls = std::make_unique<Calls>(equation._equation, contextVariables);
    } catch (...) {
        // Each read goes the plain way, and reports what fails there.
        _calls.reset();
    }
}

EconomyEquation::Series::~Series() = default;

double EconomyEquation::Series::Evaluate() {
    // A formula replaced since the series began is read the plain way.
    if (!_calls || _calls->formula != _equation._equation) [[unlikely]]
        return _equation.EvaluateWorking(&_contextVariables, nullptr);
    // The context points at the caller's map: after a read with level = 1, the caller sets level
    // to 2 and the next call computes with 2, with no new registration.
    return CheckedValue(_equation, [this] { return _calls->scope.Evaluate(); });
}

double EconomyEquation::Evaluate(const EconomyContextValues& contextVariables, bool ignoreModifiers) {
    return EconomyEvaluator::Evaluate(*this, &contextVariables, ignoreModifiers);
}

double EconomyEquation::Evaluate() {
    // A null map gives an empty context, and the modifiers are applied.
    return EconomyEvaluator::Evaluate(*this, nullptr, false);
}

void EconomyEquation::InvokeOnResultChanged() {
    RaiseDependencyValueChanged();
}

// The first function compiles a field's formula and returns null unless it compiled, so a faulty
// text is known when it is read; the second runs a full evaluation pass.
void InstallEconomyEquationCompiler() {
    EconomyEquationField::InstallCompiler(
        {[](const std::string& name, const std::string& formula) -> std::shared_ptr<EconomyEquation> {
             auto equation = EconomyEquation::Create(name, formula);
             return equation != nullptr && equation->isCompiled() ? equation : nullptr;
         },
         [](EconomyEquation& equation, const std::map<std::string, double>& contextVariables,
            bool ignoreModifiers) { return equation.Evaluate(contextVariables, ignoreModifiers); }});
}
