// The store's two buy steps of premium-currency cards, and the product an
// A/B-tested pack is bought as.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "data/records/PurchaseConfigurationData.h"
#include "engine/testing/LogCapture.h"
#include "store/ABProductDecorator.h"
#include "store/StorePurchaseHelper.h"
#include "support/DataFixtures.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"

namespace {

using Features::Screens::StorePurchaseHelper;
using Features::Store::ABProductDecorator;

// Checks which purchase request, currency movement, log line or failure report leaves the store's
// buy steps, using fakes that record what reaches them. The real-money tests share a fixture:
// SetUp builds one sellable pack, Buy hands it to the helper, and the test then reads the recorded
// store purchases, failures and analytics events. The tests for game currencies need no fixture;
// they give a fake user data service a balance and read back its currency calls. A separate test
// covers how the decorator chooses between a product's own ids and an explicit one.
constexpr double kHelperNaN = std::numeric_limits<double>::quiet_NaN();

// Both ids come from the constructor, so a test can make them differ and see which one a decorator
// passes through.
class HelperPlainProduct final : public IProduct {
public:
    HelperPlainProduct(std::string id, std::string legacy) : id_(std::move(id)), legacy_(std::move(legacy)) {}
    StoreProductKind IAPProductType() const override { return StoreProductKind::NonConsumable; }
    std::string productId() const override { return id_; }
    std::string legacyProductId() const override { return legacy_; }

private:
    std::string id_, legacy_;
};

// The wrapped product has id A and legacy id B. Explicit id A equals the wrapped id, so legacy B
// is kept; explicit id C differs, so C is reported for both and B no longer appears.
TEST(ABProductDecorator, TheExplicitIdIsTheLegacyIdOnlyWhenItDiffersFromTheWrappedOne) {
    auto original = std::make_shared<HelperPlainProduct>("A", "B");
    const ABProductDecorator same(original, "A");
    EXPECT_EQ(same.productId(), "A");
    EXPECT_EQ(same.legacyProductId(), "B");
    EXPECT_EQ(same.IAPProductType(), StoreProductKind::NonConsumable);
    const ABProductDecorator other(original, "C");
    EXPECT_EQ(other.productId(), "C");
    EXPECT_EQ(other.legacyProductId(), "C");
}

// A card priced in a game currency, as the offer wall's cards are.
class HelperPricedCard final : public ZoltCoinsCardData {
public:
    HelperPricedCard(UserDataCurrency currency, double price, double reward)
        : currency_(currency), price_(price), reward_(reward) {
        // The table test expects this name back as the sub-source of the payment, so changing it
        // here breaks that check.
        name = "HelperPricedCard";
    }
    UserDataCurrency purchaseCurrency() const override { return currency_; }
    double purchasePrice() const override { return price_; }
    double rewardQuantity() const override { return reward_; }
    // No definition in the fixture carries this name, which is why a purchase of this card through
    // Buy is refused.
    std::string storeProductName() const override { return "priced"; }
    std::string originalProductName() const override { return "priced"; }
    std::string referenceId() const override { return "priced_ref"; }

private:
    UserDataCurrency currency_;
    double price_, reward_;
};

class StorePurchaseHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        purchases = std::make_unique<PurchaseConfigurationData>(
            Testing::MakeRecord<PurchaseConfigurationData>(Engine::Json::object()));
        auto definition = std::make_shared<StorePurchaseData>();
        definition->_productReferenceName = "pack_name";
        definition->_productId = "com.game.pack";
        definition->_legacyProductId = "com.game.pack.old";
        // This lets the A/B test buy under com.game.pack.ab, while com.game.unknown, which no
        // definition lists, is refused.
        definition->ExtraProductIds = {"com.game.pack.ab"};
        purchases->AddProductToArray(definition);
        // The same name, pack_name, ties together the definition, the store's product and the card
        // below; a test that changes it on the card gets a refusal.
        store.Add("pack_name", std::make_shared<Testing::FakePlatformProduct>("pack", "com.game.pack"));
        pack.name = "Pack";
        pack._storeProductName = "pack_name";
        pack._referenceId = "pack_ref";
        pack._zoltCoinsRewardQuantityA = 100;
        pack._zoltCoinsRewardQuantityB = 120;
        args.purchaseAmount = 100;
        args.placePurchasedFrom = "store";
        // The real-money step reports failure through the purchase arguments, not through a
        // separate callback as the other step does. Only the error type is kept, one entry per
        // report, so tests can compare both kind and number.
        args.onPurchaseFailed = [this](std::shared_ptr<PlatformProduct>, const PurchaseError& error) {
            failures.push_back(error.type);
        };
    }
    void Buy(const ZoltCoinsCardData* card, StorePurchasing* withStore) {
        StorePurchaseHelper::PurchaseZoltCoinsUSD(
            card, args, withStore, purchases.get(), "B",
            [this](const Moorfield::Services::Telvar::GameActionEvent& event) {
                // Events are kept as dumped text, so tests search for a fragment and do not depend
                // on the layout of the fields.
                events.push_back(event.fields().dump());
            });
    }

    Testing::FakeStorePurchasing store;
    std::unique_ptr<PurchaseConfigurationData> purchases;
    StoreZoltCoinsCardData pack;
    PurchaseArgs args;
    std::vector<PurchaseError::Type> failures;
    std::vector<std::string> events;
};

TEST_F(StorePurchaseHelperTest, APackWithoutABValuesIsBoughtAsItsProductWithNoExplicitRewards) {
    Buy(&pack, &store);
    ASSERT_EQ(store.purchases.size(), 1u);
    const PurchaseRequest& request = store.purchases.front().request;
    ASSERT_NE(request.Product, nullptr);
    EXPECT_EQ(request.Product->productId(), "com.game.pack");
    // The old id survives here because the pack is bought under its regular id; compare the A/B
    // case, where it is replaced.
    EXPECT_EQ(request.Product->legacyProductId(), "com.game.pack.old");
    EXPECT_EQ(request.Product->IAPProductType(), StoreProductKind::Consumable);
    EXPECT_EQ(request.ReferenceId, "pack_ref");
    EXPECT_EQ(request.StoreProductName, "pack_name");
    EXPECT_EQ(request.InternalPromoName, "pack_ref");
    EXPECT_EQ(request.ProductType, StorePurchaseData::PurchaseType::ZoltCoins);
    // An absent value, not an empty list, marks a purchase whose request fixes no rewards.
    EXPECT_FALSE(request.ExplicitRewards.has_value());
    EXPECT_EQ(store.purchases.front().itemType, "");
    EXPECT_EQ(store.purchases.front().args.purchaseAmount, 100);
    EXPECT_EQ(store.purchases.front().args.placePurchasedFrom, "store");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events.front().find("Initialize Purchase"), std::string::npos) << events.front();
    EXPECT_NE(events.front().find("Pack"), std::string::npos) << events.front();
    EXPECT_TRUE(failures.empty());
}

// The A/B values win over the card's own: the reward is 700, not 100 or 120, and the A/B id stands
// as both product id and legacy id.
TEST_F(StorePurchaseHelperTest, AnABPackIsBoughtUnderItsOwnIdWithTheRewardsItFixes) {
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 700, "pack_name", "com.game.pack.ab"};
    Buy(&pack, &store);
    ASSERT_EQ(store.purchases.size(), 1u);
    const PurchaseRequest& request = store.purchases.front().request;
    ASSERT_NE(request.Product, nullptr);
    EXPECT_EQ(request.Product->productId(), "com.game.pack.ab");
    EXPECT_EQ(request.Product->legacyProductId(), "com.game.pack.ab");
    ASSERT_TRUE(request.ExplicitRewards.has_value());
    ASSERT_EQ(request.ExplicitRewards->size(), 1u);
    EXPECT_EQ(request.ExplicitRewards->front().rewardType(), RewardType::HardCurrency);
    EXPECT_EQ(request.ExplicitRewards->front().count(), 700);
    // The reward is identified by the card's name, not by its reference id pack_ref.
    EXPECT_EQ(request.ExplicitRewards->front().dataId(), std::optional<std::string>("Pack"));
}

TEST_F(StorePurchaseHelperTest, WithoutAConfiguredProductThePurchaseIsRefusedToItsCaller) {
    pack.ZoltcoinStoreCardAbResource = ZoltcoinStoreCardValues{true, 700, "pack_name", "com.game.unknown"};
    Engine::Testing::LogCapture log;
    Buy(&pack, &store);
    // Without this reset the unknown A/B id would still be set, and the second attempt would not
    // show that an unsold product name is refused by itself.
    pack.ZoltcoinStoreCardAbResource.reset();
    pack._storeProductName = "unsold";
    Buy(&pack, &store);
    const HelperPricedCard unnamed(UserDataCurrency::USD, 0, 10);
    Buy(&unnamed, &store);
    EXPECT_TRUE(store.purchases.empty());
    EXPECT_TRUE(events.empty());
    // Three attempts, three reports: each refusal reaches the caller exactly once, and none leaves
    // a store request or an event behind.
    EXPECT_EQ(failures, std::vector<PurchaseError::Type>(3, PurchaseError::Type::ProductUnavailable));
}

// A missing store or card differs from an unavailable product: the failure callback stays silent
// and the log line is the only sign.
TEST_F(StorePurchaseHelperTest, WithoutStoreOrCardOnlyALogLine) {
    Engine::Testing::LogCapture log;
    Buy(&pack, nullptr);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error,
                     "StorePurchaseHelper - Attempted to purchase zolt coins when store service has not "
                     "been initialized"));
    Buy(nullptr, &store);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error,
                     "StorePurchaseHelper - Attempted to purchase zolt coins with no zolt coins card data"));
    EXPECT_TRUE(store.purchases.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(events.empty());
}

TEST(StorePurchaseHelperNonUSD, TheBalanceMustCoverTheExactPriceThatIsRemoved) {
    // The two flags are not opposites. A short balance sets failed, but the last five rows set
    // neither: an invalid price, currency or reward moves no money and does not call the failure
    // callback either.
    struct Case {
        const char* label;
        UserDataCurrency currency;
        double price, reward, balance;
        bool bought, failed;
    } cases[] = {
        {"2.5 against 2 is short", UserDataCurrency::Liquor, 2.5, 10, 2, false, true},
        {"2.5 against 2.5 buys", UserDataCurrency::Liquor, 2.5, 10, 2.5, true, false},
        {"3.5 against 3.4 is short", UserDataCurrency::Cash, 3.5, 10, 3.4, false, true},
        {"priced 0 is free", UserDataCurrency::Cash, 0, 10, 0, true, false},
        {"a NaN price buys nothing", UserDataCurrency::Cash, kHelperNaN, 10, 100, false, false},
        {"a negative price buys nothing", UserDataCurrency::Cash, -5, 10, 100, false, false},
        {"real money is not paid here", UserDataCurrency::USD, 1, 10, 100, false, false},
        {"a reward that cannot be granted", UserDataCurrency::Cash, 1, kHelperNaN, 100, false, false},
        {"a reward of 0", UserDataCurrency::Cash, 1, 0, 100, false, false},
    };
    for (const Case& c : cases) {
        // A new service for each row keeps balances and recorded calls from leaking into the next
        // one.
        Testing::FakeUserDataService users;
        users.balances[{c.currency, UserDataContent::Permanent}] = c.balance;
        const HelperPricedCard card(c.currency, c.price, c.reward);
        int failures = 0;
        Engine::Testing::LogCapture log;
        StorePurchaseHelper::PurchaseZoltCoinsNonUSD(&card, &users, "", [&] { ++failures; });
        EXPECT_EQ(failures, c.failed ? 1 : 0) << c.label;
        if (c.bought) {
            // This must stop the test, since the lines below index both calls. A price of 0 still
            // records two calls, the first removing 0.
            ASSERT_EQ(users.currencyCalls.size(), 2u) << c.label;
            const auto& paid = users.currencyCalls[0];
            EXPECT_FALSE(paid.add);
            EXPECT_EQ(paid.currency, c.currency);
            // The price is compared unrounded: 2.5 is taken from a balance of 2.5, leaving 0.
            // Cutting it to 2 would also let the first row's balance of 2 pass.
            EXPECT_EQ(paid.amount, c.price) << c.label;
            EXPECT_EQ(paid.source, "Store");
            EXPECT_EQ(paid.subSource, "HelperPricedCard");
            const auto& granted = users.currencyCalls[1];
            EXPECT_TRUE(granted.add);
            EXPECT_EQ(granted.currency, UserDataCurrency::ZoltCoins);
            EXPECT_EQ(granted.amount, c.reward);
            EXPECT_EQ(granted.source, "Store");
            EXPECT_EQ(users.zoltCoins, c.reward);
            EXPECT_EQ(users.Balance(c.currency, UserDataContent::Permanent), c.balance - c.price);
        } else {
            EXPECT_TRUE(users.currencyCalls.empty()) << c.label;
            // A refused row must leave the balance as it was, so a payment taken before the reward
            // is found invalid would show up here.
            EXPECT_EQ(users.Balance(c.currency, UserDataContent::Permanent), c.balance) << c.label;
        }
    }
}

TEST(StorePurchaseHelperNonUSD, AStorePackOrAMissingServiceIsRefusedWithALogLine) {
    Testing::FakeUserDataService users;
    StoreZoltCoinsCardData pack;
    pack._zoltCoinsRewardQuantityA = 100;
    pack._zoltCoinsRewardQuantityB = 120;
    // A store pack is a real-money card: it is never exchanged here.
    Engine::Testing::LogCapture log;
    // The callback fails the test if it runs at all, so each of these three refusals must show
    // only in the log.
    StorePurchaseHelper::PurchaseZoltCoinsNonUSD(&pack, &users, "B", [] { FAIL(); });
    EXPECT_TRUE(users.currencyCalls.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "USD"));
    StorePurchaseHelper::PurchaseZoltCoinsNonUSD(&pack, nullptr, "B", [] { FAIL(); });
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "user data service has not been initialized"));
    StorePurchaseHelper::PurchaseZoltCoinsNonUSD(nullptr, &users, "B", [] { FAIL(); });
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no zolt coins card data"));
}

}  // namespace
