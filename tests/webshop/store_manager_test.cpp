// The web shop's catalogue: the list reads with their retry, the parity table
// after them, the price texts per culture, and the bonus of an offer (its
// text, its reward, and the zero bonus whenever something is off).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeWebShopBackendCalls.h"
#include "webshop/XsollaStoreManager.h"

namespace store_manager_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Testing::FakeWebShopBackendCalls;
using Feature = ExternalPaymentAvailableFeature;

// Tests the store manager with JSON text built here and read by the same parser that real replies
// go through. The fixture's fetch callbacks turn its `packages` and `items` texts into tasks that
// finish a frame later, and a fake backend supplies the parity table. Make() builds a manager from
// the fixture's fields; Initialize() steps frames until the catalogue has loaded, so the list
// texts have to be set before it. Tests of price texts and bonuses skip the loading, because those
// work from the setting, the configuration and the culture alone.
std::string Item(int id, const std::string& sku, const std::string& amount, const std::string& currency) {
    return R"({"item_id": )" + std::to_string(id) + R"(, "sku": ")" + sku + R"(", "name": "N )" + sku +
           R"(", "is_free": false, "image_url": "u", "price": {"amount": ")" + amount +
           R"(", "amount_without_discount": ")" + amount + R"(", "currency": ")" + currency + R"("}})";
}
// Takes the items already joined by commas; an empty string gives an empty list.
std::string List(const std::string& items) {
    return R"({"has_more": false, "items": [)" + items + "]}";
}

// The body is taken by value because the coroutine suspends before reading it, when a caller's
// temporary could be gone. Parsing after the suspension puts a bad reply into the task as its
// failure.
Engine::Async<XsollaStoreItems> Answer(std::string body) {
    co_await Engine::NextFrame();
    const Engine::Json json = ParseXsollaReply(body);
    co_return XsollaStoreItems(&json);
}
Engine::Async<XsollaStoreItems> Failure(std::string why) {
    co_await Engine::NextFrame();
    // Thrown after the suspension, so the manager meets the error when it awaits the task and not
    // while calling the fetch.
    throw std::runtime_error(why);
}

class StoreManagerTest : public ::testing::Test {
protected:
    // Without arguments the manager has no remote setting and uses US prices. The configuration
    // object is shared with the fixture, and the other callbacks refer to it, so a manager must
    // not outlive its test.
    std::unique_ptr<XsollaStoreManager> Make(
        std::shared_ptr<const ExternalPaymentFirebaseSetting> setting = nullptr,
        const char* culture = "en-US") {
        XsollaStoreManager::Dependencies deps;
        deps.fetchVirtualCurrencyPackages = [this](Engine::CancellationToken) {
            ++packageCalls;
            // The counter drops with each call. At 2, the first two calls fail and a third would
            // answer; at the default of 0 the first call already answers.
            return packageFailures-- > 0 ? Failure("packages down") : Answer(packages);
        };
        deps.fetchAllVirtualItems = [this](Engine::CancellationToken) {
            ++itemCalls;
            return Answer(items);
        };
        deps.backend = &backend;
        // Reads the field at the time of the call, so a test can change the content mode after a
        // manager is made.
        deps.currentContentMode = [this] { return contentMode; };
        deps.currencyDisplayName = [](UserDataCurrency currency) {
            return std::string(CurrencyMemberName(currency));
        };
        // A fixed culture keeps the expected price texts independent of the machine's locale.
        deps.referenceCulture = FindPriceCulture(culture);
        return std::make_unique<XsollaStoreManager>(Engine::CancellationToken(), std::move(setting),
                                                    configuration, std::move(deps));
    }
    // The callback records how often the free rewards are handed a list and how long it is. That
    // list is the packages, not the items.
    void Initialize(XsollaStoreManager& manager) {
        auto task = manager.InitializeStoreAsync([this](const XsollaStoreItems& list) {
            ++freeRewardCalls;
            freeRewardItems = list.Items ? list.Items->size() : 0;
        });
        // The limit keeps a stuck task from hanging the test: 2000 frames of 0.125 s are 250 s of
        // driven time, far more than two pauses of 5 s for a failing list.
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i)
            driver.Step();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    static std::shared_ptr<const ExternalPaymentFirebaseSetting> Setting(const std::string& json) {
        auto setting = ExternalPaymentFirebaseSetting::FromJson(json);
        // A refused setting would reach Make() as null and look like "no remote setting", so a
        // mistake in a test's JSON is reported here with its text.
        EXPECT_TRUE(setting) << json;
        return setting;
    }

    // The options are filled in by a lambda that is called at once, because the driver needs them
    // at construction. At 0.125 s a frame, a 5 s pause takes 40 frames.
    Engine::Testing::FrameDriver driver{[] {
        Engine::Testing::FrameDriverOptions options;
        options.frameSeconds = 0.125;
        return options;
    }()};
    // The manager receives the address of this object. Managers are locals of the tests and are
    // destroyed before the fixture's members.
    FakeWebShopBackendCalls backend;
    std::shared_ptr<XsollaCoreConfiguration> configuration = std::make_shared<XsollaCoreConfiguration>();
    std::string packages = List(Item(2001, "login_reward", "0", "USD"));
    std::string items =
        List(Item(1001, "hc_pack_1", "0.99", "USD") + "," + Item(1002, "hc_pack_2", "4.99", "USD"));
    int packageFailures = 0;
    int packageCalls = 0, itemCalls = 0, freeRewardCalls = 0;
    size_t freeRewardItems = 0;
    UserDataContent contentMode = UserDataContent::Permanent;
};

TEST_F(StoreManagerTest, ListsThatKeepFailingLeaveTheirMapEmptyAndTheRestGoesOn) {
    // Two failures use up both attempts for the packages, while the items load normally.
    packageFailures = 2;
    // The table leads from a product to a SKU through the item id: `zoltcoins_pack_2` has offer
    // 1002, and the loaded item with id 1002 is `hc_pack_2`. The same offer id finds the price of
    // 4.99.
    backend.parity.push_back(FakeWebShopBackendCalls::Reply(Engine::ParseJson(
        R"({"productOfferList": {"zoltcoins_pack_2": {"offerId": 1002}}, "offerPrices": {"1002": "4.99"}})")));
    auto manager = Make();
    Engine::Testing::LogCapture log;
    const double start = driver.realTime();
    Initialize(*manager);
    EXPECT_EQ(packageCalls, 2) << "one retry";
    // The pause follows the last failed attempt as well, so two failures cost 2 x 5 s.
    EXPECT_GE(driver.realTime() - start, 10.0) << "a 5 s pause after each failed attempt";
    EXPECT_TRUE(log.Contains(Engine::LogType::Log,
                             "#Xsolla# Store Manager method failed. [Tries = 0] packages down"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[Tries = 1]"));
    // A package list that never arrived is not passed on, not even as an empty one.
    EXPECT_EQ(freeRewardCalls, 0);
    EXPECT_EQ(manager->GetPrice("login_reward"), std::nullopt) << "the packages stayed empty";
    EXPECT_EQ(manager->GetAllProductIDs(), (std::vector<std::string>{"hc_pack_1", "hc_pack_2"}));
    EXPECT_EQ(manager->GetXsollaProductID("zoltcoins_pack_2"), "hc_pack_2")
        << "the item ids reached the table";
    EXPECT_DOUBLE_EQ(manager->GetUsdPrice("zoltcoins_pack_2"), 4.99);
    const auto payload = manager->GetPayload("hc_pack_2");
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(payload->Price, "4.99");
    EXPECT_EQ(payload->CurrencyCode, "USD");
    EXPECT_EQ(manager->GetPayload("login_reward"), std::nullopt) << "packages are not searched";
}

// The fetch itself succeeds, and it is the repeated SKU that fails the attempt. Two calls show
// that building the map lies inside the retried step. The catalogue still counts as initialised,
// with no items, and the packages reach the free rewards.
TEST_F(StoreManagerTest, TwoItemsWithOneSkuFailBothAttempts) {
    items = List(Item(1, "dup", "1", "USD") + "," + Item(2, "dup", "2", "USD"));
    auto manager = Make();
    Initialize(*manager);
    EXPECT_EQ(itemCalls, 2);
    EXPECT_TRUE(manager->GetAllProductIDs().empty());
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(freeRewardCalls, 1);
    EXPECT_EQ(freeRewardItems, 1u);
}

TEST_F(StoreManagerTest, PricesComeFromThePackagesFirstAndFailBeforeInitialisation) {
    // "both" is in the two lists with different prices, so the text shows which one is searched
    // first. The amount of "odd" is no number.
    packages = List(Item(5, "both", "1.50", "USD") + "," + Item(6, "odd", "lots", "USD"));
    items = List(Item(7, "both", "9.99", "USD") + "," + Item(8, "free", "0", "EUR"));
    auto manager = Make();
    EXPECT_THROW(manager->GetPrice("both"), std::runtime_error) << "not initialised";
    Initialize(*manager);
    // An empty SKU is a caller's error and throws; an unknown one gives no value.
    EXPECT_THROW(manager->GetPrice(""), std::runtime_error);
    EXPECT_EQ(manager->GetPrice("both"), "$1.50");
    EXPECT_EQ(manager->GetPrice("free"), "0") << "a price of 0 is the number, not a currency text";
    EXPECT_EQ(manager->GetPrice("missing"), std::nullopt);
    Engine::Testing::LogCapture log;
    // A price that cannot be read looks like a missing one to the caller. The log entry naming the
    // SKU tells the two apart.
    EXPECT_EQ(manager->GetPrice("odd"), std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "odd"));
    manager->Dispose();
    EXPECT_THROW(manager->GetPrice("both"), std::runtime_error) << "a disposed catalogue is not initialised";
}

TEST_F(StoreManagerTest, PriceTextsFollowTheCultureTable) {
    struct Case {
        const char* device;
        const char* code;
        float price;
        std::string text;
    };
    const Case cases[] = {
        {"en-US", "USD", 1234.5f, "$1,234.50"},
        {"en-CA", "CAD", 4.99f, "$4.99"},
        {"de-DE", "EUR", 4.99f, "4,99 \u20ac"},
        {"de-DE", "USD", 4.99f, "4,99 US$ "},
        {"de-DE", "CAD", 1234.5f, "1.234,50 CA$ "},
        {"en-US", "EUR", 4.99f, "EU\u20ac 4.99"},
        {"fr-FR", "EUR", 1234.5f, "1\u202f234,50 \u20ac"},
        {"es-ES", "EUR", 4.99f, "4,99 \u20ac"},
        {"pt-BR", "BRL", 4.99f, "R$ 4,99"},
        {"ja-JP", "GBP", 4.99f, "GB\u00a3 4.99"},
        {"en-US", "XYZ", 4.99f, "4.99"},
        {"en-US", "", 4.99f, "4.99"},
        {"en-US", "USD", -1.5f, "-1.5"},
    };
    for (const Case& c : cases) {
        // A new manager for each row starts with an empty cache, so the first call formats the
        // text and the second one checks the stored copy.
        auto manager = Make(nullptr, c.device);
        EXPECT_EQ(manager->GetLocalizedPrice(c.code, c.price), c.text) << c.device << " " << c.code;
        EXPECT_EQ(manager->GetLocalizedPrice(c.code, c.price), c.text)
            << "cached: " << c.device << " " << c.code;
    }
    // The underscore becomes a hyphen and the encoding suffix is dropped. A name without a usable
    // culture, or none at all, falls back to US English.
    EXPECT_EQ(CultureFromLocaleName("de_DE.UTF-8").name, "de-DE");
    EXPECT_EQ(CultureFromLocaleName("C").name, "en-US");
    EXPECT_EQ(CultureFromLocaleName(nullptr).name, "en-US");
}

// The remote format comes first if the setting is enabled and the text has one run of
// placeholders, then the configuration's format under the same check, and last the bare number.
TEST_F(StoreManagerTest, TheBonusTextTakesTheFirstUsableFormat) {
    auto withRemote = Make(Setting(R"({"isEnabled": true, "bonusCurrencyAmountFormat": "+{0}"})"));
    EXPECT_EQ(withRemote->FormatBonusCurrency(1250), "+1,250");
    auto withoutPlaceholder = Make(Setting(R"({"isEnabled": true, "bonusCurrencyAmountFormat": "BONUS"})"));
    EXPECT_EQ(withoutPlaceholder->FormatBonusCurrency(1250), "+ 1,250");
    auto disabled = Make(Setting(R"({"isEnabled": false, "bonusCurrencyAmountFormat": "x{0}"})"));
    EXPECT_EQ(disabled->FormatBonusCurrency(1250), "+ 1,250");
    // `+{0}{1}` passes the check as a single run, but formatting has one value for two
    // placeholders and throws. GetBonusCurrency turns that into the zero bonus with the text "0".
    auto twoPlaceholders =
        Make(Setting(R"({"isEnabled": true, "bonusCurrencyAmountFormat": "+{0}{1}", "bonusCurrencies":
        [{"feature": 2, "currency": 1, "amount": 10}]})"));
    EXPECT_ANY_THROW(twoPlaceholders->FormatBonusCurrency(1250))
        << "one run of placeholders, but two of them";
    EXPECT_EQ(twoPlaceholders->GetBonusCurrency(Feature::Promo, 4.99, nullptr).text, "0");
    // Two separate runs make the configured format unusable too, and the empty remote text has
    // none, so the number alone is left.
    configuration->ExternalButtonBonusFormat = "{0} and {1}";
    auto neither = Make(Setting(R"({"isEnabled": true, "bonusCurrencyAmountFormat": ""})"));
    EXPECT_EQ(neither->FormatBonusCurrency(1250), "1,250");
}

TEST_F(StoreManagerTest, TheBonusOfAnOffer) {
    const auto setting = Setting(R"({"isEnabled": true, "bonusCurrencies": [
        {"feature": 2, "currency": 1, "amount": 10}, {"feature": 1, "currency": 3, "amount": 10},
        {"feature": 3, "currency": 1, "amount": 0.15}, {"feature": 4, "currency": 1, "amount": 0},
        {"feature": 0, "currency": 4, "amount": 5}]})");
    auto manager = Make(setting);
    // The price of 4.99 becomes 5 and is multiplied by the base amount: 10 x 5 = 50. The text uses
    // the setting's default format, `+{0}`.
    const BonusCurrency promo = manager->GetBonusCurrency(Feature::Promo, 4.99, nullptr);
    EXPECT_EQ(promo.amount, 50);
    EXPECT_EQ(promo.text, "+50");
    ASSERT_TRUE(promo.reward.has_value());
    EXPECT_EQ(promo.reward->rewardType(), RewardType::HardCurrency);
    EXPECT_EQ(promo.reward->contentMode(), UserDataContent::Permanent);
    EXPECT_EQ(promo.reward->displayName(), "Bonus ZoltCoins");
    EXPECT_EQ(promo.reward->count(), 50);

    // During an event the soft currency goes to the event's content, while the premium currency
    // stays with the permanent content.
    contentMode = UserDataContent::TimeLimitedEvent;
    auto inEvent = Make(setting);
    const BonusCurrency pass = inEvent->GetBonusCurrency(Feature::SeasonPass, 4.99, nullptr);
    ASSERT_TRUE(pass.reward.has_value());
    EXPECT_EQ(pass.reward->rewardType(), RewardType::SoftCurrency);
    EXPECT_EQ(pass.reward->contentMode(), UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(inEvent->GetBonusCurrency(Feature::Promo, 4.99, nullptr).reward->contentMode(),
              UserDataContent::Permanent)
        << "premium currency is always for the permanent content";

    const StoreHcBonusCurrencyCalculatorExtraArgs card(99);
    EXPECT_EQ(manager->GetBonusCurrency(Feature::StoreHardCurrency, 0, &card).amount, 15)
        << "14.85 rounds up";
    Engine::Testing::LogCapture log;
    // The card calculator throws without its arguments. The manager catches this, logs it and
    // returns the zero bonus, so an offer can still be shown.
    const BonusCurrency refused = manager->GetBonusCurrency(Feature::StoreHardCurrency, 0, nullptr);
    EXPECT_EQ(refused.text, "0");
    EXPECT_FALSE(refused.reward.has_value());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Invalid Extra Args"));

    // This zero is a calculated amount and passes through the format, giving "+0". The refused
    // bonus above skips the format and reads "0".
    const BonusCurrency zero = manager->GetBonusCurrency(Feature::FirstTimeBuyer, 2.99, nullptr);
    EXPECT_EQ(zero.text, "+0");
    EXPECT_FALSE(zero.reward.has_value()) << "a base amount of 0 grants nothing";
    EXPECT_EQ(manager->GetBonusCurrency(Feature::None, 9.99, nullptr).text, "0") << "a USD bonus is none";
}

// The first amount times 5 is far beyond what a reward count can hold, and the second gives -50.
// Both are refused before a reward is made, with one logged error each.
TEST_F(StoreManagerTest, BonusAmountsOutOfRangeGiveNoBonus) {
    const auto setting = Setting(R"({"isEnabled": true, "bonusCurrencies": [
        {"feature": 2, "currency": 1, "amount": 1e300}, {"feature": 1, "currency": 1, "amount": -10}]})");
    auto manager = Make(setting);
    Engine::Testing::LogCapture log;
    for (const Feature feature : {Feature::Promo, Feature::SeasonPass}) {
        const BonusCurrency bonus = manager->GetBonusCurrency(feature, 4.99, nullptr);
        EXPECT_EQ(bonus.amount, 0);
        EXPECT_EQ(bonus.text, "0");
        EXPECT_FALSE(bonus.reward.has_value());
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
}

// The setting is parsed and lists a Promo bonus, but `isEnabled` is false, so its table is not
// used for any of the four features.
TEST_F(StoreManagerTest, WithoutTheRemoteSettingNoOfferHasABonus) {
    auto manager = Make(
        Setting(R"({"isEnabled": false, "bonusCurrencies": [{"feature": 2, "currency": 1, "amount": 10}]})"));
    for (const Feature feature :
         {Feature::Promo, Feature::SeasonPass, Feature::StoreHardCurrency, Feature::FirstTimeBuyer}) {
        const BonusCurrency bonus = manager->GetBonusCurrency(feature, 4.99, nullptr);
        EXPECT_EQ(bonus.text, "0");
        EXPECT_FALSE(bonus.reward.has_value());
    }
    Engine::Testing::LogCapture log;
    // An empty parity table gives a price of 0 and a warning, so a caller cannot take 0 for a real
    // price. An empty product id throws instead.
    EXPECT_EQ(manager->GetUsdPrice("anything"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Parity Table doesn't have any products"));
    EXPECT_THROW(manager->GetUsdPrice(""), std::runtime_error);
}

TEST_F(StoreManagerTest, AManagerDestroyedDuringItsInitialisationEndsItCancelled) {
    auto manager = Make();
    auto task = manager->InitializeStoreAsync(nullptr);
    // One frame starts the loading and leaves the fetches pending when the manager is destroyed.
    driver.Step();
    manager.reset();
    // 400 frames are 50 s, longer than the retry pauses, so work that ignored the destruction
    // would have had time to reach the backend.
    for (int i = 0; i < 400 && !task.IsCompleted(); ++i)
        driver.Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(backend.parityCalls, 0) << "the backend is not asked once the manager is gone";
}

// The task is already faulted when it is returned, with no frame stepped. The error is stored in
// the task and comes out through Result(), not from the call itself.
TEST_F(StoreManagerTest, ANegativeRetryCountFailsAtOnce) {
    auto task = XsollaStoreManager::RetryOnFail(
        -1, [] { return Engine::FromResult(XsollaStoreManager::Catalogue{}); }, [] { return true; }, {});
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::invalid_argument);
}

TEST_F(StoreManagerTest, AnAttemptWaitsForTheConnection) {
    bool online = false;
    int attempts = 0;
    // A retry count of 0 still means one attempt. The connection is checked before it, so 20
    // offline frames use up no attempt, and going online lets the single one run.
    auto task = XsollaStoreManager::RetryOnFail(
        0,
        [&] {
            ++attempts;
            return Engine::FromResult(XsollaStoreManager::Catalogue{});
        },
        [&] { return online; }, {});
    driver.Step(20);
    EXPECT_EQ(attempts, 0);
    online = true;
    driver.Step(2);
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace

}  // namespace store_manager_test
