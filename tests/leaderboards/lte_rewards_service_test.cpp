// The event reward reply service: what each reply and failure reports, what it
// leaves in the cache, and that every fetch reports exactly once, whatever the
// backend does and whoever goes away meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/ManualClock.h"
#include "leaderboards/LTERResponseDataCacheManager.h"
#include "leaderboards/LTERewardsService.h"
#include "support/FakeBugSnag.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeEconomyEquation.h"
#include "support/FakeLTERewardsBackend.h"
#include "support/TempFolder.h"

namespace lte_rewards_service_test {

namespace {

using Engine::Json;
using Engine::LogType;

// The id doubles as the display name. Fallbacks are looked up by display name, so a test can refer
// to an item by its id alone. The remaining fields are the same for all items.
Json Item(const std::string& id, double count = 5) {
    return Json{{"rewardType", "softCurrency"},
                {"cardType", ""},
                {"gameType", "main"},
                {"dataId", id},
                {"displayName", id},
                {"count", count}};
}

// The threshold is taken as Json, not as a number, so that tests can pass fractions, strings and
// arrays where a whole percentage belongs.
Json Tier(Json threshold, Json rewards) {
    return Json{{"threshold", std::move(threshold)}, {"rewards", std::move(rewards)}};
}

// Lists that are not passed are empty arrays, not missing keys. A test that needs a key to be
// absent has to build its object by hand.
Json Rewards(Json tiers, Json fallbacks = Json::array(), Json featured = Json::array()) {
    return Json{{"tiersAndRewards", std::move(tiers)},
                {"fallbackRewards", std::move(fallbacks)},
                {"featuredRewards", std::move(featured)}};
}

// Adds the eventMilestones that the service insists on. A reply without that key counts as
// unusable, however good its rewards are.
Json Reply(Json leaderboardRewards) {
    return Json{{"eventMilestones", Json::array({Json{{"threshold", "100"}}})},
                {"leaderboardRewards", std::move(leaderboardRewards)}};
}

// A good reply with thresholds 0, 10 and 100. The last tier reaches 100%, so no rank goes without
// a reward. The thresholds differ from the 0 and 50 that SeedCache writes, which tells a fresh
// reply from a cached one.
Json ThreeTiers() {
    return Rewards(
        Json::array({Tier(0, Json::array({Item("gold"), Item("gems", 2)})),
                     Tier(10, Json::array({Item("silver")})), Tier(100, Json::array({Item("tin")}))}),
        Json::array({Json::array({Item("hero", 1), Item("shards", 20)})}), Json::array({Item("gold")}));
}

// A missing tier list and an empty one both come out as an empty vector. A test that has to tell
// them apart must look at tiersAndRewards itself.
std::vector<int32_t> ThresholdsOf(const LeaderboardRewardResponseData& reply) {
    std::vector<int32_t> thresholds;
    if (reply.tiersAndRewards != nullptr)
        for (const auto& tier : *reply.tiersAndRewards)
            thresholds.push_back(tier->threshold);
    return thresholds;
}

GroupPlacement RangeInBucketOf30(const LeaderboardRewardResponseData& reply, int32_t rank) {
    return reply.GetReward(30, rank).groupPlacement();
}

// Holds the reply by value, because the callback only gets a reference and the reports are
// examined after the call has returned.
struct Report {
    LeaderboardRewardResponseData reply;
    bool found = false;
    bool connected = false;
};

// Member order matters in this fixture. The folder and the counter come before the cache, whose
// location hooks use them. The services come after the backend and the cache they point to, and so
// are destroyed before them.
class LTERewardsServiceTest : public ::testing::Test {
protected:
    // The clock is global, so the destructor has to take it back for the tests that follow.
    LTERewardsServiceTest() : cache(Location(), GameRewardCrateParser()) { Engine::Clock::Set(clock); }
    ~LTERewardsServiceTest() override { Engine::Clock::Set(nullptr); }

    // All managers made from this share one folder and one player, so what one writes another can
    // read. The folder is handed out through a hook that counts, and cacheOpened therefore tells
    // whether anybody went to the cache at all.
    LTERResponseDataCacheManager::Location Location() {
        LTERResponseDataCacheManager::Location location;
        location.dataFolder = [this] {
            ++cacheOpened;
            return folder.path;
        };
        location.playerId = [] { return std::string("player-1"); };
        location.fileSecret = [] { return std::string("file-secret"); };
        location.isProduction = false;
        return location;
    }

    LTERewardsSources Sources() {
        LTERewardsSources sources;
        sources.backend = &backend;
        sources.cache = &cache;
        // Reads the flag when it is called, so a test can go offline between the request and the
        // reply.
        sources.isConnected = [this] { return online; };
        return sources;
    }

    // Fetches on a new service and keeps every report it makes.
    LTERewardsService& Fetch(const std::string& eventId) {
        // Earlier services stay alive in the vector. A late answer can still reach them, which is
        // what several tests are about.
        services.push_back(std::make_unique<LTERewardsService>(Sources()));
        services.back()->FetchLTERewards(
            eventId, [this](const LeaderboardRewardResponseData& reply, bool found, bool connected) {
                reports.push_back({reply, found, connected});
            });
        return *services.back();
    }

    // A cached reply of `eventId` with tiers 0 and 50, left by an earlier fetch.
    void SeedCache(const std::string& eventId) {
        // Writes through a manager of its own, so the service under test finds the reply in the
        // file the way a later session would.
        LTERResponseDataCacheManager writer(Location(), GameRewardCrateParser());
        writer.SaveCache(LTERewardsService::ReadLeaderboardRewards(
            Rewards(
                Json::array({Tier(0, Json::array({Item("gold")})), Tier(50, Json::array({Item("tin")}))})),
            eventId, GameRewardCrateParser()));
        // Seeding opened the cache itself. Resetting the counter leaves only what the service does
        // from here on.
        cacheOpened = 0;
    }

    // Time moves only when a test moves it, so timestamps can be compared for equality.
    std::shared_ptr<Engine::Testing::ManualClock> clock =
        std::make_shared<Engine::Testing::ManualClock>(Engine::Testing::DefaultTestTime());
    Testing::TempFolder folder;
    Testing::FakeCrateItemGenerator crates;
    Testing::FakeEconomyEquations equations;
    Testing::FakeBugSnag bugsnag;
    Testing::FakeLTERewardsBackend backend;
    int cacheOpened = 0;
    LTERResponseDataCacheManager cache;
    bool online = true;
    std::vector<std::unique_ptr<LTERewardsService>> services;
    std::vector<Report> reports;
};

}  // namespace

TEST_F(LTERewardsServiceTest, AGoodReplyIsReadCachedAndReportedOnce) {
    Fetch("fair");
    ASSERT_EQ(backend.requests.size(), 1u);
    EXPECT_EQ(backend.requests[0].eventId, "fair");
    // Goes offline after the request has left and before it is answered. The report must say
    // false, which it could not if the state had been taken when the fetch began.
    online = false;
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));

    ASSERT_EQ(reports.size(), 1u);
    const Report& report = reports[0];
    EXPECT_TRUE(report.found);
    EXPECT_FALSE(report.connected) << "the connection is read when the report is made";
    const LeaderboardRewardResponseData& reply = report.reply;
    EXPECT_TRUE(reply.IsEvent("fair"));
    EXPECT_EQ(ThresholdsOf(reply), (std::vector<int32_t>{0, 10, 100}));
    // Crates are found by tier index, not by threshold: crate 0 holds gold and gems, crate 1 the
    // silver of the 10% tier.
    EXPECT_EQ(reply.GetCrateContent(0)->size(), 2u);
    EXPECT_EQ(Testing::RewardOf((*reply.GetCrateContent(1))[0]).dataId(), "silver");
    ASSERT_EQ(reply.FeaturedRewardCrate().size(), 1u);
    EXPECT_EQ(Testing::RewardOf(reply.FeaturedRewardCrate()[0]).dataId(), "gold");
    // The hero and its shards form one pair and count as one fallback, not two.
    EXPECT_EQ(reply.fallbackRewardData().size(), 1u);
    EXPECT_EQ(reply.DownloadDateTime, Engine::DateTime::UtcNow());
    // 10% of 30 ends the second tier at rank 3, so the 100% tier runs from 4 to 30, and rank 30
    // lies in it.
    EXPECT_EQ(RangeInBucketOf30(reply, 30), GroupPlacement(4, 30));

    EXPECT_EQ(bugsnag.breadcrumbs,
              (std::vector<std::string>{"[EventController] Fetching Leaderboard Rewards",
                                        "[EventController] Fetched Leaderboard Rewards"}));
    ASSERT_EQ(bugsnag.breadcrumbMetadata.size(), 2u);
    EXPECT_EQ(bugsnag.breadcrumbMetadata[1].at("eventID"), "fair");

    // The reply is the cache's now: a fresh manager reads it back.
    LTERResponseDataCacheManager reader(Location(), GameRewardCrateParser());
    // A new manager has nothing in memory, so this reply can only have come from the file.
    const LeaderboardRewardResponseData cached = reader.LoadCache();
    EXPECT_TRUE(cached.IsEvent("fair"));
    EXPECT_EQ(ThresholdsOf(cached), (std::vector<int32_t>{0, 10, 100}));
}

// Unusable replies end in one of two ways. If the outer shape is wrong (no eventMilestones, null
// rewards, not an object), the service turns to the cache and accepts it for the same event only.
// If leaderboardRewards is there but empty or refused by the parser, it reports nothing found,
// even with the same event cached.
TEST_F(LTERewardsServiceTest, RepliesWithoutUsableRewards) {
    enum class Cache { None, SameEvent, OtherEvent };
    struct Case {
        const char* what;
        Json reply;
        Cache cache;
        bool found;
        const char* logged;  // a line that must be there; empty for none
    };
    Json withoutMilestones = Json{{"leaderboardRewards", ThreeTiers()}};
    // The faulty tier comes first and a good one follows, so the reply is refused as a whole
    // instead of being cut down to its good tier.
    Json firstTierWithoutRewards =
        Reply(Rewards(Json::array({Json{{"threshold", 0}}, Tier(10, Json::array({Item("silver")}))})));
    Json nanCount = Reply(Rewards(Json::array({Tier(0, Json::array({Item("gold")}))})));
    // Item() only takes numbers, so the bad count is written into the finished reply afterwards.
    nanCount["leaderboardRewards"]["tiersAndRewards"][0]["rewards"][0]["count"] = "NaN";
    Json tooManyTiers = Json::array();
    // Runs to the limit inclusive, which makes one tier too many: 101 for a limit of 100. The
    // remainder keeps the thresholds between 0 and 99, so that the number of tiers is the only
    // thing wrong.
    for (int i = 0; i <= int(LeaderboardRewardLimits::kMaxTiers); ++i)
        tooManyTiers.push_back(Tier(i % 100, Json::array({Item("tin")})));
    const Case cases[] = {
        {"an empty leaderboardRewards", Reply(Json::object()), Cache::SameEvent, false,
         "Check the Leaderboard Reward Tiers on Backend"},
        {"no eventMilestones, the same event cached", withoutMilestones, Cache::SameEvent, true,
         "The given key 'eventMilestones' was not present"},
        {"no eventMilestones, another event cached", withoutMilestones, Cache::OtherEvent, false,
         "LTE rewards data is not valid"},
        {"no eventMilestones, nothing cached", withoutMilestones, Cache::None, false, ""},
        {"null leaderboardRewards, the same event cached", Reply(nullptr), Cache::SameEvent, true, ""},
        {"not an object, the same event cached", Json::array({1, 2}), Cache::SameEvent, true,
         "LTE rewards data is not valid"},
        {"a first tier without rewards", firstTierWithoutRewards, Cache::SameEvent, false,
         "an earlier tier object has no \"rewards\""},
        {"a count that is not a number", nanCount, Cache::None, false, "not a number of at least 0"},
        {"a negative count", Reply(Rewards(Json::array({Tier(0, Json::array({Item("gold", -4)}))}))),
         Cache::None, false, "not a number of at least 0"},
        {"more tiers than the limit", Reply(Rewards(tooManyTiers)), Cache::None, false, "more than 100"},
        {"a repeated fallback item",
         Reply(Rewards(
             Json::array({Tier(0, Json::array({Item("gold")}))}),
             Json::array({Json::array({Item("hero"), Item("a")}), Json::array({Item("hero"), Item("b")})}))),
         Cache::None, false, "repeats the item"},
        {"a fallback entry of one item",
         Reply(Rewards(Json::array({Tier(0, Json::array({Item("gold")}))}),
                       Json::array({Json::array({Item("hero")})}))),
         Cache::None, false, "does not hold two items"},
        {"rewards that are no list", Reply(Rewards(Json::array({Tier(0, "gold")}))), Cache::None, false,
         "is not an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder. Without the removal, a case that expects no cache would find
        // the file of the case before it.
        Engine::Files::Remove(folder.dir() + LTERResponseDataCacheManager::CACHE_FILENAME + ".json");
        if (c.cache != Cache::None)
            SeedCache(c.cache == Cache::SameEvent ? "fair" : "spring");
        reports.clear();
        // Starts after the seeding, so a line logged while the cache was written cannot pass for
        // one of the service's.
        Engine::Testing::LogCapture log;
        Fetch("fair");
        ASSERT_TRUE(backend.Reply(c.reply));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].found, c.found);
        EXPECT_TRUE(reports[0].connected);
        // The found flag and the reply must agree here, which holds because the service is new in
        // each case. On a reused service they can differ.
        EXPECT_EQ(reports[0].reply.HasRewards(), c.found);
        if (c.found) {
            // 0 and 50 are the thresholds of the seeded reply. The good replies in this table have
            // others, so the rewards must have come from the cache.
            EXPECT_EQ(ThresholdsOf(reports[0].reply), (std::vector<int32_t>{0, 50})) << "the cached reply";
        }
        if (*c.logged != '\0') {
            bool seen = false;
            // Searches lines of all log types, because the cases log at different levels and only
            // the text matters here.
            for (const auto& entry : log.entries())
                seen = seen || entry.message.find(c.logged) != std::string::npos;
            EXPECT_TRUE(seen) << c.logged;
        }
        // A refused reply leaves the cache as it was.
        LTERResponseDataCacheManager reader(Location(), GameRewardCrateParser());
        const LeaderboardRewardResponseData cached = reader.LoadCache();
        EXPECT_EQ(cached.EventID(), c.cache == Cache::None        ? ""
                                    : c.cache == Cache::SameEvent ? "fair"
                                                                  : "spring");
    }
}

// Two kinds of bad threshold are treated differently. Anything but a whole number is read as 0,
// while a whole number out of range moves to the nearer end. Neither refuses the reply, and both
// leave a line in the log. The value of 2^40 has to be compared before it is narrowed to 32 bits,
// where it would turn into 0 instead of 100.
TEST_F(LTERewardsServiceTest, ThresholdsThatAreNoWholePercentage) {
    struct Case {
        Json threshold;
        int32_t read;
        const char* logged;
    };
    const Case cases[] = {
        {12.5, 0, "Unable to parse Leaderboard Rewards Threshold"},
        {"10", 0, "Unable to parse Leaderboard Rewards Threshold"},
        {Json::array({10}), 0, "Unable to parse Leaderboard Rewards Threshold"},
        {150, 100, "lies outside 0..100"},
        {-3, 0, "lies outside 0..100"},
        {int64_t(1) << 40, 100, "lies outside 0..100"},
        {25, 25, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::WriteJson(c.threshold));
        Engine::Testing::LogCapture log;
        // The threshold under test sits in the second tier behind a plain 0, so its effect can be
        // read from tiers[1] alone.
        const auto tiers = LTERewardsService::ParseLeaderboardTierRewardData(Rewards(Json::array(
            {Tier(0, Json::array({Item("gold")})), Tier(c.threshold, Json::array({Item("tin")}))})));
        ASSERT_EQ(tiers.size(), 2u);
        EXPECT_EQ(tiers[1]->threshold, c.read);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Exception, c.logged) || log.Contains(LogType::Error, c.logged));
        } else {
            // A threshold in order must be silent, otherwise the log would fill up on good
            // replies.
            EXPECT_EQ(log.entries().size(), 0u);
        }
    }
    // A threshold read as 0 makes its tier another rank-1 tier.
    Engine::Testing::LogCapture quiet;
    const LeaderboardRewardResponseData reply = LTERewardsService::ReadLeaderboardRewards(
        Rewards(Json::array({Tier(0, Json::array({Item("gold")})), Tier(12.5, Json::array({Item("tin")})),
                             Tier(100, Json::array({Item("tin")}))})),
        "fair", GameRewardCrateParser());
    // In a bucket of 10 the thresholds are read as 0, 0 and 100. Both zero tiers cover rank 1
    // only, and the last one takes ranks 2 to 10.
    const auto ranges = reply.GetActiveRewardTiers(10);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[1].groupPlacement(), GroupPlacement(1, 1));
    EXPECT_EQ(ranges[2].groupPlacement(), GroupPlacement(2, 10));
}

// An object that carries neither key is tolerated at the end of the list but refused before
// another tier. A threshold without rewards is refused even at the end. Rewards without a
// threshold are accepted, and elements that are not objects are skipped.
TEST_F(LTERewardsServiceTest, TierObjectsMustEachCarryRewards) {
    struct Case {
        const char* what;
        Json tiers;
        std::optional<std::vector<int32_t>> thresholds;  // none: refused
    };
    const Case cases[] = {
        {"a last object without either key is left out",
         Json::array({Tier(0, Json::array({Item("gold")})), Json::object()}), std::vector<int32_t>{0}},
        {"a last object with a threshold only",
         Json::array({Tier(0, Json::array({Item("gold")})), Json{{"threshold", 5}}}), std::nullopt},
        {"an object without rewards before another", Json::array({Json::object(), Tier(5, Json::array())}),
         std::nullopt},
        {"rewards without a threshold is threshold 0", Json::array({Json{{"rewards", Json::array()}}}),
         std::vector<int32_t>{0}},
        {"an element that is no object", Json::array({Tier(0, Json::array()), 7}), std::vector<int32_t>{0}},
        {"no tier list", nullptr, std::vector<int32_t>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json rewards = Json::object();
        // A null here leaves the key out altogether; it does not pass a null list to the parser.
        if (!c.tiers.is_null())
            rewards["tiersAndRewards"] = c.tiers;
        if (!c.thresholds) {
            // The parser refuses by throwing, and which exception it is does not matter here. Code
            // that calls it directly has to be ready for that.
            EXPECT_ANY_THROW(LTERewardsService::ParseLeaderboardTierRewardData(rewards));
            continue;
        }
        std::vector<int32_t> read;
        for (const auto& tier : LTERewardsService::ParseLeaderboardTierRewardData(rewards))
            read.push_back(tier->threshold);
        EXPECT_EQ(read, *c.thresholds);
    }
}

// The cached reply belongs to the very event asked for and is still not used. That is the
// difference from an unusable reply, which may fall back on it.
TEST_F(LTERewardsServiceTest, ABackendErrorReportsNoRewardsAndLeavesTheCacheUnread) {
    SeedCache("fair");
    Engine::Testing::LogCapture log;
    Fetch("fair");
    ASSERT_TRUE(backend.Fail(BackendError(BackendError::BackendErrorTypeKey::WWW, "offline")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].found);
    EXPECT_FALSE(reports[0].reply.HasRewards());
    // Null rather than empty: after an error the reply is a default one, and code that walks the
    // tiers must check the pointer first.
    EXPECT_EQ(reports[0].reply.tiersAndRewards, nullptr);
    EXPECT_EQ(cacheOpened, 0) << "the cache is not consulted on a backend error";
    // The message is the error's type key, a line break and then the backend's text.
    EXPECT_TRUE(log.Contains(LogType::Warning, "#Leaderboards# Get LTE Rewards error: WWW\noffline"));
}

TEST_F(LTERewardsServiceTest, EveryFetchReportsExactlyOnce) {
    // A backend that answers twice, both ways.
    Fetch("fair");
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));
    ASSERT_TRUE(backend.Fail(BackendError(BackendError::BackendErrorTypeKey::WWW, "late")));
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));
    // Three answers arrived for one request. The first ends the fetch, and the error and the
    // second reply after it are ignored.
    EXPECT_EQ(reports.size(), 1u);

    // A late answer to a finished fetch does not end the next fetch of the same service.
    reports.clear();
    LTERewardsService& reused = Fetch("fair");
    // Keeps a copy of the request with its two handlers, so that they can be called again after
    // the fetch is over.
    const auto finished = backend.requests.back();
    finished.onReply(Reply(ThreeTiers()));
    reused.FetchLTERewards("spring",
                           [this](const LeaderboardRewardResponseData& reply, bool found, bool connected) {
                               reports.push_back({reply, found, connected});
                           });
    // The service is waiting for "spring" now. These answers belong to the finished "fair"
    // request, so it has to tell its fetches apart and not just ask itself whether it is waiting.
    finished.onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "stale"));
    finished.onReply(Json::object());
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));
    // The real answer still gets through, so the stale ones neither ended the new fetch nor
    // blocked it.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].reply.IsEvent("spring"));

    // A second fetch on a service that waits is refused at once; the first still reports.
    reports.clear();
    LTERewardsService& waiting = Fetch("fair");
    int refused = 0;
    // The refusal calls the new callback straight away with an empty reply. No queue is kept, so a
    // caller who still wants the rewards has to ask again later.
    waiting.FetchLTERewards("spring", [&](const LeaderboardRewardResponseData& reply, bool, bool) {
        ++refused;
        EXPECT_FALSE(reply.HasRewards());
    });
    EXPECT_EQ(refused, 1);
    // One request from the first service, two from the reused one and one from the waiting one
    // make 4. The refused fetch sent none.
    EXPECT_EQ(backend.requests.size(), 4u);
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].reply.IsEvent("fair"));

    // The found flag is never cleared: a later failed fetch on the same service still says found.
    reports.clear();
    waiting.FetchLTERewards("fair",
                            [this](const LeaderboardRewardResponseData& reply, bool found, bool connected) {
                                reports.push_back({reply, found, connected});
                            });
    ASSERT_TRUE(backend.Fail(BackendError(BackendError::BackendErrorTypeKey::NO_RESPONSE, "")));
    ASSERT_EQ(reports.size(), 1u);
    // On a service that has succeeded before, found alone does not tell whether this fetch brought
    // anything. HasRewards() on the reply does.
    EXPECT_TRUE(reports[0].found);
    EXPECT_FALSE(reports[0].reply.HasRewards());

    // Two services report independently, each once.
    reports.clear();
    Fetch("fair");
    const auto first = backend.requests.back();
    Fetch("spring");
    // Fails the request made last, which is the one for "spring". The answers arrive in the
    // opposite order to the fetches, so reports[0] belongs to the second service and reports[1] to
    // the first.
    backend.Fail(BackendError(BackendError::BackendErrorTypeKey::WWW, ""));
    first.onReply(Reply(ThreeTiers()));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[0].found);
    EXPECT_TRUE(reports[1].found);
    EXPECT_TRUE(reports[1].reply.IsEvent("fair"));
}

TEST_F(LTERewardsServiceTest, AServiceMayGoAwayBeforeOrInsideItsReport) {
    // Gone before the backend answers: nothing is reported, nothing is touched.
    Fetch("fair");
    // Destroys the service while its request is open. The backend still holds the handlers, so
    // these must notice that their service is gone before they use it.
    services.clear();
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));
    EXPECT_TRUE(reports.empty());

    // Ended by its own callback.
    auto service = std::make_unique<LTERewardsService>(Sources());
    int calls = 0;
    service->FetchLTERewards("fair", [&](const LeaderboardRewardResponseData& reply, bool found, bool) {
        ++calls;
        // Destroys the service from inside its own callback. The reply is read after that, so it
        // must not live in the service, and the service must not touch its members once the
        // callback has run.
        service.reset();
        EXPECT_TRUE(found);
        EXPECT_TRUE(reply.HasRewards());
    });
    ASSERT_TRUE(backend.Reply(Reply(ThreeTiers())));
    EXPECT_EQ(calls, 1);
    // Confirms that the callback really did destroy the service, and that the check on calls was
    // not passed without it.
    EXPECT_EQ(service, nullptr);

    // Without a backend the fetch reports at once.
    Engine::Testing::LogCapture log;
    LTERewardsSources none = Sources();
    // The rest of the sources stay as they are, so the missing backend is the only reason for the
    // failure.
    none.backend = nullptr;
    LTERewardsService alone(none);
    int reported = 0;
    alone.FetchLTERewards("fair", [&](const LeaderboardRewardResponseData& reply, bool found, bool) {
        ++reported;
        EXPECT_FALSE(found);
        EXPECT_FALSE(reply.HasRewards());
    });
    // No answer is delivered in between, so the report must have been made inside FetchLTERewards.
    // Callers have to expect their callback before the call returns.
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "There is no backend"));
}

// In a fallback pair the first item is the one looked for and the second is its substitute.
TEST_F(LTERewardsServiceTest, TheFallbackOfAnItemIsFoundByDisplayName) {
    const Json rewards = Rewards(Json::array(), Json::array({Json::array({Item("hero"), Item("first")}),
                                                             Json::array({Item("villain"), Item("other")})}));
    // The data id deliberately matches nothing in the list and only the display name is "hero". A
    // lookup by data id would come back empty.
    ItemResponseData asked("character", "", "main", "another-id", "hero", 1);
    EXPECT_EQ(LTERewardsService::GetFallbackReward(rewards, asked).dataId, "first");
    asked.displayName = "nobody";
    // With no match the result is a default item, not an error, so the caller has to recognise
    // that value.
    EXPECT_EQ(LTERewardsService::GetFallbackReward(rewards, asked), ItemResponseData());
    Engine::Testing::LogCapture log;
    // A fallbackRewards that is a number and no list is treated like one without a match: it gives
    // the default item and does not throw.
    EXPECT_EQ(LTERewardsService::GetFallbackReward(Json{{"fallbackRewards", 3}}, asked), ItemResponseData());
}

}  // namespace lte_rewards_service_test
