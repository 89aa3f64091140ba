/*
 * Checks the two conversions between backend data and the save store: a load reply becomes one
 * root record holding a record per category, and the store's save text becomes one form field per
 * category. Both return a result with an optional error, so a test looks at the error before the
 * data. The categories travel as user, progress and event, and the data of each sits under its own
 * name twice, as in progress.progress.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/BackendServiceCallStoreWrapper.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "save/JSONParser.h"

namespace store_wrapper_test {

using namespace Moorfield::GenericStore;
using Wrapper = BackendServiceCallStoreWrapper;

namespace {

// The record is written by the store's own parser, so the replies carry the format the reader
// expects.
Engine::Json Graph(int64_t coins) {
    auto record = std::make_shared<GSObject>();
    record->SetProperty<int64_t>(coins, "zoltCoins");
    JSONParser parser;
    return parser.RootSerialize(*record);
}

// Null is returned both when the node is absent and when it holds something other than a record.
GSObjectPtr Record(const GSObjectPtr& root, const std::string& node) {
    const PropertyValue* value = root->data().TryGetValue(node);
    if (!value)
        return nullptr;
    const auto* record = std::get_if<GSObjectPtr>(value);
    return record ? *record : nullptr;
}

class StoreWrapperTest : public ::testing::Test {
protected:
    Engine::Testing::FrameDriver driver;
};

}  // namespace

TEST_F(StoreWrapperTest, ACategoryWithoutDataIsSkippedAndTheRestIsRead) {
    Engine::Json reply = Engine::Json::object();
    // The user part has a uid but no inner user record. That category is skipped, and this does
    // not count as an error.
    reply["user"]["uid"] = 42;
    reply["progress"]["progress"] = Graph(5);
    reply["event"]["event"] = Graph(6);
    reply["dataSource"] = "REMOTE";
    reply["loadedFrom"] = "DEVICE";
    const auto result = Wrapper::ReadLoadReply(reply, {});
    ASSERT_FALSE(result.error);
    ASSERT_TRUE(result.root);
    EXPECT_EQ(result.selection, GSSelectionType::REMOTE);
    EXPECT_EQ(result.method, LoadMethod::DEVICE);
    EXPECT_EQ(Record(result.root, "user"), nullptr);
    ASSERT_TRUE(Record(result.root, "progress"));
    EXPECT_EQ(Record(result.root, "progress")->GetProperty<int64_t>(0, "zoltCoins"), 5);
    ASSERT_TRUE(Record(result.root, "event"));
    EXPECT_EQ(Record(result.root, "event")->GetProperty<int64_t>(0, "zoltCoins"), 6);
}

TEST_F(StoreWrapperTest, AnUnreadableReplyIsAFailedLoadNotAPartialRoot) {
    Engine::Testing::LogCapture log;
    // A category of the wrong type fails the whole load and leaves the root null, unlike a
    // category that merely has no data.
    const std::vector<std::string> replies = {
        R"({"user": {"user": 5}, "progress": "nope"})",
        R"({"progress": 3})",
        R"([])",
    };
    for (const auto& text : replies) {
        const auto result = Wrapper::ReadLoadReply(Engine::ParseJson(text), {});
        ASSERT_TRUE(result.error) << text;
        EXPECT_EQ(result.error->type, GSErrorType::LoadFailed) << text;
        EXPECT_EQ(result.root, nullptr) << text;
    }
}

TEST_F(StoreWrapperTest, SelectionDefaultsToUndecidedAndOverrideMarksTheRecords) {
    Engine::Json reply = Engine::Json::object();
    reply["user"]["user"] = Graph(1);
    // An unknown dataSource falls back to UNDECIDED and a missing loadedFrom to GAME_SERVICE. The
    // override text is copied to the root and to the category's record, so either can be asked for
    // it.
    reply["dataSource"] = "SOMEWHERE";
    reply["backendDataOverride"] = "required";
    const auto result = Wrapper::ReadLoadReply(reply, {});
    ASSERT_TRUE(result.root);
    EXPECT_EQ(result.selection, GSSelectionType::UNDECIDED);
    EXPECT_EQ(result.method, LoadMethod::GAME_SERVICE);
    EXPECT_EQ(result.root->GetProperty<std::string>("", "backendDataOverride"), "required");
    EXPECT_EQ(Record(result.root, "user")->GetProperty<std::string>("", "backendDataOverride"), "required");
}

TEST_F(StoreWrapperTest, SaveFieldsHoldOneObjectPerCategoryOrNameTheLastMissingOne) {
    Engine::Testing::LogCapture log;
    const auto full =
        Wrapper::BuildSaveFields(R"({"user": {"a": 1}, "progress": {"b": 2}, "event": {"c": 3}})");
    ASSERT_FALSE(full.error);
    ASSERT_EQ(full.fields.size(), 3u);
    EXPECT_EQ(full.fields[0], (std::pair<std::string, std::string>("user", R"({"user":{"a":1}})")));
    EXPECT_EQ(full.fields[2], (std::pair<std::string, std::string>("event", R"({"event":{"c":3}})")));

    struct Case {
        std::string text, message;
    };
    // When several categories are missing, the returned error names the last one: with just user
    // present, both others are missing and EventProgression is reported. A category that is
    // present but null gives a different message, which names its JSON key.
    const std::vector<Case> cases = {
        {R"({"user": {}, "progress": {}})", "Failed to get data for [EventProgression]."},
        {R"({"user": {}})", "Failed to get data for [EventProgression]."},
        {R"({"user": {}, "progress": null, "event": {}})",
         "Failed to extract data subset using key [progress]."},
        {"not json", "Failed to get data for [EventProgression]."},
    };
    for (const auto& c : cases) {
        const auto fields = Wrapper::BuildSaveFields(c.text);
        ASSERT_TRUE(fields.error) << c.text;
        EXPECT_EQ(fields.error->type, GSErrorType::SaveFailed);
        EXPECT_EQ(fields.error->message, c.message) << c.text;
    }
    // The earlier missing category is not lost; it goes to the log.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "can not find data for category[PermanentProgression]"));
}

}  // namespace store_wrapper_test
