// The news of our server: the reply's rules (a hostile table), one download
// for concurrent asks, the forced item by season and seen mark, its start-up
// sequence ending either way, and the fresh download after a resume.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "platform/news/GameNewsService.h"
#include "platform/records/NewsReply.h"

namespace news_service_test {

namespace {

// Builds an item that parses, so a case can spoil one key at a time. The id is a Json rather than
// an int, which lets the table pass "12", 1.5 or null through the same helper.
Engine::Json Item(Engine::Json id, bool force = false) {
    return Engine::Json{
        {"newsId", std::move(id)},  {"forceView", force}, {"imageUrl", "https://example.test/p.png"},
        {"body", "The fair opens"}, {"urlText", "Read"},  {"url", "https://example.test/n"}};
}

// The list starts as an explicit array, so Reply({}) carries an empty list under "news" and not a
// null.
Engine::Json Reply(std::vector<Engine::Json> items) {
    Engine::Json list = Engine::Json::array();
    for (auto& item : items)
        list.push_back(std::move(item));
    return Engine::Json{{"news", std::move(list)}};
}

TEST(NewsReply, ABrokenItemRefusesTheWholeReply) {
    struct Case {
        std::string what;
        Engine::Json reply;
        std::optional<std::vector<int32_t>> ids;  // none: refused
    };
    // Each spoiled item is a good Item(4) with a single key changed, so a refusal can only come
    // from that key.
    Engine::Json noBody = Item(4);
    noBody.erase("body");
    Engine::Json numberText = Item(4);
    numberText["urlText"] = 5;
    Engine::Json forceAsNumber = Item(4);
    forceAsNumber["forceView"] = 1;
    Engine::Json hugeBody = Item(4);
    // One byte past the limit is the smallest text that has to be refused; the url below does the
    // same with the field limit.
    hugeBody["body"] = std::string(NewsReply::kMaxTextBytes + 1, 'x');
    Engine::Json hugeUrl = Item(4);
    hugeUrl["url"] = std::string(NewsReply::kMaxFieldBytes + 1, 'x');
    std::vector<Engine::Json> many(NewsReply::kMaxItems + 1, Item(1));
    // A reply with no usable "news" list parses as empty news, while one bad item refuses
    // everything: Item(1) next to noBody yields no value, not {1}. The id 1 << 31 is 2147483648,
    // one above the largest int32.
    const std::vector<Case> cases = {
        {"two items", Reply({Item(3), Item(7)}), std::vector<int32_t>{3, 7}},
        {"an id as digits", Reply({Item("12")}), std::vector<int32_t>{12}},
        {"no news key", Engine::Json{{"other", 1}}, std::vector<int32_t>{}},
        {"an empty list", Reply({}), std::vector<int32_t>{}},
        {"news not a list", Engine::Json{{"news", "x"}}, std::vector<int32_t>{}},
        {"not an object", Engine::Json::array(), std::vector<int32_t>{}},
        {"a missing key", Reply({Item(1), noBody}), std::nullopt},
        {"a text of another type", Reply({numberText}), std::nullopt},
        {"forceView as a number", Reply({forceAsNumber}), std::nullopt},
        {"a negative id", Reply({Item(-3)}), std::nullopt},
        {"an id past int32", Reply({Item(int64_t(1) << 31)}), std::nullopt},
        {"an id of huge digits", Reply({Item(std::string(40, '9'))}), std::nullopt},
        {"an id with a sign", Reply({Item("+5")}), std::nullopt},
        {"an id of letters", Reply({Item("12a")}), std::nullopt},
        {"an empty id text", Reply({Item("")}), std::nullopt},
        {"an id as a real", Reply({Item(1.5)}), std::nullopt},
        {"an id of null", Reply({Item(nullptr)}), std::nullopt},
        {"an item not an object", Engine::Json{{"news", Engine::Json::array({1})}}, std::nullopt},
        {"a body too long", Reply({hugeBody}), std::nullopt},
        {"a url too long", Reply({hugeUrl}), std::nullopt},
        {"too many items", Reply(many), std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto parsed = NewsReply::ParseNews(c.reply, &why);
        // This has to stop the test on a mismatch, because *c.ids below may only be read when the
        // case expects a value.
        ASSERT_EQ(parsed.has_value(), c.ids.has_value()) << c.what;
        if (!parsed) {
            // A refusal must also give its reason through the second argument.
            EXPECT_FALSE(why.empty()) << c.what;
            continue;
        }
        std::vector<int32_t> ids;
        for (const NewsData& item : parsed->news)
            ids.push_back(item.id);
        EXPECT_EQ(ids, *c.ids) << c.what;
        // latestNewsId is the highest id in the reply, or -1 when there are no items: {3, 7} gives
        // 7.
        EXPECT_EQ(parsed->latestNewsId, ids.empty() ? -1 : *std::max_element(ids.begin(), ids.end()))
            << c.what;
    }
}

// Runs the real service against hooks that read and write the fixture's fields. A test sets those
// fields, answers the download itself through Answer or pendingError, and steps frames with the
// driver.
class NewsFlow : public ::testing::Test {
protected:
    NewsFlow() {
        GameNewsService::Hooks& hooks = GameNewsService::hooks();
        hooks = {};
        // The download never answers by itself: both callbacks are kept until the test calls one.
        // This leaves a gap in which a second ask can arrive, and fetches counts how many
        // downloads really started.
        hooks.fetch = [this](std::function<void(const Engine::Json&)> onReply,
                             std::function<void(const std::string&)> onError) {
            ++fetches;
            pendingReply = std::move(onReply);
            pendingError = std::move(onError);
        };
        // Seen is a high-water mark, not a set: with lastSeen at 8, ids 3 and 8 both count as seen
        // and 9 does not.
        hooks.hasSeenNews = [this](int32_t id) { return lastSeen >= id; };
        // Taking the maximum keeps the mark from moving back when an older item is shown later.
        hooks.markNewsAsSeen = [this](int32_t id) { lastSeen = std::max(lastSeen, id); };
        hooks.permanentSeasonNumber = [this] { return season; };
        hooks.newsForceViewMinimumSeason = [this] { return minimumSeason; };
        hooks.safeToShowDialogOnMap = [this] { return safe; };
        // Records the id of the opened item, or -1 when the dialog opens without one. The close
        // callback is kept so the test chooses when the player closes the dialog.
        hooks.openDialog = [this](std::optional<NewsData> item, std::function<void()> onClose) {
            opened.push_back(item ? item->id : -1);
            closeDialog = std::move(onClose);
        };
        hooks.sendAction = [this](const std::string& action, const std::string& source) {
            events.push_back(action + ":" + source);
        };
        hooks.subscribePause = [this](std::function<void(bool)> handler) {
            return pause.Subscribe(std::move(handler));
        };
        // The component is initialised only after every hook above is filled, so nothing it reads
        // from them during Initialize is empty.
        node = Engine::Node::Create("ServiceManager");
        news = node->AddComponent<GameNewsService>();
        news->Initialize();
    }
    // The hooks are shared by the whole process and capture this fixture; clearing them keeps a
    // later call from reaching a destroyed object.
    ~NewsFlow() override { GameNewsService::hooks() = {}; }

    // Answers the waiting download once. The callback is moved out and the field emptied before
    // the call, so a download started from inside the callback can store its own without being
    // wiped. With no download waiting, the test fails here.
    void Answer(const Engine::Json& reply) {
        auto call = std::move(pendingReply);
        pendingReply = nullptr;
        ASSERT_TRUE(call);
        call(reply);
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Engine::Node* node = nullptr;
    GameNewsService* news = nullptr;
    Engine::Event<bool> pause;
    int fetches = 0;
    std::function<void(const Engine::Json&)> pendingReply;
    std::function<void(const std::string&)> pendingError;
    // The defaults let a forced item show: season 3 is past the minimum of 2, and a mark of -1
    // leaves ids from 0 upwards unseen.
    int32_t lastSeen = -1, season = 3, minimumSeason = 2;
    bool safe = true;
    std::vector<int32_t> opened;
    std::vector<std::string> events;
    std::function<void()> closeDialog;
};

// Two asks before the answer start one download, and its single reply runs both success callbacks.
TEST_F(NewsFlow, AsksDuringADownloadShareItAndEachCallbackRunsOnce) {
    int done = 0, failed = 0;
    news->GetNews([&] { ++done; }, [&] { ++failed; });
    news->GetNews([&] { ++done; }, [&] { ++failed; });
    EXPECT_EQ(fetches, 1);
    Answer(Reply({Item(3), Item(9)}));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(news->hasUnseenNews());
    // With the list cached, the callback runs before GetNews returns, so done is 3 without another
    // answer or frame. The error callback may be null.
    news->GetNews([&] { ++done; }, nullptr);
    EXPECT_EQ(fetches, 1) << "cached";
    EXPECT_EQ(done, 3);
}

// Item(1) is good, but the id "x" beside it refuses the reply, so nothing reaches the cache.
TEST_F(NewsFlow, ABrokenReplyKeepsTheCacheEmptyAndCallsTheErrors) {
    int done = 0, failed = 0;
    news->GetNews([&] { ++done; }, [&] { ++failed; });
    Answer(Reply({Item(1), Item("x")}));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(news->downloaded());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "There was an error parsing News"));
    news->GetNews(nullptr, [&] { ++failed; });
    EXPECT_EQ(fetches, 2) << "a failed download is asked again";
    pendingError("unreachable");
    // The count goes from 1 to 2 and not to 3: the error callback of the first ask was used up by
    // the first failure.
    EXPECT_EQ(failed, 2);
}

// Item 2 is unseen but not forced, so 5 is chosen; 8 is forced as well, yet the first match in the
// list wins over the higher id.
TEST_F(NewsFlow, TheFirstUnseenForcedItemShowsOnceItsSeasonIsReached) {
    int ended = 0;
    news->GetNewsAndShowForced([&] { ++ended; });
    Answer(Reply({Item(2), Item(5, true), Item(8, true)}));
    driver.Step();
    ASSERT_EQ(opened, (std::vector<int32_t>{5}));
    EXPECT_EQ(events, (std::vector<std::string>{"openNews:forced"}));
    EXPECT_EQ(ended, 0) << "the sequence waits for the dialog";
    // The fake dialog marks nothing, so the test moves the mark itself; otherwise item 5 would
    // still be unseen on the next try.
    lastSeen = 5;  // the dialog marks what it shows
    closeDialog();
    EXPECT_EQ(ended, 1);
    // The next forced item, by its own turn.
    news->TryShowForcedNews([&] { ++ended; });
    // No answer is given here: the list is still cached, and with 5 seen the search goes on to 8.
    driver.Step();
    EXPECT_EQ(opened, (std::vector<int32_t>{5, 8}));
}

// The sequence must call its end callback exactly once even when no dialog opens, or whatever
// waits on it would hang.
TEST_F(NewsFlow, NoForcedItemBeforeItsSeasonOrOnceSeenAndTheSequenceStillEnds) {
    struct Case {
        std::string what;
        int32_t season, lastSeen;
        bool safe;
    };
    // Season 1 is below the minimum of 2. The other rows reach the season, but marks of 8 and 20
    // both cover item 8.
    for (const Case& c : std::vector<Case>{{"before the season", 1, -1, true},
                                           {"seen an equal id", 3, 8, true},
                                           {"seen a higher id", 3, 20, true}}) {
        // Without an emptied cache the next pass would start no download, and Answer would fail
        // for want of a waiting callback.
        news->ClearCache();
        opened.clear();
        season = c.season;
        lastSeen = c.lastSeen;
        int ended = 0;
        news->GetNewsAndShowForced([&] { ++ended; });
        Answer(Reply({Item(8, true)}));
        driver.Step();
        EXPECT_TRUE(opened.empty()) << c.what;
        EXPECT_EQ(ended, 1) << c.what;
    }
    // A failed download ends the sequence too.
    news->ClearCache();
    int ended = 0;
    news->GetNewsAndShowForced([&] { ++ended; });
    pendingError("unreachable");
    // The error path ends the sequence within the call itself, with no frame in between.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Error loading News."));
}

// The seen mark is checked again after the wait for the map, not only when the item is picked.
// Item 4 is unseen when the reply arrives and seen by the time the map is ready, so no dialog
// opens but the sequence still ends.
TEST_F(NewsFlow, TheForcedItemWaitsForTheMapAndIsDroppedWhenSeenMeanwhile) {
    safe = false;
    int ended = 0;
    news->GetNewsAndShowForced([&] { ++ended; });
    Answer(Reply({Item(4, true)}));
    driver.Advance(5);
    EXPECT_TRUE(opened.empty());
    lastSeen = 4;  // opened by hand meanwhile
    safe = true;
    driver.Step(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ended, 1);
}

TEST_F(NewsFlow, AResumeDownloadsAgainAndShowsANewForcedItem) {
    news->GetNews(nullptr, nullptr);
    Answer(Reply({Item(1)}));
    // True means the game pauses, which downloads nothing; the false that follows is the resume.
    pause.Invoke(true);
    EXPECT_EQ(fetches, 1);
    pause.Invoke(false);
    EXPECT_EQ(fetches, 2);
    EXPECT_FALSE(news->downloaded()) << "the old list is dropped on the resume";
    Answer(Reply({Item(1), Item(6, true)}));
    // Nobody asked for the forced item here: the resume path looks for it by itself. Item 1 is
    // unseen too but not forced, so only 6 opens.
    driver.Step();
    EXPECT_EQ(opened, (std::vector<int32_t>{6}));
}

}  // namespace

}  // namespace news_service_test
