#include "webshop/records/PackageSaveData.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace Services::Xsolla {

namespace {

using Moorfield::Services::ExternalPayment::XsollaStoreItem;

// A whole number member in the range of T; the default when missing.
template <class T>
T ReadWhole(const Engine::Json& json, const char* key, T fallback) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("the package record's ") + key + " is not a whole number");
    const int64_t value =
        it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
            ? std::numeric_limits<int64_t>::max()
            : it->get<int64_t>();
    if (value < int64_t(std::numeric_limits<T>::min()) || value > int64_t(std::numeric_limits<T>::max()))
        throw std::invalid_argument(std::string("the package record's ") + key + " is out of range");
    return static_cast<T>(value);
}

bool ReadFlag(const Engine::Json& json, const char* key, bool fallback) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        throw std::invalid_argument(std::string("the package record's ") + key + " is not true or false");
    return it->get<bool>();
}

}  // namespace

PackageSaveData::PackageSaveData(const XsollaStoreItem& package, bool hasClaimedOldOffer) : SKU(package.SKU) {
    std::tie(HasPurchaseLimit, PurchaseLimit) = TryGetPurchaseLimit(package);
    PurchaseCounter = IsOldXsollaOffer(SKU) && hasClaimedOldOffer ? PurchaseLimit : 0;
    std::tie(IsTimeLimited, ExpirationUnixTimeSeconds) = TryGetTimeLimit(package);
}

std::pair<bool, int32_t> PackageSaveData::TryGetPurchaseLimit(const XsollaStoreItem& package) {
    if (!package.Limits.PerUser)
        return {false, 0};
    const int32_t limit = package.Limits.PerUser->Total;
    return {limit > 0, limit};
}

std::pair<bool, int64_t> PackageSaveData::TryGetTimeLimit(const XsollaStoreItem& package) {
    if (!package.Limits.PerUser || !package.Limits.PerUser->RecurrentSchedule)
        return {false, 0};
    const int64_t seconds = package.Limits.PerUser->RecurrentSchedule->ResetNextDate;
    return {seconds > 0, seconds};
}

bool PackageSaveData::IsOldXsollaOffer(const std::string& sku) {
    const std::string old = kOldOfferSku;
    return sku.size() == old.size() && std::equal(sku.begin(), sku.end(), old.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

Engine::DateTime PackageSaveData::ExpirationDate() const {
    return Engine::DateTime::FromUnixTimeSeconds(ExpirationUnixTimeSeconds);
}

void PackageSaveData::ResetPurchaseCounter(const std::function<void()>& clearOldOfferClaim) {
    if (!HasPurchaseLimit)
        return;
    PurchaseCounter = 0;
    if (IsOldXsollaOffer(SKU) && clearOldOfferClaim)
        clearOldOfferClaim();
}

Engine::Json PackageSaveData::ToJson() const {
    return Engine::Json{{"SKU", SKU},
                        {"HasPurchaseLimit", HasPurchaseLimit},
                        {"PurchaseLimit", PurchaseLimit},
                        {"PurchaseCounter", PurchaseCounter},
                        {"IsTimeLimited", IsTimeLimited},
                        {"ExpirationUnixTimeSeconds", ExpirationUnixTimeSeconds}};
}

PackageSaveData PackageSaveData::FromJson(const Engine::Json& json) {
    if (!json.is_object())
        throw std::invalid_argument("a package record is not an object");
    PackageSaveData record;
    if (const auto it = json.find("SKU"); it != json.end() && !it->is_null()) {
        if (!it->is_string())
            throw std::invalid_argument("the package record's SKU is not a text");
        record.SKU = it->get<std::string>();
    }
    record.HasPurchaseLimit = ReadFlag(json, "HasPurchaseLimit", false);
    record.PurchaseLimit = ReadWhole<int32_t>(json, "PurchaseLimit", 0);
    record.PurchaseCounter = ReadWhole<int32_t>(json, "PurchaseCounter", 0);
    record.IsTimeLimited = ReadFlag(json, "IsTimeLimited", false);
    record.ExpirationUnixTimeSeconds = ReadWhole<int64_t>(json, "ExpirationUnixTimeSeconds", 0);
    return record;
}

std::optional<PackageSaveDataSet> ReadPackageSaveDataSet(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    try {
        const Engine::Json json = Engine::ParseJson(text);
        if (!json.is_object())
            return std::nullopt;
        PackageSaveDataSet set;
        for (const auto& [sku, value] : json.items())
            set[sku] = PackageSaveData::FromJson(value);
        return set;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string WritePackageSaveDataSet(const PackageSaveDataSet& set) {
    Engine::Json json = Engine::Json::object();
    for (const auto& [sku, record] : set)
        json[sku] = record.ToJson();
    return json.dump();
}

}  // namespace Services::Xsolla
