/*
 * Tests the record of one business against a fake player service: its stored values and change
 * events, its binding to design data, and the purchases that spend cash, liquor or cards. A test
 * acts on the record and then inspects the call lists and counters that the fake has filled, or
 * the captured log where something was refused. The last fixture adds an economy that finds the
 * business by provider type and hashed name, to show formulas following its level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/SystemExceptions.h"
#include "save/GenericStore.h"
#include "tests/economy/BusinessFixture.h"

namespace abstract_business_test {

namespace {

using Engine::LogType;
using Testing::BusinessFixture;
using Testing::FakeUserDataService;

// Counts log entries of any type that contain the text; an entry holding it twice counts once.
// Needed where the number matters, such as one save per renovation.
size_t CountLogs(const Engine::Testing::LogCapture& logs, const std::string& text) {
    size_t count = 0;
    for (const Engine::LogEntry& entry : logs.entries())
        if (entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}

// Gives the diner renovation perks and costs. The base SetUp has to run first because it creates
// the diner and binds the business to it; the record shares that data, so changes made afterwards
// still reach it.
class AbstractBusinessTest : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        // Renovation levels 1 to 3; level 3 gives no perk above 1.
        diner->_upgradeBonuses = {UpgradePerk(1.5f, 1.0f, 1.0f, 1.0f), UpgradePerk(1.0f, 2.0f, 1.0f, 1.0f),
                                  UpgradePerk(1.0f, 1.0f, 1.2f, 1.0f)};
        diner->_businessRarity = ItemRarity::Rare;
        diner->_cardType = "diner_cards";
        // Cost rows also start at zero: renovating from level 1 reads row 0, which asks 4 cards, 2
        // liquor and 300 cash. Row 1 costs nothing.
        user.upgradeCosts[0] = UpgradeCosts(4, 2, 300);
        user.upgradeCosts[1] = UpgradeCosts(0, 0, 0);
    }
};

TEST_F(AbstractBusinessTest, AMissingKeyReadsItsDefaultAndStoresIt) {
    auto fresh = std::make_shared<Business>();
    // Has to be checked before level() is called, because the getter itself stores the default it
    // returns.
    EXPECT_FALSE(fresh->data().ContainsKey("level"));
    EXPECT_EQ(fresh->level(), 1);
    EXPECT_TRUE(fresh->data().ContainsKey("level"));
    EXPECT_EQ(fresh->cardUpgradeLevel(), 1);
    EXPECT_FALSE(fresh->purchased());
}

TEST_F(AbstractBusinessTest, LevelNotifiesOnlyWhenItChanges) {
    std::vector<std::string> changed;
    // The business announces a change twice, on its own event and on the one the economy listens
    // to; both lists must end up the same.
    std::vector<std::string> seenByTheEconomy;
    auto sub = business->PropertyChanged.Subscribe([&](AbstractBusiness& sender, const std::string& key) {
        EXPECT_EQ(&sender, business.get());
        changed.push_back(key);
    });
    auto economySub = business->economyPropertyChanged()->Subscribe(
        [&](const std::string& key) { seenByTheEconomy.push_back(key); });
    // The level is already 1 by default, so writing 1 is no change and raises no event.
    business->SetLevel(1);
    EXPECT_TRUE(changed.empty());
    business->SetLevel(4);
    business->SetPurchased(true);
    // The repeated write is silent, which is why the expected list holds "purchased" once.
    business->SetPurchased(true);
    EXPECT_EQ(changed, (std::vector<std::string>{"level", "purchased"}));
    EXPECT_EQ(seenByTheEconomy, changed);
}

TEST_F(AbstractBusinessTest, TheEconomyIdIsTheHashOfTheDataAssetName) {
    EXPECT_EQ(business->GetEconomyID(), GetEconomyStringHash(diner->assetName()));
}

TEST_F(AbstractBusinessTest, TheEconomyIdFollowsARenameOfTheDataAsset) {
    const int32_t before = business->GetEconomyID();
    // The asset name leaves out folder and extension, so this path gives "Grill". The id must
    // follow the current name; one kept from the earlier call would still belong to "Diner".
    diner->name = "Businesses/Grill.asset";
    EXPECT_EQ(business->GetEconomyID(), GetEconomyStringHash("Grill"));
    EXPECT_NE(business->GetEconomyID(), before);
    diner->name = "Other/Diner.asset";  // another folder, the same asset name
    EXPECT_EQ(business->GetEconomyID(), before);
}

TEST_F(AbstractBusinessTest, TheEconomyIdAskedBeforeBindingFollowsTheBinding) {
    auto unbound = std::make_shared<Business>();
    // Asking before the binding is the point: an id remembered from this call would be wrong once
    // the data is set.
    EXPECT_EQ(unbound->GetEconomyID(), GetEconomyStringHash(""));
    unbound->SetBusinessData(diner);
    EXPECT_EQ(unbound->GetEconomyID(), GetEconomyStringHash("Diner"));
}

TEST_F(AbstractBusinessTest, RenovationPaysTheRowOfTheLevelCountsItAndSaves) {
    // Makes the business purchased and built without paying, so the calls recorded below come from
    // the renovation alone.
    Own(*business);
    int upgraded = 0;
    auto sub = business->onUpgraded.Subscribe([&](IUpgradeable& item) {
        EXPECT_EQ(&item, static_cast<IUpgradeable*>(business.get()));
        ++upgraded;
    });
    // Switches away from the permanent content, so the checks below can tell that the payments
    // name the current content.
    user.content = UserDataContent::TimeLimitedEvent;
    // Drops what the setup logged, so that the save message is counted for this renovation only.
    logs.Clear();

    business->Upgrade(false);

    ASSERT_EQ(user.upgradeCostQueries.size(), 1u);
    // The business stands at level 1, and the cost is asked for row 0, one less than the level.
    EXPECT_EQ(user.upgradeCostQueries[0].upgradeLevel, 0);
    EXPECT_EQ(user.upgradeCostQueries[0].rarity, ItemRarity::Rare);
    EXPECT_EQ(user.upgradeCostQueries[0].type, UpgradeableType::Business);
    EXPECT_EQ(business->cardUpgradeLevel(), 2);
    ASSERT_EQ(user.cardCalls.size(), 1u);
    const FakeUserDataService::CardsCall& cards = user.cardCalls[0];
    EXPECT_EQ(cards.cardType, "diner_cards");
    EXPECT_EQ(cards.amount, 4);
    EXPECT_TRUE(cards.sendTelvarEvent);
    EXPECT_EQ(cards.source, "Renovate Business");
    EXPECT_EQ(cards.itemType, "business");
    EXPECT_EQ(cards.itemName, diner->assetName());
    EXPECT_EQ(cards.itemAmount, 2);
    EXPECT_EQ(cards.forceContentType, UserDataContent::TimeLimitedEvent);
    // Liquor is paid first and cash second; the checks below depend on that order.
    ASSERT_EQ(user.currencyCalls.size(), 2u);
    const FakeUserDataService::CurrencyCall& liquor = user.currencyCalls[0];
    EXPECT_FALSE(liquor.add);
    EXPECT_EQ(liquor.currency, UserDataCurrency::Liquor);
    EXPECT_EQ(liquor.amount, 2);
    EXPECT_EQ(liquor.itemType, "business");
    EXPECT_EQ(liquor.itemName, diner->assetName());
    // The two payments carry the asset name in different fields: liquor in itemName, with an empty
    // subSource, and cash in subSource, with an empty itemName.
    EXPECT_EQ(liquor.subSource, "");
    EXPECT_EQ(liquor.numPurchases, 2);
    const FakeUserDataService::CurrencyCall& cash = user.currencyCalls[1];
    EXPECT_EQ(cash.currency, UserDataCurrency::Cash);
    EXPECT_EQ(cash.amount, 300);
    EXPECT_EQ(cash.source, "Renovate Business");
    EXPECT_EQ(cash.subSource, diner->assetName());
    EXPECT_EQ(cash.itemName, "");
    EXPECT_EQ(cash.numPurchases, 2);
    EXPECT_EQ(cash.forceContentType, UserDataContent::TimeLimitedEvent);
    // One renovation adds one to every goal counter in the list.
    for (int32_t counter : user.goalBusinessUpgrades)
        EXPECT_EQ(counter, 1);
    // The remote save is asked of the store (not initialised in a test).
    EXPECT_EQ(CountLogs(logs, Moorfield::GenericStore::GenericStore::NOT_INITIALIZED_MESSAGE), 1u);
    EXPECT_EQ(upgraded, 1);
    // The renovation perk of level 2 is in the multipliers now.
    EXPECT_DOUBLE_EQ(business->timerReductionMultiplier(), 2.0);
}

TEST_F(AbstractBusinessTest, AFreeOrZeroCostRenovationPaysNothingButStillCountsAndSaves) {
    // Gives level 3 a timer perk of 1.1. With the original perks the second Upgrade would stop at
    // level 2, as a next level without a counted perk can't be renovated to.
    diner->_upgradeBonuses[2] = UpgradePerk(1.0f, 1.1f, 1.0f, 1.0f);
    // Row 0 has a price, so it is the free flag that keeps this renovation from paying.
    business->Upgrade(true);
    business->Upgrade(false);  // row 1 costs nothing
    EXPECT_EQ(business->cardUpgradeLevel(), 3);
    EXPECT_TRUE(user.cardCalls.empty());
    EXPECT_TRUE(user.currencyCalls.empty());
    for (int32_t counter : user.goalBusinessUpgrades)
        EXPECT_EQ(counter, 2);
    // Each renovation asks for its own save, whether or not anything was paid.
    EXPECT_EQ(CountLogs(logs, Moorfield::GenericStore::GenericStore::NOT_INITIALIZED_MESSAGE), 2u);
}

TEST_F(AbstractBusinessTest, NoPerkAtTheNextLevelMeansNoCostAndNoRenovation) {
    business->SetCardUpgradeLevel(2);  // level 3 has only a discount perk
    EXPECT_FALSE(business->HasUpgradePerks());
    // No cost record is returned when the next level offers no counted perk; callers have to
    // handle the empty result.
    EXPECT_FALSE(business->GetUpgradeCostsRecord().has_value());
    int upgraded = 0;
    auto sub = business->onUpgraded.Subscribe([&](IUpgradeable&) { ++upgraded; });
    business->Upgrade(false);
    EXPECT_EQ(business->cardUpgradeLevel(), 2);
    EXPECT_EQ(upgraded, 0);
    // Takes the level itself, not the zero-based row: level 1 gives the payout perk and level 2
    // the timer reduction.
    EXPECT_EQ(business->GetUpgradePerkTypes(1), (std::vector<UpgradePerkType>{UpgradePerkType::Payout}));
    EXPECT_EQ(business->GetUpgradePerkTypes(2),
              (std::vector<UpgradePerkType>{UpgradePerkType::TimerReduction}));
}

TEST_F(AbstractBusinessTest, CardUpgradeLevelRaisesTheHighestBusinessLevelOnly) {
    // The highest level works as a running maximum: 7 raises it from 5, and the later 3 lowers the
    // business but not the maximum.
    user.highestLevel = 5;
    business->SetCardUpgradeLevel(7);
    EXPECT_EQ(user.highestLevel, 7);
    business->SetCardUpgradeLevel(3);
    EXPECT_EQ(user.highestLevel, 7);
    EXPECT_EQ(business->cardUpgradeLevel(), 3);
}

TEST_F(AbstractBusinessTest, AscensionResetsTheLevelAndKeepsPurchaseAndRenovation) {
    Own(*business);
    business->SetLevel(12);
    business->SetCardUpgradeLevel(3);
    // Of the three values set above, just the customer level goes back, from 12 to 1.
    business->ResetOnAscension();
    EXPECT_EQ(business->level(), 1);
    EXPECT_TRUE(business->purchased());
    EXPECT_EQ(business->cardUpgradeLevel(), 3);
}

TEST_F(AbstractBusinessTest, PurchaseNeedsTheBuyingCostAndPaysIt) {
    int purchases = 0;
    auto sub = business->onPurchased.Subscribe([&](AbstractBusiness&) { ++purchases; });
    // One short of the buying cost of 100 that MakeData sets, the nearest amount that must be
    // refused.
    user.SetCash(99);
    business->Purchase();
    EXPECT_FALSE(business->purchased());
    EXPECT_TRUE(user.currencyCalls.empty());
    EXPECT_EQ(purchases, 0);

    user.SetCash(150);
    // A level set before the purchase doesn't survive it: buying puts the business back to level
    // 1.
    business->SetLevel(3);
    business->Purchase();
    EXPECT_TRUE(business->purchased());
    EXPECT_EQ(business->level(), 1);
    // 150 less the buying cost of 100.
    EXPECT_DOUBLE_EQ(user.cash(), 50);
    ASSERT_FALSE(user.currencyCalls.empty());
    const FakeUserDataService::CurrencyCall& paid = user.currencyCalls[0];
    EXPECT_TRUE(paid.sendTelvarEvent);
    EXPECT_EQ(paid.source, "Purchase Business");
    EXPECT_EQ(paid.subSource, diner->assetName());
    EXPECT_EQ(paid.forceContentType, UserDataContent::None);
    EXPECT_EQ(purchases, 1);
    // A business is built once purchased.
    EXPECT_TRUE(business->isBuilt());
}

TEST_F(AbstractBusinessTest, PurchasesWithoutThePlayerServiceAreRefusedWithOneErrorEach) {
    // Each row pairs a purchase with the error it must log and a test that the record didn't
    // change.
    struct Case {
        const char* what;
        std::function<void(Business&)> purchase;
        std::string error;
        std::function<bool(Business&)> unchanged;
    };
    const Case cases[] = {
        {"business", [](Business& b) { b.Purchase(); }, "a business purchase is refused",
         [](Business& b) { return !b.purchased(); }},
        {"renovation", [](Business& b) { b.Upgrade(false); }, "a renovation is refused",
         [](Business& b) { return b.cardUpgradeLevel() == 1; }},
        {"customers", [](Business& b) { b.AddCustomers(2, 5); }, "a customer purchase is refused",
         [](Business& b) { return b.level() == 1; }},
    };
    // Both levels are written up front, since the unchanged checks compare them with 1.
    business->SetLevel(1);
    business->SetCardUpgradeLevel(1);
    // Covers the buying cost ten times over, so the refusal can't come from a lack of cash.
    user.SetCash(1000);
    // These errors are logged once per site in the process, so an earlier test may have used them
    // up; rearming lets the count of one hold in any test order.
    Moorfield::Core::LogOnceSite::RearmAll();
    // No player service: every port the businesses ask is empty.
    Wallet::SetInstance(nullptr);
    PlayerCards::SetInstance(nullptr);
    GoalCounters::SetInstance(nullptr);
    PlayerBusinesses::SetInstance(nullptr);
    CostTables::SetInstance(nullptr);
    PlayerCollection::SetInstance(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.purchase(*business);
        // Must add no log entry, which is why the count below stays at one after two tries.
        c.purchase(*business);  // a second try is refused quietly
        EXPECT_TRUE(c.unchanged(*business));
        EXPECT_EQ(CountLogs(logs, "#Business# no player service: " + c.error), 1u);
    }
    // The ports are put back before the final checks and the teardown. The loop uses non-fatal
    // checks, so a failed one still reaches this point.
    Wallet::SetInstance(&user);
    PlayerCards::SetInstance(&user);
    GoalCounters::SetInstance(&user);
    PlayerBusinesses::SetInstance(&user);
    CostTables::SetInstance(&user);
    PlayerCollection::SetInstance(&user);
    // Checked on the fake itself, to show that nothing was paid or counted while the ports were
    // empty.
    EXPECT_TRUE(user.currencyCalls.empty());
    EXPECT_EQ(user.goalBusinessUpgrades[0], 0);
    EXPECT_EQ(user.goalCustomersPurchased[0], 0);
}

TEST_F(AbstractBusinessTest, ABusinessPurchasedByDefaultIsBoughtOnActivation) {
    auto garage = MakeData("Garage", 1, 10);
    // The flag and the price have to be set before MakeBusiness, which activates the record and
    // makes the purchase at that moment.
    garage->_isPurchasedByDefault = true;
    garage->_buyingCost = 0;
    auto record = MakeBusiness(garage);
    EXPECT_TRUE(record->purchased());
    EXPECT_TRUE(record->isBuilt());
}

TEST_F(AbstractBusinessTest, InitializeBindsTheNamedDataAndRegistersWithTheEconomy) {
    // The fixture's own business bound to this data before the subscription, so the count covers
    // the new record alone.
    int bound = 0;
    auto sub = diner->onBound.Subscribe([&](IEconomyBindingProviderContainer&) { ++bound; });
    auto fresh = std::make_shared<Business>();
    fresh->SetDataName("Diner");
    fresh->Initialize();
    EXPECT_EQ(fresh->abstractBusinessData(), diner);
    EXPECT_TRUE(EconomyService::IsRegistered(*fresh));
    EXPECT_EQ(bound, 1);

    int unbound = 0;
    auto unsub = diner->onUnbound.Subscribe([&](IEconomyBindingProviderContainer&) { ++unbound; });
    // Undoes both halves of Initialize: the record leaves the economy's register and the data
    // reports the unbinding.
    fresh->DeactivateBusiness();
    EXPECT_FALSE(EconomyService::IsRegistered(*fresh));
    EXPECT_EQ(unbound, 1);
}

TEST_F(AbstractBusinessTest, InitializeLogsAMissingNameOrMissingData) {
    auto unnamed = std::make_shared<Business>();
    unnamed->Initialize();
    EXPECT_TRUE(logs.Contains(
        LogType::Error, "BusinessBase.Initialize: data name is undefined. Can not initialize business."));
    auto unknown = std::make_shared<Business>();
    unknown->SetDataName("Nowhere");
    unknown->Initialize();
    EXPECT_TRUE(logs.Contains(
        LogType::Error, "BusinessBase.Initialize: Can't find business data for [Nowhere]. Init skipped."));
    // A record without data stays usable: it isn't registered, and the getters below return their
    // empty values instead of failing.
    EXPECT_EQ(unknown->abstractBusinessData(), nullptr);
    EXPECT_FALSE(EconomyService::IsRegistered(*unknown));
    EXPECT_EQ(unknown->GetRarity(), ItemRarity::None);
    EXPECT_EQ(unknown->GetDisplayName(), "");
    // Activation needs the data.
    unknown->ActivateBusiness();
    // Activation reports the failure as an exception entry in the log; the call itself returns and
    // the test goes on.
    EXPECT_TRUE(logs.Contains(LogType::Exception,
                              "#Business# Cannot activate Nowhere since it doesn't exist in game data."));
}

TEST_F(AbstractBusinessTest, ASecondDifferentDataIsRefused) {
    auto garage = MakeData("Garage", 1, 10);
    // The first binding wins. The call leaves the data and its name as they were and logs a
    // warning, so a record can't be moved to other data this way.
    business->SetBusinessData(garage);
    EXPECT_EQ(business->abstractBusinessData(), diner);
    EXPECT_EQ(business->dataName(), "Diner");
    EXPECT_TRUE(logs.Contains(LogType::Warning, "Trying to register Garage instead of current Diner"));
}

TEST_F(AbstractBusinessTest, CardsAreCountedInTheRecordOfTheContent) {
    // The same card type gets different counts in the two contents, so each answer shows which
    // record was read.
    user.cards[{UserDataContent::Permanent, "diner_cards"}] = 3;
    user.cards[{UserDataContent::TimeLimitedEvent, "diner_cards"}] = 8;
    EXPECT_EQ(business->GetNumberOfOwnedCards(UserDataContent::Permanent), 3);
    // Both reads the permanent record; it isn't the sum, which would be 11.
    EXPECT_EQ(business->GetNumberOfOwnedCards(UserDataContent::Both), 3);
    EXPECT_EQ(business->GetNumberOfOwnedCards(UserDataContent::TimeLimitedEvent), 8);
    user.content = UserDataContent::TimeLimitedEvent;
    // Without an argument the player's current content decides, here the event with its 8 cards.
    EXPECT_EQ(business->GetNumberOfOwnedCards(), 8);
}

TEST_F(AbstractBusinessTest, BusinessesHaveNoPremiumCardCost) {
    EXPECT_THROW(business->GetZoltcoinCost(3), Engine::NotImplementedException);
}

// An economy that names the diner's business by its provider type and id.
class EconomyBoundBusinessTest : public AbstractBusinessTest {
protected:
    // The base SetUp has already initialised the business, before this economy existed, so a test
    // has to initialise it again to have it bound to the reference.
    void SetUp() override {
        AbstractBusinessTest::SetUp();
        // The id is the same name hash that the business reports as its own, and together with the
        // provider type it is what matches the two.
        reference = EconomyBindingProviderReference::Create("diner", GetEconomyStringHash("Diner"),
                                                            &Business::ProviderType(), economy);
        economy->AddBindingProviderReference(reference);
        level = EconomyVariable::Create(economy, "dinerLevel", "level", reference);
        economy->AddSubscribedPropertyVariable(level);
        // Comes last because names are indexed when the economy is activated; parts added later
        // would need another call.
        UseEconomy();
    }

    std::shared_ptr<EconomyBindingProviderReference> reference;
    std::shared_ptr<EconomyVariable> level;
};

TEST_F(EconomyBoundBusinessTest, FormulasReadTheCustomerLevelOfTheRegisteredBusiness) {
    business->Initialize();  // registered now that an economy names it
    ASSERT_TRUE(EconomyService::IsRegistered(*business));
    // The reference holds the business itself, seen through its provider interface, not a copy of
    // its values.
    EXPECT_EQ(reference->boundProvider(), static_cast<IEconomyBindingProvider*>(business.get()));
    EXPECT_DOUBLE_EQ(level->Evaluate(), 1);
    int changes = 0;
    auto sub = level->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });
    business->SetLevel(7);
    // One level change reaches the variable as one notice, which also makes the next evaluation
    // read 7 instead of the earlier 1.
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(level->Evaluate(), 7);
    business->DeactivateBusiness();
    // Deactivating must clear the reference as well, or the economy would keep pointing at a
    // record that has left it.
    EXPECT_FALSE(reference->isBound());
}

}  // namespace

}  // namespace abstract_business_test
