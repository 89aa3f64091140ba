/*
 * Checks which source UserDataService uses for upgrade costs, impulse buy flags and random card
 * weightings. Three sources compete: the core configuration, the assets on the event balance and,
 * for weightings, remote settings. The fixture gives each one its own numbers, and the tests
 * change the content mode and the loaded data and then read which number comes back. The service
 * is installed globally for each test and withdrawn again afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/RandomCardWeightingConfigurationData.h"
#include "data/records/UpgradeCostsConfigurationData.h"
#include "economy/records/EventBalanceData.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/UserDataService.h"
#include "support/DataFixtures.h"
#include "support/FakeBugSnag.h"
#include "support/FakeDataManager.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeTelvar.h"

namespace user_data_cost_tables_test {

namespace {

using Content = UserDataContent;
using Data::Configuration::UpgradeCostsConfigurationData;

// Carries just a kind and a rarity, the two things the impulse buy questions take from an item
// here.
class ItemData final : public IProgressData {
public:
    ItemData(UpgradeableType type, ItemRarity rarity) : type_(type), rarity_(rarity) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type_; }
    ItemRarity GetRarity() const override { return rarity_; }

private:
    UpgradeableType type_;
    ItemRarity rarity_;
};

// A table with a single row, so index 0 is the one level a test can ask a cost for.
Engine::Json Row(int cards) {
    return Engine::Json::array({{{"_cards", cards}, {"_liquor", 1.0}, {"_cash", 2.0}}});
}
// Only the cards flag varies; liquor stays off in both sources, so the cards answer alone tells
// them apart.
Engine::Json CharacterFlags(bool cards) {
    return {{"_rareImpulseBuyUpgradeSettings", {{"_cards", cards}, {"_liquor", false}}}};
}
Engine::Json Weighting(float rareBase) {
    return {{"_randomCardWeightingSettings", {{"_rareRandomCardWeighting", {{"_baseWeight", rareBase}}}}}};
}

// The core configuration and an event balance whose values differ, so that
// every answer shows which one gave it: core rows cost 1 card, event rows 50.
class UserDataCostTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The core holds two weightings, 2 for the main game and 3 for the event, so a result also
        // shows which of them the content mode selected.
        data.configuration = Testing::MakeRecord<CoreConfigurationData>(
            {{"_rareCharacterUpgradeCosts", Row(1)},
             {"_characterImpulseBuyUpgradeSettings", CharacterFlags(false)},
             {"_mainGameRandomCardWeightingConfiguration", Weighting(2.0f)},
             {"_eventRandomCardWeightingConfiguration", Weighting(3.0f)}});
        RegisterEventBalanceDataType();
        eventCosts = std::make_shared<UpgradeCostsConfigurationData>();
        // Defaults go in before the overwrite, so the test's own values are the last ones written.
        Engine::Fields::ApplyDefaults(*eventCosts, "UpgradeCostsConfigurationData");
        Engine::Fields::Overwrite(*eventCosts,
                                  {{"_rareCharacterUpgradeCosts", Row(50)},
                                   {"_characterImpulseBuyUpgradeSettings", CharacterFlags(true)}});
        eventWeighting = std::make_shared<RandomCardWeightingConfigurationData>();
        Engine::Fields::ApplyDefaults(*eventWeighting, "RandomCardWeightingConfigurationData");
        Engine::Fields::Overwrite(*eventWeighting, Weighting(9.0f));
        // The balance starts without cost or weighting assets. Each test attaches the ones it
        // needs.
        data.eventBalance = std::make_shared<EventBalanceData>();
        UserDataService::Install(&service);
    }
    void TearDown() override {
        // The mode is set back while the service is still installed; after that the global pointer
        // is cleared, before the service it points to is destroyed.
        service.SetContentMode(Content::None);
        UserDataService::Install(nullptr);
    }

    // An empty result means the service gave no cost at all, which keeps a refusal apart from a
    // cost of 0 cards.
    std::optional<int> RareCharacterCards() const {
        const auto costs = service.GetUpgradeCosts(ItemRarity::Rare, 0, UpgradeableType::Character);
        return costs ? std::optional<int>(costs->cards()) : std::nullopt;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeTelvar telvar;
    Testing::FakeBugSnag bugsnag;
    Testing::FakeDataManager data;
    std::shared_ptr<UpgradeCostsConfigurationData> eventCosts;
    std::shared_ptr<RandomCardWeightingConfigurationData> eventWeighting;
    // Declared last, so it is built after the fakes and destroyed before them.
    UserDataService service;
};

struct ChoiceCase {
    Content mode;
    bool balanceLoaded;
    // May be true only together with balanceLoaded, because the loop attaches the assets through
    // the balance pointer without a null check.
    bool balanceHasAssets;
    bool eventAnswers;
};

TEST_F(UserDataCostTablesTest, TheEventsAssetsAnswerOnlyInTheEventWhileItsBalanceCarriesThem) {
    const std::vector<ChoiceCase> cases = {
        {Content::TimeLimitedEvent, true, true, true},
        {Content::TimeLimitedEvent, true, false, false},
        {Content::TimeLimitedEvent, false, false, false},
        {Content::Permanent, true, true, false},
        {Content::None, true, true, false},
    };
    const ItemData rareCharacter(UpgradeableType::Character, ItemRarity::Rare);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + " loaded " + std::to_string(c.balanceLoaded) +
                     " assets " + std::to_string(c.balanceHasAssets));
        // A new balance for each case keeps assets attached in an earlier round from leaking into
        // this one.
        data.eventBalance = c.balanceLoaded ? std::make_shared<EventBalanceData>() : nullptr;
        if (c.balanceHasAssets) {
            data.eventBalance->SetUpgradeCostsConfigurationData(eventCosts);
            data.eventBalance->SetRandomCardWeightingConfigurationData(eventWeighting);
        }
        service.SetContentMode(c.mode);
        // The cost falls back to the core's 1 card in each case where the event does not answer,
        // even with no content mode set.
        EXPECT_EQ(RareCharacterCards(), c.eventAnswers ? 50 : 1);
        EXPECT_EQ(service.CanImpulseBuyCardsForUpgrade(rareCharacter), c.eventAnswers);
        const auto weighting = service.GetRandomCardWeighting(ItemRarity::Rare);
        if (c.mode == Content::None) {
            EXPECT_FALSE(weighting.has_value());  // no world: no weighting
            continue;
        }
        ASSERT_TRUE(weighting.has_value());
        // For example, the event mode with a loaded balance but no assets gives 1 card, no impulse
        // buy and a weighting of 3: the core answers, but with its event settings.
        const float expected = c.eventAnswers ? 9.0f : c.mode == Content::Permanent ? 2.0f : 3.0f;
        EXPECT_FLOAT_EQ(weighting->baseWeight(), expected);
    }
}

TEST_F(UserDataCostTablesTest, TheRemoteWeightingOverridesTheCoreButNeverTheEventsOwnAsset) {
    Testing::FakeRemoteConfigService remote;
    // 42 and 77 differ from the core's 2 and 3 and from the event asset's 9, so each expected
    // number names one source.
    remote.settings["CardWeightingMaingame"] = {{"isEnabled", true},
                                                {"_rareRandomCardWeighting", {{"_baseWeight", 42}}}};
    remote.settings["CardWeightingEvent"] = {{"isEnabled", true},
                                             {"_rareRandomCardWeighting", {{"_baseWeight", 77}}}};
    service.SetContentMode(Content::Permanent);
    EXPECT_FLOAT_EQ(service.GetRandomCardWeighting(ItemRarity::Rare)->baseWeight(), 42.0f);
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_FLOAT_EQ(service.GetRandomCardWeighting(ItemRarity::Rare)->baseWeight(), 77.0f);
    // Once the balance carries its own weighting, 9 wins although the remote 77 is still enabled.
    data.eventBalance->SetRandomCardWeightingConfigurationData(eventWeighting);
    EXPECT_FLOAT_EQ(service.GetRandomCardWeighting(ItemRarity::Rare)->baseWeight(), 9.0f);
    // A disabled remote value leaves the core's own settings.
    data.eventBalance->SetRandomCardWeightingConfigurationData(nullptr);
    // The remote 77 is still present but switched off, so the answer drops to the core's event
    // value of 3. The next call picks the change up without the mode being set again.
    remote.settings["CardWeightingEvent"]["isEnabled"] = false;
    EXPECT_FLOAT_EQ(service.GetRandomCardWeighting(ItemRarity::Rare)->baseWeight(), 3.0f);
}

TEST_F(UserDataCostTablesTest, BadCoreDataIsRefusedWithALoggedErrorAndNeverThrows) {
    service.SetContentMode(Content::Permanent);
    // The negative cash amount spoils the whole row: its 3 cards are valid on their own but are
    // not returned either.
    data.configuration = Testing::MakeRecord<CoreConfigurationData>(
        {{"_rareCharacterUpgradeCosts", {{{"_cards", 3}, {"_liquor", 1.0}, {"_cash", -5.0}}}}});
    Engine::Testing::LogCapture log;
    EXPECT_EQ(RareCharacterCards(), std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "refused an upgrade cost"));
    log.Clear();
    // A kind the service has no settings for. Both questions must answer no and log it instead of
    // failing.
    const ItemData unknown(UpgradeableType(9), ItemRarity::Rare);
    EXPECT_FALSE(service.CanImpulseBuyCardsForUpgrade(unknown));
    EXPECT_FALSE(service.CanImpulseBuySoftCurrencyForUpgrade(unknown));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no impulse buy"));
    // Without any configuration there is no cost and no weighting, and the calls still return
    // normally.
    data.hasConfiguration = false;
    EXPECT_EQ(RareCharacterCards(), std::nullopt);
    EXPECT_FALSE(service.GetRandomCardWeighting(ItemRarity::Rare).has_value());
}

}  // namespace

}  // namespace user_data_cost_tables_test
