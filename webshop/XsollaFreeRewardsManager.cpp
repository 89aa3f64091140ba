/*
 * Works out which free web-shop packages the player can still claim, by matching the fetched
 * catalogue with saved claim records through the SKU. InitializeFreeRewards fills the package map,
 * adds missing records, renews expired ones and recomputes the claimed flag; ClaimSKU counts a
 * claim and recomputes the flag again. The const queries don't load the records, so they depend on
 * an earlier call that did. The URL methods use these queries to choose between the free-claims
 * page and the regular store page. The callbacks in the dependencies are optional and tested
 * before use.
 */
#include "webshop/XsollaFreeRewardsManager.h"

#include <cctype>
#include <exception>
#include <limits>
#include <stdexcept>

#include "core/Debug.h"
#include "core/text/WebAddress.h"
#include "engine/Format.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Moorfield::Core::Debug;
using ::Services::Xsolla::PackageSaveData;

}  // namespace

// Credentials and configuration may be null: without a configuration the attribute names fall back
// to built-in ones, and without credentials StoreUrl throws.
XsollaFreeRewardsManager::XsollaFreeRewardsManager(
    std::shared_ptr<const XsollaCredentials> credentials,
    std::shared_ptr<const XsollaCoreConfiguration> configuration, bool isFeatureEnabled,
    Dependencies dependencies)
    : _credentials(std::move(credentials)),
      _coreConfiguration(std::move(configuration)),
      _isFeatureEnabled(isFeatureEnabled),
      _dependencies(std::move(dependencies)) {}

std::string XsollaFreeRewardsManager::FreeRewardAttributeName() const {
    return _coreConfiguration ? _coreConfiguration->XsollaFreeRewardAttributeName
                              : std::string("login_promo");
}

std::string XsollaFreeRewardsManager::SpecialAttributeName() const {
    return _coreConfiguration ? _coreConfiguration->XsollaSpecialOneTimeFreeRewardAttributeName
                              : std::string("hc_otp");
}

::Services::Xsolla::PackageSaveDataSet& XsollaFreeRewardsManager::Packages() {
    // Loaded on first use and then kept, so that all changes go to one set in memory. The
    // reference stays good for later calls because the set is not loaded a second time.
    if (!_packages)
        _packages = _dependencies.readPackages ? _dependencies.readPackages()
                                               : ::Services::Xsolla::PackageSaveDataSet();
    return *_packages;
}

bool XsollaFreeRewardsManager::SavePackages() {
    try {
        // False stands for a missing callback as well as a failed or throwing save. The records in
        // memory keep their changes in each case, so a later save can still write them.
        return _dependencies.savePackages && _dependencies.savePackages(Packages());
    } catch (const std::exception& e) {
        Debug::LogError(Engine::Format("Failed to save xsolla package data: {0}", std::string(e.what())));
        return false;
    }
}

void XsollaFreeRewardsManager::InitializeFreeRewards(const XsollaStoreItems& items) {
    // With the feature off the flag is set directly: no package is stored and the claimed event is
    // not raised.
    if (!_isFeatureEnabled) {
        HasClaimedAllFreeRewards = true;
        return;
    }
    // Without items nothing can be said about claims, so the flag, the records and the event are
    // left alone.
    if (!items.Items || items.Items->empty()) {
        Debug::LogError("#Xsolla# No virtual currency packages found.");
        return;
    }
    auto& packages = Packages();
    const std::string freeName = FreeRewardAttributeName(), specialName = SpecialAttributeName();
    const bool claimedOldOffer = _dependencies.hasClaimedFreeReward && _dependencies.hasClaimedFreeReward();
    for (const XsollaStoreItem& item : *items.Items) {
        for (const XsollaStoreItemAttribute& attribute : item.Attributes) {
            for (const auto& value : attribute.Values) {
                // The try sits in the innermost loop so that a value that throws costs only
                // itself, not the rest of the catalogue.
                try {
                    // Passing over empty ids first also means that an empty configured attribute
                    // name can match nothing.
                    if (!value.ExternalID || value.ExternalID->empty())
                        continue;
                    // Tested before the free name, so a value equal to both names would count as
                    // special. This branch only notes the SKU, and the first one found stays; the
                    // package itself enters the map through a value with the free name.
                    if (*value.ExternalID == specialName) {
                        if (OneTimePurchaseSpecialPackageSku.empty())
                            OneTimePurchaseSpecialPackageSku = item.SKU;
                        else
                            Debug::LogWarning("#Xsolla# One time special package already set for " +
                                              OneTimePurchaseSpecialPackageSku + ". Skipping " + item.SKU);
                    } else if (*value.ExternalID == freeName) {
                        // emplace leaves an existing entry as it is: a saved record keeps its
                        // counter and expiry when the catalogue is read again. claimedOldOffer
                        // therefore affects only SKUs that have no record yet.
                        virtualCurrencyPackagesMap.emplace(item.SKU, item);
                        packages.emplace(item.SKU, PackageSaveData(item, claimedOldOffer));
                        if (_dependencies.requestPicture && !item.ImageURL.empty()) {
                            // The picture may arrive after this manager is gone, so the callback
                            // checks the weak pointer before it touches any member.
                            std::weak_ptr<bool> alive = _alive;
                            const std::string url = item.ImageURL;
                            _dependencies.requestPicture(url, [this, alive, url](auto sprite) {
                                if (!alive.lock())
                                    return;
                                if (sprite)
                                    HandleRequestPictureComplete(std::move(sprite), url);
                                else
                                    HandleRequestPictureError();
                            });
                        }
                    }
                } catch (const std::exception& e) {
                    Debug::LogError(
                        Engine::Format("#Xsolla# Error parsing virtual currency package: {0}. Exception: {1}",
                                       item.SKU, std::string(e.what())));
                }
            }
        }
    }
    SavePackages();
    // Has to run before the check below: it can set counters back to 0, which makes packages
    // claimable again.
    RefreshAllTimeLimitSaveData();
    CheckIfAllFreeRewardsWereClaimed();
}

// Starts a new period for time-limited packages whose expiry is reached, taking the next reset
// date from the catalogue and clearing the counter. With a time of 1000, a record expiring at 1000
// is renewed and one expiring at 1001 is left alone.
void XsollaFreeRewardsManager::RefreshAllTimeLimitSaveData(std::optional<int64_t> nowUnixSeconds) {
    // A time passed in wins over the clock callback. With neither, the time is 0 and only records
    // with an expiry of 0 or less are renewed.
    const int64_t now = nowUnixSeconds ? *nowUnixSeconds
                                       : (_dependencies.nowUnixSeconds ? _dependencies.nowUnixSeconds() : 0);
    for (auto& [sku, record] : Packages()) {
        try {
            if (!record.IsTimeLimited || record.ExpirationUnixTimeSeconds > now)
                continue;
            // The next reset date comes from the catalogue, so a record whose package is not
            // listed keeps its old expiry and counter.
            const auto package = virtualCurrencyPackagesMap.find(sku);
            if (package == virtualCurrencyPackagesMap.end())
                continue;
            const auto& perUser = package->second.Limits.PerUser;
            record.ExpirationUnixTimeSeconds =
                perUser && perUser->RecurrentSchedule ? perUser->RecurrentSchedule->ResetNextDate : 0;
            record.PurchaseCounter = 0;
        } catch (const std::exception& e) {
            Debug::LogError(Engine::Format("#Xsolla# Error refreshing time limit save data for {0}: {1}", sku,
                                           std::string(e.what())));
        }
    }
    // SavePackages handles its own exceptions and its result is not used here, so saveBoth runs
    // even after a failed package save; the catch is there for saveBoth.
    try {
        SavePackages();
        if (_dependencies.saveBoth)
            _dependencies.saveBoth();
    } catch (const std::exception& e) {
        Debug::LogError(
            Engine::Format("#Xsolla# Failed to save the Xsolla Package Data. {0}", std::string(e.what())));
    }
}

// Assumes everything is claimed and looks for one package that contradicts it. With a limit of 1
// and a counter of 0 the flag becomes false; after one claim 1 < 1 no longer holds and it becomes
// true. Packages without a record or a purchase limit don't hold it back, and an empty map gives
// true.
void XsollaFreeRewardsManager::CheckIfAllFreeRewardsWereClaimed() {
    // The outcome is raised after the flag is set: a handler may read it.
    bool allClaimed = true;
    try {
        auto& packages = Packages();
        for (const auto& [sku, package] : virtualCurrencyPackagesMap) {
            const auto record = packages.find(sku);
            if (record != packages.end() && record->second.HasPurchaseLimit &&
                record->second.PurchaseCounter < record->second.PurchaseLimit) {
                allClaimed = false;
                break;
            }
        }
    } catch (const std::exception& e) {
        Debug::LogError(Engine::Format("#Xsolla# Error checking if all free rewards were claimed: {0}",
                                       std::string(e.what())));
        // A check that failed counts as not claimed, because a true flag would make
        // GetAvailableFreeRewardInfo return nothing.
        allClaimed = false;
    }
    HasClaimedAllFreeRewards = allClaimed;
    _onAllFreeRewardsClaimed.Invoke(allClaimed);
}

// The pointer leads into the package map, so it is good only while that entry stays there. An
// empty map or SKU gives null without a log entry; an unknown SKU is logged.
const XsollaStoreItem* XsollaFreeRewardsManager::GetVirtualCurrencyPackage(const std::string& sku) const {
    if (virtualCurrencyPackagesMap.empty() || sku.empty())
        return nullptr;
    const auto it = virtualCurrencyPackagesMap.find(sku);
    if (it == virtualCurrencyPackagesMap.end()) {
        Debug::LogError("#Xsolla# GetVirtualCurrencyPackage: SKU " + sku + " not found.");
        return nullptr;
    }
    return &it->second;
}

// Counts one claim on the SKU's record, then recomputes the flag and raises the event, also when
// the limit was already reached. With a limit of 1 the first call moves the counter from 0 to 1
// and the second only logs. A SKU without a record returns early, with no event.
void XsollaFreeRewardsManager::ClaimSKU(const std::string& sku, bool saveOnClaim) {
    if (virtualCurrencyPackagesMap.empty())
        return;
    auto& packages = Packages();
    const auto record = packages.find(sku);
    if (record == packages.end())
        return;
    if (record->second.HasPurchaseLimit && record->second.PurchaseCounter >= record->second.PurchaseLimit) {
        Debug::LogWarning(Engine::Format("#Xsolla# Error claiming SKU {0}: {1}", sku,
                                         "SKU " + sku + " has reached purchase limit."));
    } else {
        // A counter at its type's top stays there: a claim never wraps it.
        if (record->second.PurchaseCounter < std::numeric_limits<int32_t>::max())
            ++record->second.PurchaseCounter;
        SavePackages();
        // The package records are saved on every counted claim; saveOnClaim decides only whether
        // saveBoth follows.
        if (saveOnClaim && _dependencies.saveBoth)
            _dependencies.saveBoth();
    }
    CheckIfAllFreeRewardsWereClaimed();
}

// Gives false while no special SKU is known or the records are not loaded, so false does not prove
// that the package can be claimed.
bool XsollaFreeRewardsManager::HasClaimedSpecialPackage() const {
    if (OneTimePurchaseSpecialPackageSku.empty() || !_packages)
        return false;
    const auto record = _packages->find(OneTimePurchaseSpecialPackageSku);
    if (record == _packages->end())
        return false;
    return record->second.PurchaseCounter >= record->second.PurchaseLimit;
}

// While the special package is unclaimed it is the only candidate; the others are searched only
// afterwards, in map order, for the first with a counter below its limit. The result points into
// the package map and is null once the claimed flag is set.
const XsollaStoreItem* XsollaFreeRewardsManager::GetAvailableFreeRewardInfo() const {
    if (HasClaimedAllFreeRewards || virtualCurrencyPackagesMap.empty())
        return nullptr;
    if (!HasClaimedSpecialPackage() && !OneTimePurchaseSpecialPackageSku.empty()) {
        const auto special = virtualCurrencyPackagesMap.find(OneTimePurchaseSpecialPackageSku);
        return special != virtualCurrencyPackagesMap.end() ? &special->second : nullptr;
    }
    if (!_packages)
        return nullptr;
    for (const auto& [sku, package] : virtualCurrencyPackagesMap) {
        const auto record = _packages->find(sku);
        if (record != _packages->end() && record->second.PurchaseCounter < record->second.PurchaseLimit)
            return &package;
    }
    return nullptr;
}

// Goes by the expiry dates of the saved records alone, not by their counters. The comparison is
// the reverse of the one in RefreshAllTimeLimitSaveData: at time 1000 an expiry of 1001 counts
// here, while 1000 is due for renewal there.
bool XsollaFreeRewardsManager::HasTimeLimitSkuToClaim() const {
    if (!_packages)
        return false;
    const int64_t now = _dependencies.nowUnixSeconds ? _dependencies.nowUnixSeconds() : 0;
    for (const auto& [sku, record] : *_packages)
        if (record.IsTimeLimited && record.ExpirationUnixTimeSeconds > now)
            return true;
    return false;
}

std::string XsollaFreeRewardsManager::EncodeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps isalnum defined and the table index within 0 to 15 for
    // bytes from 0x80 up. "a&b" becomes "a%26b", so a user id can't add a parameter or start the
    // fragment.
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The address in the credentials wins, and the default page is asked for only when that one is
// empty. Whichever is used must pass IsWebPage. Failures throw, so a caller that must not fail
// needs its own try.
std::string XsollaFreeRewardsManager::StoreUrl() const {
    if (!_credentials)
        throw std::runtime_error("#Xsolla# no credentials: no store page");
    std::string url = _credentials->StoreURL.Get();
    if (url.empty() && _dependencies.defaultStorePage)
        url = _dependencies.defaultStorePage();
    // Only the first 100 characters of a refused address go into the message, which keeps the log
    // entry short.
    if (!WebAddress::IsWebPage(url))
        throw std::runtime_error("#Xsolla# the store page is not a web page: " + url.substr(0, 100));
    return url;
}

std::string XsollaFreeRewardsManager::GetFreeClaimUrl() const {
    if (virtualCurrencyPackagesMap.empty() || GetAvailableFreeRewardInfo() == nullptr)
        return {};
    const std::string uid = _dependencies.userId ? _dependencies.userId() : std::string();
    // The query has to stand before the "#", since everything after it belongs to the fragment.
    // The user id "a b" gives "?user-id=a%20b#free-claims".
    return StoreUrl() + "?user-id=" + EncodeQueryValue(uid) + "#free-claims";
}

// Tries the free-claims page, or the regular page with the user id when nothing is left to claim;
// if that throws, it falls back to the store page without the user id. True means no step failed,
// not that a page was shown: the open helper does nothing for an empty address or without its
// callback.
bool XsollaFreeRewardsManager::OpenFreeRewardXsollaSite() {
    const auto open = [this](const std::string& url) {
        if (_dependencies.openUrl && !url.empty())
            _dependencies.openUrl(url);
    };
    try {
        if (HasNoFreeRewardsToClaim()) {
            Debug::Log("#Xsolla# There are no free rewards to claim. Opening regular website if available.");
            if (!_credentials)
                return false;
            const std::string uid = _dependencies.userId ? _dependencies.userId() : std::string();
            open(StoreUrl() + "?user-id=" + EncodeQueryValue(uid));
            return true;
        }
        open(GetFreeClaimUrl());
    } catch (const std::exception& e) {
        Debug::LogError(
            Engine::Format("#Xsolla# There was a problem Opening the free claim URL. Opening regular URL if "
                           "available. Error: {0}",
                           std::string(e.what())));
        if (!_credentials)
            return false;
        // The first failure may have come from StoreUrl itself, which would then throw again, so
        // the fallback needs its own try to end in false.
        try {
            open(StoreUrl());
        } catch (const std::exception& again) {
            Debug::LogError(std::string("#Xsolla# ") + again.what());
            return false;
        }
        return true;
    }
    return true;
}

void XsollaFreeRewardsManager::ClaimFreeReward() {
    if (!virtualCurrencyPackagesMap.empty())
        (void)GetAvailableFreeRewardInfo();
}

void XsollaFreeRewardsManager::HandleRequestPictureComplete(std::shared_ptr<const Engine::Sprite> sprite,
                                                            const std::string& url) {
    if (!sprite)
        return;
    // The address is the only link from a picture back to its package, so the search compares
    // ImageURL and files the sprite under that package's SKU.
    for (const auto& [sku, package] : virtualCurrencyPackagesMap)
        if (package.ImageURL == url) {
            VirtualCurrencyPackageSprites[sku] = std::move(sprite);
            return;
        }
}

// A failed picture only leaves the package without a sprite; its claim record and its place in the
// map are not touched.
void XsollaFreeRewardsManager::HandleRequestPictureError() {
    Debug::Log("Could not load image from URL for Xsolla");
}

}  // namespace Moorfield::Services::ExternalPayment
