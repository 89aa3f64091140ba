#pragma once
// The purchases the app store has handed over and the game has not yet
// confirmed, kept in the save ("pendingPurchaseRepository" of the permanent
// progress record) so that a purchase the store hands over again after a
// restart still knows what the screen asked for: its reference id, game
// product type, promo and explicit rewards.
//
// A record is keyed by the store's own transaction id of the purchase: it is
// added, found and removed by that id (the order id read from the receipt is
// what goes to the backend, never a key here). The reference id is only the
// fallback of a removal when no record has the transaction id.
//
// The records live beside the progress record that holds them; the store
// writes and removes them and saves. The explicit rewards are kept as the JSON
// text of their array, which the store reads back into rewards.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"

class PendingPurchaseData : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(PendingPurchaseData)
public:
    // FULFILLED: granted and saved, the store not yet told; a purchase handed
    // over again with such a record is confirmed without a second grant.
    enum class TransactionState : int32_t { PENDING = 0, UNFULFILLED = 1, FULFILLED = 2 };

    static constexpr const char* TRANSACTION_ID_KEY = "TransactionId";
    static constexpr const char* PRODUCT_ID_KEY = "ProductId";
    static constexpr const char* REFERENCE_ID_KEY = "ReferenceId";
    static constexpr const char* PRODUCT_TYPE_KEY = "ProductType";
    static constexpr const char* PURCHASE_DATE_KEY = "PurchaseDate";
    static constexpr const char* STATE_KEY = "State";
    static constexpr const char* PROMO_ID_KEY = "PromoId";
    static constexpr const char* PROMO_NAME_KEY = "PromoName";
    static constexpr const char* REWARDS_KEY = "Rewards";
    static constexpr int32_t EMPTY_PROMO_ID = -1;
    static constexpr const char* EMPTY_REWARDS = "[]";

    // For loading.
    PendingPurchaseData();
    // A PENDING record; no promo id stores -1, empty rewards text stores "[]".
    PendingPurchaseData(const std::string& transactionId, const std::string& referenceId,
                        const std::string& productId, const std::string& productType,
                        const std::string& promoName, std::optional<int32_t> promoId,
                        const std::string& rewardsJson, Engine::DateTime purchaseDate);

    // Each read gives the default of its key when the key is missing; a saved
    // value of another kind reads as that default too (logged).
    std::string TransactionId();
    std::string ProductId();
    std::string ReferenceId();
    std::string ProductType();
    Engine::DateTime PurchaseDate();
    int32_t State();
    int32_t PromoId();
    std::string PromoName();
    // The explicit rewards as the JSON text of an array of rewards.
    std::string Rewards();

    void SetTransactionState(TransactionState state) { SetProperty(int32_t(state), STATE_KEY); }

private:
    std::string Text(const char* key, const std::string& fallback);
};

class PendingPurchaseRepository : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(PendingPurchaseRepository)
public:
    using RecordPtr = std::shared_ptr<PendingPurchaseData>;

    static constexpr const char* PURCHASES_KEY = "Purchases";

    PendingPurchaseRepository();

    // Rebuilds the in-memory list from "Purchases", in stored order; items that
    // are not pending purchases are left out of it (and stay in the save).
    void AfterLoad() override;

    // Nothing when the transaction id, the product id or the reference id is
    // empty; otherwise appends a new PENDING record.
    void AddPurchase(const std::string& transactionId, const std::string& referenceId,
                     const std::string& productId, const std::string& productType,
                     const std::string& promoName, std::optional<int32_t> promoId,
                     const std::string& rewardsJson, Engine::DateTime purchaseDate);
    // The first record of the transaction id; when none, the first record of
    // the store product id; false and a null record when neither exists.
    bool TryGetPendingPurchase(const std::string& transactionId, const std::string& productId,
                               RecordPtr& record);
    // Removes the first record of the store's transaction id (the one it was
    // added with); when none has it and the reference id is not empty, the
    // first record of that reference id; nothing otherwise.
    void RemovePurchase(const std::string& transactionId, const std::string& referenceId);
    void ClearAllPurchases();

    // The in-memory list, in the order of the saved one.
    const std::vector<RecordPtr>& PendingPurchases();
    // The saved list.
    std::vector<RecordPtr> Purchases() { return GetListProperty<RecordPtr>(PURCHASES_KEY); }

private:
    void Rebuild();
    void Remove(const RecordPtr& record);

    std::vector<RecordPtr> _pendingPurchases;
    bool _built = false;
};
