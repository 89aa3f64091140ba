/*
 * Drives one subscription repeater slot through its states on a hand-built node tree and checks
 * what it shows and which dialog its taps ask for. The fixture points the slot's static hooks at
 * its own flag and fake player, and gathers the dialog requests from the click event in a list. A
 * test changes the player or the flag, then calls Setup or fires the character-added event, and
 * reads the slot and the list. Hooks, event and error flag are shared by the whole process, so
 * SetUp and TearDown must stay in step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/records/CharacterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "map/MapSubscriptionRepeaterSlot.h"
#include "map/RepeaterTimer.h"
#include "store/ports/SubscriptionEvents.h"
#include "support/FakeLootService.h"
#include "support/FakeScreens.h"
#include "support/RunningMapServices.h"
#include "tests/economy/RepeaterFixture.h"

namespace map_subscription_slot_test {

namespace {

using State = MapSubscriptionRepeaterSlot::SubscriptionRepeaterStates;
using Moorfield::Subscriptions::Scripts::SubscriptionDialogStructure;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;

// The subscription repeater's slot with the controls of the shipped blueprint.
class MapSubscriptionSlotTest : public Testing::RepeaterFixture {
protected:
    void SetUp() override {
        RepeaterFixture::SetUp();
        repeaterData = MakeData(3600, {1.0f}, "Data/Characters/Magpie.asset");
        // Low enough for the slot to show by default; the first test raises it to 3 to get the
        // state before the unlock.
        repeaterData->_unlockSeason = 1;
        MapRepeaterCharacterSlot::rules() = {};
        MapSubscriptionRepeaterSlot::hooks() = {};
        MapSubscriptionRepeaterSlot::hooks().featureEnabled = [this] { return featureOn; };
        // One fake player answers for content, season and collection, so a change made to it is
        // seen through all three hooks.
        MapSubscriptionRepeaterSlot::hooks().content = [this]() -> ContentMode* { return &player; };
        MapSubscriptionRepeaterSlot::hooks().season = [this]() -> SeasonProgress* { return &player; };
        MapSubscriptionRepeaterSlot::hooks().collection = [this]() -> PlayerCollection* { return &player; };
        root = Engine::Node::Create("magpie");
        slot = root->AddComponent<MapSubscriptionRepeaterSlot>();
        Engine::Node* container = Engine::Node::Create("Figure", root);
        slot->characterContainer.Set(container);
        Engine::Node::Create("Magpie", container)->AddComponent<Engine::Image>();
        slot->characterImage.Set(Engine::Node::Create("Silhouette", root)->AddComponent<Engine::Image>());
        Engine::Node* timerNode = Engine::Node::Create("TimerContainer", root);
        slot->_repeaterTimerContainer.Set(timerNode->AddComponent<Engine::RectTransform>());
        slot->_repeaterTimer.Set(Engine::Node::Create("Timer", timerNode)->AddComponent<RepeaterTimer>());
        slot->_repeaterCollectButton.Set(Button("Collect"));
        slot->_repeaterInfoButtonTopAreaTap.Set(Button("TapTop"));
        slot->_repeaterInfoButtonBottomAreaTap.Set(Button("TapBottom"));
        slot->_repeaterNotificationIcon.Set(
            Engine::Node::Create("Arrow", root)->AddComponent<Engine::Image>());
        slot->infoSign.Set(Engine::Node::Create("InfoSign", root)->AddComponent<Engine::Image>());
        slot->_repeaterCollectBubble.Set(Engine::Node::Create("Bubble", root));
        clicked = SubscriptionEvents::onMapSubscriptionClicked.Subscribe(
            [this](const std::shared_ptr<RepeaterData>& data, SubscriptionDialogStructure structure) {
                // Each request must carry the very record the slot was set up with; the structures
                // are then kept in the order they were asked for.
                EXPECT_EQ(data, repeaterData);
                asked.push_back(structure);
            });
        RepeaterUtilities::showCollectFromRepeaterErrors = false;
    }
    void TearDown() override {
        // Replacing the handle ends the subscription, whose lambda points at this fixture.
        clicked = Engine::Subscription();
        // The node goes and a frame runs while the hooks are still in place, so anything the slot
        // asks for on its way out finds them answering.
        Engine::Node::Destroy(root);
        driver.Step();
        MapSubscriptionRepeaterSlot::hooks() = {};
        // This static flag goes back on for the tests of other fixtures that run afterwards.
        RepeaterUtilities::showCollectFromRepeaterErrors = true;
        RepeaterFixture::TearDown();
    }
    Engine::Button* Button(const std::string& name) {
        return Engine::Node::Create(name, root)->AddComponent<Engine::Button>();
    }
    // Fires the button's own event, so it works only if the slot has connected its handler; the
    // debounce test calls the handler directly.
    void TapFigure() { slot->_repeaterInfoButtonBottomAreaTap->onClick.Invoke(); }
    bool TimerShown() const { return slot->_repeaterTimerContainer->node()->activeSelf(); }
    // Either switch hides the sign, the node's active flag or the image's enabled flag, so both
    // have to be on.
    bool SignShown() const { return slot->infoSign->node()->activeSelf() && slot->infoSign->enabled(); }

    std::shared_ptr<RepeaterData> repeaterData;
    Engine::Node* root = nullptr;
    MapSubscriptionRepeaterSlot* slot = nullptr;
    bool featureOn = true;
    Engine::Subscription clicked;
    std::vector<SubscriptionDialogStructure> asked;
};

}  // namespace

TEST_F(MapSubscriptionSlotTest, TheSlotsThreeStatesAndWhatItsTapsAskFor) {
    // Before its unlock season: nothing of the character shows.
    repeaterData->_unlockSeason = 3;
    slot->Setup(repeaterData, false);
    EXPECT_EQ(slot->subscriptionRepeaterState(), State::RequirementsNotMetToDisplay);
    EXPECT_FALSE(slot->characterContainer->activeSelf());
    EXPECT_FALSE(TimerShown());
    slot->Cleanup();

    // Not subscribed: the character with its info sign; a tap asks for the purchase form.
    repeaterData->_unlockSeason = 1;
    slot->Setup(repeaterData, false);
    EXPECT_EQ(slot->subscriptionRepeaterState(), State::Deactivated);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(SignShown());
    EXPECT_FALSE(TimerShown());
    EXPECT_FALSE(slot->_repeaterCollectBubble->activeSelf());
    EXPECT_FALSE(slot->_repeaterNotificationIcon->enabled());
    TapFigure();
    EXPECT_EQ(asked, std::vector<SubscriptionDialogStructure>{SubscriptionDialogStructure::Purchase});

    // Subscribed: the repeater runs with its timer; a tap asks for the info form.
    player.Unlock(*repeaterData);
    Own(repeaterData);
    // Setup is not called again: once the player owns the record, this event takes the slot from
    // Deactivated to Activated.
    player.onCharacterAdded().Invoke();
    EXPECT_EQ(slot->subscriptionRepeaterState(), State::Activated);
    EXPECT_FALSE(SignShown());
    EXPECT_TRUE(TimerShown());
    EXPECT_TRUE(slot->_repeaterCollectBubble->activeSelf());
    // The purchase request from the earlier tap is still in the list and would spoil the
    // comparison below.
    asked.clear();
    TapFigure();
    EXPECT_EQ(asked, std::vector<SubscriptionDialogStructure>{SubscriptionDialogStructure::Info});
}

TEST_F(MapSubscriptionSlotTest, InfoTapsAreDebouncedAndAReadyRepeaterOpensNoDialog) {
    slot->Setup(repeaterData, false);
    slot->HandleRepeaterInfoButton();
    slot->HandleRepeaterInfoButton();
    EXPECT_EQ(asked.size(), 1u) << "two taps within half a second ask once";
    // Takes the clock past the half second, so the third tap counts and the total goes from 1 to
    // 2.
    driver.Step(1);
    slot->HandleRepeaterInfoButton();
    EXPECT_EQ(asked.size(), 2u);

    player.Unlock(*repeaterData);
    // A start 7200 seconds back is twice the 3600 the record was made with, so the repeater is
    // ready at once.
    Own(repeaterData)->SetStartTimeUtc(Now().AddSeconds(-7200));
    player.onCharacterAdded().Invoke();
    ASSERT_EQ(slot->subscriptionRepeaterState(), State::Activated);
    asked.clear();
    // Lets the debounce of the previous tap run out. Otherwise the list could stay empty because
    // the tap was ignored, not because the repeater was ready.
    driver.Step(1);
    slot->HandleRepeaterInfoButton();
    EXPECT_TRUE(asked.empty()) << "a repeater ready to collect is collected, not explained";
}

TEST_F(MapSubscriptionSlotTest, TheFlagOffOrAKillHidesTheSlot) {
    featureOn = false;
    slot->Setup(repeaterData, false);
    EXPECT_FALSE(root->activeSelf());
    // The hook reads this field when asked, so turning it on and calling Setup again brings the
    // slot back.
    featureOn = true;
    slot->Setup(repeaterData, false);
    EXPECT_TRUE(root->activeSelf());
    slot->HideMapSlot();
    EXPECT_FALSE(root->activeSelf());
    // The flag is still on here, so the slot stays hidden because of HideMapSlot and not because
    // of the feature switch.
    slot->Setup(repeaterData, false);
    EXPECT_FALSE(root->activeSelf()) << "a killed feature stays hidden for the run";
}

}  // namespace map_subscription_slot_test
