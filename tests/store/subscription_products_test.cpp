/*
 * Drives a subscription product that unlocks and locks a repeater on a real player record, then
 * checks how backend repeater configurations are read and how per-product subscription state is
 * kept as text. The fixture points process-wide hooks for user data and progress at its own
 * members, builds one product over them, and counts unlock events and reveals. Tests feed the
 * product store reports, direct locks and unlocks or backend configurations, and read the outcome
 * back from the player record. The hooks capture the fixture, so they are installed before the
 * product starts and cleared once it has been released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/SubscriptionData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/subscriptions/BackendSubscriptionRepeaterService.h"
#include "store/subscriptions/UnlockableSubscriptionProducts.h"
#include "support/FakePlatformProduct.h"
#include "support/LoadedReference.h"
#include "tests/economy/RepeaterFixture.h"

namespace subscription_products_test {

namespace {

using Moorfield::Subscriptions::Scripts::ProductContext;
using Moorfield::Subscriptions::Scripts::RepeaterUnlockableSubscriptionProduct;
using Moorfield::Subscriptions::Scripts::Services::RepeaterConfigurations;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;
using Sdk::Store::SubscriptionInfo;

constexpr const char* kProductId = "subscription_repeater_weekly";

// One subscription repeater product over a real player record: the product's
// unlocks and locks land in the main game's progress as the game saves it.
class SubscriptionProductTest : public Testing::RepeaterFixture {
protected:
    void SetUp() override {
        RepeaterFixture::SetUp();
        // 3600 seconds is the hour-long cycle that later expectations count in: 2400 saved after
        // forty minutes, or 1800 left when a cycle resumes.
        repeaterData = MakeData(3600, {1.0f}, "Data/Characters/Magpie.asset");
        UserData::SetCurrentSource([this] { return userData; });
        // Only the time-limited event gets a progress of its own; any other mode falls through to
        // the permanent one, which is where Held() looks.
        PlayerRecordSources::Edit().progress = [this](UserDataContent mode) {
            return mode == UserDataContent::TimeLimitedEvent ? eventProgress : permanent;
        };
        // Answers yes for each type and id, so no test depends on which assets are registered.
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType, const std::string&) { return true; };
        design->name = "MagpieSubscription";
        // The design refers to the very object that Held() passes to its lookup, so both sides
        // speak of the same repeater.
        design->abstractCharacterDataForUnlocking = Testing::LoadedReference<
            Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData, AbstractCharacterData>(
            repeaterData);
        context->user = [this] { return userData; };
        // Hands out the fixture's own player, so a test moves the product in and out of an event
        // by calling player.SetContentMode().
        context->content = [this]() -> ContentMode* { return &player; };
        // Counts the reveal and finishes it within the same call. Without the call to done, a
        // sequence that waits for the reveal would not go on.
        context->playRevealSequence = [this](const std::shared_ptr<RepeaterData>&,
                                             std::function<void()> done) {
            reveals++;
            if (done)
                done();
        };
        // Made after the design and context are filled in, because MakeProduct() also calls
        // Start().
        product = MakeProduct();
        unlocked = SubscriptionEvents::onRepeaterUnlocked.Subscribe([this] { unlockEvents++; });
    }
    // Runs against the order of SetUp(): the event handle and the product go first, while the
    // hooks still answer, then the hooks, then the base fixture. The lambdas hold a pointer to
    // this fixture, so a hook left installed would dangle in the next test.
    void TearDown() override {
        unlocked = Engine::Subscription();
        product.reset();
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().dataExists = nullptr;
        UserData::SetCurrentSource(nullptr);
        RepeaterFixture::TearDown();
    }
    std::shared_ptr<RepeaterUnlockableSubscriptionProduct> MakeProduct() {
        auto made = std::make_shared<RepeaterUnlockableSubscriptionProduct>(design, context);
        made->Start();
        return made;
    }
    // Builds the store's view of the subscription. The two flags are independent inputs; the
    // remaining time follows from the first alone, 3'600'000 ms (one hour) while subscribed and
    // zero otherwise.
    static SubscriptionInfo Report(bool subscribed, bool expired) {
        SubscriptionInfo info;
        info.productId = kProductId;
        info.isSubscribed = subscribed;
        info.isExpired = expired;
        info.remainingMs = subscribed ? 3'600'000 : 0;
        return info;
    }
    // An available subscription product whose id and store id are both kProductId, the key that
    // Saved() reads under. The parameter decides only whether it carries a receipt.
    std::shared_ptr<Testing::FakePlatformProduct> StoreProduct(bool receipt) {
        auto made = std::make_shared<Testing::FakePlatformProduct>();
        made->id = kProductId;
        made->storeId = kProductId;
        made->kind = StoreProductKind::Subscription;
        made->receiptText = receipt ? "{\"receipt\":1}" : "";
        made->available = true;
        return made;
    }
    // Looks in the permanent progress whatever mode the player is in, so a null result means the
    // main game has no such repeater, even when asked during an event.
    std::shared_ptr<Repeater> Held() const {
        return userData->GetUpgradeableFromData<Repeater>(UpgradeableType::Repeater, repeaterData.get(),
                                                          permanent.get());
    }
    // Seconds of an interrupted cycle kept for the next unlock, or 0 when none are stored.
    int32_t Saved() const {
        return userData->subscriptionSavedData()->GetUnrealizedCollectProgress(kProductId);
    }

    std::shared_ptr<User> user = std::make_shared<User>();
    // Built from user, so it has to stay declared after it: members are initialised in declaration
    // order.
    std::shared_ptr<UserData> userData = std::make_shared<UserData>(user);
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> eventProgress = std::make_shared<UserProgressData>();
    std::shared_ptr<RepeaterData> repeaterData;
    std::shared_ptr<SubscriptionData> design = std::make_shared<SubscriptionData>();
    std::shared_ptr<ProductContext> context = std::make_shared<ProductContext>();
    std::shared_ptr<RepeaterUnlockableSubscriptionProduct> product;
    // Keeps the unlock handler subscribed; TearDown() ends it by assigning an empty handle.
    Engine::Subscription unlocked;
    int unlockEvents = 0;
    int reveals = 0;
    Engine::Testing::LogCapture logs;
};

}  // namespace

TEST_F(SubscriptionProductTest, OnlyAReportThatRunsKeepsTheRepeater) {
    // Store data without a receipt: no repeater.
    product->UpdateProductData(StoreProduct(false), std::nullopt, false);
    EXPECT_EQ(Held(), nullptr);
    // A running subscription: the repeater joins the main game.
    product->UpdateProductData(StoreProduct(true), Report(true, false), false);
    // An assertion that stops the test, since Held() is dereferenced a few lines further on.
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(unlockEvents, 0) << "store data unlocks without the purchase's dialog";
    // Forty minutes into its hour-long cycle the report says it has expired.
    Held()->SetStartTimeUtc(Now() - Engine::TimeSpan::FromMinutes(40));
    product->UpdateProductData(StoreProduct(true), Report(false, true), false);
    EXPECT_EQ(Held(), nullptr);
    // Locking banks the part of the cycle already run: 40 minutes × 60 = 2400 seconds of the 3600.
    EXPECT_EQ(Saved(), 2400);
    // An expired report again removes nothing more and keeps what was saved.
    product->UpdateProductData(StoreProduct(true), Report(false, true), false);
    EXPECT_EQ(Saved(), 2400);
}

TEST_F(SubscriptionProductTest, AReportThatDoesNotReadChangesNothing) {
    product->UpdateProductData(StoreProduct(true), Report(true, false), false);
    ASSERT_NE(Held(), nullptr);
    // The last argument sets a report that could not be read apart from having no report. With
    // true, the missing report is logged as an error and the repeater stays, so a garbled reply
    // does not cost a subscriber the product.
    product->UpdateProductData(StoreProduct(true), std::nullopt, true);
    EXPECT_NE(Held(), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "does not read"));
}

TEST_F(SubscriptionProductTest, TheNextUnlockResumesTheCycleWhereTheLockLeftIt) {
    // No store data has arrived yet, so the product is given its id by hand, matching the key the
    // seconds are saved under on the next line.
    product->SetStrippedProductID(kProductId);
    userData->subscriptionSavedData()->SaveUnrealizedCollectProgress(kProductId, 1800);
    product->UpdateProductData(StoreProduct(true), Report(true, false), false);
    ASSERT_NE(Held(), nullptr);
    const double remaining =
        RepeaterUtilities::GetRepeaterRemainingTime(*repeaterData, Held().get(), UserDataContent::Permanent)
            .TotalSeconds();
    // The saved seconds count as already run: 3600 - 1800 leaves 1800, within a second.
    EXPECT_NEAR(remaining, 1800, 1);
    EXPECT_EQ(Saved(), 0) << "the saved seconds are used once";
}

TEST_F(SubscriptionProductTest, LockingAProductThatIsNotUnlockedSavesNothing) {
    product->SetStrippedProductID(kProductId);
    // A non-zero amount makes an unwanted save visible: a Lock() that wrote zero elapsed seconds
    // over it would fail the check below.
    userData->subscriptionSavedData()->SaveUnrealizedCollectProgress(kProductId, 77);
    product->Lock();
    EXPECT_EQ(Saved(), 77);
}

TEST_F(SubscriptionProductTest, TheFirstUnlockIsReadyToCollectAndAnUnlockInAnEventRevealsOnTheWayBack) {
    product->UpdateProductData(StoreProduct(false), std::nullopt, false);
    // Unlocks by a direct call, although the store data just given carried no receipt and no
    // report.
    product->UnlockWithSequence(true, nullptr);
    ASSERT_NE(Held(), nullptr);
    // Either form of readiness will do: the repeater reports itself collectable, or no time of its
    // cycle remains.
    EXPECT_TRUE(
        RepeaterUtilities::IsRepeaterReadyToCollect(*repeaterData, UserDataContent::Permanent) ||
        RepeaterUtilities::GetRepeaterRemainingTime(*repeaterData, Held().get(), UserDataContent::Permanent)
                .TotalSeconds() <= 0);
    EXPECT_EQ(unlockEvents, 1);
    // Unlocked already: nothing at all happens.
    product->UnlockWithSequence(false, nullptr);
    EXPECT_EQ(unlockEvents, 1);

    // Taken away, then bought again while an event runs.
    product->Lock();
    player.SetContentMode(UserDataContent::TimeLimitedEvent);
    product->UnlockWithSequence(false, nullptr);
    EXPECT_EQ(unlockEvents, 1) << "no post-purchase dialog over the event";
    EXPECT_TRUE(product->activationSequencePending());
    // Still zero, so the earlier unlock in the main game raised its event without using this
    // reveal; the one counted next belongs to the postponed unlock.
    EXPECT_EQ(reveals, 0);
    // The return to the main game plays the waiting reveal inside this call, with no further call
    // on the product.
    player.SetContentMode(UserDataContent::Permanent);
    EXPECT_EQ(reveals, 1);
    // A second trip through an event shows that the pending mark was cleared; if it stayed set,
    // the count would reach 2.
    player.SetContentMode(UserDataContent::TimeLimitedEvent);
    player.SetContentMode(UserDataContent::Permanent);
    EXPECT_EQ(reveals, 1) << "the reveal plays once";
}

TEST_F(SubscriptionProductTest, TheBackendsCooldownAndRewardApplyOnceAndWaitForTheMainGame) {
    // Before any store data: the values change, the repeater is not unlocked by them.
    product->OnConfigReceived(RepeaterConfigurations(1, 14400, 20), true);
    EXPECT_TRUE(product->HasReceivedBackendValues());
    EXPECT_DOUBLE_EQ(repeaterData->baseCollectTime().TotalSeconds(), 14400);
    EXPECT_EQ(Held(), nullptr);
    // A failed reply changes nothing.
    product->OnConfigReceived(RepeaterConfigurations(1, 60, 1), false);
    EXPECT_DOUBLE_EQ(repeaterData->baseCollectTime().TotalSeconds(), 14400);
    // During an event a new configuration waits for the way back.
    player.SetContentMode(UserDataContent::TimeLimitedEvent);
    product->OnConfigReceived(RepeaterConfigurations(2, 7200, 30), true);
    EXPECT_DOUBLE_EQ(repeaterData->baseCollectTime().TotalSeconds(), 14400);
    // The mode change itself applies the waiting configuration, taking the cooldown from 14400 to
    // 7200 without another reply.
    player.SetContentMode(UserDataContent::Permanent);
    EXPECT_DOUBLE_EQ(repeaterData->baseCollectTime().TotalSeconds(), 7200);
    // Hostile numbers are held to a cooldown of a second and a reward of nothing.
    product->OnConfigReceived(RepeaterConfigurations(2, -5, -30), true);
    EXPECT_DOUBLE_EQ(repeaterData->baseCollectTime().TotalSeconds(), 1);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "is not a cooldown"));
}

// Two questions are kept apart. IsValidResponse() asks whether the reply carries configurations at
// all; the constructor then reads what it can. An empty list or an unusable number still counts as
// valid and gives the fallback {0, 60, 0}, while a missing or null object is not valid.
TEST(RepeaterConfigurationsTest, RepliesReadByTheirShape) {
    struct Case {
        const char* name;
        const char* reply;
        RepeaterConfigurations expected;
        bool valid;
    };
    // Whole numbers are taken as JSON numbers or as text. One unusable field drops the whole
    // cycle: 99999999999 is past the int32 limit of 2147483647 and 1.5 is not whole, so the good
    // level 1 and reward 20 beside them are not kept either.
    const Case cases[] = {
        {"numbers",
         R"({"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":[{"repeaterLevel":1,"cooldownSeconds":14400,"rewards":{"hardCurrency":20}}]}}})",
         {1, 14400, 20},
         true},
        {"digits as text",
         R"({"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":[{"repeaterLevel":"2","cooldownSeconds":"600","rewards":{"hardCurrency":"5"}}]}}})",
         {2, 600, 5},
         true},
        {"empty cycles",
         R"({"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":[]}}})",
         {0, 60, 0},
         true},
        {"too large",
         R"({"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":[{"repeaterLevel":1,"cooldownSeconds":99999999999,"rewards":{"hardCurrency":20}}]}}})",
         {0, 60, 0},
         true},
        {"a real number",
         R"({"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":[{"repeaterLevel":1,"cooldownSeconds":1.5,"rewards":{"hardCurrency":20}}]}}})",
         {0, 60, 0},
         true},
        {"no configurations", R"({"success":1})", {0, 0, 0}, false},
        {"null configurations", R"({"repeaterConfigurations":null})", {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Json reply = Engine::ParseJson(c.reply);
        using Moorfield::Subscriptions::Scripts::Services::BackendSubscriptionRepeaterService;
        EXPECT_EQ(BackendSubscriptionRepeaterService::IsValidResponse(reply), c.valid);
        // Replies that are not valid are never turned into configurations here, so the expected
        // numbers in those rows are not compared.
        if (c.valid) {
            EXPECT_EQ(RepeaterConfigurations(reply), c.expected);
        }
    }
}

TEST(SubscriptionSavedDataTest, TheFirstUnlockIsRecordedOnceAndCorruptTextsReadAsNothing) {
    Engine::Testing::LogCapture logs;
    SubscriptionSavedData saved;
    EXPECT_EQ(saved.GetUnrealizedCollectProgress(kProductId), 0);
    EXPECT_FALSE(saved.TryGetFirstUnlockedDate(kProductId).has_value());
    EXPECT_TRUE(saved.SaveFirstUnlockedDate(kProductId));
    const std::optional<Engine::DateTime> first = saved.TryGetFirstUnlockedDate(kProductId);
    ASSERT_TRUE(first.has_value());
    // The second save reports false and leaves the stored date alone, so the first unlock keeps
    // its original moment however often the product is bought again.
    EXPECT_FALSE(saved.SaveFirstUnlockedDate(kProductId));
    EXPECT_EQ(saved.TryGetFirstUnlockedDate(kProductId), first);

    // Writes straight into the product's dictionary, past the save methods, to plant a text they
    // would not produce.
    saved.SubscriptionDataDictionary(kProductId)
        ->SetItem(SubscriptionSavedData::FIRST_UNLOCK_DATE, "not a date");
    saved.SaveUnrealizedCollectProgress(kProductId, 12);
    // A number followed by a stray letter must not be read as 12. The whole text is refused, the
    // getter gives 0, and the problem goes to the log instead of reaching the caller as an
    // exception.
    saved.SubscriptionDataDictionary(kProductId)
        ->SetItem(SubscriptionSavedData::UNREALIZED_COLLECT_PROGRESS, "12x");
    EXPECT_EQ(saved.GetUnrealizedCollectProgress(kProductId), 0);
    EXPECT_FALSE(saved.TryGetFirstUnlockedDate(kProductId).has_value());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "does not read"));
}

}  // namespace subscription_products_test
