// The purchase sheets: the terminal one asks on its output stream and reads
// the player's line from a descriptor without ever holding up a frame; the
// scripted one answers as the test says. Neither answers inside Ask.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/store/PurchaseSheet.h"

namespace purchase_sheet_test {

using namespace Sdk::Store;

// The player's side of the terminal: a pipe the test types into.
struct SheetPipe {
    // A failed pipe is only recorded, since gtest's fatal assertions cannot be used in a
    // constructor.
    SheetPipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~SheetPipe() {
        // Only ends that are still open are closed. An end the test has closed itself is marked
        // -1.
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    int fds[2] = {-1, -1};
};

class TerminalSheetTest : public ::testing::Test {
protected:
    TerminalSheetTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
    }
    // The sheet goes first, while the vector its callbacks write to is still alive. Members are
    // destroyed in reverse order, so without this reset the answers would go before the sheet.
    ~TerminalSheetTest() override { sheet.reset(); }
    void Type(const std::string& text) {
        // Nobody reads while this writes, as the test and the frames share one thread, so the text
        // has to fit in the pipe's buffer or the write would block.
        ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    }
    void CloseInput() {
        ::close(fds[1]);
        // This was the only write end, so the sheet now reads the end of input. The -1 keeps the
        // pipe's destructor from closing the same number again.
        fds[1] = -1;
    }
    void Ask(const std::string& title = "Chest of Zoltcoins") {
        sheet->Ask(SheetRequest{"zoltcoins_pack_2", title, "550 Zoltcoins", "$4.99"},
                   [this](SheetAnswer a) { answers.push_back(a); });
    }

    Engine::Testing::FrameDriver driver;
    SheetPipe pipe;
    // This points into the pipe's own array instead of copying it, so the -1 set by CloseInput is
    // seen by the pipe's destructor.
    int* fds = pipe.fds;
    std::ostringstream out;
    // The initialiser uses the read end and the stream, so this member has to stay below both.
    std::unique_ptr<TerminalPurchaseSheet> sheet = std::make_unique<TerminalPurchaseSheet>(fds[0], &out);
    std::vector<SheetAnswer> answers;
};

TEST_F(TerminalSheetTest, AsksWithTitleAndPriceAndWaitsForTheLineWithoutBlocking) {
    // The line is waiting before the question is put, which makes the check right after Ask
    // meaningful: even a ready answer comes in a later frame.
    Type("buy\n");
    Ask();
    EXPECT_TRUE(answers.empty()) << "answered inside Ask";
    EXPECT_NE(out.str().find("\"Chest of Zoltcoins\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("$4.99"), std::string::npos) << out.str();
    driver.Step(3);
    EXPECT_EQ(answers, std::vector<SheetAnswer>{SheetAnswer::Buy});

    // Nothing typed: frames go on and nothing is answered.
    Ask();
    // A read that blocked would hang the test here, because the thread that steps the frames is
    // also the one that types.
    driver.Step(120);
    EXPECT_EQ(answers.size(), 1u);
    // Spaces around the word and its letter case do not matter.
    Type("  No  \n");
    driver.Step(3);
    EXPECT_EQ(answers, (std::vector<SheetAnswer>{SheetAnswer::Buy, SheetAnswer::Cancel}));
}

TEST_F(TerminalSheetTest, AnUnclearOrOverlongLineAsksAgainAndTheEndOfInputCancels) {
    Ask("first");
    Ask("second");
    // The second line is three times the cap and made of the letter that alone means buy, so no
    // piece of it may be taken as an answer.
    Type("maybe\n" + std::string(kMaxSheetLineBytes * 3, 'b') + "\n");
    driver.Step(5);
    EXPECT_TRUE(answers.empty());
    EXPECT_NE(out.str().find("Please answer"), std::string::npos);
    Type("B\n");
    driver.Step(3);
    EXPECT_EQ(answers, std::vector<SheetAnswer>{SheetAnswer::Buy});
    EXPECT_NE(out.str().find("\"second\""), std::string::npos)
        << "the next ask is put once the first is answered";
    CloseInput();
    driver.Step(3);
    EXPECT_EQ(answers, (std::vector<SheetAnswer>{SheetAnswer::Buy, SheetAnswer::Cancel}));
}

TEST_F(TerminalSheetTest, AWithdrawnAskIsNeverAnsweredAndTheSheetMayGoInsideAnAnswer) {
    Ask();
    sheet->Withdraw();
    Type("b\n");
    driver.Step(5);
    EXPECT_TRUE(answers.empty());
    sheet->Ask(SheetRequest{"p", "t", "", "$1"}, [this](SheetAnswer a) {
        answers.push_back(a);
        // The sheet is destroyed while it is still calling this callback, so it may not touch
        // itself afterwards. The ask queued behind goes with it, which is why one answer is
        // expected for two typed lines.
        sheet.reset();
    });
    Ask();
    Type("b\nb\n");
    driver.Step(5);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(sheet);
}

TEST(TerminalSheetOnNoInputTest, ADescriptorThatIsNotOpenCancelsRatherThanWaitingForever) {
    Engine::Testing::FrameDriver driver;
    Engine::SceneManager::Register("empty", [] {});
    driver.LoadScene("empty");
    std::ostringstream out;
    // A number this high (1048576) is not an open descriptor here, so reading it fails instead of
    // reporting an end of input.
    TerminalPurchaseSheet sheet(1 << 20, &out);
    std::vector<SheetAnswer> answers;
    sheet.Ask(SheetRequest{"a", "A", "", "$1"}, [&](SheetAnswer a) { answers.push_back(a); });
    driver.Step(3);
    EXPECT_EQ(answers, std::vector<SheetAnswer>{SheetAnswer::Cancel});
}

TEST(ScriptedSheetTest, AnswersInALaterFrameInScriptOrderOrWhenHeldOnlyWhenTold) {
    Engine::Testing::FrameDriver driver;
    Engine::SceneManager::Register("empty", [] {});
    driver.LoadScene("empty");
    ScriptedPurchaseSheet sheet;
    std::vector<SheetAnswer> answers;
    const auto record = [&](SheetAnswer a) { answers.push_back(a); };
    // One answer is scripted for two asks: the first takes the Cancel, and the second finds the
    // script used up and gets Buy.
    sheet.ScriptAnswer(SheetAnswer::Cancel);
    sheet.Ask(SheetRequest{"a", "A", "", "$1"}, record);
    sheet.Ask(SheetRequest{"b", "B", "", "$2"}, record);
    EXPECT_TRUE(answers.empty());
    driver.Step(2);
    EXPECT_EQ(answers, (std::vector<SheetAnswer>{SheetAnswer::Cancel, SheetAnswer::Buy}));
    ASSERT_EQ(sheet.asked().size(), 2u);
    EXPECT_EQ(sheet.asked()[1].priceText, "$2");

    sheet.Hold(true);
    sheet.Ask(SheetRequest{"c", "C", "", "$3"}, record);
    driver.Step(10);
    EXPECT_EQ(sheet.openAsks(), 1u);
    // The first call closes the one open ask and returns true. The second finds none open and
    // returns false.
    EXPECT_TRUE(sheet.Answer(SheetAnswer::Cancel));
    EXPECT_FALSE(sheet.Answer(SheetAnswer::Cancel));
    // This ask is made while the sheet is still held. Letting go answers it with the default Buy
    // within two frames.
    sheet.Ask(SheetRequest{"d", "D", "", "$4"}, record);
    sheet.Hold(false);
    driver.Step(2);
    EXPECT_EQ(answers, (std::vector<SheetAnswer>{SheetAnswer::Cancel, SheetAnswer::Buy, SheetAnswer::Cancel,
                                                 SheetAnswer::Buy}));
}

}  // namespace purchase_sheet_test
