// Credits on the real programs: the game plays online against the backend
// program; a credit the server holds for the player (premium coins and a goal)
// rides on the next start's replies, opens the credit dialog once the map is
// up, is given when the dialog opens and claimed in the same save; the save
// the server receives ends it, so the start after that shows and gives
// nothing again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

// Runs the backend and the game as child processes and judges them by what they leave behind:
// their logs, the device folder's JSON save and the backend's database. The fixture starts a
// backend for each test and reads its address from its first log line. The game runs of a test
// share one device folder, so each run goes on from the save of the run before. Credits go in
// through the admin route under the player's platform id, so a first game run has to make the
// player known to the backend before that.
extern char** environ;

namespace credit_session_test {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which the polling loops take as no output
// yet.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    // The search goes on behind each match, so overlapping ones count once: "aa" is found once in
    // "aaa". `what` must not be empty, as its length is the step.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so output 1 is already the log when 2 is made
    // a copy of it; both streams then share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The pointers lead into the strings of `arguments`, which outlive the spawn call; the null
    // pointer at the end closes the list.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn returns its error number directly, and argv[0] is used as a path without a PATH
    // search. Callers see a failure as a pid of -1.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits at most a minute for the child's output to hold `what`; false if it ended first or the minute passed.
bool WaitForOutput(pid_t child, const fs::path& log, const std::string& what) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        if (ReadFile(log).find(what) != std::string::npos)
            return true;
        int status = 0;
        // The child may have written its last lines between the read above and its end, so the log
        // is read once more before the answer is given.
        if (waitpid(child, &status, WNOHANG) == child)
            return ReadFile(log).find(what) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits at most a minute for the child to end; its exit code, or -1.
int WaitForEnd(pid_t child) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        int status = 0;
        // An end by a signal has no exit code and gives -1, the same as running out of time.
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// The value of the first member named `key` anywhere in the graph; null without one.
const nlohmann::json* Find(const nlohmann::json& graph, const std::string& key) {
    if (graph.is_object()) {
        // Members of this object are checked before any nested value: in {"a": {"x": 1}, "x": 2}
        // the key "x" gives 2. The pointer leads into `graph`, which must outlive it.
        if (const auto it = graph.find(key); it != graph.end())
            return &*it;
        for (const auto& [name, value] : graph.items())
            if (const nlohmann::json* found = Find(value, key))
                return found;
    } else if (graph.is_array()) {
        for (const auto& value : graph)
            if (const nlohmann::json* found = Find(value, key))
                return found;
    }
    return nullptr;
}

class CreditSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves the test body out, but TearDown still runs, with no server and an
        // empty folder.
        if (!fs::exists(MOORFIELD_CREDENTIALS))
            GTEST_SKIP() << "no credentials file at " << MOORFIELD_CREDENTIALS;
        char pattern[] = "/tmp/moorfield-credits-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        {
            // The inner block closes the stream, so the key is written to the file before the
            // backend is started with it.
            std::ofstream key(folder / "admin.key");
            key << "credit-session-admin\n";
        }
        const fs::path log = folder / "server.log";
        server = Spawn({MOORFIELD_BACKEND_PROGRAM, "--port", "0", "--db", (folder / "backend.db").string(),
                        "--key-file", MOORFIELD_CREDENTIALS, "--admin-key-file",
                        (folder / "admin.key").string(), "--no-default-promos"},
                       log);
        ASSERT_GT(server, 0);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waiting for the line's end keeps a half-written address from being read.
        while (ReadFile(log).find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string first = ReadFile(log);
        const std::string prefix = "listening on ";
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
        address = first.substr(prefix.size(), first.find('\n') - prefix.size());
        device = folder / "device";
        fs::create_directories(device);
    }
    void TearDown() override {
        // The check matters: kill with a pid of -1 would signal every process this user may
        // signal. The wait lets the backend end before its folder is removed.
        if (server > 0) {
            ::kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        if (!folder.empty())
            fs::remove_all(folder);
    }
    // One run of the game to its end; its output.
    std::vector<std::string> Game(const std::string& seconds) const {
        return {
            MOORFIELD_PROGRAM, "--headless",  "--virtual-clock", "--no-tutorial", "--seconds",
            seconds,           "--data-dir",  device.string(),   "--backend",     "http://" + address + "/",
            "--answers",       ",,,,,,,,,,,,"};
    }
    std::string Play(const std::string& name, const std::string& seconds) {
        const fs::path log = folder / (name + ".log");
        const pid_t child = Spawn(Game(seconds), log);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. Each run needs
        // its own name, as Spawn empties an existing log.
        EXPECT_GT(child, 0);
        EXPECT_EQ(WaitForEnd(child), 0) << ReadFile(log);
        return ReadFile(log);
    }
    void Credit(const std::string& id, double coins) {
        Admin("credit", {{"platformId", PlatformId()},
                         {"id", id},
                         {"entry", {{"message", "Sorry!"}, {"creditItems", {{"zoltCoins", coins}}}}}});
    }
    nlohmann::json Admin(const std::string& action, const nlohmann::json& body) {
        const size_t colon = address.rfind(':');
        httplib::Client client(address.substr(0, colon), std::stoi(address.substr(colon + 1)));
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", "credit-session-admin"}}, body.dump(),
                                  "application/json");
        EXPECT_TRUE(result && result->status == 200) << action << " " << (result ? result->body : "no reply");
        // Parsing without exceptions turns a malformed body into a discarded value instead of
        // throwing.
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }
    std::string PlatformId() {
        // Reads the backend's own database file while the backend runs. No user, or more than one,
        // gives an empty string rather than a guess.
        Backend::Database database((folder / "backend.db").string());
        const auto rows = database.Query("SELECT platform_id FROM users");
        return rows.size() == 1 ? std::get<std::string>(rows[0][0]) : std::string();
    }
    nlohmann::json LocalSave() {
        // A missing or broken save becomes a discarded value, in which Find finds nothing: Coins
        // then gives -1 and Claims 0.
        return nlohmann::json::parse(ReadFile(device / "localUserDataStore.json"), nullptr, false);
    }
    double Coins() {
        // The save is held in a local because Find returns a pointer into it.
        const nlohmann::json save = LocalSave();
        const nlohmann::json* coins = Find(save, "zoltCoins");
        return coins != nullptr && coins->is_number() ? coins->get<double>() : -1;
    }
    size_t Claims(const std::string& id) {
        const nlohmann::json save = LocalSave();
        const nlohmann::json* ids = Find(save, "claimedCreditIDs");
        // The quotes around the id keep "kill-1" from matching inside "kill-10", and an id claimed
        // twice counts as 2.
        return ids != nullptr ? Count(ids->dump(), "\"" + id + "\"") : 0;
    }

    fs::path folder, device;
    pid_t server = -1;
    std::string address;
};

TEST_F(CreditSessionTest, ACreditFromTheServerIsShownAndGivenOnceAcrossStarts) {
    Play("first", "3");
    const std::string player = PlatformId();
    ASSERT_FALSE(player.empty());
    const double before = Coins();
    ASSERT_GE(before, 0) << LocalSave().dump();
    // Written out rather than sent through Credit, which carries coins alone.
    Admin("credit", {{"platformId", player},
                     {"id", "sorry-1"},
                     {"entry",
                      {{"message", "Sorry for the wait!"},
                       {"source", "support"},
                       {"creditItems", {{"zoltCoins", 25}, {"goal", {{"type", "Easy"}, {"level", 0}}}}}}}});

    const std::string second = Play("second", "6");
    EXPECT_EQ(Count(second, "A GIFT FOR YOU!"), 1u) << second;
    EXPECT_NE(second.find("Sorry for the wait!"), std::string::npos) << second;
    EXPECT_NE(second.find("[Credits] the entry sorry-1 is given"), std::string::npos) << second;
    EXPECT_DOUBLE_EQ(Coins(), before + 25);
    EXPECT_EQ(Claims("sorry-1"), 1u);

    const std::string third = Play("third", "4");
    EXPECT_EQ(Count(third, "A GIFT FOR YOU!"), 0u) << third;
    EXPECT_DOUBLE_EQ(Coins(), before + 25);
    // The local save shows only the device's side; this looks for the claim in the backend's own
    // table.
    Backend::Database database((folder / "backend.db").string());
    EXPECT_EQ(database.Query("SELECT 1 FROM credits WHERE credit_id = 'sorry-1' AND claimed = 1").size(), 1u)
        << "the server has the claim";
}

// Killed the moment the credit is given (its dialog open), the game's save
// holds the claim with the coins or neither; the next start gives what is
// missing, and never a second time.
TEST_F(CreditSessionTest, AKillAsTheCreditIsGivenNeitherGivesItTwiceNorLosesIt) {
    Play("first", "3");
    const double before = Coins();
    ASSERT_GE(before, 0);
    for (int kill = 0; kill < 3; ++kill) {
        const std::string id = "kill-" + std::to_string(kill);
        // Taken anew each round, since every round before has added its 7 coins.
        const double start = Coins();
        Credit(id, 7);
        const fs::path log = folder / (id + ".log");
        const pid_t child = Spawn(Game("1000000"), log);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(WaitForOutput(child, log, "[Credits] the entry " + id + " is given")) << ReadFile(log);
        // A few frames apart: at once, or after the next save may have run.
        std::this_thread::sleep_for(std::chrono::milliseconds(kill * 150));
        ::kill(child, SIGKILL);
        // Once the child is reaped nothing writes the save any more, so the claims and coins read
        // next belong to the same state.
        waitpid(child, nullptr, 0);
        const size_t claims = Claims(id);
        EXPECT_TRUE((claims == 1 && Coins() == start + 7) || (claims == 0 && Coins() == start))
            << "kill " << kill << ": claimed " << claims << " with " << Coins() - start << " coins";
        // Both allowed states must end alike: a saved claim adds nothing on the restart, a missing
        // one brings the 7 coins now.
        Play(id + "-restart", "6");
        EXPECT_EQ(Claims(id), 1u) << "kill " << kill;
        EXPECT_DOUBLE_EQ(Coins(), start + 7) << "kill " << kill;
    }
    // Three rounds of 7: a balance of 100 before them goes through 107 and 114 to 121.
    EXPECT_DOUBLE_EQ(Coins(), before + 21);
}

}  // namespace

}  // namespace credit_session_test
