// The new-unlock banner: requests play one at a time in request order, and a
// banner with its own message always shows it.

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "map/ItemPresentation.h"

namespace item_presentation_test {

namespace {

// Builds a banner and its controller in code, feeds requests through AddPresentation and reads
// back what a player would see. The tests call HandleAnimationComplete themselves to end a banner,
// so the order of play can be checked without stepping frames. Shown() joins the two texts as
// "locked / unlocked": a request's description lands in the first and its title in the second.
struct Banner {
    Engine::Testing::FrameDriver driver;
    ItemPresentation* banner = nullptr;
    GameItemPresentationController* controller = nullptr;

    explicit Banner(const std::string& message = "") {
        Engine::Node* node = Engine::Node::Create("Banner");
        banner = node->AddComponent<ItemPresentation>();
        banner->_unlockedStateMessage = message;
        banner->lockItemTtext.Set(Engine::Node::Create("Locked", node)->AddComponent<Engine::RichText>());
        banner->unlockItemTtext.Set(Engine::Node::Create("Unlocked", node)->AddComponent<Engine::RichText>());
        controller = Engine::Node::Create("Presentations")->AddComponent<GameItemPresentationController>();
        controller->item.Set(banner);
        // The banner is set before Initialize; the last test shows that a controller left without
        // one logs an error and cannot play its requests.
        controller->Initialize();
    }
    std::string Shown() const {
        return banner->lockItemTtext->text() + " / " + banner->unlockItemTtext->text();
    }
};

TEST(ItemPresentationTest, RequestsPlayInOrderEachAfterThePreviousEnds) {
    Banner b;
    EXPECT_EQ(ItemPresentationController::instance(), b.controller);
    EXPECT_FALSE(b.banner->node()->activeSelf());
    for (const char* title : {"A", "B", "C"})
        ItemPresentationController::instance()->AddPresentation(title, std::string("about ") + title);
    EXPECT_EQ(b.Shown(), "about A / A");
    // A left the queue when it began to play, so three requests leave two waiting.
    EXPECT_EQ(b.controller->queued(), 2u);
    b.banner->HandleAnimationComplete();
    EXPECT_EQ(b.Shown(), "about B / B");
    // The first of these calls ends B and starts C, the second ends C and finds the queue empty.
    b.banner->HandleAnimationComplete();
    b.banner->HandleAnimationComplete();
    EXPECT_FALSE(b.controller->activatePresentation());
    EXPECT_FALSE(b.banner->node()->activeSelf());
    // Both texts are cleared at the end, so just the separator remains.
    EXPECT_EQ(b.Shown(), " / ");
}

TEST(ItemPresentationTest, TheBannersOwnMessageReplacesEveryTitle) {
    Banner b("New!");
    b.controller->AddPresentation("Smithy", "Forges coins");
    // The message takes the title's place; the description still comes from the request.
    EXPECT_EQ(b.Shown(), "Forges coins / New!");
}

TEST(ItemPresentationTest, WithoutABannerRequestsOnlyQueue) {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    auto* controller = Engine::Node::Create("Presentations")->AddComponent<GameItemPresentationController>();
    controller->Initialize();
    controller->AddPresentation("A", "a");
    controller->AddPresentation("B", "b");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "must be set in the editor"));
    // The first request is taken from the queue and counts as playing, and with no banner nothing
    // ends it, so the second stays queued.
    EXPECT_TRUE(controller->activatePresentation());
    EXPECT_EQ(controller->queued(), 1u);
}

}  // namespace

}  // namespace item_presentation_test
