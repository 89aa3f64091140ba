// The collector as the service it stands in for: it refuses what is not a
// signed batch (as the service does, so the client drops it), survives any
// body, keeps bounded memory however many batches arrive, and tells a repeated
// event from a new one.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <string>
#include <vector>

#include "TelvarTesting.h"
#include "analytics/telvar/TelvarRequest.h"
#include "apps/collector/TelvarCollector.h"

namespace telvar_collector_test {

namespace {

using Collector::PhpUrlEncode;
using Collector::Signature;

const std::string kRefusal = R"({"authentication": false, "success": false})";
const char kGarbageBytes[] = "\x01\x02 not a form at all \xff";
const std::string kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

// Keys and values are both encoded, so an & or = inside a value cannot be taken for a separator: a
// form of a = 1 and b = x&y gives a=1&b=x%26y. An empty form gives an empty body.
std::string Encode(const std::map<std::string, std::string>& form) {
    std::string body;
    for (const auto& [key, value] : form)
        body += (body.empty() ? "" : "&") + PhpUrlEncode(key) + "=" + PhpUrlEncode(value);
    return body;
}

// One event as the game posts it: every value text, signed.
nlohmann::ordered_json Event(const std::string& details, const std::string& secret = Testing::kTestSecret) {
    // The time is fixed, so two calls with the same details and secret give the same event,
    // signature included; the test of repeats depends on that.
    std::map<std::string, std::string> fields = {{"event", "action"},
                                                 {"details", details},
                                                 {"appId", Testing::kTestAppId},
                                                 {"timestamp", "1767052800"}};
    // Signed before the signature itself is in the map, so it covers the other four fields only.
    fields["signature"] = Signature(fields, secret);
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    for (const auto& [key, value] : fields)
        event[key] = value;
    return event;
}

std::map<std::string, std::string> Batch(const std::string& eventsText,
                                         const std::string& secret = Testing::kTestSecret) {
    // The events text is signed as it is, whether or not it is valid JSON. That lets a test send
    // broken events under a correct outer signature.
    std::map<std::string, std::string> form = {{"events", eventsText},
                                               {"appId", Testing::kTestAppId},
                                               {"platform", "android"},
                                               {"appVersion", "1.2.3"}};
    form["signature"] = Signature(form, secret);
    return form;
}

std::string EventsText(const std::vector<nlohmann::ordered_json>& events) {
    return nlohmann::ordered_json(events).dump();
}

// A status of 0 means that no answer came at all, which no HTTP status can be confused with.
struct Posted {
    int status = 0;
    std::string body;
};

Posted Post(const Collector::TelvarCollector& collector, const std::string& body) {
    httplib::Client client("127.0.0.1", collector.port());
    client.set_read_timeout(60, 0);
    client.set_write_timeout(60, 0);
    const auto result = client.Post("/api/events/logBatchEvent/", body, "application/x-www-form-urlencoded");
    return result ? Posted{result->status, result->body} : Posted{};
}

}  // namespace

TEST(TelvarCollectorTest, WhatIsNotASignedBatchIsRefusedAsTheServiceRefusesIt) {
    struct Case {
        const char* name;
        std::string body;
        bool delivered;
    };
    const std::string events = EventsText({Event("1"), Event("2")});
    std::map<std::string, std::string> unsigned_ = Batch(events);
    unsigned_.erase("signature");
    std::map<std::string, std::string> tampered = Batch(events);
    tampered["appVersion"] = "9.9.9";
    // Matching brackets make this valid JSON, and Batch signs it correctly, so only the depth and
    // the content can get it refused. A parser or destructor that recursed once per level could
    // run out of stack on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // One wrongly signed event sinks the whole batch, even though the outer signature over it is
    // right.
    const Case cases[] = {
        {"a signed batch", Encode(Batch(events)), true},
        {"no signature", Encode(unsigned_), false},
        {"a field changed after signing", Encode(tampered), false},
        {"signed with another secret", Encode(Batch(events, "another secret")), false},
        {"an event signed with another secret", Encode(Batch(EventsText({Event("1"), Event("2", "x")}))),
         false},
        {"garbage", kGarbage, false},
        {"an empty body", "", false},
        {"events that are not JSON", Encode(Batch("[{\"event\": ")), false},
        {"events nested 100,000 deep, signed", Encode(Batch(deep)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case keeps the counts below free of earlier cases.
        Collector::TelvarCollector collector(Testing::kTestSecret);
        const Posted posted = Post(collector, c.body);
        // A refusal also answers 200; the verdict is in the body alone.
        EXPECT_EQ(posted.status, 200);
        if (c.delivered) {
            EXPECT_EQ(posted.body, R"({"authentication": true, "success": true})");
            EXPECT_EQ(collector.DeliveredEvents().size(), 2u);
        } else {
            EXPECT_EQ(posted.body, kRefusal);
            EXPECT_TRUE(Moorfield::Services::Telvar::TelvarRequest::AuthOrSuccessFailed(posted.body))
                << "the game's client drops a batch refused this way";
            EXPECT_TRUE(collector.DeliveredEvents().empty());
        }
        // A refused batch still counts as taken, unlike the oversized one in a later test.
        EXPECT_EQ(collector.batchCount(), 1u);
    }
}

// The program prints every batch it takes; a refused one may hold events that
// are no objects of texts, and reading their names once threw out of the
// handler, so the collector answered 500 instead of the refusal.
TEST(TelvarCollectorTest, ARefusedBatchOfAnyEventsIsDescribedAndStillAnsweredAsRefused) {
    struct Case {
        const char* name;
        const char* events;
        const char* lines;
    };
    // In each expected line a ? stands for a name that is no text and a - for a signature that is
    // missing or no text.
    const Case cases[] = {
        {"events that are numbers and texts", R"([1, "x", null])", "  ? -\n  ? -\n  ? -\n"},
        {"names and signatures that are no texts", R"([{"event": 2, "signature": []}])", "  ? -\n"},
        {"an event with a text name", R"([{"event": "action", "details": 3}])", "  action -\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector::TelvarCollector collector(Testing::kTestSecret);
        std::string printed;
        // printed is read as soon as Post returns, so the collector has to run this callback
        // before it answers.
        collector.OnBatch(
            [&printed](const Collector::TakenBatch& batch) { printed = Collector::DescribeBatch(batch); });
        const Posted posted = Post(collector, Encode(Batch(c.events)));
        EXPECT_EQ(posted.status, 200);
        EXPECT_EQ(posted.body, kRefusal);
        const size_t lineEnd = printed.find('\n');
        // Must stop here if there is no line break: npos + 1 wraps to 0 and the next check would
        // compare the whole text.
        ASSERT_NE(lineEnd, std::string::npos);
        EXPECT_EQ(printed.substr(lineEnd + 1), c.lines);
        EXPECT_NE(printed.find("signatures INVALID, refused"), std::string::npos) << printed;
    }
}

TEST(TelvarCollectorTest, ABatchOverTheBodyLimitIsRefusedUnread) {
    Collector::TelvarCollector collector(Testing::kTestSecret);
    // The details alone are as long as the limit, so the fields and signatures around them push
    // the body over it.
    const Posted posted =
        Post(collector,
             Encode(Batch(EventsText({Event(std::string(Collector::TelvarCollector::kMaxBody, 'x'))}))));
    EXPECT_EQ(posted.status, 413);
    EXPECT_EQ(collector.batchCount(), 0u);
}

// Ten batches of 8 MB each once kept 452 MB: only the newest are kept now.
TEST(TelvarCollectorTest, MemoryStaysBoundedHoweverManyBatchesArrive) {
    Collector::TelvarCollector collector(Testing::kTestSecret);
    // Each batch carries 8 x 1,048,576 = 8,388,608 filler bytes after its own digit. The digit
    // makes the events distinct and later shows which batch was kept.
    const size_t batchBytes = size_t(8) << 20;
    for (int i = 0; i < 10; ++i) {
        const Posted posted = Post(
            collector, Encode(Batch(EventsText({Event(std::to_string(i) + std::string(batchBytes, 'x'))}))));
        ASSERT_EQ(posted.status, 200) << "batch " << i;
        ASSERT_EQ(posted.body, R"({"authentication": true, "success": true})") << "batch " << i;
    }
    EXPECT_EQ(collector.batchCount(), 10u);
    // All ten still count as distinct although some batches are dropped, so the record of known
    // events must not depend on the kept batches.
    EXPECT_EQ(collector.distinctDelivered(), 10u);
    const auto kept = collector.batches();
    EXPECT_LT(kept.size(), 10u);
    size_t bytes = 0;
    for (const auto& batch : kept)
        bytes += batch.bytes;
    EXPECT_LE(bytes, Collector::TelvarCollector::kMaxKeptBytes);
    EXPECT_EQ(bytes, collector.keptBytes());
    // back() on an empty vector is undefined, so the test stops first.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().events.at(0).at("details").get<std::string>().substr(0, 1), "9")
        << "the newest is kept";
}

TEST(TelvarCollectorTest, AnEventDeliveredAgainIsARepeatNotANewEvent) {
    Collector::TelvarCollector collector(Testing::kTestSecret);
    const std::string first = Encode(Batch(EventsText({Event("1"), Event("2")})));
    ASSERT_EQ(Post(collector, first).status, 200);
    // The same events again (a game killed mid-send), with one new one.
    const Posted again = Post(collector, Encode(Batch(EventsText({Event("1"), Event("2"), Event("3")}))));
    EXPECT_EQ(again.body, R"({"authentication": true, "success": true})") << "repeats are tolerated";
    // Two events of the first batch and one new one give 3 distinct; the two sent again give 2
    // repeats, counted both in total and in the batch that brought them.
    EXPECT_EQ(collector.distinctDelivered(), 3u);
    EXPECT_EQ(collector.repeatedDeliveries(), 2u);
    EXPECT_EQ(collector.batches().back().repeats, 2u);
}

}  // namespace telvar_collector_test
