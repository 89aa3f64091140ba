// The map screen's presentations on one business panel: the floating bonus
// over the timer (one text, a perk list), the business bonus and the
// automation traveller's walk onto the panel, on the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SequenceService.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "engine/Animator.h"
#include "engine/Transform.h"
#include "engine/testing/RecordingAudioOutput.h"
#include "map/AutomatedBusinessTravellerPlacement.h"
#include "map/GameMapScreen.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapScreenPanelList.h"
#include "map/MapScreenTypes.h"
#include "tests/map/MapPanelFixture.h"
#include "tests/support/LoadedReference.h"
#include "ui/GameAudioController.h"

namespace map_presentations_test {

namespace {

using Engine::AnimatorController;
using Orientation = MapPanelItem::BusinessOrientation;

// Any state --<name> trigger--> the state of that name; each lasts long enough to stay put.
std::shared_ptr<AnimatorController> Poses(const std::vector<std::string>& names) {
    auto controller = std::make_shared<AnimatorController>();
    // All states share one clip, so only the state name tells poses apart; the tests read it
    // through IsName.
    controller->animationClips = {Engine::AnimationClip("pose", 100)};
    for (const std::string& name : names) {
        Engine::AnimatorParameter trigger;
        trigger.name = name;
        controller->parameters.push_back(trigger);
        Engine::AnimatorState state;
        state.name = name;
        state.clip = "pose";
        controller->states.push_back(state);
        Engine::AnimatorTransition to;
        to.to = name;
        Engine::AnimatorCondition when;
        when.parameter = name;
        to.conditions = {when};
        // The transition goes on the controller and not on a state, which is what makes it
        // reachable from any pose.
        controller->transitions.push_back(to);
    }
    return controller;
}

// Adds a map screen, its panel list, a smoke animator and text anchors to the panel and timer of
// the base fixture. Tests start a presentation, step frames, and call BusinessSparkleDone or
// FinishPermanentDisplay themselves to mark the end of an animation. The counters record the map's
// started and complete events, so the tests can check when a sequence ends as well as whether it
// does.
class MapPresentationsTest : public Testing::MapPanelFixture {
protected:
    void SetUp() override {
        MapPanelFixture::SetUp();
        RegisterMapScreenTypes();
        sequences = Engine::Node::Create("Sequences")->AddComponent<SequenceService>();
        // The hooks are static and outlive a test, so they are reset before use. The goal hook
        // captures `this`, which is why TearDown empties them again.
        GameMapScreen::hooks() = {};
        GameMapScreen::hooks().setupGoalDisplay = [this] { ++goalSetups; };
        Engine::Node* mapNode = Rect("Map", root, {1080, 1920});
        mapNode->SetSiblingIndex(0);
        map = mapNode->AddComponent<GameMapScreen>();
        map->SetUp(Testing::RunningMapServices());
        panels = Rect("Panels", mapNode, {1080, 1920})->AddComponent<MapScreenPanelList>();
        map->mapBusinessList.Set(panels);
        smoke = Rect("Smoke", mapNode, {10, 10})->AddComponent<Engine::Animator>();
        map->businessSmokeAnimator.Set(smoke);
        map->upgradeFloatingTextContainer.Set(Rect("FloatingText", mapNode, {10, 10}));
        // The sparkle and text anchors have different x offsets, 100 and -100, so a check on x
        // alone shows which of the two an effect was moved to.
        panel->businessSparkleLoc.Set(Rect("SparkleLoc", panel->node(), {1, 1}, {100, 50}));
        panel->upgradeFloatingTextLoc.Set(Rect("TextLoc", panel->node(), {1, 1}, {-100, 80}));
        timer->permanentMultiplierText.Set(Text("Bonus", timer->node()));
        timer->oldPermanentMultiplierText.Set(Text("OldBonus", timer->node()));
        started = map->onMapScreenSequenceStarted.Subscribe([this] { ++starts; });
        completed = map->onMapScreenSequenceComplete.Subscribe([this] { ++completions; });
    }
    void TearDown() override {
        // The event callbacks capture this fixture, so the subscriptions are released before the
        // base class takes its scene down.
        started = {};
        completed = {};
        GameMapScreen::hooks() = {};
        MapPanelFixture::TearDown();
        // The sequence node was created on its own and not under the root, so it is destroyed here
        // explicitly.
        Engine::Node::Destroy(sequences->node());
    }

    // Setting up the panel and listing it are separate steps: the map finds a business's panel
    // through the list. Each call adds an entry, so a test that calls this again clears the list
    // first.
    void ShowPanel(Orientation orientation) {
        panel->Setup(diner, orientation, &host);
        panels->AddExistingPanel(*panel, diner, orientation);
        driver.Step();
    }
    // Steps frames until the timer shows a bonus; false when none comes.
    bool AwaitDisplay(int frames = 10) {
        // permanentDisplayDone is false while a bonus is on show, so a display already running
        // returns true without a step. Finish one display before awaiting the next, or the same
        // one is counted twice.
        for (int i = 0; i < frames && timer->permanentDisplayDone; ++i)
            driver.Step();
        return !timer->permanentDisplayDone;
    }
    // A traveller at its home under the map, handed the map by the map's first entry.
    MapAutomatedBusinessTraveller* EnterWithTraveller(Engine::Node*& home) {
        // The season has the diner active, while the hook reports no active businesses to the map
        // screen. `home` is handed back so that tests can compare the traveller's parent and
        // position with it.
        seasons.season->active = {diner};
        GameMapScreen::hooks().activeBusinesses = [] { return std::vector<std::shared_ptr<BusinessData>>{}; };
        home = Rect("Home", map->node(), {10, 10}, {-400, -800});
        Engine::Node* travellerNode = Rect("Traveller", home, {10, 10});
        auto* traveller = travellerNode->AddComponent<MapAutomatedBusinessTraveller>();
        auto* poses = travellerNode->AddComponent<Engine::Animator>();
        poses->runtimeAnimatorController = Poses({"Idle", "Left", "Right"});
        traveller->_animator.Set(poses);
        traveller->_timingArray = {5};
        // Entering comes last, once the traveller has its animator and timings, because this is
        // the call that hands it the map.
        map->OnScreenEnter();
        return traveller;
    }
    Engine::Vector3 World(Engine::Node* node) const { return Engine::GetTransform(node)->position(); }

    SequenceService* sequences = nullptr;
    GameMapScreen* map = nullptr;
    MapScreenPanelList* panels = nullptr;
    Engine::Animator* smoke = nullptr;
    Engine::Subscription started, completed;
    int starts = 0, completions = 0, goalSetups = 0;
};

TEST_F(MapPresentationsTest, OneBonusPuffsSmokeThenShowsTheTimerBonusUntilItsAnimationEnds) {
    ShowPanel(Orientation::Left);
    // The flag is set to done by hand so that the later change to false can only come from this
    // bonus.
    timer->permanentDisplayDone = true;
    map->ShowUpgradeFloatingText(UpgradePerkType::Payout, *panel, 3, 2, false);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(map->businessSmokeAnimatorActive);
    EXPECT_FLOAT_EQ(smoke->speed, 0.6f);
    EXPECT_EQ(World(smoke->node()).x, World(panel->businessSparkleLoc.Get()).x);
    // The smoke is still active, since nothing has reported its end. Three frames without a
    // display show that the text waits for that report and not for a delay.
    driver.Step(3);
    EXPECT_TRUE(timer->permanentDisplayDone) << "the bonus waits for the smoke";

    map->BusinessSparkleDone();
    ASSERT_TRUE(AwaitDisplay());
    // The arguments 3 and 2 are the new and the old multiplier, shown as "x3" and "x2" in their
    // own text fields.
    EXPECT_EQ(timer->permanentMultiplierText->text(), "x3");
    EXPECT_EQ(timer->oldPermanentMultiplierText->text(), "x2");
    EXPECT_EQ(World(map->upgradeFloatingTextContainer.Get()).x, World(panel->upgradeFloatingTextLoc.Get()).x);
    // Time alone does not end the display: the routine stays active, with no completion, until the
    // timer's animation is reported finished.
    driver.Step(5);
    EXPECT_TRUE(map->isFloatingTextActive());
    EXPECT_EQ(completions, 0);

    timer->FinishPermanentDisplay();
    driver.Step(3);
    EXPECT_FALSE(map->isFloatingTextActive());
    EXPECT_EQ(completions, 1);
}

TEST_F(MapPresentationsTest, ANewerBonusStopsTheRunningOneWhoseCompletionNeverComes) {
    ShowPanel(Orientation::Left);
    map->ShowUpgradeFloatingText(UpgradePerkType::Payout, *panel, 3, 2, false);
    driver.Step();
    // The first bonus is one frame in and still waiting for its smoke. The second call replaces
    // it, so a single BusinessSparkleDone is enough to bring up "x5".
    map->ShowUpgradeFloatingText(UpgradePerkType::Payout, *panel, 5, 3, false);
    map->BusinessSparkleDone();
    ASSERT_TRUE(AwaitDisplay());
    EXPECT_EQ(timer->permanentMultiplierText->text(), "x5");
    timer->FinishPermanentDisplay();
    driver.Step(3);
    // Both calls raise the started event but only the second completes. A listener that counts
    // starts against completions would therefore stay one behind.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(map->isFloatingTextActive());
}

TEST_F(MapPresentationsTest, APerkListPlaysEachShownPerkInTurnAndSkipsOnesTheTimerCannotShow) {
    ShowPanel(Orientation::Left);
    timer->Setup(business);
    // A business's bonus display knows payouts and timer reductions only.
    map->ShowUpgradeFloatingText(
        {UpgradePerkType::Payout, UpgradePerkType::Discount, UpgradePerkType::TimerReduction}, *panel,
        nullptr, false, true, false);
    int displays = 0;
    // Each pass waits for a display, holds it for four frames and then ends it. The loop stops
    // when ten frames bring no further display. Payout and TimerReduction make two passes;
    // Discount is skipped without using up a display or stalling the list.
    while (AwaitDisplay()) {
        ++displays;
        driver.Step(4);
        EXPECT_FALSE(timer->permanentDisplayDone) << "display " << displays << " waits for its animation";
        // The list is one sequence, so completion must not be raised between its perks, only once
        // after the last.
        EXPECT_EQ(completions, 0);
        timer->FinishPermanentDisplay();
    }
    EXPECT_EQ(displays, 2);
    EXPECT_EQ(completions, 1);
    // The closing puff plays after the routine counts as finished.
    EXPECT_FALSE(map->isFloatingTextActive());
    EXPECT_TRUE(map->businessSmokeAnimatorActive);
    EXPECT_FLOAT_EQ(smoke->speed, 0.6f);
}

TEST_F(MapPresentationsTest, ABusinessBonusHoldsTheSparkleFlagUntilItsTextAndTheGoalPanelAreDone) {
    ShowPanel(Orientation::Left);
    sequences->delaySequence = true;  // a scroll still runs
    map->ShowBusinessBonus(*business, UpgradePerkType::TimerReduction, 2, 1.5);
    // The flag is raised within the call itself, before any frame runs, so the bonus already
    // counts as active while it waits for the scroll.
    EXPECT_TRUE(map->businessSparkleSequenceActive());
    driver.Step(5);
    EXPECT_FALSE(map->isFloatingTextActive()) << "the text waits for the scroll";
    sequences->delaySequence = false;
    driver.Step();
    EXPECT_TRUE(map->isFloatingTextActive());
    // The text started by the bonus goes through the same smoke wait as a direct
    // ShowUpgradeFloatingText, so the smoke's end has to be reported here too.
    map->BusinessSparkleDone();
    ASSERT_TRUE(AwaitDisplay());
    EXPECT_EQ(timer->permanentMultiplierText->text(), "x2");
    timer->FinishPermanentDisplay();
    // Several steps follow the end of the text: the text sequence completes, the goal display is
    // set up, and the bonus completes and drops its flag. Six frames leave room for all of them.
    driver.Step(6);
    EXPECT_FALSE(map->businessSparkleSequenceActive());
    EXPECT_EQ(goalSetups, 1);
    EXPECT_TRUE(map->callGoalReadyOnScreenEnter);
    EXPECT_EQ(starts, 2);  // the bonus and its text
    EXPECT_EQ(completions, 2);
}

TEST_F(MapPresentationsTest, TheTravellerWalksOntoTheFirstShownPlacementFacingIntoThePanel) {
    struct Case {
        Orientation orientation;
        bool firstShown;
        const char* walk;
    };
    Engine::Node* home = nullptr;
    MapAutomatedBusinessTraveller* traveller = EnterWithTraveller(home);
    // Other code reaches the traveller through this shared instance, so the test first makes sure
    // that it is the one built here.
    ASSERT_EQ(AutomatedBusinessTraveller::instance(), traveller);
    auto* poses = traveller->_animator.Get();
    // The walk is named after the direction of movement, opposite to the panel's side: a left
    // panel is entered walking "Right". The third case hides the first placement, so the second
    // must be chosen.
    for (const Case& c : {Case{Orientation::Left, true, "Right"}, Case{Orientation::Right, true, "Left"},
                          Case{Orientation::Right, false, "Left"}}) {
        SCOPED_TRACE(std::string(c.walk) + (c.firstShown ? " first" : " second"));
        ShowPanel(c.orientation);
        Engine::Node* spots[2] = {};
        for (int i = 0; i < 2; ++i) {
            // The spots stand 40 units apart, so the x check below can tell the two stands from
            // each other.
            Engine::Node* spot = Rect("Spot" + std::to_string(i), panel->node(), {1, 1}, {float(40 * i), 0});
            spot->AddComponent<AutomatedBusinessTravellerPlacement>()
                ->automatedBusinessTravallerContainer.Set(Rect("Stand", spot, {1, 1}));
            spots[i] = spot;
        }
        spots[0]->SetActive(c.firstShown);
        Engine::Node* stand = spots[c.firstShown ? 0 : 1]->children()[0];

        map->SetAndPlayAutomatedBusinessTravellerAnimation(*diner);
        // Ready turns false as soon as the walk starts and true again only when its end is
        // reported, which also starts the wait for the next hop.
        EXPECT_FALSE(map->automatedBusinessTravellerAnimationReady());
        driver.Step();
        EXPECT_EQ(traveller->node()->parent(), stand);
        EXPECT_EQ(World(traveller->node()).x, World(stand).x);
        EXPECT_TRUE(poses->GetCurrentAnimatorStateInfo().IsName(c.walk));

        map->AutomatedBusinessTravellerAnimationDone();
        EXPECT_TRUE(map->automatedBusinessTravellerAnimationReady());
        EXPECT_TRUE(traveller->isWaiting()) << "the next hop's wait starts";

        map->StopAutomatedBusinessTravellerAnimation();
        driver.Step();
        EXPECT_TRUE(poses->GetCurrentAnimatorStateInfo().IsName("Idle"));
        // The traveller is now a child of a stand inside a spot. It has to go home first, or
        // destroying the spot would take it along and the next case would have no traveller.
        traveller->MoveTo(home);
        for (Engine::Node* spot : spots)
            Engine::Node::Destroy(spot);
        // The frame lets the destroyed spots go before the next case looks for placements, and
        // clearing the list keeps the next ShowPanel from listing the panel twice.
        driver.Step();
        panels->Clear();
    }
}

TEST_F(MapPresentationsTest, ATravellerVisitingAPanelWithoutAShownPlacementGoesHome) {
    Engine::Node* home = nullptr;
    MapAutomatedBusinessTraveller* traveller = EnterWithTraveller(home);
    ShowPanel(Orientation::Left);
    Engine::Node* spot = Rect("Spot", panel->node(), {1, 1});
    spot->AddComponent<AutomatedBusinessTravellerPlacement>()->automatedBusinessTravallerContainer.Set(
        Rect("Stand", spot, {1, 1}));
    // The traveller is put on the stand before the spot is hidden, so it starts out inside an
    // inactive placement. With no shown placement to choose, the map must send it home within the
    // call, as no frame is stepped before the check.
    traveller->MoveTo(spot->children()[0]);
    spot->SetActive(false);
    map->SetAndPlayAutomatedBusinessTravellerAnimation(*diner);
    EXPECT_EQ(traveller->node()->parent(), home);
    EXPECT_EQ(World(traveller->node()).x, World(home).x);
}

TEST_F(MapPresentationsTest, TheAmbienceLoopsFromARandomPointWhileTheMapIsShownAndFollowsSoundAndPause) {
    Engine::Testing::RecordingAudioOutput speakers;
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = "Harbour";
    // The clip length bounds the random starting point, so the voice may begin anywhere from 0 to
    // 40 seconds.
    clip->metadata["length"] = 40.0;
    GameMapScreen::hooks().mapScreenAmbience = [clip] { return clip; };
    GameMapScreen::hooks().activeBusinesses = [] { return std::vector<std::shared_ptr<BusinessData>>{}; };
    GameAudioController& audio = GameAudioController::shared();

    map->OnScreenEnter();
    ASSERT_EQ(speakers.started.size(), 1u);
    const Engine::Voice& loop = speakers.started[0];
    EXPECT_EQ(loop.clip, clip);
    EXPECT_TRUE(loop.loop);
    EXPECT_GE(loop.startSeconds, 0);
    EXPECT_LE(loop.startSeconds, 40);
    ASSERT_NE(map->ambientSound, nullptr);
    EXPECT_FLOAT_EQ(map->ambientSound->volume(), 1);

    struct Case {
        bool sfxOn, paused;
        float volume;
    };
    // Volume is 1 only with sound on and audio not paused. The middle case turns sound on during a
    // pause and must stay at 0, then return to 1 on unpausing without another HandleSfxChanged.
    for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 1}}) {
        SCOPED_TRACE(std::string(c.sfxOn ? "on" : "off") + (c.paused ? " paused" : ""));
        if (c.paused)
            audio.PauseAudio();  // raises the pause change the map follows
        map->HandleSfxChanged(c.sfxOn);
        EXPECT_FLOAT_EQ(map->ambientSound->volume(), c.volume);
        if (c.paused) {
            audio.UnPauseAudio();
            EXPECT_FLOAT_EQ(map->ambientSound->volume(), 1);
        }
    }

    // The exit sets ambientSound to null, so this copy of the handle is kept to check that the
    // sound itself was stopped.
    const std::shared_ptr<Engine::SoundHandle> played = map->ambientSound;
    map->OnScreenExit();
    EXPECT_EQ(map->ambientSound, nullptr);
    EXPECT_FALSE(played->isPlaying());
    EXPECT_EQ(speakers.stopped.size(), 1u);
    audio.PauseAudio();
    audio.UnPauseAudio();  // no longer followed
    EXPECT_EQ(speakers.started.size(), 1u);
}

class OneBusinessCharacter final : public CharacterData {
public:
    // Not owned: the business must outlive the character. It is null by default, which stands for
    // a character that upgrades no single business.
    const BusinessData* business = nullptr;
    const BusinessData* upgradeBusinessData() const override { return business; }
};

TEST_F(MapPresentationsTest, ACharactersPanelsAreTheOnesItImprovesInSeasonOrder) {
    ShowPanel(Orientation::Left);
    auto forge = MakeData("Forge", 20, 90);
    auto* forgePanel = Rect("ForgePanel", root, {100, 100})->AddComponent<MapPanelItem>();
    // The forge panel is only listed, never set up, because the lookup under test goes by the
    // business stored with each entry. Listing it after the diner fixes the order expected below.
    panels->AddExistingPanel(*forgePanel, forge, Orientation::Right);

    auto everyone = std::make_shared<OneBusinessCharacter>();
    everyone->businessInfluence = BusinessInfluence::All;
    auto smith = std::make_shared<OneBusinessCharacter>();
    smith->businessInfluence = BusinessInfluence::One;
    smith->business = forge.get();
    auto regular = std::make_shared<OneBusinessCharacter>();  // a diner regular: improves nothing itself
    data.Associate(*diner, {regular});

    struct Case {
        const char* name;
        const CharacterData& character;
        bool associated;
        std::vector<MapPanelItem*> panels;
    };
    // The association counts only when asked for, and it adds just the businesses linked to that
    // character: the smith gets the forge alone even with the flag set, while the regular gets the
    // diner with it and nothing without it.
    for (const Case& c : {Case{"all", *everyone, false, {panel, forgePanel}},
                          Case{"own business", *smith, true, {forgePanel}},
                          Case{"associated, asked", *regular, true, {panel}},
                          Case{"associated, not asked", *regular, false, {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(panels->GetMapPanelList(c.character, c.associated), c.panels);
    }
}

TEST_F(MapPresentationsTest, TheSmokeAndTheCharacterSparkleEachPlayTheirSound) {
    Engine::Testing::RecordingAudioOutput speakers;
    using Clip = Moorfield::Services::AssetManagement::AssetReferenceAudioClip;
    data.audioConfigurationData = std::make_shared<AudioConfigurationData>();
    // Both sound fields are filled through member pointers, each with a clip named after its
    // effect, so the names recorded by the output show which field was played.
    for (auto [field, name] : {std::pair{&AudioConfigurationData::smokeEffect, "Smoke"},
                               std::pair{&AudioConfigurationData::sparkleEffect, "Sparkle"}}) {
        auto clip = std::make_shared<Engine::AudioClip>();
        clip->name = name;
        (*data.audioConfigurationData).*field = Testing::LoadedReference<Clip>(clip);
    }
    GameAudioController::shared();
    auto* sparkle = Rect("CharacterSparkle", map->node(), {10, 10})->AddComponent<Engine::Animator>();
    map->characterSparkles.Set(sparkle);
    ShowPanel(Orientation::Left);

    map->PlayBusinessSmoke(true, panel);
    // This smoke runs at 1.4, while the puffs around the bonus texts run at 0.6.
    EXPECT_FLOAT_EQ(smoke->speed, 1.4f);
    map->ShowCharacterSparkle({0, 0, 0}, nullptr);
    EXPECT_TRUE(map->characterSparkleActive);
    // One entry per effect, in the order played, so a sound repeated or missing would fail here as
    // well.
    EXPECT_EQ(speakers.OneShotNames(), (std::vector<std::string>{"Smoke", "Sparkle"}));
}

TEST_F(MapPresentationsTest, ABusinessUpgradeWaitsForItsScrollAndTheRenovationBeforeItsBonusTexts) {
    ShowPanel(Orientation::Left);
    map->ShowBusinessUpgrade(*business);
    EXPECT_TRUE(map->businessSparkleSequenceActive());
    driver.Step();
    EXPECT_TRUE(sequences->delaySequence) << "the upgrade holds the queue while it scrolls";
    // Ten more frames raise no second start: the bonus texts are held for as long as the scroll
    // keeps delaySequence set.
    driver.Step(10);
    EXPECT_EQ(starts, 1);
    sequences->delaySequence = false;  // the scroll ends
    int frames = 0;                    // of a tenth of a second
    while (starts < 2 && frames < 50) {
        driver.Step();
        ++frames;
    }
    // 0.3 s after the scroll, then 1.3 s of the renovation.
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 19);
    // Each pass ends the running display and steps once, stopping when a frame leaves none on
    // show. The limit of 30 turns a display that never ends into a failed check instead of a hang.
    for (int i = 0; i < 30 && timer->permanentDisplayDone == false; ++i) {
        timer->FinishPermanentDisplay();
        driver.Step();
    }
    for (int i = 0; i < 30 && map->businessSparkleSequenceActive(); ++i)
        driver.Step();
    EXPECT_FALSE(map->businessSparkleSequenceActive());
    EXPECT_EQ(goalSetups, 1);
    EXPECT_EQ(completions, 2);  // the upgrade and its texts
}

}  // namespace

}  // namespace map_presentations_test
