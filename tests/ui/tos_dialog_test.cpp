// The terms gate: invisible until its condition holds, then the preloader goes
// and the dialog shows; accept and the links.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "ui/TOSDialog.h"

namespace tos_dialog_test {

namespace {

struct TosScene {
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("TOSDialog");
    Engine::Canvas* canvas = node->AddComponent<Engine::Canvas>();
    TOSDialog* dialog = node->AddComponent<TOSDialog>();
    std::vector<std::string> events;
    Engine::Application::UrlOpener previous;

    TosScene() {
        // The hook is static and captures this scene, so the destructor must clear it before the
        // scene goes.
        TOSDialog::SetPreloaderHide([this] { events.push_back("preloader hidden"); });
        // Sends opened addresses to `events` instead of the platform and keeps the opener it
        // replaces, which the destructor puts back.
        previous =
            Engine::Application::SetUrlOpener([this](const std::string& url) { events.push_back(url); });
    }
    ~TosScene() {
        TOSDialog::SetPreloaderHide(nullptr);
        Engine::Application::SetUrlOpener(previous);
    }
};

TEST(TOSDialogTest, StaysInvisibleUntilTheConditionHoldsThenHidesThePreloader) {
    TosScene s;
    bool ready = false;
    // `ready` is captured by reference, so the dialog sees it change between frames without
    // another Setup.
    s.dialog->Setup(nullptr, nullptr, [&] { return ready; });
    EXPECT_FALSE(s.canvas->enabled());
    s.driver.Step(5);
    EXPECT_FALSE(s.canvas->enabled());
    EXPECT_TRUE(s.events.empty());
    ready = true;
    s.driver.Step();
    EXPECT_TRUE(s.canvas->enabled());
    // The list shows that the preloader was hidden once, and the check before it that this did not
    // happen early.
    EXPECT_EQ(s.events, (std::vector<std::string>{"preloader hidden"}));
}

TEST(TOSDialogTest, AcceptRunsTheOpenersActionAndTheLinksOpenTheLegalPages) {
    TosScene s;
    s.dialog->Setup(nullptr, nullptr, [] { return true; });
    // The condition already holds, so Setup may have noted the hidden preloader; the list must
    // contain links alone.
    s.events.clear();
    int accepted = 0;
    s.dialog->onAccept = [&] {
        ++accepted;
        s.dialog->onAccept = nullptr;  // an opener may drop its action while it runs
    };
    s.dialog->HandleAcceptPressed();
    // The first press cleared the action, so the second finds none and does nothing.
    s.dialog->HandleAcceptPressed();
    EXPECT_EQ(accepted, 1);
    s.dialog->HandleTOSLinkPressed();
    s.dialog->HandlePPLinkPressed();
    const std::string root = TOSDialog::kLegalSiteRoot;
    const std::vector<std::string> expected = {root + "/terms-conditions/", root + "/privacy-policy/"};
    // The terms link was pressed first, so its address comes first.
    EXPECT_EQ(s.events, expected);
    // Going back must not be a way around accepting the terms.
    s.dialog->HandleBackButtonPressed();
    EXPECT_FALSE(s.dialog->isClosed());
}

}  // namespace

}  // namespace tos_dialog_test
