#pragma once
// The saved state of one web-shop package's purchase limit, keyed by its SKU:
// whether it has a per-player limit and how much of it is used, and when a
// limit that renews on a schedule next resets. The records live in the
// player's data (UserData) as one JSON text, the saved string
// "xsollaPackagesSaveDataSet": an object whose members are the SKUs and whose
// values hold "SKU", "HasPurchaseLimit", "PurchaseLimit", "PurchaseCounter",
// "IsTimeLimited" and "ExpirationUnixTimeSeconds".
//
// The text comes back from the save, so it is read bounded (kMaxTextBytes, at
// most kMaxPackages records); a text that does not read gives no records
// (logged); a value of the wrong kind reads as its default and the numbers
// are kept within 0 and their type's limit.
//
// Threading: main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/DateTime.h"
#include "webshop/records/XsollaStoreItems.h"

class UserData;

namespace Services::Xsolla {

class PackageSaveData {
public:
    static constexpr const char* SAVE_KEY = "xsollaPackagesSaveDataSet";
    static constexpr const char* CLAIMED_OLD_OFFER_KEY = "hasClaimedFreeReward";
    static constexpr const char* OLD_OFFER_SKU = "hc_promo50";
    static constexpr std::size_t kMaxTextBytes = 256 * 1024;
    static constexpr std::size_t kMaxPackages = 500;

    PackageSaveData() = default;
    // From a catalogue package; `hasClaimedOldOffer` tells whether the player
    // claimed the older versions' one-time offer (its counter starts used up).
    PackageSaveData(const Moorfield::Services::ExternalPayment::XsollaStoreItem& package,
                    bool hasClaimedOldOffer);

    // The package's per-player limit (whether it is above 0, and its total),
    // and when a limit renewing on a schedule next resets (whether above 0, seconds).
    static std::pair<bool, int32_t> TryGetPurchaseLimit(
        const Moorfield::Services::ExternalPayment::XsollaStoreItem& package);
    static std::pair<bool, int64_t> TryGetTimeLimit(
        const Moorfield::Services::ExternalPayment::XsollaStoreItem& package);

    std::string SKU;
    bool HasPurchaseLimit = false;
    int32_t PurchaseLimit = 0;
    int32_t PurchaseCounter = 0;
    bool IsTimeLimited = false;
    int64_t ExpirationUnixTimeSeconds = 0;

    Engine::DateTime ExpirationDate() const {
        return Engine::DateTime::FromUnixTimeSeconds(ExpirationUnixTimeSeconds);
    }

    // The old one-time offer (ordinal, ignoring case).
    static bool IsOldXsollaOffer(const std::string& sku);
    // The player's saved "hasClaimedFreeReward"; false when it does not read.
    static bool HasClaimedOldOffer(UserData& user);
    // With a purchase limit: the counter back to 0, and the old offer claimable again.
    void ResetPurchaseCounter(UserData& user);
};

using PackageSaveDataSet = std::map<std::string, PackageSaveData>;

// UserData::XsollaPackagesSaveDataSet and UserData::TrySaveXsollaPackageData.
PackageSaveDataSet ReadXsollaPackagesSaveDataSet(UserData& user);
bool TrySaveXsollaPackageData(UserData& user, const PackageSaveDataSet& packages);

}  // namespace Services::Xsolla
