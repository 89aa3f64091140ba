/*
 * Holds purchase records both in the saved list under "Purchases" and in an in-memory vector that
 * the searches use. The vector is filled by AfterLoad or by the first call that needs it; adding,
 * removing and clearing then change both sides. The fields of a record are read with a default in
 * place of a damaged value, so one bad field does not stop a search.
 */
#include "player/records/PendingPurchaseRepository.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(PendingPurchaseData, Moorfield::GenericStore::GSObject, "PendingPurchaseData");
MOORFIELD_GSOBJECT_TYPE(PendingPurchaseRepository, Moorfield::GenericStore::GSObject,
                        "PendingPurchaseRepository");

namespace {

constexpr const char* kPendingPurchaseArea = "PendingPurchaseRepository";

}  // namespace

PendingPurchaseData::PendingPurchaseData() = default;

PendingPurchaseData::PendingPurchaseData(const std::string& transactionId, const std::string& referenceId,
                                         const std::string& productId, const std::string& productType,
                                         const std::string& promoName, std::optional<int32_t> promoId,
                                         const std::string& rewardsJson, Engine::DateTime purchaseDate) {
    SetProperty(transactionId, TRANSACTION_ID_KEY);
    SetProperty(referenceId, REFERENCE_ID_KEY);
    SetProperty(productId, PRODUCT_ID_KEY);
    SetProperty(productType, PRODUCT_TYPE_KEY);
    SetProperty(purchaseDate, PURCHASE_DATE_KEY);
    // The key is written even without a promo, so a missing promo id and an explicit -1 read the
    // same.
    SetProperty(promoId.value_or(EMPTY_PROMO_ID), PROMO_ID_KEY);
    SetProperty(promoName, PROMO_NAME_KEY);
    // The constructor takes no state; moving a record on from PENDING needs a separate
    // SetTransactionState call.
    SetTransactionState(TransactionState::PENDING);
    SetProperty(rewardsJson.empty() ? std::string(EMPTY_REWARDS) : rewardsJson, REWARDS_KEY);
}

std::string PendingPurchaseData::Text(const char* key, const std::string& fallback) {
    try {
        return GetProperty<std::string>(fallback, key);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat(
            "[{0}] The saved \"{1}\" is no text ({2}); it reads as \"{3}\".", kPendingPurchaseArea, key,
            e.what(), fallback);
        // Overwrites the damaged value, so the error is logged once and later reads find proper
        // text.
        SetProperty(fallback, key);
        return fallback;
    }
}

std::string PendingPurchaseData::TransactionId() {
    return Text(TRANSACTION_ID_KEY, std::string());
}
std::string PendingPurchaseData::ProductId() {
    return Text(PRODUCT_ID_KEY, std::string());
}
std::string PendingPurchaseData::ReferenceId() {
    return Text(REFERENCE_ID_KEY, std::string());
}
std::string PendingPurchaseData::ProductType() {
    return Text(PRODUCT_TYPE_KEY, std::string());
}
std::string PendingPurchaseData::PromoName() {
    return Text(PROMO_NAME_KEY, std::string());
}
std::string PendingPurchaseData::Rewards() {
    // The fallback is an empty JSON array and not empty text, so a reader can still parse it as an
    // array.
    return Text(REWARDS_KEY, EMPTY_REWARDS);
}
Engine::DateTime PendingPurchaseData::PurchaseDate() {
    return PlayerSavedValues::ReadDate(*this, PURCHASE_DATE_KEY, Engine::DateTime::MinValue(),
                                       kPendingPurchaseArea);
}
// Gives the saved number and not the enum, so a caller compares it with TransactionState values
// cast to int32.
int32_t PendingPurchaseData::State() {
    return PlayerSavedValues::ReadInt(*this, STATE_KEY, int32_t(TransactionState::PENDING),
                                      kPendingPurchaseArea);
}
int32_t PendingPurchaseData::PromoId() {
    return PlayerSavedValues::ReadInt(*this, PROMO_ID_KEY, EMPTY_PROMO_ID, kPendingPurchaseArea);
}

PendingPurchaseRepository::PendingPurchaseRepository() = default;

// Null items are skipped, which lets the searches below use each pointer without a test.
void PendingPurchaseRepository::Rebuild() {
    _pendingPurchases.clear();
    try {
        for (const RecordPtr& record : GetListProperty<RecordPtr>(PURCHASES_KEY))
            if (record)
                _pendingPurchases.push_back(record);
    } catch (const std::exception& e) {
        // The saved list stays as it is: it may hold paid purchases that a
        // later build reads.
        Moorfield::Core::Debug::LogErrorFormat("[{0}] The saved purchases cannot be read: {1}",
                                               kPendingPurchaseArea, e.what());
    }
    // Set after a failed read as well. The vector is then empty, and PendingPurchases does not
    // repeat the read and the error on each call.
    _built = true;
}

// Rebuilds even if the vector was built before the load, as it may no longer match the saved list.
void PendingPurchaseRepository::AfterLoad() {
    Rebuild();
}

// The reference is to the live vector, so it must not be iterated while records are added, removed
// or cleared.
const std::vector<PendingPurchaseRepository::RecordPtr>& PendingPurchaseRepository::PendingPurchases() {
    if (!_built)
        Rebuild();
    return _pendingPurchases;
}

void PendingPurchaseRepository::AddPurchase(const std::string& transactionId, const std::string& referenceId,
                                            const std::string& productId, const std::string& productType,
                                            const std::string& promoName, std::optional<int32_t> promoId,
                                            const std::string& rewardsJson, Engine::DateTime purchaseDate) {
    if (transactionId.empty() || productId.empty() || referenceId.empty())
        return;
    // Called for its side effect: the vector must be built before the append. Otherwise the new
    // record would not follow the saved ones, and the next read would clear the vector and build
    // it again.
    PendingPurchases();
    auto record = std::make_shared<PendingPurchaseData>(transactionId, referenceId, productId, productType,
                                                        promoName, promoId, rewardsJson, purchaseDate);
    // Extended before the saved list, so the fallback below writes a list that already includes
    // the new record.
    _pendingPurchases.push_back(record);
    try {
        AddItemToListProperty(record, PURCHASES_KEY);
    } catch (const std::exception& e) {
        // "Purchases" holds no list: nothing of it could be read, so the
        // records this repository knows take its place.
        Moorfield::Core::Debug::LogErrorFormat(
            "[{0}] The saved purchases are no list ({1}); they are replaced", kPendingPurchaseArea, e.what());
        SetListProperty<RecordPtr>(PURCHASES_KEY, _pendingPurchases);
    }
}

bool PendingPurchaseRepository::TryGetPendingPurchase(const std::string& transactionId,
                                                      const std::string& productId, RecordPtr& record) {
    record = nullptr;
    const std::vector<RecordPtr>& records = PendingPurchases();
    // The whole list is searched by transaction id before a product id counts. With records (t1,
    // gems) and (t2, gems), asking for t2 and gems gives the second; asking for t9 and gems gives
    // the first.
    for (const RecordPtr& candidate : records)
        if (candidate->TransactionId() == transactionId) {
            record = candidate;
            return true;
        }
    for (const RecordPtr& candidate : records)
        if (candidate->ProductId() == productId) {
            record = candidate;
            return true;
        }
    return false;
}

void PendingPurchaseRepository::Remove(const RecordPtr& record) {
    // The record must be in the vector, as erase needs a valid position; RemovePurchase passes one
    // it has just found there.
    _pendingPurchases.erase(std::find(_pendingPurchases.begin(), _pendingPurchases.end(), record));
    if (data().ContainsKey(PURCHASES_KEY))
        RemoveItemFromListProperty(record, PURCHASES_KEY);
}

void PendingPurchaseRepository::RemovePurchase(const std::string& transactionId,
                                               const std::string& referenceId) {
    // A copy: Remove changes the list.
    const std::vector<RecordPtr> records = PendingPurchases();
    for (const RecordPtr& record : records)
        if (record->TransactionId() == transactionId) {
            Remove(record);
            return;
        }
    // An empty id must not be searched for: a record whose reference id was damaged reads as empty
    // and would match.
    if (referenceId.empty())
        return;
    for (const RecordPtr& record : records)
        if (record->ReferenceId() == referenceId) {
            Remove(record);
            return;
        }
}

void PendingPurchaseRepository::ClearAllPurchases() {
    _pendingPurchases.clear();
    // Marks the empty vector as current, so the next read does not rebuild it from the saved list.
    _built = true;
    ClearListProperty(PURCHASES_KEY);
}
