// The terminal's reading of the UI: which dialogs count as on screen, what
// their title, text and buttons are, and that an answer presses the button;
// and the input player's taps reaching a button through the UI's input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/game/DrawnLayout.h"
#include "apps/game/InputScript.h"
#include "apps/game/Terminal.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "story/sharing/ShareButton.h"
#include "ui/ports/DialogBase.h"

namespace dialog_view_test {

namespace {

class PlainDialog final : public DialogBase {};

Engine::Node* Rect(const std::string& name, Engine::Node* parent, Engine::Vector2 size, Engine::Vector2 at) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    node->AddComponent<Engine::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    return node;
}

void Text(Engine::Node* node, const std::string& text) {
    auto* label = node->AddComponent<Engine::RichText>();
    label->SetText(text);
    label->raycastTarget = false;
}

struct Scene {
    Engine::Testing::FrameDriver driver;
    Engine::Node* canvasNode = nullptr;
    Engine::Node* dialog = nullptr;
    Engine::Button* ok = nullptr;
    Engine::Button* later = nullptr;
    int oks = 0, laters = 0;
    std::vector<Engine::Subscription> clicks;

    Scene() {
        canvasNode = Engine::Node::Create("Canvas");
        canvasNode->AddComponent<Engine::RectTransform>();
        canvasNode->AddComponent<Engine::Canvas>();
        canvasNode->AddComponent<Engine::GraphicRaycaster>();
        dialog = Rect("Dialog", canvasNode, {600, 600}, {0, 0});
        dialog->AddComponent<PlainDialog>();
        Text(Rect("Title", dialog, {500, 80}, {0, 200}), "SAVE FOUND");
        Text(Rect("Body", dialog, {500, 200}, {0, 50}), "Keep the cloud save?");
        Rect("Empty", dialog, {10, 10}, {0, 0})->AddComponent<Engine::RichText>();
        ok = AddButton("Ok", "KEEP", {-150, -200});
        later = AddButton("Later", "LATER", {150, -200});
        clicks.push_back(ok->onClick.Subscribe([this] { ++oks; }));
        clicks.push_back(later->onClick.Subscribe([this] { ++laters; }));
        // No screen manager opened it: the terminal looks for it under its root, as for the boot's screen.
        Game::WatchDialogsUnder(canvasNode);
        driver.Step();
    }

    Engine::Button* AddButton(const std::string& name, const std::string& label, Engine::Vector2 at) {
        Engine::Node* node = Rect(name, dialog, {200, 80}, at);
        node->AddComponent<Engine::Image>();
        auto* button = node->AddComponent<Engine::Button>();
        Text(Rect("Label", node, {200, 80}, {0, 0}), label);
        return button;
    }
};

TEST(DialogView, ReadsTitleTextAndButtonsInTheScenesOrder) {
    Scene scene;
    const std::vector<Game::DialogView> views = Game::ReadOpenDialogs();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].title, "SAVE FOUND");
    EXPECT_EQ(views[0].text, "Keep the cloud save?") << "empty texts and button labels are not the text";
    ASSERT_EQ(views[0].buttons.size(), 2u);
    EXPECT_EQ(views[0].buttons[0].label, "KEEP");
    EXPECT_EQ(views[0].buttons[1].label, "LATER");
}

TEST(DialogView, MarkupIsDrawnNotPrinted) {
    Scene scene;
    scene.dialog->FindChild("Body")->GetComponent<Engine::RichText>()->SetText(
        "<#000000FF>Req: Bakery lvl <b>1</b>");
    scene.ok->node()->FindChild("Label")->GetComponent<Engine::RichText>()->SetText("<size=40>KEEP</size>");
    const std::vector<Game::DialogView> views = Game::ReadOpenDialogs();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].text, "Req: Bakery lvl 1");
    EXPECT_EQ(views[0].buttons.at(0).label, "KEEP");
}

TEST(DialogView, OnlyDialogsOnScreenAndButtonsThatTakeTapsCount) {
    Scene scene;
    scene.later->node()->SetActive(false);
    EXPECT_EQ(Game::ReadOpenDialogs().at(0).buttons.size(), 1u) << "a hidden button";
    scene.later->node()->SetActive(true);
    scene.later->SetInteractable(false);
    EXPECT_EQ(Game::ReadOpenDialogs().at(0).buttons.size(), 1u) << "a button that takes no taps";
    scene.canvasNode->GetComponent<Engine::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Game::ReadOpenDialogs().empty()) << "a dialog whose canvas is off is not on screen";
    scene.canvasNode->GetComponent<Engine::Canvas>()->SetEnabled(true);
    scene.dialog->SetActive(false);
    EXPECT_TRUE(Game::ReadOpenDialogs().empty());
}

TEST(DialogView, AnAnswerPressesTheButtonItNames) {
    struct Case {
        const char* line;
        int oks, laters;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"", 1, 0, true},       {"1", 1, 0, true},  {"2", 0, 1, true},  {"later", 0, 1, true},
        {" KEEP ", 1, 0, true}, {"3", 0, 0, false}, {"0", 0, 0, false}, {"nope", 0, 0, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        const Game::DialogView view = Game::ReadOpenDialogs().at(0);
        EXPECT_EQ(Game::Console::Answer(view, c.line), c.taken) << '"' << c.line << '"';
        EXPECT_EQ(scene.oks, c.oks) << '"' << c.line << '"';
        EXPECT_EQ(scene.laters, c.laters) << '"' << c.line << '"';
    }
}

TEST(DialogView, AShareButtonComesLastSoTheOthersKeepTheirNumbersAndTheDefault) {
    Scene scene;
    // A picture-only share button first in the scene's order, as a reveal dialog's corner has it.
    Engine::Node* corner = Rect("Share", scene.dialog, {80, 80}, {-250, 250});
    corner->SetSiblingIndex(0);
    corner->AddComponent<Engine::Image>();
    auto* share = corner->AddComponent<Engine::Button>();
    corner->AddComponent<ShareButton>();
    int shares = 0;
    scene.clicks.push_back(share->onClick.Subscribe([&shares] { ++shares; }));

    const Game::DialogView view = Game::ReadOpenDialogs().at(0);
    ASSERT_EQ(view.buttons.size(), 3u);
    EXPECT_EQ(view.buttons[0].label, "KEEP");
    EXPECT_EQ(view.buttons[1].label, "LATER");
    EXPECT_EQ(view.buttons[2].label, "share");
    EXPECT_TRUE(Game::Console::Answer(view, ""));
    EXPECT_EQ(scene.oks, 1) << "the empty line still answers the first of the others";
    EXPECT_TRUE(Game::Console::Answer(view, "3"));
    EXPECT_TRUE(Game::Console::Answer(view, "share"));
    EXPECT_EQ(shares, 2);
    EXPECT_EQ(scene.laters, 0);

    // Alone (the others not shown yet), it is no answer to wait for.
    scene.ok->node()->SetActive(false);
    scene.later->node()->SetActive(false);
    const Game::DialogView alone = Game::ReadOpenDialogs().at(0);
    ASSERT_EQ(alone.buttons.size(), 1u);
    EXPECT_EQ(alone.answerable(), 0u);
    EXPECT_FALSE(Game::Console::Answer(alone, "")) << "the empty line never shares";
    EXPECT_EQ(shares, 2);
}

// A button with no text of its own (a full-screen tap area, first in the
// scene's order as a reveal's is) is a tap on the screen: labelled "tap", it
// comes after the labelled ones and before the share, so the empty line
// still takes the first labelled one.
TEST(DialogView, AButtonWithoutTextIsATapAfterTheLabelledOnes) {
    Scene scene;
    Engine::Node* area = Rect("TapArea", scene.dialog, {600, 600}, {0, 0});
    area->SetSiblingIndex(0);
    area->AddComponent<Engine::Image>();
    auto* tap = area->AddComponent<Engine::Button>();
    int taps = 0;
    scene.clicks.push_back(tap->onClick.Subscribe([&taps] { ++taps; }));
    Engine::Node* corner = Rect("Share", scene.dialog, {80, 80}, {-250, 250});
    corner->AddComponent<Engine::Image>();
    corner->AddComponent<Engine::Button>();
    corner->AddComponent<ShareButton>();

    const Game::DialogView view = Game::ReadOpenDialogs().at(0);
    ASSERT_EQ(view.buttons.size(), 4u);
    EXPECT_EQ(view.buttons[0].label, "KEEP");
    EXPECT_EQ(view.buttons[1].label, "LATER");
    EXPECT_EQ(view.buttons[2].label, "tap");
    EXPECT_EQ(view.buttons[3].label, "share");
    EXPECT_EQ(view.answerable(), 3u) << "a tap area answers, a share does not";
    EXPECT_TRUE(Game::Console::Answer(view, ""));
    EXPECT_EQ(scene.oks, 1);
    EXPECT_TRUE(Game::Console::Answer(view, "tap"));
    EXPECT_EQ(taps, 1);
    // Alone, the tap area is the answer.
    scene.ok->node()->SetActive(false);
    scene.later->node()->SetActive(false);
    const Game::DialogView alone = Game::ReadOpenDialogs().at(0);
    EXPECT_TRUE(Game::Console::Answer(alone, ""));
    EXPECT_EQ(taps, 2);
}

// What a tap can reach on the drawn frame: a button at its drawn middle,
// with its drawn text, in the 720 x 1280 screen's points (origin top-left);
// one that draws nothing itself counts where something is drawn under it; a
// button under something drawn above it that takes the tap is not there; one
// that takes no tap now is greyed.
TEST(DrawnLayout, ListsTheButtonsATapReachesAtTheirDrawnMiddles) {
    Scene scene;
    // The dialog's middle is the canvas's: its two buttons 200 below, 150 to each side.
    const Engine::Rect screen = Engine::RectTransform::Of(scene.canvasNode)->WorldBounds();
    const float midX = screen.center().x, midY = screen.center().y;
    // A clear button over a drawn ring; a button under a drawn cover; a greyed one.
    Engine::Node* ring = Rect("Ring", scene.dialog, {100, 100}, {0, -60});
    ring->AddComponent<Engine::Image>()->raycastTarget = false;
    Engine::Node* clear = Rect("Collect", scene.dialog, {100, 100}, {0, -60});
    clear->AddComponent<Engine::Image>()->color = {1, 1, 1, 0};
    clear->AddComponent<Engine::Button>();
    Engine::Node* hidden = Rect("Hidden", scene.dialog, {80, 40}, {200, 120});
    hidden->AddComponent<Engine::Image>();
    hidden->AddComponent<Engine::Button>();
    Rect("Cover", scene.dialog, {120, 80}, {200, 120})->AddComponent<Engine::Image>();
    scene.later->SetInteractable(false);
    scene.driver.Step();

    const std::vector<Game::DrawnButton> buttons = Game::DrawnButtons();
    const auto find = [&buttons](const std::string& label) -> const Game::DrawnButton* {
        for (const Game::DrawnButton& button : buttons)
            if (button.label == label)
                return &button;
        return nullptr;
    };
    ASSERT_EQ(buttons.size(), 3u);
    const Game::DrawnButton* keep = find("KEEP");
    ASSERT_NE(keep, nullptr);
    EXPECT_NEAR(keep->x, midX - 150, 1);
    EXPECT_NEAR(keep->y, float(1280) - (midY - 200), 1) << "screen points, y down";
    EXPECT_NEAR(keep->width, 200, 1);
    EXPECT_FALSE(keep->greyed);
    const Game::DrawnButton* later = find("LATER");
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->greyed);
    const Game::DrawnButton* collect = find("");
    ASSERT_NE(collect, nullptr) << "the clear button over the drawn ring";
    EXPECT_NEAR(collect->x, midX, 1);
    EXPECT_NEAR(collect->y, float(1280) - (midY - 60), 1);
    EXPECT_EQ(find("Hidden"), nullptr);

    const std::string text = Game::LayoutText();
    EXPECT_NE(text.find("[Layout] button "), std::string::npos) << text;
    EXPECT_NE(text.find(" KEEP\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" LATER (greyed)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" (picture)\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("[Layout] end\n"), text.size() - std::string("[Layout] end\n").size()) << text;
}

TEST(DialogView, APressOnADialogThatIsGoneDoesNothing) {
    Scene scene;
    const Game::DialogView view = Game::ReadOpenDialogs().at(0);
    Engine::Node::Destroy(scene.dialog);
    scene.driver.Step();
    EXPECT_TRUE(Game::Console::Answer(view, ""));
    EXPECT_EQ(scene.oks, 0);
}

TEST(InputPlayer, TapsDragsAndNamedNodesReachTheUi) {
    Scene scene;
    Engine::Node* node = Engine::Node::Create("Player");
    auto* player = node->AddComponent<Game::InputPlayer>();
    std::string failed;
    player->onFailed = [&](const std::string& why) { failed = why; };
    std::vector<Game::InputCommand> script;
    std::string error;
    // The Later button's centre, as a screenshot has it (the canvas's centre is the screen's).
    Engine::Vector2 later;
    ASSERT_TRUE(Game::InputPlayer::FindNodeCentre("Later", later));
    const float screenX = later.x, screenY = 1280 - later.y;
    const std::string text = "tap-node Ok\nwait 0.5\ntap " + std::to_string(screenX) + " " +
                             std::to_string(screenY) + "\nwait 0.1\ntap-node Missing\ntap-node Ok\n";
    ASSERT_TRUE(Game::ParseInputScript(text, "s", script, &error)) << error;
    player->Play(std::move(script));
    scene.driver.Step(5);
    EXPECT_EQ(scene.oks, 1);
    EXPECT_EQ(scene.laters, 0) << "the wait holds the next tap";
    scene.driver.Step(60);
    EXPECT_EQ(scene.laters, 1);
    EXPECT_TRUE(failed.empty()) << "a missing node is waited for: " << failed;
    scene.driver.Step(int(Game::kTapNodeWaitSeconds * 60) + 2);
    EXPECT_EQ(failed.rfind("line 5: ", 0), 0u) << failed;
    EXPECT_EQ(scene.oks, 1) << "a failed script plays nothing after";
    EXPECT_TRUE(player->finished());
}

TEST(InputPlayer, ATapNodeWaitsForItsNodeToComeUp) {
    Scene scene;
    scene.ok->node()->SetActive(false);
    auto* player = Engine::Node::Create("Player")->AddComponent<Game::InputPlayer>();
    std::string failed;
    player->onFailed = [&](const std::string& why) { failed = why; };
    std::vector<Game::InputCommand> script;
    ASSERT_TRUE(Game::ParseInputScript("tap-node Ok\n", "s", script, nullptr));
    player->Play(std::move(script));
    scene.driver.Step(120);
    EXPECT_EQ(scene.oks, 0);
    scene.ok->node()->SetActive(true);
    scene.driver.Step(5);
    EXPECT_EQ(scene.oks, 1);
    EXPECT_TRUE(failed.empty()) << failed;
    EXPECT_TRUE(player->finished());
}

}  // namespace

}  // namespace dialog_view_test
