// The scheduled event as its bundle ships it: the event, its balance, its skin
// and its index pairs load from their stored form; the pairs skip what lies
// past the balance lists; the skin's look-ups, the milestone scenes and the
// balance's thresholds and liquor conversion answer from what loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boot/ModuleSetUps.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/EventBalanceData.h"
#include "engine/testing/LogCapture.h"
#include "events/records/EventBadgeData.h"
#include "events/records/EventData.h"
#include "events/records/SkinData.h"
#include "goals/records/SeasonData.h"
#include "support/DataFixtures.h"
#include "support/FakeBugSnag.h"
#include "support/ShippedBundles.h"

namespace event_design_data_test {

namespace {

using Engine::Json;

// Ref and Asset both prepend this prefix, so a reference resolves only when its name matches an
// entry of the bundle exactly, extension included. The icon is stored without one and is
// referenced without one.
const std::string kFair = "Assets/AssetBundles/Events/Fair/";

Json Ref(const std::string& name) {
    return Json{{"_path", kFair + name}};
}
// The position of a name in this list becomes its index in the loaded list, which is what the
// mappings refer to. Starting from an explicit array keeps an empty list an array.
Json Refs(std::initializer_list<const char*> names) {
    Json out = Json::array();
    for (const char* name : names)
        out.push_back(Ref(name));
    return out;
}
Json Text(const std::string& text) {
    return Json{{"_text", text}};
}

// The record is dumped to a string, so the loader has to parse it as stored text; type names the
// record class the text is to become.
Engine::PackedAsset Asset(const std::string& name, const std::string& type, const Json& json) {
    return {kFair + name, type, json.dump()};
}

// The Lantern Fair: three characters (the middle one a repeater), two
// businesses, one costume, one season; a skin with one of each skin kind, two
// stories and two entries for liquor.
Testing::ShippedBundles::Packed FairBundle() {
    // Each number is a position in a list of the balance or the skin, so reordering a list below
    // changes what these pairs mean. The milestone entries are positions in the scenes of the
    // story chosen by "story": with story 1, the entry 1 is MilestoneA, 2 is MilestoneB, -1 means
    // no scene, and 7 lies past the three scenes.
    Json mappings = {
        // The second pair's balance index is the list's count: skipped. The
        // third's skin index is the skin list's count: a pair with no skin.
        {"characters",
         {{{"balance", 0}, {"skin", 0}}, {{"balance", 3}, {"skin", 0}}, {{"balance", 2}, {"skin", 1}}}},
        {"costumes", {{{"balance", 0}, {"skin", 0}}}},
        {"businesses",
         {{{"business", {{"balance", 0}, {"skin", 0}}}, {"characters", {0, -1, 1}}},
          {{"business", {{"balance", 2}, {"skin", 0}}}, {"characters", {2}}}}},
        {"seasons", {{{"balance", 0}, {"skin", 0}}}},
        {"milestoneListStoryMapping", {1, -1, 2, 7}},
        {"mapPanel", 0},
        {"loadingScreen", 0},
        {"story", 1},
        {"introPlotpoint", 0},
    };
    // Several fields are left out on purpose of the expectations: rewards, theme settings, map
    // panels and the trunk interval are not stored, so the tests see what the records answer
    // without them.
    return {
        Asset("LanternFair.asset", "ScheduledEventData",
              {{"_balance", Ref("FairBalance.asset")},
               {"_skin", Ref("FairSkin.asset")},
               {"_subContent", 2},
               {"_eventStartDescription", Text("Light the lanterns!")},
               {"_mappings", mappings}}),
        Asset("FairBalance.asset", "EventBalanceData",
              {{"_characters", Ref("FairCharacters.asset")},
               {"_costumes", Ref("FairCostumes.asset")},
               {"_businesses", Ref("FairBusinesses.asset")},
               {"_seasons", Ref("FairSeasons.asset")},
               {"_liquorConversionRate", 0.5},
               {"_liquorVideoAdInterval", {{"_hours", 1}, {"_minutes", 30}}},
               {"_milestoneThresholds", {300.0, 100.0, 200.0}}}),
        Asset("FairCharacters.asset", "CharacterAssetReferenceDataList",
              {{"_dataList", Refs({"Ava.asset", "Rex.asset", "Bo.asset"})}}),
        Asset("FairCostumes.asset", "CostumeAssetReferenceDataList", {{"_dataList", Refs({"Hat.asset"})}}),
        Asset("FairBusinesses.asset", "BusinessAssetReferenceDataList",
              {{"_dataList", Refs({"Diner.asset", "Garage.asset"})}}),
        Asset("FairSeasons.asset", "SeasonAssetReferenceDataList", {{"_dataList", Refs({"Season.asset"})}}),
        Asset("Ava.asset", "CharacterData", {{"_cardType", "ava"}}),
        Asset("Rex.asset", "RepeaterData", {{"_cardType", "rex"}}),
        Asset("Bo.asset", "CharacterData", {{"_cardType", "bo"}}),
        Asset("Hat.asset", "CostumeData", {{"_cardType", "hat"}}),
        Asset("Diner.asset", "BusinessData", {{"_cardType", "diner"}}),
        Asset("Garage.asset", "BusinessData",
              {{"_cardType", "garage"},
               {"_fullName", Text("Gus's Garage")},
               {"_isTopBusiness", true},
               {"_iconSpriteAssetReference", Ref("GarageIcon")},
               {"_businessRenovationOffsets", {{{"x", 1}, {"y", 2}, {"z", 3}}}}}),
        Asset("Season.asset", "SeasonData", Json::object()),
        Asset("GarageIcon", "Sprite", Json::object()),
        Asset(
            "FairSkin.asset", "EventSkin",
            {{"_altCurrencies",
              {{{"_currency", 3}, {"_name", Text("Lantern Oil")}, {"_hudTextColor", {{"r", 1}, {"g", 0.5}}}},
               {{"_currency", 3}, {"_name", Text("Second Oil")}},
               {{"_currency", 0},
                {"_name", Text("Lantern Tokens")},
                {"_currencySprite", Ref("GarageIcon")}}}},
             {"_familyName", "Lanterns"},
             {"_storyDataList",
              {{{"_displayName", Text("First Tale")}, {"plotpointList", Refs({"Intro.asset"})}},
               {{"_displayName", Text("Lantern Tale")},
                {"plotpointList", Refs({"Intro.asset", "MilestoneA.asset", "MilestoneB.asset"})}}}},
             {"_characterSkinData", Refs({"AvaSkin.asset"})},
             {"_costumeSkinData", Refs({"HatSkin.asset"})},
             {"_businessSkinData", Refs({"DinerSkin.asset"})},
             {"_seasonSkinData", Refs({"SeasonSkin.asset"})}}),
        Asset("AvaSkin.asset", "CharacterSkinData",
              {{"_displayName", Text("Lantern Ava")}, {"_shortDisplayName", Text("")}}),
        Asset("HatSkin.asset", "CostumeSkinData", {{"_description", Text("A paper hat")}}),
        Asset("DinerSkin.asset", "EventBusinessSkinData",
              {{"_businessDisplay", Ref("Garage.asset")}, {"_displayName", Text("Lantern Stall")}}),
        Asset("SeasonSkin.asset", "SeasonSkinData", {{"_displayName", Text("Festival Night")}}),
        Asset("Intro.asset", "PlotPointSequenceData", Json::object()),
        Asset("MilestoneA.asset", "PlotPointSequenceData", Json::object()),
        Asset("MilestoneB.asset", "PlotPointSequenceData", Json::object()),
    };
}

// GoogleTest builds a new fixture object for each test, so the bundle is loaded anew before each
// body runs and a test can change the mappings of its own event.
class EventDesignDataTest : public ::testing::Test {
protected:
    // The modules are set up before the bundle is loaded, and the bundle before the event is asked
    // for by path. A failed ASSERT here makes GoogleTest skip the test body, so the bodies can use
    // scheduled without checking it for null.
    void SetUp() override {
        SetUpModules();
        ASSERT_TRUE(bundles.Load({{"eventbalance", FairBundle()}}));
        event = Moorfield::Services::AssetManagement::AssetReferenceDataAsset(kFair + "LanternFair.asset")
                    .asset();
        // The cast gives null if the stored type name produced some other class, which the next
        // line turns into a failure of the set-up. Both pointers share ownership of the one asset.
        scheduled = std::dynamic_pointer_cast<ScheduledEventData>(event);
        ASSERT_NE(scheduled, nullptr);
    }
    // Reads the balance's list directly, without going through the mappings, so a test can compare
    // a pair's pointer with the expected entry. The index is not checked: it must be below 3 for
    // this bundle.
    std::shared_ptr<AbstractCharacterData> Character(size_t i) {
        return scheduled->balance()->characters()->dataList()[i];
    }

    // Members are destroyed in reverse order of declaration, so the two pointers below let go of
    // the event before the bundles are torn down.
    Testing::ShippedBundles bundles;
    std::shared_ptr<Engine::Asset> event;
    std::shared_ptr<ScheduledEventData> scheduled;
};

TEST_F(EventDesignDataTest, TheEventLoadsWithItsBalanceSkinAndTexts) {
    EXPECT_EQ(scheduled->eventID(), "LanternFair");
    // The event stores no name of its own: this is the display name of the skin's story at
    // mappings.story, here index 1.
    EXPECT_EQ(scheduled->displayName(), "Lantern Tale");
    EXPECT_EQ(scheduled->eventStartDescription(), "Light the lanterns!");
    EXPECT_EQ(scheduled->subContent(), 2);
    EXPECT_EQ(scheduled->balanceAssetPath(), kFair + "FairBalance.asset");
    EXPECT_EQ(scheduled->rewards(), nullptr);
    ASSERT_NE(scheduled->balance(), nullptr);
    // The stored hours and minutes are answered in seconds: 1 * 3600 + 30 * 60 = 5400. The trunk
    // interval on the next line is not in the bundle, so 14400, four hours, is the record's
    // default.
    EXPECT_DOUBLE_EQ(scheduled->balance()->liquorVideoAdInterval(), 5400);
    EXPECT_FLOAT_EQ(scheduled->balance()->timerTrunkIntervalSeconds(), 14400);
    const std::shared_ptr<EventSkin> skin = scheduled->skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->familyName(), "Lanterns");
    EXPECT_EQ(skin->themeSettings(), nullptr);
}

// The two halves of a pair are treated differently: a balance index outside its list drops the
// whole pair, while a skin index outside its list keeps the pair with a null skin. Callers must
// therefore check skin before using it.
TEST_F(EventDesignDataTest, PairsFollowTheMappingsAndSkipWhatLiesPastTheBalanceLists) {
    const std::vector<CharacterMapping> characters = EventSkinUtils::GetCharacterMappings(*scheduled);
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0].balance, Character(0));
    ASSERT_NE(characters[0].skin, nullptr);
    EXPECT_EQ(characters[0].skin->skinDisplayName()->GetLocalized(), "Lantern Ava");
    // Dropped pairs leave no gap, so a position in the result is not a position in the mappings:
    // result 1 comes from the third stored pair, whose balance index is 2.
    EXPECT_EQ(characters[1].balance, Character(2));
    EXPECT_EQ(characters[1].skin, nullptr);

    const std::vector<CostumeMapping> costumes = EventSkinUtils::GetCostumeMappings(*scheduled);
    ASSERT_EQ(costumes.size(), 1u);
    EXPECT_EQ(costumes[0].skin->description(), "A paper hat");

    const std::vector<BusinessMapping> businesses = EventSkinUtils::GetBusinessMappings(*scheduled);
    // The second stored pair has balance index 2 in a list of two businesses, so only the diner is
    // left.
    ASSERT_EQ(businesses.size(), 1u);
    EXPECT_EQ(businesses[0].balance->GetLegacyCardType(), "diner");
    EXPECT_EQ(businesses[0].skin->displayName(), "Lantern Stall");

    const std::vector<SeasonMapping> seasons = EventSkinUtils::GetSeasonMappings(*scheduled);
    ASSERT_EQ(seasons.size(), 1u);
    EXPECT_NE(seasons[0].skin, nullptr);
    EXPECT_NE(seasons[0].balance, nullptr);

    // Characters (0, -1, 1) where 1 is a repeater: the character and an empty slot.
    const auto associated = EventSkinUtils::GetAssoicatedCharacters(*scheduled);
    // The garage pair is dropped here as well, and its own character list goes with it.
    ASSERT_EQ(associated.size(), 1u);
    EXPECT_EQ(associated[0].business->GetLegacyCardType(), "diner");
    // Three stored indices give two slots, because -1 is left out altogether while the repeater
    // keeps its place as null. Slots therefore don't line up with the stored indices, and each
    // needs a null check.
    ASSERT_EQ(associated[0].characters.size(), 2u);
    EXPECT_EQ(associated[0].characters[0], Character(0));
    EXPECT_EQ(associated[0].characters[1], nullptr);
}

TEST_F(EventDesignDataTest, TheSkinsLookUpsAnswerFromTheFirstEntryAndNoneOutsideTheLists) {
    const std::shared_ptr<EventSkin> skin = scheduled->skin();
    // Two entries are stored for currency 3, and the look-up stops at the first, so "Second Oil"
    // is never answered.
    const EventSkin::AltCurrencyData* oil = skin->GetAlternativeCurrency(UserDataCurrency::Liquor);
    ASSERT_NE(oil, nullptr);
    EXPECT_EQ(oil->name(), "Lantern Oil");
    EXPECT_FLOAT_EQ(oil->hudTextColor().g, 0.5f);
    // An entry without a stored sprite answers null, unlike the cash entry below, which refers to
    // GarageIcon.
    EXPECT_EQ(oil->currencySprite(), nullptr);
    EXPECT_EQ(skin->GetLocalizaedAltCurrencyName(UserDataCurrency::Liquor), "Lantern Oil");
    EXPECT_NE(skin->GetAlternativeCurrency(UserDataCurrency::Cash)->currencySprite(), nullptr);
    EXPECT_EQ(skin->GetAlternativeCurrency(UserDataCurrency::ZoltCoins), nullptr);
    // A currency without an entry gives no value instead of an empty string, so a caller can tell
    // a missing name from a blank one.
    EXPECT_EQ(skin->GetLocalizaedAltCurrencyName(UserDataCurrency::ZoltCoins), std::nullopt);

    EXPECT_NE(skin->GetCharacterSkinAtIndex(0), nullptr);
    EXPECT_EQ(skin->GetCharacterSkinAtIndex(1), nullptr);
    EXPECT_EQ(skin->GetSeasonSkinAtIndex(-1), nullptr);
    // Stories are returned by value, so an index equal to the list's count cannot answer null; it
    // gives a story with no scenes and no name.
    const EventSkin::Story none = skin->GetStoryAtIndex(2);
    EXPECT_TRUE(none.plotpointList.empty());
    EXPECT_EQ(none.displayName(), std::nullopt);
    EXPECT_EQ(skin->GetStoryAtIndex(0).displayName(), "First Tale");
    // The capture has to exist before the call whose error it is meant to record. Unlike the skin
    // look-ups above, a missing map panel is logged as well as answered with null.
    const Engine::Testing::LogCapture log;
    EXPECT_EQ(skin->GetMainCharacterMapPanel(0), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no main character map panel at index 0"));
}

TEST_F(EventDesignDataTest, AStoryPastTheListLeavesTheEventWithoutAName) {
    // Two stories are stored, so 2 is the first index past the end. The name follows the change at
    // once because it is looked up on each call and not kept from loading.
    scheduled->mappings.story = 2;
    EXPECT_EQ(scheduled->displayName(), std::nullopt);
}

// An index takes two steps: into the milestone mapping, then into the scenes of the event's story.
// Index 0 maps to 1, MilestoneA; index 1 maps to -1, no scene; index 2 maps to 2, MilestoneB;
// index 3 maps to 7, past the list.
TEST_F(EventDesignDataTest, MilestoneScenesByIndexAndByName) {
    Testing::FakeBugSnag bugsnag;
    const std::shared_ptr<PlotPointSequenceData> first = scheduled->GetMilestonePlotpointAtIndex(0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(scheduled->GetMilestonePlotpointAtIndex(1), nullptr);
    // The look-up that returns the asset stays silent about an unmapped milestone. The one that
    // returns a reference, asked for the same index below, sends a notification, so the two are
    // not interchangeable.
    EXPECT_TRUE(bugsnag.notified.empty());

    const auto reference = scheduled->GetMilestonePlotpointReferenceAtIndex(2);
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(reference->path(), kFair + "MilestoneB.asset");
    // The reference carries the path without loading the scene. MilestoneB is used here because
    // nothing earlier in the test has asked for it.
    EXPECT_FALSE(reference->IsAssetLoaded());
    EXPECT_EQ(scheduled->GetMilestonePlotpointReferenceAtIndex(1), std::nullopt);
    ASSERT_EQ(bugsnag.notified.size(), 1u);
    // The name in the message is the event's ID, since a look-up by index has no scene name to
    // report.
    EXPECT_EQ(
        bugsnag.notified[0],
        "Unable to find plot point with name LanternFair. Check Associated Plotpoint in backend Milestone "
        "settings");
    // A mapped scene past the story's list gives none too.
    EXPECT_EQ(scheduled->GetMilestonePlotpointReferenceAtIndex(3), std::nullopt);
    EXPECT_EQ(scheduled->GetMilestonePlotpointAtIndex(3), nullptr);

    {
        // The inner scope limits the capture to the look-ups by name, so the count below leaves
        // out anything logged earlier.
        const Engine::Testing::LogCapture log;
        const auto byName = scheduled->GetMilestonePlotpointReferenceByName("MilestoneA");
        ASSERT_TRUE(byName.has_value());
        EXPECT_EQ(byName->path(), kFair + "MilestoneA.asset");
        EXPECT_EQ(scheduled->GetMilestonePlotpointReferenceByName("null"), std::nullopt);
        EXPECT_EQ(scheduled->GetMilestonePlotpointReferenceByName(""), std::nullopt);
        EXPECT_EQ(scheduled->GetMilestonePlotpointReferenceByName("milestonea"), std::nullopt);
        // Three look-ups fail but only one logs: "null" and the empty string count as no scene
        // being asked for, while "milestonea" is a real name that fails because matching is
        // case-sensitive.
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
        EXPECT_TRUE(
            log.Contains(Engine::LogType::Error,
                         "Unable to find plot point with name milestonea. Check Associated Plotpoint"));
    }
}

// The stored list keeps its order, 300, 100, 200, and the look-ups work on it as 100, 200, 300.
// Code that indexes milestoneThresholds() directly would thus disagree with
// GetThresholdValueAtIndex.
TEST_F(EventDesignDataTest, TheBalancesThresholdsAreReadSorted) {
    EventBalanceData& balance = *scheduled->balance();
    EXPECT_EQ(balance.milestoneThresholds(), (std::vector<double>{300, 100, 200}));
    // The last index is the number of thresholds, 3, not the position of the last one, 2; it is
    // the index a value has once it has reached them all.
    EXPECT_EQ(balance.GetLastThresholdIndex(), 3);
    EXPECT_DOUBLE_EQ(balance.GetLastThresholdValue(), 300);
    EXPECT_DOUBLE_EQ(balance.GetThresholdValueAtIndex(0), 100);
    // An index past the end is answered with the highest threshold.
    EXPECT_DOUBLE_EQ(balance.GetThresholdValueAtIndex(7), 300);
    struct Case {
        double value;
        int32_t index;
        float progress;
        bool last;
    };
    // The index counts the thresholds at or below the value, and progress is the share of the way
    // from the last one reached to the next. For 150 one is reached, and (150 - 100) / (200 - 100)
    // = 0.5; for 50 the span starts at zero, so 50 / 100 = 0.5. At 300 progress is full, but only
    // a value above 300 counts as past the last milestone.
    for (const Case& c : {Case{50, 0, 0.5f, false}, Case{100, 1, 0, false}, Case{150, 1, 0.5f, false},
                          Case{300, 3, 1, false}, Case{301, 3, 1, true}, Case{400, 3, 1, true}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(balance.GetThresholdIndexAtValue(c.value), c.index);
        EXPECT_FLOAT_EQ(balance.GetProgressForMilestoneAtValue(c.value), c.progress);
        EXPECT_EQ(balance.IsValueLastMilestone(c.value), c.last);
    }
    EXPECT_TRUE(balance.IsIndexLastMilestone(3));
    EXPECT_FALSE(balance.IsIndexLastMilestone(2));
}

TEST(EventBalanceDataTest, ThresholdsThatAreNoNumberAndEmptyListsAnswerWithoutFailing) {
    EventBalanceData balance;
    // With no thresholds nothing is left to reach: the last index and any threshold value are 0,
    // and progress is reported as full.
    EXPECT_EQ(balance.GetLastThresholdIndex(), 0);
    EXPECT_DOUBLE_EQ(balance.GetThresholdValueAtIndex(2), 0);
    EXPECT_FLOAT_EQ(balance.GetProgressForMilestoneAtValue(10), 1);
    EventBalanceData odd;
    // NaN compares false with every number, so it has no place in a sorted list. It is logged and
    // left out, which leaves 0, 200, 200 and a last index of 3. Duplicates each count, so the
    // value 200 reaches index 3 in one step.
    odd._milestoneThresholds = {200, std::nan(""), 0, 200};
    const Engine::Testing::LogCapture log;
    EXPECT_EQ(odd.GetLastThresholdIndex(), 3);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "a milestone threshold is not a number"));
    EXPECT_EQ(odd.GetThresholdIndexAtValue(200), 3);
    EXPECT_FLOAT_EQ(odd.GetProgressForMilestoneAtValue(-5), 0);
    EXPECT_FLOAT_EQ(odd.GetProgressForMilestoneAtValue(500), 1);
    // A value that is NaN gives no progress, so it cannot be mistaken for a finished event.
    EXPECT_FLOAT_EQ(odd.GetProgressForMilestoneAtValue(std::nan("")), 0);
}

TEST(EventBalanceDataTest, LiquorConvertsAtTheRateUpToTheCap) {
    EventBalanceData balance;
    balance._liquorConversionRate = 0.5;
    struct Case {
        double liquor, converted;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The product is rounded down and then kept between 0 and 1000, a cap the record has by
    // default. 99 * 0.5 = 49.5 gives 49; 5000 * 0.5 = 2500 is cut to 1000, and so is infinity.
    // Negative amounts and NaN give 0, so a conversion never takes liquor away.
    for (const Case& c :
         {Case{99, 49}, Case{5000, 1000}, Case{0, 0}, Case{inf, 1000}, Case{-10, 0}, Case{std::nan(""), 0}}) {
        SCOPED_TRACE(c.liquor);
        EXPECT_DOUBLE_EQ(balance.ConvertEventLiquorToPermanentLiquor(c.liquor), c.converted);
    }
}

TEST_F(EventDesignDataTest, AnEventBusinessSkinShowsItsDisplayBusinesssOwnArt) {
    const std::shared_ptr<IBusinessSkin> skin = scheduled->skin()->GetBusinessSkinAtIndex(0);
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->iconSprite(), nullptr);
    // The garage stores only one icon, so the small icon falls back to it. The name below is
    // likewise the garage's full name, although the skin has a display name of its own.
    EXPECT_EQ(skin->smallIconSprite(), skin->iconSprite());
    EXPECT_EQ(skin->fullName(), "Gus's Garage");
    EXPECT_TRUE(skin->isTopBusiness());
    EXPECT_FALSE(skin->hasFlatBusinessBlueprints());
    // One offset is stored, so level 4 is answered with that last offset, whose z is 3.
    EXPECT_EQ(BusinessSkinUtils::GetRenovationOffset(*skin, 4).z, 3);
}

TEST(BusinessSkinUtilsTest, TheRenovationOffsetOfALevel) {
    BusinessSkinData skin;
    // With no offsets stored the answer is the zero vector. The extra parentheses keep the macro
    // from splitting its argument at the commas inside the braces.
    EXPECT_EQ(BusinessSkinUtils::GetRenovationOffset(skin, 1), (Engine::Vector3{0, 0, 0}));
    skin._businessRenovationOffsets = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case {
        int32_t level;
        float x;
    };
    // Levels count from 1, so level 2 reads position 1, where x is 2. Levels below 1 take the
    // first offset and levels past the list take the last; the largest int32_t checks that the
    // clamping does not overflow.
    for (const Case& c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 3},
                          Case{std::numeric_limits<int32_t>::max(), 3}}) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(BusinessSkinUtils::GetRenovationOffset(skin, c.level).x, c.x);
    }
}

TEST_F(EventDesignDataTest, SkinNamesFallBackWhenTheirOwnTextIsEmpty) {
    auto ava = std::dynamic_pointer_cast<CharacterSkinData>(
        Moorfield::Services::AssetManagement::AssetReferenceDataAsset(kFair + "AvaSkin.asset").asset());
    ASSERT_NE(ava, nullptr);
    // The bundle stores an empty short name for this skin, so the display name stands in for it;
    // once a short name is set, it wins.
    EXPECT_EQ(ava->shortDisplayName(), "Lantern Ava");
    ava->_shortDisplayName = Moorfield::Services::Localization::LocalizableString(std::string("Ava"));
    EXPECT_EQ(ava->shortDisplayName(), "Ava");

    // The default costume name comes from an installed source shared beyond this test, so the
    // empty install at the end is needed to keep the lambda from answering in later tests.
    CostumeSources sources;
    sources.defaultCostumeDisplayName = [] { return std::string("Costume"); };
    CostumeSources::Install(sources);
    CostumeSkinData hat;
    EXPECT_EQ(hat.displayName(), "Costume");
    hat._displayName = Moorfield::Services::Localization::LocalizableString(std::string("Paper Hat"));
    EXPECT_EQ(hat.displayName(), "Paper Hat");
    CostumeSources::Install({});
}

TEST(EventCommonDataTest, APlayerAtTheMinimumSeasonMayPlay) {
    // This test does not use the fixture, so it has to set up the modules itself before making a
    // record.
    SetUpModules();
    const auto common = Testing::MakeRecord<EventCommonData>(Json::object());
    // The record is made from an empty object, so 3 is the default. The comparison includes the
    // minimum itself, whatever the method's name suggests.
    EXPECT_EQ(common.minimumRequiredSeason(), 3);
    EXPECT_FALSE(common.IsAboveSeasonRequirement(2));
    EXPECT_TRUE(common.IsAboveSeasonRequirement(3));
    EXPECT_EQ(common.uiSettings(), nullptr);
}

TEST(EventDataTest, TheOlderEventAssetReadsItsDateAndCurrencies) {
    SetUpModules();
    auto data = Testing::MakeRecord<EventData>(
        {{"_startDate", "24/12/2026 18:30:05"},
         {"_altCurrencies",
          {{{"_currency", 0}, {"_name", Text("Tokens")}}, {{"_currency", 0}, {"_name", Text("B")}}}}});
    // The text is read day first and taken as UTC.
    EXPECT_EQ(data.startDate(), Engine::DateTime(2026, 12, 24, 18, 30, 5, Engine::DateTimeKind::Utc));
    EXPECT_EQ(data.GetLocalizaedAltCurrencyName(UserDataCurrency::Cash), "Tokens");
    EXPECT_EQ(data.GetAlternativeCurrency(UserDataCurrency::Liquor), nullptr);
    EXPECT_DOUBLE_EQ(data.liquorConversionMax(), 1000);
    // The text must fit the format in full, and what does not gives the minimum date instead of an
    // error. In order: nothing at all, a month of 24 with no time, a day the month lacks, a
    // trailing character, and fields without their leading zeros.
    for (const char* text :
         {"", "12/24/2026", "31/02/2026 10:00:00", "24/12/2026 18:30:05Z", "1/2/2026 1:00:00"}) {
        SCOPED_TRACE(text);
        // The date is parsed on each call, so changing the stored text is enough to change the
        // answer.
        data._startDate = text;
        EXPECT_EQ(data.startDate(), Engine::DateTime::MinValue());
    }
}

TEST(DateStringAttributeTest, TheConstructorsFillTheFormats) {
    const DateStringAttribute plain;
    EXPECT_EQ(plain.parseFormat(), "dd/MM/yyyy HH:mm:ss");
    EXPECT_EQ(plain.printFormat(), "{0:MMMM dd yyyy}");
    // The string format and the tooltip both carry the parse format, the first wrapped as a
    // composite format item.
    EXPECT_EQ(plain.stringFormat(), "{0:dd/MM/yyyy HH:mm:ss}");
    EXPECT_EQ(plain.tooltipText(), "Expected format is dd/MM/yyyy HH:mm:ss");
    EXPECT_FALSE(plain.enforceFutureDate());
    // The date kind chooses the parsing style: Utc gives AssumeUniversal, Local gives AssumeLocal,
    // and Unspecified, further down, gives None.
    EXPECT_EQ(DateStringAttribute("yyyy-MM-dd", true, Engine::DateTimeKind::Utc).style(),
              DateStringAttribute::DateTimeStyles::AssumeUniversal);
    EXPECT_EQ(DateStringAttribute("yyyy-MM-dd", true, Engine::DateTimeKind::Local).style(),
              DateStringAttribute::DateTimeStyles::AssumeLocal);
    // This constructor takes the print format before the parse format. Both are strings, so
    // swapping them would still compile.
    const DateStringAttribute both("{0:yyyy}", "yyyy-MM-dd", true, Engine::DateTimeKind::Unspecified);
    EXPECT_EQ(both.printFormat(), "{0:yyyy}");
    EXPECT_EQ(both.parseFormat(), "yyyy-MM-dd");
    EXPECT_EQ(both.style(), DateStringAttribute::DateTimeStyles::None);
    EXPECT_TRUE(both.enforceFutureDate());
}

TEST(EventBadgeDataTest, TheBadgeTimesAndPlatforms) {
    SetUpModules();
    auto badges = Testing::MakeRecord<EventBadgeData>(
        {{"_badges", {{{"_validPlatforms", {static_cast<int>(Engine::RuntimePlatform::Android)}}}}}});
    // The record stores no times, so these are its defaults, a window of one day.
    EXPECT_EQ(badges.badgeVisibilityStartTime(), Engine::DateTime(2017, 6, 6));
    EXPECT_EQ(badges.badgeVisibilityEndTime(), Engine::DateTime(2017, 6, 7));
    ASSERT_EQ(badges.badges().size(), 1u);
    EXPECT_TRUE(badges.badges()[0].IsValidPlatform(Engine::RuntimePlatform::Android));
    // A badge is valid only for the platforms it lists, and this one lists Android alone.
    EXPECT_FALSE(badges.badges()[0].IsValidPlatform(Engine::RuntimePlatform::IPhonePlayer));
    badges._badgeVisibilityStartTime = "not a date";
    // As with the event's start date, text that cannot be parsed gives the minimum date, which as
    // a start time lies before any real moment.
    EXPECT_EQ(badges.badgeVisibilityStartTime(), Engine::DateTime::MinValue());
}

}  // namespace

}  // namespace event_design_data_test
