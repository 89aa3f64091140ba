/*
 * Resolves a subscription's two asset references on demand and derives its product id and polling
 * interval from the stored data. The getters and the null check go through the same two loading
 * methods, so they agree on what counts as missing.
 */
#include "data/records/SubscriptionData.h"

#include <stdexcept>

#include "core/Debug.h"

using Moorfield::Services::AssetManagement::LoadedAsset;

std::shared_ptr<AbstractCharacterData> SubscriptionData::AbstractCharacterDataForUnlocking() const {
    return LoadedAsset(abstractCharacterDataForUnlocking);
}

std::shared_ptr<StorePurchaseData> SubscriptionData::RelatedStorePurchaseData() const {
    return LoadedAsset(relatedStorePurchaseData);
}

// With the default of 900, stored values of 0 or -5 give 900, while 1 is kept.
int32_t SubscriptionData::BackendUpdateIntervalSeconds() const {
    // A period of nothing would ask the backend every frame.
    return _backendUpdateIntervalSeconds >= 1 ? _backendUpdateIntervalSeconds
                                              : kDefaultBackendUpdateIntervalSeconds;
}

std::string SubscriptionData::AndroidProductId() const {
    // Held in a local so that the null test and the read use one loaded object.
    const std::shared_ptr<StorePurchaseData> product = RelatedStorePurchaseData();
    return product != nullptr ? product->productId() : std::string();
}

void SubscriptionData::CheckDataForNull() const {
    // The exception is built only to be logged, not thrown, so one call can report both
    // references.
    const auto missing = [this](const char* field) {
        Moorfield::Core::Debug::LogException(std::runtime_error(std::string("#SubscriptionData# ") + field +
                                                                " is null for asset: " + name + "."));
    };
    if (AbstractCharacterDataForUnlocking() == nullptr)
        missing("abstractCharacterDataForUnlocking");
    if (RelatedStorePurchaseData() == nullptr)
        missing("relatedStorePurchaseData");
}
