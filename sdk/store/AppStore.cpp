#include "sdk/store/AppStore.h"

#include <algorithm>

namespace Sdk::Store {

std::string_view ProductKindName(ProductKind kind) {
    switch (kind) {
        case ProductKind::Consumable:
            return "consumable";
        case ProductKind::NonConsumable:
            return "nonConsumable";
        case ProductKind::Subscription:
            return "subscription";
    }
    return "consumable";
}

std::optional<ProductKind> ProductKindFromName(std::string_view name) {
    for (const auto kind : {ProductKind::Consumable, ProductKind::NonConsumable, ProductKind::Subscription})
        if (ProductKindName(kind) == name)
            return kind;
    return std::nullopt;
}

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
    }
    return "PurchasingUnavailable";
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

std::string Price::ToDecimalText() const {
    const int64_t units = micros / 1'000'000;
    std::string fraction = std::to_string(micros % 1'000'000);
    fraction.insert(0, 6 - fraction.size(), '0');
    while (fraction.size() > 2 && fraction.back() == '0')
        fraction.pop_back();
    return std::to_string(units) + "." + fraction;
}

std::optional<Price> ParsePrice(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 6 || !allDigits(whole))
        return std::nullopt;
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 6 || !allDigits(fraction)))
        return std::nullopt;
    int64_t units = 0;
    for (const char c : whole)
        units = units * 10 + (c - '0');
    int64_t micros = 0;
    for (size_t i = 0; i < 6; ++i)
        micros = micros * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (units > kMaxPriceUnits || (units == kMaxPriceUnits && micros > 0))
        return std::nullopt;
    return Price{units * 1'000'000 + micros};
}

void ConfigurationBuilder::AddProduct(const std::string& id, ProductKind kind) {
    AddProduct(ProductDefinition{id, id, kind});
}

void ConfigurationBuilder::AddProduct(const ProductDefinition& definition) {
    ProductDefinition entry = definition;
    if (entry.storeSpecificId.empty())
        entry.storeSpecificId = entry.id;
    const auto it = std::find_if(products_.begin(), products_.end(),
                                 [&](const ProductDefinition& held) { return held.id == entry.id; });
    if (it != products_.end())
        *it = std::move(entry);
    else
        products_.push_back(std::move(entry));
}

void ConfigurationBuilder::AddProducts(const std::vector<ProductDefinition>& definitions) {
    for (const auto& definition : definitions)
        AddProduct(definition);
}

}  // namespace Sdk::Store
