#pragma once
// An economy equation: a named formula of the economy. Its compiler comes with
// the economy subsystem, which installs the factory that Create uses.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

class EconomyEquation {
public:
    using Factory =
        std::function<std::shared_ptr<EconomyEquation>(const std::string& name, const std::string& formula)>;

    virtual ~EconomyEquation() = default;

    // A new in-memory equation with that name, its formula compiled at once.
    // Throws std::logic_error when no factory is installed.
    static std::shared_ptr<EconomyEquation> Create(const std::string& name, const std::string& formula);
    // Installs the factory (an empty one removes it).
    static void SetFactory(Factory factory);

    virtual const std::string& name() const = 0;
    // The formula's value with the context variables bound to its free names,
    // the active economy modifiers applied unless `ignoreModifiers` is set.
    virtual double Evaluate(const std::map<std::string, double>& contextVariables,
                            bool ignoreModifiers) const = 0;
};
