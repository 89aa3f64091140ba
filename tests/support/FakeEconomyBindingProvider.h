#pragma once
// An economy provider for tests: an id, three numeric properties ("level" and
// "cash", marked for formulas, and "hidden", not marked) and a property-changed
// event that the setters raise. OtherFakeEconomyBindingProvider has the same
// shape under another concrete type. Their provider types register on first use.

#include <cstdint>
#include <string>

#include "economy/records/EconomyProviderType.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/Event.h"

namespace Testing {

class FakeEconomyBindingProvider : public IEconomyBindingProvider {
public:
    explicit FakeEconomyBindingProvider(int32_t id = 1);

    int32_t GetEconomyID() override { return id; }
    Engine::Subscribable<const std::string&>* economyPropertyChanged() override {
        return notifiesChanges ? &propertyChanged : nullptr;
    }

    int32_t level() const { return _level; }
    void SetLevel(int32_t value) {
        _level = value;
        propertyChanged.Invoke("level");
    }
    double cash() const { return _cash; }
    void SetCash(double value) {
        _cash = value;
        propertyChanged.Invoke("cash");
    }
    double hidden() const { return _hidden; }

    static const EconomyProviderType& Type();

    int32_t id;
    // Off: the provider's type offers no property-changed event.
    bool notifiesChanges = true;
    Engine::Event<const std::string&> propertyChanged;

private:
    int32_t _level = 0;
    double _cash = 0;
    double _hidden = 0;
};

class OtherFakeEconomyBindingProvider final : public FakeEconomyBindingProvider {
public:
    explicit OtherFakeEconomyBindingProvider(int32_t id = 1);
    static const EconomyProviderType& Type();
};

}  // namespace Testing
