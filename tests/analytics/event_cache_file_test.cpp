// The cache file's reader: what the writer writes reads back with every value
// kind intact; anything outside those kinds, torn or crafted, is refused.
#include <gtest/gtest.h>

#include <limits>

#include "analytics/telvar/EventCacheFile.h"

namespace event_cache_file_test {

using Moorfield::Services::Telvar::EventCacheFile;
using Moorfield::Services::Telvar::EventCacheFormatError;

namespace {

std::vector<Engine::Json> Sample() {
    Engine::Json event = {
        {"event", "action"},
        {"user", {{"id", "p-1"}, {"level", 3}, {"cash", 1.5}, {"nested", {{"deep", true}}}}},
        {"currencyIn",
         Engine::Json::array({{{"currencyName", "diamonds"}, {"amount", 5}}, {{"amount", -7}}})},
        {"flag", false},
        {"big", int64_t(1) << 40},
        {"huge", std::numeric_limits<uint64_t>::max()},
        {"negative", std::numeric_limits<int64_t>::min()},
        {"ratio", -0.1},
        {"empty", ""},
        {"none", nullptr},
        {"text", "a \xC3\xA9 \"quoted\" line\nnext"},
        {"mixed", Engine::Json::array({1, "two", 3.5})},
    };
    return {event, Engine::Json{{"event", "second"}}, Engine::Json::object()};
}

TEST(EventCacheFileTest, EveryValueKindReadsBackAsWritten) {
    const auto events = Sample();
    EXPECT_EQ(EventCacheFile::Read(EventCacheFile::Write(events)), events);
    EXPECT_TRUE(EventCacheFile::Read(EventCacheFile::Write({})).empty());
}

TEST(EventCacheFileTest, EveryTornFileIsRefused) {
    const std::string bytes = EventCacheFile::Write(Sample());
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(EventCacheFile::Read(std::string_view(bytes).substr(0, length)), EventCacheFormatError)
            << "cut at " << length;
}

TEST(EventCacheFileTest, RecordsNamingOtherTypesAreRefused) {
    const std::string bytes = EventCacheFile::Write(Sample());
    const char* names[] = {"System.Collections.Generic.Dictionary`2",
                           "System.Collections.Generic.KeyValuePair`2",
                           "System.Collections.Generic.GenericEqualityComparer`1"};
    for (const char* name : names) {
        std::string crafted = bytes;
        const size_t at = crafted.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        crafted[at] = 'X';  // "Xystem.…": a type the reader does not know
        EXPECT_THROW(EventCacheFile::Read(crafted), EventCacheFormatError) << name;
    }
}

// Nesting is bounded by the reader, not by the file: one level more than the
// limit is refused, while repeated sub-maps within it read back.
TEST(EventCacheFileTest, NestingBeyondTheLimitIsRefused) {
    Engine::Json repeated = Engine::Json::object();
    for (int i = 0; i < 3; ++i)
        repeated = Engine::Json{{"a", repeated}, {"b", repeated}};
    EXPECT_EQ(EventCacheFile::Read(EventCacheFile::Write({repeated})).at(0), repeated);
    Engine::Json deep = Engine::Json::object();
    for (int i = 0; i < EventCacheFile::kMaxDepth; ++i)
        deep = Engine::Json{{"d", deep}};
    EXPECT_THROW(EventCacheFile::Read(EventCacheFile::Write({deep})), EventCacheFormatError);
}

}  // namespace

}  // namespace event_cache_file_test
