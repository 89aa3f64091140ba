/*
 * Taps the buy button of a map business panel and follows the new-business reveal that comes after
 * it, checking when the HUD goes away and when it returns. The panel's dialog request reaches a
 * screen manager double, which hands over a dialog within the same call; that dialog keeps the
 * callback, and the test decides when to run it. The fixture holds the HUD, the dialog and the
 * double, and builds the panel last. A parameterised suite then keeps the callback from running in
 * several ways and expects the presentation to end regardless.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/ports/NewBusinessDialog.h"
#include "tests/map/MapPanelFixture.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/ScreenManager.h"

namespace business_panel_sequences_test {

namespace {

using Testing::MapPanelFixture;

// The reveal dialog: keeps the business and the dismiss callback for the test.
class RevealDialog final : public Engine::Component, public NewBusinessDialog {
public:
    void Setup(std::shared_ptr<Business> shown, std::function<void()> onAnimationComplete) override {
        business = std::move(shown);
        dismiss = std::move(onAnimationComplete);
    }
    std::shared_ptr<Business> business;
    std::function<void()> dismiss;
};

// A dialog of some other kind under the reveal's key.
class OtherDialog final : public Engine::Component {};

// Opens every dialog at once with the component the test chose.
class OpeningScreens final : public ScreenManager {
public:
    // Registers itself as the global instance for as long as the fixture lives, which is how the
    // panel's requests end up here; the deleted copies keep a second object from clearing the
    // registration.
    OpeningScreens() { SetInstance(this); }
    ~OpeningScreens() override { SetInstance(nullptr); }
    OpeningScreens(const OpeningScreens&) = delete;
    OpeningScreens& operator=(const OpeningScreens&) = delete;

    struct Request {
        std::string lookupKey;
        bool showOverlay;
        bool fullScreen;
        int layer;
    };
    void ShowDialogAsync(const std::string& lookupKey, bool showOverlay, bool fullScreen, DialogReady onReady,
                         int layer) override {
        requests.push_back({lookupKey, showOverlay, fullScreen, layer});
        // The callback runs before ShowDialogAsync returns, so the caller must cope with a dialog
        // that is ready at once.
        if (onReady && !failRequests)
            onReady(dialog);
    }
    std::vector<Request> requests;
    Engine::Component* dialog = nullptr;
    // Requests fail as an unknown key does: nothing is called back.
    bool failRequests = false;
};

class BusinessPanelSequencesTest : public MapPanelFixture {
protected:
    void SetUp() override {
        MapPanelFixture::SetUp();
        Engine::Node* hudNode = Engine::Node::Create("Hud");
        hud = hudNode->AddComponent<HudManager>();
        top = Engine::Node::Create("Top", hudNode)->AddComponent<Engine::CanvasGroup>();
        bottom = Engine::Node::Create("Bottom", hudNode)->AddComponent<Engine::CanvasGroup>();
        hud->topHudCanvasGroup.Set(top);
        hud->bottomHudCanvasGroup.Set(bottom);
        Engine::Node* dialogs = Engine::Node::Create("Dialogs");
        reveal = dialogs->AddComponent<RevealDialog>();
        screens.dialog = reveal.Get();
        user.SetCash(250);
        SetUpPanel();
    }
    void TearDown() override {
        // DialogClosedWithoutCallback destroys this node in the middle of the test; the reference
        // is then empty and there is nothing left to destroy.
        if (reveal)
            Engine::Node::Destroy(reveal->node());
        Engine::Node::Destroy(hud->node());
        MapPanelFixture::TearDown();
    }

    // Buys through input rather than by calling the panel, and runs one frame before checking that
    // the business is built. A failed ASSERT in here leaves only this helper, not the test that
    // called it.
    void Buy() {
        ASSERT_TRUE(input.Tap(panel->buyButton->node()));
        driver.Step();
        ASSERT_TRUE(business->isBuilt());
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            driver.Step();
    }
    // Both groups must have reached exactly 1, so a HUD in mid-fade is neither shown nor hidden.
    bool HudShown() const { return top->alpha == 1.0f && bottom->alpha == 1.0f; }
    bool HudHidden() const { return top->alpha == 0.0f && bottom->alpha == 0.0f; }

    OpeningScreens screens;
    HudManager* hud = nullptr;
    Engine::CanvasGroup* top = nullptr;
    Engine::CanvasGroup* bottom = nullptr;
    Engine::Ref<RevealDialog> reveal;
};

TEST_F(BusinessPanelSequencesTest, BuyingHidesTheHudUntilShortlyAfterTheRevealIsDismissed) {
    Buy();
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "NewBusinessDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    EXPECT_EQ(screens.requests[0].layer, -1);
    EXPECT_EQ(reveal->business, business);
    EXPECT_EQ(host.mapHud, std::vector<bool>{false});
    EXPECT_TRUE(HudHidden());
    // A business without an unlock scene holds nothing after the dialog.
    EXPECT_FALSE(panel->inNewBusinessPlotPoint());

    // The reveal stays up as long as the player looks at it.
    Steps(20);
    EXPECT_TRUE(panel->inNewBusinessPresentation());
    EXPECT_TRUE(HudHidden());

    reveal->dismiss();
    EXPECT_FALSE(panel->inNewBusinessPresentation());
    // After two frames the HUD is still hidden and after five it is back, which brackets the short
    // delay between the dismissal and the HUD's return.
    Steps(2);
    EXPECT_TRUE(HudHidden());
    EXPECT_EQ(host.mapHud, std::vector<bool>{false});
    Steps(3);
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(top->interactable && bottom->interactable);
    EXPECT_EQ(host.mapHud, (std::vector<bool>{false, true}));
    EXPECT_TRUE(story.unlockScenes.empty());
}

// Whatever keeps the reveal from calling back must not leave the panel in its
// presentation for good: the map's build sequence waits for it to end.
enum class BrokenReveal {
    NoScreenManager,
    DialogOfAnotherKind,
    DialogClosedWithoutCallback,
    DialogNeverOpens,
    DialogNotListed
};

class BrokenRevealTest : public BusinessPanelSequencesTest,
                         public ::testing::WithParamInterface<BrokenReveal> {};

TEST_P(BrokenRevealTest, TheRevealEndsAndTheHudComesBack) {
    Engine::Testing::LogCapture log;
    // Created for all cases, though just two put a component on it, so that the Destroy at the end
    // needs no condition.
    Engine::Node* other = Engine::Node::Create("Other");
    switch (GetParam()) {
        case BrokenReveal::NoScreenManager:
            ScreenManager::SetInstance(nullptr);
            break;
        case BrokenReveal::DialogOfAnotherKind:
            screens.dialog = other->AddComponent<OtherDialog>();
            break;
        case BrokenReveal::DialogClosedWithoutCallback:
            break;
        case BrokenReveal::DialogNeverOpens:
            screens.failRequests = true;
            break;
        case BrokenReveal::DialogNotListed: {
            auto* game = other->AddComponent<GameScreenManager>();
            game->dialogReferences = [](const std::string&) { return nullptr; };
            break;
        }
    }
    Buy();
    // With one frame in Buy(), the presentation must outlast 51 frames and be over by frame 117,
    // the 6 frames below included; the wait for a dialog ends between those bounds.
    if (GetParam() == BrokenReveal::DialogNeverOpens) {
        // A slow load is waited for; one that never comes is given up.
        Steps(50);
        EXPECT_TRUE(panel->inNewBusinessPresentation());
        Steps(60);
    }
    if (GetParam() == BrokenReveal::DialogClosedWithoutCallback) {
        Steps(3);
        EXPECT_TRUE(panel->inNewBusinessPresentation());
        Engine::Node::Destroy(reveal->node());
        driver.Step();
    }
    // Leaves room for the delay that separates the end of the presentation from the HUD's return.
    Steps(6);
    EXPECT_FALSE(panel->inNewBusinessPresentation());
    EXPECT_FALSE(panel->inNewBusinessPlotPoint());
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(host.mapHud, (std::vector<bool>{false, true}));
    // Ending quietly is not enough: whatever broke the reveal must also leave a log entry.
    EXPECT_FALSE(log.entries().empty());
    Engine::Node::Destroy(other);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenRevealTest,
                         ::testing::Values(BrokenReveal::NoScreenManager, BrokenReveal::DialogOfAnotherKind,
                                           BrokenReveal::DialogClosedWithoutCallback,
                                           BrokenReveal::DialogNeverOpens, BrokenReveal::DialogNotListed),
                         [](const ::testing::TestParamInfo<BrokenReveal>& info) {
                             // These strings become part of the test names, so they must be unique
                             // and made of letters, digits or underscores. The last enumerator
                             // breaks out to the return below, which gives the lambda a value on
                             // every path.
                             switch (info.param) {
                                 case BrokenReveal::NoScreenManager:
                                     return std::string("NoScreenManager");
                                 case BrokenReveal::DialogOfAnotherKind:
                                     return std::string("DialogOfAnotherKind");
                                 case BrokenReveal::DialogClosedWithoutCallback:
                                     return std::string("DialogClosedWithoutCallback");
                                 case BrokenReveal::DialogNeverOpens:
                                     return std::string("DialogNeverOpens");
                                 case BrokenReveal::DialogNotListed:
                                     break;
                             }
                             return std::string("DialogNotListed");
                         });

// The dialog keeps the panel's callback after the panel's node is destroyed. Running it then must
// not reach the panel, and the HUD stays hidden since the panel that would have brought it back is
// gone.
TEST_F(BusinessPanelSequencesTest, ARevealDismissedAfterThePanelIsGoneTouchesNothing) {
    Buy();
    Engine::Node::Destroy(panel->node());
    driver.Step();
    reveal->dismiss();
    Steps(5);
    EXPECT_TRUE(HudHidden());
}

}  // namespace

}  // namespace business_panel_sequences_test
