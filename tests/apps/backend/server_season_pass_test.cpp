// Season passes on the server: the first start's pass in the form the game's
// parser reads, which pass is current by the server's clock, a pass by its id,
// the admin's changes and refusals, and the bounds a document is held to.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "apps/backend/BackendFixture.h"
#include "apps/backend/Database.h"
#include "apps/backend/SeasonPass.h"

namespace server_season_pass_test {

namespace {

using BackendServerTesting::BackendServerTest;
using BackendServerTesting::kStart;
using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// The server's clock in these tests, now_ and kStart, counts seconds, while a pass's startDate and
// endDate are in milliseconds. Use kDay when moving the clock and kDayMs when building dates: 28
// days are 2419200 on the clock and 2419200000 in a document. Mixing the two puts a date a
// thousandfold off.
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kDayMs = kDay * 1000;

// One reward with the six members that ExpectTheGameReadsIt looks for in a reward. The count must
// be at least 1 to be accepted, and the refusal cases spoil this object member by member.
json Points(std::int64_t count) {
    return json{{"rewardType", "SeasonPassPoints"},
                {"contentMode", "Permanent"},
                {"dataId", "seasonPassPoints"},
                {"displayName", "Points"},
                {"count", count},
                {"cardType", "None"}};
}

// The default target is accepted with an empty dataId, but a target such as OwnBusiness is refused
// without one, so a caller that changes the target may have to name what is watched. Goal ids must
// differ within a pass, which is why the id has no default.
json Goal(const std::string& id, const std::string& target = "CollectIdleCurrency",
          const std::string& dataId = "") {
    return json{{"rewards", json::array({Points(10)})},
                {"goalTargetType", target},
                {"contentMode", "Permanent"},
                {"id", id},
                {"description", "Do it {0} times"},
                {"dataId", dataId},
                {"targetQuantity", 5}};
}

// The first milestone of a track may ask for 0 points, but the second is refused at 0, so Pass
// builds its tracks from 0 and 100.
json Milestone(std::int64_t points) {
    return json{{"requiredPoints", points}, {"rewards", json::array({Points(1)})}};
}

// A small pass that checks: two milestones a track, a default lane, one daily lane and one quest.
json Pass(const std::string& id, std::int64_t startMs, std::int64_t endMs) {
    // The goal ids and the product id are derived from the pass id: "alpha" gives the goals
    // "alpha_d", "alpha_1" and "alpha_q" and the product "premium_alpha". Passes with different
    // ids can therefore be kept side by side, as two passes may not sell the same product. The
    // dates are the caller's and go in as milliseconds.
    return json{
        {"isChallengeActive", true},
        {"challengeId", id},
        {"challengeProgressBarRewards",
         {{"Free", json::array({Milestone(0), Milestone(100)})},
          {"Paid", json::array({Milestone(0), Milestone(100)})}}},
        {"goalSettings",
         {{"Default", {{"type", "Default"}, {"goalsLane", {{"Default", json::array({Goal(id + "_d")})}}}}},
          {"Daily", {{"type", "Daily"}, {"goalsLane", {{"1", json::array({Goal(id + "_1")})}}}}},
          {"Quest",
           {{"type", "Quest"},
            {"goalsLane", {{"mill", json::array({Goal(id + "_q", "OwnBusiness", "Mill")})}}}}}}},
        {"startingQuestIds", json::array({"mill"})},
        {"purchaseScreenData",
         {{"productId", "premium_" + id},
          {"backgroundImageUrl", "bg"},
          {"exclusiveRewardImageUrl", "ex"},
          {"description", "Premium"}}},
        {"startDate", startMs},
        {"endDate", endMs},
        {"ftuePlotpoint", "Intro"},
        {"dailyResetTimeInMinutes", 1440},
        {"gradientColor1", "#112233"},
        {"gradientColor2", "445566"},
        {"questColor", "#778899AA"},
        {"dailyColor", "#000000"},
        {"defaultColor", "#FFFFFF"},
        {"mainBGImage", "main"},
        {"featuredReward", "featured"},
        {"featuredRewardTier", 2},
        {"shortName", "Pass"},
        {"longName", "The Pass"},
        {"gradientOverlayColor", "#FFFFFF"},
        {"gradientOverlayAlpha", 0.5},
        {"backgroundImagePatternUrl", "pattern"},
        {"backgroundImagePatternScale", 1}};
}

// The keys the game's parser needs, checked before reading or read without a check.
void ExpectTheGameReadsIt(const json& pass) {
    // An ASSERT in a helper leaves the helper but not the test that called it. It stops here
    // because the lookups below need an object.
    ASSERT_TRUE(pass.is_object()) << pass;
    // A lookup by key on a const json must not be made for an absent key, so contains comes first
    // and the && skips the lookup when it fails. A member that is there but null counts as absent
    // too.
    for (const char* key : {"isChallengeActive",
                            "challengeId",
                            "challengeProgressBarRewards",
                            "goalSettings",
                            "startingQuestIds",
                            "purchaseScreenData",
                            "startDate",
                            "endDate",
                            "ftuePlotpoint",
                            "dailyResetTimeInMinutes",
                            "gradientColor1",
                            "gradientColor2",
                            "questColor",
                            "dailyColor",
                            "defaultColor",
                            "mainBGImage",
                            "featuredReward",
                            "featuredRewardTier",
                            "shortName",
                            "longName",
                            "gradientOverlayColor",
                            "gradientOverlayAlpha",
                            "backgroundImagePatternUrl",
                            "backgroundImagePatternScale"})
        EXPECT_TRUE(pass.contains(key) && !pass[key].is_null()) << key;
    // is_number_integer refuses both a date written as text and one with a fraction, such as 1.5.
    EXPECT_TRUE(pass["startDate"].is_number_integer() && pass["endDate"].is_number_integer());
    for (const auto& [track, milestones] : pass["challengeProgressBarRewards"].items())
        for (const auto& milestone : milestones) {
            // The track name is streamed into each message, since the loop runs over whatever
            // tracks the pass has and a bare failure would not tell which one is wrong.
            EXPECT_TRUE(milestone["requiredPoints"].is_number_integer()) << track;
            for (const auto& reward : milestone["rewards"])
                for (const char* key :
                     {"rewardType", "contentMode", "dataId", "displayName", "count", "cardType"})
                    EXPECT_TRUE(reward.contains(key)) << track << " " << key;
        }
    // Each lane type repeats its own key as "type", so the entry under "Daily" must say "Daily".
    // The goals are then checked lane by lane.
    for (const auto& [type, entry] : pass["goalSettings"].items()) {
        EXPECT_EQ(entry["type"], type);
        for (const auto& [lane, goals] : entry["goalsLane"].items())
            for (const auto& goal : goals)
                for (const char* key : {"rewards", "goalTargetType", "contentMode", "id", "description",
                                        "dataId", "targetQuantity"})
                    EXPECT_TRUE(goal.contains(key)) << lane << " " << key;
    }
    for (const char* key : {"productId", "backgroundImageUrl", "exclusiveRewardImageUrl", "description"})
        EXPECT_TRUE(pass["purchaseScreenData"][key].is_string()) << key;
}

// The helpers speak to the running server over HTTP, so a test sees what the routes answer and not
// the tables behind them. The database and the clock now_ last for the whole test, Restart
// included, so earlier steps shape later answers.
class SeasonPassServerTest : public BackendServerTest {
protected:
    json Current() { return Post("getSeasonPassConfig", Full("device-a", "")); }
    json ById(const std::string& id) {
        return Post("getSeasonPassByIdConfig", Full("device-a", "", {{"seasonPassId", id}}));
    }
    // No current pass comes back as an empty string, so the tables of cases can expect "" for a
    // time when none runs. That is unambiguous because the server refuses an empty challengeId.
    std::string CurrentId() {
        const json reply = Current();
        return reply.contains("seasonPass") ? reply["seasonPass"]["challengeId"].get<std::string>() : "";
    }
    // Gives the HTTP status beside the body, for the tests that expect a refusal. Status 0 means
    // that no HTTP reply came at all, which keeps a failed connection apart from a refusal with
    // 400.
    std::pair<int, json> AdminRaw(const std::string& action, const json& body) {
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                                  body.dump(), "application/json");
        if (!result)
            return {0, json()};
        // Parsing with exceptions off turns a body that is not JSON into a discarded value, so the
        // parse itself does not throw.
        return {result->status, json::parse(result->body, nullptr, false)};
    }
    json Passes() { return Admin("seasonPasses", json::object())["seasonPasses"]; }
    // A refused pass is reported here with the server's reply, but the test goes on, so later
    // failures may merely follow from this one.
    void Put(const json& pass) {
        const json reply = Admin("seasonPass", {{"seasonPass", pass}});
        EXPECT_EQ(reply["ok"], true) << reply;
    }
    // The first start seeds a default pass that is live from kStart for 28 days. Tests that expect
    // no current pass, or an exact list, take it out first.
    void RemoveDefault() {
        Admin("removeSeasonPass", {{"challengeId", Backend::SeasonPass::kDefaultChallengeId}});
    }
};

TEST_F(SeasonPassServerTest, TheFirstStartRunsTheDefaultPassForTwentyEightDaysInTheFormTheGameReads) {
    const json reply = Current();
    EXPECT_EQ(reply["success"], 1);
    ASSERT_TRUE(reply.contains("seasonPass")) << reply;
    // This is a reference into reply, which therefore has to stay alive, and unchanged, to the end
    // of the test; the same pass is compared again after the clock has moved.
    const json& pass = reply["seasonPass"];
    ExpectTheGameReadsIt(pass);
    EXPECT_EQ(pass["challengeId"], Backend::SeasonPass::kDefaultChallengeId);
    EXPECT_EQ(pass["isChallengeActive"], true);
    EXPECT_EQ(pass["startDate"], kStart * 1000);
    // The sum is made in seconds and then turned into milliseconds as a whole, the same way as the
    // start above.
    EXPECT_EQ(pass["endDate"], (kStart + 28 * kDay) * 1000);
    // What the check holds every document to, the default is held to as well.
    EXPECT_EQ(Backend::SeasonPass::Checked(ordered(pass)), ordered(pass));

    // A default goal, three daily lanes in turn, one quest chain the player starts with.
    const json& goals = pass["goalSettings"];
    EXPECT_EQ(goals["Default"]["goalsLane"]["Default"].size(), 1u);
    std::vector<std::string> daily;
    for (const auto& [lane, list] : goals["Daily"]["goalsLane"].items())
        daily.push_back(lane);
    // The keys of a plain json object come out sorted as text, so this order does not depend on
    // how the server wrote the lanes. With lanes up to "10" the text order would no longer be the
    // number order.
    EXPECT_EQ(daily, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(goals["Quest"]["goalsLane"].size(), 1u);
    EXPECT_GT(goals["Quest"]["goalsLane"].begin()->size(), 1u);
    // The quest lane is looked up and not named, so the default quest can be renamed without
    // touching this test. The size check above ensures that begin() points at a lane.
    EXPECT_EQ(pass["startingQuestIds"], json::array({goals["Quest"]["goalsLane"].begin().key()}));
    // Free, Paid and Bonus tracks; the Paid milestones pair with the Free ones.
    const json& tracks = pass["challengeProgressBarRewards"];
    for (const char* track : {"Free", "Paid", "Bonus"})
        EXPECT_FALSE(tracks[track].empty()) << track;
    // Equal counts are stricter than what the server demands of a document, which is no more Paid
    // milestones than Free ones.
    EXPECT_EQ(tracks["Paid"].size(), tracks["Free"].size());

    // The premium is a consumable the app store stand-in sells for dollars.
    const std::string product = pass["purchaseScreenData"]["productId"];
    EXPECT_EQ(product, Backend::SeasonPass::kDefaultProductId);
    std::ifstream in(std::string(MOORFIELD_CONTENT_DIR) + "/resources/Store/catalogue.json");
    std::stringstream text;
    text << in.rdbuf();
    // A file that can't be opened gives an empty text, which parses to a discarded value; the
    // ASSERT below then fails instead of an exception being thrown.
    const json catalogue = json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(catalogue.is_object() && catalogue.contains("products"));
    bool listed = false;
    for (const auto& entry : catalogue["products"])
        listed =
            listed || (entry["id"] == product && entry["kind"] == "consumable" && entry["currency"] == "USD");
    EXPECT_TRUE(listed) << "the catalogue has no " << product;

    // It ends after its 28 days; by its id it is still there (the game finishes a pass by its id).
    now_ = kStart + 28 * kDay;
    // The end date is exclusive: at exactly kStart plus 28 days the pass is over already.
    EXPECT_FALSE(Current().contains("seasonPass"));
    EXPECT_EQ(ById(Backend::SeasonPass::kDefaultChallengeId)["seasonPass"], pass);
}

TEST_F(SeasonPassServerTest, TheDefaultPassIsSeededOnce) {
    // Removed, it stays removed at the next start, and a later start's clock seeds nothing.
    RemoveDefault();
    // Day 5 lies inside the 28 days of the default pass. Had it survived the removal, or been
    // seeded anew from this start, it would be current now, so an empty answer rules out both.
    now_ = kStart + 5 * kDay;
    Restart();
    EXPECT_FALSE(Current().contains("seasonPass"));
    EXPECT_EQ(Passes(), json::array());
}

TEST_F(SeasonPassServerTest, ANewDatabaseCanStartWithoutTheDefaultPassAndTheFileIsSetAtStart) {
    const std::string fresh = databasePath() + "-fresh";
    // The options are changed first and take effect with the Restart that follows. The path is
    // captured by value, so the callback does not depend on this local variable when it runs.
    Configure([fresh](Backend::ServerOptions& options) {
        options.databasePath = fresh;
        options.defaultSeasonPass = false;
    });
    Restart();
    EXPECT_EQ(Passes(), json::array());
    EXPECT_FALSE(Current().contains("seasonPass"));

    // The file's pass beside the default one, and current for being the later start.
    const std::int64_t base = kStart * 1000;
    // It starts one second after the default pass. The clock below is set to kStart + 1, the very
    // first second at which both are live, and the later start wins.
    const json filed = Pass("filed", base + 1000, base + kDayMs);
    Configure([filed](Backend::ServerOptions& options) {
        options.seasonPassFile = json{{"seasonPasses", json::array({filed})}}.dump();
    });
    now_ = kStart + 1;
    Restart();
    // Two passes need the first database with its seeded default, so the second Configure has to
    // stand in place of the earlier one and not add to it; on the fresh database there would be
    // one.
    EXPECT_EQ(Passes().size(), 2u);
    EXPECT_EQ(CurrentId(), "filed");

    // A refused file stops the start with its reason.
    json broken = filed;
    // Tiers count from 1, so 0 lies just below the range. The rest of the entry stays valid, so
    // that the reason can be no other.
    broken["featuredRewardTier"] = 0;
    Configure([broken](Backend::ServerOptions& options) {
        options.seasonPassFile = json{{"seasonPasses", json::array({broken})}}.dump();
    });
    try {
        Restart();
        // Reached when Restart returns normally. Without this line a server that accepted the file
        // would pass the test unnoticed.
        ADD_FAILURE() << "a refused season pass file let the server start";
    } catch (const std::runtime_error& e) {
        // The reason names the entry by its place in the file, counted from 0, ahead of the same
        // text that the admin route gives for this member.
        EXPECT_NE(std::string(e.what()).find("entry 0: \"featuredRewardTier\" must be from 1"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(SeasonPassServerTest, TheCurrentPassIsTheLiveOneThatStartedLast) {
    RemoveDefault();
    const std::int64_t base = kStart * 1000;
    Put(Pass("alpha", base + 10 * kDayMs, base + 20 * kDayMs));
    Put(Pass("beta", base + 15 * kDayMs, base + 30 * kDayMs));
    // The time is in seconds after kStart, and an empty id stands for no current pass.
    struct Case {
        std::int64_t at;
        const char* current;
    };
    // The cases sit on both sides of each border. A pass is live from its start second on, and no
    // longer at its end second: alpha starts at day 10, so 863999 seconds give none and 864000
    // give alpha. At day 20 alpha ends under beta, which changes nothing, and at day 30 beta ends
    // and none is left.
    for (const Case& c : std::vector<Case>{{0, ""},
                                           {10 * kDay - 1, ""},
                                           {10 * kDay, "alpha"},
                                           {15 * kDay - 1, "alpha"},
                                           // Both live: the later start takes the place of the other.
                                           {15 * kDay, "beta"},
                                           {20 * kDay, "beta"},
                                           {30 * kDay - 1, "beta"},
                                           {30 * kDay, ""}}) {
        now_ = kStart + c.at;
        EXPECT_EQ(CurrentId(), c.current) << "at day " << c.at / static_cast<double>(kDay);
    }
    // Of two that start together the one set last is current, and setting one again makes it so.
    Put(Pass("gamma", base + 15 * kDayMs, base + 25 * kDayMs));
    // At day 16 alpha, beta and gamma are all live. Alpha is out for its earlier start at day 10,
    // and beta and gamma tie at day 15, so the order in which they were set decides.
    now_ = kStart + 16 * kDay;
    EXPECT_EQ(CurrentId(), "gamma");
    // The document is the same as at its first setting, so what changes the answer is the setting
    // itself. Setting a kept pass again must therefore renew its place in the order.
    Put(Pass("beta", base + 15 * kDayMs, base + 30 * kDayMs));
    EXPECT_EQ(CurrentId(), "beta");

    // Moved, a pass answers with its new dates.
    const json moved =
        Admin("moveSeasonPass",
              {{"challengeId", "alpha"}, {"startDate", base + 16 * kDayMs}, {"endDate", base + 40 * kDayMs}});
    // The reply to a move carries the moved document, so the admin sees the dates as they are now
    // kept.
    EXPECT_EQ(moved["seasonPass"]["startDate"], base + 16 * kDayMs);
    // Now the later start of the two live ones.
    EXPECT_EQ(CurrentId(), "alpha");
    // Day 15 is before alpha's new start at day 16. Under its old dates alpha was live here as
    // well, and beta now leads alone with the tie it won over gamma.
    now_ = kStart + 15 * kDay;
    EXPECT_EQ(CurrentId(), "beta");
    // At day 35 gamma (day 25) and beta (day 30) are over, and alpha runs on to its new end at day
    // 40. Its old end at day 20 would have left no current pass.
    now_ = kStart + 35 * kDay;
    EXPECT_EQ(CurrentId(), "alpha");
    EXPECT_EQ(Current()["seasonPass"]["endDate"], base + 40 * kDayMs);
}

TEST_F(SeasonPassServerTest, APassByItsIdWhateverItsDatesAndNoneForAnIdNotKept) {
    const std::int64_t base = kStart * 1000;
    // It starts 100 days after the clock, so it can't be current. The whole document is compared,
    // which also shows that nothing in it was altered on its way through the store.
    const json future = Pass("future", base + 100 * kDayMs, base + 120 * kDayMs);
    Put(future);
    EXPECT_EQ(ById("future")["seasonPass"], future);
    // None: a reply without settings, which the game reads as no pass.
    for (const char* id : {"", "unknown", "future'--"}) {
        const json reply = ById(id);
        EXPECT_EQ(reply["success"], 1) << id;
        EXPECT_FALSE(reply.contains("seasonPass")) << id;
    }
    // Here the request has no seasonPassId at all, and it gets the same successful reply without a
    // pass as an unknown id does.
    const json missing = Post("getSeasonPassByIdConfig", Full("device-a", ""));
    EXPECT_EQ(missing["success"], 1);
    EXPECT_FALSE(missing.contains("seasonPass")) << missing;
    // Neither route answers a canned reply any more.
    for (const char* route : {"getSeasonPassConfig", "getSeasonPassByIdConfig"}) {
        // The admin's "setting" action takes keys of the form "reply:" and a route name. For these
        // two routes it must refuse, or a fixed reply could hide the pass that the store holds.
        const auto [status, reply] =
            AdminRaw("setting", {{"key", std::string("reply:") + route}, {"value", {{"seasonPass", 1}}}});
        EXPECT_EQ(status, 400) << route;
        EXPECT_NE(reply.value("error", "").find("has no canned reply"), std::string::npos) << reply;
    }
}

TEST_F(SeasonPassServerTest, EveryWrongBodyIsRefusedWithItsReasonAndChangesNothing) {
    const std::int64_t base = kStart * 1000;
    // This pass makes the case of the shared product possible: it sells "premium_other", which a
    // later case tries to use for a second pass.
    Put(Pass("other", base, base + kDayMs));
    // The full list is kept, not its size, so that a change inside a kept pass would be noticed as
    // well.
    const json before = Passes();
    struct Case {
        const char* says;
        std::function<void(json&)> spoil;
    };
    // Each case spoils one thing in an otherwise valid pass and gives a piece of the expected
    // reason, so a refusal for some other cause fails. Some values sit on borders:
    // featuredRewardTier 3 with two milestones, or daily lanes "1" and "3" with "2" left out. The
    // largest unsigned 64-bit endDate does not fit a signed one and must be refused as out of
    // range, not wrapped to a negative number.
    const std::vector<Case> cases = {
        {"\"ftuePlotpoint\" is missing", [](json& p) { p.erase("ftuePlotpoint"); }},
        {"\"dailyResetTimeInMinutes\" is missing", [](json& p) { p.erase("dailyResetTimeInMinutes"); }},
        {"unknown member \"startdate\"", [](json& p) { p["startdate"] = 1; }},
        {"\"isChallengeActive\" must be true or false", [](json& p) { p["isChallengeActive"] = "yes"; }},
        {"\"challengeId\" must be letters", [](json& p) { p["challengeId"] = "a b"; }},
        {"\"challengeId\" must be letters", [](json& p) { p["challengeId"] = ""; }},
        {"\"endDate\" must be after", [](json& p) { p["endDate"] = p["startDate"]; }},
        {"\"startDate\" must be a whole number", [](json& p) { p["startDate"] = "1767225600000"; }},
        {"\"startDate\" must be a whole number", [](json& p) { p["startDate"] = 1.5; }},
        {"\"startDate\" must be from 0", [](json& p) { p["startDate"] = -1; }},
        {"\"endDate\" must be from 0",
         [](json& p) { p["endDate"] = std::numeric_limits<std::uint64_t>::max(); }},
        {"unknown track \"Gold\"", [](json& p) { p["challengeProgressBarRewards"]["Gold"] = json::array(); }},
        {"\"Free\" track needs at least one",
         [](json& p) { p["challengeProgressBarRewards"].erase("Free"); }},
        {"more milestones than the \"Free\"",
         [](json& p) { p["challengeProgressBarRewards"]["Paid"].push_back(Milestone(5)); }},
        {"\"type\" must be its track's name",
         [](json& p) { p["challengeProgressBarRewards"]["Free"][1]["type"] = "Paid"; }},
        {"\"requiredPoints\" must be from 1",
         [](json& p) { p["challengeProgressBarRewards"]["Free"][1]["requiredPoints"] = 0; }},
        {"\"requiredPoints\" must be a whole number",
         [](json& p) { p["challengeProgressBarRewards"]["Free"][0]["requiredPoints"] = "10"; }},
        {"\"cardType\" is missing",
         [](json& p) { p["challengeProgressBarRewards"]["Free"][0]["rewards"][0].erase("cardType"); }},
        {"\"count\" must be from 1",
         [](json& p) { p["challengeProgressBarRewards"]["Free"][0]["rewards"][0]["count"] = -5; }},
        {"\"rewardType\" is not a reward type",
         [](json& p) { p["challengeProgressBarRewards"]["Free"][0]["rewards"][0]["rewardType"] = "Gold"; }},
        {"\"featuredRewardTier\" must be from 1 to 2", [](json& p) { p["featuredRewardTier"] = 3; }},
        {"\"goalSettings\" needs the \"Default\"", [](json& p) { p["goalSettings"].erase("Default"); }},
        {"unknown lane type \"Weekly\"",
         [](json& p) { p["goalSettings"]["Weekly"] = p["goalSettings"]["Daily"]; }},
        {"\"type\" must be the lane type's name",
         [](json& p) { p["goalSettings"]["Daily"]["type"] = "Quest"; }},
        {"daily lanes must be \"1\", \"2\"",
         [](json& p) { p["goalSettings"]["Daily"]["goalsLane"]["3"] = json::array({Goal("late")}); }},
        {"one lane is \"Default\"",
         [](json& p) { p["goalSettings"]["Default"]["goalsLane"]["Other"] = json::array({Goal("x")}); }},
        {"list of 1 to 50 goals",
         [](json& p) { p["goalSettings"]["Quest"]["goalsLane"]["mill"] = json::array(); }},
        {"\"goalTargetType\" is not a goal the game watches",
         [](json& p) {
             p["goalSettings"]["Daily"]["goalsLane"]["1"][0]["goalTargetType"] = "PurchaseTimeSkip";
         }},
        {"needs the \"dataId\" of what it watches",
         [](json& p) { p["goalSettings"]["Quest"]["goalsLane"]["mill"][0]["dataId"] = ""; }},
        {"needs its level as the first of \"secondaryValues\"",
         [](json& p) {
             // The goal built by Goal has no "secondaryValues", so changing the target alone is
             // enough to bring out this reason.
             p["goalSettings"]["Daily"]["goalsLane"]["1"][0]["goalTargetType"] = "UpgradeBusinessesToLevel";
         }},
        {"another goal has the id",
         [](json& p) { p["goalSettings"]["Daily"]["goalsLane"]["1"][0]["id"] = "fresh_d"; }},
        {"\"targetQuantity\" must be a number",
         [](json& p) { p["goalSettings"]["Daily"]["goalsLane"]["1"][0]["targetQuantity"] = "5"; }},
        {"\"contentMode\" must be",
         [](json& p) { p["goalSettings"]["Daily"]["goalsLane"]["1"][0]["contentMode"] = "None"; }},
        {"no lane of the \"Quest\" type", [](json& p) { p["startingQuestIds"] = json::array({"bakery"}); }},
        {"names a quest twice",
         [](json& p) {
             p["startingQuestIds"] = json::array({"mill", "mill"});
         }},
        {"\"productId\" is missing", [](json& p) { p["purchaseScreenData"].erase("productId"); }},
        {"another season pass sells its premium",
         [](json& p) { p["purchaseScreenData"]["productId"] = "premium_other"; }},
        {"\"tier\" must be a milestone from 1",
         [](json& p) {
             // Tier 0 is refused with a reason of its own although it lies between -1 and 2, the
             // bounds that the next case names. So the range check alone does not cover a
             // reminder's tier.
             p["purchaseScreenData"]["purchaseReminders"] =
                 json::array({{{"plotpointName", "R"}, {"tier", 0}}});
         }},
        {"\"tier\" must be from -1 to 2",
         [](json& p) {
             p["purchaseScreenData"]["purchaseReminders"] =
                 json::array({{{"plotpointName", "R"}, {"tier", 9}}});
         }},
        {"\"questColor\" must be a colour", [](json& p) { p["questColor"] = "purple"; }},
        {"\"gradientColor1\" must be a colour", [](json& p) { p["gradientColor1"] = "#12345"; }},
        {"\"gradientOverlayAlpha\" must be from 0.0 to 1.0", [](json& p) { p["gradientOverlayAlpha"] = 2; }},
        {"\"assetBundleVersion\" must be a dotted version",
         [](json& p) { p["assetBundleVersion"] = "1..2"; }},
        {"\"shortName\" is empty", [](json& p) { p["shortName"] = ""; }},
        {"\"longName\" is longer than 200 bytes", [](json& p) { p["longName"] = std::string(201, 'x'); }},
    };
    for (const Case& c : cases) {
        // Built anew for every case, so that one case's damage does not reach the next. The id
        // "fresh" matters too: the case of the repeated goal id writes "fresh_d", the id that Pass
        // gives to the default goal here.
        json pass = Pass("fresh", base, base + kDayMs);
        c.spoil(pass);
        const auto [status, reply] = AdminRaw("seasonPass", {{"seasonPass", pass}});
        EXPECT_EQ(status, 400) << c.says << " " << reply;
        // The fallback is the opposite of what is expected, so a reply without "ok" fails instead
        // of passing by default.
        EXPECT_EQ(reply.value("ok", true), false) << c.says;
        EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << c.says << ": " << reply;
    }
    // The bodies around the document, and the other admin actions.
    struct Body {
        const char* action;
        json body;
        const char* says;
    };
    // The bodies are wrong in one respect each. Moving "nobody" has dates in good order, so the
    // unknown id is left as the reason, and moving "other" from 9 to 5 names a kept pass, so the
    // dates are.
    for (const Body& b : std::vector<Body>{
             {"seasonPass", json::object(), "\"seasonPass\" is missing"},
             {"seasonPass", {{"seasonPass", "text"}}, "\"seasonPass\" must be an object"},
             {"seasonPass",
              {{"seasonPass", Pass("x", base, base + kDayMs)}, {"extra", 1}},
              "unknown member \"extra\""},
             {"removeSeasonPass", {{"challengeId", "nobody"}}, "no season pass \"nobody\""},
             {"moveSeasonPass",
              {{"challengeId", "nobody"}, {"startDate", 0}, {"endDate", 5}},
              "no season pass"},
             {"moveSeasonPass",
              {{"challengeId", "other"}, {"startDate", 9}, {"endDate", 5}},
              "must be after"},
             {"moveSeasonPass", {{"challengeId", "other"}, {"startDate", 0}}, "\"endDate\" is missing"},
         }) {
        const auto [status, reply] = AdminRaw(b.action, b.body);
        EXPECT_EQ(status, 400) << b.action << " " << reply;
        EXPECT_NE(reply.value("error", "").find(b.says), std::string::npos) << b.says << ": " << reply;
    }
    // One comparison after all the refusals is enough to show that none of them wrote anything,
    // including the two moves of the kept pass "other".
    EXPECT_EQ(Passes(), before);

    // Without the admin key nothing is set.
    httplib::Client client("127.0.0.1", port_);
    // The body is a valid pass and the header with the admin key is left out, so the key is the
    // one thing this request lacks.
    const auto result =
        client.Post("/admin/seasonPass", json{{"seasonPass", Pass("fresh", base, base + kDayMs)}}.dump(),
                    "application/json");
    // A request that got no reply has no status to read, so the test must stop here before result
    // is dereferenced.
    ASSERT_TRUE(result);
    EXPECT_NE(result->status, 200);
    EXPECT_EQ(Passes(), before);
}

// It calls the store's functions directly, without a server, so refusals arrive as
// std::invalid_argument and not as status 400. The steps share one database and rely on each
// other: the refused passes must leave it empty for the count that follows.
TEST(SeasonPassStore, TheTableHoldsAtMostItsBoundAndTheFileIsTakenWholeOrNotAtAll) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. What an earlier run with the same id may have left is removed first.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("season-pass-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner block ends the life of the database object before the folder with its file is
        // removed below.
        Backend::Database writer((folder / "passes.sqlite").string());
        const std::int64_t base = kStart * 1000;
        const auto set = [&](const json& pass) {
            return Backend::SeasonPass::SetPass(writer, {{"seasonPass", ordered(pass)}});
        };
        // A document past its size is refused before anything in it is read.
        json large = Pass("large", base, base + kDayMs);
        // The name alone fills the bound, and the other members carry the document past it. It
        // also breaks the limit of 200 bytes for longName, so the expected reason shows that the
        // size is checked first.
        large["longName"] = std::string(Backend::SeasonPass::kMaxDocumentBytes, 'x');
        try {
            set(large);
            ADD_FAILURE() << "a document past its size was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("larger than 262144 bytes"), std::string::npos) << e.what();
        }
        // Fills the table exactly: with a bound of 100 these are "p0" to "p99", each with its own
        // product. The refused large pass took no place, otherwise the last of these would fail.
        for (std::int64_t i = 0; i < Backend::SeasonPass::kMaxPasses; ++i)
            set(Pass("p" + std::to_string(i), base, base + kDayMs));
        try {
            set(Pass("one_more", base, base + kDayMs));
            ADD_FAILURE() << "a pass beyond the bound was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("keeps 100 season passes already"), std::string::npos)
                << e.what();
        }
        // Replacing a kept pass is no addition.
        EXPECT_NO_THROW(set(Pass("p0", base, base + 2 * kDayMs)));
        // The table is full at this point. It has to be emptied, both for the file's pass to find
        // room and for the checks for an empty list below.
        writer.Execute("DELETE FROM season_passes");

        // A file whose second entry is wrong sets neither.
        const json good = Pass("filed", base, base + kDayMs);
        // The good entry comes before the wrong one in the file, so writing entries one by one as
        // they are read would leave "filed" behind.
        json bad = Pass("broken", base, base + kDayMs);
        bad.erase("endDate");
        try {
            Backend::SeasonPass::ApplyFile(writer, json{{"seasonPasses", json::array({good, bad})}}.dump());
            ADD_FAILURE() << "a file with a wrong entry was taken";
        } catch (const std::invalid_argument& e) {
            // Entries count from 0, so the second one is reported as entry 1.
            EXPECT_NE(std::string(e.what()).find("entry 1: \"endDate\" is missing"), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(Backend::SeasonPass::List(writer).empty());
        // Three more ways to be refused: text that is not JSON, forty arrays inside each other,
        // which is valid JSON but not the expected object, and a file that holds the same pass
        // twice.
        for (const std::string& text : {std::string("not json"), std::string(40, '[') + std::string(40, ']'),
                                        json{{"seasonPasses", json::array({good, good})}}.dump()})
            EXPECT_THROW(Backend::SeasonPass::ApplyFile(writer, text), std::invalid_argument) << text;
        EXPECT_TRUE(Backend::SeasonPass::List(writer).empty());
        // The result is the number of passes set. The same entry that was refused along with
        // others is accepted alone, so the earlier failures left nothing that blocks it.
        EXPECT_EQ(Backend::SeasonPass::ApplyFile(writer, json{{"seasonPasses", json::array({good})}}.dump()),
                  1u);
        // The store works with ordered json, so the pass is converted to plain json first, in
        // which the order of members plays no part in the comparison.
        EXPECT_EQ(json(Backend::SeasonPass::ByIdReply(writer, "filed")["seasonPass"]), good);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace server_season_pass_test
