#pragma once
// An economy equation: a named balance formula (a Corvane formula) and its link
// to the economy. Bound to an economy binder (the economy service), it resolves
// plain names to economy variables and object-qualified names to economy
// objects, and raises its change event whenever one of those changes. An
// equation used before it is bound binds itself to the default binder, which
// the main economy service installs (SetDefaultBinder).
//
// Evaluate is the entry for game code: one evaluation pass (EconomyEvaluator)
// refreshes the variables the formula depends on, applies the active
// modifiers, then runs the formula with the caller's context variables.
// EvaluateWorking runs the formula on the working values as they stand.
// A formula error never escapes either: the value is 0, and the error goes to
// the installed error reporter (SetErrorReporter; the boot's reports it to the
// player service while a player is loaded). A value that is not a finite
// number counts as an error too, so no infinite or undefined amount ever
// reaches a balance.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/IEconomyBindable.h"
#include "economy/records/IEconomyEvaluable.h"
#include "engine/Bundles.h"

namespace Moorfield::Frameworks::Corvane {
class CorvaneEquation;
}

class IEconomyBinder;
class EconomyVariable;
class EconomyObject;

class EconomyEquation : public Engine::Asset, public IEconomyEvaluable, public IEconomyBindable {
public:
    class EvaluationContext;
    using CorvaneEquation = Moorfield::Frameworks::Corvane::CorvaneEquation;

    // The stack text formula errors are reported under.
    static constexpr const char* kErrorStack = "EconomyEquation.EvaluateWorking";

    EconomyEquation();
    // A bound equation leaves its service first.
    ~EconomyEquation() override;

    using Factory =
        std::function<std::shared_ptr<EconomyEquation>(const std::string& name, const std::string& formula)>;

    // A new in-memory equation with that name, its formula compiled at once
    // (a text that does not compile leaves isCompiled false). An installed
    // factory makes it instead.
    static std::shared_ptr<EconomyEquation> Create(const std::string& name, const std::string& formula);
    // Installs a factory for Create (an empty one removes it); tools and tests
    // use it to see which equations are made.
    static void SetFactory(Factory factory);

    // Where an unbound equation binds itself on first use; null: nowhere, the
    // equation then works on its built-in functions and context values only.
    static void SetDefaultBinder(IEconomyBinder* binder);
    static IEconomyBinder* defaultBinder();
    // Told (kErrorStack, "<name> --> <error>") of every formula error; empty:
    // the errors are dropped.
    using ErrorReporter = std::function<void(const std::string& stack, const std::string& text)>;
    static void SetErrorReporter(ErrorReporter reporter);

    // The formula; null when the equation has none.
    const std::shared_ptr<CorvaneEquation>& equation() const { return _equation; }
    void SetEquation(std::shared_ptr<CorvaneEquation> equation);
    // The formula's text; empty without one.
    const std::string& formula() const;
    // Whether the formula has compiled from its current text.
    bool isCompiled() const;

    // The economy variables and objects the formula names; reading either
    // binds the equation first when it is not bound.
    const std::vector<EconomyVariable*>& referencedEconomyVariables();
    const std::vector<EconomyObject*>& referencedEconomyObjects();
    // The referenced variables, then the referenced objects (binds first).
    std::vector<IEconomyDependency*> dependencies() override;

    // Asks the default binder to enable (and so bind) this equation when it is
    // not bound.
    void BindIfUnbound();
    void Bind(IEconomyBinder& binder) override;
    void Unbind(IEconomyBinder& binder) override;
    IEconomyBinder* boundService() const { return _boundService; }

    double EvaluateWorking(const EconomyContextValues* contextVariables,
                           const EconomyContextValues* contextObjects) override;
    // One evaluation pass with this equation as its target.
    double Evaluate(const EconomyContextValues& contextVariables, bool ignoreModifiers = false);
    double Evaluate();

    void InvokeOnResultChanged();

    // One evaluation pass, then the formula read as often as needed on the
    // caller's context values as they are at each read: each Evaluate gives
    // what Evaluate(contextVariables, ignoreModifiers) would, without a pass
    // or a registration of the names every time (the prices of a run of
    // levels). The map's names must stay as they are while the series lives,
    // its values may change; so must the economy's working values, which the
    // pass set.
    class Series {
    public:
        Series(EconomyEquation& equation, EconomyContextValues& contextVariables,
               bool ignoreModifiers = false);
        ~Series();
        Series(const Series&) = delete;
        Series& operator=(const Series&) = delete;

        double Evaluate();

    private:
        struct Calls;
        EconomyEquation& _equation;
        EconomyContextValues& _contextVariables;
        std::unique_ptr<Calls> _calls;
    };

private:
    friend void RegisterEconomyAssetTypes();

    std::shared_ptr<CorvaneEquation> _equation;
    std::vector<EconomyVariable*> _referencedEconomyVariables;
    std::vector<EconomyObject*> _referencedEconomyObjects;
    std::vector<Engine::Subscription> _dependencySubscriptions;
    IEconomyBinder* _boundService = nullptr;
};

// Design data's equation fields (data/records/EconomyEquationField.h) compile
// and evaluate through the economy: the boot installs this with the economy's
// types, before any design data is read. Idempotent.
void InstallEconomyEquationCompiler();
