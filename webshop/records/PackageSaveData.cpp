/*
 * Keeps purchase limits and counters per package SKU as one JSON text in the user's data. An entry
 * starts from a store item, is changed in memory and is stored only when the whole set is passed
 * to TrySaveXsollaPackageData, so a counter reset needs a save afterwards. Reading is lenient: a
 * member of the wrong type becomes false or 0, and a text that cannot be used gives an empty set.
 */
#include "webshop/records/PackageSaveData.h"

#include <tuple>

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "engine/Json.h"
#include "player/records/UserData.h"

namespace Services::Xsolla {

PackageSaveData::PackageSaveData(const Moorfield::Services::ExternalPayment::XsollaStoreItem& package,
                                 bool hasClaimedOldOffer)
    : SKU(package.SKU) {
    std::tie(HasPurchaseLimit, PurchaseLimit) = TryGetPurchaseLimit(package);
    // Needs PurchaseLimit from the line above. A claimed old offer starts as used up: with a limit
    // of 3 the counter starts at 3, otherwise at 0.
    PurchaseCounter = IsOldXsollaOffer(SKU) && hasClaimedOldOffer ? PurchaseLimit : 0;
    std::tie(IsTimeLimited, ExpirationUnixTimeSeconds) = TryGetTimeLimit(package);
}

std::pair<bool, int32_t> PackageSaveData::TryGetPurchaseLimit(
    const Moorfield::Services::ExternalPayment::XsollaStoreItem& package) {
    if (!package.Limits.PerUser)
        return {false, 0};
    const int32_t limit = package.Limits.PerUser->Total;
    // A total of 0 counts as no limit, not as a package that cannot be bought.
    return {limit > 0, limit};
}

// The schedule hangs on the per-user limit, so a package without that limit is not time limited.
// The next reset date is taken over as Unix seconds without conversion, and 0 means none.
std::pair<bool, int64_t> PackageSaveData::TryGetTimeLimit(
    const Moorfield::Services::ExternalPayment::XsollaStoreItem& package) {
    if (!package.Limits.PerUser || !package.Limits.PerUser->RecurrentSchedule)
        return {false, 0};
    const int64_t seconds = package.Limits.PerUser->RecurrentSchedule->ResetNextDate;
    return {seconds > 0, seconds};
}

namespace {

// Strict on type: the number 1 or the text "true" reads as false.
bool Flag(const Engine::Json& object, const char* name) {
    const Engine::Json* value = Engine::JsonMember(object, name);
    return value && value->is_boolean() && value->get<bool>();
}

// Gives a whole number from 0 to most, where most must not be negative. With most 2147483647, -5
// gives 0, 3000000000 gives 2147483647 and the fraction 2.5 gives 0.
int64_t Whole(const Engine::Json& object, const char* name, int64_t most) {
    const Engine::Json* value = Engine::JsonMember(object, name);
    if (!value || !value->is_number_integer())
        return 0;
    // Compared as unsigned first, because 9223372036854775808 would turn negative as int64_t and
    // end as 0 instead of most.
    if (value->is_number_unsigned())
        return value->get<uint64_t>() > static_cast<uint64_t>(most)
                   ? most
                   : static_cast<int64_t>(value->get<uint64_t>());
    return std::clamp<int64_t>(value->get<int64_t>(), 0, most);
}

}  // namespace

bool PackageSaveData::IsOldXsollaOffer(const std::string& sku) {
    const std::string old = OLD_OFFER_SKU;
    // Ignores case. The size test must come first, as std::equal reads as many characters from old
    // as sku has; the casts are there because tolower is undefined for negative char values.
    return sku.size() == old.size() && std::equal(sku.begin(), sku.end(), old.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool PackageSaveData::HasClaimedOldOffer(UserData& user) {
    try {
        return user.GetProperty<bool>(false, CLAIMED_OLD_OFFER_KEY);
    } catch (const std::exception&) {
        return false;
    }
}

// Without a purchase limit neither the counter nor the claimed flag is touched.
void PackageSaveData::ResetPurchaseCounter(UserData& user) {
    if (!HasPurchaseLimit)
        return;
    PurchaseCounter = 0;
    try {
        // The flag must go too, or an entry built later from the store item would start as used up
        // again. If storing it throws, the counter is still 0.
        if (IsOldXsollaOffer(SKU) && HasClaimedOldOffer(user))
            user.SetProperty(false, CLAIMED_OLD_OFFER_KEY);
    } catch (const std::exception&) {
    }
}

PackageSaveDataSet ReadXsollaPackagesSaveDataSet(UserData& user) {
    PackageSaveDataSet packages;
    std::string text;
    try {
        text = user.GetProperty<std::string>(std::string("{}"), PackageSaveData::SAVE_KEY);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat("#Xsolla# The saved packages are no text: {0}", e.what());
        return packages;
    }
    std::string problem;
    const auto json =
        text.size() > PackageSaveData::kMaxTextBytes ? std::nullopt : Engine::TryParseJson(text, &problem);
    if (!json || !json->is_object() || json->size() > PackageSaveData::kMaxPackages) {
        Moorfield::Core::Debug::LogErrorFormat("#Xsolla# The saved packages do not read; none are kept. {0}",
                                               problem);
        return packages;
    }
    // The SKU comes from the key, not from the "SKU" member. Entries that are no object are
    // skipped and so vanish from the text when this set is next saved.
    for (const auto& [sku, value] : json->items()) {
        if (!value.is_object())
            continue;
        PackageSaveData package;
        package.SKU = sku;
        package.HasPurchaseLimit = Flag(value, "HasPurchaseLimit");
        package.PurchaseLimit =
            static_cast<int32_t>(Whole(value, "PurchaseLimit", std::numeric_limits<int32_t>::max()));
        package.PurchaseCounter =
            static_cast<int32_t>(Whole(value, "PurchaseCounter", std::numeric_limits<int32_t>::max()));
        package.IsTimeLimited = Flag(value, "IsTimeLimited");
        package.ExpirationUnixTimeSeconds =
            Whole(value, "ExpirationUnixTimeSeconds", int64_t{253402300799});  // the last second of year 9999
        packages[sku] = package;
    }
    return packages;
}

// Replaces the whole stored text, so pass the complete set: a package left out is forgotten.
bool TrySaveXsollaPackageData(UserData& user, const PackageSaveDataSet& packages) {
    try {
        Engine::Json json = Engine::Json::object();
        for (const auto& [sku, package] : packages) {
            json[sku] = {{"SKU", package.SKU},
                         {"HasPurchaseLimit", package.HasPurchaseLimit},
                         {"PurchaseLimit", package.PurchaseLimit},
                         {"PurchaseCounter", package.PurchaseCounter},
                         {"IsTimeLimited", package.IsTimeLimited},
                         {"ExpirationUnixTimeSeconds", package.ExpirationUnixTimeSeconds}};
        }
        // Runs only after the full JSON is built, so a failure while building leaves the previous
        // text in place.
        user.SetProperty(Engine::WriteJson(json), PackageSaveData::SAVE_KEY);
        return true;
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat("#Xsolla# The packages were not saved: {0}", e.what());
        return false;
    }
}

}  // namespace Services::Xsolla
