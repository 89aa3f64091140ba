// The cache file under a game killed at random moments: a child logs events
// offline in a loop and is killed with SIGKILL; after every kill the file reads,
// holds no event twice and holds every event logged before the child's last
// finished save. At the end one logger sends everything the file holds, and the
// collector takes each event exactly once.
//
// 20 kills in the normal run; MOORFIELD_CRASH_KILLS sets another count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <set>

#include "TelvarTesting.h"
#include "analytics/telvar/EventCacheFile.h"
#include "engine/Files.h"

namespace telvar_kill_test {

using Moorfield::Services::Telvar::ActionEvent;
using Moorfield::Services::Telvar::EventCacheFile;
using Moorfield::Services::Telvar::TelvarClient;
using Moorfield::Services::Telvar::TelvarConfig;
using Moorfield::Services::Telvar::TelvarLogger;
using Moorfield::Services::Telvar::TelvarUserStats;

namespace {

constexpr int64_t kRoundSpan = 10000000;

int KillCount() {
    const char* configured = std::getenv("MOORFIELD_CRASH_KILLS");
    return configured != nullptr && std::atoi(configured) > 0 ? std::atoi(configured) : 20;
}

std::optional<int64_t> ReadMarker(const std::string& path) {
    const std::optional<std::string> text = Engine::Files::ReadAll(path);
    if (!text || text->empty())
        return std::nullopt;
    return std::stoll(*text);
}

// The child: logs a few events before each save, and after each finished save
// records how many it had logged when that save was queued.
[[noreturn]] void LogForever(const std::string& folder, int64_t first, unsigned seed) {
    Engine::Testing::FrameDriverOptions options;
    options.dataFolder = folder + "/child";  // inside the test's folder: a killed child removes nothing
    Engine::Testing::FrameDriver driver(options);
    Testing::TelvarCredentials credentials;
    TelvarLogger::isConnectedProbe = [] { return false; };
    TelvarLogger::isGameInitialized = [] { return true; };
    TelvarClient client;
    TelvarConfig config;
    config.clientVersion = "1.0";
    config.cachedEventsFilePath = folder + "/eventCache.dat";
    client.Setup(config, std::make_shared<TelvarUserStats>([] {
                     return Engine::Json{{"id", "p"}, {"level", 1}};
                 }));
    TelvarLogger& logger = *client.AddLogger<TelvarLogger>();
    std::mt19937 random(seed);
    int64_t next = first;
    std::map<uint64_t, int64_t> loggedWhenQueued;
    uint64_t reported = 0;
    for (;;) {
        if (!TelvarLogger::isFileWorkRunning() && logger.hasLoaded())
            for (int i = int(random() % 5) + 1; i > 0; --i)
                client.SendEvent(ActionEvent("kill", "test", "", std::to_string(next++)));
        const uint64_t queuedBefore = logger.savesQueued();
        driver.Step();
        if (logger.savesQueued() != queuedBefore)
            loggedWhenQueued[logger.savesQueued()] = next;
        if (logger.savesFinished() != reported) {
            reported = logger.savesFinished();
            Engine::Files::WriteAtomic(folder + "/marker", std::to_string(loggedWhenQueued[reported]));
        }
    }
}

std::vector<int64_t> Numbers(const std::vector<Engine::Json>& events) {
    std::vector<int64_t> numbers;
    for (const auto& event : events)
        numbers.push_back(std::stoll(event.at("details").get<std::string>()));
    return numbers;
}

// The last step, with a collector: started only after the kills, since a
// process must not fork while other threads (the collector's) hold locks.
struct SendWhatTheFileHolds : Testing::TelvarFixture {
    void TestBody() override {}
    void Run(const std::string& cacheFolder) {
        TelvarConfig config = MakeConfig();
        config.cachedEventsFilePath = cacheFolder + "/eventCache.dat";
        const std::vector<int64_t> inFile =
            Numbers(EventCacheFile::Read(*Engine::Files::ReadAll(config.cachedEventsFilePath)));
        Start(std::move(config));
        ASSERT_TRUE(StepUntil(
            [&] {
                return logger().hasLoaded() && logger().cachedEvents().empty() && logger().isRequestDone();
            },
            1000000));
        std::vector<int64_t> delivered;
        for (const auto& event : collector.DeliveredEvents())
            delivered.push_back(std::stoll(event.at("details").get<std::string>()));
        EXPECT_EQ(delivered, inFile);
        for (const auto& batch : collector.batches())
            EXPECT_TRUE(batch.AllSignaturesValid());
    }
};

TEST(TelvarKillTest, EveryEventSavedBeforeAKillIsKeptOnceAndSentOnce) {
    Testing::TempFolder folder;
    const std::string cachePath = folder.path + "/eventCache.dat";
    std::mt19937 random(20261229);
    const std::string marker = folder.path + "/marker";
    std::vector<std::pair<int64_t, int64_t>> kept;  // per round: [first, saved end)
    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        const int64_t first = int64_t(kill + 1) * kRoundSpan;
        std::filesystem::remove(marker);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            LogForever(folder.path, first, unsigned(random()));
        // Let the child finish at least one save of this round, then a random
        // number more, and kill it wherever it is.
        int extraSaves = int(random() % 4);
        std::optional<int64_t> seen;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            int running = 0;
            ASSERT_EQ(waitpid(child, &running, WNOHANG), 0) << "the child ended on its own";
            if (std::chrono::steady_clock::now() > limit) {
                ::kill(child, SIGKILL);
                waitpid(child, &running, 0);
                FAIL() << "kill " << kill << ": the child saved nothing for a minute";
            }
            const std::optional<int64_t> now = ReadMarker(marker);
            if (now && now > first && now != seen) {
                seen = now;
                if (extraSaves-- <= 0)
                    break;
            }
            std::this_thread::yield();
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const int64_t savedEnd = ReadMarker(marker).value_or(first);
        kept.emplace_back(first, savedEnd);
        const std::optional<std::string> bytes = Engine::Files::ReadAll(cachePath);
        ASSERT_TRUE(bytes) << "kill " << kill;
        std::vector<int64_t> numbers;
        ASSERT_NO_THROW(numbers = Numbers(EventCacheFile::Read(*bytes)))
            << "kill " << kill << ": the file is torn";
        ASSERT_TRUE(std::is_sorted(numbers.begin(), numbers.end()) &&
                    std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end())
            << "kill " << kill << ": an event twice or out of order";
        const std::set<int64_t> present(numbers.begin(), numbers.end());
        for (const auto& [from, to] : kept)
            for (int64_t n = from; n < to; ++n)
                ASSERT_TRUE(present.count(n))
                    << "kill " << kill << ": event " << n << " was saved and is gone";
    }

    // One logger, online, sends what the file holds: each event once.
    SendWhatTheFileHolds().Run(folder.path);
}

}  // namespace

}  // namespace telvar_kill_test
