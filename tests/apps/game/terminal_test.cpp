/*
 * Feeds a text console through pipes and hand-set callbacks, then checks the lines it keeps, the
 * buttons it presses, what it prints and the exit code it leaves. Lines come in through ReadAll,
 * which reads a descriptor to its end, or through SetAnswers; Pump then spends them on the waiting
 * dialog, on help or on the game's commands. The quit state lives in the shared Application, so
 * the tests that pump build a FrameDriver before the console.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/game/Terminal.h"
#include "engine/Application.h"
#include "engine/testing/FrameDriver.h"

namespace terminal_test {

namespace {

// Line breaks, tabs and well-formed UTF-8 pass through; the other control bytes and malformed
// bytes come out as \x and two upper-case hex digits, byte by byte. Being valid UTF-8 is not
// enough: the C1 control U+009B is well formed as C2 9B, yet both its bytes are written out.
TEST(TerminalPrintable, WritesOutWhatATerminalWouldActOn) {
    struct Case {
        const char* name;
        std::string raw;
        std::string shown;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: "\x9b2J" in
    // one piece would take the 2 into the escape. The NUL case gives its length, 3, since a plain
    // C string would end at the zero.
    const std::vector<Case> cases = {
        {"plain text", "Moorfield 1.0", "Moorfield 1.0"},
        {"line breaks and tabs", "a\nb\tc", "a\nb\tc"},
        {"escape sequence", "\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {"carriage return and DEL", "ok\rno\x7f", "ok\\x0Dno\\x7F"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"UTF-8 kept", "Ünïcode €", "Ünïcode €"},
        {"C1 control (CSI)",
         "\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},
        {"a byte that is no UTF-8",
         "\x9b"
         "2J",
         "\\x9B2J"},
        {"a cut sequence", "\xe2\x82", "\\xE2\\x82"},
        {"overlong form", "\xc0\xaf", "\\xC0\\xAF"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game::Printable(c.raw), c.shown) << c.name;
}

// Writes the text into a pipe from a thread of its own and closes it.
class Input {
public:
    // The writing needs its own thread because a pipe holds only so much: a long text would block
    // the write until someone reads, and the reader is the test itself.
    explicit Input(std::string text) {
        EXPECT_EQ(::pipe(fds_), 0);
        writer_ = std::thread([this, text = std::move(text)] {
            size_t at = 0;
            while (at < text.size()) {
                // A write may take fewer bytes than offered, so the loop goes on from the count
                // really taken. Closing the write end afterwards is what lets ReadAll see the end
                // of the input.
                const ssize_t n = ::write(fds_[1], text.data() + at, text.size() - at);
                if (n <= 0)
                    break;
                at += size_t(n);
            }
            ::close(fds_[1]);
        });
    }
    ~Input() {
        // Joined before the read end closes: a writer still at work would otherwise write into a
        // pipe with no reader.
        writer_.join();
        ::close(fds_[0]);
    }
    int fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

// Stops at the first empty optional, so an empty line would still be collected. Call it once
// ReadAll has returned, or the queue may be empty only for the moment.
std::vector<std::string> TakeAll(Game::Console& console) {
    std::vector<std::string> lines;
    while (auto line = console.TakeLine())
        lines.push_back(*line);
    return lines;
}

TEST(TerminalConsole, ALineLongerThanTheLimitIsDroppedWholeAndTheNextLinesKept) {
    Game::Console console;
    const std::string huge(5 * Game::Console::kMaxLineBytes, 'a');
    const std::string longest(Game::Console::kMaxLineBytes, 'b');
    // The limit itself is allowed: the line of exactly kMaxLineBytes stays and only the fivefold
    // one is dropped and counted. "last" has no line break and is still delivered when the input
    // ends.
    Input input("first\n" + huge + "\n" + longest + "\nlast");
    console.ReadAll(input.fd());
    EXPECT_EQ(TakeAll(console), (std::vector<std::string>{"first", longest, "last"}));
    EXPECT_EQ(console.droppedLongLines(), 1u);
    EXPECT_TRUE(console.exhausted());
}

// Three times as many lines as the queue holds: the reader waits for room
// (instead of reading on and throwing lines away) and every line arrives.
TEST(TerminalConsole, AFullQueueHoldsTheReaderBackAndLosesNoLine) {
    Game::Console console;
    const size_t count = 3 * Game::Console::kMaxQueuedLines;
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += std::to_string(i) + "\n";
    Input input(text);
    // ReadAll blocks while the queue is full, so it runs beside the loop that empties it; on this
    // thread it would never return.
    std::thread reader([&] { console.ReadAll(input.fd()); });
    std::vector<std::string> taken;
    // An empty queue here means only that the reader has not caught up, so the loop yields and
    // asks again.
    while (taken.size() < count) {
        EXPECT_LE(console.queuedLines(), Game::Console::kMaxQueuedLines);
        if (auto line = console.TakeLine())
            taken.push_back(*line);
        else
            std::this_thread::yield();
    }
    reader.join();
    ASSERT_EQ(taken.size(), count);
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(taken[i], std::to_string(i));
    EXPECT_TRUE(console.exhausted());
}

TEST(TerminalConsole, AQuitLineFromTheInputIsNotQueuedButRequestsTheQuit) {
    Game::Console console;
    // The quit word is recognised whatever its case and surrounding blanks, and the line after it
    // is still read.
    Input input("1\n  Q \n2\n");
    console.ReadAll(input.fd());
    EXPECT_TRUE(console.quitRequested);
    EXPECT_EQ(TakeAll(console), (std::vector<std::string>{"1", "2"}));
}

// A dialog waits, no answer is left and standard input has ended: the run
// ends with exit code 3 at once, unless an input script may still tap it or
// the run is already ending.
TEST(TerminalConsole, ADialogLeftWaitingWhenTheInputHasEndedEndsTheRun) {
    struct Case {
        const char* name;
        bool scriptPlaying;
        bool quitting;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"nothing can answer it", false, false, 3},
        {"a script still plays", true, false, 0},
        {"the run is already ending", false, true, 0},
    };
    for (const Case& c : cases) {
        // Made anew for each case: the first one leaves the application quitting, and the second
        // expects that it is not.
        Engine::Testing::FrameDriver driver;
        Game::Console console;
        Input input("");
        console.ReadAll(input.fd());
        int presses = 0;
        const int terms = 0;
        console.dialogs = [&] {
            return std::vector<Game::DialogView>{{&terms, "TERMS", "", {{"ACCEPT", [&] { ++presses; }}}}};
        };
        console.scriptPlaying = [&] { return c.scriptPlaying; };
        if (c.quitting)
            Engine::Application::Quit();
        console.Pump();
        EXPECT_EQ(console.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(Engine::Application::isQuitting(), c.exitCode == 3 || c.quitting) << c.name;
        EXPECT_EQ(presses, 0) << c.name;
    }
}

TEST(TerminalConsole, AnAnswerLinePressesTheWaitingDialogsButton) {
    Engine::Testing::FrameDriver driver;
    Game::Console console;
    // Answers count buttons from one, so "2" presses CLOUD. The input has ended here too, but a
    // waiting answer keeps the run from ending with code 3.
    console.SetAnswers({"2"});
    Input input("");
    console.ReadAll(input.fd());
    std::vector<std::string> pressed;
    const int box = 0;
    console.dialogs = [&] {
        return std::vector<Game::DialogView>{{&box,
                                              "SAVE FOUND",
                                              "",
                                              {{"DEVICE", [&] { pressed.push_back("DEVICE"); }},
                                               {"CLOUD", [&] { pressed.push_back("CLOUD"); }}}}};
    };
    console.Pump();
    EXPECT_EQ(pressed, (std::vector<std::string>{"CLOUD"}));
    EXPECT_EQ(console.exitCode, 0);
    EXPECT_FALSE(Engine::Application::isQuitting());
}

// "help" is answered at once (booting, running, or with a dialog waiting that
// has no button of that name) and answers no dialog; once the game runs, a
// typed line goes to the game's commands, and one that is none of them says so.
TEST(TerminalConsole, HelpAndTheGamesCommandsAnswerTypedLines) {
    Engine::Testing::FrameDriver driver;
    Game::Console console;
    console.commandHelp = {{"buy N", "buys business N"}};
    bool running = false;
    // Plays the part of "the game runs": false for the help and dialog lines, true before the
    // game's commands are typed.
    console.canReset = [&] { return running; };
    std::vector<std::string> toGame;
    console.gameCommand = [&](const std::string& line) -> std::optional<std::string> {
        toGame.push_back(line);
        if (line.rfind("buy", 0) == 0)
            return std::string("[Map] bought");
        return std::nullopt;
    };
    int presses = 0;
    const int box = 0;
    bool dialogShown = false;
    console.dialogs = [&] {
        if (!dialogShown)
            return std::vector<Game::DialogView>();
        return std::vector<Game::DialogView>{{&box, "TERMS", "", {{"ACCEPT", [&] { ++presses; }}}}};
    };
    // Gives the console one line, pumps once and returns what that pump printed.
    const auto pump = [&](const std::string& line) {
        console.SetAnswers({line});
        testing::internal::CaptureStdout();
        console.Pump();
        return testing::internal::GetCapturedStdout();
    };
    const std::string help = console.HelpText();
    EXPECT_NE(help.find("  buy N"), std::string::npos) << help;

    EXPECT_NE(pump("help").find(help), std::string::npos) << "while the game boots";
    EXPECT_EQ(console.queuedLines(), 0u);
    dialogShown = true;
    EXPECT_NE(pump(" HELP ").find(help), std::string::npos) << "while a dialog waits";
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(console.queuedLines(), 0u);
    pump("1");
    EXPECT_EQ(presses, 1);
    dialogShown = false;
    running = true;
    EXPECT_NE(pump("buy 2").find("[Map] bought\n"), std::string::npos);
    EXPECT_NE(pump("dance").find("(\"dance\" is no command: help lists what can be typed)"),
              std::string::npos);
    // Neither help nor the dialog's "1" was offered to the game, while "dance" was offered first
    // and only then reported as unknown.
    EXPECT_EQ(toGame, (std::vector<std::string>{"buy 2", "dance"}));
    EXPECT_EQ(console.queuedLines(), 0u);
}

}  // namespace

}  // namespace terminal_test
