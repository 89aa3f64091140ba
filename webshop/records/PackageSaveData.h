#pragma once
// PackageSaveData: the saved state of one web-shop package, by its SKU: its
// per-player purchase limit, how much of it the player has used, and when a
// limit that renews on a schedule renews. The player's records are kept as one
// JSON text ("xsollaPackagesSaveDataSet" of the player's data): an object whose
// member names are the SKUs and whose values hold the record's fields under
// their own names; the expiration date is derived and not stored.
//
// Threading: a value type; any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "webshop/records/XsollaStoreItems.h"

namespace Services::Xsolla {

class PackageSaveData {
public:
    // The SKU of the one-time offer of older versions.
    static constexpr const char* kOldOfferSku = "hc_promo50";

    std::string SKU;
    bool HasPurchaseLimit = false;
    int32_t PurchaseLimit = 0;
    int32_t PurchaseCounter = 0;
    bool IsTimeLimited = false;
    int64_t ExpirationUnixTimeSeconds = 0;

    PackageSaveData() = default;
    // From a catalogue package; `hasClaimedOldOffer` tells whether the player
    // claimed the older versions' one-time offer (its counter starts used up).
    PackageSaveData(const Moorfield::Services::ExternalPayment::XsollaStoreItem& package,
                    bool hasClaimedOldOffer);

    Engine::DateTime ExpirationDate() const;

    static std::pair<bool, int32_t> TryGetPurchaseLimit(
        const Moorfield::Services::ExternalPayment::XsollaStoreItem& package);
    static std::pair<bool, int64_t> TryGetTimeLimit(
        const Moorfield::Services::ExternalPayment::XsollaStoreItem& package);
    static bool IsOldXsollaOffer(const std::string& sku);

    // Only with a purchase limit: the counter back to 0; for the old offer,
    // `clearOldOfferClaim` is then called (it clears the player's mark).
    void ResetPurchaseCounter(const std::function<void()>& clearOldOfferClaim = nullptr);

    Engine::Json ToJson() const;
    // A member of the wrong kind is refused (std::invalid_argument); missing ones keep their defaults.
    static PackageSaveData FromJson(const Engine::Json& json);
};

using PackageSaveDataSet = std::map<std::string, PackageSaveData>;

// The saved text and back. A text that does not read (not an object, a record
// of the wrong form) gives none; an empty text gives none too.
std::optional<PackageSaveDataSet> ReadPackageSaveDataSet(const std::string& text);
std::string WritePackageSaveDataSet(const PackageSaveDataSet& set);

}  // namespace Services::Xsolla
