/*
 * Checks costumes from design data through wearing and upgrading to saving, with a fake game data
 * manager and, in most tests that need one, a fake player. Small builder functions make the
 * records, and a fixture installs the costume sources so that questions about seasons, ownership
 * and default texts reach the fakes. The upgrade tests set a cost row, call Upgrade and then read
 * the payments, goal counts and level that the fake player recorded. The save tests write a
 * costume to text, load it again and look it up by each of its names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/Costume.h"
#include "characters/CostumePerks.h"
#include "characters/CostumeSourcesInstall.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/testing/LogCapture.h"
#include "player/UserDataService.h"
#include "player/records/PlayerRecordSources.h"
#include "save/JSONParser.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"

namespace costume_test {

namespace {

using Engine::LogType;
using Testing::FakeDataManager;
using Testing::FakeUserDataService;

// The asset name is wrapped in a folder and an extension because the record derives its short name
// from that path: "Apron" is stored as "Assets/Costumes/Apron.asset" and reads back as "Apron".
// Card type and data name left empty make the record fall back to that short name.
std::shared_ptr<CostumeData> MakeCostume(const std::string& assetName, const std::string& cardType = {},
                                         const std::string& dataName = {}) {
    // Type registration happens in the builder itself, so tests that use no fixture can still
    // create records. The builders call it again and again within one run, so it has to tolerate
    // repeated calls.
    RegisterCharacterRecordTypes();
    auto costume = std::make_shared<CostumeData>();
    costume->name = "Assets/Costumes/" + assetName + ".asset";
    costume->_cardType = cardType;
    costume->_dataName = dataName;
    return costume;
}

std::shared_ptr<CostumeBonusData> MakeBonus(BusinessInfluence influence, std::vector<float> payouts,
                                            std::shared_ptr<BusinessData> business = nullptr) {
    auto bonus = std::make_shared<CostumeBonusData>();
    bonus->businessInfluence = influence;
    for (float payout : payouts)
        bonus->_perksPerLevel.emplace_back(payout, 1.0f, 1.0f, payout);
    // Without a business the reference stays unset, which is a case of its own for a bonus with
    // influence One.
    if (business)
        bonus->SetUpgradeBusinessData(std::move(business));
    return bonus;
}

// The order of the list matters: its first costume becomes the character's default and the one
// worn at the start. An empty list is allowed and leaves the character with neither.
std::shared_ptr<CharacterData> MakeCharacter(std::vector<std::shared_ptr<CostumeData>> costumes) {
    RegisterCharacterRecordTypes();
    auto character = std::make_shared<CharacterData>();
    character->name = "Assets/Characters/Baker.asset";
    character->SetAllCostumeData(std::move(costumes));
    return character;
}

// The costume display reference as a loaded blueprint, so an unload shows.
void GiveLoadedDisplay(CostumeData& costume) {
    costume._display = Testing::LoadedReference<CostumeData::BlueprintReference>(
        std::make_shared<Engine::Blueprint>(), "Costumes/" + costume.assetName());
}

// Installs the costume sources over a fake player and a fake game data while it lives.
class CostumeTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs and destroyed after the destructor's body, so
    // the sources are installed only while both fakes exist. Moving the install into a member
    // declared above the fakes would lose that guarantee.
    CostumeTest() { InstallCostumeSources(); }
    ~CostumeTest() override { UninstallCostumeSources(); }

    FakeDataManager data;
    FakeUserDataService player;
};

// --- design data -------------------------------------------------------------------

TEST_F(CostumeTest, NamesFallBackToTheAssetName) {
    struct Case {
        std::string dataName, cardType;
        std::string expectedDataName, expectedCardType;
    };
    // The two names fall back independently of each other. A data name of "Floury Apron" with no
    // card type still gives the card type "Apron", taken from the asset and not from the data
    // name.
    const Case cases[] = {
        {"", "", "Apron", "Apron"},
        {"Floury Apron", "", "Floury Apron", "Apron"},
        {"", "baker_apron", "Apron", "baker_apron"},
        {"Floury Apron", "baker_apron", "Floury Apron", "baker_apron"},
    };
    for (const Case& c : cases) {
        const auto costume = MakeCostume("Apron", c.cardType, c.dataName);
        EXPECT_EQ(costume->GetDataName(), c.expectedDataName) << c.dataName << "/" << c.cardType;
        EXPECT_EQ(costume->GetLegacyCardType(), c.expectedCardType) << c.dataName << "/" << c.cardType;
        EXPECT_EQ(costume->GetAssociatedUpgradeableType(), UpgradeableType::Costume);
    }
}

TEST_F(CostumeTest, CostumeAndBonusDataReadFromTheirDesignDataForm) {
    const auto costume = MakeCostume("Hat");
    // Defaults come first and the design data is laid over them. The rarity is checked in between
    // because the text below does not mention it, so the value Costume can come only from the
    // defaults.
    Engine::Fields::ApplyDefaults(*costume, "CostumeData");
    EXPECT_EQ(costume->rarity(), ItemRarity::Costume);
    // Texts are nested under "_text" and references under "_path". A bonus is given by path only,
    // so the later check counts the entries and does not look inside them.
    Engine::Fields::Overwrite(*costume, Engine::ParseJson(R"({
        "_displayName": {"_text": "Top Hat"}, "_description": {"_text": "Tall"},
        "_unlockSeason": 4, "_cardType": "baker_hat", "_dataName": "Hat of Hats",
        "_display": {"_path": "Costumes/Hat/Display"}, "_bonuses": [{"_path": "Bonuses/HatBonus"}]})"));
    EXPECT_EQ(costume->displayName(), "Top Hat");
    EXPECT_EQ(costume->description(), "Tall");
    EXPECT_EQ(costume->unlockSeason(), 4);
    EXPECT_EQ(costume->GetLegacyCardType(), "baker_hat");
    EXPECT_EQ(costume->GetDataName(), "Hat of Hats");
    EXPECT_EQ(costume->displayReference().path(), "Costumes/Hat/Display");
    EXPECT_EQ(costume->bonusesCount(), 1u);

    CostumeBonusData bonus;
    Engine::Fields::ApplyDefaults(bonus, "CostumeBonusData");
    // A bonus whose design data leaves the influence out acts on one business, as this default
    // shows. The overwrite that follows replaces it with the number 0, which reads as TapPower.
    EXPECT_EQ(bonus.businessInfluence, BusinessInfluence::One);
    Engine::Fields::Overwrite(bonus, Engine::ParseJson(R"({"businessInfluence": 0,
        "_perksPerLevel": [{"_tapPowerMultiplier": 1.25}, {"_tapPowerMultiplier": 1.5}]})"));
    EXPECT_EQ(bonus.businessInfluence, BusinessInfluence::TapPower);
    ASSERT_EQ(bonus._perksPerLevel.size(), 2u);
    EXPECT_FLOAT_EQ(bonus._perksPerLevel[1]._tapPowerMultiplier, 1.5f);
    // The second perk lists just a tap-power multiplier, so its payout multiplier has to stay at
    // 1, which changes nothing when multiplied.
    EXPECT_FLOAT_EQ(bonus._perksPerLevel[1]._payoutMultiplier, 1.0f);
}

TEST_F(CostumeTest, ACostumeWithoutANameShowsTheDefaultCostumeName) {
    // The fallback name is a game text and not part of the costume, so it is put into the fake
    // game data. The record asks for it when its own display name is empty, and both accessors
    // have to give the same answer.
    Engine::Fields::Overwrite(data.texts,
                              Engine::Json{{"_defaultCostumeDisplayName", {{"_text", "Outfit"}}}});
    const auto nameless = MakeCostume("Apron");
    const auto named = MakeCostume("Hat");
    named->_displayName = CostumeData::LocalizableString(std::string("Top Hat"));
    EXPECT_EQ(nameless->displayName(), "Outfit");
    EXPECT_EQ(nameless->GetDisplayName(), "Outfit");
    EXPECT_EQ(named->GetDisplayName(), "Top Hat");
}

TEST_F(CostumeTest, CanUnlockBySeasonOwnershipAndDefault) {
    const auto first = MakeCostume("Apron");
    const auto other = MakeCostume("Hat");
    const auto character = MakeCharacter({first, other});
    data.AddCharacter(character);
    // Both costumes get the same unlock season, so a difference between their results can come
    // only from their place in the character's list.
    first->_unlockSeason = 3;
    other->_unlockSeason = 3;
    struct Case {
        int32_t seasonIndex;
        bool owned;
        bool expectedOther;
    };
    // The season index counts from zero while the unlock season counts from one. With unlock
    // season 3, index 1 is the second season and too early, index 2 is the third and just enough,
    // and index 5 is well past it. In the last row the season is fine but the costume is already
    // owned, so there is nothing left to unlock.
    const Case cases[] = {{1, false, false}, {2, false, true}, {5, false, true}, {5, true, false}};
    for (const Case& c : cases) {
        player.seasonIndex = c.seasonIndex;
        // The player lives through all rows of the loop, so ownership from an earlier row is
        // cleared before the next one is set up.
        player.unlocked.clear();
        if (c.owned)
            player.Unlock(*other);
        EXPECT_EQ(other->CanUnlock(), c.expectedOther) << c.seasonIndex << " owned " << c.owned;
        // The first costume of a character comes with it, whatever the season.
        EXPECT_FALSE(first->CanUnlock()) << c.seasonIndex;
    }
}

TEST(CostumeBonusDataTest, InfluenceDecidesWhichBusinessesABonusActsOn) {
    RegisterCharacterRecordTypes();
    // Both businesses are default-constructed and hold the same contents, so a bonus that tells
    // them apart must go by which record it is.
    const auto own = std::make_shared<BusinessData>();
    const auto other = std::make_shared<BusinessData>();
    struct Case {
        BusinessInfluence influence;
        const AbstractBusinessData* asked;
        bool expected;
    };
    // A null business stands for tap power. All accepts every question, null included; One accepts
    // just its own business; TapPower accepts null alone, and refuses even the business that has
    // been set on it.
    const Case cases[] = {
        {BusinessInfluence::All, own.get(), true},       {BusinessInfluence::All, nullptr, true},
        {BusinessInfluence::One, own.get(), true},       {BusinessInfluence::One, other.get(), false},
        {BusinessInfluence::One, nullptr, false},        {BusinessInfluence::TapPower, nullptr, true},
        {BusinessInfluence::TapPower, own.get(), false},
    };
    for (const Case& c : cases) {
        const auto bonus = MakeBonus(c.influence, {1.5f}, own);
        EXPECT_EQ(bonus->CanInfluence(c.asked), c.expected) << int(c.influence);
    }
    // None is not a quiet "no": asking such a bonus throws, so a record whose influence was left
    // at None shows up at once instead of losing its effect unnoticed.
    EXPECT_THROW(MakeBonus(BusinessInfluence::None, {1.5f})->CanInfluence(nullptr),
                 Engine::NotImplementedException);
    // A bonus of One whose business is not set acts on no business.
    EXPECT_FALSE(MakeBonus(BusinessInfluence::One, {1.5f})->CanInfluence(own.get()));
}

TEST(CostumeBonusDataTest, PerksUpToALevelStopAtTheListsEnd) {
    const auto bonus = MakeBonus(BusinessInfluence::All, {1.5f, 2.0f, 3.0f});
    struct Case {
        int32_t level;
        std::vector<float> expected;
        bool hasPerks;
    };
    // A level of n takes the first n perks. Level 2 of {1.5, 2.0, 3.0} gives 1.5 and 2.0, level 4
    // gives the three that exist, and 0 or -1 gives none. HasPerksForLevel answers something else,
    // whether the level lies within the list, so it stays true for 0 and -1 and turns false at 4.
    const Case cases[] = {{-1, {}, true},
                          {0, {}, true},
                          {1, {1.5f}, true},
                          {2, {1.5f, 2.0f}, true},
                          {3, {1.5f, 2.0f, 3.0f}, true},
                          {4, {1.5f, 2.0f, 3.0f}, false}};
    for (const Case& c : cases) {
        std::vector<float> payouts;
        for (const UpgradePerk& perk : bonus->GetPerksUpToUpgradeLevel(c.level))
            payouts.push_back(perk._payoutMultiplier);
        EXPECT_EQ(payouts, c.expected) << c.level;
        EXPECT_EQ(bonus->HasPerksForLevel(c.level), c.hasPerks) << c.level;
    }
    EXPECT_EQ(bonus->perksPerLevel().size(), 3u);
}

TEST(CostumeBonusDataTest, PerkRowsFollowTheInfluence) {
    using P = UpgradePerkType;
    struct Case {
        BusinessInfluence influence;
        UpgradePerk current, next;
        std::vector<P> expected;
    };
    // The four numbers start with payout and then timer. A row appears when the current or the
    // next value differs from 1: the first case shows the timer although 1.5 stays 1.5, and the
    // second shows payout and timer because both leave 1. All-neutral perks give no row, except
    // under TapPower, which shows its tap-power row regardless.
    const Case cases[] = {
        {BusinessInfluence::One, {1, 1.5f, 1, 1}, {1, 1.5f, 1, 1}, {P::TimerReduction}},
        {BusinessInfluence::All, {1, 1, 1, 1}, {1.2f, 1.5f, 1, 1}, {P::Payout, P::TimerReduction}},
        {BusinessInfluence::All, {1, 1, 1, 1}, {1, 1, 1, 1}, {}},
        {BusinessInfluence::TapPower, {1, 1, 1, 1}, {1, 1, 1, 1}, {P::TapPower}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeBonus(c.influence, {})->GetUpgradePerkType(c.current, c.next), c.expected)
            << int(c.influence);
}

// --- the character's costumes ----------------------------------------------------------

TEST_F(CostumeTest, EquipFindsACostumeByCardTypeOrByAssetName) {
    const auto apron = MakeCostume("Apron", "baker_apron");
    const auto hat = MakeCostume("Hat", "baker_hat");
    const auto coat = MakeCostume("Coat");
    struct Case {
        std::string name;
        std::shared_ptr<CostumeData> expected;
    };
    // "Hat" is found by asset name although its card type is "baker_hat", and "Coat" has no card
    // type of its own. An unknown or empty name does not fail but puts on the default, the apron.
    const Case cases[] = {{"baker_hat", hat}, {"Hat", hat}, {"Coat", coat}, {"nothing", apron}, {"", apron}};
    for (const Case& c : cases) {
        // Wearing a costume changes the character, so each case starts with a new one. Otherwise a
        // name that is not found could pass or fail depending on the case before it.
        const auto character = MakeCharacter({apron, hat, coat});
        character->EquipCostume(c.name);
        EXPECT_EQ(character->currentCostumeData(), c.expected) << c.name;
    }
}

TEST_F(CostumeTest, EquippingRaisesTheEventAndUnloadsThePreviousDisplay) {
    const auto apron = MakeCostume("Apron");
    const auto hat = MakeCostume("Hat");
    const auto coat = MakeCostume("Coat");
    for (const auto& costume : {apron, hat, coat})
        GiveLoadedDisplay(*costume);
    // The new character already wears the apron, the first in the list. That makes the first equip
    // below a repeat and the hat the first real change.
    const auto character = MakeCharacter({apron, hat, coat});
    int equips = 0;
    const Engine::Subscription subscription = character->onCostumeEquip.Subscribe([&] { ++equips; });

    // The worn costume again: nothing happens.
    character->EquipCostume(apron);
    EXPECT_EQ(equips, 0);
    EXPECT_TRUE(apron->_display.IsAssetLoaded());

    character->EquipCostume(hat);
    EXPECT_EQ(equips, 1);
    EXPECT_EQ(character->currentCostumeData(), hat);
    EXPECT_FALSE(apron->_display.IsAssetLoaded());
    EXPECT_TRUE(hat->_display.IsAssetLoaded());

    // A costume kept loaded stays loaded when taken off.
    hat->preventUnloading = true;
    character->EquipCostume(coat);
    EXPECT_EQ(equips, 2);
    EXPECT_TRUE(hat->_display.IsAssetLoaded());

    // The empty pointer is given its type so that the overload taking costume data is chosen; a
    // bare nullptr could also convert to the overload taking a name. No costume means no change,
    // so the coat stays on.
    character->EquipCostume(std::shared_ptr<CostumeData>());
    EXPECT_EQ(character->currentCostumeData(), coat);
}

TEST_F(CostumeTest, ACharacterWithoutCostumesReportsItsMissingDefault) {
    // The capture starts before the character is built, so messages from setting up its costumes
    // are heard as well as those from the calls below.
    Engine::Testing::LogCapture log;
    const auto character = MakeCharacter({});
    EXPECT_EQ(character->defaultCostume(), nullptr);
    EXPECT_EQ(character->currentCostumeData(), nullptr);
    // Without a worn costume the icon is null too, so callers have to be ready for a character
    // that has nothing to show.
    EXPECT_EQ(character->GetDisplayIcon(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Character 'Baker' does not have a default costume."));
    EXPECT_TRUE(log.Contains(LogType::Warning, "has a null currentCostume"));
}

TEST_F(CostumeTest, UnlockedNonDefaultCostumesKeepListOrder) {
    const auto apron = MakeCostume("Apron");
    const auto hat = MakeCostume("Hat");
    const auto coat = MakeCostume("Coat");
    const auto scarf = MakeCostume("Scarf");
    const auto character = MakeCharacter({apron, hat, coat, scarf});
    // The costumes are unlocked in an order that differs from the character's list, scarf before
    // hat. The result must be hat then scarf, and the apron is left out although it is unlocked,
    // because it is the default.
    for (const auto& owned : {apron, scarf, hat})
        player.Unlock(*owned);
    EXPECT_EQ(character->GetAllUnlockedNonDefaultCostumeData(),
              (std::vector<std::shared_ptr<CostumeData>>{hat, scarf}));
    EXPECT_TRUE(character->SupportsCostume(*coat));
    // A second costume with the same name is not supported. The character compares the record
    // itself, so code must pass the costume from the game data and not a look-alike.
    EXPECT_FALSE(character->SupportsCostume(*MakeCostume("Coat")));
}

// --- costume perks ---------------------------------------------------------------------

TEST_F(CostumeTest, CollectedPerksComeFromOwnedCostumesUpToTheirLevel) {
    const auto bakery = std::make_shared<BusinessData>();
    const auto mill = std::make_shared<BusinessData>();
    const auto plain = MakeCostume("Apron");
    const auto hat = MakeCostume("Hat");
    // One costume may carry bonuses with different influences. The hat's first acts on the bakery
    // alone and its second on tap power alone, so no single question collects both.
    hat->SetBonuses({MakeBonus(BusinessInfluence::One, {1.5f, 2.0f, 3.0f}, bakery),
                     MakeBonus(BusinessInfluence::TapPower, {1.2f, 1.3f})});
    const auto coat = MakeCostume("Coat");
    coat->SetBonuses({MakeBonus(BusinessInfluence::All, {1.4f, 1.6f})});
    const auto scarf = MakeCostume("Scarf");
    scarf->SetBonuses({MakeBonus(BusinessInfluence::All, {4.0f})});
    const auto character = MakeCharacter({plain, hat, coat, scarf});
    // The hat is raised to level 2, while the coat's record is left as created, at level 1. Of the
    // coat's {1.4, 1.6} only 1.4 may therefore show up, and the hat's 3.0 for level 3 stays out.
    auto hatState = std::make_shared<Costume>(hat);
    hatState->SetLevel(2);
    auto coatState = std::make_shared<Costume>(coat);
    player.Own(*plain, std::make_shared<Costume>(plain));
    player.Own(*hat, hatState);
    player.Own(*coat, coatState);
    // The scarf is not owned: its bonus adds nothing.

    struct Case {
        const AbstractBusinessData* business;
        std::vector<float> expectedPayouts;
        double expectedAdditivePayout;
    };
    // Perks come in the order of the character's costumes, and within a bonus by level. The bakery
    // gets 1.5 and 2.0 from the hat and 1.4 from the coat, an addition of 0.5 + 1.0 + 0.4 = 1.9.
    // The mill matches no single-business bonus and keeps only the coat's 0.4.
    const Case cases[] = {
        {bakery.get(), {1.5f, 2.0f, 1.4f}, 0.5 + 1.0 + 0.4},
        {mill.get(), {1.4f}, 0.4},
        // Tap power: the tap-power bonus, and the bonus on all, which acts on everything.
        {nullptr, {1.2f, 1.3f, 1.4f}, 0.2 + 0.3 + 0.4},
    };
    for (const Case& c : cases) {
        std::vector<float> payouts;
        double additive = 0;
        for (const UpgradePerk& perk : CollectCostumePerks(*character, c.business)) {
            payouts.push_back(perk._payoutMultiplier);
            additive += perk._payoutMultiplier - 1.0;
        }
        EXPECT_EQ(payouts, c.expectedPayouts);
        // The multipliers are floats widened to double, so 1.4 does not come out exact and the sum
        // is compared with a small tolerance.
        EXPECT_NEAR(additive, c.expectedAdditivePayout, 1e-4);
    }
}

// This test uses no fixture, so there is no fake player and no installed source to ask about
// ownership. The hat has a matching bonus, and the result must still be an empty list rather than
// a failure.
TEST(CostumePerksTest, WithoutAPlayerNothingIsCollected) {
    const auto hat = MakeCostume("Hat");
    hat->SetBonuses({MakeBonus(BusinessInfluence::TapPower, {1.2f})});
    EXPECT_TRUE(CollectCostumePerks(*MakeCharacter({hat}), nullptr).empty());
}

// --- the costume record and its upgrade ----------------------------------------------------

class CostumeUpgradeTest : public CostumeTest {
protected:
    // The base class has been built by now, so the player can be filled. Three perks make level 3
    // the highest reachable by upgrade. The cards are stored under the card type, "baker_hat", and
    // not under the asset name "Hat".
    CostumeUpgradeTest() {
        data_ = MakeCostume("Hat", "baker_hat");
        data_->_displayName = CostumeData::LocalizableString(std::string("Top Hat"));
        data_->SetBonuses({MakeBonus(BusinessInfluence::All, {1.2f, 1.4f, 1.6f})});
        costume = std::make_shared<Costume>(data_);
        player.cards[{UserDataContent::Permanent, "baker_hat"}] = 10;
        player.SetCash(100);
    }
    std::shared_ptr<CostumeData> data_;
    // The tests hold the record through this one owner, which some of them reset on purpose from
    // inside a listener.
    std::shared_ptr<Costume> costume;
};

TEST_F(CostumeUpgradeTest, AnUpgradePaysCardsLiquorAndCashWithTheNewLevel) {
    // Cost rows count from zero while levels count from one, so row 0 is the price of going from
    // level 1 to 2. The numbers are cards, liquor and cash, in that order.
    player.upgradeCosts[0] = UpgradeCosts(3, 10, 50);
    int upgrades = 0;
    const Engine::Subscription subscription =
        costume->onUpgraded.Subscribe([&](IUpgradeable&) { ++upgrades; });

    // The argument tells whether the upgrade is free, so false means that the price is charged.
    costume->Upgrade(false);

    EXPECT_EQ(costume->level(), 2);
    EXPECT_EQ(upgrades, 1);
    EXPECT_TRUE(costume->IsUpgradedWhenShowUp());
    EXPECT_EQ(player.highestCostume, 2);
    ASSERT_EQ(player.upgradeCostQueries.size(), 1u);
    EXPECT_EQ(player.upgradeCostQueries[0].upgradeLevel, 0);
    EXPECT_EQ(player.upgradeCostQueries[0].type, UpgradeableType::Costume);
    ASSERT_EQ(player.cardCalls.size(), 1u);
    const auto& cards = player.cardCalls[0];
    EXPECT_EQ(cards.cardType, "baker_hat");
    EXPECT_EQ(cards.amount, 3);
    EXPECT_EQ(cards.source, "Upgrade Costume");
    EXPECT_EQ(cards.subSource, "Top Hat");
    EXPECT_EQ(cards.itemType, "costume");
    EXPECT_EQ(cards.itemName, "Hat");
    // The item amount of a card payment carries the level just reached, here 2, and not a number
    // of cards. The currency payments carry the same level as their number of purchases.
    EXPECT_EQ(cards.itemAmount, 2);
    // Liquor is paid before cash, and the checks below depend on that order. The cash balance ends
    // at 100 - 50 = 50.
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    const auto& liquor = player.currencyCalls[0];
    EXPECT_EQ(liquor.currency, UserDataCurrency::Liquor);
    EXPECT_EQ(liquor.amount, 10);
    EXPECT_EQ(liquor.itemType, "costume");
    EXPECT_EQ(liquor.itemName, "Hat");
    EXPECT_EQ(liquor.numPurchases, 2);
    const auto& cash = player.currencyCalls[1];
    EXPECT_EQ(cash.currency, UserDataCurrency::Cash);
    EXPECT_EQ(cash.amount, 50);
    EXPECT_EQ(cash.subSource, "Hat");
    EXPECT_EQ(cash.itemType, "");
    EXPECT_EQ(cash.numPurchases, 2);
    EXPECT_EQ(player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), 50);
    // Only the costume counter of the goals moves.
    for (int track = 0; track < 3; ++track) {
        EXPECT_EQ(player.goalCostumeUpgrades[track], 1);
        EXPECT_EQ(player.goalBusinessUpgrades[track], 0);
    }
}

TEST_F(CostumeUpgradeTest, APaymentNamesTheCostumeEvenWhenALevelListenerUnbindsIt) {
    player.upgradeCosts[0] = UpgradeCosts(3, 0, 0);
    // This listener runs while the level is being changed and takes the design data off the
    // record. The payment still has to name the costume, so Upgrade cannot depend on reading the
    // card type and name from the record after the level has been announced.
    const Engine::Subscription subscription =
        costume->PropertyChanged.Subscribe([this](const std::string&) { costume->UnregisterCostumeData(); });
    costume->Upgrade(false);
    ASSERT_EQ(player.cardCalls.size(), 1u);
    EXPECT_EQ(player.cardCalls[0].cardType, "baker_hat");
    EXPECT_EQ(player.cardCalls[0].itemName, "Hat");
}

// A listener of the level or of the upgrade may drop the record's last owner:
// the upgrade still finishes on a live record (later listeners, the goal
// count, the businesses' recompute), and the record goes once it is done.
TEST_F(CostumeUpgradeTest, AnUpgradeFinishesWhenAListenerDropsTheLastOwner) {
    auto diner = std::make_shared<Business>();
    // An upgrade makes the businesses recompute their multipliers, so one business is placed in
    // the permanent list to count that last step.
    player.businessLists[UserDataContent::Permanent] = {diner};
    int recomputed = 0;
    const Engine::Subscription dinerSub =
        diner->onUpgradeMultiplierUpdated.Subscribe([&](Business&) { ++recomputed; });
    for (const bool onLevel : {true, false}) {
        SCOPED_TRACE(onLevel ? "the level's change drops the owner" : "the upgrade drops the owner");
        costume = std::make_shared<Costume>(data_);
        // The call is made through a plain pointer because a second shared owner held by the test
        // would keep the record alive and hide the case. The weak pointer observes the lifetime
        // without extending it.
        Costume* record = costume.get();
        const std::weak_ptr<Costume> watch = costume;
        player.upgradeCosts[0] = UpgradeCosts(3, 0, 0);
        player.cardCalls.clear();
        recomputed = 0;
        Engine::Subscription drop;
        // The owner can vanish at two moments: when the level property changes, early in the
        // upgrade, or when the upgrade itself is announced. Each pass subscribes to one of them.
        if (onLevel)
            drop = record->PropertyChanged.Subscribe([this](const std::string&) { costume.reset(); });
        else
            drop = record->onUpgraded.Subscribe([this](IUpgradeable&) { costume.reset(); });
        int32_t seenLevel = 0;
        // Subscribed after the dropping listener, so in the second pass it runs on the same event
        // once the owner is gone. Reading level 2 from the item shows that the record is still
        // usable there.
        const Engine::Subscription after =
            record->onUpgraded.Subscribe([&](IUpgradeable& item) { seenLevel = item.GetUpgradeLevel(); });

        record->Upgrade(false);

        EXPECT_EQ(seenLevel, 2);
        ASSERT_EQ(player.cardCalls.size(), 1u);
        EXPECT_EQ(player.cardCalls[0].cardType, "baker_hat");
        EXPECT_EQ(recomputed, 1);
        // The upgrade may keep the record alive for its own duration but must not leave an owner
        // behind, so the weak pointer has expired as soon as the call returns.
        EXPECT_TRUE(watch.expired());
    }
    // The card calls and the recompute count are cleared for each pass, but the goal count is not,
    // so two passes of one upgrade each add up to 2.
    EXPECT_EQ(player.goalCostumeUpgrades[0], 2);
}

// A saved level at either end of the 32-bit range neither wraps nor asks for
// a cost row past it: the top has no next level, the bottom reads as 1.
TEST_F(CostumeUpgradeTest, ASavedLevelAtTheLimitsOfItsTypeReadsWithinThem) {
    data_->SetBonuses({MakeBonus(BusinessInfluence::All, std::vector<float>(4, 1.2f))});
    player.upgradeCosts[0] = UpgradeCosts(1, 0, 0);
    struct Case {
        int32_t saved;
        int32_t read;
        bool upgrades;
    };
    // The largest value is kept as it is and has no next level, because adding one would overflow.
    // The smallest value, 0 and -7 all read as 1, so their upgrade asks for row 0 and not for a
    // negative row.
    for (const Case& c :
         {Case{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), false},
          Case{std::numeric_limits<int32_t>::min(), 1, true}, Case{0, 1, true}, Case{-7, 1, true}}) {
        SCOPED_TRACE(c.saved);
        // The value is written straight into the property under its save key, the way a loaded
        // save would hold it, so the level is corrected on reading and not on writing.
        costume->SetProperty(c.saved, Costume::LEVEL_KEY);
        player.upgradeCostQueries.clear();
        player.cardCalls.clear();
        EXPECT_EQ(costume->level(), c.read);
        EXPECT_EQ(costume->HasUpgradePerks(), c.upgrades);
        EXPECT_EQ(costume->GetUpgradeCosts() != nullptr, c.upgrades);
        if (c.upgrades) {
            ASSERT_EQ(player.upgradeCostQueries.size(), 1u);
            EXPECT_EQ(player.upgradeCostQueries[0].upgradeLevel, 0);
        }
        costume->Upgrade(false);
        // From a corrected reading of 1 the upgrade writes 2, which replaces the odd saved number
        // for good. At the top value nothing is written and no card is taken.
        EXPECT_EQ(costume->level(), c.upgrades ? 2 : c.read);
        EXPECT_EQ(player.cardCalls.size(), c.upgrades ? 1u : 0u);
    }
}

TEST_F(CostumeUpgradeTest, AFreeUpgradeRaisesTheLevelAndTakesNothing) {
    player.upgradeCosts[0] = UpgradeCosts(3, 10, 50);
    costume->Upgrade(true);
    EXPECT_EQ(costume->level(), 2);
    EXPECT_TRUE(player.cardCalls.empty());
    EXPECT_TRUE(player.currencyCalls.empty());
    // A free upgrade skips the payments but still counts towards the goals, so the two steps must
    // stay separate in Upgrade.
    EXPECT_EQ(player.goalCostumeUpgrades[0], 1);
}

TEST_F(CostumeUpgradeTest, TheLastLevelOfTheBonusesHasNoCost) {
    player.upgradeCosts[0] = UpgradeCosts(1, 0, 0);
    player.upgradeCosts[1] = UpgradeCosts(1, 0, 0);
    // Row 2 has a price although no upgrade may use it. That shows it is the end of the three-perk
    // list, and not a missing cost row, that stops the costume at level 3.
    player.upgradeCosts[2] = UpgradeCosts(1, 0, 0);
    EXPECT_TRUE(costume->HasUpgradePerks());
    costume->Upgrade(false);
    costume->Upgrade(false);
    EXPECT_EQ(costume->level(), 3);
    EXPECT_FALSE(costume->HasUpgradePerks());
    EXPECT_EQ(costume->GetUpgradeCosts(), nullptr);
    // Upgrading at the top is a quiet no-op. Levels 2 and 3 cost one card call each, and this
    // third attempt adds none, which leaves two.
    costume->Upgrade(false);
    EXPECT_EQ(costume->level(), 3);
    EXPECT_EQ(player.cardCalls.size(), 2u);
}

TEST_F(CostumeUpgradeTest, ACostumeWithoutBonusesCannotBeUpgraded) {
    // A price exists for the first step, so the null cost below comes from the costume having no
    // bonuses. Its level still reads 1.
    player.upgradeCosts[0] = UpgradeCosts(1, 0, 0);
    const auto plain = std::make_shared<Costume>(MakeCostume("Apron"));
    EXPECT_EQ(plain->GetUpgradeCosts(), nullptr);
    plain->Upgrade(false);
    EXPECT_EQ(plain->level(), 1);
}

TEST_F(CostumeUpgradeTest, ACostRowThatIsNoPriceChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row has one unusable amount: negative cards, a liquor amount that is not a number,
    // negative cash, and an infinity of either sign. NaN needs its own attention, since every
    // ordering comparison with it is false and a plain "less than zero" test lets it through.
    const UpgradeCosts rows[] = {UpgradeCosts(-3, 0, 0), UpgradeCosts(1, nan, 0), UpgradeCosts(1, 0, -50),
                                 UpgradeCosts(1, -inf, 0), UpgradeCosts(1, 0, inf)};
    for (const UpgradeCosts& row : rows) {
        Engine::Testing::LogCapture log;
        player.upgradeCosts[0] = row;
        costume->Upgrade(false);
        EXPECT_EQ(costume->level(), 1);
        // The whole row is judged before anything is taken. The row with cash -50 also asks for
        // one valid card, and even that card must not be paid.
        EXPECT_TRUE(player.cardCalls.empty());
        EXPECT_TRUE(player.currencyCalls.empty());
        EXPECT_EQ(player.goalCostumeUpgrades[0], 0);
        EXPECT_TRUE(log.Contains(LogType::Error, "refused an upgrade cost"));
    }
    EXPECT_EQ(player.cards[std::make_pair(UserDataContent::Permanent, std::string("baker_hat"))], 10);
    EXPECT_EQ(player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), 100);
}

TEST_F(CostumeUpgradeTest, TheLevelWriteKeepsTheHighestCostumeLevel) {
    // The player's highest level only rises: level 3 leaves 5 in place and level 7 replaces it.
    // Writing a level directly is not limited by the bonus list either, which ends at 3 here.
    player.highestCostume = 5;
    costume->SetLevel(3);
    EXPECT_EQ(player.highestCostume, 5);
    costume->SetLevel(7);
    EXPECT_EQ(player.highestCostume, 7);
    EXPECT_EQ(costume->GetNumberOfOwnedCards(), 10);
    EXPECT_EQ(costume->GetRarity(), ItemRarity::Costume);
}

// --- saves -------------------------------------------------------------------------------

// A costume whose data name, card type and asset name all differ is still owned
// and worn after a save and a load.
TEST_F(CostumeTest, ACostumeWithThreeDifferentNamesSurvivesASaveAndLoad) {
    const auto plain = MakeCostume("Apron", "baker_apron");
    // The arguments are asset name, card type and data name, so "a1", "k1" and "c1" show which
    // name each part of the save relies on.
    const auto worn = MakeCostume("a1", "k1", "c1");
    data.AddCostume(plain);
    data.AddCostume(worn);
    auto saved = std::make_shared<Costume>(worn);
    saved->SetLevel(3);
    auto root = std::make_shared<Moorfield::GenericStore::GSObject>();
    // The costume is stored as the base object pointer, the same type under which it is asked for
    // after loading and then cast back.
    root->SetProperty(Moorfield::GenericStore::GSObjectPtr(saved), "costume");
    // The character record saves the worn costume's asset name.
    root->SetProperty(worn->assetName(), "currentCostumeName");

    Moorfield::GenericStore::JSONParser parser;
    const Engine::Json text = parser.RootSerialize(*root);
    // The save must name the costume by its data name. The searched text has no spaces around the
    // colon, so it relies on the compact form of the dump.
    EXPECT_EQ(text.dump().find("\"costumeDataName\":\"c1\"") != std::string::npos, true) << text.dump();
    const Moorfield::GenericStore::GSObjectPtr loadedRoot =
        Moorfield::GenericStore::JSONParser().RootDeserialize(text);
    ASSERT_NE(loadedRoot, nullptr);
    const auto loaded = std::dynamic_pointer_cast<Costume>(
        loadedRoot->GetProperty<Moorfield::GenericStore::GSObjectPtr>("costume"));
    ASSERT_NE(loaded, nullptr);
    // Initialize runs before the design data is read. Afterwards the record must point to the very
    // object registered in the fake game data, not to a copy.
    loaded->Initialize();
    EXPECT_EQ(loaded->costumeData(), worn);
    EXPECT_EQ(loaded->level(), 3);

    // The plain costume comes first and is therefore worn by default, so a failed look-up of the
    // saved name would leave it on and be noticed.
    const auto character = MakeCharacter({plain, worn});
    character->EquipCostume(loadedRoot->GetProperty<std::string>("currentCostumeName"));
    EXPECT_EQ(character->currentCostumeData(), worn);

    // A save from before named the costume by card type.
    EXPECT_EQ(Costume::LoadCostumeDataFromAssetManager("k1"), worn);
    // Unknown and empty names give null here, unlike EquipCostume, which falls back to the
    // default. Callers have to handle the missing record.
    EXPECT_EQ(Costume::LoadCostumeDataFromAssetManager("a2"), nullptr);
    EXPECT_EQ(Costume::LoadCostumeDataFromAssetManager(""), nullptr);
}

// The player records keep a saved costume only when the game data knows its
// name: they must know it by the data name it is saved under.
TEST(CostumeSaveNamesTest, ThePlayerRecordsKnowACostumeByItsSavedDataName) {
    // The real player data service is used here in place of the fake, so the test stands outside
    // the fixture and builds its own game data first.
    FakeDataManager data;
    const auto worn = MakeCostume("a1", "k1", "c1");
    data.AddCostume(worn);
    UserDataService service;
    UserDataService::Install(&service);
    EXPECT_EQ(PlayerRecordSources::FindData(UpgradeableType::Costume, "c1"), worn.get());
    EXPECT_EQ(PlayerRecordSources::FindData(UpgradeableType::Costume, "k1"), worn.get());
    EXPECT_FALSE(PlayerRecordSources::DataExists(UpgradeableType::Costume, "a2"));
    // The service is a local object installed by address, so it is removed before it goes out of
    // scope. The checks above are of the kind that continue after a failure, so a failed one does
    // not skip this line.
    UserDataService::Install(nullptr);
}

}  // namespace

}  // namespace costume_test
