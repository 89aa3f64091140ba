#pragma once
// The web shop's pending records, saved in the main game's progress record
// under "externalPendingPurchaseRepository" (its list "pendingPurchases", in
// the order added), with an in-memory lookup from the web-shop SKU to that
// SKU's records in list order. The purchase manager adds a record as a
// purchase starts, finds the last one of a SKU when a paid product is
// reported again, and removes it once the product's grant is saved.
//
// Records compare by identity; the list owns them, the lookup refers to the
// same objects. The operations never throw: they log ("#Xsolla# ...") and
// answer false. Building the lookup after a load skips (and logs) a record
// that cannot be read and keeps every other one: nothing stored is dropped.
//
// Threading: main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "save/records/GSObject.h"
#include "webshop/records/ExternalPendingPurchases.h"

class UserProgressData;

namespace Moorfield::Services::ExternalPayment {

class ExternalPendingPurchaseRepository : public GenericStore::GSObject {
    MOORFIELD_GSOBJECT(ExternalPendingPurchaseRepository)
public:
    using RecordPtr = std::shared_ptr<BasePendingPurchase>;
    using Lookup = std::map<std::string, std::vector<RecordPtr>>;

    static constexpr const char* PENDING_PURCHASES_KEY = "pendingPurchases";
    // The key in the main game's progress record.
    static constexpr const char* PROGRESS_KEY = "externalPendingPurchaseRepository";

    ExternalPendingPurchaseRepository();

    // The repository of a progress record (made empty on first read).
    static std::shared_ptr<ExternalPendingPurchaseRepository> Of(UserProgressData& progress);

    bool TryAddPurchase(const RecordPtr& record);
    bool TryRemovePendingPurchase(const RecordPtr& record);
    bool TryGetLastPendingPurchaseFromSku(const std::string& sku, RecordPtr& record);
    // The record of the SKU that opened its pay page with this payment token.
    bool TryGetPendingPurchaseFromPaymentToken(const std::string& sku, const std::string& paymentToken,
                                               RecordPtr& record);

    std::vector<RecordPtr> PendingPurchases() { return GetListProperty<RecordPtr>(PENDING_PURCHASES_KEY); }
    const Lookup& PendingPurchasesLookup() const { return _lookup; }
    void SetPendingPurchasesLookup(Lookup lookup) { _lookup = std::move(lookup); }

    void AfterLoad() override { SetPendingPurchaseLookUp(); }
    void Clean() override;

private:
    void SetPendingPurchaseLookUp();

    Lookup _lookup;
};

}  // namespace Moorfield::Services::ExternalPayment
