// The map's offer-wall reward button: its children show exactly while rewards
// are queued (when enabled, when the offer wall asks every live button), and a
// tap moves the queue into processing and opens the claim with their total.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "map/OfferwallRewardButton.h"

namespace offerwall_reward_button_test {

namespace {

struct Button {
    Engine::Testing::FrameDriver driver;
    int32_t queued = 0, inProcess = 0;
    std::vector<int32_t> dialogs;
    Engine::Node* node = nullptr;
    Engine::Node *icon = nullptr, *badge = nullptr;
    OfferwallRewardButton* button = nullptr;

    Button() {
        auto& rules = OfferwallRewardButton::rules();
        rules = {};
        rules.queuedRewards = [this] { return queued; };
        rules.moveRewardsFromQueueToProcess = [this] {
            inProcess += queued * 10;
            queued = 0;
        };
        rules.totalInProcess = [this] { return inProcess; };
        rules.openCompleteDialog = [this](int32_t total) { dialogs.push_back(total); };
        node = Engine::Node::Create("RewardButton");
        icon = Engine::Node::Create("Icon", node);
        badge = Engine::Node::Create("Badge", node);
        button = node->AddComponent<OfferwallRewardButton>();
        driver.Step();
    }
    ~Button() { OfferwallRewardButton::rules() = {}; }
    bool shown() const { return icon->activeSelf() && badge->activeSelf(); }
    bool hidden() const { return !icon->activeSelf() && !badge->activeSelf(); }
};

TEST(OfferwallRewardButtonTest, ItsChildrenShowExactlyWhileRewardsAreQueued) {
    Button b;
    EXPECT_TRUE(b.hidden()) << "shown with an empty queue";
    b.queued = 2;
    OfferwallRewardButton::ActivateAll();
    EXPECT_TRUE(b.shown());
    b.queued = 0;
    b.button->ActivateRewardButton();
    EXPECT_TRUE(b.hidden());
    // Enabled again with rewards waiting: it looks at the queue itself.
    b.node->SetActive(false);
    b.queued = 1;
    b.node->SetActive(true);
    EXPECT_TRUE(b.shown());
}

TEST(OfferwallRewardButtonTest, ATapOpensTheClaimWithTheTotalAndHidesTheButton) {
    Button b;
    b.queued = 3;
    OfferwallRewardButton::ActivateAll();
    b.button->OnPressed();
    EXPECT_EQ(b.dialogs, std::vector<int32_t>{30});
    EXPECT_EQ(b.button->TotalRewardsAmount(), 30);
    EXPECT_TRUE(b.hidden()) << "the queue is empty after the tap";
}

TEST(OfferwallRewardButtonTest, AButtonGoneIsNoLongerAsked) {
    Button b;
    Engine::Node::Destroy(b.node);
    b.driver.Step();
    b.queued = 1;
    OfferwallRewardButton::ActivateAll();  // must not touch the destroyed button
    SUCCEED();
}

}  // namespace

}  // namespace offerwall_reward_button_test
