/*
 * Checks the player's saved state of a character: its level, upgrades and their payment,
 * multipliers, worn costume, saving, and binding to a design record. The state finds its record by
 * name in the game data when it is initialised, and many getters then combine its level with that
 * record's perk list. An upgrade checks the cost, raises the level, takes cards and currency,
 * counts goals, tells listeners and asks for a remote save. The fake player records the payments,
 * and the fixture counts the announced upgrades. Services and the current user are global, so they
 * are installed before each test and cleared after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "economy/business/Business.h"
#include "economy/model/EconomyService.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"
#include "player/records/GoalState.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace character_test {

namespace {

using Testing::FakeUserDataService;

// Counts the entries that contain the text, for the places where a save must be asked for exactly
// once and a plain search would also accept two.
size_t CountLogs(const Engine::Testing::LogCapture& logs, const std::string& text) {
    size_t count = 0;
    for (const Engine::LogEntry& entry : logs.entries())
        if (entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}

// A player with a permanent world, the game data holding one Rare baker whose
// five levels each grant a payout perk, and the characters' services installed.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        baker->_cardType = "baker_cards";
        baker->_rarity = ItemRarity::Rare;
        baker->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Baker Bell"));
        // Five entries make level 5 the last level; the tests of the limit rely on it.
        for (int i = 0; i < 5; ++i)
            baker->_upgradeBonuses.push_back(UpgradePerk(1.1f, 1, 1, 1));
        // Makes the baker findable by its data name, which is how a loaded or name-built state
        // gets its record.
        data.AddCharacter(baker);
        InstallCharacterServices();
        // Listens to the event shared by all characters. The subscription has to be kept in a
        // member, or it would end with this statement.
        upgradedSub = AbstractCharacter::onAbstractCharacterUpgraded().Subscribe([this] { ++anyUpgraded; });
    }
    void TearDown() override {
        ClearCharacterServices();
        UserData::SetCurrentSource(nullptr);
    }

    // Returns a state bound to the baker at the given level. The level is set directly, so nothing
    // is paid and no upgrade is announced.
    std::shared_ptr<Character> Owned(int32_t level) {
        auto character = std::make_shared<Character>(baker);
        character->SetLevel(level);
        return character;
    }
    // Takes a getter of GoalState as a member pointer and returns its value for the easy, medium
    // and hard goals, in that order, so one comparison covers all three.
    std::vector<int32_t> Goals(int32_t (GoalState::*counter)()) {
        std::vector<int32_t> counts;
        for (const auto& state :
             {progress->easyGoalState(), progress->mediumGoalState(), progress->hardGoalState()})
            counts.push_back(((*state).*counter)());
        return counts;
    }

    Engine::Testing::LogCapture logs;
    FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    int anyUpgraded = 0;
    // Declared after the counter its listener increments, so it is destroyed before it.
    Engine::Subscription upgradedSub;
};

TEST_F(CharacterTest, SavedLevelsReadAsOneOrMore) {
    auto fresh = std::make_shared<Character>();
    EXPECT_FALSE(fresh->data().ContainsKey("level"));
    EXPECT_EQ(fresh->level(), 1);
    EXPECT_TRUE(fresh->data().ContainsKey("level")) << "reading a missing level stores it";
    struct Case {
        int32_t saved;
        int32_t read;
    };
    for (const Case& c :
         {Case{0, 1}, Case{-5, 1}, Case{std::numeric_limits<int32_t>::min(), 1}, Case{7, 7}}) {
        // Written as a raw property, past SetLevel, as a damaged or old save might hold it. Zero
        // and negative values read as 1, down to the smallest integer.
        fresh->SetProperty(c.saved, "level");
        EXPECT_EQ(fresh->level(), c.read) << c.saved;
    }
}

// The highest level is kept with the user and not with the character. It follows 3 and 5 upwards,
// while writing 1 or 2 leaves it where it was.
TEST_F(CharacterTest, TheHighestCharacterLevelNeverGoesDown) {
    auto character = Owned(1);
    struct Step {
        int32_t write;
        int32_t highest;
    };
    for (const Step& s : {Step{3, 3}, Step{1, 3}, Step{5, 5}, Step{2, 5}}) {
        character->SetLevel(s.write);
        EXPECT_EQ(user->userData()->highestCharacterLevel(), s.highest) << s.write;
    }
}

TEST_F(CharacterTest, AnUpgradePaysTheRowOfItsLevelAndReportsTheNewLevel) {
    auto character = Owned(3);
    // Rows are keyed by level minus one, so an upgrade from level 3 pays row 2. Row 3 holds
    // amounts that would show up at once if the new level were used for the lookup.
    player.upgradeCosts[2] = UpgradeCosts(4, 2, 300);
    player.upgradeCosts[3] = UpgradeCosts(99, 99, 99);
    int upgraded = 0;
    auto sub = character->onUpgraded.Subscribe([&](IUpgradeable& item) {
        // The cast matters because the listener receives the interface part of the object, whose
        // address may differ from that of the whole.
        EXPECT_EQ(&item, static_cast<IUpgradeable*>(character.get()));
        EXPECT_EQ(character->level(), 4) << "listeners see the new level";
        ++upgraded;
    });
    player.content = UserDataContent::Permanent;
    character->Upgrade(false);

    EXPECT_EQ(character->level(), 4);
    ASSERT_FALSE(player.upgradeCostQueries.empty());
    EXPECT_EQ(player.upgradeCostQueries.back().upgradeLevel, 2);
    EXPECT_EQ(player.upgradeCostQueries.back().rarity, ItemRarity::Rare);
    EXPECT_EQ(player.upgradeCostQueries.back().type, UpgradeableType::Character);
    // The cards are named by the card type and carry the display name "Baker Bell" as sub-source,
    // while the item name is the asset's "Baker".
    ASSERT_EQ(player.cardCalls.size(), 1u);
    const FakeUserDataService::CardsCall& cards = player.cardCalls[0];
    EXPECT_EQ(cards.cardType, "baker_cards");
    EXPECT_EQ(cards.amount, 4);
    EXPECT_TRUE(cards.sendTelvarEvent);
    EXPECT_EQ(cards.source, "Upgrade Character");
    EXPECT_EQ(cards.subSource, "Baker Bell");
    EXPECT_EQ(cards.itemType, "character");
    EXPECT_EQ(cards.itemName, "Baker");
    EXPECT_EQ(cards.itemAmount, 4);
    // The content is passed along with the payment, so the cards come from the world that was
    // being played.
    EXPECT_EQ(cards.forceContentType, UserDataContent::Permanent);
    // Liquor is taken before cash, each in a call of its own.
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    const FakeUserDataService::CurrencyCall& liquor = player.currencyCalls[0];
    EXPECT_EQ(liquor.currency, UserDataCurrency::Liquor);
    EXPECT_FALSE(liquor.add);
    EXPECT_EQ(liquor.amount, 2);
    EXPECT_EQ(liquor.source, "Upgrade Character");
    EXPECT_EQ(liquor.subSource, "");
    EXPECT_EQ(liquor.itemType, "character");
    EXPECT_EQ(liquor.itemName, "Baker");
    // This is the level reached, 4, and not the number of upgrades just made.
    EXPECT_EQ(liquor.numPurchases, 4);
    const FakeUserDataService::CurrencyCall& cash = player.currencyCalls[1];
    EXPECT_EQ(cash.currency, UserDataCurrency::Cash);
    EXPECT_EQ(cash.amount, 300);
    EXPECT_EQ(cash.subSource, "Baker");
    EXPECT_EQ(cash.itemType, "");
    EXPECT_EQ(cash.itemName, "");
    EXPECT_EQ(cash.numPurchases, 4);
    EXPECT_EQ(upgraded, 1);
    EXPECT_EQ(anyUpgraded, 1);
    // One character upgrade moves both goal counters, the one for characters and the one for
    // repeaters, at all three difficulties.
    EXPECT_EQ(Goals(&GoalState::characterUpgradesCompleted), std::vector<int32_t>({1, 1, 1}));
    EXPECT_EQ(Goals(&GoalState::repeaterUpgradesCompleted), std::vector<int32_t>({1, 1, 1}));
    // The remote save is asked of the store (not initialised in a test).
    EXPECT_EQ(CountLogs(logs, Moorfield::GenericStore::GenericStore::NOT_INITIALIZED_MESSAGE), 1u);
}

TEST_F(CharacterTest, WhatAnUpgradeTakesFollowsItsCostAndNoBadCostMovesCurrency) {
    // A NaN fails every comparison, so a check such as "cost is below zero" would let it through;
    // the refusal has to test for a finite number.
    const double nan = std::nan("");
    struct Case {
        const char* what;
        UpgradeCosts cost;
        bool isFree;
        bool upgrades;
        size_t cardCalls;
        std::vector<UserDataCurrency> currencies;
    };
    // A refused cost is refused as a whole: with NaN cash, the 4 cards and 2 liquor beside it are
    // valid and still not taken. The check therefore has to come before the first payment. Amounts
    // of 0 cause no call at all, and a free upgrade does not look at the amounts.
    const std::vector<Case> cases = {
        {"a free upgrade takes nothing", UpgradeCosts(4, 2, 300), true, true, 0, {}},
        {"no cards and no cash: liquor only",
         UpgradeCosts(0, 5, 0),
         false,
         true,
         0,
         {UserDataCurrency::Liquor}},
        {"cash only", UpgradeCosts(0, 0, 10), false, true, 0, {UserDataCurrency::Cash}},
        {"a zero cost takes nothing", UpgradeCosts(0, 0, 0), false, true, 0, {}},
        {"NaN cash is refused", UpgradeCosts(4, 2, nan), false, false, 0, {}},
        {"negative liquor is refused", UpgradeCosts(4, -2, 300), false, false, 0, {}},
        {"infinite cash is refused", UpgradeCosts(4, 2, INFINITY), false, false, 0, {}},
        {"negative cards are refused", UpgradeCosts(-4, 2, 300), false, false, 0, {}},
        {"a free upgrade ignores a bad cost", UpgradeCosts(4, nan, 300), true, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto character = Owned(1);
        player.upgradeCosts[0] = c.cost;
        player.cardCalls.clear();
        player.currencyCalls.clear();
        // Balances start empty in each case, so a bad amount cannot hide behind an earlier one.
        player.balances.clear();
        logs.Clear();
        // The counter runs on through the cases, so the difference is compared and not the total.
        const int before = anyUpgraded;
        character->Upgrade(c.isFree);
        EXPECT_EQ(character->level(), c.upgrades ? 2 : 1);
        EXPECT_EQ(anyUpgraded - before, c.upgrades ? 1 : 0);
        EXPECT_EQ(player.cardCalls.size(), c.cardCalls);
        std::vector<UserDataCurrency> currencies;
        for (const auto& call : player.currencyCalls)
            currencies.push_back(call.currency);
        EXPECT_EQ(currencies, c.currencies);
        EXPECT_EQ(logs.Contains(Engine::LogType::Error, "no usable amount"), !c.upgrades);
        EXPECT_EQ(CountLogs(logs, Moorfield::GenericStore::GenericStore::NOT_INITIALIZED_MESSAGE),
                  c.upgrades ? 1u : 0u)
            << "every upgrade asks for a remote save";
        // One NaN added to a balance would stay there for good, so whatever was booked has to be
        // finite.
        for (const auto& [key, balance] : player.balances)
            EXPECT_TRUE(std::isfinite(balance));
    }
}

// Two limits stop an upgrade: the end of the perk list and a missing cost row. In either case the
// cost is null and Upgrade returns without changing the level, paying or announcing anything.
TEST_F(CharacterTest, NothingIsUpgradedPastTheLastPerkOrTheCostTable) {
    struct Case {
        const char* what;
        int32_t level;
        bool hasRow;
    };
    for (const Case& c : {Case{"the last perk's level", 5, true}, Case{"past the list", 9, true},
                          Case{"no cost row for the level", 2, false}}) {
        SCOPED_TRACE(c.what);
        auto character = Owned(c.level);
        player.upgradeCosts.clear();
        // The first two cases do have a row for their level, so the refusal there comes from the
        // perk list and not from the cost table.
        if (c.hasRow)
            player.upgradeCosts[c.level - 1] = UpgradeCosts(1, 1, 1);
        player.currencyCalls.clear();
        EXPECT_EQ(character->GetUpgradeCost(), nullptr);
        character->Upgrade(false);
        EXPECT_EQ(character->level(), c.level);
        EXPECT_TRUE(player.currencyCalls.empty());
    }
    EXPECT_EQ(anyUpgraded, 0);
}

TEST_F(CharacterTest, PerkTypesOfALevelComeInTheirFixedOrder) {
    baker->_upgradeBonuses = {UpgradePerk(1, 1, 1, 1), UpgradePerk(1.2f, 1, 1, 1.1f),
                              UpgradePerk(1, 1, 1, 1)};
    auto character = Owned(1);
    // Without an argument the current level is asked, here level 1, whose perk is all ones.
    EXPECT_TRUE(character->GetUpgradePerkTypes().empty());
    EXPECT_EQ(character->GetUpgradePerkTypes(2),
              std::vector<UpgradePerkType>({UpgradePerkType::Payout, UpgradePerkType::TapPower}));
    // Looks one level ahead: it tells whether the next upgrade brings a perk, not whether the
    // current level has one.
    EXPECT_TRUE(character->HasUpgradePerks()) << "level 2 grants perks";
    character->SetLevel(2);
    EXPECT_FALSE(character->HasUpgradePerks()) << "level 3 grants none";
    // No cost row was set in this test, so the cost is null at level 2 of 3 although the character
    // is not fully upgraded. A null cost alone must not be read as the maximum level.
    EXPECT_EQ(character->GetUpgradeCost(), nullptr);
    EXPECT_FALSE(character->isFullyUpgraded());
    character->SetLevel(3);
    EXPECT_TRUE(character->isFullyUpgraded());
}

// At level 2 both entries count, and the "previous" getters stop at level 1. The payout is 1.5 * 2
// = 3 against 1.5 before, the timer reduction 1 * 3 against 1, and the tap power 1 * 1.5 against
// 1.
TEST_F(CharacterTest, MultipliersFollowTheLevel) {
    baker->_upgradeBonuses = {UpgradePerk(1.5f, 1, 1.2f, 1), UpgradePerk(2, 3, 1, 1.5f)};
    auto character = Owned(2);
    EXPECT_DOUBLE_EQ(character->GetPayoutMultiplier(), 1.5 * 2);
    EXPECT_DOUBLE_EQ(character->GetPreviousPayoutMultiplier(), 1.5);
    EXPECT_DOUBLE_EQ(character->GetTimerReductionMultiplier(), 3);
    EXPECT_DOUBLE_EQ(character->GetPreviousTimerReductionMultiplier(), 1);
    EXPECT_FLOAT_EQ(float(character->GetDiscountMultiplier()), 1.2f);
    EXPECT_DOUBLE_EQ(character->GetTapPowerMultiplier(), 1.5);
    EXPECT_DOUBLE_EQ(character->GetPreviousTapPowerMultiplier(), 1);
    EXPECT_EQ(character->GetUpgradeLevel(), 2);
    // The same question through the interface has to reach the same level.
    EXPECT_EQ(static_cast<const ICharacter&>(*character).GetUpgradeLevel(), 2);
    // No costume gives a perk yet: the sums are their starts.
    const BusinessData business;
    EXPECT_FLOAT_EQ(character->GetAllCostumesPayoutMultiplier(business, true), 1);
    EXPECT_FLOAT_EQ(character->GetAllCostumesTapPowerMultiplier(false), 0);
}

// Cards are looked up by content and card type. Once the record's shard type is Generic, the same
// call counts the player's generic shards instead; the choice is made on each call, so the
// existing state switches from 6 to 11.
TEST_F(CharacterTest, OwnedCardsAreTheCardTypesOrTheGenericShards) {
    auto character = Owned(1);
    player.content = UserDataContent::Permanent;
    player.cards[{UserDataContent::Permanent, "baker_cards"}] = 6;
    EXPECT_EQ(character->GetNumberOfOwnedCards(), 6);
    user->userData()->shards()->AddShards("Generic", 11, {});
    baker->_shardType = ShardData::RewardType::Generic;
    EXPECT_EQ(character->GetNumberOfOwnedCards(), 11);
}

TEST_F(CharacterTest, AGenericShardRepeaterPaysShardsAndLiquorButNeverCash) {
    auto car = std::make_shared<RepeaterData>();
    car->name = "Repeaters/Car.asset";
    car->_shardType = ShardData::RewardType::Generic;
    // Three levels, so level 1 is not the last and an upgrade is possible.
    car->_upgradeBonuses.resize(3);
    ShardUpgradeCosts cost;
    // The defaults go in first, and the JSON then sets just the two amounts that matter here.
    Engine::Fields::ApplyDefaults(cost, "ShardUpgradeCosts");
    Engine::Fields::Overwrite(cost, {{"_shards", 4}, {"_liquor", 2}});
    // A single row, which serves the upgrade from level 1 to 2.
    car->_shardUpgradeCosts = {cost};
    user->userData()->shards()->AddShards("Generic", 10, {});
    auto repeater = std::make_shared<Repeater>(car);
    int upgraded = 0;
    auto sub = repeater->onUpgraded.Subscribe([&](IUpgradeable&) { ++upgraded; });
    repeater->Upgrade(false);
    EXPECT_EQ(repeater->level(), 2);
    // The shards are paid from the generic stock: 10 - 4 = 6.
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("Generic"), 6);
    ASSERT_EQ(player.currencyCalls.size(), 1u);
    EXPECT_EQ(player.currencyCalls[0].currency, UserDataCurrency::Liquor);
    EXPECT_EQ(player.currencyCalls[0].amount, 2);
    EXPECT_EQ(player.currencyCalls[0].source, "Upgrade Repeater with Generic Token");
    EXPECT_EQ(player.currencyCalls[0].numPurchases, 2);
    EXPECT_EQ(upgraded, 1);
    // The shared event fires for repeaters too, so its listeners cannot take the upgraded item to
    // be a character.
    EXPECT_EQ(anyUpgraded, 1);
    EXPECT_EQ(Goals(&GoalState::characterUpgradesCompleted), std::vector<int32_t>({1, 1, 1}));
    EXPECT_EQ(Goals(&GoalState::repeaterUpgradesCompleted), std::vector<int32_t>({1, 1, 1}));
}

// Once bound, a state keeps its record: another record or a null is refused with a warning and
// changes nothing. A name the game data does not know leaves the state unbound instead of failing.
TEST_F(CharacterTest, BindingIsOnceAndRefusesMissingOrOtherData) {
    auto other = std::make_shared<CharacterData>();
    other->name = "Characters/Smith.asset";
    auto character = std::make_shared<Character>(baker);
    character->RegisterAbstractCharacterData(other);
    EXPECT_EQ(character->abstractCharacterData(), baker);
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Warning, "Trying to register Smith instead of current The Baker"));
    character->RegisterAbstractCharacterData(nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "Data to register is null"));

    auto unknown = std::make_shared<Character>(std::string("Nobody"));
    EXPECT_EQ(unknown->abstractCharacterData(), nullptr);
    auto byName = std::make_shared<Character>(std::string("The Baker"));
    EXPECT_EQ(byName->abstractCharacterData(), baker);
    EXPECT_EQ(byName->characterDataName(), "The Baker");
}

// The worn costume is saved by its asset name and worn again when the saved
// state binds; an older save naming it by card type finds it too.
TEST_F(CharacterTest, TheWornCostumeFollowsEquipsAndIsWornAgainOnBinding) {
    auto plain = std::make_shared<CostumeData>();
    plain->name = "Costumes/BakerPlain.asset";
    auto apron = std::make_shared<CostumeData>();
    apron->name = "Costumes/BakerApron.asset";
    apron->_cardType = "apron_cards";
    baker->SetAllCostumeData({plain, apron});

    auto owned = std::make_shared<Character>(baker);
    // Being bound to a record with costumes does not fill in a name; that happens at the first
    // equip.
    EXPECT_EQ(owned->currentCostumeName(), "");
    // The costume is put on through the record, and the bound state writes down the name by
    // listening to it.
    baker->EquipCostume(apron);
    EXPECT_EQ(owned->currentCostumeName(), "BakerApron");

    // Ends the listening. Without it, the equips below would go on changing this state's saved
    // name.
    owned->UnregisterAbstractCharacterData();
    baker->EquipCostume(plain);
    EXPECT_EQ(owned->currentCostumeName(), "BakerApron") << "an unbound state no longer follows the data";

    // In the first two cases the costume worn before differs from the one expected, so the binding
    // must have changed it. A name that fits no costume leaves the apron on.
    const struct {
        std::string saved;
        std::shared_ptr<CostumeData> wearsBefore, wornAfter;
    } cases[] = {{"BakerPlain", apron, plain}, {"apron_cards", plain, apron}, {"Nothing", apron, apron}};
    for (const auto& c : cases) {
        baker->EquipCostume(c.wearsBefore);
        // Built the way a load does it: an empty state gets its saved names first, and Initialize
        // then binds it and puts the costume on. The names must be there before Initialize, as the
        // binding works from them.
        auto loaded = std::make_shared<Character>();
        loaded->SetDataName("The Baker");
        loaded->SetCurrentCostumeName(c.saved);
        loaded->Initialize();
        EXPECT_EQ(baker->currentCostumeData(), c.wornAfter) << c.saved;
    }
}

// The economy has one slot for a character, held by the player's state. A state made for display
// reads the same record but never enters the slot, so neither its creation nor its end can push
// the owned one out.
TEST_F(CharacterTest, ADisplayOnlyStateLeavesTheEconomysSlotToThePlayersState) {
    auto owned = std::make_shared<Character>(baker);
    ASSERT_TRUE(EconomyService::IsRegistered(*owned));
    {
        auto shown = Character::MakeDisplayOnly(baker);
        EXPECT_EQ(shown->abstractCharacterData(), baker);
        EXPECT_FALSE(EconomyService::IsRegistered(*shown));
    }
    EXPECT_TRUE(EconomyService::IsRegistered(*owned))
        << "dropping the shown state leaves the owned one registered";
    owned->UnregisterAbstractCharacterData();
    EXPECT_FALSE(EconomyService::IsRegistered(*owned));
    // Unbinding also clears the name, so the state no longer points to its former record.
    EXPECT_EQ(owned->characterDataName(), "");
}

// Takes a state through the save format and back: stored as a child of a root object, written to
// JSON, read again and initialised.
TEST_F(CharacterTest, ASavedCharacterComesBackAsACharacterOfItsData) {
    auto saved = Owned(4);
    // The baker has no costume list in this test, so the name matches nothing, and it still has to
    // survive saving and binding.
    saved->SetCurrentCostumeName("BakerApron");
    auto root = std::make_shared<Moorfield::GenericStore::GSObject>();
    root->SetProperty(Moorfield::GenericStore::GSObjectPtr(saved), "character");
    Moorfield::GenericStore::JSONParser parser;
    const Engine::Json text = parser.RootSerialize(*root);
    const Moorfield::GenericStore::GSObjectPtr read = parser.RootDeserialize(text);
    ASSERT_NE(read, nullptr);
    // The cast succeeds only if the reader built a Character again and not a plain object with the
    // same properties.
    auto loaded = std::dynamic_pointer_cast<Character>(
        read->GetProperty<Moorfield::GenericStore::GSObjectPtr>("character"));
    ASSERT_NE(loaded, nullptr) << text.dump();
    EXPECT_EQ(loaded->abstractCharacterData(), nullptr) << "bound only by Initialize";
    loaded->Initialize();
    EXPECT_EQ(loaded->abstractCharacterData(), baker);
    EXPECT_EQ(loaded->level(), 4);
    EXPECT_EQ(loaded->currentCostumeName(), "BakerApron");
    EXPECT_EQ(loaded->characterDataName(), "The Baker");
}

TEST_F(CharacterTest, AnUpgradeRecomputesTheBusinessesItsPerksActOn) {
    // Lets a test choose the business that an influence of One refers to.
    struct Influencing : CharacterData {
        const BusinessData* business = nullptr;
        const BusinessData* upgradeBusinessData() const override { return business; }
    };
    const BusinessData dinerData;
    auto diner = std::make_shared<Business>();
    auto garage = std::make_shared<Business>();
    player.content = UserDataContent::Permanent;
    // The list holds what an influence of All reaches, and the map below leads from the design
    // data to the one business that One reaches.
    player.businessLists[UserDataContent::Permanent] = {diner, garage};
    player.businesses[&dinerData] = diner;
    std::vector<const Business*> updated;
    // Both listeners append to the same list, so the comparison also fixes the order and shows a
    // business that was recomputed twice.
    auto dinerSub = diner->onUpgradeMultiplierUpdated.Subscribe([&](Business& b) { updated.push_back(&b); });
    auto garageSub =
        garage->onUpgradeMultiplierUpdated.Subscribe([&](Business& b) { updated.push_back(&b); });
    struct Case {
        BusinessInfluence influence;
        std::vector<const Business*> updated;
    };
    // All reaches the diner and the garage, One the diner alone, and tap power and None reach no
    // business, although the level rises in each case.
    for (const Case& c : {Case{BusinessInfluence::All, {diner.get(), garage.get()}},
                          Case{BusinessInfluence::One, {diner.get()}}, Case{BusinessInfluence::TapPower, {}},
                          Case{BusinessInfluence::None, {}}}) {
        auto data = std::make_shared<Influencing>();
        data->name = "Characters/Smith.asset";
        data->business = &dinerData;
        data->businessInfluence = c.influence;
        data->_upgradeBonuses = {UpgradePerk(1, 1, 1, 1), UpgradePerk(2, 1, 1, 1)};
        player.upgradeCosts[0] = UpgradeCosts(0, 0, 0);
        auto character = std::make_shared<Character>(data);
        // Cleared after the state is bound, so updates caused by the binding are not taken for
        // those of the upgrade.
        updated.clear();
        character->Upgrade(false);
        EXPECT_EQ(character->level(), 2);
        EXPECT_EQ(updated, c.updated) << int(c.influence);
    }
}

// Listeners of the level, of the upgrade and of any character's upgrade may
// drop the record's last owner (a list rebuilt, a reset) or unbind it from
// data nothing else holds: the upgrade still finishes on a live record and
// pays in the character's names, and the record goes once the upgrade is done.
TEST_F(CharacterTest, AnUpgradeFinishesWhenAListenerDropsTheLastOwner) {
    enum class Listener { Level, Upgraded, AnyUpgraded };
    struct Case {
        const char* what;
        Listener listener;
        bool unbind;  // unbinds the record instead of dropping it
    };
    const Case cases[] = {
        {"the level's change drops the owner", Listener::Level, false},
        {"the upgrade drops the owner", Listener::Upgraded, false},
        {"any character's upgrade drops the owner", Listener::AnyUpgraded, false},
        {"the level's change unbinds data held by nothing else", Listener::Level, true},
    };
    auto diner = std::make_shared<Business>();
    player.content = UserDataContent::Permanent;
    player.businessLists[UserDataContent::Permanent] = {diner};
    int recomputed = 0;
    auto dinerSub = diner->onUpgradeMultiplierUpdated.Subscribe([&](Business&) { ++recomputed; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cook = std::make_shared<CharacterData>();  // held by the record alone
        cook->name = "Characters/Cook.asset";
        cook->_cardType = "cook_cards";
        cook->businessInfluence = BusinessInfluence::All;
        cook->_upgradeBonuses = {UpgradePerk(1, 1, 1, 1), UpgradePerk(2, 1, 1, 1)};
        // Watches the record without holding it, so the check at the end can tell whether it is
        // gone.
        const std::weak_ptr<CharacterData> cookWatch = cook;
        // Moved in and not copied: a copy left in cook would keep the data alive and make the
        // unbinding case meaningless.
        auto owner = std::make_shared<Character>(std::move(cook));
        // The call below goes through this pointer, because owner may be emptied while the upgrade
        // runs. It must not be used after Upgrade returns, when the record can be gone.
        Character* record = owner.get();
        const std::weak_ptr<Character> watch = owner;
        player.upgradeCosts[0] = UpgradeCosts(2, 1, 1);
        player.cardCalls.clear();
        player.currencyCalls.clear();
        logs.Clear();
        recomputed = 0;
        const int before = anyUpgraded;
        // What the chosen listener does in the middle of the upgrade: unbind the record from its
        // data, or drop its last owner.
        const auto let = [&] {
            if (c.unbind)
                owner->UnregisterAbstractCharacterData();
            else
                owner.reset();
        };
        // Declared outside the conditions, so that the chosen subscription lasts until the upgrade
        // is over.
        Engine::Subscription level, upgraded, any;
        // The earliest of the three moments: the level has changed, but the upgrade is not yet
        // announced.
        if (c.listener == Listener::Level)
            level = record->PropertyChanged.Subscribe([&](const std::string&) { let(); });
        if (c.listener == Listener::Upgraded)
            upgraded = record->onUpgraded.Subscribe([&](IUpgradeable&) { let(); });
        if (c.listener == Listener::AnyUpgraded)
            any = AbstractCharacter::onAbstractCharacterUpgraded().Subscribe([&] { let(); });
        // A later listener of the same upgrade still reads the record.
        int32_t seenLevel = 0;
        // Added after the dropping listener, and it reads the level through the item it is handed,
        // so the record has to stay alive between the two.
        auto after =
            record->onUpgraded.Subscribe([&](IUpgradeable& item) { seenLevel = item.GetUpgradeLevel(); });

        record->Upgrade(false);

        EXPECT_EQ(seenLevel, 2);
        ASSERT_EQ(player.cardCalls.size(), 1u);
        // The payment still carries the cook's card type and names, even in the case where the
        // data was unbound when the level changed.
        EXPECT_EQ(player.cardCalls[0].cardType, "cook_cards");
        EXPECT_EQ(player.cardCalls[0].itemName, "Cook");
        ASSERT_EQ(player.currencyCalls.size(), 2u);
        EXPECT_EQ(player.currencyCalls[1].subSource, "Cook");
        EXPECT_EQ(anyUpgraded - before, 1);
        EXPECT_EQ(CountLogs(logs, Moorfield::GenericStore::GenericStore::NOT_INITIALIZED_MESSAGE), 1u);
        if (c.unbind) {
            // The record was the last holder of the data, so unbinding destroys it. In this case
            // owner still holds the record itself.
            EXPECT_TRUE(cookWatch.expired()) << "the data went while the upgrade ran";
        } else {
            EXPECT_EQ(recomputed, 1) << "the businesses its perks act on recompute";
            EXPECT_TRUE(watch.expired()) << "the record goes once the upgrade is done";
        }
        // Ends the listener on the shared event explicitly before the pass is over.
        any = Engine::Subscription();
    }
    // The goals are not reset between the cases, so four upgrades add up to 4.
    EXPECT_EQ(Goals(&GoalState::characterUpgradesCompleted), std::vector<int32_t>({4, 4, 4}));
    EXPECT_EQ(Goals(&GoalState::repeaterUpgradesCompleted), std::vector<int32_t>({4, 4, 4}));
}

TEST_F(CharacterTest, APremiumPriceNeedsAKnownRarity) {
    auto character = Owned(1);
    // The rarity is taken away after the state was built, which shows that the price reads it from
    // the record when it is asked for.
    baker->_rarity = ItemRarity::None;
    // With no rarity there is no price to give, so the call throws instead of returning a number,
    // and it also logs the record's name.
    EXPECT_THROW(character->GetZoltcoinCost(3), Engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Exception, "ItemRarity is none for The Baker character object."));
}

}  // namespace

}  // namespace character_test
