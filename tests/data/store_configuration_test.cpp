// The store and purchase configuration: card prices and currencies, the timed
// trunk by content mode, and the product look-ups with extra ids and fallbacks.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/records/EventBalanceData.h"
#include "engine/testing/LogCapture.h"
#include "support/DataFixtures.h"
#include "support/LoadedReference.h"
#include "support/ShippedBundles.h"

namespace store_configuration_test {

namespace {

using Testing::LoadDataFixture;

// Tests the store and purchase records in three settings. The first loads a store from a JSON
// fixture and asks it for prices, currencies and cards. The second adds two hand-made products,
// gems and pass, to a purchase record and finds them by id, reference name and legacy id. The
// third loads a bundle of assets, so that products and cards are reached through path references
// instead. Small local classes supply the rarities, names and fallbacks the look-ups ask for, and
// results are mostly compared by address, so a test sees which object was found.
class Item final : public IProgressData {
public:
    explicit Item(ItemRarity rarity) : rarity_(rarity) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return rarity_; }

private:
    ItemRarity rarity_;
};

// Keeps its own rarity apart from that of its data, so the two can disagree. The data pointer is
// not owned and must outlive the object.
class Owned final : public IUpgradeable {
public:
    Owned(ItemRarity rarity, const IProgressData* data) : rarity_(rarity), data_(data) {}
    ItemRarity GetRarity() const override { return rarity_; }
    const IProgressData* GetDataAsset() const override { return data_; }
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Character; }

private:
    ItemRarity rarity_;
    const IProgressData* data_;
};

// Loads the store anew for each test, so no test sees another's changes.
class StoreConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = LoadDataFixture<StoreConfigurationData>("store_configuration.json", "StoreConfigurationData");
    }
    std::unique_ptr<StoreConfigurationData> store;
};

TEST_F(StoreConfigurationTest, DefaultsOfTheStoreAsset) {
    EXPECT_EQ(store->firstTimeBuyerPackSeason(), 2);
    EXPECT_EQ(store->freeOfferFacebookLikeAmount(), 5);
    EXPECT_EQ(store->freeOfferTwitterAmount(), 5);
    EXPECT_EQ(store->freeOfferInstagramAmount(), 5);
    EXPECT_EQ(store->freeOfferEmailSignupAmount(), 40);
    EXPECT_TRUE(store->EntranceVisibleOnMapScreen());
    EXPECT_EQ(store->minimumRequiredSeason(), 3);
    // Writing the record back shows the key names its fields are stored under. Two of them begin
    // with an underscore and subscriptionData does not, so the spelling matters in the JSON.
    const auto stored = Engine::Fields::ToJson(*store);
    EXPECT_TRUE(stored.contains("_EntranceVisibleOnMapScreen"));
    EXPECT_TRUE(stored.contains("_facebookLikeAmount"));
    EXPECT_TRUE(stored.contains("subscriptionData"));
}

TEST_F(StoreConfigurationTest, TimedTrunkIntervalByContentMode) {
    EventBalanceData event;
    event._timerTrunkIntervalSeconds = 600;
    // The event's value is passed as an optional, so that having no value differs from an interval
    // of 0.
    const std::optional<float> interval = event.timerTrunkIntervalSeconds();
    // Permanent keeps the store's own 3600 even though the event's 600 is handed in.
    EXPECT_FLOAT_EQ(store->timerTrunkIntervalSeconds(UserDataContent::Permanent, interval), 3600);
    EXPECT_FLOAT_EQ(store->timerTrunkIntervalSeconds(UserDataContent::TimeLimitedEvent, interval), 600);
    // Every mode but Permanent takes the event's value.
    EXPECT_FLOAT_EQ(store->timerTrunkIntervalSeconds(UserDataContent::None, interval), 600);
    EXPECT_FLOAT_EQ(store->timerTrunkIntervalSeconds(UserDataContent::Both, interval), 600);
    // Without an event value the result is 0; it does not fall back to the store's 3600.
    EXPECT_FLOAT_EQ(store->timerTrunkIntervalSeconds(UserDataContent::None, std::nullopt), 0);
}

TEST_F(StoreConfigurationTest, CurrencyAndPriceOfStoreCardsByRarity) {
    struct Case {
        ItemRarity rarity;
        UserDataCurrency currency;
        double price;  // bought three times before
    };
    // Currency and price are independent: Epic and Legendary have a currency but cost 0. Common
    // follows 10 + 5 for each earlier purchase, so three purchases give 10 + 15 = 25.
    const Case cases[] = {
        {ItemRarity::Common, UserDataCurrency::Cash, 25},
        {ItemRarity::Rare, UserDataCurrency::ZoltCoins, 100},
        {ItemRarity::Epic, UserDataCurrency::Liquor, 0},  // no equation
        {ItemRarity::Legendary, UserDataCurrency::ZoltCoins, 0},
        {ItemRarity::Costume, UserDataCurrency::None, 0},
        {ItemRarity::None, UserDataCurrency::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rarity));
        // The data has the same rarity as the one asked for, so this table cannot show which of
        // the two picks the price.
        const Item data(c.rarity);
        EXPECT_EQ(store->GetCurrencyForCardRarity(c.rarity), c.currency);
        EXPECT_DOUBLE_EQ(store->GetCostForCard(c.rarity, &data, 3), c.price);
    }
}

TEST_F(StoreConfigurationTest, CardPriceCountsThePurchasesAndNeedsData) {
    const Item data(ItemRarity::Common);
    // With no earlier purchase only the base of 10 is left, and four give 10 + 20 = 30.
    EXPECT_DOUBLE_EQ(store->GetCostForCard(ItemRarity::Common, &data, 0), 10);
    EXPECT_DOUBLE_EQ(store->GetCostForCard(ItemRarity::Common, &data, 4), 30);
    // Common has a price equation, but without data the price is still 0.
    EXPECT_DOUBLE_EQ(store->GetCostForCard(ItemRarity::Common, nullptr, 4), 0);
    // The upgradeable's own rarity picks the equation.
    const Owned owned(ItemRarity::Rare, &data);
    EXPECT_DOUBLE_EQ(store->GetCostForUpgradeable(&owned, 4), 100);
    EXPECT_DOUBLE_EQ(store->GetCostForUpgradeable(nullptr, 4), 0);
    // An upgradeable that has no data asset costs 0, just like a null upgradeable.
    const Owned withoutData(ItemRarity::Rare, nullptr);
    EXPECT_DOUBLE_EQ(store->GetCostForUpgradeable(&withoutData, 4), 0);
}

TEST_F(StoreConfigurationTest, EpicHeadSpritesOutsideTheListAreNone) {
    // Positions outside the list give null, so a caller has to check the result before using it.
    EXPECT_EQ(store->GetEpicHeadSprite(-1), nullptr);
    EXPECT_EQ(store->GetEpicHeadSprite(0), nullptr);
}

TEST_F(StoreConfigurationTest, LiquorCardsByContentMode) {
    // The event's cards are handed in by the caller, and the store only decides whether they
    // apply.
    const std::vector<std::shared_ptr<StoreLiquorCardData>> eventCards{
        std::make_shared<StoreLiquorCardData>()};
    EXPECT_EQ(store->liquorCardList(UserDataContent::TimeLimitedEvent, eventCards), eventCards);
    EXPECT_TRUE(store->liquorCardList(UserDataContent::Permanent, eventCards).empty());
    // None gives no cards here, whereas the timed trunk interval treats None like an event. The
    // two rules must not be merged.
    EXPECT_TRUE(store->liquorCardList(UserDataContent::None, eventCards).empty());
}

TEST_F(StoreConfigurationTest, CurrencyCardOfAPurchaseFallsBackToTheFirstTimeBuyerPack) {
    FirstTimeBuyerPackCardData pack;
    pack._storeProductName = "starter";
    pack._productIds = {"pack.one", "pack.two"};
    // The pack itself is returned, not a copy, so the pointer is good only as long as the pack.
    // The name has to match, or the result is null.
    EXPECT_EQ(store->GetStoreCurrencyData("starter", &pack), &pack);
    EXPECT_EQ(store->GetStoreCurrencyData("other", &pack), nullptr);
    // Matches the second of the pack's ids, so the whole list is searched. The null last argument
    // is the function that gives the ids of the store's own cards.
    EXPECT_EQ(store->GetStoreCurrencyDataByID("pack.two", &pack, nullptr), &pack);
    EXPECT_EQ(store->GetStoreCurrencyDataByID("neither", &pack, nullptr), nullptr);
    EXPECT_EQ(store->GetStoreCurrencyDataByID("pack.two", nullptr, nullptr), nullptr);
}

// A product whose reference name can differ from its stored one (a backend promo).
class Product final : public StorePurchaseData {
public:
    // Fills the inherited fields directly. Only the stored name and the product id are required;
    // most tests need no extra or legacy ids.
    Product(std::string stored, std::string id, std::vector<std::string> extra = {},
            std::string legacy = {}) {
        _productReferenceName = std::move(stored);
        _productId = std::move(id);
        ExtraProductIds = std::move(extra);
        _legacyProductId = std::move(legacy);
    }
    // Both branches name a member string, so the returned reference never points to a temporary.
    // It stays tied to this product.
    const std::string& referenceName() const override {
        return promoReference.empty() ? _productReferenceName : promoReference;
    }
    IFallbackPurchasable* fallbackPurchasableObject() const override { return fallback; }
    Blueprint* fallbackPurchasableBlueprint() const override { return blueprint; }

    std::string promoReference;
    // Neither pointer is owned, and null means that the product has no fallback.
    IFallbackPurchasable* fallback = nullptr;
    Blueprint* blueprint = nullptr;
};

// Has no content, since the tests only compare its address.
class Fallback final : public IFallbackPurchasable {};

class PurchaseConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        purchases = LoadDataFixture<PurchaseConfigurationData>("purchase_configuration.json",
                                                               "PurchaseConfigurationData");
        // Has an extra id but no fallback, which lets the tests tell a product that was not found
        // from one found without a fallback.
        gems = std::make_shared<Product>("gems", "com.game.gems",
                                         std::vector<std::string>{"com.game.gems.sale"});
        pass = std::make_shared<Product>("pass", "com.game.pass", std::vector<std::string>{}, "old.pass");
        // From here on the reference name is "promo.pass" while the stored name stays "pass", so
        // each look-up shows which of the two it reads.
        pass->promoReference = "promo.pass";
        pass->fallback = &passFallback;
        pass->blueprint = &passBlueprint;
        // Gems goes in first, at position 0, and pass follows at 1.
        purchases->AddProductToArray(gems);
        purchases->AddProductToArray(pass);
    }
    std::unique_ptr<PurchaseConfigurationData> purchases;
    std::shared_ptr<Product> gems;
    std::shared_ptr<Product> pass;
    // Kept in the fixture because the product holds only raw pointers to the fallback and the
    // blueprint.
    Fallback passFallback;
    Blueprint passBlueprint;
};

TEST_F(PurchaseConfigurationTest, TheDiscountSettingIsRead) {
    EXPECT_TRUE(purchases->DiscountSetting.showDiscount);
}

TEST_F(PurchaseConfigurationTest, AppendedProductsKeepEarlierOnesInPlace) {
    auto third = std::make_shared<Product>("third", "com.game.third");
    purchases->AddProductToArray(third);
    // A size of 3 also shows that the loaded record brings no products of its own.
    ASSERT_EQ(purchases->products().size(), 3u);
    EXPECT_EQ(purchases->products()[0], gems);
    EXPECT_EQ(purchases->products()[1], pass);
    EXPECT_EQ(purchases->products()[2], third);
}

TEST_F(PurchaseConfigurationTest, ExtraIdsFindTheProductButDoNotCountAsItsOwn) {
    Engine::Testing::LogCapture log;
    // Both look-ups by id accept an extra id and return the product it was added to.
    EXPECT_EQ(purchases->GetStoreProductByProductID("com.game.gems.sale"), gems.get());
    EXPECT_EQ(purchases->GetStoreProductByID("com.game.gems.sale"), gems.get());
    EXPECT_TRUE(purchases->CheckByProductIdIfStoreProductExists("com.game.gems"));
    // Nothing has been logged so far, because the three calls above all found their product.
    EXPECT_EQ(log.Count(Engine::LogType::Log), 0u);
    // The existence check compares the product's own id only. An extra id therefore counts as
    // missing and writes the message, although the look-ups above find it.
    EXPECT_FALSE(purchases->CheckByProductIdIfStoreProductExists("com.game.gems.sale"));
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Log,
                     "#PurchaseConfigurationData# no objects exist with productID: com.game.gems.sale"));
}

TEST_F(PurchaseConfigurationTest, MissingProductsAndEmptyIds) {
    Engine::Testing::LogCapture log;
    EXPECT_EQ(purchases->GetStoreProductByID(""), nullptr);
    EXPECT_FALSE(purchases->CheckByProductIdIfStoreProductExists(""));
    EXPECT_EQ(purchases->GetStoreProductByID("nothing"), nullptr);
    // Has to stand before the next call: an empty id and a miss in GetStoreProductByID are silent,
    // while a miss in GetStoreProductByProductID is logged.
    EXPECT_EQ(log.Count(Engine::LogType::Log), 0u);
    EXPECT_EQ(purchases->GetStoreProductByProductID("nothing"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "no objects exist with productID: nothing"));
}

TEST_F(PurchaseConfigurationTest, ExtraIdsAreAddedToTheProductOfThatReferenceName) {
    // The product is named by its reference name, "promo.pass", not by the stored "pass".
    purchases->AddExtraProductForProduct("promo.pass", {"com.game.pass.a", "com.game.pass.b"});
    // An empty name, an empty list and an unknown name each leave both products as they were,
    // which the two list checks below confirm.
    purchases->AddExtraProductForProduct("", {"ignored"});
    purchases->AddExtraProductForProduct("gems", {});
    purchases->AddExtraProductForProduct("unknown", {"ignored"});
    EXPECT_EQ(pass->ExtraProductIds, (std::vector<std::string>{"com.game.pass.a", "com.game.pass.b"}));
    EXPECT_EQ(gems->ExtraProductIds, (std::vector<std::string>{"com.game.gems.sale"}));
    // An id added later is found at once, so any index over the ids would have to be kept up to
    // date here.
    EXPECT_EQ(purchases->GetStoreProductByID("com.game.pass.b"), pass.get());
}

TEST_F(PurchaseConfigurationTest, ReferenceNamesAndStoredNames) {
    // ContainsProduct goes by the reference name, so the stored name of the pass is unknown to it.
    EXPECT_TRUE(purchases->ContainsProduct("promo.pass"));
    EXPECT_FALSE(purchases->ContainsProduct("pass"));
    // The look-up by reference name reads the stored name only.
    EXPECT_EQ(purchases->GetStoreProductByReferenceName("pass"), pass.get());
    EXPECT_EQ(purchases->GetStoreProductByReferenceName("promo.pass"), nullptr);
}

TEST_F(PurchaseConfigurationTest, FallbackPurchasesByReferenceThenProductThenLegacyId) {
    // The two ids handed to the look-up and the fallback expected from them.
    struct Case {
        std::string referenceId;
        std::string fallbackProductId;
        IFallbackPurchasable* expected;
    };
    // An empty or unknown reference name moves on to the product id, and an id that no product has
    // is then tried as a legacy id. So "unknown" with "com.game.pass" still ends at the pass.
    const Case cases[] = {
        {"promo.pass", "", &passFallback},
        // A found reference decides, even without a fallback of its own.
        {"gems", "com.game.pass", nullptr},
        {"", "com.game.pass", &passFallback},
        {"unknown", "com.game.pass", &passFallback},
        {"", "old.pass", &passFallback},
        {"", "", nullptr},
        {"", "unknown", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referenceId + " / " + c.fallbackProductId);
        EXPECT_EQ(purchases->GetFallbackPurchasableObject(c.referenceId, c.fallbackProductId), c.expected);
        // The blueprint is chosen by the same steps as the object, so one expected value serves
        // for both.
        EXPECT_EQ(purchases->GetFallbackPurchasableBlueprint(c.referenceId, c.fallbackProductId),
                  c.expected ? &passBlueprint : nullptr);
    }
    EXPECT_EQ(purchases->GetFallbackPurchasableObject("com.game.pass"), &passFallback);
    EXPECT_EQ(purchases->GetFallbackPurchasableBlueprint("com.game.pass"), &passBlueprint);
    EXPECT_EQ(purchases->GetFallbackPurchasableObject(""), nullptr);
    // The form with a single id looks at product ids only. The legacy id finds nothing here,
    // though the form with two arguments finds the pass by it.
    EXPECT_EQ(purchases->GetFallbackPurchasableObject("old.pass"), nullptr);
}

TEST_F(PurchaseConfigurationTest, AProductIdSharedWithTheLegacyIdOfAnotherStopsAtTheFirstMatch) {
    // The gems product is sold under the id but has no fallback: the legacy id still finds one.
    purchases->AddExtraProductForProduct("gems", {"old.pass"});
    // A product id match without a fallback does not end the search. This differs from a reference
    // name match, where gems ends it with null.
    EXPECT_EQ(purchases->GetFallbackPurchasableObject("", "old.pass"), &passFallback);
}

}  // namespace

namespace {

// The store assets as shipped: products and cards in a bundle, the
// configuration's references naming them by path.
class ShippedStoreTest : public ::testing::Test {
protected:
    // Types are registered before the bundle is loaded, since its entries give their record types
    // as text.
    void SetUp() override {
        CoreConfigurationData::RegisterTypes();
        const Engine::Json gems{{"_productReferenceName", "gems"},
                                {"_productId", "com.game.gems"},
                                {"ExtraProductIds", {"com.game.gems.b"}}};
        const Engine::Json pass{{"_productReferenceName", "pass"}, {"_productId", "com.game.pass"}};
        const Engine::Json coins{{"_storeProductName", "coins.small"}};
        // Each entry holds a path, a type name and the asset's JSON text. The references in the
        // tests below use these same paths, so a changed path must be changed in both places.
        ASSERT_TRUE(bundles.Load({{"store",
                                   {{"Store/Gems.asset", "StorePurchaseData", gems.dump()},
                                    {"Store/Pass.asset", "StorePurchaseData", pass.dump()},
                                    {"Store/Coins.asset", "StoreZoltCoinsCardData", coins.dump()}}}}));
    }
    Testing::ShippedBundles bundles;
};

TEST_F(ShippedStoreTest, ProductsAreBuiltFromTheReferencesInOrderLeavingOutMissingOnes) {
    Engine::Testing::LogCapture log;
    // The middle reference has no asset and is left out without a gap: Gems is third among the
    // references but takes position 1 among the products.
    auto purchases = Testing::MakeRecord<PurchaseConfigurationData>({{"_purchaseProducts",
                                                                      {{{"_path", "Store/Pass.asset"}},
                                                                       {{"_path", "Store/Missing.asset"}},
                                                                       {{"_path", "Store/Gems.asset"}}}}});
    // Bound as a reference, not copied, so that its address can be compared at the end of the
    // test.
    const auto& products = purchases.products();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0]->productReferenceName(), "pass");
    EXPECT_EQ(products[1]->productReferenceName(), "gems");
    // The extra id comes from the asset's JSON and works in look-ups like one added by
    // AddExtraProductForProduct.
    EXPECT_EQ(purchases.GetStoreProductByID("com.game.gems.b"), products[1].get());
    // Built once: the same array on the next read.
    EXPECT_EQ(&purchases.products(), &products);
}

TEST_F(ShippedStoreTest, TheCurrencyCardOfAPurchaseIsFoundByNameAndById) {
    auto store = Testing::MakeRecord<StoreConfigurationData>(
        {{"_zoltCoinsCardList", {{{"_path", "Store/Coins.asset"}}}}});
    ASSERT_EQ(store.zoltCoinsCardList().size(), 1u);
    // With no pack given, the name has to be found among the store's own cards.
    const IStoreCurrencyCardData* byName = store.GetStoreCurrencyData("coins.small", nullptr);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->storeProductName(), "coins.small");
    // The pack's product id is the store's answer for the pack.
    const StoreConfigurationData::ProductIdOf productIdOf = [](const ZoltCoinsCardData& card) {
        return card.storeProductName() == "coins.small" ? std::string("com.game.coins") : std::string();
    };
    EXPECT_EQ(store.GetStoreCurrencyDataByID("com.game.coins", nullptr, productIdOf), byName);
    // The card's name is not accepted in place of an id; only what the function returns is
    // compared.
    EXPECT_EQ(store.GetStoreCurrencyDataByID("coins.small", nullptr, productIdOf), nullptr);
    // Without the function the card has no product id to compare, so even the right id gives null.
    EXPECT_EQ(store.GetStoreCurrencyDataByID("com.game.coins", nullptr, nullptr), nullptr);
}

}  // namespace

}  // namespace store_configuration_test
