/*
 * Keeps pending purchases in two places: a saved list property, and an in-memory index from
 * product SKU to records. Adding, removing and cleaning change both, while the two finders read
 * only the index. SetPendingPurchaseLookUp rebuilds the index from the saved list, so it has to
 * run on a loaded repository before the finders can see purchases from an earlier session.
 */
#include "webshop/records/ExternalPendingPurchaseRepository.h"

#include <algorithm>
#include <exception>

#include "core/Debug.h"
#include "player/records/UserProgressData.h"

MOORFIELD_GSOBJECT_TYPE(Moorfield::Services::ExternalPayment::ExternalPendingPurchaseRepository,
                        Moorfield::GenericStore::GSObject,
                        "Moorfield.Services.ExternalPayment.ExternalPendingPurchaseRepository");

namespace Moorfield::Services::ExternalPayment {

ExternalPendingPurchaseRepository::ExternalPendingPurchaseRepository() = default;

// Returns the repository stored in the progress, with a new one as the default. The index is not
// built here; that is left to SetPendingPurchaseLookUp.
std::shared_ptr<ExternalPendingPurchaseRepository> ExternalPendingPurchaseRepository::Of(
    UserProgressData& progress) {
    std::shared_ptr<ExternalPendingPurchaseRepository> repository;
    try {
        repository = progress.GetProperty<std::shared_ptr<ExternalPendingPurchaseRepository>>(
            [] { return std::make_shared<ExternalPendingPurchaseRepository>(); }, PROGRESS_KEY);
    } catch (const std::exception& e) {
        // Something else under the key: a fresh repository takes its place.
        Core::Debug::LogErrorFormat("#Xsolla# The saved pending purchases do not read: {0}", e.what());
        repository = std::make_shared<ExternalPendingPurchaseRepository>();
        progress.SetProperty(repository, PROGRESS_KEY);
    }
    return repository;
}

void ExternalPendingPurchaseRepository::SetPendingPurchaseLookUp() {
    // Clearing first lets this run repeatedly without filing a record twice.
    _lookup.clear();
    if (!data().ContainsKey(PENDING_PURCHASES_KEY)) {
        SetListProperty<RecordPtr>(PENDING_PURCHASES_KEY, {});
        return;
    }
    std::vector<RecordPtr> records;
    try {
        records = PendingPurchases();
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat(
            "#Xsolla# Failed to convert Pending Purchase collection into a dictionary. {0}", e.what());
        // The index stays empty when the list as a whole cannot be read, and the saved data is
        // left as it is.
        return;
    }
    for (const RecordPtr& record : records) {
        if (!record)
            continue;
        // A record whose SKU does not read is skipped, never dropped from the save.
        try {
            // Records are appended in saved order, so the last one saved for a SKU is also the
            // last in its index entry, which TryGetLastPendingPurchaseFromSku relies on.
            _lookup[record->GetProperty<std::string>(std::string(), BasePendingPurchase::PRODUCT_ID_KEY)]
                .push_back(record);
        } catch (const std::exception& e) {
            Core::Debug::LogErrorFormat(
                "#Xsolla# Failed to convert Pending Purchase collection into a dictionary. {0}", e.what());
        }
    }
}

bool ExternalPendingPurchaseRepository::TryAddPurchase(const RecordPtr& record) {
    if (!record)
        return false;
    try {
        // The index and the saved list get the same shared pointer, so a later change to the
        // record shows in both.
        _lookup[record->ProductID()].push_back(record);
        AddItemToListProperty(record, PENDING_PURCHASES_KEY);
        return true;
    } catch (const std::exception& e) {
        Core::Debug::LogFormat("#Xsolla# Failed to add Pending Purchase. {0}", e.what());
        return false;
    }
}

bool ExternalPendingPurchaseRepository::TryRemovePendingPurchase(const RecordPtr& record) {
    if (!record)
        return false;
    try {
        const auto found = _lookup.find(record->ProductID());
        if (found == _lookup.end() || found->second.empty())
            return false;
        auto& list = found->second;
        // Pointers are compared, not contents, so another record with the same SKU and token
        // stays. The SKU's entry remains even when its vector becomes empty, which is why an empty
        // vector is tested for as well as a missing key.
        list.erase(std::remove(list.begin(), list.end(), record), list.end());
        if (data().ContainsKey(PENDING_PURCHASES_KEY))
            RemoveItemFromListProperty(record, PENDING_PURCHASES_KEY);
        return true;
    } catch (const std::exception& e) {
        Core::Debug::LogFormat("#Xsolla# Failed to remove Pending Purchase. {0}", e.what());
        return false;
    }
}

bool ExternalPendingPurchaseRepository::TryGetLastPendingPurchaseFromSku(const std::string& sku,
                                                                         RecordPtr& record) {
    record = nullptr;
    try {
        if (sku.empty())
            return false;
        const auto found = _lookup.find(sku);
        if (found == _lookup.end() || found->second.empty())
            return false;
        // With A and then B added under one SKU this gives B, and once B is removed it gives A.
        record = found->second.back();
        return record != nullptr;
    } catch (const std::exception& e) {
        Core::Debug::LogFormat("#Xsolla# Failed to get last pending purchase from {0}. {1}", sku, e.what());
        record = nullptr;
        return false;
    }
}

bool ExternalPendingPurchaseRepository::TryGetPendingPurchaseFromPaymentToken(const std::string& sku,
                                                                              const std::string& paymentToken,
                                                                              RecordPtr& record) {
    record = nullptr;
    if (sku.empty() || paymentToken.empty())
        return false;
    const auto found = _lookup.find(sku);
    if (found == _lookup.end())
        return false;
    // The loop does not stop at a match, so the latest record wins: if the first and third carry
    // the token, the third is returned.
    for (const RecordPtr& candidate : found->second)
        if (candidate && candidate->PaymentToken() == paymentToken)
            record = candidate;
    return record != nullptr;
}

// Both places are emptied together; with only the list cleared, the finders would still return
// purchases that are no longer saved.
void ExternalPendingPurchaseRepository::Clean() {
    if (data().ContainsKey(PENDING_PURCHASES_KEY))
        ClearListProperty(PENDING_PURCHASES_KEY);
    _lookup.clear();
}

}  // namespace Moorfield::Services::ExternalPayment
