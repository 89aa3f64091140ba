/*
 * Checks the steps a story scene is built from: how dialogue lines are numbered and reported,
 * which puppet a slot gets, what a scene set-up does to the stage, how long steps wait and how
 * they load from a bundle. Steps are performed against a table or recording scene, run by a bare
 * host component when they wait; the dialogue set is played through a PlotPointDialog with taps.
 * Time moves when a test steps the fixture's frame driver, so waits are exact to a frame. The
 * viewed-line hook, the display-puppet hook, the asset loader and the dialog's statics are shared
 * by the whole process, so each is put in place and undone around the test that needs it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/BundlePacker.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "story/PlotPointDialog.h"
#include "story/steps/SceneSteps.h"
#include "support/LoadedReference.h"

namespace scene_steps_test {

namespace {

namespace Actions = Moorfield::Hollowmere::Features::PlotPoints::Actions;
using Moorfield::Services::Localization::LocalizableString;
using StoryTesting::Journal;

// Has no behaviour of its own: it gives a step's routine a component to run on where no dialog
// plays the scene.
class Host : public Engine::Component {};

namespace Assets = Moorfield::Services::AssetManagement;

// Serves one blueprint by name, as the asset manager would from its bundles.
class OneBlueprintLoader final : public Assets::AssetReferenceLoader {
public:
    // Members are initialised in the order they are declared, so the blueprint is held before
    // Install makes this loader reachable. What Install returns is kept and put back on
    // destruction, so loaders must be destroyed in the reverse order of their creation.
    explicit OneBlueprintLoader(std::shared_ptr<Engine::Blueprint> blueprint)
        : served(std::move(blueprint)), previous(Assets::AssetReferenceLoader::Install(this)) {}
    ~OneBlueprintLoader() override { Assets::AssetReferenceLoader::Install(previous); }
    bool IsBundleDownloaded(const std::string&) const override { return false; }
    bool IsBundleLoaded(const std::string&) const override { return false; }
    Engine::RoutineHandle LoadBundle(std::string, std::function<void()>, Assets::ErrorCallback,
                                     Assets::ProgressCallback) override {
        return {};
    }
    // Any other name gives null, and the error callback is not called.
    std::shared_ptr<Engine::Asset> GetAsset(const std::string& assetName, const std::string&,
                                            const Assets::ErrorCallback&) override {
        return assetName == served->name ? served : nullptr;
    }
    std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string&, const std::string&,
                                                      const std::string&,
                                                      const Assets::ErrorCallback&) override {
        return nullptr;
    }
    // Calls onComplete before returning, with null for an unknown name, so no frame has to pass
    // for a load to finish.
    Engine::RoutineHandle GetAssetAsync(std::string assetName, std::string typeName,
                                        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete,
                                        Assets::ErrorCallback onError) override {
        onComplete(GetAsset(assetName, typeName, onError));
        return {};
    }
    // Drops its callbacks: neither success nor failure is reported.
    Engine::RoutineHandle GetAssetFromBundleAsync(std::string, std::string, std::string,
                                                  std::function<void(std::shared_ptr<Engine::Asset>)>,
                                                  Assets::ErrorCallback) override {
        return {};
    }
    std::shared_ptr<Engine::Blueprint> served;
    Assets::AssetReferenceLoader* previous;
};

// Makes a new object on each call. Lines are looked up by identity, so a test must keep the
// pointer it wants to find again.
std::shared_ptr<Actions::Dialogue> Line(const std::string& character, const std::string& text) {
    auto line = std::make_shared<Actions::Dialogue>();
    line->_character = character;
    line->_text = LocalizableString(text);
    return line;
}

// Moves its own copies of the pointers into the set; the caller's pointers still name the same
// lines.
std::shared_ptr<Actions::DialogueSet> Set(std::vector<std::shared_ptr<Actions::Dialogue>> lines) {
    auto set = std::make_shared<Actions::DialogueSet>();
    for (auto& line : lines)
        set->_lines.emplace_back(std::move(line));
    return set;
}

class StepsTest : public ::testing::Test {
protected:
    // Statics are reset on both sides of a test, so neither an earlier test's leftovers nor this
    // one's can reach another.
    void SetUp() override {
        PlotPointDialog::ResetStatics();
        Actions::Dialogue::SetDialogueViewedHook(
            [this](const Actions::DialogueViewed& v) { viewed.push_back(v); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture does.
        Actions::Dialogue::SetDialogueViewedHook({});
        PlotPointDialog::ResetStatics();
    }
    PlotPointDialog* NewDialog() {
        return Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    // Reports in the order they arrived, filled by the hook from SetUp.
    std::vector<Actions::DialogueViewed> viewed;
};

// Numbers start at 1 and run on from one set to the next: the first set holds three lines, so b1
// is 3 + 1 = 4. A line outside a set, or in a set inside a group, gets -1 and does not move the
// count.
TEST_F(StepsTest, LinesAreCountedAcrossTheTopLevelDialogueSets) {
    auto a1 = Line("Mabel", "One"), a2 = Line("Mabel", "Two"), a3 = Line("Otto", "Three");
    auto b1 = Line("Otto", "Four");
    auto loose = Line("Otto", "Alone");
    auto nested = Line("Otto", "Nested");
    auto data = StoryTesting::Sequence(
        {Set({a1, a2, a3}), loose, StoryTesting::ListGroup::Make({Set({nested})}), Set({b1})});
    struct Case {
        std::shared_ptr<Actions::Dialogue> line;
        int32_t index;
    };
    for (const Case& c : std::vector<Case>{{a1, 1}, {a2, 2}, {a3, 3}, {b1, 4}, {loose, -1}, {nested, -1}}) {
        SCOPED_TRACE(c.line->_text.GetLocalized());
        EXPECT_EQ(Actions::GetDialogActionIndex(*data, *c.line), c.index);
    }
    // Three lines and one line from the two top-level sets; the loose and the nested line are left
    // out here too, so the total matches the highest index.
    EXPECT_EQ(Actions::GetTotalDialogActions(*data), 4);
    // A line equal in content is still another line.
    EXPECT_EQ(Actions::GetDialogActionIndex(*data, *Line("Mabel", "One")), -1);
}

// Three lines take three taps; each reports its place, the total and the
// whole seconds it showed. A speaker with no slot still waits and reports.
TEST_F(StepsTest, ADialogueSetWaitsForATapPerLineAndReportsEach) {
    PlotPointDialog* dialog = NewDialog();
    // Mabel alone gets a slot, which leaves the second line's speaker without one.
    dialog->SetUpSlot("Left", "Mabel", nullptr, false);
    auto data =
        StoryTesting::Sequence({Set({Line("Mabel", "One"), Line("Nobody", "Two"), Line("Mabel", "Three")})});
    // Comes back in each report as plotPointName.
    data->name = "Story/Supper.asset";
    int completed = 0;
    dialog->Run(data, [&] { ++completed; });
    const std::vector<double> waits = {2.5, 0.2, 1.0};
    for (size_t i = 0; i < waits.size(); ++i) {
        driver.Advance(waits[i]);
        EXPECT_TRUE(dialog->waitingForInput());
        // Line i is not reported while it waits; its report follows the tap.
        EXPECT_EQ(viewed.size(), i);
        EXPECT_TRUE(dialog->shareAllowed());
        dialog->HandlePlayerTap();
        // Gives the tapped line time to report and the scene time to move on. After the last tap
        // these frames also let the run complete, which is checked right after the loop.
        driver.Step(2);
    }
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(viewed.size(), 3u);
    // The waits above with their fractions dropped: 2.5 gives 2, 0.2 gives 0 and 1.0 gives 1.
    const std::vector<float> seconds = {2, 0, 1};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(viewed[i].plotPointName, "Story/Supper.asset");
        EXPECT_EQ(viewed[i].plotPointNumber, 0);
        EXPECT_EQ(viewed[i].dialogScreenNumber, i + 1);
        EXPECT_EQ(viewed[i].totalDialogScreens, 3);
        EXPECT_FLOAT_EQ(viewed[i].durationSeconds, seconds[i]);
    }
    // Sharing was allowed during each wait and is withdrawn once the scene is over.
    EXPECT_FALSE(dialog->shareAllowed());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Cannot find slot for character Nobody."));
}

// A scene's calls on the stage, in order.
class RecordingScene : public StoryTesting::TableScene {
public:
    // One string for each call, so a single comparison checks the calls, their arguments and their
    // order.
    std::vector<std::string> calls;
    void SetTemplate(const std::shared_ptr<Engine::Blueprint>& blueprint) override {
        calls.push_back(std::string("template ") + (blueprint ? blueprint->name : "none"));
    }
    void SetUpSlot(const std::string& slot, const std::string& character,
                   const std::shared_ptr<Engine::Blueprint>& blueprint, bool flip) override {
        // Unlike the template, the blueprint must not be null here: a step with no puppet has to
        // leave the call out.
        calls.push_back("slot " + slot + " " + character + " " + blueprint->name + (flip ? " flipped" : ""));
    }
    void ClearSlot(const std::string& slot) override { calls.push_back("clear " + slot); }
};

// A slot's puppet: the costume blueprint named (a costume display names its
// puppet), else the puppet of the display of the costume the character
// wears now, so the scene follows the player's choice; neither places
// nothing and maps no name.
TEST_F(StepsTest, ASlotsPuppetIsTheNamedCostumesOrTheOneTheCharacterWears) {
    const auto blueprint = [](const std::string& name) {
        auto made = std::make_shared<Engine::Blueprint>();
        made->name = name;
        return made;
    };
    const auto chefPuppet = blueprint("ChefPuppet"), gownPuppet = blueprint("GownPuppet");
    const auto chefDisplay = blueprint("ChefDisplay"), gownDisplay = blueprint("GownDisplay");
    const auto plain = blueprint("Plain");
    // What the characters' costume display look-up answers: the displays' puppets.
    Actions::SetupSlot::SetDisplayPuppetHook(
        [&](const Engine::Blueprint& display) -> std::shared_ptr<Engine::Blueprint> {
            // Displays are told apart by address. Plain matches neither and gets null, and the
            // step then places Plain itself as the puppet.
            if (&display == chefDisplay.get())
                return chefPuppet;
            if (&display == gownDisplay.get())
                return gownPuppet;
            return nullptr;
        });
    // The hook refers to this test's locals. This guard is declared after them and so destroyed
    // first, which clears the hook while they still exist, even on an early return.
    struct Unhook {
        ~Unhook() { Actions::SetupSlot::SetDisplayPuppetHook({}); }
    } unhook;
    const auto costume = [](const std::string& name, const std::shared_ptr<Engine::Blueprint>& display) {
        auto made = std::make_shared<CostumeData>();
        made->name = name;
        // Without a display the reference stays unset, which is the case Rags stands for.
        if (display)
            made->_display = Testing::LoadedReference<Actions::BlueprintReference>(display, display->name);
        return made;
    };
    auto mabel = std::make_shared<CharacterData>();
    mabel->name = "Mabel";
    const auto apron = costume("Apron", chefDisplay), gown = costume("Gown", gownDisplay);
    // Nothing is equipped yet, and the cases below expect Apron, the first of the two, to count as
    // worn.
    mabel->SetAllCostumeData({apron, gown});
    auto bare = std::make_shared<CharacterData>();
    bare->name = "Otto";
    bare->SetAllCostumeData({costume("Rags", nullptr)});

    // Either argument may be null, which leaves that reference unset. The character name stays
    // Mabel even with Otto's data: the data decides the costume, while the name is what the scene
    // is told.
    const auto slot = [&](std::shared_ptr<Engine::Blueprint> named,
                          std::shared_ptr<CharacterData> character) {
        auto made = std::make_shared<Actions::SetupSlot>();
        made->_slotName = "Left";
        made->_characterName = "Mabel";
        if (named)
            made->_costumeAssetReference =
                Testing::LoadedReference<Actions::BlueprintReference>(named, named->name);
        if (character)
            made->_abstractCharacterDataAssetReference =
                Testing::LoadedReference<Actions::SetupSlot::CharacterReference>(
                    std::shared_ptr<AbstractCharacterData>(character), character->name);
        return made;
    };
    struct Case {
        const char* what;
        std::shared_ptr<Actions::SetupSlot> step;
        // Empty means the step must not touch the stage at all.
        std::vector<std::string> calls;
    };
    // The first case gives both a costume and a character, and the named costume wins. The third
    // goes from Apron to ChefDisplay and, through the hook, to ChefPuppet.
    const Case cases[] = {
        {"a plain costume blueprint", slot(plain, mabel), {"slot Left Mabel Plain"}},
        {"a costume display", slot(chefDisplay, nullptr), {"slot Left Mabel ChefPuppet"}},
        {"the character's worn (default) costume", slot(nullptr, mabel), {"slot Left Mabel ChefPuppet"}},
        {"a worn costume without a display", slot(nullptr, bare), {}},
        {"neither", slot(nullptr, nullptr), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so calls do not carry over from the one before.
        RecordingScene scene;
        c.step->PreviewPerform(scene);
        EXPECT_EQ(scene.calls, c.calls);
    }
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "the costume Rags of Otto has no display"));

    // The player dresses Mabel in the gown: the next scene shows the gown.
    mabel->EquipCostume(gown);
    RecordingScene scene;
    // Same character data, another costume worn: Gown leads to GownDisplay, and the hook turns
    // that into GownPuppet.
    slot(nullptr, mabel)->PreviewPerform(scene);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"slot Left Mabel GownPuppet"}));
}

TEST_F(StepsTest, ASceneSetUpSetsTheStageThenItsSlots) {
    RecordingScene scene;
    Host* host = Engine::Node::Create("Host")->AddComponent<Host>();
    auto setup = PlotPointAction::Create<Actions::SceneSetup>(nullptr);
    ASSERT_NE(setup->_setTemplate, nullptr);  // made with the group
    EXPECT_TRUE(setup->setsUpStage());
    auto costume = std::make_shared<Engine::Blueprint>();
    costume->name = "Chef";
    // Must be in place before the steps are performed, and stays until the end of the test because
    // the set-up is performed twice.
    OneBlueprintLoader loader(costume);
    auto placed = std::make_shared<Actions::SetupSlot>();
    placed->_slotName = "Left";
    placed->_characterName = "Mabel";
    // Holds a name and no loaded blueprint, so performing the step has to fetch Chef from the
    // loader above.
    placed->_costumeAssetReference = Actions::BlueprintReference("Chef");
    placed->_flip = true;
    auto empty = std::make_shared<Actions::SetupSlot>();  // no costume: changes nothing
    empty->_slotName = "Right";
    empty->_characterName = "Otto";
    setup->_slotSetup.emplace_back(placed);
    setup->_slotSetup.emplace_back(empty);
    auto clear = std::make_shared<Actions::ClearSlot>();
    clear->_slotName = "Left";
    // The clear step names the slot the set-up fills, so the recorded order shows that the set-up
    // has finished before the next step acts.
    auto group = StoryTesting::ListGroup::Make({setup, clear});
    Engine::RoutineHandle run = host->StartRoutine(group->Perform(scene));
    // No frame has been stepped: the whole group finishes inside StartRoutine.
    EXPECT_TRUE(run.IsDone());
    // The template step has no blueprint set and still reaches the stage, recorded as "none".
    // Otto's slot leaves no entry.
    EXPECT_EQ(scene.calls,
              (std::vector<std::string>{"template none", "slot Left Mabel Chef flipped", "clear Left"}));

    // Without its template step the slots still go up, and the fault is logged.
    scene.calls.clear();
    setup->_setTemplate = nullptr;
    host->StartRoutine(setup->Perform(scene));
    // The set-up is performed alone this time, so the group's clear step does not appear.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"slot Left Mabel Chef flipped"}));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "has no template step"));

    // A new dialogue set starts with one empty line.
    auto set = PlotPointAction::Create<Actions::DialogueSet>(nullptr);
    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(set->_lines.size(), 1u);
    EXPECT_EQ(set->_lines[0]->_character, "");
}

// The wait is loops times length: three loops of 1.5 s end after 4.5 s. A count or length that
// gives no positive time must end the step at once, not hang it.
TEST_F(StepsTest, AnimationStepsWaitTheirLoops) {
    StoryTesting::TableScene scene;
    Host* host = Engine::Node::Create("Host")->AddComponent<Host>();
    // The step refers to its character by name, so the scene's table must know Mabel.
    scene.characters["Mabel"] = Engine::Node::Create("Mabel");
    struct Case {
        std::string name;
        int32_t loops;
        float length;
        double seconds;  // until the step ends
    };
    const std::vector<Case> cases = {
        {"three loops", 3, 1.5f, 4.5},
        {"one loop", 1, 0.25f, 0.25},
        {"no loops: at once", 0, 1.5f, 0},
        {"negative loops: at once", -2, 1.5f, 0},
        {"a length that is not a number waits nothing", 2, std::numeric_limits<float>::quiet_NaN(), 0},
        {"a negative length waits nothing", 2, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = std::make_shared<Actions::PlayAnimationState>();
        step->_waitLoops = c.loops;
        step->_animation = Actions::PlotPointAnimation(PlotPointCharacterReference::Create("Mabel"), "Wave");
        // Set by hand, so the expected time depends on the table's numbers alone.
        step->_animation._animationLength = c.length;
        // Read before the routine starts, because a routine can run its first part inside
        // StartRoutine.
        const double start = driver.realTime();
        Engine::RoutineHandle run = host->StartRoutine(step->Perform(scene));
        int frames = 0;
        // The longest case needs about 270 frames; the cap turns a step that never ends into a
        // failed check instead of an endless loop.
        while (!run.IsDone() && frames < 1000) {
            driver.Step();
            ++frames;
        }
        const double took = c.seconds == 0 && frames == 0 ? 0 : driver.realTime() - start;
        // Frames of 1/60 s: the step ends in the first frame at or past its time.
        EXPECT_GE(took + 1e-9, c.seconds);
        // For 4.5 s the step may end up to just under 4.533 s. Two frames rather than one leave
        // room for rounding in the summed frame times.
        EXPECT_LT(took, c.seconds + 2.0 / 60);
        // The range above would let a one-frame wait pass, so steps with nothing to wait for must
        // also show that no frame was needed.
        if (c.seconds == 0) {
            EXPECT_EQ(frames, 0);
        }
    }
}

// The left side comes before the right, and a missing side is left out instead of appearing as a
// null entry.
TEST_F(StepsTest, ASlidePlaysTheSidesItHas) {
    auto left = std::make_shared<Actions::PlayAnimationState>();
    auto right = std::make_shared<Actions::PlayAnimationState>();
    struct Case {
        bool hasLeft, hasRight;
        std::vector<std::shared_ptr<PlotPointAction>> expected;
    };
    const std::vector<Case> cases = {
        {true, true, {left, right}}, {false, true, {right}}, {true, false, {left}}, {false, false, {}}};
    for (const Case& c : cases) {
        Actions::Slide slide;
        if (c.hasLeft)
            slide._leftAnimationAction = left;
        if (c.hasRight)
            slide._rightAnimationAction = right;
        // Compares the pointers in order, so the slide must hand out the very actions it was
        // given.
        EXPECT_EQ(slide.subActions(), c.expected);
    }
}

TEST_F(StepsTest, TheBoomMicrophoneShowsOnOneSide) {
    StoryTesting::TableScene scene;
    Host* host = Engine::Node::Create("Host")->AddComponent<Host>();
    scene.root = Engine::Node::Create("Stage");
    // The step is given no nodes, just a side, so these two must hang under the stage root with
    // these names.
    Engine::Node* right = Engine::Node::Create("BoomMicRight", scene.root);
    Engine::Node* left = Engine::Node::Create("BoomMicLeft", scene.root);
    // Both sides share one stage, so the second pass must undo the first: showing the left
    // microphone has to hide the right one again.
    for (const bool useRight : {true, false}) {
        SCOPED_TRACE(useRight);
        auto step = std::make_shared<Actions::ShowBoomMic>();
        step->_useRightSide = useRight;
        Engine::RoutineHandle run = host->StartRoutine(step->Perform(scene));
        EXPECT_FALSE(run.IsDone());  // it waits one frame
        driver.Step();
        EXPECT_TRUE(run.IsDone());
        EXPECT_EQ(right->activeSelf(), useRight);
        EXPECT_EQ(left->activeSelf(), !useRight);
    }
    // Without a stage it logs and goes on.
    scene.root = nullptr;
    // A missing stage must not stop the scene, so the routine still has to finish within the same
    // single frame.
    Engine::RoutineHandle run = host->StartRoutine(std::make_shared<Actions::ShowBoomMic>()->Perform(scene));
    driver.Step();
    EXPECT_TRUE(run.IsDone());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "no stage template"));
}

// The scene steps as design data writes them.
TEST_F(StepsTest, StepsReadFromTheirBundle) {
    // The assets below give their types as strings, so the types are registered before anything is
    // loaded.
    Actions::RegisterSceneStepTypes();
    // Points to another asset by its path. The path goes into the JSON text unescaped, so it must
    // hold no quotes or backslashes.
    const auto ref = [](const std::string& path) {
        return R"({"_guid": "", "_path": ")" + path + R"(", "bundleToCheck": ""})";
    };
    // The scene refers to the set and the set to its line, so loading Scene.asset has to follow
    // references two levels deep.
    const std::vector<Engine::PackedAsset> assets = {
        {"Scene.asset", "PlotPointSequenceData",
         R"({"_actions": [)" + ref("Scene/Lines.asset") + ", " + ref("Scene/Pan.asset") + "]}"},
        {"Scene/Lines.asset", "DialogueSet", R"({"_lines": [)" + ref("Scene/Hello.asset") + "]}"},
        {"Scene/Hello.asset", "Dialogue",
         R"({"_character": "Mabel", "_text": {"_guid": null, "_text": "Hello"}, "_offscreenBubbleType": 2,
             "_flipSpeechBubbleTail": true})"},
        {"Scene/Pan.asset", "TransitionShot", R"({"_shot": "Wide"})"},
    };
    auto bundle = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("story", assets));
    ASSERT_NE(bundle, nullptr);
    const auto scene = bundle->LoadAsset<PlotPointSequenceData>("Scene.asset");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->actions().size(), 2u);
    // Actions are held as their base type; the cast gives null if the asset was built as another
    // type.
    const auto* set = dynamic_cast<const Actions::DialogueSet*>(scene->actions()[0].get());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->_lines.size(), 1u);
    // Refers into the loaded scene, which must outlive it.
    const Actions::Dialogue& hello = *set->_lines[0];
    EXPECT_EQ(hello._character, "Mabel");
    EXPECT_EQ(hello._text.GetLocalized(), "Hello");
    EXPECT_EQ(hello._offscreenBubbleType, OffscreenBubbleType::SpikyLarge);
    EXPECT_TRUE(hello._flipSpeechBubbleTail);
    // Found by identity, so the line reached through the set is the same object the scene counts.
    EXPECT_EQ(Actions::GetDialogActionIndex(*scene, hello), 1);
    const auto* pan = dynamic_cast<const Actions::TransitionShot*>(scene->actions()[1].get());
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->_shot, "Wide");
    // The asset gives just the shot; the half second and the cut are the step's own defaults,
    // which must survive loading.
    EXPECT_FLOAT_EQ(pan->_transitionTime, 0.5f);
    EXPECT_EQ(pan->_transition, ShotTransition::Cut);
}

}  // namespace

}  // namespace scene_steps_test
