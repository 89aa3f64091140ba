/*
 * Checks the text commands that drive the game, from a single line up to a running script. The
 * parsing tests call plain functions with no scene: one line gives a command, an error or neither,
 * and a whole text gives an ordered list or one error. The two followed-script tests need a frame
 * driver, because the player takes its lines from a callback while frames are stepped. There the
 * callbacks write into local variables, and the assertions between steps read how far the player
 * has come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/game/InputScript.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace input_script_test {

namespace {

using Game::InputCommand;
using Kind = InputCommand::Kind;

// Each case compares all the fields of the command, so a field that a command does not use must
// keep its zero or empty value: "hud" has to leave the seconds, both points, the text and the
// business untouched.
TEST(InputScriptLine, ReadsEachCommand) {
    struct Case {
        std::string line;
        Kind kind;
        double seconds;
        float x, y, toX, toY;
        std::string text;
        int business = 0;
    };
    // Values follow the order of the fields above; a row that leaves out the last one gets
    // business 0. In "drag 100 900 600 300 0.5" the time is the last word but lands in seconds,
    // the second column of numbers being for x. The screen's edges count as inside ("tap 0 1280"),
    // runs of spaces and tabs separate words, a trailing carriage return is dropped, and console
    // words are joined again by single spaces.
    const std::vector<Case> cases = {
        {"wait 2.5", Kind::Wait, 2.5, 0, 0, 0, 0, ""},
        {"wait 0", Kind::Wait, 0, 0, 0, 0, 0, ""},
        {"tap 360 640", Kind::Tap, 0, 360, 640, 0, 0, ""},
        {"tap 0 1280", Kind::Tap, 0, 0, 1280, 0, 0, ""},
        {"  tap\t10   20  ", Kind::Tap, 0, 10, 20, 0, 0, ""},
        {"tap-node Accept", Kind::TapNode, 0, 0, 0, 0, 0, "Accept"},
        {"tap-business 0 BuyButton", Kind::TapBusiness, 0, 0, 0, 0, 0, "BuyButton", 0},
        {"tap-business 6 CollectButton", Kind::TapBusiness, 0, 0, 0, 0, 0, "CollectButton", 6},
        {"tap-tutorial", Kind::TapTutorial, 0, 0, 0, 0, 0, "", 0},
        {"hud", Kind::Hud, 0, 0, 0, 0, 0, ""},
        {"layout", Kind::Layout, 0, 0, 0, 0, 0, ""},
        {"panel 3", Kind::Panel, 0, 0, 0, 0, 0, "", 3},
        {"drag 100 900 600 300 0.5", Kind::Drag, 0.5, 100, 900, 600, 300, ""},
        {"back", Kind::Back, 0, 0, 0, 0, 0, ""},
        {"screenshot shot.png", Kind::Screenshot, 0, 0, 0, 0, 0, "shot.png"},
        {"quit\r", Kind::Quit, 0, 0, 0, 0, 0, ""},
        {"console complete-season", Kind::Console, 0, 0, 0, 0, 0, "complete-season"},
        {"console  buy\t 2 ", Kind::Console, 0, 0, 0, 0, 0, "buy 2"},
    };
    for (const Case& c : cases) {
        const Game::InputLine got = Game::ParseInputLine(c.line);
        ASSERT_TRUE(got.error.empty()) << c.line << ": " << got.error;
        // Must stop the test here: the lines below dereference the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(got.command.has_value()) << c.line;
        EXPECT_EQ(got.command->kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(got.command->seconds, c.seconds) << c.line;
        EXPECT_FLOAT_EQ(got.command->x, c.x) << c.line;
        EXPECT_FLOAT_EQ(got.command->y, c.y) << c.line;
        EXPECT_FLOAT_EQ(got.command->toX, c.toX) << c.line;
        EXPECT_FLOAT_EQ(got.command->toY, c.toY) << c.line;
        EXPECT_EQ(got.command->text, c.text) << c.line;
        EXPECT_EQ(got.command->business, c.business) << c.line;
    }
}

// Neither an error nor a command is the third outcome of a line, and a caller has to allow for it.
// The lone "\r" is what an empty line of a file with Windows line ends leaves.
TEST(InputScriptLine, SkipsBlankLinesAndComments) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        const Game::InputLine got = Game::ParseInputLine(line);
        EXPECT_TRUE(got.error.empty()) << '"' << line << "\": " << got.error;
        EXPECT_FALSE(got.command.has_value()) << '"' << line << '"';
    }
}

TEST(InputScriptLine, RefusesBadLines) {
    // Several entries sit just past a limit that the accepted cases touch: 1281 is refused where
    // 1280 is taken, and 100000 seconds is more than the 86400 of a day. 1e400 is beyond the
    // largest double, about 1.8e308.
    const std::vector<std::string> bad = {
        "jump",                          // unknown
        "wait",                          // missing
        "wait 1 2",                      // too many
        "wait -1",                       // negative
        "wait nan",                      // not finite
        "wait inf",                      // not finite
        "wait 1e400",                    // overflows
        "wait 0x10",                     // hexadecimal
        "wait 100000",                   // longer than a day
        "wait 1s",                       // trailing text
        "tap 1",                         // one coordinate
        "tap 721 10",                    // right of the screen
        "tap 10 1281",                   // below the screen
        "tap -1 10",                     // left of the screen
        "tap x y",                       // words
        "tap-node",                      // no name
        "tap-node a b",                  // two names
        "tap-business 0",                // no part
        "tap-tutorial BuyButton",        // takes no word
        "tap-business BuyButton",        // no business
        "panel",                         // no business
        "panel 1.5",                     // not a whole number
        "panel -1",                      // no such business
        "tap-business -1 BuyButton",     // before the first business
        "tap-business 1.5 BuyButton",    // not a whole number
        "tap-business 1000 BuyButton",   // past the highest business
        "tap-business nan BuyButton",    // not finite
        "hud now",                       // extra word
        "layout buttons",                // extra word
        "drag 0 0 10 10",                // no time
        "drag 0 0 10 2000 1",            // off the screen
        "back now",                      // extra word
        "quit 1",                        // extra word
        "console",                       // no command
        "screenshot",                    // no file
        "screenshot a b.png",            // two words
        "tap 1 2\x1b[2J",                // a control character
        std::string(1025, 'w'),          // too long
        "wait " + std::string(70, '1'),  // a number too long to be one
    };
    for (const std::string& line : bad) {
        const Game::InputLine got = Game::ParseInputLine(line);
        // The cut keeps the message of the 1025-character case readable.
        EXPECT_FALSE(got.error.empty()) << line.substr(0, 60);
        EXPECT_FALSE(got.command.has_value()) << line.substr(0, 60);
    }
}

TEST(InputScript, NamesTheLineOfTheFirstBadCommandAndKeepsNothing) {
    // The list starts with one command so that both mistakes would show: clearing it would give 0,
    // and appending the two good commands before the bad line would give 3.
    std::vector<InputCommand> commands = {InputCommand{}};
    std::string error;
    EXPECT_FALSE(
        Game::ParseInputScript("wait 1\n\n# c\ntap 1 2\ntap 900 2\nquit\n", "s.txt", commands, &error));
    EXPECT_EQ(error.rfind("s.txt:5: ", 0), 0u) << error;
    EXPECT_EQ(commands.size(), 1u) << "a refused script leaves the list as it was";
}

TEST(InputScript, KeepsTheOrderAndLineNumbers) {
    std::vector<InputCommand> commands;
    std::string error;
    ASSERT_TRUE(Game::ParseInputScript("wait 1\n# c\ntap 1 2\r\nquit", "s", commands, &error)) << error;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[1].kind, Kind::Tap);
    EXPECT_EQ(commands[1].line, 3);
    EXPECT_EQ(commands[2].kind, Kind::Quit);
    EXPECT_EQ(commands[2].line, 4);
}

TEST(InputScript, RefusesAFileOverItsSizeOrCommandLimit) {
    std::vector<InputCommand> commands;
    std::string error;
    EXPECT_FALSE(
        Game::ParseInputScript(std::string(Game::kMaxInputFileBytes + 1, '#'), "big", commands, &error));
    std::string many;
    // The <= makes one command more than the limit, each of them valid by itself.
    for (size_t i = 0; i <= Game::kMaxInputCommands; ++i)
        many += "back\n";
    EXPECT_FALSE(Game::ParseInputScript(many, "many", commands, &error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

// A followed script plays its lines as they come, one when the one before has
// been played (a wait holds the next), skips blanks and comments, and stops at
// a bad line, naming its number; nothing after it plays.
TEST(InputScript, AFollowedScriptPlaysItsLinesAsTheyComeAndStopsAtABadOne) {
    Engine::Testing::FrameDriver driver;
    auto* player = Engine::Node::Create("Console")->AddComponent<Game::InputPlayer>();
    std::vector<std::string> lines = {"hud", "", "# a comment", "wait 1", "layout", "jump", "hud"};
    size_t read = 0;
    std::vector<std::string> played;
    std::string failed;
    // Records how many lines had been handed out when the command played, so "hud@1" proves that
    // the player did not read ahead.
    player->printHud = [&] { played.push_back("hud@" + std::to_string(read)); };
    player->printLayout = [&] { played.push_back("layout@" + std::to_string(read)); };
    player->onFailed = [&](const std::string& why) { failed = why; };
    // The lambda holds references to the locals above, so these must live as long as frames are
    // stepped.
    player->Follow([&]() -> std::optional<std::string> {
        if (read >= lines.size())
            return std::nullopt;
        return lines[read++];
    });
    EXPECT_FALSE(player->finished());
    driver.Step(2);
    // The wait (the fourth line) holds the lines after it.
    EXPECT_EQ(played, std::vector<std::string>{"hud@1"});
    // Two frames get through four lines: the command, the blank, the comment and the wait.
    EXPECT_EQ(read, 4u);
    driver.Advance(1.1);
    EXPECT_EQ(played, (std::vector<std::string>{"hud@1", "layout@5"}));
    // The number counts lines read, skipped ones included: "jump" is the sixth.
    EXPECT_EQ(failed.rfind("line 6: unknown command", 0), 0u) << failed;
    EXPECT_EQ(read, 6u) << "nothing is read after the bad line";
    EXPECT_TRUE(player->finished());
}

// The end of a followed file ends the script.
TEST(InputScript, AFollowedScriptEndsWithItsFile) {
    Engine::Testing::FrameDriver driver;
    auto* player = Engine::Node::Create("Console")->AddComponent<Game::InputPlayer>();
    int huds = 0;
    player->printHud = [&] { ++huds; };
    int calls = 0;
    // The return type is spelled out because the two returns differ in type and could not be
    // deduced. An empty optional means the end for good, not "no line yet": after it, the third
    // frame does not call again.
    player->Follow([&]() -> std::optional<std::string> {
        ++calls;
        if (calls == 1)
            return std::string("hud");
        return std::nullopt;
    });
    driver.Step(3);
    EXPECT_EQ(huds, 1);
    EXPECT_EQ(calls, 2) << "the end is read once";
    EXPECT_TRUE(player->finished());
}

// Screen y runs down and world y runs up, so world y is 1280 minus screen y while x stays: (720,
// 1280) becomes (720, 0).
TEST(InputScript, ScreenPointsAreFlippedIntoTheWorld) {
    const Engine::Vector2 top = Game::InputPlayer::ToWorld(0, 0);
    const Engine::Vector2 bottom = Game::InputPlayer::ToWorld(720, 1280);
    EXPECT_FLOAT_EQ(top.y, 1280);
    EXPECT_FLOAT_EQ(bottom.x, 720);
    EXPECT_FLOAT_EQ(bottom.y, 0);
}

}  // namespace

}  // namespace input_script_test
