// The web-shop packages' saved limits in the player's data: written and read
// back by SKU, a saved text that does not read or holds values out of range,
// and the old one-time offer's reset.

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/UserData.h"
#include "support/FakeGSObjectStore.h"
#include "webshop/records/PackageSaveData.h"

namespace package_save_data_test {

namespace {

using Services::Xsolla::PackageSaveData;

// The user data is declared last, so it is built after the driver, the log capture and the store,
// and destroyed before them.
class PackageSaveDataTest : public ::testing::Test {
protected:
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Testing::FakeGSObjectStore store;
    UserData user;
};

TEST_F(PackageSaveDataTest, PackagesAreKeptBySku) {
    PackageSaveData package;
    package.SKU = "login_reward";
    package.HasPurchaseLimit = true;
    package.PurchaseLimit = 1;
    package.PurchaseCounter = 1;
    package.IsTimeLimited = true;
    package.ExpirationUnixTimeSeconds = 1800000000;
    // The SKU is given twice, as the key of the set and inside the package. The text check below
    // expects both, in this field order and without spaces, so a change of the writer's format
    // shows up here.
    ASSERT_TRUE(Services::Xsolla::TrySaveXsollaPackageData(user, {{"login_reward", package}}));
    const std::string text = user.GetProperty<std::string>(PackageSaveData::SAVE_KEY);
    EXPECT_NE(text.find(R"("login_reward":{"SKU":"login_reward","HasPurchaseLimit":true)"), std::string::npos)
        << text;
    const auto read = Services::Xsolla::ReadXsollaPackagesSaveDataSet(user);
    ASSERT_EQ(read.count("login_reward"), 1u);
    const PackageSaveData& back = read.at("login_reward");
    EXPECT_TRUE(back.HasPurchaseLimit);
    EXPECT_EQ(back.PurchaseCounter, 1);
    // The date is not saved as such: it is worked out from the saved Unix seconds, 1800000000 in
    // this case.
    EXPECT_EQ(back.ExpirationDate(), Engine::DateTime::FromUnixTimeSeconds(1800000000));
}

TEST_F(PackageSaveDataTest, ASavedTextIsReadBounded) {
    struct Case {
        const char* name;
        std::string text;
        size_t packages;
        int32_t counter;
    };
    // Numbers out of range are brought to the nearest limit: -4 becomes 0, and 99999999999 becomes
    // 2147483647, the top of a 32-bit integer. A counter of the wrong kind becomes 0 and its
    // package stays. A text that is no object gives an empty set.
    const Case cases[] = {
        {"not JSON", "{", 0, 0},
        {"no object", "[1]", 0, 0},
        {"a negative counter", R"({"a":{"PurchaseCounter":-4}})", 1, 0},
        {"a counter past the type", R"({"a":{"PurchaseCounter":99999999999}})", 1, 2147483647},
        {"a counter of the wrong kind", R"({"a":{"PurchaseCounter":"3"}})", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value comes first and the key second. Each row overwrites the text of the one
        // before.
        user.SetProperty(c.text, PackageSaveData::SAVE_KEY);
        const auto read = Services::Xsolla::ReadXsollaPackagesSaveDataSet(user);
        EXPECT_EQ(read.size(), c.packages);
        // An empty set has no first element to look at.
        if (c.packages) {
            EXPECT_EQ(read.begin()->second.PurchaseCounter, c.counter);
        }
    }
}

TEST_F(PackageSaveDataTest, ResettingTheOldOfferMakesItClaimableAgain) {
    // The match ignores letter case but needs the whole name: "hc_promo5" is only the start of the
    // old SKU and does not count.
    EXPECT_TRUE(PackageSaveData::IsOldXsollaOffer("HC_Promo50"));
    EXPECT_FALSE(PackageSaveData::IsOldXsollaOffer("hc_promo5"));
    user.SetProperty(true, PackageSaveData::CLAIMED_OLD_OFFER_KEY);
    PackageSaveData old;
    old.SKU = "hc_promo50";
    old.PurchaseCounter = 1;
    // The limit flag is still false, so this call must leave the counter at 1. Only the second
    // call, with the flag set, does the reset.
    old.ResetPurchaseCounter(user);
    EXPECT_EQ(old.PurchaseCounter, 1) << "no limit: nothing to reset";
    old.HasPurchaseLimit = true;
    old.ResetPurchaseCounter(user);
    EXPECT_EQ(old.PurchaseCounter, 0);
    // For the old offer's SKU the reset reaches beyond the package: it also clears the claimed
    // mark in the player's data, which was set to true at the start of the test.
    EXPECT_FALSE(PackageSaveData::HasClaimedOldOffer(user));
}

}  // namespace

}  // namespace package_save_data_test
