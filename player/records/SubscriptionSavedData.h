#pragma once
// SubscriptionSavedData: what the player's user data keeps of the store
// subscriptions ("subscriptionSavedData" of the root record). One persisted
// text dictionary per subscription product, under the product's
// store-specific id: the collect progress that was running when its repeater
// was taken away, the date of the first unlock, and two date slots (the end
// of the period, the last cancellation) that belong to the record's format.
//
// A corrupt stored text never throws out of a read: it is logged and reads as
// 0 or as absent.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectDictionary.h"

class SubscriptionSavedData : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(SubscriptionSavedData)
public:
    using ProductDictionary = GSObjectDictionary<std::string, std::string>;

    static constexpr const char* UNREALIZED_COLLECT_PROGRESS = "_unrealizedCollectProgress";
    static constexpr const char* FIRST_UNLOCK_DATE = "_firstUnlockDate";
    static constexpr const char* CURRENT_END_DATE = "_currentEndDate";
    static constexpr const char* LAST_CANCELLED_DATE = "_lastCancelledDate";

    SubscriptionSavedData();

    // The product's dictionary, made and stored when absent; null for an empty id.
    std::shared_ptr<ProductDictionary> SubscriptionDataDictionary(const std::string& productId);

    // Whole seconds of the cycle that ran before the repeater was locked; 0 when
    // none is stored or the stored text does not read (logged).
    int32_t GetUnrealizedCollectProgress(const std::string& productId);
    void SaveUnrealizedCollectProgress(const std::string& productId, int32_t seconds);

    // Stores now (local time) as the first unlock; false, changing nothing, when
    // a date is stored already.
    bool SaveFirstUnlockedDate(const std::string& productId);
    std::optional<Engine::DateTime> TryGetFirstUnlockedDate(const std::string& productId);

    void SaveEndDate(const std::string& productId, Engine::DateTime date);
    void SaveCancelledDate(const std::string& productId, Engine::DateTime date);
    std::optional<Engine::DateTime> TryGetEndDate(const std::string& productId);
    std::optional<Engine::DateTime> TryGetCancelledDate(const std::string& productId);

    // Empties the product's dictionary (the entry itself stays).
    void Clear(const std::string& productId);

private:
    std::optional<std::string> Read(const std::string& productId, const char* key);
    void Write(const std::string& productId, const char* key, const std::string& text);
    std::optional<Engine::DateTime> ReadDate(const std::string& productId, const char* key);
};
