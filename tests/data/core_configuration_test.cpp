// The core configuration asset: defaults of a stored asset, the cost, unlock
// and weighting look-ups and the progression look-ups.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "boot/ModuleSetUps.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/Denomination.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EventBalanceData.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "story/records/PlotPointData.h"
#include "support/DataBundles.h"
#include "support/DataFixtures.h"
#include "support/FakeRemoteConfigService.h"

namespace core_configuration_test {

namespace {

using Testing::LoadDataFixture;

// googletest builds a new fixture object for each test and runs SetUp on it, so a test works on
// its own freshly read configuration and changes made by one cannot reach the next.
class CoreConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = LoadDataFixture<CoreConfigurationData>("core_configuration.json", "CoreConfigurationData");
    }
    // The fixture owns the asset. The cost look-ups return raw pointers to rows held inside it, so
    // such a pointer is good for as long as this member lives and must not be kept beyond the
    // test.
    std::unique_ptr<CoreConfigurationData> config;
};

// A design-data item of a chosen kind and rarity.
class Item final : public IProgressData {
public:
    // Kind and rarity are taken as given and not checked, so a test can build pairs that game data
    // might not hold, such as a character of rarity None or a kind made by a cast.
    Item(UpgradeableType type, ItemRarity rarity) : type_(type), rarity_(rarity) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type_; }
    ItemRarity GetRarity() const override { return rarity_; }

private:
    UpgradeableType type_;
    ItemRarity rarity_;
};

// A character record whose kind is free to choose. It can pose as a character, a repeater or a
// costume, which lets one class reach the table, the null and the throwing paths of the unlock
// look-up.
class Character final : public AbstractCharacterData {
public:
    // The rarity goes into the inherited _rarity in the body, because a constructor's initializer
    // list cannot name a member of a base class. The kind has no such member here and is answered
    // through the override.
    Character(UpgradeableType type, ItemRarity rarity) : type_(type) { _rarity = rarity; }
    UpgradeableType GetAssociatedUpgradeableType() const override { return type_; }

private:
    UpgradeableType type_;
};

// These values come from the record's own member defaults and hold because the fixture asset
// leaves the members out. Adding one of them to core_configuration.json, or changing a default in
// the record, shows up here.
TEST_F(CoreConfigurationTest, MembersMissingFromTheAssetKeepTheirDefaults) {
    EXPECT_FLOAT_EQ(config->sceneSetupInputDelay(), 2.0f);
    EXPECT_TRUE(config->showExplicitTOSDialog());
    EXPECT_EQ(config->PromoSlotCount(), 1);
    EXPECT_FLOAT_EQ(config->PromoSlotMoveAnimationDuration(), 1.0f);
    EXPECT_FLOAT_EQ(config->BusinessUpgradeAnimationSpeedMultipler(), 2.0f);
    EXPECT_FLOAT_EQ(config->BusinessUpgradeAnimationSpeedMinSeason(), 6.0f);
    EXPECT_FLOAT_EQ(config->maxGamePauseTime(), 86400.0f);
    EXPECT_FLOAT_EQ(config->BusinessStallTelvarEventInterval(), 120.0f);
    EXPECT_FLOAT_EQ(config->leaderboardRefreshTime(), 20.0f);
    EXPECT_EQ(config->minSeasonForCostumes(), 6);
    EXPECT_EQ(config->minSeasonForCollectorsTutorial(), 7);
    EXPECT_EQ(config->minSeasonForGameServicePrompt(), 2);
    EXPECT_DOUBLE_EQ(config->hackAddedCashWhenAt0Cash(), 550000.0);
    EXPECT_EQ(config->twitterUrl, "");
    // A fresh asset holds 3; the fixture sets 5.
    CoreConfigurationData fresh;
    // In permanent mode the configuration's own season is read and the event value is not needed,
    // so an empty optional is enough. The 3 next to the fixture's 5 proves that the stored member
    // replaces a default.
    EXPECT_EQ(fresh.upsellDialogSeasonActivate(UserDataContent::Permanent, std::nullopt), 3);
}

TEST_F(CoreConfigurationTest, MembersOfTheAssetAreRead) {
    EXPECT_EQ(config->facebookUrl, "https://example.org/moorfield");
    // The expected value is the Android member itself, not a literal. The check therefore pins
    // which store address is picked, whatever text the fixture holds for it.
    EXPECT_EQ(config->platformStoreUrl(), config->androidStoreUrl);
    EXPECT_EQ(config->tosVersion(), 4);
    EXPECT_FLOAT_EQ(config->PromoSlotSpace(), 12.5f);
    EXPECT_FLOAT_EQ(config->maxServerTimeDifferenceSeconds(), 30.0f);
    EXPECT_EQ(config->serviceCallTimeTuple().maxRetries, 2);
    // The vector comparison covers length and order as well as the values. Exact float equality is
    // fine here, since 5 and 10 have exact float forms.
    EXPECT_EQ(config->serviceCallTimeTuple().timeoutSeconds, (std::vector<float>{5, 10}));
    // Partly stored records keep the defaults of the members left out.
    const UpgradeCosts* second =
        config->GetUpgradeCostsByRarity(ItemRarity::Common, 1, UpgradeableType::Business);
    // The level is zero-based, so level 1 is the second row, with 102 cards. The assertion ends
    // the test on a null row, before the next lines would dereference it.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->cards(), 102);
    EXPECT_DOUBLE_EQ(second->liquor(), 0.0);
}

TEST_F(CoreConfigurationTest, TheStoredFormRoundTrips) {
    // The record goes to JSON, back to an object and to JSON again, and the two JSON values are
    // compared. That covers the described fields without an equality operator on the record, but a
    // field missing from the description would go unnoticed by the comparison.
    const Engine::Json stored = Engine::Fields::ToJson(*config);
    // Defaults are written out too: the asset leaves this member out, yet the stored form has it
    // with its default of 1. A stored record is thus complete and does not depend on later
    // defaults.
    EXPECT_EQ(stored["_promoSlotCount"], 1);
    EXPECT_TRUE(stored.contains("_businessUpgradeAnimationSpeedMultipler"));
    // The object is rebuilt from a type name given as text, and the second ToJson is given the
    // same name to pick the field description by.
    auto again = Engine::Fields::FromJson("CoreConfigurationData", stored);
    EXPECT_EQ(Engine::Fields::ToJson(*again, "CoreConfigurationData"), stored);
}

// The card counts in the fixture tell where a row came from: the hundreds stand for the kind, the
// tens for the rarity and the units for the row. So 211 is the first row of the rare character
// table, and a look-up that lands in a wrong table gives a visibly wrong number. Costumes are the
// exception: the rarities tried, None included, share the table starting at 401.
TEST_F(CoreConfigurationTest, UpgradeCostTablesBySelection) {
    struct Case {
        UpgradeableType type;
        ItemRarity rarity;
        int32_t firstCards;  // 0: no table
        // The expected row count, which is also the number of upgrades possible; 0 where the kind
        // and rarity have no table.
        int32_t length;
    };
    const Case cases[] = {
        {UpgradeableType::Business, ItemRarity::Common, 101, 2},
        {UpgradeableType::Business, ItemRarity::Rare, 111, 1},
        {UpgradeableType::Business, ItemRarity::Epic, 121, 1},
        {UpgradeableType::Business, ItemRarity::Legendary, 0, 0},
        {UpgradeableType::Business, ItemRarity::Costume, 0, 0},
        {UpgradeableType::Character, ItemRarity::Common, 201, 3},
        {UpgradeableType::Character, ItemRarity::Rare, 211, 1},
        {UpgradeableType::Character, ItemRarity::Epic, 221, 1},
        {UpgradeableType::Character, ItemRarity::Legendary, 231, 1},
        {UpgradeableType::Character, ItemRarity::None, 0, 0},
        {UpgradeableType::Repeater, ItemRarity::Common, 301, 1},
        {UpgradeableType::Repeater, ItemRarity::Rare, 311, 1},
        {UpgradeableType::Repeater, ItemRarity::Epic, 321, 1},
        {UpgradeableType::Repeater, ItemRarity::Legendary, 331, 2},
        {UpgradeableType::Repeater, ItemRarity::Costume, 0, 0},
        {UpgradeableType::Costume, ItemRarity::Common, 401, 4},
        {UpgradeableType::Costume, ItemRarity::Legendary, 401, 4},
        {UpgradeableType::Costume, ItemRarity::None, 401, 4},
        {static_cast<UpgradeableType>(0), ItemRarity::Common, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " rarity " << int(c.rarity));
        // Level 0 asks for the first row. A null result is turned into 0 below, so that one
        // comparison serves both the cases with a table and those without.
        const UpgradeCosts* first = config->GetUpgradeCostsByRarity(c.rarity, 0, c.type);
        EXPECT_EQ(first ? first->cards() : 0, c.firstCards);
        // The maximum is the length of the table: common business upgrades have rows 101 and 102,
        // so the answer is 2. A missing table gives 0 and does not throw.
        EXPECT_EQ(config->GetMaxNumberOfUpgrades(c.rarity, c.type), c.length);
    }
}

// The common character table has three rows, so levels 0 to 2 are valid. Both -1 and 3 must give
// null, which callers have to check for, and level 2 is the last row, 203. The upper bound is the
// value GetMaxNumberOfUpgrades returns, which is itself already out of range as a level.
TEST_F(CoreConfigurationTest, UpgradeLevelsOutsideTheTableHaveNoCosts) {
    const auto type = UpgradeableType::Character;
    EXPECT_EQ(config->GetUpgradeCostsByRarity(ItemRarity::Common, -1, type), nullptr);
    EXPECT_EQ(config->GetUpgradeCostsByRarity(ItemRarity::Common, 3, type), nullptr);
    const UpgradeCosts* last = config->GetUpgradeCostsByRarity(ItemRarity::Common, 2, type);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->cards(), 203);
    // The asset's own row, not a copy.
    EXPECT_EQ(last, config->GetUpgradeCostsByRarity(ItemRarity::Common, 2, type));
}

// The permissions for cards and for liquor are separate settings. The four character rarities from
// Common to Legendary run through the four combinations, so an answer taken from the other flag or
// from a neighbouring rarity fails.
TEST_F(CoreConfigurationTest, ImpulseBuyByKindAndRarity) {
    struct Case {
        UpgradeableType type;
        ItemRarity rarity;
        bool cards;
        // Expected answer of CanImpulseBuySoftCurrencyForUpgrade; liquor is the soft currency that
        // method speaks of.
        bool liquor;
    };
    const Case cases[] = {
        {UpgradeableType::Character, ItemRarity::Common, true, false},
        {UpgradeableType::Character, ItemRarity::Rare, false, true},
        {UpgradeableType::Character, ItemRarity::Epic, true, true},
        {UpgradeableType::Character, ItemRarity::Legendary, false, false},
        // A costume-rarity item uses the common entry.
        {UpgradeableType::Character, ItemRarity::Costume, true, false},
        {UpgradeableType::Repeater, ItemRarity::Legendary, true, false},
        {UpgradeableType::Repeater, ItemRarity::Common, false, false},
        {UpgradeableType::Costume, ItemRarity::Costume, false, true},
        {UpgradeableType::Business, ItemRarity::Rare, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " rarity " << int(c.rarity));
        const Item item(c.type, c.rarity);
        EXPECT_EQ(config->CanImpulseBuyCardsForUpgrade(item), c.cards);
        EXPECT_EQ(config->CanImpulseBuySoftCurrencyForUpgrade(item), c.liquor);
    }
}

// These look-ups throw for input outside their tables, while the upgrade-cost look-up answers null
// for an unknown kind. A plain false would be indistinguishable from an entry that forbids the
// purchase.
TEST_F(CoreConfigurationTest, ImpulseBuyOutsideTheTablesIsNotImplemented) {
    EXPECT_THROW(config->CanImpulseBuyCardsForUpgrade(Item(UpgradeableType::Character, ItemRarity::None)),
                 Engine::NotImplementedException);
    // Here the rarity is an ordinary one and the kind is the part without a table, so this reaches
    // the other way to fall outside: by kind and not by rarity.
    EXPECT_THROW(config->CanImpulseBuySoftCurrencyForUpgrade(
                     Item(static_cast<UpgradeableType>(9), ItemRarity::Common)),
                 Engine::NotImplementedException);
}

// The look-up has three outcomes. A listed kind and rarity give a row, a rarity without a row
// gives null, and a kind without unlock costs throws. A caller must check for null even when the
// kind is right.
TEST_F(CoreConfigurationTest, UnlockCostsOfCharactersAndRepeaters) {
    const UnlockCosts* common =
        config->GetUnlockCostsByRarity(Character(UpgradeableType::Character, ItemRarity::Common));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->shards(), 10);
    EXPECT_EQ(config->GetUnlockCostsByRarity(Character(UpgradeableType::Character, ItemRarity::Legendary))
                  ->shards(),
              40);
    EXPECT_EQ(
        config->GetUnlockCostsByRarity(Character(UpgradeableType::Repeater, ItemRarity::Rare))->shards(), 25);
    // A listed rarity that the asset left out reads as its default.
    EXPECT_EQ(
        config->GetUnlockCostsByRarity(Character(UpgradeableType::Repeater, ItemRarity::Epic))->shards(), 0);
    // Costume is used here as a rarity of a character, which gives null. The last check uses
    // Costume as the kind, and that throws; the two enumerations share the name but take different
    // paths.
    EXPECT_EQ(config->GetUnlockCostsByRarity(Character(UpgradeableType::Character, ItemRarity::Costume)),
              nullptr);
    EXPECT_EQ(config->GetUnlockCostsByRarity(Character(UpgradeableType::Character, ItemRarity::None)),
              nullptr);
    // The common rarity would be found for a character, so the exception can come from the kind
    // alone.
    EXPECT_THROW(config->GetUnlockCostsByRarity(Character(UpgradeableType::Costume, ItemRarity::Common)),
                 Engine::NotImplementedException);
}

// Records with just _rarity set are enough, as the reward depends on the rarity: 7 for rare and 3
// for legendary. The epic record and a null character both give 0, so the result can be added to a
// card count without a check first.
TEST_F(CoreConfigurationTest, CardRewardOfAnUnlockedCharacterIsTheFirstEntryOfItsRarity) {
    CharacterData rare;
    rare._rarity = ItemRarity::Rare;
    CharacterData epic;
    epic._rarity = ItemRarity::Epic;
    CharacterData legendary;
    legendary._rarity = ItemRarity::Legendary;
    EXPECT_EQ(config->GetCardRewardForUnlockedCharacter(&rare), 7);
    EXPECT_EQ(config->GetCardRewardForUnlockedCharacter(&legendary), 3);
    EXPECT_EQ(config->GetCardRewardForUnlockedCharacter(&epic), 0);
    EXPECT_EQ(config->GetCardRewardForUnlockedCharacter(nullptr), 0);
}

// The permanent game and the timed event hold separate weightings: a rare card weighs 2.5 in the
// first and 7 in the second. The result is an optional, empty for a mode or rarity without
// settings, and callers must test it before use.
TEST_F(CoreConfigurationTest, RandomCardWeightingByContentMode) {
    auto weighting =
        config->GetRandomContentSpecificCardWeighting(ItemRarity::Rare, UserDataContent::Permanent);
    // Dereferencing an empty optional is undefined behaviour, so the test has to stop here if
    // there is no weighting.
    ASSERT_TRUE(weighting.has_value());
    EXPECT_FLOAT_EQ(weighting->baseWeight(), 2.5f);
    EXPECT_FLOAT_EQ(weighting->curveDegree(), 3.0f);
    weighting =
        config->GetRandomContentSpecificCardWeighting(ItemRarity::Rare, UserDataContent::TimeLimitedEvent);
    ASSERT_TRUE(weighting.has_value());
    EXPECT_FLOAT_EQ(weighting->baseWeight(), 7.0f);
    EXPECT_FALSE(config->GetRandomContentSpecificCardWeighting(ItemRarity::Rare, UserDataContent::None));
    // Both does not merge the two worlds or prefer one of them; it gives nothing, just as None
    // does.
    EXPECT_FALSE(config->GetRandomContentSpecificCardWeighting(ItemRarity::Rare, UserDataContent::Both));
    EXPECT_FALSE(config->GetRandomContentSpecificCardWeighting(ItemRarity::None, UserDataContent::Permanent));
    EXPECT_TRUE(
        config->GetRandomContentSpecificCardWeighting(ItemRarity::Costume, UserDataContent::Permanent));
}

TEST_F(CoreConfigurationTest, AnEnabledRemoteWeightingReplacesOnlyItsOwnWorld) {
    Testing::FakeRemoteConfigService remote;
    // This key covers the permanent game and CardWeightingEvent the timed event. Values of 42 and
    // 99 differ from the asset's 2.5 and 7, so a result shows which source it came from.
    remote.settings["CardWeightingMaingame"] = {{"isEnabled", true},
                                                {"_rareRandomCardWeighting", {{"_baseWeight", 42}}}};
    // The remote weight is present but switched off. If isEnabled were ignored, the event look-up
    // would return 99 and not the asset's 7.
    remote.settings["CardWeightingEvent"] = {{"isEnabled", false},
                                             {"_rareRandomCardWeighting", {{"_baseWeight", 99}}}};
    // The look-up receives the remote settings as a function argument. It captures the service by
    // reference, so the service must outlive the calls. The final check leaves the argument out
    // and gets 2.5 again, which also shows that the earlier answer of 42 was not written into the
    // asset.
    const auto settings = [&](const std::string& key) { return remote.FindSettings(key); };
    EXPECT_FLOAT_EQ(
        config->GetRandomContentSpecificCardWeighting(ItemRarity::Rare, UserDataContent::Permanent, settings)
            ->baseWeight(),
        42.0f);
    // A disabled remote value leaves the asset's own settings.
    EXPECT_FLOAT_EQ(config
                        ->GetRandomContentSpecificCardWeighting(ItemRarity::Rare,
                                                                UserDataContent::TimeLimitedEvent, settings)
                        ->baseWeight(),
                    7.0f);
    // Without the remote configuration's settings the asset's own count.
    EXPECT_FLOAT_EQ(
        config->GetRandomContentSpecificCardWeighting(ItemRarity::Rare, UserDataContent::Permanent)
            ->baseWeight(),
        2.5f);
}

// In the formulas n is the missing amount, b the base cost and i the increment. The first price is
// 4 + 6 * 0.5 = 7 and the second 2.5 * 1 + 1 = 3.5, so fractional amounts are priced without
// rounding.
TEST_F(CoreConfigurationTest, MissingResourcePricesEvaluateTheirEquationWithNBAndI) {
    // "b + n * i" with b = 4, i = 0.5.
    EXPECT_DOUBLE_EQ(config->GetMissingCommonCharacterCardZoltcoinCost(6), 7.0);
    // "n * b + i" with the defaults b = 1, i = 1.
    EXPECT_DOUBLE_EQ(config->GetMissingLiquorZoltcoinCost(2.5), 3.5);
    // No shortfall costs nothing, although the formula is not 0 there.
    EXPECT_DOUBLE_EQ(config->GetMissingCommonCharacterCardZoltcoinCost(0), 0.0);
    // A negative shortfall counts as none. The formula itself would give -3 * 1 + 1 = -2, a
    // negative price, so the amount has to be tested before the equation is evaluated.
    EXPECT_DOUBLE_EQ(config->GetMissingLiquorZoltcoinCost(-3), 0.0);
    // No equation: every amount costs 0.
    EXPECT_DOUBLE_EQ(config->GetMissingRareCharacterCardZoltcoinCost(10), 0.0);
    EXPECT_DOUBLE_EQ(config->GetMissingBusinessCardZoltcoinCost(10), 0.0);
}

TEST(MissingResourceEquationTest, AFreshEquationHasBaseCostAndIncrementOne) {
    const MissingResourceEquation fresh;
    EXPECT_DOUBLE_EQ(fresh.baseCost(), 1.0);
    EXPECT_DOUBLE_EQ(fresh.increment(), 1.0);
    // Base cost and increment play no part until a formula is set: without one, an amount of 5
    // costs 0 in spite of the two ones.
    EXPECT_DOUBLE_EQ(fresh.Evaluate(5), 0.0);
}

TEST(MissingResourceEquationTest, AnEquationThatCannotCompileCostsNothing) {
    // A formula that does not parse: the equation reads as not set.
    const MissingResourceEquation price(1, 1, EconomyEquationField("price", "n * ("));
    // A broken formula does not throw and its price of 0 looks like a free item. isSet is what
    // tells the two apart.
    EXPECT_FALSE(price.equation().isSet());
    EXPECT_DOUBLE_EQ(price.Evaluate(3), 0.0);
}

// The result is the number of thresholds at or below the level. The first two are 10 and 25: level
// 24 gives 1 and level 25 gives 2, so reaching a threshold exactly counts. Past the last one the
// result stays at 3, however high the level.
TEST_F(CoreConfigurationTest, CustomerLevelCountsTheThresholdsReached) {
    struct Case {
        int32_t level;
        int32_t customers;
    };
    for (const Case& c :
         {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{24, 1}, Case{25, 2}, Case{50, 3}, Case{1000, 3}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(config->GetCustomerLevel(c.level), c.customers);
    }
    // A configuration without thresholds gives 0 for a high level too, so the count needs no
    // special case for an empty list.
    EXPECT_EQ(CoreConfigurationData().GetCustomerLevel(100), 0);
}

TEST_F(CoreConfigurationTest, DenominationsAndTheirBounds) {
    EXPECT_EQ(config->GetDenomination(1, true), "K");
    EXPECT_EQ(config->GetDenomination(2, false), "Million");
    EXPECT_EQ(config->GetDenomination(0, true), "");
    EXPECT_EQ(config->GetDenomination(3, true), "??");
    EXPECT_EQ(config->GetDenomination(-1, true), "??");
    EXPECT_EQ(config->GetDenomination(-1, false), "??");
}

// Goals matter in the unlock season alone. For the store, season 2 is refused even with 99 goals,
// season 3 needs two goals, and season 4 is open with none. A timed event skips the gate, while
// content mode None refuses a listed button.
TEST_F(CoreConfigurationTest, HudButtonGating) {
    struct Case {
        ScreenID screen;
        int32_t season;
        int32_t goals;
        UserDataContent mode;
        bool enabled;
    };
    const Case cases[] = {
        // The first entry for the store: season 3, two goals.
        {ScreenID::Store, 2, 99, UserDataContent::Permanent, false},
        {ScreenID::Store, 3, 1, UserDataContent::Permanent, false},
        {ScreenID::Store, 3, 2, UserDataContent::Permanent, true},
        {ScreenID::Store, 4, 0, UserDataContent::Permanent, true},
        {ScreenID::Store, 0, 0, UserDataContent::TimeLimitedEvent, true},
        {ScreenID::Store, 0, 0, UserDataContent::None, false},
        // The entry without a screen id is the business-upgrade screen's.
        {ScreenID::BusinessUpgrade, 0, 0, UserDataContent::Permanent, false},
        {ScreenID::BusinessUpgrade, 1, 0, UserDataContent::Permanent, true},
        // Unlisted screens are always enabled.
        {ScreenID::SeasonPass, 0, 0, UserDataContent::Permanent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << int(c.screen) << " season " << c.season);
        EXPECT_EQ(config->CanHudButtonBeEnabled(c.screen, c.season, c.goals, c.mode), c.enabled);
    }
    // An empty list of button settings gates nothing, so the store is enabled in season 0, which
    // the fixture's entry would refuse.
    EXPECT_TRUE(
        CoreConfigurationData().CanHudButtonBeEnabled(ScreenID::Store, 0, 0, UserDataContent::Permanent));
}

// The unlock season is read from the same entries that gate the buttons. A screen without an entry
// gives -1, which cannot be mistaken for a real season 0; callers must handle it before comparing
// seasons.
TEST_F(CoreConfigurationTest, HudButtonUnlockSeason) {
    EXPECT_EQ(config->GetHudButtonUnlockSeason(ScreenID::Store), 3);
    EXPECT_EQ(config->GetHudButtonUnlockSeason(ScreenID::BusinessUpgrade), 1);
    EXPECT_EQ(config->GetHudButtonUnlockSeason(ScreenID::Map), -1);
    EXPECT_EQ(CoreConfigurationData().GetHudButtonUnlockSeason(ScreenID::Store), -1);
}

TEST_F(CoreConfigurationTest, UpsellSeasonByContentMode) {
    EventBalanceData balance;
    balance._upsellDialogSeasonActivate = 8;
    // The event's season is handed over as an optional, so the configuration needs no event record
    // and an absent event is simply nullopt.
    const std::optional<int32_t> event = balance.upsellDialogSeasonActivate();
    // With 5 in the configuration and 8 in the event the source is visible: permanent mode ignores
    // the event value, and event mode takes it or gives 0 when there is none. None and Both give 0
    // even though a value is passed.
    EXPECT_EQ(config->upsellDialogSeasonActivate(UserDataContent::Permanent, event), 5);
    EXPECT_EQ(config->upsellDialogSeasonActivate(UserDataContent::TimeLimitedEvent, event), 8);
    EXPECT_EQ(config->upsellDialogSeasonActivate(UserDataContent::TimeLimitedEvent, std::nullopt), 0);
    EXPECT_EQ(config->upsellDialogSeasonActivate(UserDataContent::None, event), 0);
    EXPECT_EQ(config->upsellDialogSeasonActivate(UserDataContent::Both, event), 0);
}

}  // namespace

namespace {

TEST(CoreConfigurationFormatTest, MembersOfTheWrongKindOrUnknownKeepTheDefaults) {
    // The capture must exist before the record is made, because the warnings counted at the end
    // are logged while the members are read.
    Engine::Testing::LogCapture log;
    const auto config = Testing::MakeRecord<CoreConfigurationData>(
        {{"_promoSlotCount", "three"},
         {"_maxGamePauseTime", Engine::Json::array()},
         {"_noSuchField", 1},
         {"_hudButtonSettings", {{{"_screenId", 42}, {"_unlockSeason", 2}}}},
         {"_customerAppearanceThresholds", {{{"_threshold", 5}}, {{"_threshold", "x"}}}}});
    EXPECT_EQ(config.PromoSlotCount(), 1);
    EXPECT_FLOAT_EQ(config.maxGamePauseTime(), 86400.0f);
    // An enumeration value the game does not name is kept, so a newer asset still loads.
    EXPECT_EQ(config.GetHudButtonUnlockSeason(static_cast<ScreenID>(42)), 2);
    // A member of the wrong kind inside a list element keeps that member's default.
    ASSERT_EQ(config.customerAppearanceThresholds().size(), 2u);
    // The faulty element stays in the list with its default threshold of 0, so the positions of
    // the other elements do not shift.
    EXPECT_EQ(config.customerAppearanceThresholds()[1].threshold(), 0);
    // Four members cannot be stored: the text for a slot count, the array for a time, the unknown
    // field and the text threshold. Asking for at least that many warnings leaves room for further
    // messages.
    EXPECT_GE(log.Count(Engine::LogType::Warning), 4u);
}

}  // namespace

namespace {

// The season pass's story scenes come from the list its reference names, by
// the scene's asset name.
TEST(CoreConfigurationSeasonPassTest, StoryScenesAreFoundByNameInTheSeasonPassList) {
    // The modules' type registrations come first, because the bundles below name their asset types
    // by text.
    SetUpModules();
    Engine::Testing::FrameDriver driver;
    Testing::DataBundles bundles;
    const std::string folder = "Assets/AssetBundles/Data/SeasonPass/";
    for (const char* scene : {"Welcome", "FinalTier"})
        bundles.Add("data", folder + scene + ".asset", "PlotPointSequenceData", "{}");
    bundles.Add("data", folder + "SeasonPassScenes.asset", "PlotPointAssetReferenceDataList",
                R"({"_dataList":[{"_guid":"","_path":")" + folder +
                    R"(Welcome.asset","bundleToCheck":""},)"
                    R"({"_guid":"","_path":")" +
                    folder + R"(FinalTier.asset","bundleToCheck":""}]})");
    // The configuration names the list and the list names the scenes, so a look-up passes through
    // two references: from CoreSettings to SeasonPassScenes and from there to Welcome or
    // FinalTier.
    bundles.Add("data", "Assets/AssetBundles/Data/Settings/CoreSettings.asset", "CoreConfigurationData",
                R"({"_seasonPassPlotPoints":{"_guid":"","_path":")" + folder +
                    R"(SeasonPassScenes.asset","bundleToCheck":""}})");
    // An empty object leaves the list reference at its default, which gives the case of a
    // configuration without a season pass.
    bundles.Add("other", "Assets/AssetBundles/Data/Settings/NoPass.asset", "CoreConfigurationData", "{}");
    ASSERT_TRUE(bundles.Start(driver));
    ASSERT_TRUE(bundles.LoadAll(driver));
    auto& assets = Moorfield::Services::AssetManagement::AssetManager::Instance();
    const auto config = assets.GetAsset<CoreConfigurationData>("CoreSettings.asset");
    ASSERT_NE(config, nullptr);

    EXPECT_TRUE(config->HasSeasonPassPlotPointWithName("Welcome"));
    EXPECT_TRUE(config->HasSeasonPassPlotPointWithName("FinalTier"));
    EXPECT_FALSE(config->HasSeasonPassPlotPointWithName("Missing"));
    const auto welcome = config->GetSeasonPassPlotPointByName("Welcome");
    ASSERT_NE(welcome, nullptr);
    // A scene is looked up by its bare file name, but the loaded asset's own name is the full path
    // with its extension. Comparing that name with the look-up key would not match.
    EXPECT_EQ(welcome->name, folder + "Welcome.asset");
    // The look-up hands out the very object the asset manager holds, not a second copy, so both
    // ways of fetching a scene see the same state.
    EXPECT_EQ(config->GetSeasonPassPlotPointByName("FinalTier"),
              assets.GetAsset<PlotPointSequenceData>("FinalTier.asset"));
    EXPECT_EQ(config->GetSeasonPassPlotPointByName("Missing"), nullptr);

    // Without a list named, nothing is found and nothing fails.
    const auto noPass = assets.GetAsset<CoreConfigurationData>("NoPass.asset");
    ASSERT_NE(noPass, nullptr);
    EXPECT_FALSE(noPass->HasSeasonPassPlotPointWithName("Welcome"));
    EXPECT_EQ(noPass->GetSeasonPassPlotPointByName("Welcome"), nullptr);
}

}  // namespace

}  // namespace core_configuration_test
