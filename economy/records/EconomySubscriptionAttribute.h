#pragma once
// The mark of a provider property that formulas may read through an economy
// object, with the name designers see it under. A provider type hands the
// mark to the property's entry when it tells the economy its properties
// (EconomyProperty::Of, economy/model/EconomyProviderType.h).
//
// Threading: any thread (a plain value).

#include <string>
#include <utility>

class EconomySubscriptionAttribute {
public:
    explicit EconomySubscriptionAttribute(std::string displayName) : _displayName(std::move(displayName)) {}
    const std::string& displayName() const { return _displayName; }

private:
    std::string _displayName;
};
