// The backend's event replies read bounded: the window's forms, the teaser's
// keys and season, the milestone entries' keys and limits, and the cache
// file's record written and read back.

#include "events/records/EventReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace event_replies_test {

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::Json;

// The count is text, as in the replies read here, so a test can also pass one that is no number.
Json Reward(const std::string& count = "5") {
    return Json{{"rewardType", "softCurrency"}, {"cardType", "none"},
                {"gameType", "main"},           {"dataId", "cash"},
                {"displayName", "Cash"},        {"count", count}};
}

// A valid entry in its less obvious spelling: a threshold with a thousands separator, a flag as
// upper-case text and a null fallback. The tests break one key of it at a time.
Json Entry() {
    return Json{{"threshold", "1,250.5"},
                {"isFeatured", "TRUE"},
                {"plotpointId", "intro"},
                {"reward", Reward()},
                {"fallback", nullptr}};
}

TEST(EventReplies, TheWindowReadsFromEachFormOfItsEntry) {
    // Dates are day first: 01/03/2026 is 1 March, and they are read as UTC.
    const Json entry{
        {"startDate", "01/03/2026 00:00:00"}, {"expireDate", "08/03/2026 12:30:00"}, {"eventId", "e"}};
    // The entry may stand in an array, directly under eventUrls, or under some key of an object;
    // all three must give the same window.
    for (const Json& urls : {Json::array({entry}), entry, Json{{"first", entry}}}) {
        const auto window = EventReplies::ReadEventData(Json{{"eventUrls", urls}});
        ASSERT_TRUE(window);
        EXPECT_EQ(window->eventId, "e");
        EXPECT_EQ(window->utcStart, DateTime(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc));
        EXPECT_EQ(window->utcEnd, DateTime(2026, 3, 8, 12, 30, 0, DateTimeKind::Utc));
    }
    // A null eventUrls or a reply that is no object gives no window at all. An empty array does
    // give one, with an empty id and the minimum date, so callers must tell the two apart.
    EXPECT_FALSE(EventReplies::ReadEventData(Json{{"eventUrls", nullptr}}));
    EXPECT_FALSE(EventReplies::ReadEventData(Json::array()));
    const auto none = EventReplies::ReadEventData(Json{{"eventUrls", Json::array()}});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->eventId, "");
    EXPECT_EQ(none->utcEnd, DateTime::MinValue());
    // A year-first date is not read. The window is still returned, with the minimum date in place
    // of the start.
    const auto bad = EventReplies::ReadEventData(Json{{"eventUrls", Json{{"startDate", "2026-03-01"}}}});
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->utcStart, DateTime::MinValue());
}

// Takes the object by value, so the caller's copy stays as it was; an existing key is overwritten.
Json With(Json json, const std::string& key, const Json& value) {
    json[key] = value;
    return json;
}

TEST(EventReplies, ATeaserNeedsEveryKeyAndAWholeSeason) {
    const Json teaser{{"msg", "Soon"},
                      {"season", 4},
                      {"dateStart", "01/02/2026 00:00:00"},
                      {"dateEnd", "01/03/2026 00:00:00"}};
    ASSERT_TRUE(EventReplies::ReadTeaser(teaser));
    EXPECT_EQ(EventReplies::ReadTeaser(teaser)->seasonIndex, 4);
    // A season given as text is read when it is a whole number, negative ones included.
    for (const Json& season : {Json("7"), Json("-2")})
        EXPECT_TRUE(EventReplies::ReadTeaser(With(teaser, "season", season)));
    // Refused are text that is no number, fractions as text or as a number, 99999999999, which
    // exceeds a 32-bit integer, null and the empty string. The dump names the value that failed.
    for (const Json& season :
         {Json("x"), Json("4.5"), Json(4.5), Json("99999999999"), Json(nullptr), Json("")})
        EXPECT_FALSE(EventReplies::ReadTeaser(With(teaser, "season", season))) << season.dump();
    Json missing = teaser;
    missing.erase("dateEnd");
    EXPECT_FALSE(EventReplies::ReadTeaser(missing));
}

TEST(EventReplies, AMilestoneEntryReadsItsKeysAndRefusesWhatIsNotThere) {
    const auto entry = EventReplies::ReadMilestone(Entry());
    ASSERT_TRUE(entry);
    // The comma is a group separator and the point the decimal one, so "1,250.5" is 1250.5. Binary
    // floating point holds that value exactly, which lets EXPECT_EQ compare it.
    EXPECT_EQ(entry->threshold, 1250.5);
    EXPECT_TRUE(entry->isFeatured);
    EXPECT_EQ(entry->plotpointId, "intro");
    EXPECT_FALSE(entry->hasFallback);
    EXPECT_EQ(entry->reward.count, 5);

    Json withFallback = Entry();
    withFallback["fallback"] = Reward("2");
    // A null plotpointId is allowed and reads as no value; isFeatured may be a real boolean as
    // well as text.
    withFallback["plotpointId"] = nullptr;
    withFallback["isFeatured"] = false;
    const auto both = EventReplies::ReadMilestone(withFallback);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->hasFallback);
    EXPECT_EQ(both->fallback.count, 2);
    EXPECT_FALSE(both->plotpointId);
    EXPECT_FALSE(both->isFeatured);
    // An empty array counts as no fallback, just like null, and the entry is still read.
    withFallback["fallback"] = Json::array();
    EXPECT_FALSE(EventReplies::ReadMilestone(withFallback)->hasFallback);

    // Each row puts one bad value into an otherwise valid entry, so a refusal can be traced to
    // that key. A fallback of plain text is refused, and a reward whose count cannot be read takes
    // the whole entry with it.
    const std::vector<std::pair<std::string, Json>> broken = {
        {"threshold", "lots"}, {"threshold", "-1"},       {"threshold", "NaN"}, {"threshold", nullptr},
        {"isFeatured", "yes"}, {"reward", nullptr},       {"reward", "cash"},   {"fallback", "cash"},
        {"plotpointId", 3},    {"reward", Reward("many")}};
    for (const auto& [key, value] : broken) {
        // Built afresh for each row, so that one broken key does not carry over to the next.
        Json entry2 = Entry();
        entry2[key] = value;
        EXPECT_FALSE(EventReplies::ReadMilestone(entry2)) << key << " = " << value.dump();
    }
}

TEST(EventReplies, AListIsWholeOrNotAtAll) {
    Json list = Json::array({Entry(), Entry()});
    ASSERT_TRUE(EventReplies::ReadMilestones(Json{{"eventMilestones", list}}));
    EXPECT_EQ(EventReplies::ReadMilestones(Json{{"eventMilestones", list}})->size(), 2u);
    // One entry without its reward refuses the whole list; the good entry before it is not
    // returned alone.
    list[1].erase("reward");
    EXPECT_FALSE(EventReplies::ReadMilestones(Json{{"eventMilestones", list}}));
    EXPECT_FALSE(EventReplies::ReadMilestones(Json{{"eventMilestones", Json::object()}}));
    EXPECT_FALSE(EventReplies::ReadMilestones(Json::object()));
    Json many = Json::array();
    // Counting up to and including the limit makes one entry too many.
    for (size_t i = 0; i <= EventReplies::kMaxMilestones; ++i)
        many.push_back(Entry());
    EXPECT_FALSE(EventReplies::ReadMilestones(Json{{"eventMilestones", many}}));
}

TEST(EventReplies, TheCacheRecordReadsBackWhatItWrote) {
    EventMilestoneListCache cache;
    cache._eventId = "spring";
    Json withFallback = Entry();
    withFallback["fallback"] = Reward("2");
    for (const Json& json : {Entry(), withFallback})
        cache._eventMilestones._eventMilestoneList.push_back(*EventReplies::ReadMilestone(json));
    // 5e-324 is the smallest positive double and 1e300 is near the other end of the range. Both
    // must come back bit for bit, which text with a fixed number of decimals would not manage.
    cache._eventMilestones._eventMilestoneList[0].threshold = 5e-324;
    cache._eventMilestones._eventMilestoneList[1].threshold = 1e300;
    Json written;
    to_json(written, cache);
    EventMilestoneListCache read;
    from_json(written, read);
    EXPECT_EQ(read.eventId(), "spring");
    ASSERT_EQ(read.eventMilestones().size(), 2u);
    EXPECT_EQ(read.eventMilestones()[0].threshold, 5e-324);
    EXPECT_EQ(read.eventMilestones()[1].threshold, 1e300);
    EXPECT_TRUE(read.eventMilestones()[1].hasFallback);
    EXPECT_EQ(read.eventMilestones()[1].fallback.count, 2);
    EXPECT_EQ(read.eventMilestones()[0].plotpointId, "intro");

    EventMilestoneListCache empty;
    // A record without keys reads as an empty cache, while a wrong type throws, whether it is an
    // element of the list or the record itself.
    from_json(Json::object(), empty);
    EXPECT_TRUE(empty.eventMilestones().empty());
    EXPECT_THROW(from_json(Json{{"eventMilestones", Json::array({"x"})}}, empty), Engine::JsonException);
    EXPECT_THROW(from_json(Json::array(), empty), Engine::JsonException);
}

}  // namespace

}  // namespace event_replies_test
