// Where the terminal finds the dialogs on screen: the screen manager's open
// dialogs in the order they opened, and the dialogs under the roots it was
// told to watch (the boot's own screen); nothing else of the scene.

#include <gtest/gtest.h>

#include <vector>

#include "apps/game/Terminal.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "tests/ui/ScreenTesting.h"

namespace open_dialogs_test {

namespace {

// Reduces the views to their identity pointers, so one EXPECT_EQ against a list of dialog
// addresses checks membership, order and duplicates together.
std::vector<const void*> Identities(const std::vector<Game::DialogView>& views) {
    std::vector<const void*> out;
    for (const Game::DialogView& view : views)
        out.push_back(view.identity);
    return out;
}

TEST(OpenDialogs, TheScreenManagersDialogsAreReadInTheOrderTheyOpened) {
    ScreenTest::Scene scene;
    DialogBase* first = scene.Open("First");
    DialogBase* second = scene.Open("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{first, second}));

    // The list is read only after a step has followed Close, so what a read between the two would
    // return is left open.
    first->Close();
    scene.driver.Step();
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{second}));

    // Open, but not on screen: its canvas is off.
    scene.canvas->GetComponent<Engine::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Game::ReadOpenDialogs().empty());
    // Switched back on so that the empty list below comes from second's closing and not from the
    // hidden canvas.
    scene.canvas->GetComponent<Engine::Canvas>()->SetEnabled(true);
    second->Close();
    scene.driver.Step();
    EXPECT_TRUE(Game::ReadOpenDialogs().empty());
}

TEST(OpenDialogs, ADialogNoManagerOpenedCountsOnlyUnderAWatchedRoot) {
    ScreenTest::Scene scene;
    DialogBase* managed = scene.Open("First");
    ASSERT_NE(managed, nullptr);
    // Boot has its own canvas, and Terms gets its dialog through AddComponent instead of
    // scene.Open.
    Engine::Node* boot = Engine::Node::Create("Boot");
    boot->AddComponent<Engine::RectTransform>();
    boot->AddComponent<Engine::Canvas>();
    Engine::Node* termsNode = Engine::Node::Create("Terms", boot);
    termsNode->AddComponent<Engine::RectTransform>();
    auto* terms = termsNode->AddComponent<ScreenTest::PlainDialog>();
    scene.driver.Step();
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{managed}))
        << "the scene is not searched";

    // Watching one root twice must not double its dialogs: {terms, managed} is expected, not
    // {terms, terms, managed}.
    Game::WatchDialogsUnder(boot);
    Game::WatchDialogsUnder(boot);
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{terms, managed}))
        << "the boot's dialogs first, each once";
    termsNode->SetActive(false);
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{managed}));
    // Active again before the canvas goes off, so each way of hiding terms is tested alone.
    termsNode->SetActive(true);
    boot->GetComponent<Engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{managed}));

    // Nothing stops the watch on boot first, so the read below runs after a watched root was
    // destroyed.
    Engine::Node::Destroy(boot);
    scene.driver.Step();
    EXPECT_EQ(Identities(Game::ReadOpenDialogs()), (std::vector<const void*>{managed}));
}

}  // namespace

}  // namespace open_dialogs_test
