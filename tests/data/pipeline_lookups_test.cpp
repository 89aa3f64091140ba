/*
 * Exercises the look-ups of a loaded DataManager and of the economy, season and story helpers that
 * take it as an argument. The fixture adds content, starts the bundles, runs the data load and
 * then keeps the DataManager instance. The tests steer the current mode through the users.content
 * field they inherit, and some look-ups also accept a mode as an argument, which takes its place.
 * Expected results are compared by identity with entries of the permanent and event lists, because
 * both worlds hold items under the same names, such as "diner" and "Ava".
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/DataManager.h"
#include "data/records/AdBonusData.h"
#include "data/records/MapPanelData.h"
#include "data/records/UpgradeableType.h"
#include "economy/EconomyContent.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/SystemExceptions.h"
#include "events/records/EventData.h"
#include "goals/SeasonContent.h"
#include "goals/records/SeasonData.h"
#include "story/EventIntro.h"
#include "tests/data/PipelineFixture.h"

namespace pipeline_lookups_test {

namespace {

using Engine::LogType;
using Testing::PipelineTest;

class LookupsTest : public PipelineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and the content has to be added before the bundles start
        // and the load runs. A failed load is a fatal failure here, so GoogleTest skips the test
        // body and no test reads the null data pointer.
        PipelineTest::SetUp();
        AddContent(true);
        StartBundles();
        ASSERT_TRUE(RunDataLoad());
        data = DataManager::instance();
    }
    DataManager* data = nullptr;
};

TEST_F(LookupsTest, AccessorsGiveTheEventVariantWheneverTheModeIsNotPermanent) {
    // Permanent alone selects the permanent side. None and Both are not neutral: these accessors
    // answer them with the event side, just as for TimeLimitedEvent.
    for (UserDataContent mode : {UserDataContent::None, UserDataContent::Permanent,
                                 UserDataContent::TimeLimitedEvent, UserDataContent::Both}) {
        users.content = mode;
        const bool permanent = mode == UserDataContent::Permanent;
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(data->economy(), permanent ? data->permanentEconomy : data->eventEconomy);
        EXPECT_EQ(data->adBonusData(), permanent ? data->permanentAdBonusData : data->eventAdBonusData);
        EXPECT_EQ(data->promoConfigurationData(),
                  permanent ? data->permanentPromoConfigurationData : data->eventPromoConfigurationData);
        EXPECT_EQ(data->globalPromoConfigurationData(), permanent
                                                            ? data->permanentGlobalPromoConfigurationData
                                                            : data->eventGlobalPromoConfigurationData);
        // The addresses are compared, so the accessor must hand out the very list of that world,
        // and an equal copy would fail.
        EXPECT_EQ(&data->allBusinessDatas(),
                  permanent ? &data->allPermanentBusinessesData() : &data->allEventBusinessesData());
        EXPECT_EQ(&data->allCharacterDatas(),
                  permanent ? &data->allPermanentCharactersData() : &data->allEventCharactersData());
        EXPECT_EQ(&data->allCostumeDatas(),
                  permanent ? &data->allPermanentCostumesData() : &data->allEventCostumesData());
        EXPECT_EQ(data->allSeasonDatas(),
                  permanent ? &data->allPermanentSeasonsData : &data->allEventSeasonsData);
        // These two have no counterpart in the other world: character costumes are null outside
        // Permanent, and milestone settings are null inside it. The map configuration below
        // ignores the mode.
        EXPECT_EQ(data->allCharacterCostumeDatas() != nullptr, permanent);
        EXPECT_EQ(data->eventMilestoneSettings() != nullptr, !permanent);
        EXPECT_EQ(data->mapConfigurationData(), data->permanentMapConfigurationData);
    }
    // The mode is still Both from the last pass, which gave the event seasons a moment ago. The
    // null therefore comes from the missing user and not from the mode.
    users.hasUser = false;
    EXPECT_EQ(data->allSeasonDatas(), nullptr);
}

// Unlike the accessors above, a card type look-up treats None and Both like Permanent. The mode
// sets which world is searched first, and the other world is still searched when the first has no
// match.
TEST_F(LookupsTest, CardTypesSearchTheEventWorldFirstOnlyInTheEvent) {
    const auto& permanentDiner = data->allPermanentBusinessesData()[0];
    const auto& eventDiner = data->allEventBusinessesData()[0];
    struct Case {
        UserDataContent mode;
        const char* cardType;
        bool event;  // expect the event world's asset
    };
    const Case cases[] = {
        {UserDataContent::Permanent, "diner", false},
        {UserDataContent::None, "diner", false},
        {UserDataContent::Both, "diner", false},
        {UserDataContent::TimeLimitedEvent, "diner", true},
        {UserDataContent::TimeLimitedEvent, "garage", false},
    };
    // "diner" exists in both worlds, so it shows which one came first. "garage" in the event has
    // to be found, but its world is not compared.
    for (const Case& c : cases) {
        users.content = c.mode;
        auto found = data->GetDataFromCardType<BusinessData>(UpgradeableType::Business, c.cardType);
        ASSERT_NE(found, nullptr) << c.cardType << int(c.mode);
        if (std::string(c.cardType) == "diner") {
            EXPECT_EQ(found, c.event ? eventDiner : permanentDiner) << int(c.mode);
        }
    }
    // The fallback works in this direction too: "fair_ava" is an event character, yet it is found
    // while the mode is Permanent.
    users.content = UserDataContent::Permanent;
    EXPECT_EQ(data->GetDataFromCardType<CharacterData>(UpgradeableType::Character, "fair_ava"),
              data->allEventCharactersData()[0]);
    // An explicit mode overrides the user's, which is still Permanent here. Both is accepted as
    // the user's mode in the table above but throws when passed as an argument.
    EXPECT_EQ(
        data->GetDataFromCardType<BusinessData>(UpgradeableType::Business, "diner", UserDataContent::None),
        permanentDiner);
    EXPECT_EQ(data->GetDataFromCardType<BusinessData>(UpgradeableType::Business, "diner",
                                                      UserDataContent::TimeLimitedEvent),
              eventDiner);
    EXPECT_THROW(
        data->GetDataFromCardType<BusinessData>(UpgradeableType::Business, "diner", UserDataContent::Both),
        Engine::NotImplementedException);
    EXPECT_THROW(data->GetDataFromCardType<BusinessData>(UpgradeableType(9), "diner", UserDataContent::None),
                 Engine::NotImplementedException);
    // The same unknown type throws when a mode is passed, but without one it logs an error and
    // returns null. The capture has to exist before the call whose message it checks.
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(data->GetDataFromCardType<BusinessData>(UpgradeableType(9), "diner"), nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Error, "Unhandled UpgradeableType: "));
}

TEST_F(LookupsTest, CharactersAndRepeatersShareOneMap) {
    users.content = UserDataContent::Permanent;
    // "ava" does exist, but as a character, so asking for it as RepeaterData gives null instead of
    // an object of the wrong type.
    EXPECT_EQ(data->GetDataFromCardType<RepeaterData>(UpgradeableType::Repeater, "ava"), nullptr);
    EXPECT_NE(data->GetDataFromCardType<RepeaterData>(UpgradeableType::Repeater, "rex"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CharacterData>(EconomyContent::GetDataFromCardType(*data, "ava")),
              nullptr);
    EXPECT_EQ(EconomyContent::GetUpgradeableTypeFromCardType(*data, "ava"), UpgradeableType::Character);
    EXPECT_EQ(EconomyContent::GetUpgradeableTypeFromCardType(*data, "rex"), UpgradeableType::Repeater);
    EXPECT_EQ(EconomyContent::GetUpgradeableTypeFromCardType(*data, "ava_coat"), UpgradeableType::Costume);
    EXPECT_EQ(EconomyContent::GetUpgradeableTypeFromCardType(*data, "garage"), UpgradeableType::Business);
    // The message is checked as well as the type, which EXPECT_THROW alone cannot do. FAIL covers
    // the case where the call returns normally.
    try {
        EconomyContent::GetDataFromCardType(*data, "nobody");
        FAIL() << "an unknown card type is an error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not find Upgradeable for cardType: nobody");
    }
}

TEST_F(LookupsTest, DataNamesSearchTheEventListFirstOnlyInTheEvent) {
    const auto& permanentAva = data->allPermanentCharactersData()[0];
    const auto& eventAva = data->allEventCharactersData()[0];
    // With an explicit mode, Both is a valid argument here and means the permanent list first,
    // whereas the card type look-up throws for it.
    for (UserDataContent mode : {UserDataContent::None, UserDataContent::Permanent, UserDataContent::Both})
        EXPECT_EQ(data->GetDataFromDataName(UpgradeableType::Character, "Ava", mode),
                  std::dynamic_pointer_cast<IProgressData>(permanentAva))
            << int(mode);
    EXPECT_EQ(data->GetDataFromDataName(UpgradeableType::Character, "Ava", UserDataContent::TimeLimitedEvent),
              std::dynamic_pointer_cast<IProgressData>(eventAva));
    users.content = UserDataContent::TimeLimitedEvent;
    // The enum argument does not filter characters from repeaters: asking for a Repeater named
    // "Ava" still finds the event character, since the template argument fits it.
    EXPECT_EQ(data->GetDataFromDataName<CharacterData>(UpgradeableType::Repeater, "Ava"), eventAva);
    // The generic form decides by the found asset's type.
    EXPECT_EQ(data->GetDataFromDataName<RepeaterData>(UpgradeableType::Repeater, "Ava"), nullptr);
    // A name that no business has gives null, while a type outside the known ones is treated as a
    // caller's error and throws.
    EXPECT_EQ(data->GetDataFromDataName(UpgradeableType::Business, "ava"), nullptr);
    EXPECT_THROW(data->GetDataFromDataName(UpgradeableType(0), "Ava"), std::invalid_argument);
}

TEST_F(LookupsTest, ASkinIsTheEntryElseTheAssetItselfElseNothing) {
    // The event costume was never entered as a skin: it becomes its own on first ask.
    const auto& costume = data->allEventCostumesData()[0];
    auto skin = EconomyContent::GetSkin(*data, costume);
    // Both sides are compared as ICostumeSkin pointers, which shows that the skin is the costume
    // object itself and not a wrapper. The repeated call must then return the same object.
    EXPECT_EQ(skin.get(), static_cast<ICostumeSkin*>(costume.get()));
    EXPECT_EQ(EconomyContent::GetSkin(*data, costume), skin);
    // A season is no skin of its own.
    const auto& season = data->allPermanentSeasonsData[0];
    // The question is put twice so that the first miss cannot leave behind an entry that a second
    // call would return.
    EXPECT_EQ(SeasonContent::GetSkin(*data, season), nullptr);
    EXPECT_EQ(SeasonContent::GetSkin(*data, season), nullptr);
    EXPECT_EQ(data->GetAssociatedCharacters(nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(LookupsTest, MapPanelChoicesFollowTheMode) {
    // The mappings follow the accessors' rule and not that of the card types: None and Both give
    // the event's. The two pointers must differ first, or the later comparisons would prove
    // nothing.
    const MapPanelMappings* permanent = data->GetMapPanelMappings(UserDataContent::Permanent);
    const MapPanelMappings* event = data->GetMapPanelMappings(UserDataContent::TimeLimitedEvent);
    ASSERT_NE(permanent, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_NE(permanent, event);
    EXPECT_EQ(data->GetMapPanelMappings(UserDataContent::None), event);
    EXPECT_EQ(data->GetMapPanelMappings(UserDataContent::Both), event);
    users.content = UserDataContent::Permanent;
    EXPECT_EQ(data->GetMapPanelMappings(), permanent);
    EXPECT_EQ(data->GetMainRepeaterMapPanel(UserDataContent::TimeLimitedEvent), nullptr);
    // The fixture's skin has no panels, loading backgrounds or stories.
    EXPECT_EQ(data->GetMainMapPanel(UserDataContent::TimeLimitedEvent), nullptr);
    EXPECT_EQ(data->GetLoadingScreenBackground(), nullptr);
    EXPECT_EQ(GetEventIntroPlotpoint(*data), nullptr);
}

}  // namespace

}  // namespace pipeline_lookups_test
