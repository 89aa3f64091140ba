#pragma once
// A name by which formulas reach a runtime provider: "identifier.property"
// reads the marked property of the provider that the object's container (a
// business or character data asset) hands out. The object raises its change
// event for every property change its provider reports, so formulas that read
// it recompute.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/files/SerializedInterface.h"
#include "data/records/EconomyAssetLink.h"
#include "economy/records/IEconomyBindable.h"
#include "economy/records/IEconomyBindingProviderContainer.h"
#include "economy/records/IEconomyEvaluable.h"
#include "engine/Bundles.h"

class Economy;

class EconomyObject : public Engine::Asset, public IEconomyEvaluable, public IEconomyBindable {
public:
    EconomyObject();
    ~EconomyObject() override;

    // A new in-memory object of that economy.
    static std::shared_ptr<EconomyObject> Create(const std::shared_ptr<Economy>& economy);

    std::shared_ptr<Economy> economy() const { return _economy.lock(); }
    void SetEconomy(const std::shared_ptr<Economy>& economy) { _economy = economy; }
    const std::string& identifier() const { return _identifier; }
    void SetIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    IEconomyBindingProviderContainer* bindingProviderContainer() const {
        return _bindingProviderContainer.AsInteface();
    }
    void SetBindingProviderContainer(IEconomyBindingProviderContainer* container);

    double EvaluateWorking(const EconomyContextValues* contextVariables,
                           const EconomyContextValues* contextObjects) override;
    // Runs an evaluation pass; an object's own value is 0.
    double Evaluate();
    // Always empty.
    std::vector<IEconomyDependency*> dependencies() override { return {}; }

    // The provider's marked property of that name as a double; 0 without a
    // provider or such a property.
    double Resolve(const std::string& propertyName);

    void Bind(IEconomyBinder& binder) override;
    void Unbind(IEconomyBinder& binder) override;
    void InvokeOnValueChanged();

private:
    friend void RegisterEconomyAssetTypes();

    void Listen(IEconomyBindingProvider* provider);

    EconomyWeakAssetLink<Economy> _economy;
    std::string _identifier;
    Moorfield::Core::SerializedInterface<IEconomyBindingProviderContainer> _bindingProviderContainer;
    bool _isNotifying = false;
    Engine::Subscription _waitForBound;
    Engine::Subscription _propertyChanged;
};
