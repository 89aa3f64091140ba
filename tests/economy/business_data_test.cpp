/*
 * Checks the design data of a business: how it is read from JSON, its names, its perks by level,
 * its formulas and its link to the player. The data asks an installed look-up for the player's
 * business, and the answer decides both the binding provider and whether a card may be awarded.
 * Names are chosen by a skin and a content mode, with the asset acting as its own skin outside an
 * event. The look-up is set on the class and not on one object, so a test that replaces it must
 * put the usual one back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyContent.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "engine/Fields.h"
#include "tests/economy/BusinessFixture.h"

namespace business_data_test {

namespace {

using Engine::LogType;
using Testing::BusinessFixture;

class BusinessDataTest : public BusinessFixture {};

TEST_F(BusinessDataTest, TheDesignFieldsReadUnderTheirStoredNames) {
    BusinessData read;
    // Fields are matched by their stored names, so renaming one breaks existing data. A field
    // missing from the JSON keeps its default: the first bonus has no _speedMultiplier and the
    // asset no renovation scale, and both read as 1, which changes nothing when multiplied.
    Engine::Fields::Overwrite(read, Engine::Json::parse(R"({
        "_displayName": {"_text": "Diner"}, "_fullName": {"_text": "Dina's Diner"},
        "_businessRarity": 2, "_isTopBusiness": true, "_buyingCost": 2500.5, "_isPurchasedByDefault": true,
        "_upgradeBonuses": [{"_payoutMultiplier": 1.5}, {"_speedMultiplier": 2}],
        "_businessRenovationOffsets": [{"x": 1, "y": 2, "z": 3}],
        "_baseUpgradeCost": 12, "_rampingCoefficient": 1.07,
        "_basePayout": 4, "_baseTimerDuration": 90,
        "_businessOffSeasonUpgradeDialog": {"_text": "Come back next season"}
    })"));
    EXPECT_EQ(read._displayName.GetLocalized(), "Diner");
    EXPECT_EQ(read._fullName.GetLocalized(), "Dina's Diner");
    // The rarity is stored as a number, so the order of the enumerators is part of the data
    // format: 2 has to go on meaning Epic.
    EXPECT_EQ(read.businessRarity(), ItemRarity::Epic);
    EXPECT_TRUE(read.isTopBusiness());
    EXPECT_DOUBLE_EQ(read.buyingCost(), 2500.5);
    EXPECT_TRUE(read.isPurchasedByDefault());
    ASSERT_EQ(read._upgradeBonuses.size(), 2u);
    EXPECT_FLOAT_EQ(read._upgradeBonuses[0]._payoutMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(read._upgradeBonuses[0]._speedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(read._upgradeBonuses[1]._speedMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(read.renovationScale(), 1.0f);
    ASSERT_EQ(read.businessRenovationOffsets().size(), 1u);
    EXPECT_FLOAT_EQ(read.businessRenovationOffsets()[0].z, 3.0f);
    EXPECT_DOUBLE_EQ(read.baseUpgradeCost(), 12);
    EXPECT_DOUBLE_EQ(read.rampingCoefficient(), 1.07);
    EXPECT_DOUBLE_EQ(read.basePayout(), 4);
    EXPECT_EQ(read.baseTimerDuration(), 90);
    EXPECT_EQ(read.businessOffSeasonUpgradeDialog().GetLocalized(), "Come back next season");
    // Written back, it reads the same.
    BusinessData again;
    // Comparing the JSON of both objects also covers written fields that have no check of their
    // own above.
    Engine::Fields::Overwrite(again, Engine::Fields::ToJson(read));
    EXPECT_EQ(Engine::Fields::ToJson(again), Engine::Fields::ToJson(read));
}

TEST_F(BusinessDataTest, EmptyNamesFallBackToTheAssetsOwnName) {
    auto garage = std::make_shared<BusinessData>();
    // The asset's name is a path; its folders and extension are dropped to give "Garage". The card
    // type is still empty, so it falls back to the same name.
    garage->name = "Data/Businesses/Garage.asset";
    EXPECT_EQ(garage->GetDataName(), "Garage");
    EXPECT_EQ(garage->GetLegacyCardType(), "Garage");
    // Once set, the card type wins over the asset's name.
    garage->_cardType = "garage_cards";
    EXPECT_EQ(garage->GetLegacyCardType(), "garage_cards");
}

TEST_F(BusinessDataTest, ThePerkOfALevelCountsOnlyAboveOne) {
    // Level n looks at entry n − 1. Level 1 has the payout of 1.5, while at level 2 the payout is
    // exactly 1 and counts as no perk. Perks are not carried forward as multipliers are: the
    // payout perk of level 1 is not reported at level 2.
    diner->_upgradeBonuses = {UpgradePerk(1.5f, 1.0f, 1.0f, 1.0f), UpgradePerk(1.0f, 1.2f, 1.1f, 3.0f)};
    struct Case {
        UpgradePerkType type;
        int32_t level;
        bool expected;
    };
    // Levels 0 and 3 lie outside the two entries and answer false instead of reading past the
    // list.
    for (const Case& c :
         {Case{UpgradePerkType::Payout, 1, true}, Case{UpgradePerkType::Payout, 2, false},
          Case{UpgradePerkType::TimerReduction, 2, true}, Case{UpgradePerkType::Discount, 2, true},
          Case{UpgradePerkType::TapPower, 2, true}, Case{UpgradePerkType::Reward, 2, false},
          Case{UpgradePerkType::Payout, 0, false}, Case{UpgradePerkType::TimerReduction, 3, false}})
        EXPECT_EQ(diner->HasUpgradePerkAtLevel(c.type, c.level), c.expected)
            << static_cast<int>(c.type) << " at " << c.level;
}

TEST_F(BusinessDataTest, TheFormulasGetTheirContextAndTheTimerNeverTheLevel) {
    // This points at the fixture's own configuration, so the timer formula replaced further down
    // is seen through it without fetching it again.
    const CoreConfigurationData* configuration = data.coreConfigurationData();
    // Base 10, level 3 and multiplier 2 give 10 * 3 * 2 = 60.
    EXPECT_DOUBLE_EQ(diner->GetPayout(configuration, 3, 2.0), 60);
    // 60 / 2 = 30; the level of 7 has no part in it.
    EXPECT_DOUBLE_EQ(diner->GetTimerDuration(configuration, 7, 2.0), 30);
    EXPECT_DOUBLE_EQ(diner->GetUpgradeCost(configuration, 4, 2, 1.0), 40);
    // A timer formula naming "level" finds no such name: the formula fails to 0.
    data.configuration.businessTimer = EconomyEquationField("businessTimer", "BaseTimerDuration + level");
    EXPECT_DOUBLE_EQ(diner->GetTimerDuration(configuration, 7, 1.0), 0);
    // Without a configuration every formula is 0.
    EXPECT_DOUBLE_EQ(diner->GetPayout(nullptr, 3, 2.0), 0);
    // A caller has to expect null here. With a configuration the result points at that
    // configuration's own equation and is not a copy.
    EXPECT_EQ(BusinessData::GetPayoutEquation(nullptr), nullptr);
    EXPECT_EQ(BusinessData::GetPayoutEquation(configuration), data.configuration.businessPayout.equation());
}

TEST_F(BusinessDataTest, TheProviderIsThePlayersBusinessOnceAPlayerIsLoaded) {
    // With no player loaded the provider is null and a warning is logged, which tells a question
    // asked too early from a business the player does not have.
    user.hasUser = false;
    EXPECT_EQ(diner->GetEconomyBindingProvider(), nullptr);
    EXPECT_TRUE(
        logs.Contains(LogType::Warning, "BusinessData.GetEconomyBindingProvider: UserData is not ready yet"));
    user.hasUser = true;
    EXPECT_EQ(diner->GetEconomyBindingProvider(), nullptr);
    EXPECT_FALSE(diner->CanAwardCard());
    // The player's businesses are keyed by the address of their data, so this must be the same
    // diner object. Being listed is enough for the provider, but a card also needs the business to
    // be purchased.
    user.businesses[diner.get()] = business;
    EXPECT_EQ(diner->GetEconomyBindingProvider(), static_cast<IEconomyBindingProvider*>(business.get()));
    EXPECT_FALSE(diner->CanAwardCard());
    business->SetPurchased(true);
    EXPECT_TRUE(diner->CanAwardCard());
}

TEST_F(BusinessDataTest, ThePlayersBusinessIsWhatTheInstalledLookUpFinds) {
    std::vector<const AbstractBusinessData*> asked;
    // The lambda refers to a local of this test, so it must not stay installed after the test
    // ends.
    AbstractBusinessData::SetPlayerBusinessLookup([&](const AbstractBusinessData& of) {
        asked.push_back(&of);
        return AbstractBusinessData::PlayerBusiness{true, business.get(), true};
    });
    EXPECT_EQ(diner->GetEconomyBindingProvider(), static_cast<IEconomyBindingProvider*>(business.get()));
    // The fixture's business is not purchased here, yet a card may be awarded: the look-up's
    // answer decides, not the business object.
    EXPECT_TRUE(diner->CanAwardCard());
    // Two questions make two entries, so the answer is asked for anew and not remembered.
    EXPECT_EQ(asked, (std::vector<const AbstractBusinessData*>{diner.get(), diner.get()}));
    // No look-up: no player service, so no business and no card.
    AbstractBusinessData::SetPlayerBusinessLookup({});
    logs.Clear();
    EXPECT_EQ(diner->GetEconomyBindingProvider(), nullptr);
    EXPECT_TRUE(
        logs.Contains(LogType::Warning, "BusinessData.GetEconomyBindingProvider: UserData is not ready yet"));
    EXPECT_FALSE(diner->CanAwardCard());
    // Later tests in the same process rely on this look-up. The checks above use EXPECT, which
    // carries on after a failure; an ASSERT would return early and skip this line.
    AbstractBusinessData::SetPlayerBusinessLookup(PlayerBusinessOf);
}

TEST_F(BusinessDataTest, TheNamesAreTheAssetsOwnOutsideAnEvent) {
    diner->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Diner"));
    diner->_fullName = Moorfield::Services::Localization::LocalizableString(std::string("Dina's Diner"));
    // Outside an event the skin found for the diner is the asset itself, so HasSkinData does not
    // count it.
    const std::shared_ptr<IBusinessSkin> skin = EconomyContent::GetSkin(data, diner);
    EXPECT_FALSE(diner->HasSkinData(skin, user.content));
    EXPECT_EQ(diner->displayName(), "Diner");
    EXPECT_EQ(diner->fullName(), "Dina's Diner");
    EXPECT_EQ(diner->GetDisplayName(skin), "Diner");
    EXPECT_EQ(business->GetDescription(), "Dina's Diner");
}

// An event's dress for a business, with names of its own.
class FairSkin final : public IBusinessSkin {
public:
    std::shared_ptr<Engine::Sprite> iconSprite() const override { return icon; }
    std::string displayName() const override { return "Fair Diner"; }
    Moorfield::Services::Localization::LocalizableString localizableDisplayName() const override {
        return Moorfield::Services::Localization::LocalizableString(std::string("Fair Diner"));
    }
    // Differs from the display name, so that a check can tell which of the two was returned.
    std::string fullName() const override { return "Dina's Fair Diner"; }
    // One sprite kept by the skin, so that the icon can be compared by pointer.
    std::shared_ptr<Engine::Sprite> icon = std::make_shared<Engine::Sprite>();
};

TEST_F(BusinessDataTest, TheNamesShownFollowTheSkinAndTheContentModeTheCallerPasses) {
    diner->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Diner"));
    diner->_fullName = Moorfield::Services::Localization::LocalizableString(std::string("Dina's Diner"));
    const std::shared_ptr<IBusinessSkin> own = EconomyContent::GetSkin(data, diner);
    // An ASSERT, because the cases with the diner's own skin mean nothing unless that skin is the
    // asset itself.
    ASSERT_EQ(own.get(), static_cast<IBusinessSkin*>(diner.get()));
    const auto fair = std::make_shared<FairSkin>();
    struct Case {
        const char* label;
        std::shared_ptr<IBusinessSkin> skin;
        UserDataContent mode;
        bool event;
        const char* display;
        const char* full;
    };
    // The event names need both a skin other than the asset itself and the TimeLimitedEvent mode.
    // In the first four rows one of these is missing, and the asset's own names are expected.
    const Case cases[] = {
        {"no skin", nullptr, UserDataContent::TimeLimitedEvent, false, "Diner", "Dina's Diner"},
        {"its own skin", own, UserDataContent::TimeLimitedEvent, false, "Diner", "Dina's Diner"},
        {"event skin, permanent game", fair, UserDataContent::Permanent, false, "Diner", "Dina's Diner"},
        {"event skin, no mode", fair, UserDataContent::None, false, "Diner", "Dina's Diner"},
        {"event skin, in the event", fair, UserDataContent::TimeLimitedEvent, true, "Fair Diner",
         "Dina's Fair Diner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(diner->HasSkinData(c.skin, c.mode), c.event);
        EXPECT_EQ(diner->displayName(c.skin, c.mode), c.display);
        EXPECT_EQ(diner->fullName(c.skin, c.mode), c.full);
        // An event skin has no full name of its own to localise: its display name stands in.
        EXPECT_EQ(diner->localizableFullName(c.skin, c.mode).GetLocalized(),
                  c.event ? "Fair Diner" : "Dina's Diner");
    }
    // As its own skin the asset always answers with its own names.
    EXPECT_EQ(diner->displayName(), "Diner");
    EXPECT_EQ(diner->localizableDisplayName().GetLocalized(), "Diner");
    // The localizable display name and the shown name and icon follow any event skin, whatever the mode.
    EXPECT_EQ(diner->localizableDisplayName(fair).GetLocalized(), "Fair Diner");
    EXPECT_EQ(diner->localizableDisplayName(own).GetLocalized(), "Diner");
    // EventSkinData sorts out the asset acting as its own skin: that gives null, while another
    // skin is handed back as it is.
    EXPECT_EQ(diner->EventSkinData(own), nullptr);
    EXPECT_EQ(diner->EventSkinData(fair), fair);
    EXPECT_EQ(diner->GetDisplayName(fair), "Fair Diner");
    EXPECT_EQ(diner->GetDisplayName(nullptr), "Dina's Diner");
    EXPECT_EQ(diner->GetDisplayIcon(fair), fair->icon);
    EXPECT_EQ(diner->GetDisplayIcon(nullptr), nullptr);
}

TEST_F(BusinessDataTest, PreloadCallsBackWithTheDataOnceItsLoadsAreDone) {
    BusinessData* loaded = nullptr;
    // Preload takes either a callback that receives the data or one without arguments. Both
    // callbacks write to locals, so the driver is stepped here, while those locals still exist,
    // and the results are read after it.
    diner->Preload([&](BusinessData& data) { loaded = &data; });
    int done = 0;
    diner->Preload([&] { ++done; });
    driver.Step(10);
    EXPECT_EQ(loaded, diner.get());
    EXPECT_EQ(done, 1);
}

}  // namespace

}  // namespace business_data_test
