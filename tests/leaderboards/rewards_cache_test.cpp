// The encrypted cache file of the leaderboard rewards: what a reply keeps
// through it, what a broken, forged or foreign file reads as, the plain copy
// outside production only, and a manager that cannot make its file yet.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/EncryptedSerializedFile.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/ManualClock.h"
#include "leaderboards/LTERResponseDataCacheManager.h"
#include "leaderboards/LTERewardsService.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeEconomyEquation.h"
#include "support/TempFolder.h"

namespace rewards_cache_test {

namespace {

using Engine::Json;
using Engine::LogType;

ItemResponseData Item(const std::string& id, double count = 5) {
    return ItemResponseData("softCurrency", "", "main", id, id + " name", count);
}

// The sample reply that the tests save and compare. InitTierRankings must run before it is
// returned, because the ranks are saved with the tiers: for 40 players thresholds 0, 25 and 100
// become 1..1, 2..10 and 11..40. The 2.5 gems test a fractional count and the last tier an empty
// item list.
LeaderboardRewardResponseData FairReply() {
    LeaderboardRewardResponseData::TierList tiers;
    tiers.push_back(
        std::make_shared<LeaderboardTierRewardData>(0, std::vector<ItemResponseData>{Item("gold", 3)}));
    tiers.push_back(std::make_shared<LeaderboardTierRewardData>(
        25, std::vector<ItemResponseData>{Item("silver"), Item("gems", 2.5)}));
    tiers.push_back(std::make_shared<LeaderboardTierRewardData>(100, std::vector<ItemResponseData>{}));
    LeaderboardRewardResponseData reply(std::move(tiers), {{Item("hero", 1), Item("shards", 20)}},
                                        {Item("gold", 3)}, "fair", GameRewardCrateParser());
    reply.InitTierRankings(40);
    return reply;
}

// Any document as the cache file's content, encrypted and signed as the game does.
struct Forged {
    Json json;
};
// The JSON library finds this pair by argument-dependent look-up, so both must stay in the
// namespace of Forged. They pass the document through untouched, which lets a test store content
// that the real reply type would never write.
void to_json(Json& out, const Forged& forged) {
    out = forged.json;
}
void from_json(const Json& in, Forged& forged) {
    forged.json = in;
}

// The tiers of a reply are held by shared pointers, and comparing those would compare addresses.
// Copying the fields into this struct makes a saved and a loaded reply comparable by value.
struct StoredTier {
    int32_t threshold, minRank, maxRank;
    std::vector<ItemResponseData> rewards;
    bool operator==(const StoredTier&) const = default;
};

std::vector<StoredTier> TiersOf(const LeaderboardRewardResponseData& reply) {
    std::vector<StoredTier> tiers;
    // A reply can have no tier list at all. It is then treated like an empty list instead of being
    // dereferenced.
    if (reply.tiersAndRewards != nullptr)
        for (const auto& tier : *reply.tiersAndRewards)
            tiers.push_back({tier->threshold, tier->minRank, tier->maxRank, tier->rewards});
    return tiers;
}

class RewardsCacheTest : public ::testing::Test {
protected:
    RewardsCacheTest() { Engine::Clock::Set(clock); }
    // The global clock is reset in the destructor's body, which runs before the members are
    // destroyed, so the fixture's clock is still alive when it is taken out of use.
    ~RewardsCacheTest() override { Engine::Clock::Set(nullptr); }

    // The folder is looked up through the fixture each time it is asked for, so a location must
    // not outlive its test. Player and secret are copied into their functions and stay fixed; a
    // test that wants them to change replaces the function.
    LTERResponseDataCacheManager::Location Location(bool production = false, std::string player = "player-1",
                                                    std::string secret = "file-secret") {
        LTERResponseDataCacheManager::Location location;
        location.dataFolder = [this] { return folder.path; };
        location.playerId = [player] { return player; };
        location.fileSecret = [secret] { return secret; };
        location.isProduction = production;
        return location;
    }
    // Each call makes a new manager. Saving with one and loading with another proves that the data
    // went through the file and wasn't kept in memory.
    std::unique_ptr<LTERResponseDataCacheManager> Manager(LTERResponseDataCacheManager::Location location) {
        return std::make_unique<LTERResponseDataCacheManager>(std::move(location), GameRewardCrateParser());
    }
    std::string FilePath() const { return folder.dir() + "leaderboardRewardResponseData.json"; }
    std::string PlainPath() const {
        return folder.dir() + "leaderboardRewardResponseData-debug-decrypted.json";
    }

    std::shared_ptr<Engine::Testing::ManualClock> clock =
        std::make_shared<Engine::Testing::ManualClock>(Engine::Testing::DefaultTestTime());
    Testing::TempFolder folder;
    Testing::FakeCrateItemGenerator crates;
    Testing::FakeEconomyEquations equations;
};

}  // namespace

TEST_F(RewardsCacheTest, AReplyComesBackAsItWasSavedWithoutItsDownloadTime) {
    const LeaderboardRewardResponseData saved = FairReply();
    Manager(Location())->SaveCache(saved);

    // On disk it is the encrypted envelope: nothing of the reply reads in the clear.
    const std::optional<std::string> raw = Engine::Files::ReadAll(FilePath());
    ASSERT_TRUE(raw);
    const Json envelope = Engine::ParseJson(*raw);
    EXPECT_TRUE(envelope.contains("data") && envelope.contains("signature"));
    // Checking for the two keys alone wouldn't show that the payload is encrypted, so an item id
    // and the event id are also searched for in the raw text.
    EXPECT_EQ(raw->find("silver"), std::string::npos);
    EXPECT_EQ(raw->find("fair"), std::string::npos);

    // An hour passes between saving and loading, so neither the time of saving nor the time of
    // loading could pass for the default download time expected at the end.
    clock->Advance(std::chrono::hours(1));
    const LeaderboardRewardResponseData loaded = Manager(Location())->LoadCache();
    EXPECT_TRUE(loaded.IsEvent("fair"));
    EXPECT_EQ(TiersOf(loaded), TiersOf(saved));
    EXPECT_EQ(TiersOf(loaded)[1].minRank, 2);
    EXPECT_EQ(TiersOf(loaded)[1].maxRank, 10);
    ASSERT_NE(loaded.fallbackRewards, nullptr);
    EXPECT_EQ(*loaded.fallbackRewards, *saved.fallbackRewards);
    EXPECT_EQ(*loaded.featuredRewards, *saved.featuredRewards);
    // The crate contents and the fallback map are made again.
    ASSERT_TRUE(loaded.GetCrateContent(1));
    EXPECT_EQ(loaded.GetCrateContent(1)->size(), 2u);
    // The second item of the middle tier is the gems entry. Its 2.5 would come back as 2 or 3 if
    // any step on the way through the file or the crate parser rounded counts to whole numbers.
    EXPECT_EQ(Testing::RewardOf((*loaded.GetCrateContent(1))[1]).count(), 2.5);
    EXPECT_EQ(loaded.FeaturedRewardCrate().size(), 1u);
    EXPECT_EQ(loaded.fallbackRewardData().size(), 1u);
    // A cached reply was never downloaded: it always needs a refresh.
    EXPECT_EQ(loaded.DownloadDateTime, Engine::DateTime());
    EXPECT_TRUE(loaded.ShouldRefresh(std::numeric_limits<float>::max()));
}

TEST_F(RewardsCacheTest, ADownloadedReplyNeedsARefreshOnceItsIntervalHasPassed) {
    const LeaderboardRewardResponseData reply = FairReply();
    // The age must be greater than the interval: at exactly 60 seconds the reply is still fresh,
    // and one millisecond later it isn't. An interval that is not a number asks for a refresh and
    // an infinite one never does, except for a reply without a download time, which needs a
    // refresh whatever the interval.
    EXPECT_FALSE(reply.ShouldRefresh(60));
    clock->Advance(std::chrono::seconds(60));
    EXPECT_FALSE(reply.ShouldRefresh(60)) << "exactly the interval is not past it";
    clock->Advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(reply.ShouldRefresh(60));
    EXPECT_TRUE(reply.ShouldRefresh(std::nanf("")));
    EXPECT_FALSE(reply.ShouldRefresh(std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(LeaderboardRewardResponseData().ShouldRefresh(std::numeric_limits<float>::infinity()));
}

TEST_F(RewardsCacheTest, ABrokenForgedOrForeignFileReadsAsNoRewards) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        LTERResponseDataCacheManager::Location reader;
    };
    const auto flipOneCharacter = [this] {
        Json envelope = Engine::ParseJson(*Engine::Files::ReadAll(FilePath()));
        std::string data = envelope["data"].get<std::string>();
        // Picking B when the character is already A guarantees a real change. The envelope stays
        // valid JSON, so the reader can't reject it for its syntax and has to notice the altered
        // data.
        data[data.size() / 2] = data[data.size() / 2] == 'A' ? 'B' : 'A';
        envelope["data"] = data;
        Engine::Files::WriteAtomic(FilePath(), Engine::WriteJson(envelope));
    };
    // Returns a function that only writes when called, because each case first saves a good file
    // that this one must replace. It uses the same name, player and secret as the reader, so
    // decryption and signature succeed and only the checks on the content can reject the document.
    const auto forge = [this](Json stored) {
        return [this, stored] {
            Moorfield::Core::EncryptedSerializedFile<Forged> forger(
                folder.dir(), "leaderboardRewardResponseData", "player-1", "file-secret");
            forger.Save(Forged{stored}, true);
        };
    };
    Json validTier = {{"threshold", 0}, {"rewards", Json::array()}, {"minRank", 1}, {"maxRank", 1}};
    Json tooMany = Json::array();
    // The loop includes the limit itself and so makes one tier more than allowed, each of them
    // valid on its own. Only the check on the number of tiers can refuse this list.
    for (size_t i = 0; i <= LeaderboardRewardLimits::kMaxTiers; ++i)
        tooMany.push_back(validTier);
    Json badThreshold = validTier;
    badThreshold["threshold"] = 300;
    Json badCount = validTier;
    badCount["rewards"] = Json::array({Json{{"rewardType", "softCurrency"},
                                            {"cardType", ""},
                                            {"gameType", "main"},
                                            {"dataId", "gold"},
                                            {"displayName", "gold"},
                                            {"count", "Infinity"}}});
    // The two cases with an empty function leave the good file as it is and change the reader
    // instead, so the mismatch lies in the player or the secret alone.
    const Case cases[] = {
        {"a tampered envelope", flipOneCharacter, Location()},
        {"not JSON", [this] { Engine::Files::WriteAtomic(FilePath(), "not json"); }, Location()},
        {"an empty file", [this] { Engine::Files::WriteAtomic(FilePath(), ""); }, Location()},
        {"another player's file", [] {}, Location(false, "player-2")},
        {"signed with another secret", [] {}, Location(false, "player-1", "other-secret")},
        {"too many tiers", forge(Json{{"eventID", "fair"}, {"tiersAndRewards", tooMany}}), Location()},
        {"a threshold above 100",
         forge(Json{{"eventID", "fair"}, {"tiersAndRewards", Json::array({badThreshold})}}), Location()},
        {"a count that is no number",
         forge(Json{{"eventID", "fair"}, {"tiersAndRewards", Json::array({badCount})}}), Location()},
        {"an event id that is no text", forge(Json{{"eventID", 7}}), Location()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round starts from a good file for the event, so a case whose damage went unnoticed
        // would load as that event and fail the checks below.
        Manager(Location())->SaveCache(FairReply());
        c.spoil();
        // Capturing starts after the file has been spoiled, so the error counted at the end comes
        // from reading it. A bad file must leave a trace in the log and not just read as empty.
        Engine::Testing::LogCapture log;
        const LeaderboardRewardResponseData loaded = Manager(c.reader)->LoadCache();
        EXPECT_FALSE(loaded.IsEvent("fair"));
        EXPECT_FALSE(loaded.HasRewards());
        EXPECT_GT(log.Count(LogType::Error) + log.Count(LogType::Exception), 0u);
    }
}

TEST_F(RewardsCacheTest, AnItemThatNoLongerMakesACrateItemDeletesTheFile) {
    Manager(Location())->SaveCache(FairReply());
    // The file itself stays valid and decrypts; it is making the crate contents again that fails,
    // because the generator no longer knows one of the item ids.
    crates.unknown = {"silver"};
    Engine::Testing::LogCapture log;
    LTERResponseDataCacheManager reader(Location(), GameRewardCrateParser());
    LeaderboardRewardResponseData loaded;
    EXPECT_FALSE(reader.TryLoadCache(loaded));
    EXPECT_TRUE(log.Contains(LogType::Error, "There was an error loading LeaderboardRewardResponseData"));
    EXPECT_FALSE(reader.LoadCache().HasRewards());
    // Deleted and read again: the file now holds the default reply.
    crates.unknown.clear();
    // The item is known again at this point, so the old file would load if it were still there.
    // Not finding the event proves that the failed load removed it.
    EXPECT_FALSE(Manager(Location())->LoadCache().IsEvent("fair"));
}

TEST_F(RewardsCacheTest, ThePlainCopyIsWrittenOutsideProductionOnly) {
    // The production save has to come first. Both managers share one folder, and a plain copy
    // written by the other would still be there when its absence is checked.
    Manager(Location(true))->SaveCache(FairReply());
    EXPECT_TRUE(Engine::Files::Exists(FilePath()));
    EXPECT_FALSE(Engine::Files::Exists(PlainPath()));

    Manager(Location(false))->SaveCache(FairReply());
    const std::optional<std::string> plain = Engine::Files::ReadAll(PlainPath());
    ASSERT_TRUE(plain);
    const Json json = Engine::ParseJson(*plain);
    EXPECT_EQ(json["eventID"], "fair");
    EXPECT_EQ(json["tiersAndRewards"].size(), 3u);
    EXPECT_EQ(json["tiersAndRewards"][1]["threshold"], 25);
    EXPECT_EQ(json["tiersAndRewards"][1]["maxRank"], 10);
    EXPECT_EQ(json["fallbackRewards"][0][1]["dataId"], "shards");
    EXPECT_NE(plain->find("\n    "), std::string::npos) << "indented";
}

TEST_F(RewardsCacheTest, WithoutAPlayerIdOrSecretThereIsNoFileUntilTheyCome) {
    std::string player;
    LTERResponseDataCacheManager::Location location = Location();
    // The player is captured by reference, so assigning it later changes what the existing manager
    // is told. The function of the shared helper holds a copy and couldn't show this.
    location.playerId = [&player] { return player; };
    LTERResponseDataCacheManager manager(location, GameRewardCrateParser());

    Engine::Testing::LogCapture log;
    manager.SaveCache(FairReply());
    EXPECT_FALSE(Engine::Files::Exists(FilePath()));
    LeaderboardRewardResponseData loaded;
    EXPECT_FALSE(manager.TryLoadCache(loaded));
    EXPECT_FALSE(loaded.HasRewards());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "#Leaderboards# There was an error instantiating EncryptedSerializedFile"));
    EXPECT_EQ(manager.CACHE_PATH(), "");

    // The same manager is used on, without being made again. It must ask for the player id on
    // later calls and not remember the first failure; from then on it has a path, and saving,
    // loading and clearing work.
    player = "player-1";
    manager.SaveCache(FairReply());
    EXPECT_EQ(manager.CACHE_PATH(), folder.dir());
    EXPECT_TRUE(manager.LoadCache().IsEvent("fair"));
    manager.ClearCache();
    EXPECT_FALSE(Engine::Files::Exists(FilePath()));

    LTERResponseDataCacheManager::Location noSecret = Location(false, "player-1", "");
    LeaderboardRewardResponseData none;
    EXPECT_FALSE(LTERResponseDataCacheManager(noSecret, GameRewardCrateParser()).TryLoadCache(none));
}

}  // namespace rewards_cache_test
