#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Fields.h"
#include "tests/economy/BusinessFixture.h"

namespace {

using Engine::LogType;
using Testing::BusinessFixture;

class BusinessDataTest : public BusinessFixture {};

TEST_F(BusinessDataTest, TheDesignFieldsReadUnderTheirStoredNames) {
    BusinessData read;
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
    Engine::Fields::Overwrite(again, Engine::Fields::ToJson(read));
    EXPECT_EQ(Engine::Fields::ToJson(again), Engine::Fields::ToJson(read));
}

TEST_F(BusinessDataTest, EmptyNamesFallBackToTheAssetsOwnName) {
    auto garage = std::make_shared<BusinessData>();
    garage->name = "Data/Businesses/Garage.asset";
    EXPECT_EQ(garage->GetDataName(), "Garage");
    EXPECT_EQ(garage->GetLegacyCardType(), "Garage");
    garage->_cardType = "garage_cards";
    EXPECT_EQ(garage->GetLegacyCardType(), "garage_cards");
}

TEST_F(BusinessDataTest, ThePerkOfALevelCountsOnlyAboveOne) {
    diner->_upgradeBonuses = {UpgradePerk(1.5f, 1.0f, 1.0f, 1.0f), UpgradePerk(1.0f, 1.2f, 1.1f, 3.0f)};
    struct Case {
        UpgradePerkType type;
        int32_t level;
        bool expected;
    };
    for (const Case& c :
         {Case{UpgradePerkType::Payout, 1, true}, Case{UpgradePerkType::Payout, 2, false},
          Case{UpgradePerkType::TimerReduction, 2, true}, Case{UpgradePerkType::Discount, 2, true},
          Case{UpgradePerkType::TapPower, 2, true}, Case{UpgradePerkType::Reward, 2, false},
          Case{UpgradePerkType::Payout, 0, false}, Case{UpgradePerkType::TimerReduction, 3, false}})
        EXPECT_EQ(diner->HasUpgradePerkAtLevel(c.type, c.level), c.expected)
            << static_cast<int>(c.type) << " at " << c.level;
}

TEST_F(BusinessDataTest, TheFormulasGetTheirContextAndTheTimerNeverTheLevel) {
    EXPECT_DOUBLE_EQ(diner->GetPayout(3, 2.0), 60);
    EXPECT_DOUBLE_EQ(diner->GetTimerDuration(7, 2.0), 30);
    EXPECT_DOUBLE_EQ(diner->GetUpgradeCost(4, 2, 1.0), 40);
    // A timer formula naming "level" finds no such name: the formula fails to 0.
    data.configuration.businessTimer = EconomyEquationField("businessTimer", "BaseTimerDuration + level");
    EXPECT_DOUBLE_EQ(diner->GetTimerDuration(7, 1.0), 0);
}

TEST_F(BusinessDataTest, TheProviderIsThePlayersBusinessOnceAPlayerIsLoaded) {
    user.hasUser = false;
    EXPECT_EQ(diner->GetEconomyBindingProvider(), nullptr);
    EXPECT_TRUE(
        logs.Contains(LogType::Warning, "BusinessData.GetEconomyBindingProvider: UserData is not ready yet"));
    user.hasUser = true;
    EXPECT_EQ(diner->GetEconomyBindingProvider(), nullptr);
    EXPECT_FALSE(diner->CanAwardCard());
    user.businesses[diner.get()] = business;
    EXPECT_EQ(diner->GetEconomyBindingProvider(), static_cast<IEconomyBindingProvider*>(business.get()));
    EXPECT_FALSE(diner->CanAwardCard());
    business->SetPurchased(true);
    EXPECT_TRUE(diner->CanAwardCard());
}

TEST_F(BusinessDataTest, TheNamesAreTheAssetsOwnOutsideAnEvent) {
    diner->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Diner"));
    diner->_fullName = Moorfield::Services::Localization::LocalizableString(std::string("Dina's Diner"));
    EXPECT_FALSE(diner->HasSkinData());
    EXPECT_EQ(diner->displayName(), "Diner");
    EXPECT_EQ(diner->fullName(), "Dina's Diner");
    EXPECT_EQ(diner->GetDisplayName(), "Diner");
    EXPECT_EQ(business->GetDescription(), "Dina's Diner");
}

TEST_F(BusinessDataTest, PreloadCallsBackWithTheDataOnceItsLoadsAreDone) {
    BusinessData* loaded = nullptr;
    diner->Preload([&](BusinessData& data) { loaded = &data; });
    int done = 0;
    diner->Preload([&] { ++done; });
    driver.Step(10);
    EXPECT_EQ(loaded, diner.get());
    EXPECT_EQ(done, 1);
}

}  // namespace
