// The map's character reveal on the virtual clock: its story scene, the
// tutorial dim around what the character changes, the sparkle over its
// businesses, the tap-power display, the off-season upgrade dialog, and a
// newer reveal cutting an older one short.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SequenceService.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Transform.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/MainCharacterPanel.h"
#include "map/MapCharacterSlot.h"
#include "map/MapScreenPanelList.h"
#include "map/MapScreenTypes.h"
#include "map/UpgradeFloatingText.h"
#include "tests/map/MapPanelFixture.h"
#include "tests/support/FakeCharacter.h"
#include "tests/support/FakeLootService.h"
#include "tests/support/FakeScreens.h"
#include "tests/support/RunningMapServices.h"
#include "ui/GameScreenManager.h"

namespace map_reveal_test {

namespace {

using Orientation = MapPanelItem::BusinessOrientation;

// A character whose upgrade business a test can choose. The pointer does not own the business,
// which must outlive the character; null means it improves no single business.
class OneBusinessCharacter final : public CharacterData {
public:
    const BusinessData* business = nullptr;
    const BusinessData* upgradeBusinessData() const override { return business; }
};

std::shared_ptr<OneBusinessCharacter> MakeCharacter(BusinessInfluence influence,
                                                    const BusinessData* business = nullptr) {
    auto made = std::make_shared<OneBusinessCharacter>();
    made->businessInfluence = influence;
    made->business = business;
    return made;
}

// Returns how often a node was lifted, not just whether. Tests expect exactly 1, so a node lifted
// twice fails as well as a missing one.
int Count(const std::vector<Engine::Node*>& nodes, const Engine::Node* node) {
    return int(std::count(nodes.begin(), nodes.end(), node));
}

// Builds a map with the diner's panel and a main character panel without slots. A test adds
// characters with Slot or DinerCharacter, marks one as owned, asks the map for a reveal and steps
// the clock frame by frame. The starts and completions counters show whether each sequence that
// began has also ended.
class MapRevealTest : public Testing::MapPanelFixture {
protected:
    void SetUp() override {
        MapPanelFixture::SetUp();
        RegisterMapScreenTypes();
        sequences = Engine::Node::Create("Sequences")->AddComponent<SequenceService>();
        Engine::Node* hudNode = Engine::Node::Create("Hud");
        hud = hudNode->AddComponent<HudManager>();
        hud->effectsContainer.Set(Engine::Node::Create("Effects", hudNode));
        screenManager = Engine::Node::Create("Screens")->AddComponent<GameScreenManager>();
        GameMapScreen::hooks() = {};
        // The player owns exactly the character whose record is at the address in owned.data.
        // Other characters get null, so a test that needs an upgrade to display must call Own
        // first.
        GameMapScreen::hooks().playerCharacter = [this](const CharacterData& data) {
            return &data == owned.data ? ownedShared : nullptr;
        };
        Engine::Node* mapNode = Rect("Map", root, {1080, 1920});
        mapNode->SetSiblingIndex(0);
        map = mapNode->AddComponent<GameMapScreen>();
        map->SetUp(Testing::RunningMapServices());
        map->OnUnobscured();  // the map takes input
        panels = Rect("Panels", mapNode, {1080, 1920})->AddComponent<MapScreenPanelList>();
        map->mapBusinessList.Set(panels);
        map->businessSmokeAnimator.Set(Rect("Smoke", mapNode, {10, 10})->AddComponent<Engine::Animator>());
        floatingNode = Rect("FloatingText", mapNode, {10, 10});
        map->upgradeFloatingTextContainer.Set(floatingNode);
        floating = floatingNode->AddComponent<UpgradeFloatingText>();
        floating->text.Set(Text("New", floatingNode));
        floating->oldText.Set(Text("Old", floatingNode));
        map->upgradeFloatingText.Set(floating);
        panel->businessContainer.Set(Rect("Building", panel->node(), {200, 200}));
        panel->businessSparkleLoc.Set(Rect("SparkleLoc", panel->node(), {1, 1}, {100, 50}));
        panel->upgradeFloatingTextLoc.Set(Rect("TextLoc", panel->node(), {1, 1}, {-100, 80}));
        timer->permanentMultiplierText.Set(Text("Bonus", timer->node()));
        timer->oldPermanentMultiplierText.Set(Text("OldBonus", timer->node()));
        // The locations and texts above are assigned before Setup, so the panel has them from the
        // start. It is then registered in the panel list, where the map looks for the panel of a
        // business.
        panel->Setup(diner, Orientation::Left, &host);
        panels->AddExistingPanel(*panel, diner, Orientation::Left);

        mainPanel = MakePanel("MainPanel", {-200, -700});
        map->mainCharacterPanel = mainPanel;
        started = map->onMapScreenSequenceStarted.Subscribe([this] { ++starts; });
        completed = map->onMapScreenSequenceComplete.Subscribe([this] { ++completions; });
        // The deleter does nothing because the fixture member owns the character. The pointer is
        // declared after that member and so is released before it.
        ownedShared = std::shared_ptr<Testing::FakeCharacter>(&owned, [](Testing::FakeCharacter*) {});
        driver.Step();
    }
    // Subscriptions and hooks capture this, so they go first. The base then tears down its nodes
    // while the screen manager, HUD and sequence service still exist, and those three are
    // destroyed last.
    void TearDown() override {
        started = {};
        completed = {};
        GameMapScreen::hooks() = {};
        MapPanelFixture::TearDown();
        Engine::Node::Destroy(screenManager->node());
        Engine::Node::Destroy(hud->node());
        Engine::Node::Destroy(sequences->node());
        driver.Step();
    }

    // A character panel under the map with one empty slot; Slot() fills it.
    MainCharacterPanel* MakePanel(const std::string& name, Engine::Vector2 position) {
        Engine::Node* node = Rect(name, map->node(), {400, 200}, position);
        auto* made = node->AddComponent<MainCharacterPanel>();
        Engine::Node* container = Rect("Characters", node, {400, 200});
        made->characterContainer.Set(container);
        // The spot where a tap-power reveal places its floating text. It is offset from the
        // panel's centre, so a text put at the panel itself would not pass for it.
        made->tapPowerUpgradeTransform.Set(
            Rect("TapPowerSpot", node, {1, 1}, {50, 60})->GetComponent<Engine::RectTransform>());
        return made;
    }
    MapCharacterSlot* Slot(MainCharacterPanel* owner, std::shared_ptr<AbstractCharacterData> data) {
        Engine::Node* container = owner->characterContainer.Get();
        // Slots are numbered by the children already present: Slot0, then Slot1.
        auto* slot = Rect("Slot" + std::to_string(container->children().size()), container, {100, 100})
                         ->AddComponent<MapCharacterSlot>();
        slot->SetLocalData(std::move(data), false);
        // The panel's setup runs again after each added slot, because the slot must have its data
        // and be in the container before the panel collects its list.
        owner->Setup(map);
        return slot;
    }
    // A character on the diner's panel: the diner is its own business.
    std::shared_ptr<OneBusinessCharacter> DinerCharacter() {
        auto cook = MakeCharacter(BusinessInfluence::One, diner.get());
        data.Associate(*diner, {cook});
        return cook;
    }
    // Stores only the address, so the character has to live as long as the test uses it. The
    // parameter hides the fixture's own data member here.
    void Own(const CharacterData& data) { owned.data = &data; }
    bool Revealing() const { return screenManager->inCharacterRevealSequence; }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            driver.Step();
    }
    Engine::Vector3 World(Engine::Node* node) const { return Engine::GetTransform(node)->position(); }

    SequenceService* sequences = nullptr;
    HudManager* hud = nullptr;
    GameScreenManager* screenManager = nullptr;
    GameMapScreen* map = nullptr;
    MapScreenPanelList* panels = nullptr;
    Engine::Node* floatingNode = nullptr;
    UpgradeFloatingText* floating = nullptr;
    MainCharacterPanel* mainPanel = nullptr;
    // Records how often the map dims, what it lifts above the dim and how often the dim is
    // removed. With holdReady set it keeps back the ready signal, which freezes a reveal in its
    // dimming step.
    Testing::FakeTutorialDim dim;
    Testing::FakeCharacter owned;
    std::shared_ptr<Testing::FakeCharacter> ownedShared;
    Engine::Subscription started, completed;
    int starts = 0, completions = 0;
};

TEST_F(MapRevealTest, ATapPowerCharacterShowsItsTapPowerAtTheMainPanelsSpotAfterItsScene) {
    auto tapper = MakeCharacter(BusinessInfluence::TapPower);
    MapCharacterSlot* slot = Slot(mainPanel, tapper);
    Own(*tapper);
    owned.tapPower = 3;
    owned.previousTapPower = 2;
    // The story scene stays open until the test calls characterSceneDone, so what happens during
    // the scene can be checked.
    story.holdCharacterScenes = true;

    map->ShowCharacterReveal(tapper);
    // The flag is up as soon as the call returns, before any frame, so other screens can hold back
    // at once.
    EXPECT_TRUE(Revealing());
    Steps(3);
    ASSERT_EQ(story.characterScenes.size(), 1u);
    EXPECT_EQ(dim.dims, 0) << "the level's scene plays first";
    story.characterSceneDone();
    Steps(4);

    ASSERT_EQ(dim.dims, 1);
    // The slot itself is lifted, since this character changes no business panel.
    EXPECT_EQ(Count(dim.lastLifted, slot->node()), 1);
    EXPECT_FALSE(map->businessSparkleSequenceActive()) << "a tap-power character improves no business";
    Engine::Node* holder = floatingNode->parent();
    // The reference turns false once the node is destroyed. The raw pointer could not show that.
    const Engine::Ref<Engine::Node> held(holder);
    // The floating text is moved out of the map's node into a temporary holder placed at the
    // panel's tap-power spot.
    ASSERT_NE(holder, map->node());
    EXPECT_EQ(holder->name(), "Temp");
    EXPECT_EQ(World(holder).x, World(mainPanel->tapPowerUpgradeTransform->node()).x);
    // The new value comes from tapPower, the old one from previousTapPower: 3 and 2.
    EXPECT_EQ(floating->text->text(), "x3");
    EXPECT_EQ(floating->oldText->text(), "x2");
    EXPECT_TRUE(Revealing());

    // Ends the animation by hand. The reveal waits for this, which is why the flag was still up
    // just before.
    floating->HandleAnimationComplete();
    Steps(3);
    // The text has to be back under the map before the holder is destroyed, or it would be
    // destroyed along with it.
    EXPECT_EQ(floatingNode->parent(), map->node());
    EXPECT_FALSE(held) << "the holder is gone";
    EXPECT_FALSE(dim.dimmed);
    EXPECT_FALSE(Revealing());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(MapRevealTest, ACharacterOnAPanelLiftsThePanelAndShowsItsBonusOnEachBusinessItImproves) {
    auto cook = DinerCharacter();
    Own(*cook);
    // Two perks give two displays, in this order: payout 3 after 2, then timer reduction 0.5 after
    // 0.75.
    owned.perks = {UpgradePerkType::Payout, UpgradePerkType::TimerReduction};
    owned.payout = 3;
    owned.previousPayout = 2;
    owned.timerReduction = 0.5;
    owned.previousTimerReduction = 0.75;

    map->ShowCharacterReveal(cook);
    Steps(4);
    ASSERT_EQ(dim.dims, 1);
    // The building and the timer are both lifted, so the bonus shown on the timer is not covered
    // by the dim.
    for (Engine::Node* node : {panel->businessContainer.Get(), timer->node()})
        EXPECT_EQ(Count(dim.lastLifted, node), 1) << node->name();
    EXPECT_TRUE(map->businessSparkleSequenceActive());
    EXPECT_NE(floatingNode->parent(), map->node()) << "the floating text is lifted above the panels";

    // One display per perk, each waiting for the one before.
    const std::vector<std::pair<std::string, std::string>> shown = {{"x3", "x2"}, {"x0.5", "x0.75"}};
    for (const auto& [now, before] : shown) {
        // Waits up to 10 frames for the display to begin; the done flag is false while one plays.
        // The limit turns a display that never begins into a failure instead of an endless loop.
        for (int i = 0; i < 10 && timer->permanentDisplayDone; ++i)
            driver.Step();
        ASSERT_FALSE(timer->permanentDisplayDone) << now;
        EXPECT_EQ(timer->permanentMultiplierText->text(), now);
        EXPECT_EQ(timer->oldPermanentMultiplierText->text(), before);
        // Finishes this display so the next perk can begin. Without it the sequence would keep
        // waiting and the second pass would still read the first texts.
        timer->FinishPermanentDisplay();
        Steps(2);
    }
    Steps(15);  // the closing second
    EXPECT_FALSE(map->businessSparkleSequenceActive());
    EXPECT_EQ(floatingNode->parent(), map->node());
    EXPECT_FALSE(dim.dimmed);
    EXPECT_FALSE(Revealing());
}

TEST_F(MapRevealTest, ACharacterOfEveryBusinessPlaysItsBonusFastInEventsAndFromTheConfiguredSeason) {
    auto* timerAnimator = timer->node()->AddComponent<Engine::Animator>();
    timer->animatorRef.Set(timerAnimator);
    // The fast speed expected below: 2 where the fast bonus applies, 1 where it does not.
    timer->speedMultiplier = 2;
    // Read from the configuration, so the cases sit right at the limit whatever it is: one season
    // below plays at normal speed, the season itself plays fast.
    const float minSeason = data.configuration.BusinessUpgradeAnimationSpeedMinSeason();
    struct Case {
        const char* name;
        BusinessInfluence influence;
        UserDataContent content;
        int32_t seasonIndex;
        float speed;
    };
    // Fast needs a character of every business and either an event or a season at or past the
    // limit. The last case has the season but improves one business, so it stays at 1.
    for (const Case& c : {Case{"every business, in an event, first season", BusinessInfluence::All,
                               UserDataContent::TimeLimitedEvent, 0, 2},
                          Case{"every business, before the season", BusinessInfluence::All,
                               UserDataContent::Permanent, int32_t(minSeason) - 1, 1},
                          Case{"every business, from the season", BusinessInfluence::All,
                               UserDataContent::Permanent, int32_t(minSeason), 2},
                          Case{"one business, from the season", BusinessInfluence::One,
                               UserDataContent::Permanent, int32_t(minSeason), 1}}) {
        SCOPED_TRACE(c.name);
        auto character = MakeCharacter(c.influence, diner.get());
        Own(*character);
        owned.perks = {UpgradePerkType::Payout};
        user.content = c.content;
        user.seasonIndex = c.seasonIndex;
        // Set to a value no case expects, so a speed of 1 must have been written by the sequence
        // and not left over.
        timerAnimator->speed = 0;
        // Runs the sparkle on its own, without the scene, dim or dialog of a whole reveal.
        map->StartRoutine(map->SparkleBusinessesSequence(character));
        for (int i = 0; i < 10 && timer->permanentDisplayDone; ++i)
            driver.Step();
        ASSERT_FALSE(timer->permanentDisplayDone);
        EXPECT_FLOAT_EQ(timerAnimator->speed, c.speed);
        // Lets each case play to its end, so the next one starts with no sparkle running and the
        // timer idle.
        timer->FinishPermanentDisplay();
        Steps(15);
        EXPECT_FALSE(map->businessSparkleSequenceActive());
    }
}

// Where the first reveal is when a second one, of a character the map does not show, replaces it.
enum class CutAt { WhileDimming, WhileSparkling };

class CutRevealTest : public MapRevealTest, public ::testing::WithParamInterface<CutAt> {};

TEST_P(CutRevealTest, ANewerRevealPutsBackWhatTheStoppedOneHadDone) {
    auto cook = DinerCharacter();
    Own(*cook);
    owned.perks = {UpgradePerkType::Payout};
    // Holding the ready signal keeps the first reveal in its dim. Otherwise it goes on, and six
    // frames bring it into the sparkle.
    dim.holdReady = GetParam() == CutAt::WhileDimming;
    map->ShowCharacterReveal(cook);
    Steps(GetParam() == CutAt::WhileDimming ? 4 : 6);
    ASSERT_TRUE(dim.dimmed);
    // Only this case has something beyond the dim to undo: the sparkle flag and the moved floating
    // text.
    if (GetParam() == CutAt::WhileSparkling) {
        ASSERT_TRUE(map->businessSparkleSequenceActive());
        ASSERT_NE(floatingNode->parent(), map->node());
    }

    // The newer reveal has nothing to show, so a dim, sparkle or moved text found after it could
    // only be left from the stopped one.
    map->ShowCharacterReveal(MakeCharacter(BusinessInfluence::One));  // on no panel and in no slot
    Steps(3);
    EXPECT_FALSE(dim.dimmed);
    // Exactly one removal: the stopped reveal's cleanup and the newer reveal must not both take
    // the dim down.
    EXPECT_EQ(dim.removals, 1);
    EXPECT_FALSE(map->businessSparkleSequenceActive());
    EXPECT_EQ(floatingNode->parent(), map->node());
    EXPECT_FALSE(Revealing());
    timer->FinishPermanentDisplay();  // a bonus already on the timer plays to its end
    Steps(3);
    // A stopped reveal raises its completion too, so listeners that count on a pair of events are
    // not left waiting.
    EXPECT_EQ(completions, starts);
    if (dim.ready)
        dim.ready();  // a late lift of the stopped reveal changes nothing
    Steps(2);
    EXPECT_FALSE(Revealing());
}

INSTANTIATE_TEST_SUITE_P(Cases, CutRevealTest, ::testing::Values(CutAt::WhileDimming, CutAt::WhileSparkling));

TEST_F(MapRevealTest, EveryRevealOfARepeaterLiftsItsSlotOnceAndLeavesThePanelsSlotListsAlone) {
    MainCharacterPanel* repeaters = MakePanel("RepeaterPanel", {200, -700});
    map->mainRepeaterPanel = repeaters;
    auto courier = std::make_shared<RepeaterData>();
    // Gives the main panel a slot of its own, so its list has an entry that a reveal could
    // disturb.
    Slot(mainPanel, MakeCharacter(BusinessInfluence::TapPower));
    MapCharacterSlot* slot = Slot(repeaters, courier);
    const size_t mainSlots = mainPanel->GetCharacterList().size();

    // Runs twice because a slot added to a panel's list by the first reveal would show only in the
    // second, as a longer list or a node lifted twice.
    for (int reveal = 0; reveal < 2; ++reveal) {
        SCOPED_TRACE(reveal);
        map->ShowCharacterReveal(courier);
        Steps(8);
        EXPECT_EQ(Count(dim.lastLifted, slot->node()), 1);
        EXPECT_EQ(mainPanel->GetCharacterList().size(), mainSlots);
        EXPECT_FALSE(Revealing());
        EXPECT_FALSE(dim.dimmed);
    }
    // One dim for each reveal, none skipped the second time.
    EXPECT_EQ(dim.dims, 2);
}

// How the off-season dialog goes.
enum class OffSeason { Closes, NeverOpens, OpensAfterTheMapIsGone };

class OffSeasonRevealTest : public MapRevealTest, public ::testing::WithParamInterface<OffSeason> {};

TEST_P(OffSeasonRevealTest, ACharacterOfABusinessOffTheSeasonIsOfferedItsUpgradeAndTheRevealEnds) {
    Testing::FakeScreenManager dialogs;  // replaces the game's manager as the one that opens dialogs
    // This business has no panel on the map, which is what sends the reveal to the dialog after
    // its sparkle.
    auto forge = MakeData("Forge", 20, 90);
    auto smith = MakeCharacter(BusinessInfluence::One, forge.get());
    Slot(mainPanel, smith);
    Own(*smith);

    map->ShowCharacterReveal(smith);
    Steps(20);  // its businesses' sparkle (none on this map) ends with a second's pause
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].lookupKey, "OffSeasonUpgradeDialog");
    EXPECT_FALSE(dim.dimmed) << "the dim is gone before the dialog";
    // Up from the request on, before the dialog exists, and it has to fall again even if the
    // dialog never comes.
    EXPECT_TRUE(map->inOffSeasonDialog());
    switch (GetParam()) {
        case OffSeason::Closes:
            // Delivers the requested dialog. The reveal goes on waiting until it is closed, not
            // just until it opens.
            dialogs.OpenPending();
            Steps(5);
            EXPECT_TRUE(Revealing()) << "the reveal waits for the dialog";
            dialogs.dialog->Close();
            Steps(3);
            EXPECT_FALSE(Revealing());
            break;
        case OffSeason::NeverOpens:
            // After 50 more frames the reveal still waits, and after another 60 it has given up.
            // The limit lies between the two, and passing it clears both the reveal and the dialog
            // flag.
            Steps(50);
            EXPECT_TRUE(Revealing()) << "a slow dialog is waited for";
            Steps(60);
            EXPECT_FALSE(Revealing());
            EXPECT_FALSE(map->inOffSeasonDialog());
            break;
        case OffSeason::OpensAfterTheMapIsGone:
            // Destroying the map has to release the reveal flag, because the screen manager
            // outlives the map and would otherwise report a reveal for good.
            Engine::Node::Destroy(map->node());
            driver.Step();
            EXPECT_FALSE(Revealing());
            dialogs.OpenPending();  // nothing of the map runs
            dialogs.dialog->Close();
            driver.Step();
            // Leaves before the last check, since the map that raises the completion is gone.
            return;
    }
    // Closing the dialog and giving up on it both end in one completion, so a listener cannot tell
    // them apart by the count.
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, OffSeasonRevealTest,
                         ::testing::Values(OffSeason::Closes, OffSeason::NeverOpens,
                                           OffSeason::OpensAfterTheMapIsGone));

TEST_F(MapRevealTest, AListenerThatAsksForARevealWhenACutOneEndsLeavesOneRevealRunning) {
    auto cook = DinerCharacter();
    // Keeps the first reveal in its dim, so it is sure to be running when the next request cuts
    // it.
    dim.holdReady = true;
    map->ShowCharacterReveal(cook);
    Steps(4);
    ASSERT_EQ(dim.dims, 1);
    bool asked = false;
    const Engine::Subscription listener = map->onMapScreenSequenceComplete.Subscribe([&] {
        // exchange returns the old value, so only the first completion asks again. Without that,
        // each reveal cut by the listener's request could raise another one.
        if (!std::exchange(asked, true))
            map->ShowCharacterReveal(cook);
    });
    // Cutting the first reveal raises its completion, and the listener asks for a further reveal
    // while this call is still at work. The two requests must end in a single running reveal.
    map->ShowCharacterReveal(cook);
    Steps(6);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dim.dims, 2) << "one reveal dims again, not two";
    // Cut reveals have had their completion, so the one missing belongs to the reveal still held
    // in its dim.
    EXPECT_EQ(starts - completions, 1) << "one reveal runs";
    EXPECT_TRUE(Revealing());
}

TEST_F(MapRevealTest, ACharacterTheMapDoesNotShowEndsAtOnceWithItsCompletion) {
    // It influences every business, but it has no slot or panel here and no upgrade business, so
    // there is nothing to lift and no dim. The start and completion are raised all the same.
    map->ShowCharacterReveal(MakeCharacter(BusinessInfluence::All));
    Steps(3);
    EXPECT_EQ(dim.dims, 0);
    EXPECT_FALSE(Revealing());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(MapRevealTest, ABuildAndARenovationDimAroundTheirPanelUntilTheyEnd) {
    // Plays whatever the presentation waits for, a frame at a time, until the sparkle flags fall.
    const auto playOut = [this] {
        // At most 200 frames, so a presentation that gets stuck fails the checks that follow
        // instead of hanging the test.
        for (int i = 0;
             i < 200 && (screenManager->inBusinessSparkleSequence || map->businessSparkleSequenceActive());
             ++i) {
            if (!timer->permanentDisplayDone)
                timer->FinishPermanentDisplay();
            // Reports the end of the smoke animation by hand; the presentation waits for it.
            if (map->businessSmokeAnimatorActive)
                map->BusinessSparkleDone();
            sequences->delaySequence = false;  // the map has no scroll view to end its scrolls
            driver.Step();
        }
    };
    map->ShowBusinessBuild(*business);
    Steps(3);
    ASSERT_EQ(dim.dims, 1);
    EXPECT_EQ(Count(dim.lastLifted, panel->businessContainer.Get()), 1);
    playOut();
    EXPECT_FALSE(screenManager->inBusinessSparkleSequence);
    EXPECT_FALSE(dim.dimmed);

    map->ShowBusinessUpgrade(*business);
    // A few frames bring the renovation to its dim. The count goes on from the build, so 2 means
    // one dim for each.
    Steps(3);
    EXPECT_EQ(dim.dims, 2);
    EXPECT_TRUE(dim.dimmed);
    playOut();
    EXPECT_FALSE(map->businessSparkleSequenceActive());
    EXPECT_FALSE(dim.dimmed);
}

TEST_F(MapRevealTest, ABuildOrRenovationThatReplacesARunningOneTakesDownTheOlderDim) {
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    for (const Case& c : {Case{"build", [this] { map->ShowBusinessBuild(*business); }},
                          Case{"renovation", [this] { map->ShowBusinessUpgrade(*business); }}}) {
        SCOPED_TRACE(c.name);
        dim.dims = dim.removals = 0;
        // Holds the first presentation in its dim, so it is still running when the second call
        // arrives.
        dim.holdReady = true;
        c.show();
        Steps(3);
        ASSERT_TRUE(dim.dimmed);
        c.show();
        // Checked before any frame: the older dim is removed within the call itself, not by a
        // later step.
        EXPECT_EQ(dim.removals, 1);
        Steps(3);
        EXPECT_EQ(dim.dims, 2) << "the newer one dims again";
    }
}

TEST_F(MapRevealTest, TheMapDropsLeftoverLootAtEntryAndCutsBreakpointsShortAtExit) {
    Testing::FakeLootService loot;
    // No active businesses, so entering the map has no panels to build and the test sees only what
    // it does with the loot.
    GameMapScreen::hooks().activeBusinesses = [] { return std::vector<std::shared_ptr<BusinessData>>{}; };
    map->OnScreenEnter();
    EXPECT_EQ(loot.clears, 1);
    // Entry clears loot but does not interrupt it; the one interruption comes from the exit.
    EXPECT_EQ(loot.interruptions, 0);
    map->OnScreenExit();
    EXPECT_EQ(loot.interruptions, 1);
}

}  // namespace

}  // namespace map_reveal_test
