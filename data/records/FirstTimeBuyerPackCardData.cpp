/*
 * Answers for a pack from its own design values or from a replacement kept in
 * firstTimeBuyerPackAbResource. GetFirstTimeBuyerPackABResource fills that field through a
 * chooser; the other getters only read it, so until it is set they give the pack's own values.
 */
#include "data/records/FirstTimeBuyerPackCardData.h"

#include "data/records/CoreFieldCodecs.h"
#include "data/records/PurchaseConfigurationData.h"

const FirstTimeBuyerPackCardData::Settings& FirstTimeBuyerPackCardData::GetFirstTimeBuyerPackABResource(
    const ReplacementChooser& choose) {
    // An empty chooser is skipped. An answer of none is not remembered, so the chooser is asked
    // again on the next call; once a replacement is kept, it is not asked again.
    if (!firstTimeBuyerPackAbResource && choose)
        firstTimeBuyerPackAbResource = choose(*this);
    return firstTimeBuyerPackAbResource;
}

double FirstTimeBuyerPackCardData::rewardQuantity() const {
    return firstTimeBuyerPackAbResource ? firstTimeBuyerPackAbResource->RewardAmount
                                        : double(_liquorRewardQuantity);
}

std::string FirstTimeBuyerPackCardData::storeProductName() const {
    return firstTimeBuyerPackAbResource ? firstTimeBuyerPackAbResource->StoreProductName : _storeProductName;
}

std::vector<std::string> FirstTimeBuyerPackCardData::GetAllProductIDs(
    const PurchaseConfigurationData* purchases) const {
    std::vector<std::string> ids;
    if (purchases != nullptr) {
        // Looks up _storeProductName rather than storeProductName(), which would give the
        // replacement's name once one is kept. The cast gives null for a missing product or one of
        // another type, and no id is added then.
        if (const auto* own = dynamic_cast<const StorePurchaseData*>(
                purchases->GetStoreProductByReferenceName(_storeProductName)))
            ids.push_back(own->productId());
    }
    if (firstTimeBuyerPackAbResource) {
        // A replacement naming the same product as the pack adds that id a second time.
        const std::string& replacementName = firstTimeBuyerPackAbResource->StoreProductName;
        if (purchases != nullptr && !replacementName.empty()) {
            if (const auto* replaced = dynamic_cast<const StorePurchaseData*>(
                    purchases->GetStoreProductByReferenceName(replacementName)))
                ids.push_back(replaced->productId());
        }
        // Needs no purchase configuration, so it stands outside the check above.
        if (const auto& productId = firstTimeBuyerPackAbResource->ProductId; productId && !productId->empty())
            ids.push_back(*productId);
    }
    ids.insert(ids.end(), _productIds.begin(), _productIds.end());
    return ids;
}

void FirstTimeBuyerPackCardData::RegisterType() {
    using Engine::Fields;
    // Only the five design fields are registered; the kept replacement and the in-store flag are
    // run-time state and stay out. The name strings are separate from the members, so renaming a
    // member does not change them.
    Fields::Register<FirstTimeBuyerPackCardData, Engine::Asset>(
        "FirstTimeBuyerPackCardData",
        {Fields::Field("_displayName", &FirstTimeBuyerPackCardData::_displayName),
         Fields::Field("_storeProductName", &FirstTimeBuyerPackCardData::_storeProductName),
         Fields::Field("_referenceId", &FirstTimeBuyerPackCardData::_referenceId),
         Fields::Field("_liquorRewardQuantity", &FirstTimeBuyerPackCardData::_liquorRewardQuantity),
         Fields::Field("_productIds", &FirstTimeBuyerPackCardData::_productIds)});
}
