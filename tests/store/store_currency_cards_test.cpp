// The premium-currency and liquor card records and what the store does with
// a pack: its product and price, the rewards a purchase fixes, the fallback
// grant; and the packs as shipped.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreCurrencyCards.h"
#include "engine/Json.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"
#include "store/StoreCurrencyCards.h"
#include "support/DataFixtures.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"

namespace {

// NaN fails ordinary comparisons, so a check such as amount < 0 lets it through, while infinity
// passes a check for amounts above zero. The tables below feed both in to show that amounts and
// prices are tested for being finite.
constexpr double kCardsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kCardsInf = std::numeric_limits<double>::infinity();

// Tests that care about the player's group pass different amounts, such as 100 and 120, so that
// the result tells which one was read; where the group does not matter, 1 and 1 will do.
StoreZoltCoinsCardData CardsPack(int32_t a, int32_t b) {
    StoreZoltCoinsCardData pack;
    pack.name = "CardsPack";
    pack._zoltCoinsRewardQuantityA = a;
    pack._zoltCoinsRewardQuantityB = b;
    pack._storeProductName = "pack_name";
    pack._referenceId = "pack_ref";
    return pack;
}

TEST(StoreZoltCoinsCard, TheAmountFollowsTheTestGroupUnlessAReplacementSaysOtherwise) {
    // An empty group and "A" take the first amount and other names take the second; the match is
    // case-sensitive, so "a" gets 120. A replacement beats the group, even with 0. One that is
    // negative, infinite or no number is logged and passed over: group "B" with -5 falls back to
    // 120.
    struct Case {
        const char* group;
        std::optional<double> replacement;
        double expected;
        bool logged;
    } cases[] = {
        {"", std::nullopt, 100, false},  {"A", std::nullopt, 100, false},
        {"B", std::nullopt, 120, false}, {"C", std::nullopt, 120, false},
        {"a", std::nullopt, 120, false}, {"", 900, 900, false},
        {"B", 900, 900, false},          {"B", 0, 0, false},
        {"A", kCardsNaN, 100, true},     {"B", -5, 120, true},
        {"A", kCardsInf, 100, true},
    };
    for (const Case& c : cases) {
        StoreZoltCoinsCardData pack = CardsPack(100, 120);
        if (c.replacement)
            pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, *c.replacement, "other", ""};
        // A fresh capture for each case keeps an error logged by an earlier row from satisfying a
        // later one.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(pack.rewardQuantity(c.group), c.expected) << c.group;
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "reward amount"), c.logged) << c.group;
    }
    // The interface's amount is that of a player outside any group.
    EXPECT_EQ(CardsPack(100, 120).rewardQuantity(), 100);
}

TEST(StoreZoltCoinsCard, AReplacementRenamesTheProductButNotTheOriginal) {
    StoreZoltCoinsCardData pack = CardsPack(1, 1);
    EXPECT_EQ(pack.storeProductName(), "pack_name");
    // The four values are the show flag, the reward amount, the product name and the product id.
    // An empty id means that the replacement brings none of its own.
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 5, "ab_name", ""};
    EXPECT_EQ(pack.storeProductName(), "ab_name");
    EXPECT_EQ(pack.originalProductName(), "pack_name");
    EXPECT_EQ(pack.purchaseCurrency(), UserDataCurrency::USD);
    EXPECT_EQ(pack.rewardCurrency(), UserDataCurrency::ZoltCoins);
    EXPECT_EQ(pack.purchaseAmount(), 1);
}

TEST(StoreZoltCoinsCard, AllProductIdsListTheConfiguredThenTheReplacementsInOrderWithDuplicates) {
    // The purchase configuration maps a product reference name to a product id. It starts from an
    // empty record, so just the two products added below can be found.
    auto purchases = Testing::MakeRecord<PurchaseConfigurationData>(Engine::Json::object());
    auto own = std::make_shared<StorePurchaseData>();
    own->_productReferenceName = "pack_name";
    own->_productId = "id.own";
    auto other = std::make_shared<StorePurchaseData>();
    other->_productReferenceName = "ab_name";
    other->_productId = "id.ab";
    purchases.AddProductToArray(own);
    purchases.AddProductToArray(other);

    StoreZoltCoinsCardData pack = CardsPack(1, 1);
    EXPECT_EQ(pack.GetAllProductIDs(purchases), std::vector<std::string>{"id.own"});
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 5, "ab_name", "id.own"};
    // Trace: pack_name gives id.own, the replacement's name ab_name gives id.ab, and the
    // replacement's own id is appended last. It equals the first entry and is still kept, so a
    // caller that needs distinct ids has to remove repeats itself.
    EXPECT_EQ(pack.GetAllProductIDs(purchases), (std::vector<std::string>{"id.own", "id.ab", "id.own"}));
    // A name that the configuration does not know adds no entry, and neither does an empty id, so
    // the list shrinks to the configured product instead of carrying blanks.
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 5, "unknown", ""};
    EXPECT_EQ(pack.GetAllProductIDs(purchases), std::vector<std::string>{"id.own"});
    pack._storeProductName = "nothing";
    pack.ZoltcoinStoreCardAbResource.reset();
    EXPECT_TRUE(pack.GetAllProductIDs(purchases).empty());
}

// Puts two products on sale at different prices, so a lookup that took the wrong one shows in the
// product and the id. googletest builds a fresh fixture for each test, so grants do not carry over
// between tests.
class StoreCurrencyCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        product = std::make_shared<Testing::FakePlatformProduct>("pack", "com.game.pack");
        product->meta.localizedPrice = 4.99;
        // The fallback grant reports this transaction as its sub-source, which the grant test
        // below reads back.
        product->transaction = "GPA.1";
        store.Add("pack_name", product);
        abProduct = std::make_shared<Testing::FakePlatformProduct>("ab", "com.game.ab");
        abProduct->meta.localizedPrice = 2.99;
        store.Add("ab_name", abProduct);
    }
    Testing::FakeStorePurchasing store;
    Testing::FakeUserDataService users;
    std::shared_ptr<Testing::FakePlatformProduct> product, abProduct;
};

TEST_F(StoreCurrencyCardsTest, TheProductAndPriceComeFromTheReplacementsIdElseFromTheName) {
    StoreZoltCoinsCardData pack = CardsPack(1, 1);
    EXPECT_EQ(StoreCurrencyCards::GetProduct(pack, store), product);
    EXPECT_EQ(StoreCurrencyCards::GetProductID(pack, store), "com.game.pack");
    EXPECT_DOUBLE_EQ(StoreCurrencyCards::PurchasePrice(pack, store), 4.99);

    // A replacement without an id of its own: by its product name.
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 5, "ab_name", ""};
    EXPECT_EQ(StoreCurrencyCards::GetProduct(pack, store), abProduct);
    EXPECT_EQ(StoreCurrencyCards::GetProductID(pack, store), "com.game.ab");
    // With one: by that id, even one the store does not sell.
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 5, "ab_name", "com.game.unsold"};
    // The id wins over the name here: ab_name is on sale, yet the unsold id finds no product. The
    // id is still returned, since it comes from the replacement, and the price falls to 0 because
    // there is no product to ask.
    EXPECT_EQ(StoreCurrencyCards::GetProduct(pack, store), nullptr);
    EXPECT_EQ(StoreCurrencyCards::GetProductID(pack, store), "com.game.unsold");
    EXPECT_EQ(StoreCurrencyCards::PurchasePrice(pack, store), 0);
}

TEST_F(StoreCurrencyCardsTest, AStorePriceThatIsNoNumberCountsAsZero) {
    for (double price : {kCardsNaN, kCardsInf, -1.0}) {
        product->meta.localizedPrice = price;
        Engine::Testing::LogCapture log;
        EXPECT_EQ(StoreCurrencyCards::PurchasePrice(CardsPack(1, 1), store), 0) << price;
        // A missing product also gives a price of 0, so the result alone cannot tell a bad price
        // apart; the logged error does.
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "price")) << price;
    }
}

TEST_F(StoreCurrencyCardsTest, TheRewardsAreFixedOnlyByAReplacement) {
    StoreZoltCoinsCardData pack = CardsPack(100, 120);
    pack._displayName = Moorfield::Services::Localization::LocalizableString(std::string("Pouch"));
    // Without a replacement the result is empty even though the pack has amounts, so a caller has
    // to handle the missing list.
    EXPECT_FALSE(StoreCurrencyCards::GetABResourceRewards(pack, "B").has_value());
    // 333 differs from both configured amounts, so it shows that the replacement was read. The
    // group "B" passed along does not bring back 120.
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 333, "ab_name", ""};
    const auto rewards = StoreCurrencyCards::GetABResourceRewards(pack, "B");
    ASSERT_TRUE(rewards.has_value());
    ASSERT_EQ(rewards->size(), 1u);
    EXPECT_EQ(rewards->front(),
              Features::Crates::Reward(RewardType::HardCurrency, CardType::None, UserDataContent::None,
                                       std::string("CardsPack"), std::string("Pouch"), 333));
}

TEST_F(StoreCurrencyCardsTest, TheFallbackGrantIsHeldBackFromTheHudUntilFulfilled) {
    StoreZoltCoinsCardData pack = CardsPack(100, 120);
    // The player double fills both service roles. The 120 reaches the balance at once, while an
    // offset of -120 under the pack's group cancels it in what the HUD shows until the purchase is
    // fulfilled.
    ASSERT_TRUE(StoreCurrencyCards::RewardPlayer(pack, product.get(), "B", users, users));
    EXPECT_EQ(users.zoltCoins, 120);
    ASSERT_EQ(users.currencyCalls.size(), 1u);
    const auto& call = users.currencyCalls.front();
    EXPECT_EQ(call.source, "In-App Purchase");
    EXPECT_EQ(call.subSource, "GPA.1");
    EXPECT_EQ(call.itemType, "ZoltCoins Bundle");
    EXPECT_EQ(call.itemName, "CardsPack");
    // Counted first, because operator[] on a map inserts a missing group and would blur the
    // failure.
    ASSERT_EQ(users.offsetsByGroup.count(pack._currencyOffsetGroupId), 1u);
    EXPECT_EQ(users.offsetsByGroup[pack._currencyOffsetGroupId],
              std::make_pair(UserDataCurrency::ZoltCoins, -120.0));

    StoreCurrencyCards::OnPurchaseFulfilled(pack, users);
    EXPECT_TRUE(users.offsetsByGroup.empty());
    EXPECT_EQ(pack._currencyOffsetGroupId, -1);
}

TEST_F(StoreCurrencyCardsTest, TwoFallbackGrantsBeforeTheLootLandsShareOneGroup) {
    StoreZoltCoinsCardData pack = CardsPack(100, 120);
    ASSERT_TRUE(StoreCurrencyCards::RewardPlayer(pack, product.get(), "", users, users));
    // The second grant has to reuse the group id stored on the pack. A new group would overwrite
    // that id, and the single fulfilment below could no longer release the first -100; with one
    // group the offsets add up to -200.
    ASSERT_TRUE(StoreCurrencyCards::RewardPlayer(pack, product.get(), "", users, users));
    ASSERT_EQ(users.offsetsByGroup.size(), 1u);
    EXPECT_EQ(users.offsetsByGroup.begin()->second.second, -200);
    StoreCurrencyCards::OnPurchaseFulfilled(pack, users);
    EXPECT_TRUE(users.offsetsByGroup.empty());
}

TEST_F(StoreCurrencyCardsTest, APackAmountThatCannotBeGrantedGrantsNothing) {
    // The last row joins two rules: a replacement that is no number falls back to the pack's own
    // amount, and that amount, -50, is refused in turn.
    struct Case {
        int32_t quantity;
        std::optional<double> replacement;
    } cases[] = {{0, std::nullopt}, {-50, std::nullopt}, {-50, kCardsNaN}};
    for (const Case& c : cases) {
        StoreZoltCoinsCardData pack = CardsPack(c.quantity, c.quantity);
        if (c.replacement)
            pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, *c.replacement, "x", ""};
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(StoreCurrencyCards::RewardPlayer(pack, product.get(), "", users, users)) << c.quantity;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "nothing is granted"));
    }
    // Checked once after the loop, as the player double gathers the calls of all rows: a grant or
    // offset made in one of them would show here.
    EXPECT_TRUE(users.currencyCalls.empty());
    EXPECT_TRUE(users.offsetsByGroup.empty());
}

TEST(PurchaseAmounts, OnlyFiniteAmountsAboveZeroAreGrantedAndHugeOnesAreHeldAtTheCap) {
    struct Case {
        double amount;
        std::optional<double> granted;
    } cases[] = {{1, 1.0},
                 {0.5, 0.5},
                 {0, std::nullopt},
                 {-1, std::nullopt},
                 {kCardsNaN, std::nullopt},
                 {kCardsInf, std::nullopt},
                 {-kCardsInf, std::nullopt},
                 {PurchaseAmounts::kMaxGrant, PurchaseAmounts::kMaxGrant},
                 {1e300, PurchaseAmounts::kMaxGrant}};
    for (const Case& c : cases) {
        Engine::Testing::LogCapture log;
        EXPECT_EQ(PurchaseAmounts::Grantable(c.amount, "test"), c.granted) << c.amount;
        // An error is expected exactly when the result differs from the input. A refused amount
        // gives an empty optional, which differs even from a NaN input; 1e300 is lowered to the
        // cap and logged; the cap itself passes unchanged and silent, so the bound is inclusive.
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "test"), c.granted != std::optional<double>(c.amount))
            << c.amount;
    }
}

TEST(StoreLiquorCard, ABValuesReplaceThePriceAndAmountAndTheWholeAmountIsCutTowardZero) {
    StoreLiquorCardData pack;
    pack.name = "Liquor";
    pack._purchasePrice = 25;
    pack._liquorRewardQuantity = 300;
    EXPECT_EQ(pack.purchasePrice(), 25);
    EXPECT_EQ(pack.rewardQuantity(), 300);
    EXPECT_EQ(pack.liquorRewardQuantity(), 300);
    // Cutting drops the fraction on either side of zero: 450.9 gives 450 and -2.7 gives -2, where
    // rounding down would give -3. A value that is no number falls back to the configured 300.
    // Values beyond the 32-bit range stop at its ends, since converting them directly is undefined
    // in C++.
    struct Case {
        double abQuantity;
        int32_t whole;
        bool logged;
    } cases[] = {{450.9, 450, false},
                 {-2.7, -2, false},
                 {kCardsNaN, 300, true},
                 {kCardsInf, std::numeric_limits<int32_t>::max(), true},
                 {-1e20, std::numeric_limits<int32_t>::min(), true}};
    for (const Case& c : cases) {
        pack._softCurrencyPackABResource = SoftCurrencyPackABResource{true, c.abQuantity, 12.5};
        Engine::Testing::LogCapture log;
        EXPECT_EQ(pack.liquorRewardQuantity(), c.whole) << c.abQuantity;
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "A/B reward quantity"), c.logged) << c.abQuantity;
        // The price comes from the same replacement and must hold in each row, even when the
        // quantity beside it is rejected.
        EXPECT_EQ(pack.purchasePrice(), 12.5);
    }
    EXPECT_EQ(pack.rewardCurrency(), UserDataCurrency::Liquor);
    EXPECT_EQ(pack.referenceId(), "");
    EXPECT_EQ(pack.originalProductName(), "");
    // Asking this card for a store product name throws, while its reference id and original name
    // are just empty, so code that handles mixed cards has to treat this call with care.
    EXPECT_THROW((void)pack.storeProductName(), Engine::NotImplementedException);
}

TEST(StoreCurrencyRewardValueDecorator, GivesItsOwnAmountAndEverythingElseOfTheCard) {
    auto pack = std::make_shared<StoreZoltCoinsCardData>(CardsPack(100, 120));
    // 42 matches neither of the card's amounts, so it must be the decorator's own. Without a card,
    // as below, the amount still works and the currency is None.
    const StoreCurrencyRewardValueDecorator shown(pack, 42);
    EXPECT_EQ(shown.rewardQuantity(), 42);
    EXPECT_EQ(shown.rewardCurrency(), UserDataCurrency::ZoltCoins);
    EXPECT_EQ(shown.purchaseCurrency(), UserDataCurrency::USD);
    EXPECT_EQ(shown.storeProductName(), "pack_name");
    EXPECT_EQ(shown.referenceId(), "pack_ref");
    EXPECT_EQ(shown.dataName(), "CardsPack");
    const StoreCurrencyRewardValueDecorator none(nullptr, 7);
    EXPECT_EQ(none.rewardQuantity(), 7);
    EXPECT_EQ(none.rewardCurrency(), UserDataCurrency::None);
}

// --- the packs as shipped -----------------------------------------------------------

Engine::Json CardsShippedAsset(const std::string& path) {
    std::ifstream in(std::string(MOORFIELD_CONTENT_DIR) + "/bundles/data/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::ParseJson(text.str());
}

TEST(ShippedZoltCoinPacks, TheStoreListsAPackForEachCataloguePackAndEachReads) {
    const Engine::Json settings = CardsShippedAsset("Assets/AssetBundles/Data/Settings/StoreSettings.asset");
    std::ifstream in(std::string(MOORFIELD_CONTENT_DIR) + "/resources/Store/catalogue.json");
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> catalogue;
    // The parsed document needs a name of its own: the loop below runs over a reference into it,
    // and before C++23 a temporary would be destroyed ahead of the first pass.
    const Engine::Json products = Engine::ParseJson(text.str());
    for (const auto& product : products["products"])
        catalogue.insert(product["id"].get<std::string>());

    const Engine::Json& list = settings["_zoltCoinsCardList"];
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::string> names;
    double previous = 0;
    for (const auto& reference : list) {
        const Engine::Json asset = CardsShippedAsset(reference["_path"].get<std::string>());
        ASSERT_EQ(asset["$type"], "StoreZoltCoinsCardData");
        Engine::Json fields = asset;
        // The type tag is checked above and then removed, so that MakeRecord gets the record's
        // fields alone.
        fields.erase("$type");
        const auto pack = Testing::MakeRecord<StoreZoltCoinsCardData>(fields);
        names.push_back(pack.storeProductName());
        EXPECT_EQ(catalogue.count(pack.storeProductName()), 1u) << pack.storeProductName();
        // As the comparison starts from 0 and is strict, the first pack must also be above zero,
        // and two equal neighbours fail.
        EXPECT_GT(pack.rewardQuantity("A"), previous) << "the packs grow in the list's order";
        EXPECT_GT(pack.rewardQuantity("B"), 0);
        EXPECT_FALSE(pack.displayName().GetLocalized().empty());
        previous = pack.rewardQuantity("A");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zoltcoins_pack_1", "zoltcoins_pack_2", "zoltcoins_pack_3"}));
}

}  // namespace
