/*
 * Runs the season pass parser over one sample document and over altered copies of it, checking the
 * settings that come back and the errors logged on the way. A refused document comes back as a
 * null pointer with at least one logged error, while some bad values are corrected or dropped and
 * the parse goes on. The tests share no mutable state: the sample text is constant, it is parsed
 * afresh for each use, and each parse gets a new parser. Where the log matters, the capture is
 * created before the parse, so that it is in place when the messages are written. Further tests
 * cover wrapped and textual input, nesting depth, the stored form read back, and settings built
 * without a document.
 */
#include "seasonpass/records/SeasonPassParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"

namespace season_pass_parser_test {

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
using ChallengeGoals::ChallengeGoalTargetType;
using Engine::Json;
using Engine::LogType;
using Settings = std::shared_ptr<SeasonPassChallengeSettings>;

// A whole settings document: every key, two lanes of dailies, one quest, three
// Free milestones and three Paid ones, two reminders.
const char* const kDocument = R"({
  "challengeId": "sp_spring", "isChallengeActive": "True",
  "startDate": 1767225600000, "endDate": "1769904000000", "dailyResetTimeInMinutes": 1440,
  "challengeProgressBarRewards": {
    "Free": [
      {"requiredPoints": 10, "rewards": [{"rewardType": "SoftCurrency", "contentMode": "Permanent",
        "dataId": "liquor", "displayName": "Liquor", "count": 50, "cardType": "None"}]},
      {"requiredPoints": "20", "rewards": []},
      {"requiredPoints": 30, "rewards": [{"rewardType": "Character", "contentMode": "Permanent",
        "dataId": "hero_2", "displayName": "Hero", "count": "1", "cardType": "Character"}]}],
    "Paid": [
      {"requiredPoints": 10, "rewards": [{"rewardType": "HardCurrency", "contentMode": "Permanent",
        "dataId": "zolt", "displayName": "Zolt", "count": 25, "cardType": "None"}]},
      {"requiredPoints": 20, "rewards": []},
      {"requiredPoints": 30, "rewards": []}]},
  "goalSettings": {
    "Daily": {"type": "Daily", "typeBgColor": "#112233", "nextGoalLaneId": "2", "goalsLane": {
      "1": [{"goalTargetType": "CollectFromBusiness", "contentMode": "Permanent", "id": "d1",
             "dataId": "mill", "description": "Collect {0} times", "targetQuantity": 5,
             "secondaryValues": [1, "2.5"], "rewards": [{"rewardType": "SeasonPassPoints",
             "contentMode": "Permanent", "dataId": "points", "displayName": "Points", "count": 10,
             "cardType": "None"}]}],
      "2": [{"goalTargetType": "21", "contentMode": "Both", "id": "d2", "dataId": "",
             "description": "Upgrade", "targetQuantity": "1,000.5", "rewards": []}],
      "3": []}},
    "Quest": {"type": "Quest", "goalsLane": {
      "q1": [{"goalTargetType": "OpenCrates", "contentMode": "TimeLimitedEvent", "id": "q1a",
              "dataId": "", "description": "Open", "targetQuantity": 3, "rewards": []}]}}},
  "startingQuestIds": ["q1"],
  "purchaseScreenData": {"productId": "pass_premium", "backgroundImageUrl": "bg.png",
    "exclusiveRewardImageUrl": "ex.png", "description": "Buy it", "purchaseReminderDescription": "Soon",
    "purchaseReminders": [{"plotpointName": "B", "tier": 3}, {"plotpointName": "A", "tier": -1},
                          {"plotpointName": "C", "tier": "soon"}, {"tier": 1}]},
  "gradientColor1": "#ff0000", "gradientColor2": "00ff00", "questColor": "#0000ff",
  "dailyColor": "#ffff00", "defaultColor": "#00ffff", "mainBGImage": "main.png",
  "featuredReward": "prize.png", "featuredRewardTier": 3, "assetBundleVersion": "1.2.3",
  "shortName": "Spring", "longName": "The Spring Pass", "gradientOverlayColor": "#000000",
  "gradientOverlayAlpha": "0.5", "backgroundImagePatternUrl": "pattern.png",
  "backgroundImagePatternScale": 2, "purchaseReminderPlotpoint": "remind", "ftuePlotpoint": "intro",
  "ftueDialogDescriptionText": "Welcome"
})";

// Parses the sample text anew on each call, so a test can erase or overwrite keys in its copy
// without touching what the next test or table case starts from.
Json Document() {
    return Engine::ParseJson(kDocument);
}

// Takes an already parsed value, so the text reader plays no part here; tests that need it call
// Parse with a string. The result is null when the parser refuses the document, so check it before
// dereferencing.
Settings ParseDocument(const Json& document) {
    SeasonPassParser parser;
    return parser.Parse(document);
}

// Gives null when there is no track of that name, which tells a missing track from an empty one;
// TrackRewards gives an empty list in that case. Keep the settings alive while using the pointer.
const std::vector<MilestoneRewardPtr>* Track(const SeasonPassChallengeSettings& settings, const char* name) {
    return settings.ChallengeProgressBarRewards().Find(name);
}

// The sample mixes JSON numbers with numbers written as text, so this also pins down that both
// spellings give the same typed value.
TEST(SeasonPassParser, AWholeDocumentReadsBackFieldByField) {
    Engine::Testing::LogCapture log;
    const Settings settings = ParseDocument(Document());
    ASSERT_NE(settings, nullptr);
    // Zero errors is a real claim here: the sample holds two reminders that get dropped and one
    // empty lane, and leaving those out must not count as an error.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    const SeasonPassChallengeSettings& s = *settings;
    EXPECT_EQ(s.ChallengeID(), "sp_spring");
    EXPECT_TRUE(s.IsChallengeActive());
    // startDate is a JSON number in the sample and endDate is text. Both must arrive as exact
    // 64-bit integers, as neither value fits in 32 bits.
    EXPECT_EQ(s.ChallengeStartDate(), 1767225600000);
    EXPECT_EQ(s.ChallengeEndDate(), 1769904000000);
    EXPECT_EQ(s.DailyResetTimeInMinutes(), 1440);
    EXPECT_EQ(s.GradientColor1, "#ff0000");
    // The sample gives this colour without a leading '#'. It comes back unchanged, so colours are
    // neither completed nor rejected at this stage.
    EXPECT_EQ(s.GradientColor2, "00ff00");
    EXPECT_EQ(s.QuestColor, "#0000ff");
    EXPECT_EQ(s.DailyColor, "#ffff00");
    EXPECT_EQ(s.DefaultColor, "#00ffff");
    EXPECT_EQ(s.MainBGImageURL, "main.png");
    EXPECT_EQ(s.FeaturedRewardURL(), "prize.png");
    EXPECT_EQ(s.FeaturedRewardTier(), 3);
    EXPECT_EQ(s.AssetBundleVersion(), "1.2.3");
    EXPECT_EQ(s.ShortName, "Spring");
    EXPECT_EQ(s.LongName, "The Spring Pass");
    EXPECT_EQ(s.GradientOverlayColor, "#000000");
    // The alpha is the text "0.5" in the sample and the pattern scale further down is the number
    // 2; both end up as floats.
    EXPECT_FLOAT_EQ(s.GradientOverlayAlpha, 0.5f);
    EXPECT_EQ(s.BackgroundImagePatternUrl, "pattern.png");
    EXPECT_FLOAT_EQ(s.BackgroundImagePatternScale, 2.f);
    EXPECT_EQ(s.PurchaseReminderPlotpoint(), "remind");
    EXPECT_EQ(s.FTUEPlotPoint(), "intro");
    EXPECT_EQ(s.FTUEDialogDescriptionText(), "Welcome");
    EXPECT_EQ(s.StartingQuestIds(), std::vector<std::string>{"q1"});

    // The tracks: ids and tiers from the position, rewards in order.
    const auto* free = Track(s, "Free");
    ASSERT_NE(free, nullptr);
    // An ASSERT, because the loop below indexes three entries and must not run on a shorter list.
    ASSERT_EQ(free->size(), 3u);
    // Ids count from 0 and tiers from 1. For i = 1 the entry is "Free_1" with tier 2 and 20
    // points, the points having been read from the text "20".
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*free)[i]->Id(), "Free_" + std::to_string(i));
        EXPECT_EQ((*free)[i]->Tier(), int32_t(i) + 1);
        EXPECT_EQ((*free)[i]->RewardSettingType(), RewardSettingType::Free);
        EXPECT_EQ((*free)[i]->RequiredPoints(), int32_t(i + 1) * 10);
    }
    // Stops the test before the index below when the list is empty, since operator[] does no
    // bounds check.
    ASSERT_EQ((*free)[0]->Rewards().size(), 1u);
    const Reward& liquor = (*free)[0]->Rewards()[0];
    EXPECT_EQ(liquor.rewardType(), RewardType::SoftCurrency);
    EXPECT_EQ(liquor.cardType(), CardType::None);
    EXPECT_EQ(liquor.contentMode(), UserDataContent::Permanent);
    EXPECT_EQ(liquor.dataId(), "liquor");
    EXPECT_EQ(liquor.displayName(), "Liquor");
    EXPECT_EQ(liquor.count(), 50);
    // The entry at position 1 has an empty reward list and still keeps its place, so the character
    // reward is found at position 2. Using at() makes a missing reward throw, which fails the
    // test, instead of reading past the end.
    EXPECT_EQ((*free)[2]->Rewards().at(0).cardType(), CardType::Character);
    EXPECT_EQ(s.TrackRewards(RewardSettingType::Paid).at(0)->Id(), "Paid_0");
    EXPECT_EQ(s.TrackRewards(RewardSettingType::Paid).at(0)->Rewards().at(0).count(), 25);

    // The lanes, in document order; the empty lane "3" is left out.
    ASSERT_EQ(s.GoalsSettings().size(), 2u);
    const GoalSettingsPtr* daily = s.GoalsSettings().Find("Daily");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ((*daily)->Type(), ChallengeGoalType::Daily);
    EXPECT_EQ((*daily)->TypeBgColor(), "#112233");
    // The next lane id is read through the concrete settings type, so the shared pointer has to be
    // cast down from the interface first.
    EXPECT_EQ(std::dynamic_pointer_cast<DefaultChallengeGoalSettings>(*daily)->NextGoalLaneId(), "2");
    const GoalLanes& lanes = (*daily)->GoalsLane();
    ASSERT_EQ(lanes.size(), 2u);
    // The first key shows that the document's order is kept, which Find alone would not reveal.
    EXPECT_EQ(lanes.begin()->first, "1");
    EXPECT_FALSE(lanes.Contains("3"));
    // Find gives a pointer to the lane's list, at(0) the pointer to its first goal, and the
    // leading star dereferences that goal.
    const IChallengeGoalData& d1 = *lanes.Find("1")->at(0);
    EXPECT_EQ(d1.GoalTargetType(), ChallengeGoalTargetType::CollectFromBusiness);
    EXPECT_EQ(d1.TargetContentMode(), UserDataContent::Permanent);
    EXPECT_EQ(d1.Id(), "d1");
    EXPECT_EQ(d1.DataId(), "mill");
    EXPECT_EQ(d1.Description(), "Collect {0} times");
    EXPECT_EQ(d1.TargetQuantity(), 5);
    // The sample lists the number 1 and the text "2.5"; both become doubles and keep their order.
    EXPECT_EQ(d1.SecondaryValues(), (std::vector<double>{1, 2.5}));
    ASSERT_EQ(d1.Rewards().size(), 1u);
    EXPECT_EQ(d1.Rewards()[0].rewardType(), RewardType::SeasonPassPoints);
    // Casting a reference throws std::bad_cast if the goal is of another type, so a wrong type
    // fails the test at this point. The sample goal has no card type key, hence nullopt and not a
    // default type.
    EXPECT_EQ(dynamic_cast<const ChallengeGoalDataSettings&>(d1).CardTypeId(), std::nullopt);
    const IChallengeGoalData& d2 = *lanes.Find("2")->at(0);
    // The sample writes the type as the text "21", so digits inside a string are looked up by
    // number as well as names being looked up by spelling.
    EXPECT_EQ(d2.GoalTargetType(), ChallengeGoalTargetType::UpgradeBusinessesToLevel)
        << "a number names a type";
    EXPECT_EQ(d2.TargetContentMode(), UserDataContent::Both);
    // The sample text is "1,000.5". The fraction survives, so a target is not limited to whole
    // numbers, and 1000.5 is exact in binary, which makes the plain comparison valid.
    EXPECT_EQ(d2.TargetQuantity(), 1000.5) << "thousands separators are taken";
    EXPECT_TRUE(d2.SecondaryValues().empty());
    const GoalSettingsPtr* quest = s.GoalsSettings().Find("Quest");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ((*quest)->TypeBgColor(), "") << "an absent colour is empty";
    EXPECT_EQ((*quest)->GoalsLane().Find("q1")->at(0)->TargetContentMode(),
              UserDataContent::TimeLimitedEvent);

    // The purchase screen and its reminders, by tier; unnamed or untiered ones dropped.
    ASSERT_NE(s.PurchaseScreenData(), nullptr);
    const IChallengePurchaseScreenData& screen = *s.PurchaseScreenData();
    EXPECT_EQ(screen.ProductId(), "pass_premium");
    // The document has no key for the promo name, so this text is supplied while the screen is
    // built.
    EXPECT_EQ(screen.PromoName(), "Sedge Pass");
    EXPECT_EQ(screen.BackgroundImageUrl(), "bg.png");
    EXPECT_EQ(screen.ExclusiveRewardImageUrl(), "ex.png");
    EXPECT_EQ(screen.Description(), "Buy it");
    EXPECT_EQ(screen.PurchaseReminderDescription(), "Soon");
    const auto& reminders = screen.PurchaseReminderPlotpoints();
    // Four reminders go in and two come out. "C" is dropped because its tier "soon" is not a
    // number, and the fourth because it has no plotpoint name.
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].PlotpointName, "B");
    EXPECT_EQ(reminders[0].Tier, 3);
    EXPECT_FALSE(reminders[0].IsLastTier());
    EXPECT_EQ(reminders[1].PlotpointName, "A");
    // A tier of -1 stands for the last tier and is turned into the largest 32-bit value. In
    // ascending order that puts "A" behind "B" at tier 3, where a raw -1 would have come first.
    EXPECT_EQ(reminders[1].Tier, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(reminders[1].IsLastTier());
}

// Three ways in must agree: the bare object, the same object under a "seasonPass" key, and the raw
// text, which the string overload of Parse has to read as JSON by itself.
TEST(SeasonPassParser, AWrappedDocumentReadsAsTheSameAndTheTextAsTheValue) {
    const Settings plain = ParseDocument(Document());
    const Settings wrapped = ParseDocument(Json{{"seasonPass", Document()}});
    SeasonPassParser parser;
    const Settings fromText = parser.Parse(std::string(kDocument));
    for (const Settings& other : {wrapped, fromText}) {
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->ChallengeID(), plain->ChallengeID());
        EXPECT_EQ(other->ChallengeEndDate(), plain->ChallengeEndDate());
        EXPECT_EQ(other->TrackRewards(RewardSettingType::Free).size(), 3u);
        EXPECT_EQ(other->GoalsSettings().size(), plain->GoalsSettings().size());
    }
}

// One change to the whole document and what comes of it.
struct Case {
    // Shown in the failure trace, so it should tell the cases apart.
    const char* name;
    // Edits a fresh copy of the sample in place before it is parsed.
    std::function<void(Json&)> change;
    // Whether settings are expected back. True does not mean an error-free log: corrected values
    // parse and are logged too.
    bool parses;
    // A text the log must hold (errors), or none.
    const char* logged;
    // Runs just when settings came back, so a case that expects a refusal leaves it null.
    std::function<void(const SeasonPassChallengeSettings&)> check;
};

// Returns a reference into the document, so an assignment or erase through it changes the case's
// own copy. It reaches the first goal of the lane, and each filled lane of the sample holds
// exactly one.
Json& Goal(Json& document, const char* laneType, const char* lane) {
    return document["goalSettings"][laneType]["goalsLane"][lane][0];
}

// Positions count from 0: position 1 of "Free" is the entry that needs 20 points and is read back
// as "Free_1" with tier 2.
Json& Milestone(Json& document, const char* track, size_t position) {
    return document["challengeProgressBarRewards"][track][position];
}

// A table test in which every case starts from the valid sample, so what differs in the outcome
// comes from that case's change alone. To add a case, give its change, whether it still parses, a
// piece of the error text or null, and a check or null.
TEST(SeasonPassParser, HostileAndEdgeDocuments) {
    const std::vector<Case> cases = {
        {"a required key missing names the first in check order",
         [](Json& d) {
             // Two checked keys are removed, yet the expected message names endDate. It depends on
             // the parser's order of checking, not on the order of these erasures, so reordering
             // that check would break this case.
             d.erase("ftuePlotpoint");
             d.erase("endDate");
         },
         false, "#Challenge# JsonData doesn't contain key: endDate", nullptr},
        {"a null required key is there to the check, and its read fails",
         [](Json& d) { d["challengeId"] = nullptr; }, false, "challengeId", nullptr},
        {"a needed key that is not checked fails the parse",
         [](Json& d) { d.erase("dailyResetTimeInMinutes"); }, false, "dailyResetTimeInMinutes", nullptr},
        {"\"true\" in any case is true", [](Json& d) { d["isChallengeActive"] = "tRuE"; }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) { EXPECT_TRUE(s.IsChallengeActive()); }},
        {"a JSON false", [](Json& d) { d["isChallengeActive"] = false; }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) { EXPECT_FALSE(s.IsChallengeActive()); }},
        {"\"yes\" is no boolean", [](Json& d) { d["isChallengeActive"] = "yes"; }, false, "isChallengeActive",
         nullptr},
        {"dates in the past and an end before the start are read as given",
         [](Json& d) {
             // The end of -5 lies before the start of 1000 and neither is moved or refused. The
             // spaces around the text "-5" are accepted as well.
             d["startDate"] = 1000;
             d["endDate"] = " -5 ";
         },
         true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             EXPECT_EQ(s.ChallengeStartDate(), 1000);
             EXPECT_EQ(s.ChallengeEndDate(), -5);
         }},
        {"a date with a fraction", [](Json& d) { d["startDate"] = 1767225600000.5; }, false, "startDate",
         nullptr},
        {"a date past 64 bits", [](Json& d) { d["endDate"] = "9223372036854775808"; }, false, "endDate",
         nullptr},
        {"the lowest 64-bit date", [](Json& d) { d["startDate"] = "-9223372036854775808"; }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             // The text -9223372036854775808 is exactly the 64-bit minimum and must be read
             // without overflow. The same digits without the sign, used in the case above, are one
             // more than the maximum and refuse the document.
             EXPECT_EQ(s.ChallengeStartDate(), std::numeric_limits<int64_t>::min());
         }},
        {"required points past 32 bits",
         [](Json& d) { Milestone(d, "Free", 0)["requiredPoints"] = 2147483648LL; }, false, "requiredPoints",
         nullptr},
        {"negative required points read as 0",
         [](Json& d) { Milestone(d, "Free", 1)["requiredPoints"] = -7; }, true, "needs -7 points",
         [](const SeasonPassChallengeSettings& s) {
             // The milestone is kept and just its value is raised to 0, with an error logged.
             // Compare 2147483648 in the case above, one past the 32-bit maximum, which refuses
             // the whole document.
             EXPECT_EQ(s.TrackRewards(RewardSettingType::Free)[1]->RequiredPoints(), 0);
         }},
        {"a daily reset of 0 minutes reads as the shortest interval",
         [](Json& d) { d["dailyResetTimeInMinutes"] = 0; }, true, "dailyResetTimeInMinutes",
         [](const SeasonPassChallengeSettings& s) {
             // Compared with the parser's own constant, so the test still holds if the minimum is
             // changed.
             EXPECT_EQ(s.DailyResetTimeInMinutes(), SeasonPassParser::kMinDailyResetMinutes);
         }},
        {"a reward count that is no finite number",
         [](Json& d) { Milestone(d, "Free", 0)["rewards"][0]["count"] = "Infinity"; }, false, "count",
         nullptr},
        {"a reward count of 1e400 overflows",
         [](Json& d) { Milestone(d, "Free", 0)["rewards"][0]["count"] = "1e400"; }, false, "count", nullptr},
        {"a negative reward count leaves the reward out",
         [](Json& d) { Milestone(d, "Paid", 0)["rewards"][0]["count"] = -25; }, true,
         "a count is never negative",
         [](const SeasonPassChallengeSettings& s) {
             // The milestone itself stays at position 0 with no rewards, so the tiers behind it do
             // not shift. A count that is not finite, as in the two cases above, refuses the
             // document instead.
             EXPECT_TRUE(s.TrackRewards(RewardSettingType::Paid)[0]->Rewards().empty());
         }},
        {"a negative goal target reads as 0", [](Json& d) { Goal(d, "Daily", "1")["targetQuantity"] = -3; },
         true, "has the target",
         [](const SeasonPassChallengeSettings& s) {
             // Unlike a reward with a negative count, the goal stays in its lane and just its
             // target is changed, from -3 to 0.
             EXPECT_EQ((*s.GoalsSettings().Find("Daily"))->GoalsLane().Find("1")->at(0)->TargetQuantity(), 0);
         }},
        {"a reward without its count is skipped, the rest read",
         [](Json& d) { Milestone(d, "Free", 0)["rewards"][0].erase("count"); }, true,
         "invalid data rewardJsonData in rewardsJsonData: ",
         [](const SeasonPassChallengeSettings& s) {
             // The loss is confined to one reward: its milestone and the other two remain. The
             // next case shows that a missing card type is treated more strictly and refuses the
             // document.
             EXPECT_TRUE(s.TrackRewards(RewardSettingType::Free)[0]->Rewards().empty());
             EXPECT_EQ(s.TrackRewards(RewardSettingType::Free).size(), 3u);
         }},
        {"a reward without its card type fails the parse",
         [](Json& d) { Milestone(d, "Free", 0)["rewards"][0].erase("cardType"); }, false, "cardType",
         nullptr},
        {"an unknown reward type",
         [](Json& d) { Milestone(d, "Free", 0)["rewards"][0]["rewardType"] = "Gold"; }, false, "Gold",
         nullptr},
        {"a reward type number that names no type",
         [](Json& d) { Milestone(d, "Free", 0)["rewards"][0]["rewardType"] = "99"; }, false, "99", nullptr},
        {"a goal without dataId fails though dataId is not checked",
         [](Json& d) { Goal(d, "Daily", "1").erase("dataId"); }, false, "dataId", nullptr},
        {"a goal without a checked key logs it before failing",
         [](Json& d) { Goal(d, "Quest", "q1").erase("description"); }, false,
         "#Challenge# JsonData doesn't contain key: description", nullptr},
        {"an unknown goal target type", [](Json& d) { Goal(d, "Daily", "1")["goalTargetType"] = "Dance"; },
         false, "Dance", nullptr},
        {"an unknown content mode", [](Json& d) { Goal(d, "Daily", "1")["contentMode"] = "Elsewhere"; },
         false, "Elsewhere", nullptr},
        {"an unknown lane type", [](Json& d) { d["goalSettings"]["Quest"]["type"] = "Weekly"; }, false,
         "Weekly", nullptr},
        {"secondary values that are no array read as none",
         [](Json& d) { Goal(d, "Daily", "1")["secondaryValues"] = 5; }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             // A lone 5 is not taken as a list of one value; it is ignored without refusing the
             // document.
             EXPECT_TRUE(
                 (*s.GoalsSettings().Find("Daily"))->GoalsLane().Find("1")->at(0)->SecondaryValues().empty());
         }},
        {"a secondary value that is no number",
         [](Json& d) {
             // Once the value is an array its items are checked strictly: the valid 1 does not
             // save the list, and "x" refuses the whole document.
             Goal(d, "Daily", "1")["secondaryValues"] = {1, "x"};
         },
         false, "secondary value", nullptr},
        {"a Paid track one shorter than Free",
         [](Json& d) { d["challengeProgressBarRewards"]["Paid"].erase(2); }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             // With Paid cut to two entries, position 1 still has a partner and position 2 has
             // none, although Free has three. Callers of PaidRewardPairedWith must therefore be
             // ready for null.
             EXPECT_EQ(s.TrackRewards(RewardSettingType::Paid).size(), 2u);
             EXPECT_NE(s.PaidRewardPairedWith(1), nullptr);
             EXPECT_EQ(s.PaidRewardPairedWith(2), nullptr) << "the last milestone has no Paid reward";
         }},
        {"no Paid track reads as an empty one",
         [](Json& d) { d["challengeProgressBarRewards"].erase("Paid"); }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             // The missing track gives an empty list and not an exception, and pairing finds
             // nothing even at position 0.
             EXPECT_TRUE(s.TrackRewards(RewardSettingType::Paid).empty());
             EXPECT_EQ(s.PaidRewardPairedWith(0), nullptr);
         }},
        {"no Free track reads as an empty one, and an empty array is no track",
         [](Json& d) {
             // Erasing Free and adding an empty Bonus leaves two keys in the document. Bonus is
             // skipped for having no entries, so just Paid is left and the size checked below is
             // 1.
             d["challengeProgressBarRewards"].erase("Free");
             d["challengeProgressBarRewards"]["Bonus"] = Json::array();
         },
         true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             EXPECT_TRUE(s.TrackRewards(RewardSettingType::Free).empty());
             // Looked up by name through the map, where an absent track shows as null.
             EXPECT_EQ(Track(s, "Bonus"), nullptr);
             EXPECT_EQ(s.ChallengeProgressBarRewards().size(), 1u);
         }},
        {"an entry's own type names its id but it stays in its track",
         [](Json& d) { Milestone(d, "Free", 1)["type"] = "Paid"; }, true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             const auto& free = s.TrackRewards(RewardSettingType::Free);
             // The id joins the entry's own type to its position in the track that holds it: type
             // Paid at position 1 of Free gives "Paid_1". The entry after it, which has no type of
             // its own, takes the track's name and becomes "Free_2".
             EXPECT_EQ(free[1]->Id(), "Paid_1");
             EXPECT_EQ(free[1]->RewardSettingType(), RewardSettingType::Paid);
             EXPECT_EQ(free[2]->Id(), "Free_2");
         }},
        {"milestones that carry their own tiers out of order are numbered by position",
         [](Json& d) {
             // Writes the tiers 3, 2, 1 and the ids "Free_9", "Free_8", "Free_7" into the entries.
             // The check expects 1, 2, 3 and "Free_0" to "Free_2", which proves that both written
             // values are ignored.
             for (size_t i = 0; i < 3; ++i) {
                 Milestone(d, "Free", i)["tier"] = 3 - int(i);
                 Milestone(d, "Free", i)["id"] = "Free_" + std::to_string(9 - i);
             }
         },
         true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             const auto& free = s.TrackRewards(RewardSettingType::Free);
             for (size_t i = 0; i < free.size(); ++i) {
                 EXPECT_EQ(free[i]->Tier(), int32_t(i) + 1);
                 EXPECT_EQ(free[i]->Id(), "Free_" + std::to_string(i));
                 EXPECT_EQ(free[i]->RequiredPoints(), int32_t(i + 1) * 10) << "the document's order holds";
             }
         }},
        {"a track of another name without types fails",
         [](Json& d) {
             // The entry has no type, so the track's name is used for it, and "Gold" is not a
             // known one. The empty Bonus track above gets by because it has no entry that needs a
             // type.
             d["challengeProgressBarRewards"]["Gold"] =
                 Json::array({{{"requiredPoints", 1}, {"rewards", Json::array()}}});
         },
         false, "Gold", nullptr},
        {"milestones in a track that is an object",
         [](Json& d) { d["challengeProgressBarRewards"]["Free"] = Json::object(); }, false, "no array",
         nullptr},
        {"goal settings that are an array", [](Json& d) { d["goalSettings"] = Json::array(); }, false,
         "no object", nullptr},
        {"a starting quest id that is no text",
         [](Json& d) {
             // The number 7 is not converted to the text "7". That differs from the numeric
             // fields, which do accept numbers written as text.
             d["startingQuestIds"] = {"q1", 7};
         },
         false, "starting quest id", nullptr},
        {"a purchase screen without its product is the empty screen",
         [](Json& d) { d["purchaseScreenData"].erase("productId"); }, true,
         "JsonData doesn't contain each required keys for PurchaseScreenData",
         [](const SeasonPassChallengeSettings& s) {
             // Losing the product id discards the whole screen, including texts that were present,
             // and puts an empty screen in its place. The pointer is still set, so readers must
             // look at the product id to notice.
             EXPECT_EQ(s.PurchaseScreenData()->ProductId(), "");
             EXPECT_EQ(s.PurchaseScreenData()->PromoName(), "") << "the empty screen has no promo name";
             EXPECT_TRUE(s.PurchaseScreenData()->PurchaseReminderPlotpoints().empty());
         }},
        {"a reminder at tier 0 is taken and is no valid tier",
         [](Json& d) {
             // The outermost braces make the list and the next pair the single reminder object
             // inside it.
             d["purchaseScreenData"]["purchaseReminders"] = {{{"plotpointName", "Z"}, {"tier", 0}}};
         },
         true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             const auto& reminders = s.PurchaseScreenData()->PurchaseReminderPlotpoints();
             ASSERT_EQ(reminders.size(), 1u);
             // Tier 0 is a number, so the reminder is kept where "soon" in the sample was dropped.
             // Judging whether the tier is usable is left to whoever reads it.
             EXPECT_FALSE(reminders[0].IsValidTier());
         }},
        {"the optional texts absent read as empty",
         [](Json& d) {
             // These keys may be absent without refusing the document, in contrast to
             // ftuePlotpoint, whose absence does.
             d.erase("assetBundleVersion");
             d.erase("purchaseReminderPlotpoint");
             d.erase("ftueDialogDescriptionText");
         },
         true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             EXPECT_EQ(s.AssetBundleVersion(), "");
             EXPECT_EQ(s.PurchaseReminderPlotpoint(), "");
             EXPECT_EQ(s.FTUEDialogDescriptionText(), "");
         }},
        {"an overlay alpha that is no number, a scale past a float",
         [](Json& d) {
             d["gradientOverlayAlpha"] = "abc";
             d["backgroundImagePatternScale"] = 1e300;
         },
         true, nullptr,
         [](const SeasonPassChallengeSettings& s) {
             // "abc" is no number, and 1e300 is a valid double but far above the float maximum of
             // about 3.4e38. Both become 0 instead of refusing the document, and the scale does
             // not turn into infinity.
             EXPECT_EQ(s.GradientOverlayAlpha, 0.f);
             EXPECT_EQ(s.BackgroundImagePatternScale, 0.f);
         }},
        {"a text over its cap",
         [](Json& d) { d["longName"] = std::string(ChallengeValueText::kMaxTextBytes + 1, 'x'); }, false,
         "bytes, more than", nullptr},
        {"a list over its cap",
         [](Json& d) {
             Json ids = Json::array();
             // The <= makes this loop run one time more than the limit, giving the smallest list
             // that is too long.
             for (size_t i = 0; i <= ChallengeParserBase::kMaxListItems; ++i)
                 ids.push_back("q");
             d["startingQuestIds"] = ids;
         },
         false, "more than", nullptr},
        {"a document that is no object",
         [](Json& d) {
             // Valid JSON of the wrong kind: the parser has to refuse an array before looking for
             // keys in it.
             d = Json::array({1, 2});
         },
         false, "JsonData doesn't contain each required keys", nullptr},
        {"\"seasonPass\" that is null",
         [](Json& d) {
             // The key is present, so the wrapper is opened and the null inside it is what gets
             // judged; the expected log line prints that inner value.
             d = Json{{"seasonPass", nullptr}};
         },
         false, "#Challenge# JsonData: null", nullptr},
    };
    // Failures below are EXPECTs, so one failing case does not stop the rest of the table.
    for (const Case& c : cases) {
        // Adds the case name to failure messages, which would otherwise all point at the same
        // lines.
        SCOPED_TRACE(c.name);
        Json document = Document();
        c.change(document);
        // Created inside the loop, so errors from earlier cases are not counted for this one.
        Engine::Testing::LogCapture log;
        const Settings settings = ParseDocument(document);
        EXPECT_EQ(settings != nullptr, c.parses);
        // Applies to refusals that name no expected text as well, so a document cannot be turned
        // down silently.
        if (!c.parses) {
            EXPECT_GT(log.Count(LogType::Error), 0u) << "a refused document is logged";
        }
        // Checked for documents that parse too, for example "needs -7 points" beside a value
        // corrected to 0.
        if (c.logged) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.logged)) << "the log lacks: " << c.logged;
        }
        // The pointer is tested again because the EXPECT above does not end the iteration when a
        // document is refused unexpectedly.
        if (settings && c.check)
            c.check(*settings);
    }
}

// Fixes the number and order of the messages: the missing key, then the document itself, then the
// refusal. An extra error added along this path will fail the test.
TEST(SeasonPassParser, AMissingRequiredKeyLogsTheKeyTheDocumentAndTheRefusal) {
    Json document = Document();
    document.erase("ftuePlotpoint");
    Engine::Testing::LogCapture log;
    EXPECT_EQ(ParseDocument(document), nullptr);
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].message, "#Challenge# JsonData doesn't contain key: ftuePlotpoint");
    // rfind with start position 0 can match just at the very beginning, so a result of 0 means the
    // message starts with this text. It avoids spelling out the rest of the document.
    EXPECT_EQ(errors[1].message.rfind("#Challenge# JsonData: {\"challengeId\":\"sp_spring\"", 0), 0u);
    EXPECT_EQ(errors[2].message, "#SeasonPassChallenge# JsonData doesn't contain each required keys");
}

TEST(SeasonPassParser, TextsThatDoNotReadGiveNoneWithALoggedError) {
    // Opening and closing brackets are equal in number, so the text is well formed and its depth
    // is the reason to refuse it.
    std::string deep(Engine::kMaxJsonDepth + 10, '[');
    deep += std::string(Engine::kMaxJsonDepth + 10, ']');
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"not JSON", "{\"challengeId\": "},
        {"trailing content", std::string(kDocument) + " {}"},
        {"nested deeper than the reader takes", deep},
        {"over the document cap", std::string(ChallengeParserBase::kMaxDocumentBytes + 1, ' ')},
        {"empty", ""},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        Engine::Testing::LogCapture log;
        SeasonPassParser parser;
        EXPECT_EQ(parser.Parse(text), nullptr);
        // Checks the tag alone, not the wording, because the five texts fail for different
        // reasons.
        EXPECT_TRUE(log.Contains(LogType::Error, "#SeasonPassChallenge#"));
    }
}

// Values built in code do not pass through the text reader and its depth limit, so the parser has
// to check the depth of a value it is handed as well.
TEST(SeasonPassParser, ADeepDocumentBuiltInMemoryIsRefused) {
    Json deep = Json::array();
    // Marks the innermost array so far. Each round appends an empty array to it and steps inside;
    // the child's address is taken after push_back, and no array gets a second element that could
    // move the first.
    Json* tip = &deep;
    for (int i = 0; i < Engine::kMaxJsonDepth + 5; ++i) {
        tip->push_back(Json::array());
        tip = &(*tip)[0];
    }
    Json document = Document();
    // Placed under a key the sample already has, leaving everything else in the document valid.
    document["gradientColor1"] = deep;
    Engine::Testing::LogCapture log;
    EXPECT_EQ(ParseDocument(document), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "deeper"));
}

// Sends the settings through ToJson, text and Parse again, and expects nothing to change on the
// way.
TEST(SeasonPassParser, TheStoredFormReadsBackAsTheSameSettings) {
    Json document = Document();
    // An entry typed apart from its track, and a reminder at the last milestone.
    Milestone(document, "Free", 1)["type"] = "Paid";
    const Settings first = ParseDocument(document);
    ASSERT_NE(first, nullptr);
    const Json stored = SeasonPassParser::ToJson(*first);
    SeasonPassParser parser;
    // Goes through written text and not the value itself, so number formatting and text quoting
    // are covered too.
    const Settings again = parser.Parse(Engine::WriteJson(stored));
    ASSERT_NE(again, nullptr);
    // Comparing stored forms cannot show a field that ToJson leaves out both times, which is why
    // single fields are also checked below.
    EXPECT_EQ(SeasonPassParser::ToJson(*again), stored);
    EXPECT_EQ(stored.at("challengeId"), "sp_spring") << "the document's keys";
    // The id is not stored, because parsing rebuilds it from type and position.
    EXPECT_FALSE(stored.at("challengeProgressBarRewards").at("Free").at(0).contains("Id"));
    // Possible just because the entry's own type was written out; without it the track name would
    // give "Free_1".
    EXPECT_EQ(again->TrackRewards(RewardSettingType::Free).at(1)->Id(), "Paid_1");
    EXPECT_EQ(again->TrackRewards(RewardSettingType::Free).at(2)->Tier(), 3);
    // Index 1 is the reminder given as -1 in the sample; its last-tier meaning has to survive
    // being stored.
    EXPECT_TRUE(again->PurchaseScreenData()->PurchaseReminderPlotpoints().at(1).IsLastTier());
    EXPECT_EQ(again->StartingQuestIds(), first->StartingQuestIds());
    EXPECT_FLOAT_EQ(again->GradientOverlayAlpha, 0.5f);
    const IChallengeGoalData& goal = *(*again->GoalsSettings().Find("Daily"))->GoalsLane().Find("1")->at(0);
    EXPECT_EQ(goal.SecondaryValues(), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(goal.Rewards().at(0),
              (*first->GoalsSettings().Find("Daily"))->GoalsLane().Find("1")->at(0)->Rewards().at(0));
}

// Settings that did not come from a document can be read without a crash, apart from the purchase
// screen, which is null and must be tested first. A parsed document with an unusable screen has an
// empty one instead.
TEST(SeasonPassParser, TheEmptySettingsHoldNothing) {
    const SeasonPassChallengeSettings empty;
    EXPECT_EQ(empty.ChallengeID(), "");
    EXPECT_FALSE(empty.IsChallengeActive());
    EXPECT_TRUE(empty.ChallengeProgressBarRewards().empty());
    EXPECT_TRUE(empty.GoalsSettings().empty());
    EXPECT_EQ(empty.PurchaseScreenData(), nullptr);
    EXPECT_EQ(empty.FTUEPlotPoint(), "");
    // This public field is optional, so "not set" differs from an empty text, while the accessors
    // checked above give "" when nothing is set.
    EXPECT_EQ(empty.ShortName, std::nullopt);
    EXPECT_TRUE(empty.TrackRewards(RewardSettingType::Free).empty());
    SeasonPassChallengeSettings moved;
    // The two dates differ, so swapping start and end inside OverrideDates would show up below.
    moved.OverrideDates(5, 9);
    EXPECT_EQ(moved.ChallengeStartDate(), 5);
    EXPECT_EQ(moved.ChallengeEndDate(), 9);
}

}  // namespace

}  // namespace season_pass_parser_test
