/*
 * Describes the fake providers' properties and registers each concrete type under its own name.
 * Both share one property list, whose accessors belong to the base class.
 */
#include "support/FakeEconomyBindingProvider.h"

#include <vector>

namespace Testing {

namespace {

std::vector<EconomyProperty> Properties() {
    using P = FakeEconomyBindingProvider;
    return {EconomyProperty::Of<P>("level", EconomySubscriptionAttribute("level"), &P::level, &P::SetLevel),
            EconomyProperty::Of<P>("cash", EconomySubscriptionAttribute("cash"), &P::cash, &P::SetCash),
            EconomyProperty::Of<P>("hidden", std::nullopt, &P::hidden)};
}

}  // namespace

FakeEconomyBindingProvider::FakeEconomyBindingProvider(int32_t id) : id(id) {
    // Forces registration by the first construction. Building the derived fake registers both
    // types, as this base constructor runs first.
    Type();
}

const EconomyProviderType& FakeEconomyBindingProvider::Type() {
    // The function-local static makes registration happen once, however many providers are built.
    static const EconomyProviderType& type = EconomyProviderType::Register<FakeEconomyBindingProvider>(
        "Testing.FakeEconomyBindingProvider", Properties());
    return type;
}

OtherFakeEconomyBindingProvider::OtherFakeEconomyBindingProvider(int32_t id)
    : FakeEconomyBindingProvider(id) {
    Type();
}

const EconomyProviderType& OtherFakeEconomyBindingProvider::Type() {
    static const EconomyProviderType& type = EconomyProviderType::Register<OtherFakeEconomyBindingProvider>(
        "Testing.OtherFakeEconomyBindingProvider", Properties());
    return type;
}

}  // namespace Testing
