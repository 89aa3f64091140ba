// The cloud save under a game killed at random moments: the game program plays
// online against the backend program and is killed with SIGKILL after a random
// number of finished cloud saves and a random number of further output lines,
// so the kills land anywhere in the save cycle, mid-request included. After
// every kill the server holds, for the player, each category as one parsable
// graph, all three from the same request; a fresh device of the same player
// plays exactly that cloud save, the newest one the server completed; and the
// next start of the killed device plays one of the two whole saves it was left
// with, its own or the cloud's. A save is told by its own time of saving, which
// the game logs for the save it loads.
//
// 20 kills in the normal run; MOORFIELD_CRASH_KILLS sets another count.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

extern char** environ;

namespace cloud_save_kill_test {

namespace {

namespace fs = std::filesystem;

int KillCount() {
    const char* configured = std::getenv("MOORFIELD_CRASH_KILLS");
    return configured != nullptr && std::atoi(configured) > 0 ? std::atoi(configured) : 20;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The time of saving of a user graph, in whole seconds, as the game prints it; none without one.
std::optional<std::int64_t> SavedSecond(const nlohmann::json& user) {
    if (!user.is_object() || !user.contains("lastModified") || !user["lastModified"].is_object())
        return std::nullopt;
    const auto& ticks = user["lastModified"]["~dateTicks"];
    if (!ticks.is_number_integer())
        return std::nullopt;
    return ticks.get<std::int64_t>() / 10000000;
}

// The second of the save a game's output says it plays; none before it says so.
std::optional<std::int64_t> PlayedSecond(const std::string& output) {
    const std::string marker = "[GameController] save found, saved at second ";
    const size_t at = output.find(marker);
    if (at == std::string::npos || output.find('\n', at) == std::string::npos)
        return std::nullopt;
    return std::stoll(output.substr(at + marker.size()));
}

// Starts a program with its output in `log` and no input.
pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the child's output to satisfy `done`, at most a minute; false if it
// ended first or the minute passed.
bool WaitForOutput(pid_t child, const fs::path& log, const std::function<bool(const std::string&)>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        if (done(ReadFile(log)))
            return true;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return done(ReadFile(log));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class CloudSaveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(MOORFIELD_CREDENTIALS))
            GTEST_SKIP() << "no credentials file at " << MOORFIELD_CREDENTIALS;
        char pattern[] = "/tmp/moorfield-cloud-kill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const fs::path log = folder / "server.log";
        // Without the default promos: their dialogs would come over the map these sittings save on.
        server = Spawn({MOORFIELD_BACKEND_PROGRAM, "--port", "0", "--db", (folder / "backend.db").string(),
                        "--key-file", MOORFIELD_CREDENTIALS, "--no-default-promos"},
                       log);
        ASSERT_GT(server, 0);
        ASSERT_TRUE(WaitForOutput(
            server, log, [](const std::string& text) { return text.find('\n') != std::string::npos; }));
        const std::string first = ReadFile(log);
        const std::string prefix = "listening on ";
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
        url = "http://" + first.substr(prefix.size(), first.find('\n') - prefix.size()) + "/";
    }
    void TearDown() override {
        if (server > 0) {
            ::kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        if (!folder.empty())
            fs::remove_all(folder);
    }
    std::vector<std::string> Game(const fs::path& device, const std::string& seconds) const {
        return {MOORFIELD_PROGRAM, "--headless", "--virtual-clock", "--no-tutorial",
                "--seconds",       seconds,      "--data-dir",      device.string(),
                "--backend",       url,          "--answers",       ",,,,,,,,"};
    }

    fs::path folder;
    pid_t server = -1;
    std::string url;
};

TEST_F(CloudSaveKillTest, TheServerNeverHoldsATornSaveAndTheNextStartLoadsIt) {
    std::mt19937 random(20261229);
    const fs::path device = folder / "device";
    const int kills = KillCount();
    // The whole saves the device was left with at the last kill: its own and the cloud's.
    std::set<std::int64_t> leftWith;
    for (int kill = 0; kill < kills; ++kill) {
        const fs::path log = folder / ("game-" + std::to_string(kill) + ".log");
        const pid_t child = Spawn(Game(device, "1000000"), log);
        ASSERT_GT(child, 0);
        const size_t saves = 1 + random() % 3;
        // The kill lands a random number of lines past that save: the program
        // prints a status line only when something changed, so the lines that
        // follow are mostly the next saves' own (three a save).
        const size_t extraLines = random() % 12;
        size_t linesAtSave = 0;
        ASSERT_TRUE(WaitForOutput(child, log,
                                  [&](const std::string& text) {
                                      if (linesAtSave == 0 && Count(text, "[Save] cloud save done") >= saves)
                                          linesAtSave = Count(text, "\n");
                                      return linesAtSave > 0 && Count(text, "\n") >= linesAtSave + extraLines;
                                  }))
            << "kill " << kill << ": the game saved to the cloud too little\n"
            << ReadFile(log);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the game ended on its own\n"
                                         << ReadFile(log);
        if (kill > 0) {
            const auto played = PlayedSecond(ReadFile(log));
            ASSERT_TRUE(played.has_value()) << "kill " << kill << "\n" << ReadFile(log);
            EXPECT_EQ(leftWith.count(*played), 1u)
                << "kill " << kill << ": the device played a save of second " << *played
                << ", neither of the whole saves it had";
        }

        // Every category the server holds is one whole graph, and the three came in one request.
        std::optional<std::int64_t> cloudSecond;
        {
            Backend::Database database((folder / "backend.db").string());
            const auto rows = database.Query("SELECT uid, category, data, saved_at FROM saves");
            std::set<std::string> categories;
            std::set<std::int64_t> players, times;
            for (const auto& row : rows) {
                players.insert(std::get<std::int64_t>(row[0]));
                categories.insert(std::get<std::string>(row[1]));
                times.insert(std::get<std::int64_t>(row[3]));
                const auto graph = nlohmann::json::parse(std::get<std::string>(row[2]), nullptr, false);
                ASSERT_TRUE(graph.is_object() && graph.contains("~type"))
                    << "kill " << kill << ": a torn " << std::get<std::string>(row[1]);
                if (std::get<std::string>(row[1]) == "user")
                    cloudSecond = SavedSecond(graph);
            }
            EXPECT_EQ(players.size(), 1u) << "kill " << kill;
            EXPECT_EQ(categories, (std::set<std::string>{"event", "progress", "user"})) << "kill " << kill;
            EXPECT_EQ(times.size(), 1u) << "kill " << kill << ": the categories come from different saves";
        }

        ASSERT_TRUE(cloudSecond.has_value()) << "kill " << kill << ": the cloud save has no time of saving";
        const auto local =
            nlohmann::json::parse(ReadFile(device / "localUserDataStore.json"), nullptr, false);
        const auto localSecond =
            local.is_object() ? SavedSecond(local.value("user", nlohmann::json())) : std::nullopt;
        ASSERT_TRUE(localSecond.has_value()) << "kill " << kill << ": the device's own save is not whole";
        leftWith = {*localSecond};
        // A kill after a save's commit and before its files were moved into
        // place leaves that save to the next load, which finishes the commit.
        const auto commit = nlohmann::json::parse(ReadFile(device / "localStoreCommit.json"), nullptr, false);
        if (commit.is_object() && commit.contains("saved") && commit["saved"].is_number_integer())
            leftWith.insert(commit["saved"].get<std::int64_t>() / 10000000);

        // The same player on a device with no save of its own plays the cloud's.
        const fs::path reinstalled = folder / ("reinstalled-" + std::to_string(kill));
        fs::create_directories(reinstalled);
        fs::copy_file(device / "prefs.json", reinstalled / "prefs.json");
        const fs::path reinstalledLog = folder / ("reinstalled-" + std::to_string(kill) + ".log");
        const pid_t fresh = Spawn(Game(reinstalled, "1"), reinstalledLog);
        ASSERT_GT(fresh, 0);
        const bool ended = WaitForOutput(fresh, reinstalledLog, [](const std::string& text) {
            return text.find("[Game] ended cleanly") != std::string::npos;
        });
        ::kill(fresh, SIGKILL);
        waitpid(fresh, nullptr, 0);
        const std::string text = ReadFile(reinstalledLog);
        ASSERT_TRUE(ended) << "kill " << kill << ": the fresh device did not end\n" << text;
        EXPECT_NE(text.find("[GameController] save found"), std::string::npos) << "kill " << kill << "\n"
                                                                               << text;
        EXPECT_EQ(text.find("fresh save made"), std::string::npos) << "kill " << kill << "\n" << text;
        EXPECT_EQ(PlayedSecond(text), cloudSecond) << "kill " << kill << ": not the save the server holds";
        fs::remove_all(reinstalled);
        // That device saved to the cloud as it quit: the killed device's next start finds that save there.
        {
            Backend::Database database((folder / "backend.db").string());
            for (const auto& row : database.Query("SELECT data FROM saves WHERE category = 'user'"))
                if (const auto second =
                        SavedSecond(nlohmann::json::parse(std::get<std::string>(row[0]), nullptr, false)))
                    leftWith.insert(*second);
        }
    }
}

}  // namespace

}  // namespace cloud_save_kill_test
