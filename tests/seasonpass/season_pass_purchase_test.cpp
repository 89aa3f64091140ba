/*
 * Follows the sale of the pass's premium track from the choice of product to the grant, with a
 * fake store in place of the real one. Each test builds a Shop, which swaps the process-wide
 * sources for lambdas reading its own fields, so a test can change those fields at any point and
 * the next call sees it. A purchase stays pending in the fake store until the test calls its
 * complete or failed callback, so state can be checked before and after the answer. The sources
 * are shared, so the Shop has to exist before the code under test asks them anything.
 */
#include "seasonpass/SeasonPassPurchase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassStorePurchases.h"
#include "tests/seasonpass/SeasonPassTesting.h"
#include "tests/support/FakeStorePurchasing.h"

namespace season_pass_purchase_test {

namespace {

using namespace SeasonPassTesting;
using Engine::Json;
using Engine::LogType;

// The default document's purchase screen sells "pass" (promo name none).
struct Shop {
    // Both source sets are replaced by fresh ones before being filled, so nothing set by an
    // earlier test carries over. The lambdas capture this, so the Shop has to stay where it was
    // built while the sources are in use.
    Shop() {
        SeasonPassSources::Get() = SeasonPassSources();
        SeasonPassSources::Get().seasonPassStatus = [this] { return repo; };
        SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
        sources = SeasonPassPurchaseSources();
        sources.store = [this] { return &store; };
        sources.remoteConfigReady = [this] { return remoteReady; };
        // A missing key answers nullopt, which is how an empty map says that no remote setting
        // exists.
        sources.remoteSetting = [this](const std::string& key) -> std::optional<Json> {
            const auto found = remote.find(key);
            return found == remote.end() ? std::nullopt : std::optional<Json>(found->second);
        };
        // Without an entry the caller gets its own fallback back, so an empty map means that no
        // A/B test is running.
        sources.abValue = [this](const std::string& resource, const std::string&,
                                 const std::string& fallback) {
            const auto found = ab.find(resource);
            return found == ab.end() ? fallback : found->second;
        };
        // The answer comes before the call returns, and it is false, the less favourable outcome;
        // a test that needs the add to count as done therefore also covers a refusal.
        sources.addCatalogueProduct = [this](const std::string& id, const std::optional<std::string>&,
                                             std::function<void(bool)> done) {
            added.push_back(id);
            done(false);
        };
    }
    // The sources are reset while the fields still exist, so no lambda pointing into this Shop
    // outlives it.
    ~Shop() {
        SeasonPassSources::Get() = SeasonPassSources();
        SeasonPassPurchaseSources::Get() = SeasonPassPurchaseSources();
    }

    Engine::Testing::FrameDriver driver;
    std::shared_ptr<Repo> repo = std::make_shared<Repo>();
    Testing::FakeStorePurchasing store;
    bool remoteReady = true;
    std::map<std::string, Json> remote;
    std::map<std::string, std::string> ab;
    std::vector<std::string> added;
    std::shared_ptr<const SeasonPassChallengeSettings> settings = Settings();
    SeasonPassPremiumProducts products;
};

TEST(SeasonPassPremium, TheProductOnSaleComesFromTheRemoteSettingsThenTheABTestThenTheDefault) {
    const Json on = {{"isEnabled", true}, {"productId", "remote_generic"}};
    const Json specific = {{"isEnabled", true}, {"productId", "remote_sp"}};
    // The disabled setting still names a product, so code that skipped the isEnabled check would
    // sell "remote_off" and fail its case.
    const Json off = {{"isEnabled", false}, {"productId", "remote_off"}};
    // (remote settings, A/B values, the product sold)
    const std::vector<
        std::tuple<std::map<std::string, Json>, std::map<std::string, std::string>, std::string>>
        cases = {
            {{}, {}, "pass"},
            {{{"SeasonPassPremium", on}}, {}, "remote_generic"},
            {{{"SeasonPassPremium", on}, {"sp", specific}}, {}, "remote_sp"},
            {{{"SeasonPassPremium", off}}, {}, "pass"},
            {{}, {{"sp", "ab_sp"}}, "ab_sp"},
            {{}, {{"SeasonPassPremium", "ab_generic"}}, "ab_generic"},
            {{}, {{"sp", ""}}, "pass"},
        };
    // The "sp" entry wins over the generic "SeasonPassPremium" one: with both set remotely,
    // "remote_sp" is sold. A disabled remote setting and an empty A/B value both count as absent,
    // so those cases end at the document's own "pass".
    for (const auto& [remote, ab, sold] : cases) {
        SCOPED_TRACE(sold);
        // A new Shop for each case resets the sources between turns, so no case sees the settings
        // of the one before.
        Shop shop;
        shop.remote = remote;
        shop.ab = ab;
        EXPECT_EQ(shop.products.ProductIdToSell(shop.settings.get()), sold);
    }
}

TEST(SeasonPassPremium, AnABProductIsAddedToTheCatalogueOnceAndTheDefaultNeedsNoAdd) {
    Shop shop;
    int addedCalls = 0;
    // With the A/B product equal to the default there is nothing to add: the task is complete on
    // return, without a frame, and the callback still runs.
    SeasonPassPremiumABResource same("pass", "pass");
    auto task = same.AddProductToStore(
        std::nullopt, [&] { addedCalls++; }, nullptr);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(addedCalls, 1);
    EXPECT_TRUE(shop.added.empty());

    SeasonPassPremiumABResource other("ab_sp", "pass");
    // The same object is asked twice. Both calls run the callback, giving 1 + 2 = 3 with the
    // default's call above, but only the first reaches the catalogue, so one id is recorded.
    for (int i = 0; i < 2; ++i) {
        auto add = other.AddProductToStore(
            std::string("sedge_pass_premium"), [&] { addedCalls++; }, nullptr);
        shop.driver.Step(1);
        EXPECT_TRUE(add.IsCompletedSuccessfully());
    }
    // A catalogue add that the store did not know still counts as done.
    EXPECT_EQ(shop.added, std::vector<std::string>{"ab_sp"});
    EXPECT_EQ(addedCalls, 3);

    std::string failure;
    // An empty id is reported through the failure callback before any frame is stepped, so the
    // message can be read straight after the call.
    SeasonPassPremiumABResource empty("", "pass");
    auto failed = empty.AddProductToStore(std::nullopt, nullptr,
                                          [&](const std::string& message) { failure = message; });
    EXPECT_EQ(failure, "Product ID is empty");
}

TEST(SeasonPassPremium, APurchaseGrantsPremiumTellsTheStoreAndTheCaller) {
    Shop shop;
    int claims = 0;
    // The claim callable raises the status event itself. The count of 2 checked at the end is
    // therefore this event plus one more raised while the purchase completes.
    SeasonPassPurchaseManager manager({[&] { return shop.settings; }, [&] { return &shop.products; },
                                       [&] {
                                           claims++;
                                           SeasonPassEvents::RaisePremiumStatusChange(true);
                                       }});
    int premiumChanges = 0;
    auto listening = SeasonPassEvents::OnPremiumStatusChange().Subscribe([&](bool) { premiumChanges++; });
    std::vector<bool> finished;
    manager.PurchaseSeasonPassPremium(std::make_shared<SeasonPassProduct>("pass"),
                                      [&](bool done) { finished.push_back(done); });
    ASSERT_EQ(shop.store.purchases.size(), 1u);
    const auto& purchase = shop.store.purchases[0];
    EXPECT_EQ(purchase.request.Product->productId(), "pass");
    EXPECT_EQ(purchase.request.ProductType, PurchaseRequest::PurchaseType::SeasonPass);
    EXPECT_EQ(purchase.itemType, "sp");
    // Asking the store grants nothing; premium has to wait for the store's answer.
    EXPECT_FALSE(shop.repo->hasPremium());

    // The test gives the store's answer here. Its effects are checked with no frame in between, so
    // the grant, the claim, the store report and the caller's callback all have to happen inside
    // this call.
    purchase.args.onPurchaseComplete("", nullptr, true);
    EXPECT_TRUE(shop.repo->hasPremium());
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(premiumChanges, 2);
    EXPECT_EQ(shop.store.rewardedReports, 1);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST(SeasonPassPremium, AFailedPurchaseGrantsNothingAndAnEmptyProductStartsNone) {
    Shop shop;
    SeasonPassPurchaseManager manager(
        {[&] { return shop.settings; }, [&] { return &shop.products; }, nullptr});
    std::vector<bool> finished;
    Engine::Testing::LogCapture log;
    manager.PurchaseSeasonPassPremium(std::make_shared<SeasonPassProduct>("pass"),
                                      [&](bool done) { finished.push_back(done); });
    shop.store.purchases[0].args.onPurchaseFailed(
        nullptr, PurchaseError(PurchaseError::Type::UserCancelled, PurchaseError::USER_CANCELLED_ERROR));
    EXPECT_FALSE(shop.repo->hasPremium());
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(LogType::Error, "#SeasonPassPurchaseDialog# Purchase failed: User cancelled"));

    // An empty product id stops before the store is reached. The two counts staying at 1 show that
    // no purchase was started and that the caller's callback did not run either, so a caller
    // waiting for it would hear nothing.
    SeasonPassPurchaseManager none({[] { return nullptr; }, [&] { return &shop.products; }, nullptr});
    none.PurchaseSeasonPassPremium(std::make_shared<SeasonPassProduct>(""),
                                   [&](bool done) { finished.push_back(done); });
    EXPECT_EQ(shop.store.purchases.size(), 1u);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Product Id is null or empty"));
}

TEST(SeasonPassPremium, AnAnswerAfterTheManagerIsGoneDoesNothing) {
    Shop shop;
    bool called = false;
    {
        // The inner scope destroys the manager while its purchase is still pending; the callbacks
        // live on in the fake store's record.
        SeasonPassPurchaseManager manager(
            {[&] { return shop.settings; }, [&] { return &shop.products; }, nullptr});
        manager.PurchaseSeasonPassPremium(std::make_shared<SeasonPassProduct>("pass"),
                                          [&](bool) { called = true; });
    }
    // The late answer has to notice that the manager is gone, and the caller is not told either.
    shop.store.purchases[0].args.onPurchaseComplete("", nullptr, true);
    EXPECT_FALSE(called);
}

TEST(SeasonPassPremium, TheStoreSeesThePassSettingsTheProductOnSaleAndGrantsThroughTheController) {
    Shop shop;
    int claims = 0;
    // Starts null, as when no pass is running. The port reads it through a lambda on each call, so
    // setting it later changes the answers of the same port.
    std::shared_ptr<const SeasonPassChallengeSettings> running;
    SeasonPassStorePurchases port(
        {[&] { return running; }, [&] { return &shop.products; }, [&] { claims++; }, nullptr});
    EXPECT_FALSE(port.GetSettings().has_value());
    EXPECT_FALSE(port.GetPremiumAbResourceProductId().has_value());
    running = shop.settings;
    ASSERT_TRUE(port.GetSettings() && port.GetSettings()->PurchaseScreenData);
    EXPECT_EQ(port.GetSettings()->PurchaseScreenData->ProductId, "pass");
    // Set after the port was built, which shows that the A/B value is looked up when asked for and
    // not kept from construction.
    shop.ab["sp"] = "ab_sp";
    EXPECT_EQ(port.GetPremiumAbResourceProductId(), "ab_sp");
    port.ClaimPremiumPass();
    EXPECT_EQ(claims, 1);
}

}  // namespace

}  // namespace season_pass_purchase_test
