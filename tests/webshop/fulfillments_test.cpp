// The four features' web-shop grants over recording hooks: the promo granted
// at once, held for its content mode or for the promos' first fetch (and then
// finished through the manager's callback), the first-time-buyer pack's
// rewards and its mark, the premium-currency card, and a missing subsystem
// failing the grant.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeGSObjectStore.h"
#include "webshop/ExternalPurchaseFulfillments.h"

namespace fulfillments_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Outcome = IExternalPurchaseFulfillment::Outcome;

// Only the count varies between these rewards, so the tests tell them apart by number alone.
Reward Liquor(double count) {
    return Reward(::RewardType(7), ::CardType::None, UserDataContent::Permanent, std::string("liquor"),
                  std::string("Liquor"), count);
}

// The order id is the part that varies; the receipt is derived from it, and the SKU is the same
// even for records of other features. Fulfilments find what to grant through the record, not
// through this SKU.
Sdk::WebShop::PurchasedProduct Product(const std::string& order) {
    return {"promo_sku", order, 1, Sdk::WebShop::ReceiptOf(order), ""};
}

class FulfillmentsTest : public ::testing::Test {
protected:
    // Only the hooks for promos and the first-time-buyer pack are filled in. The others stay
    // unset, and tests that need them add their own.
    FulfillmentsTest() {
        hooks->promosFetched = [this] { return fetched; };
        hooks->findPromo =
            [](const std::string& productId) -> std::optional<ExternalFulfillmentHooks::Promo> {
            // A single known product id lets a test reach the failure path just by using another
            // one.
            if (productId != "promo_product")
                return std::nullopt;
            ExternalFulfillmentHooks::Promo promo;
            promo.referenceId = "promo_ref";
            promo.mainItemCount = 1;
            // Two default entries are enough, as the tests check only how many items reach the
            // crate.
            promo.contents.resize(2);
            return promo;
        };
        hooks->markPromoPurchased = [this](PromoPurchaseMarks::PromoType, const std::string& id) {
            marked.push_back(id);
        };
        hooks->grantPromoCrate = [this](const PromoCrate& crate) { crates.push_back(crate); };
        hooks->contentMode = [this] { return mode; };
        // The hooks keep a plain pointer to the fixture's event, so a fulfilment that listens to
        // it must be gone before the fixture is. The tests hold them as locals for that reason.
        hooks->contentChanged = &contentChanged;
        hooks->grantReward = [this](const Reward& reward, const std::string&, const std::string& card) {
            granted.push_back(reward.count());
            cardNames.push_back(card);
            // A count of 13 stands for a reward that cannot be turned into a crate. It is recorded
            // before the refusal, so it still appears in granted.
            return reward.count() != 13;
        };
        hooks->markFirstTimeBuyerPackPurchased = [this](UserDataContent m) { ftbMarks.push_back(m); };
    }
    // The stored rewards hold a single Liquor(100), while the promo found through the hook has two
    // contents. That difference shows which of the two a crate was built from.
    std::shared_ptr<PromoExternalPendingPurchase> Promo(UserDataContent gameMode) {
        auto record = std::make_shared<PromoExternalPendingPurchase>(
            "promo_product", "", "promo_sku", "promo", "promo", gameMode, "mainGame", Liquor(5),
            std::vector<Reward>{Liquor(100)});
        const PromoExternalPendingPurchaseExtraArgs args(4, 1);
        // The arguments are a local variable, so the record has to take their values during this
        // call and must not keep the pointer.
        record->SetExtraArgs(&args);
        return record;
    }
    void Switch(UserDataContent to) {
        const UserDataContent from = mode;
        // The mode changes before the event is raised, so a handler that asks contentMode sees the
        // new mode, the same one it receives as the second argument.
        mode = to;
        contentChanged.Invoke(from, to);
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Testing::FakeGSObjectStore store;
    std::shared_ptr<ExternalFulfillmentHooks> hooks = std::make_shared<ExternalFulfillmentHooks>();
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    bool fetched = true;
    UserDataContent mode = UserDataContent::Permanent;
    std::vector<std::string> marked;
    std::vector<PromoCrate> crates;
    std::vector<double> granted;
    std::vector<std::string> cardNames;
    std::vector<UserDataContent> ftbMarks;
    // Counts runs of the callback passed to OnPurchaseComplete, by which a fulfilment reports a
    // grant made after it has returned Deferred.
    int later = 0;
};

// The record's mode equals the active one and the promos are fetched, so nothing holds the grant
// back. The crate is built from the promo's own two contents, its sub-source is the order id "1",
// and the mark uses the promo's reference id, not its product id.
TEST_F(FulfillmentsTest, APromoOfTheActiveModeIsGrantedAtOnceAndMarked) {
    mode = UserDataContent::TimeLimitedEvent;
    PromoExternalPurchaseFulfillment promo(hooks);
    EXPECT_EQ(
        promo.OnPurchaseComplete(Promo(UserDataContent::TimeLimitedEvent), Product("1"), [this] { ++later; }),
        Outcome::Granted);
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_EQ(crates[0].telvar.itemType, "EventPromo");
    EXPECT_EQ(crates[0].telvar.source, "xsolla");
    EXPECT_EQ(crates[0].telvar.subSource, "1");
    EXPECT_EQ(crates[0].items.size(), 2u);
    EXPECT_EQ(marked, std::vector<std::string>{"promo_ref"});
    EXPECT_EQ(later, 0) << "the manager finishes a grant made within its call";
}

TEST_F(FulfillmentsTest, PromosOfBothModesWaitEachForItsOwn) {
    mode = UserDataContent::TimeLimitedEvent;
    PromoExternalPurchaseFulfillment promo(hooks);
    EXPECT_EQ(
        promo.OnPurchaseComplete(Promo(UserDataContent::Permanent), Product("main"), [this] { ++later; }),
        Outcome::Deferred);
    // Switching to the record's mode releases the held promo. Switching away again must not grant
    // it a second time, so exactly one crate is expected afterwards.
    Switch(UserDataContent::Permanent);
    Switch(UserDataContent::TimeLimitedEvent);
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_TRUE(crates[0].fromRewards) << "the record's stored rewards";
    EXPECT_EQ(crates[0].rewards, std::vector<Reward>{Liquor(100)});
    EXPECT_EQ(crates[0].mainItemCount, 1);
    // This grant came after the call had returned Deferred, so the callback must run, and only
    // once, for the manager to finish the purchase.
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(marked.empty()) << "a promo of the other mode is not marked";
    // A granted promo must leave the waiting list, or the next switch to its mode would grant it
    // again.
    EXPECT_EQ(promo.PendingCount(), 0u);
}

TEST_F(FulfillmentsTest, APromoBeforeTheFirstFetchIsGrantedOnceWhenItComes) {
    fetched = false;
    PromoExternalPurchaseFulfillment promo(hooks);
    // The record's mode is already the active one, so the missing fetch is the only reason for the
    // delay.
    EXPECT_EQ(promo.OnPurchaseComplete(Promo(UserDataContent::Permanent), Product("1"), [this] { ++later; }),
              Outcome::Deferred);
    // Several frames without a fetch must leave the promo waiting, neither granted nor given up.
    driver.Step(5);
    EXPECT_TRUE(crates.empty());
    fetched = true;
    driver.Step(3);
    EXPECT_EQ(crates.size(), 1u);
    EXPECT_EQ(later, 1);
    // Further frames with the promos fetched would expose a wait that keeps running after its
    // grant.
    driver.Step(3);
    EXPECT_EQ(crates.size(), 1u);
}

TEST_F(FulfillmentsTest, ADisposedPromoFulfilmentGrantsNothingLater) {
    fetched = false;
    auto promo = std::make_unique<PromoExternalPurchaseFulfillment>(hooks);
    promo->OnPurchaseComplete(Promo(UserDataContent::Permanent), Product("1"), [this] { ++later; });
    // Destroyed while its wait for the fetch is still pending. The frames that follow must neither
    // grant the crate nor run the callback, even though the fetch has now arrived.
    promo.reset();
    fetched = true;
    driver.Step(3);
    EXPECT_TRUE(crates.empty());
    EXPECT_EQ(later, 0);
}

TEST_F(FulfillmentsTest, AnUnknownPromoFails) {
    PromoExternalPurchaseFulfillment promo(hooks);
    auto record = std::make_shared<PromoExternalPendingPurchase>("gone", "", "promo_sku", "", "",
                                                                 UserDataContent::Permanent, "mainGame",
                                                                 Liquor(5), std::vector<Reward>{});
    // The exception is caught by hand because its text is checked as well; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        promo.OnPurchaseComplete(record, Product("1"), {});
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Can't find promo with product id = gone");
    }
}

TEST_F(FulfillmentsTest, TheFirstTimeBuyerPackGrantsEachRewardAndMarksItsMode) {
    FtbExternalPurchaseFulfillment ftb(hooks);
    // The record belongs to the time-limited event while the active mode is Permanent. Unlike a
    // promo, the pack is not held back for its mode but granted within the call.
    auto record = std::make_shared<FtbExternalPendingPurchase>(
        "first_time_buyer_pack", "", "ftb_pack", "", "", UserDataContent::TimeLimitedEvent, "event_1",
        Liquor(0), std::vector<Reward>{Liquor(300), Liquor(13), Liquor(2)});
    const FtbExternalPendingPurchaseExtraArgs args("ftb_card");
    record->SetExtraArgs(&args);
    EXPECT_EQ(ftb.OnPurchaseComplete(record, Product("1"), {}), Outcome::Granted);
    EXPECT_EQ(granted, (std::vector<double>{300, 13, 2}))
        << "one reward without a crate item does not stop the rest";
    EXPECT_EQ(cardNames[0], "ftb_card");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "#ExternalPayment# Failed to generate crate from reward. Liquor"));
    // The mark follows the record's mode, not the active one, and is set even though one of the
    // three rewards failed.
    EXPECT_EQ(ftbMarks, std::vector<UserDataContent>{UserDataContent::TimeLimitedEvent});

    // Records of another feature are not this fulfilment's.
    EXPECT_EQ(ftb.OnPurchaseComplete(Promo(UserDataContent::Permanent), Product("2"), {}), Outcome::Granted);
    // A promo's record is answered with Granted, but nothing is handed out: the count stays at the
    // three rewards from before.
    EXPECT_EQ(granted.size(), 3u);
    auto empty =
        std::make_shared<FtbExternalPendingPurchase>("p", "", "ftb_pack", "", "", UserDataContent::Permanent,
                                                     "mainGame", Liquor(0), std::vector<Reward>{});
    // A pack without rewards is an error rather than an empty grant, so the purchase is not
    // reported as granted.
    EXPECT_THROW(ftb.OnPurchaseComplete(empty, Product("3"), {}), std::runtime_error);
}

TEST_F(FulfillmentsTest, APackWhoseRecordHasNoModeIsGrantedThenFails) {
    FtbExternalPurchaseFulfillment ftb(hooks);
    FtbExternalPendingPurchase loaded;  // as a save with no "gameMode" loads it
    // The rewards are stored as text under their key, so the fulfilment has to parse them back
    // from the record.
    loaded.SetProperty(RewardsToText({Liquor(300)}), BasePendingPurchase::REWARDS_KEY);
    // The deleter does nothing because loaded lives on the stack. Since record is declared after
    // it, record is released first.
    auto record = std::shared_ptr<FtbExternalPendingPurchase>(&loaded, [](FtbExternalPendingPurchase*) {});
    try {
        ftb.OnPurchaseComplete(record, Product("1"), {});
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "First time buyer pack can't be set as purchased for None");
    }
    // Rewards are given before the mode is marked, so the failure comes after the 300 has been
    // granted. An exception from this fulfilment therefore does not mean that the player received
    // nothing.
    EXPECT_EQ(granted, std::vector<double>{300});
    EXPECT_TRUE(ftbMarks.empty());
}

TEST_F(FulfillmentsTest, ThePremiumCurrencyCardOfTheRecordIsGranted) {
    std::vector<std::string> cards;
    hooks->findHardCurrencyCard =
        [](const std::string& id) -> std::optional<ExternalFulfillmentHooks::HardCurrencyCard> {
        if (id != "zoltcoins_pack_2")
            return std::nullopt;
        // The id and the display name differ on purpose: the expected "Chest of ZoltCoins/9" shows
        // that the card was looked up by the record's name and that the card found was passed on
        // with the order id.
        return ExternalFulfillmentHooks::HardCurrencyCard{id, UserDataCurrency::ZoltCoins, 550,
                                                          "Chest of ZoltCoins"};
    };
    hooks->grantHardCurrencyCard = [&](const ExternalFulfillmentHooks::HardCurrencyCard& card,
                                       const std::string& order) {
        cards.push_back(card.dataName + "/" + order);
    };
    StoreHcExternalPurchaseFulfillment hc(hooks);
    for (const char* name : {"zoltcoins_pack_2", "no_such_card"}) {
        auto record = std::make_shared<StoreHcExternalPendingPurchase>("p", "", "hc_pack_2", name, "hc",
                                                                       UserDataContent::Permanent, "mainGame",
                                                                       Liquor(0), std::vector<Reward>{});
        // An unknown card also ends as Granted, but it adds no entry to cards, so only the first
        // name shows up below.
        EXPECT_EQ(hc.OnPurchaseComplete(record, Product("9"), {}), Outcome::Granted);
    }
    EXPECT_EQ(cards, std::vector<std::string>{"Chest of ZoltCoins/9"});
}

TEST_F(FulfillmentsTest, AMissingSubsystemFailsTheGrant) {
    SeasonPassExternalPurchaseFulfillment pass(hooks);
    auto record = std::make_shared<SeasonPassExternalPendingPurchase>("pass", "", "sp_sku", "", "",
                                                                      UserDataContent::Permanent, "mainGame",
                                                                      Liquor(0), std::vector<Reward>{});
    // None of the season pass hooks is set yet, and the fulfilment must throw instead of reporting
    // a grant that nobody carried out.
    EXPECT_THROW(pass.OnPurchaseComplete(record, Product("1"), {}), std::runtime_error);
    int claims = 0;
    // The fulfilment shares the hooks object, so hooks set after its construction take effect on
    // the next call.
    hooks->isSeasonPassActive = [] { return true; };
    bool owned = false;
    hooks->hasPremiumPass = [&owned] { return owned; };
    hooks->claimPremiumPass = [&claims] { ++claims; };
    pass.OnPurchaseComplete(record, Product("1"), {});
    // Once the pass is owned, a second order must not claim it again, so two completed orders lead
    // to one claim.
    owned = true;
    pass.OnPurchaseComplete(record, Product("2"), {});
    EXPECT_EQ(claims, 1);
}

}  // namespace

}  // namespace fulfillments_test
