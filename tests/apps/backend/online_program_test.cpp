// The game program online against the backend program, both real processes
// on loopback, the game headless on the virtual clock and played by an input
// script: twenty quits and restarts that lose nothing (every way the player
// quits, a server restart in the middle, a start while the server is down), a
// server whose replies stall, and a server that refuses the game's version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/PartialReplyServer.h"
#include "tests/apps/backend/ProgramRuns.h"

namespace online_program_test {

namespace {

namespace fs = std::filesystem;
using ProgramRuns::Child;
using ProgramRuns::Count;
using ProgramRuns::ReadFile;
using ProgramRuns::Spawn;
using ProgramRuns::WaitForOutput;

constexpr const char* kAdminKey = "online-program-test-admin-key";

// The first business's level in each "list" the run printed, in order.
std::vector<int> ListedLevels(const std::string& output) {
    std::vector<int> levels;
    static const std::regex line(R"((^|\n)  \[1\] [^:\n]+: level (\d+))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        levels.push_back(std::stoi((*it)[2].str()));
    return levels;
}

class OnlineProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(MOORFIELD_CREDENTIALS))
            GTEST_SKIP() << "no credentials file at " << MOORFIELD_CREDENTIALS;
        char pattern[] = "/tmp/moorfield-online-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::ofstream(folder / "admin.key") << kAdminKey << "\n";
        server.program = MOORFIELD_BACKEND_PROGRAM;
        server.database = folder / "backend.db";
        server.keyFile = MOORFIELD_CREDENTIALS;
        server.adminKeyFile = folder / "admin.key";
        server.folder = folder;
        // The promos' dialogs would come over the map these sessions play on.
        server.extraArguments = {"--no-default-promos"};
        ASSERT_TRUE(server.Start()) << "the backend did not start";
    }
    void TearDown() override {
        server.Stop();
        if (!folder.empty() && !HasFailure() && std::getenv("MOORFIELD_KEEP_RUNS") == nullptr)
            fs::remove_all(folder);
        else if (!folder.empty())
            std::printf("the runs' output is kept in %s\n", folder.c_str());
    }

    // The game with an input script of these lines, on this device's folder.
    std::vector<std::string> Game(const fs::path& device, const std::vector<std::string>& script,
                                  const std::string& seconds = "100000", const std::string& url = "") {
        const fs::path file = folder / ("script-" + std::to_string(++scripts) + ".txt");
        std::ofstream out(file);
        for (const std::string& line : script)
            out << line << "\n";
        return {MOORFIELD_PROGRAM, "--headless",
                "--virtual-clock", "--no-tutorial",
                "--seconds",       seconds,
                "--data-dir",      device.string(),
                "--backend",       url.empty() ? server.url() : url,
                "--answers",       ",,,,,,,,,,,,",
                "--input",         file.string()};
    }

    void Admin(const std::string& action, const nlohmann::json& body) {
        httplib::Client admin("127.0.0.1", server.port);
        const auto result =
            admin.Post(("/admin/" + action).c_str(), httplib::Headers{{"X-Admin-Key", kAdminKey}},
                       body.dump(), "application/json");
        ASSERT_TRUE(result && result->status == 200) << action;
    }

    fs::path folder;
    ProgramRuns::BackendProgram server;
    int scripts = 0;
};

// Twenty starts of one device, each playing a little (a collect or three and
// a level) and quitting another way: the script's quit, "q" typed, SIGTERM,
// SIGINT and the end of --seconds. Each start finds exactly the level the quit
// before left, never asks which save to keep (the quit saved one save to the
// device and the cloud), and each quit reaches the cloud: through a server
// restart before round 10, and in round 14 from a start made while the server
// was down, which saves there once the server is back. A fresh device of the
// player then plays the same level from the cloud.
TEST_F(OnlineProgramTest, TwentyQuitsAndRestartsLoseNothing) {
    enum class Quit { Script, TypedQ, Term, Interrupt, Seconds };
    const Quit ways[] = {Quit::Script, Quit::TypedQ, Quit::Term, Quit::Interrupt, Quit::Seconds};
    const fs::path device = folder / "device";
    std::optional<int> lastQuitLevel;
    int levelsGained = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool serverDown = round == 14;
        const Quit way = serverDown ? Quit::Term : ways[round % 5];
        if (round == 10) {
            server.Stop();
            ASSERT_TRUE(server.Start()) << "the backend did not come back";
        }
        if (serverDown)
            server.Stop();
        std::vector<std::string> script = {"wait 20", "console list"};
        if (round == 0)
            script.push_back("console buy 1");
        for (const char* line : {"console collect 1", "wait 6", "console collect 1", "wait 6",
                                 "console collect 1", "console level 1", "console list"})
            script.push_back(line);
        if (way == Quit::Script)
            script.push_back("quit");
        const fs::path log = folder / ("round-" + std::to_string(round) + ".log");
        Child game = Spawn(Game(device, script, way == Quit::Seconds ? "60" : "100000"), log, true);
        ASSERT_GT(game.pid, 0);
        // Both lists printed: what the start found and what the run quits with.
        ASSERT_TRUE(WaitForOutput(game.pid, log, [](const std::string& text) {
            return ListedLevels(text).size() >= 2;
        })) << ReadFile(log);
        if (serverDown) {
            ASSERT_TRUE(server.Start()) << "the backend did not come back";
            // The save loop's next cloud save finds it.
            ASSERT_TRUE(WaitForOutput(game.pid, log, [](const std::string& text) {
                return text.find("[GenericStore] the cloud can be reached again") != std::string::npos;
            })) << ReadFile(log);
        }
        switch (way) {
            case Quit::TypedQ:
                game.Say("q");
                break;
            case Quit::Term:
                game.Signal(SIGTERM);
                break;
            case Quit::Interrupt:
                game.Signal(SIGINT);
                break;
            case Quit::Script:
            case Quit::Seconds:
                break;
        }
        const std::optional<int> status = game.Wait(120);
        const std::string output = ReadFile(log);
        ASSERT_TRUE(status && WIFEXITED(*status)) << output;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
        EXPECT_EQ(output.find("CHOOSE YOUR SAVE"), std::string::npos) << "asked which save to keep\n"
                                                                      << output;
        EXPECT_EQ(Count(output, "[Save] saved to the cloud"), 1u) << output;
        EXPECT_EQ(output.find("cloud save failed"), std::string::npos) << output;
        const std::vector<int> levels = ListedLevels(output);
        ASSERT_GE(levels.size(), 2u) << output;
        if (lastQuitLevel)
            EXPECT_EQ(levels.front(), *lastQuitLevel) << "the start lost what the last quit left\n" << output;
        else
            EXPECT_EQ(output.find("[GameController] save found"), std::string::npos) << "a first start";
        levelsGained += levels.back() - levels.front();
        lastQuitLevel = levels.back();
    }
    // The virtual clock runs the device ahead of the server's real one, and a
    // cycle never starts before the latest time the world was seen: after the
    // start made offline a few rounds wait out that lead before they collect.
    EXPECT_GE(levelsGained, 6) << "the rounds played too little to show anything";

    // The same player on a device with no save of its own: the cloud's, as the last quit left it.
    const fs::path fresh = folder / "fresh";
    fs::create_directories(fresh);
    fs::copy_file(device / "prefs.json", fresh / "prefs.json");
    const fs::path log = folder / "fresh.log";
    Child game = Spawn(Game(fresh, {"wait 20", "console list", "quit"}), log);
    const std::optional<int> status = game.Wait(120);
    const std::string output = ReadFile(log);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
    EXPECT_NE(output.find("[GameController] save found"), std::string::npos) << output;
    const std::vector<int> levels = ListedLevels(output);
    ASSERT_FALSE(levels.empty()) << output;
    EXPECT_EQ(levels.front(), lastQuitLevel) << output;
}

// The save choice as a player meets it, drawn off screen: a device whose copy
// another device of the player has played on in the cloud since is asked,
// with the cloud's copy (more progress) marked, and a tap where the DEVICE
// button is drawn keeps the device's own copy.
TEST_F(OnlineProgramTest, ATapOnTheDrawnDeviceButtonKeepsTheDevicesCopy) {
    const fs::path first = folder / "first", second = folder / "second";
    const auto play = [&](const fs::path& device, const std::vector<std::string>& script, const char* name) {
        const fs::path log = folder / name;
        Child game = Spawn(Game(device, script), log);
        const std::optional<int> status = game.Wait(180);
        const std::string output = ReadFile(log);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
        return output;
    };
    play(first, {"wait 20", "console buy 1", "console collect 1", "quit"}, "first-1.log");
    fs::copy(first, second, fs::copy_options::recursive);
    const std::string played =
        play(first, {"wait 20", "console collect 1", "wait 6", "console collect 1", "quit"}, "first-2.log");
    ASSERT_NE(played.find("[Save] saved to the cloud"), std::string::npos) << played;

    const auto local = nlohmann::json::parse(ReadFile(second / "localUserDataStore.json"), nullptr, false);
    ASSERT_TRUE(local.is_object() && local["user"]["lastModified"]["~dateTicks"].is_number_integer());
    const int64_t ownSecond = local["user"]["lastModified"]["~dateTicks"].get<int64_t>() / 10000000;
    const fs::path shot = folder / "choice.png";
    std::vector<std::string> arguments =
        Game(second, {"wait 8", "tap-node MoreProgress", "wait 0.5", "screenshot " + shot.string(),
                      "tap 517 813", "wait 20", "quit"});
    *std::find(arguments.begin(), arguments.end(), std::string("--headless")) = "--offscreen";
    // The dialogs are answered by taps here, not by the terminal.
    const auto answers = std::find(arguments.begin(), arguments.end(), std::string("--answers"));
    arguments.erase(answers, answers + 2);
    const fs::path log = folder / "second.log";
    Child game = Spawn(arguments, log);
    const std::optional<int> status = game.Wait(180);
    const std::string output = ReadFile(log);
    ASSERT_TRUE(status && WIFEXITED(*status)) << output;
    EXPECT_NE(output.find("CHOOSE YOUR SAVE"), std::string::npos) << output;
    const size_t marked = output.find("| MORE PROGRESS\n| CLOUD SAVE");
    EXPECT_NE(marked, std::string::npos) << "the cloud's copy has come further\n" << output;
    EXPECT_TRUE(fs::exists(shot)) << output;
    EXPECT_NE(output.find("[GameController] save found, saved at second " + std::to_string(ownSecond)),
              std::string::npos)
        << "the device's copy was kept\n"
        << output;
}

// A server whose replies stall after their first bytes: the boot's calls time
// out, the cloud's copy is never loaded, and the quit's cloud save is a
// failure with its reason instead of "saved to the cloud" (with the tutorial
// on too). No save was ever sent.
TEST_F(OnlineProgramTest, AQuitAgainstAStallingServerReportsTheCloudSaveAsFailed) {
    Testing::PartialReplyServer stalling("{\"succ", 200, Testing::PartialReplyServer::Then::Stall);
    // The two devices play side by side: each waits out the same time-outs.
    std::vector<std::pair<fs::path, Child>> runs;
    for (const bool tutorial : {false, true}) {
        const fs::path device = folder / (tutorial ? "stalled-tutorial" : "stalled");
        std::vector<std::string> arguments = Game(device, {}, "5", stalling.Url("/"));
        if (tutorial)
            arguments.erase(std::find(arguments.begin(), arguments.end(), std::string("--no-tutorial")));
        const fs::path log = folder / (device.filename().string() + ".log");
        runs.emplace_back(log, Spawn(arguments, log));
    }
    for (auto& [log, game] : runs) {
        SCOPED_TRACE(log.filename().string());
        const std::optional<int> status = game.Wait(240);
        const std::string output = ReadFile(log);
        ASSERT_TRUE(status && WIFEXITED(*status)) << output;
        EXPECT_NE(output.find("[Game] reached Main"), std::string::npos) << output;
        EXPECT_EQ(output.find("[Save] saved to the cloud"), std::string::npos) << output;
        static const std::regex failed(R"(\[Save\] cloud save failed: \S[^\n]+)");
        EXPECT_TRUE(std::regex_search(output, failed)) << output;
        EXPECT_NE(output.find("nothing was sent"), std::string::npos) << "a reason\n" << output;
    }
    // Nothing was ever saved there.
    for (const std::string& path : stalling.paths())
        EXPECT_NE(path, "/saveUserData");
}

// A server that refuses the game's version: the update dialog's button opens
// the store page and closes the dialog; the game goes on to the map and keeps
// what is played on the device, and a second start finds it.
TEST_F(OnlineProgramTest, TheForcedUpdatesButtonOpensTheStorePageAndTheGameGoesOn) {
    Admin("setting", {{"key", "minimumClientVersion"}, {"value", "9.0"}});
    const fs::path device = folder / "old-version";
    const fs::path log = folder / "old-version.log";
    Child game = Spawn(Game(device, {"wait 20", "console buy 1", "console list", "quit"}), log);
    std::optional<int> status = game.Wait(180);
    std::string output = ReadFile(log);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
    EXPECT_NE(output.find("UPDATE AVAILABLE!"), std::string::npos) << output;
    EXPECT_EQ(Count(output, "UPDATE AVAILABLE!"), 1u) << "asked for once\n" << output;
    EXPECT_NE(output.find("[Game] open https://"), std::string::npos) << "the store page\n" << output;
    EXPECT_NE(output.find("[Game] reached Main"), std::string::npos) << output;
    const std::vector<int> played = ListedLevels(output);
    ASSERT_FALSE(played.empty()) << output;
    EXPECT_NE(output.find("[Save] cloud save failed"), std::string::npos) << "the cloud refuses this version";

    const fs::path again = folder / "old-version-again.log";
    game = Spawn(Game(device, {"wait 20", "console list", "quit"}), again);
    status = game.Wait(180);
    output = ReadFile(again);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
    EXPECT_NE(output.find("[GameController] save found"), std::string::npos) << output;
    const std::vector<int> found = ListedLevels(output);
    ASSERT_FALSE(found.empty()) << output;
    EXPECT_EQ(found.front(), played.back()) << output;
}

}  // namespace

}  // namespace online_program_test
