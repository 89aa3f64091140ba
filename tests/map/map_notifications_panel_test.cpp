/*
 * Checks how the panel turns a set of registered map items into an up and a down arrow. Each test
 * places items by height and registers them; the panel picks the nearest one beyond each edge of
 * the view, shows the matching arrow, and on a press asks its host to scroll there. The arrows are
 * worked out again when items are added or removed, when the host reports scrolling, and on
 * Refresh. An item that merely moves or is destroyed therefore leaves them stale until one of
 * these happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "map/MapNotificationsPanel.h"
#include "support/FakeMapPanelHost.h"

namespace map_notifications_panel_test {

namespace {

// A 1080 x 1920 screen; the arrows panel spans it, so y from 0 to 1920 is in view.
class MapNotificationsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device, the canvas and the arrows node all share one size, so canvas units equal
        // screen units and the heights in the tests can be read directly.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        root = Engine::Node::Create("Canvas");
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        root->AddComponent<Engine::Canvas>();
        Engine::Node* node = Engine::Node::Create("Arrows", root);
        node->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        up = Engine::Node::Create("Up", node);
        down = Engine::Node::Create("Down", node);
        panel = node->AddComponent<MapNotificationsPanel>();
        panel->upArrow.Set(up);
        panel->downArrow.Set(down);
        // Arrows and host are set before the first frame step, so the panel has them when it
        // starts running.
        panel->SetMapScreen(&host);
        driver.Step();
    }
    // An item whose centre is `y` above the middle of the screen.
    Engine::Node* ItemAt(float y) {
        Engine::Node* item = Engine::Node::Create("Item" + std::to_string(items.size()), root);
        item->AddComponent<Engine::RectTransform>();
        // Measured from the centre of the canvas: y = 0 is 960 on the screen, and the view reaches
        // from -960 to 960.
        Engine::GetTransform(item)->localPosition = {0, y, 0};
        items.push_back(item);
        return item;
    }
    // The item is both the key it is registered under and the place to scroll to.
    void Add(Engine::Node* item) { panel->AddNotification(item, item, nullptr); }

    Engine::Testing::FrameDriver driver;
    Testing::FakeMapPanelHost host;
    Engine::Node* root = nullptr;
    Engine::Node* up = nullptr;
    Engine::Node* down = nullptr;
    MapNotificationsPanel* panel = nullptr;
    std::vector<Engine::Node*> items;
};

TEST_F(MapNotificationsPanelTest, ArrowsPointAtTheNearestItemsOutsideTheView) {
    // In the fourth case 2000 and 1200 lie above 960, and 1200 at index 1 is nearer; -3000 and
    // -1000 lie below -960, and -1000 at index 3 is nearer. An item exactly on an edge counts as
    // in view.
    struct Case {
        std::vector<float> ys;
        bool up;
        bool down;
        int nearestAbove;  // index into ys, -1 for none
        int nearestBelow;
    } cases[] = {
        {{}, false, false, -1, -1},
        {{0, 500}, false, false, -1, -1},
        {{960, -960}, false, false, -1, -1},  // exactly on the edges
        {{2000, 1200, -3000, -1000}, true, true, 1, 3},
        {{1500, 1500}, true, false, 0, -1},  // a tie keeps the earlier
    };
    for (const Case& c : cases) {
        // The cases share one panel. Nodes from earlier cases stay on the canvas, but once
        // unregistered they no longer count.
        panel->RemoveAllNotifications();
        std::vector<Engine::Node*> made;
        for (float y : c.ys) {
            made.push_back(ItemAt(y));
            Add(made.back());
        }
        EXPECT_EQ(up->activeSelf(), c.up) << c.ys.size();
        EXPECT_EQ(down->activeSelf(), c.down) << c.ys.size();
        EXPECT_EQ(panel->closestAbove() ? panel->closestAbove()->scrollTo.Get() : nullptr,
                  c.nearestAbove < 0 ? nullptr : made[size_t(c.nearestAbove)]);
        EXPECT_EQ(panel->closestBelow() ? panel->closestBelow()->scrollTo.Get() : nullptr,
                  c.nearestBelow < 0 ? nullptr : made[size_t(c.nearestBelow)]);
    }
}

TEST_F(MapNotificationsPanelTest, TappingAnArrowScrollsToTheNearestItemThatWay) {
    // Registered before the nearer item, so picking the first one added would scroll to the wrong
    // place.
    Engine::Node* far = ItemAt(3000);
    Engine::Node* near = ItemAt(1100);
    Engine::Node* below = ItemAt(-2000);
    for (Engine::Node* item : {far, near, below})
        Add(item);
    panel->HandlePressUpArrow();
    panel->HandlePressDownArrow();
    EXPECT_EQ(host.scrolledTo, (std::vector<Engine::Node*>{near, below}));
    // Scrolling moves the items; the map's scroll event refreshes the arrows.
    for (Engine::Node* item : items)
        Engine::GetTransform(item)->localPosition.y -= 2500;
    // Moved down by 2500, the items stand at 500, -1400 and -4500: one in view and two below, so
    // only the down arrow remains.
    host.scrolled.Invoke();
    EXPECT_FALSE(up->activeSelf());
    EXPECT_TRUE(down->activeSelf());
}

TEST_F(MapNotificationsPanelTest, HiddenArrowsComeBackAsTheLastRefreshFoundThem) {
    Add(ItemAt(2500));
    panel->ShowArrows(false);
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    // Nothing is registered or moved in between, so the up arrow comes back from the item at 2500
    // found earlier.
    panel->ShowArrows(true);
    EXPECT_TRUE(up->activeSelf());
}

TEST_F(MapNotificationsPanelTest, AnItemThatIsGoneIsDroppedAtTheNextRefresh) {
    Engine::Node* item = ItemAt(2500);
    Add(item);
    Engine::Node::Destroy(item);
    // Lets the destruction finish. From here on `item` is used purely as a key to look up.
    driver.Step();
    panel->Refresh();
    EXPECT_FALSE(panel->IsNotificationRegistered(item));
    EXPECT_FALSE(up->activeSelf());
    // With nothing above, a press asks for no scrolling.
    panel->HandlePressUpArrow();
    EXPECT_TRUE(host.scrolledTo.empty());
}

TEST_F(MapNotificationsPanelTest, AKeyAddedTwiceOrRemovedUnregisteredLeavesTheRegistryAsItWas) {
    Engine::Testing::LogCapture log;
    Engine::Node* item = ItemAt(2500);
    Add(item);
    Add(item);
    EXPECT_EQ(panel->notificationCount(), 1u);
    // `root` was never registered, so it stands for an unknown key.
    panel->RemoveNotification(root);
    EXPECT_EQ(panel->notificationCount(), 1u);
    panel->RemoveNotification(item);
    EXPECT_EQ(panel->notificationCount(), 0u);
    EXPECT_FALSE(up->activeSelf());
    // One entry for the second Add and one for removing the unknown key; the valid calls log
    // nothing.
    EXPECT_EQ(log.entries().size(), 2u);
}

}  // namespace

}  // namespace map_notifications_panel_test
