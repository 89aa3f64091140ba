// The web shop's free rewards: which packages are free rewards and which the
// one-time special, the claim counters kept in the player's records and their
// limits, what is left to claim, the schedule's renewal, and the page opened
// in the browser (web addresses only, the user id encoded).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "webshop/XsollaFreeRewardsManager.h"

namespace free_rewards_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Services::Xsolla::PackageSaveDataSet;

// Builds a store item from the same JSON shape for every test. The marks become values of a single
// "promo" attribute, and they tell the kinds of package apart: "hc_otp" for the special pack,
// "login_promo" for a free reward. Every item is flagged free, so that flag does not separate
// "paid" from "login_1"; their marks and limits do.
XsollaStoreItem Package(const std::string& sku, const std::vector<std::string>& marks, int32_t total,
                        int64_t resetNextDate = 0) {
    Engine::Json values = Engine::Json::array();
    for (const auto& mark : marks)
        values.push_back({{"external_id", mark}, {"value", mark}});
    Engine::Json limits = {{"per_user", {{"available", total}, {"total", total}}}};
    // Without a reset date the schedule key is absent altogether, which gives a package with a
    // limit that does not renew.
    if (resetNextDate > 0)
        limits["per_user"]["recurrent_schedule"] = {{"interval_type", "daily"},
                                                    {"reset_next_date", resetNextDate}};
    return XsollaStoreItem(
        Engine::Json{{"item_id", 1},
                     {"sku", sku},
                     {"name", "Gift " + sku},
                     {"is_free", true},
                     {"image_url", "http://shop.test/" + sku + ".png"},
                     {"attributes", {{{"external_id", "promo"}, {"name", "Promo"}, {"values", values}}}},
                     {"content", {{{"name", "ZoltCoins"}, {"quantity", 10}}}},
                     {"limits", limits}});
}

XsollaStoreItems List(std::vector<XsollaStoreItem> items) {
    XsollaStoreItems list;
    list.Items = std::move(items);
    return list;
}

std::shared_ptr<XsollaCredentials> Credentials(const std::string& storeUrl) {
    auto credentials = std::make_shared<XsollaCredentials>();
    // The same address fills all three environment slots, so the tests do not depend on which
    // environment is selected.
    credentials->StoreURL = EnvironmentalData<std::string>(storeUrl, storeUrl, storeUrl);
    return credentials;
}

// The fixture plays the player's records, the clock and the browser. Managers are created inside
// the tests, so they are destroyed before the members their hooks refer to.
class FreeRewardsTest : public ::testing::Test {
protected:
    XsollaFreeRewardsManager::Dependencies Dependencies() {
        XsollaFreeRewardsManager::Dependencies deps;
        // This returns a copy, so a change the manager makes to its packages reaches saved only
        // through savePackages. Checks on saved therefore prove that the change was written back.
        deps.readPackages = [this] { return saved; };
        deps.savePackages = [this](const PackageSaveDataSet& packages) {
            saved = packages;
            ++packageSaves;
            return true;
        };
        deps.userId = [this] { return uid; };
        deps.saveBoth = [this] { ++saves; };
        // The time is read at each call, so a test can move the clock by assigning now.
        deps.nowUnixSeconds = [this] { return now; };
        deps.openUrl = [this](const std::string& url) { opened.push_back(url); };
        return deps;
    }
    std::unique_ptr<XsollaFreeRewardsManager> Make(bool enabled,
                                                   const std::string& storeUrl = "https://shop.test/store") {
        auto manager = std::make_unique<XsollaFreeRewardsManager>(Credentials(storeUrl), nullptr, enabled,
                                                                  Dependencies());
        // Subscribing here, before any test calls InitializeFreeRewards, means the event raised
        // during initialisation is recorded too.
        claimedEvents =
            manager->OnAllFreeRewardsClaimed().Subscribe([this](bool all) { outcomes.push_back(all); });
        return manager;
    }

    PackageSaveDataSet saved;
    std::string uid = "42";
    int64_t now = 1000;
    int packageSaves = 0, saves = 0;
    std::vector<std::string> opened;
    std::vector<bool> outcomes;
    // Declared last, so it is destroyed first, while the outcomes vector its handler writes to
    // still exists.
    Engine::Subscription claimedEvents;
};

TEST_F(FreeRewardsTest, WithTheFeatureOffNothingIsReadAndThePlainPageOpens) {
    auto manager = Make(false);
    manager->InitializeFreeRewards(List({Package("login_1", {"login_promo"}, 1)}));
    // With the feature off, everything counts as claimed although the list holds a claimable
    // package, so nothing is offered to the player.
    EXPECT_TRUE(manager->HasClaimedAllFreeRewards);
    EXPECT_TRUE(manager->virtualCurrencyPackagesMap.empty());
    EXPECT_TRUE(outcomes.empty()) << "no event when the feature is off";
    EXPECT_TRUE(manager->OpenFreeRewardXsollaSite());
    // The plain page has the user id but no "#free-claims" fragment, unlike the page opened when a
    // reward is waiting.
    EXPECT_EQ(opened, std::vector<std::string>{"https://shop.test/store?user-id=42"});
}

TEST_F(FreeRewardsTest, TheFirstSpecialPackWinsAndOnlyFreeRewardsEnterTheMap) {
    auto manager = Make(true);
    Engine::Testing::LogCapture log;
    // The order of the list matters: otp_a comes before otp_b and so becomes the special pack,
    // while otp_b is only logged. Of the four packages, login_1 alone reaches the map.
    manager->InitializeFreeRewards(List({Package("otp_a", {"hc_otp"}, 1), Package("otp_b", {"hc_otp"}, 1),
                                         Package("login_1", {"login_promo"}, 2), Package("paid", {}, 0)}));
    EXPECT_EQ(manager->OneTimePurchaseSpecialPackageSku, "otp_a");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "One time special package already set for otp_a. Skipping otp_b"));
    ASSERT_EQ(manager->virtualCurrencyPackagesMap.size(), 1u);
    EXPECT_EQ(manager->virtualCurrencyPackagesMap.count("login_1"), 1u);
    // Its record is made and saved; the special pack is no free reward, so the login one is offered.
    ASSERT_EQ(saved.count("login_1"), 1u);
    EXPECT_EQ(saved.at("login_1").PurchaseLimit, 2);
    EXPECT_FALSE(manager->HasClaimedAllFreeRewards);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(manager->GetAvailableFreeRewardInfo(), nullptr)
        << "the special pack comes first while unclaimed, and it is not in the map";
}

TEST_F(FreeRewardsTest, ClaimsCountToTheLimitOnceEachAndTheLastSaysAllClaimed) {
    auto manager = Make(true);
    manager->InitializeFreeRewards(List({Package("login_1", {"login_promo"}, 2)}));
    ASSERT_NE(manager->GetAvailableFreeRewardInfo(), nullptr);
    // The first of two allowed claims: the counter goes from 0 to 1, and one claim is still left.
    manager->ClaimSKU("login_1", false);
    EXPECT_EQ(saved.at("login_1").PurchaseCounter, 1);
    EXPECT_FALSE(manager->HasClaimedAllFreeRewards);
    // Earlier steps may have saved already, so the test compares the difference rather than a
    // total.
    const int savesBefore = saves;
    manager->ClaimSKU("login_1", true);
    EXPECT_EQ(saves - savesBefore, 1) << "a claim that asks for it saves both stores";
    EXPECT_TRUE(manager->HasClaimedAllFreeRewards);
    // Only the latest event is checked, because initialisation has already reported false for the
    // unclaimed reward.
    EXPECT_EQ(outcomes.back(), true);
    Engine::Testing::LogCapture log;
    // A third claim meets a counter of 2 with a limit of 2, so it is refused with a warning and
    // the counter stays at 2.
    manager->ClaimSKU("login_1", false);
    EXPECT_EQ(saved.at("login_1").PurchaseCounter, 2) << "over the limit nothing is counted";
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "SKU login_1 has reached purchase limit."));
    EXPECT_EQ(manager->GetAvailableFreeRewardInfo(), nullptr);
    // With nothing left to claim the address is empty rather than the plain store page.
    EXPECT_EQ(manager->GetFreeClaimUrl(), "");
    // A SKU the player has no record of changes nothing.
    manager->ClaimSKU("unknown", true);
    // Uses count instead of at or operator[], since at would throw on a missing record and
    // operator[] would create the very record that must not exist.
    EXPECT_EQ(saved.count("unknown"), 0u);
}

TEST_F(FreeRewardsTest, SavedCountersAreKeptAndAnExpiredScheduleRenewsThem) {
    // A used-up record from an earlier session: one claim out of one, in a period that ended at
    // 900, before the current time of 1000. Initialisation has to notice the expiry, or the reward
    // would stay claimed.
    saved["login_1"].SKU = "login_1";
    saved["login_1"].HasPurchaseLimit = true;
    saved["login_1"].PurchaseLimit = 1;
    saved["login_1"].PurchaseCounter = 1;
    saved["login_1"].IsTimeLimited = true;
    saved["login_1"].ExpirationUnixTimeSeconds = 900;
    now = 1000;
    auto manager = Make(true);
    manager->InitializeFreeRewards(List({Package("login_1", {"login_promo"}, 1, 5000)}));
    // The period ended at 900: the counter starts again and the next reset is the schedule's.
    EXPECT_EQ(saved.at("login_1").PurchaseCounter, 0);
    // The new expiry is the schedule's next reset date passed to Package, not a value worked out
    // from the old 900.
    EXPECT_EQ(saved.at("login_1").ExpirationUnixTimeSeconds, 5000);
    EXPECT_TRUE(manager->HasTimeLimitSkuToClaim());
    EXPECT_FALSE(manager->HasClaimedAllFreeRewards);
    // Before the next reset nothing renews.
    manager->ClaimSKU("login_1", false);
    // One second before the reset at 5000 the refresh must leave the new claim in place, so the
    // counter is still 1.
    manager->RefreshAllTimeLimitSaveData(4999);
    EXPECT_EQ(saved.at("login_1").PurchaseCounter, 1);
}

TEST_F(FreeRewardsTest, TheClaimPageTakesOnlyAWebAddressAndEncodesTheUserId) {
    // Both "&" and "=" have a meaning in a query string. Unencoded, this id would be read as user
    // id 7 plus a second parameter; encoded as %26 and %3D it stays one value.
    uid = "7&admin=1";
    auto manager = Make(true);
    manager->InitializeFreeRewards(List({Package("login_1", {"login_promo"}, 1)}));
    EXPECT_EQ(manager->GetFreeClaimUrl(), "https://shop.test/store?user-id=7%26admin%3D1#free-claims");
    EXPECT_TRUE(manager->OpenFreeRewardXsollaSite());
    EXPECT_EQ(opened, std::vector<std::string>{"https://shop.test/store?user-id=7%26admin%3D1#free-claims"});

    // A store page of another scheme opens nothing, on any path.
    for (const bool enabled : {true, false}) {
        // The web address opened above is still recorded, so it is cleared to make the emptiness
        // check meaningful.
        opened.clear();
        // With the feature on, the address would come from the claim page; with it off, from the
        // plain page. Running both shows that the scheme is checked on either path.
        auto other = Make(enabled, "file:///etc/passwd");
        other->InitializeFreeRewards(List({Package("login_1", {"login_promo"}, 1)}));
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(other->OpenFreeRewardXsollaSite()) << enabled;
        EXPECT_TRUE(opened.empty()) << enabled;
    }
}

}  // namespace

}  // namespace free_rewards_test
