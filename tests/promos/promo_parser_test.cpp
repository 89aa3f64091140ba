/*
 * Feeds JSON replies to the global and season parsers and compares the records, the outcome and,
 * in part, the log. Promos comes with a record or a list, NoPromos stands for a required part that
 * is missing, null or of the wrong container type, and Aborted for contents that break reading,
 * such as a text where an object is due or a list over its cap. Several other unreadable values,
 * such as a colour or a date, take defaults instead. Cases are mostly made by changing a member or
 * two of a valid object, so that a wrong outcome points at one rule.
 */
#include "promos/records/PromoParsers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "promos/records/PromoParserUtility.h"

namespace promo_parser_test {

namespace {

using namespace Features::Promos;
using Engine::Json;
using Engine::LogType;

// A valid global promo object; `extra` members are added or replace its own.
Json GlobalPromoObject(const Json& extra = Json::object()) {
    // The second count is text on purpose, as numbers may arrive quoted, and promoId and
    // promoUniqueId differ so that a swapped field would show.
    Json promo = Engine::ParseJson(R"({"title": "Spring Pack", "dateStart": "01/03/2026 00:00:00",
        "dateEnd": "31/03/2026 23:59:59", "promoId": 7, "promoUniqueId": 42, "purchaseType": "hardCurrency",
        "purchaseCost": 250, "contentsList": [
            {"rewardType": "Currency", "cardType": "", "gameType": "main", "dataId": "ZoltCoins",
             "displayName": "Zolt", "count": 500},
            {"rewardType": "Crate", "cardType": "", "gameType": "main", "dataId": "gold",
             "displayName": "Gold", "count": "2"}]})");
    // Members are replaced whole, not merged: an extra contentsList discards both items here. A
    // null extra leaves the key present with null, so a test of a missing key has to call erase
    // instead.
    for (const auto& [key, value] : extra.items())
        promo[key] = value;
    return promo;
}

// The event key is written even when null, because a reply without the key yields NoPromos
// although its main promo is valid.
Json GlobalReply(const Json& main, const Json& event = nullptr) {
    Json reply = Json::object();
    reply["main"] = main;
    reply["event"] = event;
    return reply;
}

Json SeasonReply(const Json& promos) {
    Json reply = Json::object();
    reply["promos"] = promos;
    return reply;
}

// One row of the table below. The mode decides whether main or event is read; a valid promo under
// the other key does not help.
struct GlobalCase {
    const char* name;
    Json reply;
    UserDataContent mode;
    PromoReplyOutcome outcome;
    std::function<void(const GlobalPromoResponse&)> check;
};

}  // namespace

// Item counts are stricter than other numbers: -5, NaN or "lots" aborts the whole reply, while an
// item with no count at all gives NoPromos.
TEST(PromoParser, GlobalRepliesReadByTheirRules) {
    // Some rules sit in one-line rows. An id that is no int32_t reads as INT32_MIN instead of
    // being cut, so 4.2 does not become 4 and 4294967296 does not wrap to 0. A mainItemCount of 9
    // is lowered to the 2 items in the list. internalTitle wins over promoName even as a number,
    // which becomes the text "12".
    const std::vector<GlobalCase> cases = {
        {"a valid main promo in the permanent game", GlobalReply(GlobalPromoObject()),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             EXPECT_EQ(r.title, "Spring Pack");
             EXPECT_EQ(r.promoUniqueId, 42);
             EXPECT_EQ(r.purchaseCost, 250);
             ASSERT_EQ(r.contentsList.size(), 2u);
             EXPECT_EQ(r.contentsList[1].count, 2);
             EXPECT_EQ(r.startDate, Engine::DateTime(2026, 3, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
             // The valid object names no template and no colours, so the checks from here on see
             // the parser's defaults: opaque white for color and opaque black for timerColor.
             EXPECT_EQ(r.promoTemplate, "SeasonalPromoDialog");
             EXPECT_EQ(r.color, (Engine::Color{1, 1, 1, 1}));
             EXPECT_EQ(r.timerColor, (Engine::Color{0, 0, 0, 1}));
         }},
        {"a null event in event mode, though main is valid", GlobalReply(GlobalPromoObject()),
         UserDataContent::TimeLimitedEvent, PromoReplyOutcome::NoPromos, nullptr},
        {"a null main in the permanent game", GlobalReply(nullptr, GlobalPromoObject()),
         UserDataContent::Permanent, PromoReplyOutcome::NoPromos, nullptr},
        {"no \"event\" key at all", Json{{"main", GlobalPromoObject()}}, UserDataContent::Permanent,
         PromoReplyOutcome::NoPromos, nullptr},
        {"a reply that is an array", Json::array(), UserDataContent::Permanent, PromoReplyOutcome::NoPromos,
         nullptr},
        {"\"productId\" beside a cost",
         GlobalReply(GlobalPromoObject({{"productId", "spring"}, {"purchaseCost", 500}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             EXPECT_EQ(r.productId, "spring");
             // A product id shuts out the cost: the 500 in the reply is ignored and 0 is stored,
             // not the marker used for a missing cost.
             EXPECT_EQ(r.purchaseCost, 0);
         }},
        {"a null \"productId\" reads the cost", GlobalReply(GlobalPromoObject({{"productId", nullptr}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             EXPECT_EQ(r.productId, "");
             EXPECT_EQ(r.purchaseCost, 250);
         }},
        {"neither \"productId\" nor a cost",
         [] {
             // A lambda called in place, since extra members can set a key but not remove one. The
             // expected cost is the lowest double, which keeps a missing cost apart from a real 0;
             // NaN and 1e999 end in the same value.
             Json promo = GlobalPromoObject();
             promo.erase("purchaseCost");
             return GlobalReply(promo);
         }(),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.purchaseCost, -1.7976931348623157e308); }},
        {"a NaN cost reads as no cost", GlobalReply(GlobalPromoObject({{"purchaseCost", "NaN"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.purchaseCost, -1.7976931348623157e308); }},
        {"an infinite cost reads as no cost", GlobalReply(GlobalPromoObject({{"purchaseCost", "1e999"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.purchaseCost, -1.7976931348623157e308); }},
        {"a unique id as text and a multiplier with spaces",
         GlobalReply(GlobalPromoObject({{"promoUniqueId", " 42 "}, {"priceMultiplier", " +2.5e0 "}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             // Spaces around the number are accepted, and so are a plus sign and an exponent: "
             // +2.5e0 " gives 2.5.
             EXPECT_EQ(r.promoUniqueId, 42);
             EXPECT_EQ(r.priceMultiplier, 2.5);
         }},
        {"a unique id of 4.2", GlobalReply(GlobalPromoObject({{"promoUniqueId", "4.2"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.promoUniqueId, INT32_MIN); }},
        {"a unique id past 32 bits", GlobalReply(GlobalPromoObject({{"promoUniqueId", 4294967296LL}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.promoUniqueId, INT32_MIN); }},
        {"line breaks and HTML entities in the title",
         GlobalReply(
             GlobalPromoObject({{"title", "Fish \\n&amp; Chips &#x1F600; &lt;b&gt; &bogus; &#0; &#xD800;"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             // The input holds a backslash and an n, which become one line break. The entity for
             // U+1F600 turns into its four UTF-8 bytes. An unknown name, the code 0 and D800,
             // which is half of a surrogate pair and no character by itself, stay as written.
             EXPECT_EQ(r.title, "Fish \n& Chips \xF0\x9F\x98\x80 <b> &bogus; &#0; &#xD800;");
         }},
        {"colours: eight digits, a name, a bad text",
         GlobalReply(GlobalPromoObject(
             {{"colour", "#FF000080"}, {"valueTagColor", "Lime"}, {"timerColor", "#GG0000"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             EXPECT_EQ(r.color.r, 1);
             // The last two digits are alpha: hex 80 is 128, and 128/255 is about 0.502, hence the
             // tolerance.
             EXPECT_NEAR(r.color.a, 0.5, 0.01);
             EXPECT_EQ(r.valueTagColor, (Engine::Color{0, 1, 0, 1}));
             EXPECT_EQ(r.timerColor, (Engine::Color{0, 0, 0, 1})) << "the key's default";
         }},
        {"fallback associations by key order, letters skipped, outside positions dropped",
         GlobalReply(
             GlobalPromoObject({{"fallbackAssociations", Json{{"1", 0}, {"abc", 1}, {"9", 0}, {"0", "x"}}}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             // The map is turned round: the entry "1": 0 is stored as position 1 under 0. With two
             // items, positions 0 and 1 exist, so "9" is dropped; "abc" is no position, and "0"
             // has no number as its value.
             ASSERT_EQ(r.FallbackAssociations.size(), 1u);
             EXPECT_EQ(r.FallbackAssociations.at(0), (std::vector<int32_t>{1}));
         }},
        {"a promo name from a number beside a text",
         GlobalReply(GlobalPromoObject({{"internalTitle", 12}, {"promoName", "spring"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.PromoName, "12"); }},
        {"a promo name that is an object", GlobalReply(GlobalPromoObject({{"promoName", Json::object()}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_FALSE(r.PromoName.has_value()); }},
        {"a main item count beyond the items", GlobalReply(GlobalPromoObject({{"mainItemCount", 9}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) { EXPECT_EQ(r.mainItemCount, 2); }},
        {"dates out of range read as the minimum date",
         GlobalReply(
             GlobalPromoObject({{"dateStart", "31/02/2026 00:00:00"}, {"dateEnd", "01/01/2026 24:00:00"}})),
         UserDataContent::Permanent, PromoReplyOutcome::Promos,
         [](const GlobalPromoResponse& r) {
             // 31 February does not exist and hour 24 is past 23. Such a date does not fail the
             // reply, it becomes MinValue.
             EXPECT_EQ(r.startDate, Engine::DateTime::MinValue());
             EXPECT_EQ(r.endDate, Engine::DateTime::MinValue());
         }},
        {"no \"promoId\"",
         [] {
             // A missing promoId is NoPromos, not Aborted, and null counts the same; the test
             // after this one shows that the two differ in the log.
             Json promo = GlobalPromoObject();
             promo.erase("promoId");
             return GlobalReply(promo);
         }(),
         UserDataContent::Permanent, PromoReplyOutcome::NoPromos, nullptr},
        {"a null \"promoId\"", GlobalReply(GlobalPromoObject({{"promoId", nullptr}})),
         UserDataContent::Permanent, PromoReplyOutcome::NoPromos, nullptr},
        {"an item without a count", GlobalReply(GlobalPromoObject({{"contentsList", Json::parse(R"([
             {"rewardType": "A", "cardType": "", "gameType": "main", "dataId": "x", "displayName": "X"}])")}})),
         UserDataContent::Permanent, PromoReplyOutcome::NoPromos, nullptr},
        {"an item that is a number", GlobalReply(GlobalPromoObject({{"contentsList", Json::array({5})}})),
         UserDataContent::Permanent, PromoReplyOutcome::Aborted, nullptr},
        {"an item count that is no number", GlobalReply(GlobalPromoObject({{"contentsList", Json::parse(R"([
             {"rewardType": "A", "cardType": "", "gameType": "main", "dataId": "x", "displayName": "X",
              "count": "lots"}])")}})),
         UserDataContent::Permanent, PromoReplyOutcome::Aborted, nullptr},
        {"a negative item count", GlobalReply(GlobalPromoObject({{"contentsList", Json::parse(R"([
             {"rewardType": "A", "cardType": "", "gameType": "main", "dataId": "x", "displayName": "X",
              "count": -5}])")}})),
         UserDataContent::Permanent, PromoReplyOutcome::Aborted, nullptr},
        {"a NaN item count", GlobalReply(GlobalPromoObject({{"contentsList", Json::parse(R"([
             {"rewardType": "A", "cardType": "", "gameType": "main", "dataId": "x", "displayName": "X",
              "count": "NaN"}])")}})),
         UserDataContent::Permanent, PromoReplyOutcome::Aborted, nullptr},
        {"more items than the cap",
         GlobalReply(GlobalPromoObject({{"contentsList",
                                         [] {
                                             // The loop uses <= and so makes kMaxListItems + 1
                                             // items. Each is valid by itself, leaving the number
                                             // of items as the sole reason to abort.
                                             Json items = Json::array();
                                             for (size_t i = 0; i <= PromoParserUtility::kMaxListItems; ++i)
                                                 items.push_back(Json{{"rewardType", "A"},
                                                                      {"cardType", ""},
                                                                      {"gameType", "main"},
                                                                      {"dataId", "x"},
                                                                      {"displayName", "X"},
                                                                      {"count", 1}});
                                             return items;
                                         }()}})),
         UserDataContent::Permanent, PromoReplyOutcome::Aborted, nullptr},
        {"a title over the text cap",
         GlobalReply(GlobalPromoObject({{"title", std::string(PromoParserUtility::kMaxTextBytes + 1, 'a')}})),
         UserDataContent::Permanent, PromoReplyOutcome::Aborted, nullptr},
    };
    for (const GlobalCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new capture for each row, so that an error logged by an earlier row cannot satisfy the
        // check below.
        Engine::Testing::LogCapture log;
        // Starts as Promos so that a parser which leaves it unset fails the NoPromos and Aborted
        // rows.
        PromoReplyOutcome outcome = PromoReplyOutcome::Promos;
        const auto record = GlobalPromoParser::ParseResponse(test.reply, test.mode, &outcome);
        EXPECT_EQ(outcome, test.outcome);
        // The record and the outcome must agree: non-null with Promos, null with the other two.
        EXPECT_EQ(record != nullptr, test.outcome == PromoReplyOutcome::Promos);
        if (test.outcome == PromoReplyOutcome::Aborted) {
            EXPECT_FALSE(log.entries(LogType::Error).empty()) << "an aborted reply is logged as an error";
        }
        if (record && test.check)
            test.check(*record);
    }
}

TEST(PromoParser, AMissingPromoIdWarnsAndANullOneDoesNot) {
    Json promo = GlobalPromoObject();
    promo.erase("promoId");
    {
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(GlobalPromoParser::IsResponseValid(&promo));
        EXPECT_TRUE(log.Contains(LogType::Warning, "Global Promo data is not valid: "));
    }
    // The key is back, now null. The promo is refused again, this time without a warning.
    promo["promoId"] = nullptr;
    Engine::Testing::LogCapture log;
    EXPECT_FALSE(GlobalPromoParser::IsResponseValid(&promo));
    EXPECT_TRUE(log.entries(LogType::Warning).empty());
}

TEST(PromoParser, ABadDateLogsTheServersFormat) {
    Engine::Testing::LogCapture log;
    EXPECT_EQ(PromoParserUtility::ParseServerDateUTC("2026-03-01T00:00:00"), Engine::DateTime::MinValue());
    EXPECT_TRUE(log.Contains(LogType::Error, "not in expected format dd/MM/yyyy HH:mm:ss"));
    // 2024 is a leap year, so 29 February is a real date, here with the last second of the day.
    EXPECT_EQ(PromoParserUtility::ParseServerDateUTC("29/02/2024 23:59:59"),
              Engine::DateTime(2024, 2, 29, 23, 59, 59, Engine::DateTimeKind::Utc));
}

TEST(PromoParser, SeasonRepliesReadByTheirRules) {
    // The duration is quoted and the second trigger value is a bare number, so both conversions
    // are exercised: "3600" becomes 3600 seconds and 5 becomes the text "5".
    const Json good = Json::parse(R"({"title": "Builder", "promoUniqueId": 11, "purchaseType": "softCurrency",
        "purchaseCost": 10, "duration": "3600", "promoPlotPointIntro": "Intro",
        "triggers": [{"triggerType": "Build Business", "triggerValue": "Brewery"},
                     {"triggerType": "Milestone Index", "triggerValue": 5}],
        "contentsList": [{"rewardType": "A", "cardType": "", "gameType": "main", "dataId": "x",
                          "displayName": "X", "count": 1}]})");
    {
        PromoReplyOutcome outcome;
        const auto records = SeasonPromoParser::ParseResponse(SeasonReply(Json::array({good})), &outcome);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 1u);
        const SeasonPromoResponse& r = *records->front();
        EXPECT_EQ(r.duration().TotalSeconds(), 3600);
        EXPECT_EQ(r.plotPointIntro, "Intro");
        ASSERT_EQ(r.triggers.size(), 2u);
        EXPECT_EQ(r.triggers[1], (Trigger{"Milestone Index", "5"}));
    }
    struct Case {
        const char* name;
        Json reply;
        PromoReplyOutcome outcome;
        size_t count;
    };
    Json noTitle = good;
    noTitle.erase("title");
    Json nullId = good;
    nullId["promoUniqueId"] = nullptr;
    // A trigger object lacking its value gives NoPromos, while the next variant, a trigger that is
    // no object at all, gives Aborted.
    Json badTrigger = good;
    badTrigger["triggers"] = Json::array({Json{{"triggerType", "Build Business"}}});
    Json triggerNotObject = good;
    triggerNotObject["triggers"] = Json::array({"Brewery"});
    // Clamped to 0 rather than refused, so no record carries a negative duration into later date
    // arithmetic.
    Json negative = good;
    negative["duration"] = -60;
    Json tooMany = Json::array();
    for (size_t i = 0; i <= SeasonPromoParser::kMaxPromos; ++i)
        tooMany.push_back(good);
    // One bad promo costs the whole reply, including the good ones beside it. An empty array is
    // different: it is a valid answer of no promos and gives a list of length 0, not null.
    const std::vector<Case> cases = {
        {"an empty list is an answer", SeasonReply(Json::array()), PromoReplyOutcome::Promos, 0},
        {"no \"promos\"", Json::object(), PromoReplyOutcome::NoPromos, 0},
        {"\"promos\" that is an object", SeasonReply(Json::object()), PromoReplyOutcome::NoPromos, 0},
        {"one promo without a title spoils them all", SeasonReply(Json::array({good, noTitle})),
         PromoReplyOutcome::NoPromos, 0},
        {"a null unique id", SeasonReply(Json::array({nullId})), PromoReplyOutcome::NoPromos, 0},
        {"a trigger without a value", SeasonReply(Json::array({good, badTrigger})),
         PromoReplyOutcome::NoPromos, 0},
        {"a trigger that is a text", SeasonReply(Json::array({triggerNotObject})), PromoReplyOutcome::Aborted,
         0},
        {"a negative duration reads as 0", SeasonReply(Json::array({negative})), PromoReplyOutcome::Promos,
         1},
        {"more promos than the cap", SeasonReply(tooMany), PromoReplyOutcome::Aborted, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Engine::Testing::LogCapture log;
        PromoReplyOutcome outcome = PromoReplyOutcome::Promos;
        const auto records = SeasonPromoParser::ParseResponse(test.reply, &outcome);
        EXPECT_EQ(outcome, test.outcome);
        ASSERT_EQ(records != nullptr, test.outcome == PromoReplyOutcome::Promos);
        if (records) {
            EXPECT_EQ(records->size(), test.count);
            for (const auto& record : *records)
                EXPECT_GE(record->durationSeconds, 0);
        }
    }
}

}  // namespace promo_parser_test
