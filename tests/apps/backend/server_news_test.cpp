// The news the server keeps: the admin sets, replaces and removes items, the
// game's route answers them in id order across a restart, and an item the
// game could not read (or whose link it would not open) is refused whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/backend/BackendFixture.h"
#include "apps/backend/News.h"
#include "platform/records/NewsReply.h"

namespace server_news_test {

namespace {

using BackendServerTesting::BackendServerTest;
using json = nlohmann::json;

// A complete item, with all six members the game reads. The refusal cases start from it and change
// one thing, so a 400 points at that change; keep the defaults acceptable or those cases prove
// nothing.
json Item(int64_t id, bool force = false, const std::string& url = "https://example.test/news") {
    return json{{"newsId", id},
                {"forceView", force},
                {"imageUrl", "https://example.test/p.png"},
                {"body", "The fair opens"},
                {"urlText", "Read"},
                {"url", url}};
}

class NewsRoutes : public BackendServerTest {
protected:
    // Sends an admin call that may be refused and gives back its HTTP status. No answer at all
    // becomes 0, which matches neither 200 nor 400, so a dead server cannot pass for a refusal.
    int AdminStatus(const std::string& action, const json& body) {
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                                  body.dump(), "application/json");
        return result ? result->status : 0;
    }
    // Reads the ids through the game's route, in the order of the reply, so comparing with a list
    // checks the order too. The success check is an EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    std::vector<int64_t> Ids() {
        std::vector<int64_t> ids;
        const json reply = Post("getNews", Common({}));
        EXPECT_EQ(reply["success"], 1);
        for (const json& item : reply["news"])
            ids.push_back(item["newsId"].get<int64_t>());
        return ids;
    }
};

TEST_F(NewsRoutes, TheAdminsItemsAreWhatTheGameReadsInIdOrderAcrossARestart) {
    EXPECT_TRUE(Ids().empty());
    Admin("news", {{"item", Item(9, true)}});
    Admin("news", {{"item", Item(2)}});
    Admin("news", {{"item", Item(9, false, "")}});  // replaced, not added
    // Item 9 was set first and still comes second, so the order follows the ids and not the time
    // of the calls.
    EXPECT_EQ(Ids(), (std::vector<int64_t>{2, 9}));
    Restart();
    const json reply = Post("getNews", Common({}));
    // The lines below index entry 1, so a shorter reply has to stop the test here.
    ASSERT_EQ(reply["news"].size(), 2u);
    EXPECT_EQ(reply["news"][1]["forceView"], false);
    EXPECT_EQ(reply["news"][1]["url"], "");
    // The game's own reader takes the reply whole.
    Engine::Json asGame = Engine::Json::parse(reply.dump());
    const auto parsed = NewsReply::ParseNews(asGame);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->latestNewsId, 9);
    Admin("removeNews", {{"newsId", 2}});
    EXPECT_EQ(Ids(), (std::vector<int64_t>{9}));
    // Removing an id that is already gone is refused, not quietly accepted.
    EXPECT_EQ(AdminStatus("removeNews", {{"newsId", 2}}), 400);
    EXPECT_EQ(Admin("newsList", json::object())["news"].size(), 1u);
}

TEST_F(NewsRoutes, AnItemTheGameCouldNotReadIsRefusedAndNothingChanges) {
    Admin("news", {{"item", Item(1)}});
    json extra = Item(3);
    extra["script"] = "x";
    json noBody = Item(3);
    noBody.erase("body");
    json forceText = Item(3);
    forceText["forceView"] = "yes";
    json longBody = Item(3);
    longBody["body"] = std::string(Backend::News::kMaxBodyBytes + 1, 'x');
    json idText = Item(3);
    idText["newsId"] = "3";
    // After the first two bodies, each case makes one change to a complete item. The id past int32
    // is 2147483648, one above the largest int32, and the long body is one byte over its limit.
    const std::vector<std::pair<std::string, json>> refused = {
        {"no item", json::object()},
        {"an item not an object", {{"item", "x"}}},
        {"a member the game does not know", {{"item", extra}}},
        {"a missing member", {{"item", noBody}}},
        {"a flag as a text", {{"item", forceText}}},
        {"a negative id", {{"item", Item(-1)}}},
        {"an id past int32", {{"item", Item(int64_t(1) << 31)}}},
        {"an id as a text", {{"item", idText}}},
        {"a body too long", {{"item", longBody}}},
        {"a link the game would not open", {{"item", Item(3, false, "intent://store")}}},
        {"a game link", {{"item", Item(3, false, "moorfield://x?screen=Store")}}},
        {"a script link", {{"item", Item(3, false, "javascript:alert(1)")}}},
        {"a link with a line break", {{"item", Item(3, false, "https://example.test/\n")}}},
    };
    for (const auto& [what, body] : refused)
        EXPECT_EQ(AdminStatus("news", body), 400) << what;
    // The refused items do not use id 1, so a list holding just 1 shows that none of them was
    // stored and that the earlier item outlived them all.
    EXPECT_EQ(Ids(), (std::vector<int64_t>{1}));
}

TEST_F(NewsRoutes, TheListIsBounded) {
    // Fills ids 0 to kMaxItems - 1. The 1000 sent next must lie outside that range and the 3
    // inside it, or the two calls would no longer tell an added item from a replaced one.
    for (size_t id = 0; id < Backend::News::kMaxItems; ++id)
        Admin("news", {{"item", Item(int64_t(id))}});
    EXPECT_EQ(AdminStatus("news", {{"item", Item(1000)}}), 400);
    EXPECT_EQ(AdminStatus("news", {{"item", Item(3, true)}}), 200) << "an item replaced needs no room";
    EXPECT_EQ(Ids().size(), Backend::News::kMaxItems);
}

}  // namespace

}  // namespace server_news_test
