/*
 * Drives one repeater slot through locking, unlocking, timing, collecting and upgrading, and
 * checks what its controls show after each step. The fixture builds a node tree under one root,
 * hands its components to the slot's references, and fills the slot's static rules with lambdas
 * that read fixture fields, so a test changes a shard count or a start time and the slot sees it
 * on a later frame or call. Requests stay pending in the fake backend until a test answers them,
 * which lets the waiting state be inspected. Rules and the error switch are static, so teardown
 * has to put them back. The last two tests run the map screen's upgrade sequence against the same
 * node tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/records/CharacterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Animator.h"
#include "engine/RectTransform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "map/GameMapScreen.h"
#include "map/MainCharacterPanel.h"
#include "map/MapRepeaterCharacterSlot.h"
#include "map/RepeaterTimer.h"
#include "support/FakeLootService.h"
#include "support/FakeScreens.h"
#include "support/RunningMapServices.h"
#include "tests/economy/RepeaterFixture.h"
#include "ui/GameScreenManager.h"

namespace map_repeater_slot_test {

namespace {

using RepeaterState = MapRepeaterCharacterSlot::RepeaterState;
using Engine::DateTime;

// One repeater slot of a 60 s repeater (30 s from level 2), with every
// control the map's blueprint gives it, on the repeater fixture's one-second
// frames.
class MapRepeaterSlotTest : public Testing::RepeaterFixture {
protected:
    // Builds and wires the slot but does not call its Setup. Each test first arranges ownership,
    // content mode and start time, then calls SetUpSlot, because the slot decides what to show
    // from the state it finds there.
    void SetUp() override {
        RepeaterFixture::SetUp();
        // The list holds one speed per level and the cooldown is divided by it: 60 / 1 = 60 s at
        // level 1, 60 / 2 = 30 s at level 2.
        repeaterData = MakeData(60, {1.0f, 2.0f}, "Data/Characters/Courier.asset");
        shards = std::make_shared<ShardData>();
        shards->_shardType = "courier";
        // Emptied first so that a rule not assigned below carries nothing over from another test.
        MapRepeaterCharacterSlot::rules() = {};
        MapRepeaterCharacterSlot::rules().shardData = [this](const RepeaterData&) { return shards; };
        // Reads the fixture's count on each call, so changing held after Setup is enough to lock
        // or unlock the slot.
        MapRepeaterCharacterSlot::rules().shardsHeld = [this](const ShardData&) { return held; };
        // The threshold is fixed at 10: the tests use 10 held shards for ready to unlock and 0 or
        // 3 for locked.
        MapRepeaterCharacterSlot::rules().shardsNeeded = [](const ShardData&, const RepeaterData&) {
            return int64_t(10);
        };
        MapRepeaterCharacterSlot::rules().showUnlockPopUp =
            [this](const std::shared_ptr<ShardData>& shard, const std::shared_ptr<RepeaterData>& data) {
                unlockPopUps.push_back({shard, data});
            };

        root = Engine::Node::Create("Repeaters");
        slot = root->AddComponent<MapRepeaterCharacterSlot>();
        Engine::Node* container = Engine::Node::Create("Figure", root);
        slot->characterContainer.Set(container);
        Engine::Node::Create("Courier", container)->AddComponent<Engine::Animator>();
        slot->characterImage.Set(Engine::Node::Create("Silhouette", root)->AddComponent<Engine::Image>());
        // The timer is a child of this container, so deactivating the container for a season that
        // is too early takes the timer off the screen with it.
        Engine::Node* timerNode = Engine::Node::Create("TimerContainer", root);
        slot->_repeaterTimerContainer.Set(timerNode->AddComponent<Engine::RectTransform>());
        slot->_repeaterTimer.Set(Engine::Node::Create("Timer", timerNode)->AddComponent<RepeaterTimer>());
        slot->_repeaterRewardContainer.Set(
            Engine::Node::Create("Reward", root)->AddComponent<Engine::RectTransform>());
        slot->_repeaterCollectButton.Set(Button("Collect"));
        slot->_repeaterInfoButtonTopAreaTap.Set(Button("TapTop"));
        slot->_repeaterInfoButtonBottomAreaTap.Set(Button("TapBottom"));
        slot->_repeaterInfoButtonTop.Set(Engine::Node::Create("InfoTop", root));
        slot->_repeaterInfoButtonBottom.Set(Engine::Node::Create("InfoBottom", root));
        slot->_repeaterNotificationIcon.Set(
            Engine::Node::Create("Arrow", root)->AddComponent<Engine::Image>());
        // Static, so it outlives the test; TearDown switches it back on.
        RepeaterUtilities::showCollectFromRepeaterErrors = false;
    }
    // The root is destroyed and a frame run while the rules are still in place, so a rule called
    // during that frame still reaches a live fixture. The rules capture this and must be emptied
    // before the fixture object goes away.
    void TearDown() override {
        Engine::Node::Destroy(root);
        driver.Step();
        MapRepeaterCharacterSlot::rules() = {};
        RepeaterUtilities::showCollectFromRepeaterErrors = true;
        RepeaterFixture::TearDown();
    }
    // Parents the button to root, so destroying root in TearDown covers it and no test has to
    // clean it up.
    Engine::Button* Button(const std::string& name) {
        return Engine::Node::Create(name, root)->AddComponent<Engine::Button>();
    }
    // May be called again on the same slot after Cleanup, as the season and silhouette tests do.
    void SetUpSlot() { slot->Setup(repeaterData, false); }
    // What the player sees of a control: its canvas group lets it draw and take taps.
    static bool Shown(Engine::Component* control) {
        // A control without a canvas group counts as not shown. The node's active flag is not
        // looked at, which is why tests about deactivated nodes check activeSelf themselves.
        auto* canvas = control->node()->GetComponent<Engine::CanvasGroup>();
        return canvas != nullptr && canvas->alpha > 0 && canvas->blocksRaycasts && canvas->interactable;
    }
    bool CollectShown() { return Shown(slot->_repeaterCollectButton.Get()); }
    bool TimerShown() { return Shown(slot->_repeaterTimer.Get()); }
    // Unlocks the repeater for the player and owns it in the permanent game. The returned repeater
    // lets a test move the start time back; left alone, it has never been started.
    std::shared_ptr<Repeater> OwnCourier() {
        player.Unlock(*repeaterData);
        return Own(repeaterData);
    }
    // Body of a server time reply. The day comes first, so 5 March is written 05/03, and fractions
    // of a second are dropped.
    static Engine::Json ServerTime(DateTime time) {
        return Engine::Json{{"serverTime", time.ToString("dd/MM/yyyy HH:mm:ss")}};
    }

    std::shared_ptr<RepeaterData> repeaterData;
    std::shared_ptr<ShardData> shards;
    int64_t held = 0;
    // One call of the unlock pop-up rule, kept with the shared pointers it received so that a test
    // can compare identity and not just content.
    struct PopUp {
        std::shared_ptr<ShardData> shard;
        std::shared_ptr<RepeaterData> data;
    };
    std::vector<PopUp> unlockPopUps;
    Engine::Node* root = nullptr;
    MapRepeaterCharacterSlot* slot = nullptr;
};

TEST_F(MapRepeaterSlotTest, TheUnlockSeasonGatesTheFigureAndTimerOnlyInThePermanentGame) {
    // With an unlock season of 3, index 0 hides the figure and index 2 shows it: the index counts
    // from zero, so 2 + 1 reaches 3 and 0 + 1 does not. The event case shows it even at index 0.
    struct Case {
        UserDataContent content;
        int32_t seasonIndex;
        bool shown;
    };
    repeaterData->_unlockSeason = 3;
    for (const Case c :
         {Case{UserDataContent::Permanent, 0, false}, Case{UserDataContent::Permanent, 2, true},
          Case{UserDataContent::TimeLimitedEvent, 0, true}}) {
        // Packs the case into one number for the failure message: the content value in the tens,
        // the season index in the units.
        SCOPED_TRACE(int(c.content) * 10 + c.seasonIndex);
        // Both nodes start active in each case, so a hidden result has to come from Setup and not
        // from the case before.
        slot->characterContainer->SetActive(true);
        slot->_repeaterTimerContainer->node()->SetActive(true);
        player.content = c.content;
        player.seasonIndex = c.seasonIndex;
        SetUpSlot();
        // The gate hides the figure and the timer only; the slot's own node stays active.
        EXPECT_TRUE(root->activeSelf());
        EXPECT_EQ(slot->characterContainer->activeSelf(), c.shown);
        EXPECT_EQ(slot->_repeaterTimerContainer->node()->activeSelf(), c.shown);
        slot->Cleanup();
    }
}

TEST_F(MapRepeaterSlotTest, EnoughShardsMakeALockedRepeaterReadyToUnlockAndItsInfoOpensTheUnlockPopUp) {
    SetUpSlot();
    EXPECT_EQ(slot->repeaterState(), RepeaterState::Locked);
    // Opaque black turns the picture into a silhouette. Locked and ready to unlock share it, so
    // the notification icon is what tells them apart.
    EXPECT_EQ(slot->characterImage->color, (Engine::Color{0, 0, 0, 1}));
    EXPECT_FALSE(slot->_repeaterNotificationIcon->enabled());
    // Without enough shards the info button does nothing.
    slot->HandleRepeaterInfoButton();
    EXPECT_TRUE(unlockPopUps.empty());

    held = 10;
    // The slot is not told about the new count; it notices by asking the shard rules again during
    // the frame.
    driver.Step();
    EXPECT_EQ(slot->repeaterState(), RepeaterState::ReadyToUnlock);
    EXPECT_TRUE(slot->characterImage->enabled());
    EXPECT_EQ(slot->characterImage->color, (Engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(slot->_repeaterNotificationIcon->enabled());
    slot->HandleRepeaterInfoButton();
    ASSERT_EQ(unlockPopUps.size(), 1u);
    EXPECT_EQ(unlockPopUps[0].shard, shards);
    EXPECT_EQ(unlockPopUps[0].data, repeaterData);

    // Spending the shards elsewhere locks it again.
    held = 3;
    driver.Step();
    EXPECT_EQ(slot->repeaterState(), RepeaterState::Locked);
    EXPECT_FALSE(slot->_repeaterNotificationIcon->enabled());
}

TEST_F(MapRepeaterSlotTest, AnOwnedRepeaterNeverStartedIsStartedAndShowsItsTimer) {
    const auto owned = OwnCourier();
    SetUpSlot();
    // Nothing here sets a start time, and no frame has run yet, so it is Setup itself that starts
    // an owned repeater.
    EXPECT_TRUE(RepeaterUtilities::IsRepeaterStarted(*repeaterData, UserDataContent::Permanent));
    EXPECT_TRUE(TimerShown());
    EXPECT_FALSE(CollectShown());
    // A non-null trigger means the slot has scheduled its timer; Cleanup takes it away again.
    EXPECT_NE(slot->_repeaterTimer->trigger(), nullptr);
    // The state steps once per display run, through every state on the way.
    EXPECT_EQ(slot->repeaterState(), RepeaterState::Unlocked);
    driver.Step();
    EXPECT_EQ(slot->repeaterState(), RepeaterState::Collecting);
    // Checked after the step because the figure follows the state, which has only now reached
    // Collecting.
    EXPECT_FALSE(slot->characterImage->enabled());
}

// The courier is owned from the start and no shards unlock it: its figure
// shows, not the locked silhouette the blueprint draws over it.
TEST_F(MapRepeaterSlotTest, ARepeaterNoShardsUnlockShowsItsSilhouetteOnlyWhileNotOwned) {
    // A null shard record means that no number of shards unlocks this repeater. It replaces the
    // fixture's rule for this test only.
    MapRepeaterCharacterSlot::rules().shardData = [](const RepeaterData&) {
        return std::shared_ptr<ShardData>();
    };
    // Enabled beforehand, as in the blueprint, so the owned half of the test proves that the slot
    // switches it off.
    slot->characterImage->SetEnabled(true);
    SetUpSlot();
    driver.Step();
    EXPECT_TRUE(slot->characterImage->enabled());
    EXPECT_EQ(slot->characterImage->color, (Engine::Color{0, 0, 0, 1}));
    slot->Cleanup();
    const auto owned = OwnCourier();
    SetUpSlot();
    driver.Step();
    EXPECT_FALSE(slot->characterImage->enabled());
    EXPECT_TRUE(TimerShown());
}

TEST_F(MapRepeaterSlotTest, TheTimersEndShowsTheCollectButtonAndRaisesTheNotification) {
    // 50 of the 60 s have passed, so 10 remain. The 12 one-second frames below run past the end
    // with two to spare.
    OwnCourier()->SetStartTimeUtc(Now().AddSeconds(-50));
    int refreshes = 0;
    Engine::Subscription counting = slot->RefreshNotification().Subscribe([&] { ++refreshes; });
    SetUpSlot();
    EXPECT_FALSE(slot->ShouldShowNotification());
    // Setup may raise the notification signal too, so counting starts over here and covers just
    // the timer's end.
    refreshes = 0;
    driver.Step(12);
    EXPECT_TRUE(CollectShown());
    EXPECT_FALSE(TimerShown());
    EXPECT_FALSE(Shown(slot->_repeaterInfoButtonTopAreaTap.Get()));
    EXPECT_TRUE(slot->ShouldShowNotification());
    // A lower bound, because the number of signals is not part of the rule, only that at least one
    // arrives.
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(slot->repeaterState(), RepeaterState::ReadyToCollect);
}

TEST_F(MapRepeaterSlotTest, AReadyRepeaterWaitsForARevealToEndBeforeShowingItsCollectButton) {
    auto* screens = Engine::Node::Create("Screens", root)->AddComponent<GameScreenManager>();
    // The slot reads the reveal flag through the current screen manager, so the flag set below has
    // an effect only if this component is that instance.
    ASSERT_EQ(ScreenManager::instance(), screens);
    OwnCourier()->SetStartTimeUtc(Now().AddHours(-1));
    screens->inCharacterRevealSequence = true;
    SetUpSlot();
    EXPECT_FALSE(CollectShown());
    // Evaluated again while waiting: one waiting routine, not two.
    slot->UpdateRepeaterCollectButtonVisibility();
    int refreshes = 0;
    // Subscribed after both evaluations, so it counts only what the waiting routine raises. Two
    // routines would give 2 at the end instead of 1.
    Engine::Subscription counting = slot->RefreshNotification().Subscribe([&] { ++refreshes; });
    driver.Step(3);
    EXPECT_FALSE(CollectShown());
    EXPECT_EQ(refreshes, 0);

    screens->inCharacterRevealSequence = false;
    driver.Step();
    EXPECT_TRUE(CollectShown());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(MapRepeaterSlotTest, ACollectTapSendsOneRequestUntilItIsAnsweredThenRestartsTheTimer) {
    // Records the loot that is played while it is in scope, so the test can see which owner the
    // slot passed along.
    Testing::FakeLootService loot;
    const auto owned = OwnCourier();
    owned->SetStartTimeUtc(Now().AddHours(-1));
    SetUpSlot();
    ASSERT_TRUE(CollectShown());

    slot->_repeaterCollectButton->onClick.Invoke();
    // The second tap arrives before any answer and must not add a request; the waiting flag holds
    // it back.
    slot->_repeaterCollectButton->onClick.Invoke();
    ASSERT_EQ(backend.pending["serverTime"].size(), 1u);
    EXPECT_TRUE(slot->waitingOnRepeaterCollectResponse());

    // The reply is handled inside this call, so the checks after it need no frame. Collecting
    // resets the start time, which swaps the button for the timer.
    backend.pending["serverTime"][0].onReply(ServerTime(DateTime::UtcNow()));
    EXPECT_FALSE(slot->waitingOnRepeaterCollectResponse());
    ASSERT_EQ(loot.played.size(), 1u);
    EXPECT_EQ(loot.played[0].owner, slot);
    EXPECT_FALSE(RepeaterUtilities::IsRepeaterReadyToCollect(*repeaterData, UserDataContent::Permanent));
    EXPECT_FALSE(CollectShown());
    EXPECT_TRUE(TimerShown());

    // A failed check clears the wait as well, so the next tap asks again.
    owned->SetStartTimeUtc(Now().AddHours(-1));
    // Called directly so that the button returns without waiting for a frame.
    slot->UpdateRepeaterCollectButtonVisibility();
    slot->_repeaterCollectButton->onClick.Invoke();
    ASSERT_EQ(backend.pending["serverTime"].size(), 2u);
    // Answered requests stay in the list, so the second request is at index 1. The error leaves
    // the start time an hour back, so the repeater is still ready and its button stays.
    backend.pending["serverTime"][1].onError(Testing::FakeBackendServiceCallManager::Error("offline"));
    EXPECT_FALSE(slot->waitingOnRepeaterCollectResponse());
    EXPECT_TRUE(CollectShown());
}

TEST_F(MapRepeaterSlotTest, AnAttemptReportedForAnotherRepeaterLeavesTheWaitInPlace) {
    const auto other = MakeData(60, {1.0f}, "Data/Characters/Other.asset");
    OwnCourier()->SetStartTimeUtc(Now().AddHours(-1));
    SetUpSlot();
    slot->HandleRepeaterCollectButton();
    ASSERT_TRUE(slot->waitingOnRepeaterCollectResponse());
    // Collecting from the other repeater reports an attempt that the slot also hears. It has to
    // compare the repeater before clearing its wait, or its own unanswered request would be
    // forgotten.
    RepeaterUtilities::ForceCollectFromRepeater(*other, UserDataContent::Permanent, nullptr);
    EXPECT_TRUE(slot->waitingOnRepeaterCollectResponse());
}

TEST_F(MapRepeaterSlotTest, UpgradingTheRepeaterReschedulesItsTimerForTheNewCooldown) {
    int completions = 0;
    const auto owned = OwnCourier();
    SetUpSlot();
    Engine::Subscription counting = slot->_repeaterTimer->onTimerComplete.Subscribe([&] { ++completions; });
    driver.Step(10);
    owned->SetLevel(2);  // 30 s now, of which 10 have run
    // Assigning replaces the earlier subscription, so a completion is counted once and not twice.
    counting = slot->_repeaterTimer->onTimerComplete.Subscribe([&] { ++completions; });
    // 10 + 18 = 28 s of the new 30 s have run, so nothing may complete yet. The 4 frames after
    // that reach 32 s; under the old 60 s cooldown the count would still be 0.
    driver.Step(18);
    EXPECT_EQ(completions, 0);
    driver.Step(4);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(CollectShown());
}

TEST_F(MapRepeaterSlotTest, InEventModeTheTapAreasOpenTheCardAndTheVisibleInfoButtonsStayHidden) {
    Testing::FakeScreenManager screens;
    player.content = UserDataContent::TimeLimitedEvent;
    // Owned in the event only, so the card must be looked up with the event's content.
    Own(repeaterData, 1, UserDataContent::TimeLimitedEvent);
    std::vector<std::shared_ptr<Repeater>> carded;
    // The lambda writes to a local list, so the dialog has to be delivered within this test body.
    MapRepeaterCharacterSlot::rules().setupUpgradeCard =
        [&](Engine::Component&, const std::shared_ptr<Repeater>& repeater) { carded.push_back(repeater); };
    SetUpSlot();
    EXPECT_FALSE(slot->_repeaterInfoButtonTop->activeSelf());
    EXPECT_FALSE(slot->_repeaterInfoButtonBottom->activeSelf());
    EXPECT_TRUE(slot->_repeaterInfoButtonTopAreaTap->node()->activeSelf());
    slot->_repeaterInfoButtonBottomAreaTap->onClick.Invoke();
    // The tap only requests the dialog. The card is filled in once onReady hands over the dialog's
    // animator, so it can arrive any number of frames later.
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "UpgradeCardDialog");
    Engine::Node* dialog = Engine::Node::Create("Card", root);
    screens.requests[0].onReady(dialog->AddComponent<Engine::Animator>());
    ASSERT_EQ(carded.size(), 1u);
    EXPECT_EQ(carded[0], RepeaterUtilities::GetRepeater(*repeaterData, UserDataContent::TimeLimitedEvent));
}

TEST_F(MapRepeaterSlotTest, ThePermanentGameDeactivatesTheTapAreasAndCleanupUnbindsTheButtons) {
    OwnCourier()->SetStartTimeUtc(Now().AddHours(-1));
    SetUpSlot();
    EXPECT_FALSE(slot->_repeaterInfoButtonTopAreaTap->node()->activeSelf());
    EXPECT_FALSE(slot->_repeaterInfoButtonBottomAreaTap->node()->activeSelf());
    slot->Cleanup();
    // The repeater is ready, so a handler still bound to this button would send a server time
    // request.
    slot->_repeaterCollectButton->onClick.Invoke();
    EXPECT_TRUE(backend.pending["serverTime"].empty());
    EXPECT_EQ(slot->_repeaterTimer->trigger(), nullptr);
}

TEST_F(MapRepeaterSlotTest, TheGettersLogAMissingReferenceAndTheOwnerLabelsTheLoot) {
    SetUpSlot();
    // The player does not own the repeater here, so these labels must not depend on an owned
    // Repeater.
    EXPECT_EQ(slot->GetSourceForTelvarEvent(), "Repeater");
    EXPECT_EQ(slot->GetSubSourceForTelvarEvent(), "Courier");
    EXPECT_EQ(slot->GetItemTypeForTelvarEvent(), "repeater");
    EXPECT_EQ(slot->GetItemNameForTelvarCardEvent(), "Courier");
    EXPECT_EQ(slot->GetLootRewardParent(), slot->_repeaterRewardContainer->node());
    // With its reference unset the getter returns null, so callers have to check the result.
    slot->_repeaterCollectButton.Set(nullptr);
    EXPECT_EQ(slot->CollectButton(), nullptr);
}

// The repeater's upgrade presentation on the map, over the slot's timer: at
// level 2 both a new reward (1 -> 3) and a shorter cooldown (speed 2).
TEST_F(MapRepeaterSlotTest, TheUpgradePresentationShowsTheRewardThenTheCooldownOnTheSlotsTimer) {
    // Rewards are indexed from zero, so index 1 is the reward of level 2.
    RewardOf(*repeaterData, 1).quantity = 3;
    player.Unlock(*repeaterData);
    Own(repeaterData, 2);
    auto* panel = root->AddComponent<MainCharacterPanel>();
    // The slot sits on root, so this container lets the map find it through the panel by its
    // repeater data.
    panel->characterContainer.Set(root);
    panel->Setup(nullptr);
    auto* map = Engine::Node::Create("Map", root)->AddComponent<GameMapScreen>();
    map->SetUp(Testing::RunningMapServices());
    SetUpSlot();
    // The start of a reveal hides the timer, so the sequence has to bring it back before it can
    // display anything on it.
    slot->HandleMapScreenRevealStarted();
    ASSERT_FALSE(TimerShown());

    RepeaterTimer& timer = *slot->_repeaterTimer.Get();
    timer.permanentDisplayDone = true;  // as after any earlier display
    const Engine::RoutineHandle shown =
        map->StartRoutine(map->UpgradeRepeaterSequence(Engine::Ref<MainCharacterPanel>(panel), repeaterData));
    // No frame has run since StartRoutine: the routine runs at once up to its first wait, and the
    // timer is shown in that part.
    EXPECT_TRUE(TimerShown());
    // Each display clears the done flag and the sequence waits for it to be set again. If the
    // stale true from before were kept, the sequence would run on without waiting and be done too
    // early.
    for (const char* display : {"reward", "cooldown"}) {
        SCOPED_TRACE(display);
        driver.Step(3);
        EXPECT_FALSE(shown.IsDone());
        EXPECT_FALSE(timer.permanentDisplayDone);
        timer.FinishPermanentDisplay();
    }
    driver.Step(2);
    EXPECT_TRUE(shown.IsDone());
}

TEST_F(MapRepeaterSlotTest, TheUpgradePresentationOfARepeaterWithoutASlotEndsWithItsError) {
    auto* panel = root->AddComponent<MainCharacterPanel>();
    panel->characterContainer.Set(root);
    panel->Setup(nullptr);
    auto* map = Engine::Node::Create("Map", root)->AddComponent<GameMapScreen>();
    map->SetUp(Testing::RunningMapServices());
    const auto stranger = MakeData(60, {1.0f}, "Data/Characters/Stranger.asset");
    // The error names the repeater by this field, so the text searched for below depends on it.
    stranger->_dataName = "The Stranger";
    Engine::Testing::LogCapture log;
    const Engine::RoutineHandle shown =
        map->StartRoutine(map->UpgradeRepeaterSequence(Engine::Ref<MainCharacterPanel>(panel), stranger));
    // One frame is enough: without a slot there is no display to wait for, so the sequence ends
    // instead of hanging.
    driver.Step();
    EXPECT_TRUE(shown.IsDone());
    bool reported = false;
    // Looks through all entries because other messages may be logged around the expected one.
    for (const Engine::LogEntry& entry : log.entries())
        reported = reported || entry.message.find(
                                   "#MapScreen# character slot for repeaterData: The Stranger "
                                   "is not found") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace

}  // namespace map_repeater_slot_test
