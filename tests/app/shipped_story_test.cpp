// The story scenes the shipped content names, as the game loads them: every
// character's reveal story, every season's intro, goal and end-of-season
// scenes and every finale boss's scene load with all their steps; a scene's
// stage template is a stage, its slots and shots are the template's, every
// speaker stands in a slot, and every line shows in a bubble and fits it
// (measured with the renderer's fonts).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/records/AssetReferences.h"
#include "boot/ModuleSetUps.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "economy/records/CharacterData.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/render/TtfFonts.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "story/records/PlotPointActions.h"
#include "story/records/PlotPointData.h"
#include "story/stage/PlotPointTemplate.h"
#include "story/steps/SceneSteps.h"
#include "support/FakePreloader.h"
#include "support/FakeUserDataService.h"
#include "support/FakeUserService.h"
#include "support/ShippedBoot.h"
#include "support/ShippedSource.h"
#include "ui/ScreenTypes.h"

namespace shipped_story_test {

namespace {

using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;
using Moorfield::Services::AssetManagement::LoadedAsset;
namespace Actions = Moorfield::Hollowmere::Features::PlotPoints::Actions;

// A component with no behaviour of its own; BootData puts it on a node because StartRoutine is
// called on a component.
class Host : public Engine::Component {};

// Puts the shipped resources, asset source, screen size and fonts in place before the test body
// runs, and takes the shared state down again after it. The engine and asset state lives outside
// the fixture, so it is reset at both ends.
class ShippedStory : public ::testing::Test {
protected:
    ShippedStory() {
        ResetQueue::RunResetSteps();
        SetUpModules();
        // The screens' components, which stages use as dialogs do.
        RegisterScreenTypes();
        Moorfield::Services::AssetManagement::RegisterAssetSourceTypes();
        // No overwrite option is given, so the copy throws if one of these files is already there.
        // The resources path has to be free of them when the fixture is built.
        std::filesystem::copy(MOORFIELD_SHIPPED_RESOURCES_DIR, Engine::Application::resourcesPath(),
                              std::filesystem::copy_options::recursive);
        // The reset comes before the local source is chosen, so it cannot undo that choice.
        AssetManager::Instance().ResetForTests();
        Testing::UseLocalSource(MOORFIELD_SHIPPED_STREAMING_DIR);
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // The fonts may fail to open. The pointer then stays null, no metrics are set, and the
        // test body stops on its first assertion.
        fonts = Engine::TtfFonts::Open();
        if (fonts)
            Engine::FontMetrics::Set(std::make_shared<Engine::TtfFontMetrics>(fonts));
    }
    // The metrics hold a share of the fonts, so they are dropped here rather than left in global
    // state after the fixture is gone.
    ~ShippedStory() override {
        Engine::FontMetrics::Set(nullptr);
        ResetQueue::RunResetSteps();
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        Engine::Resources::UnloadAll();
    }

    // Steps frames until the routine is done or the frame budget is spent, so a routine that never
    // ends gives false instead of hanging the test. A routine that is already done costs no frame,
    // and one that finishes on the very last step still counts.
    bool Run(const Engine::RoutineHandle& handle, int frames = 2000) {
        for (int i = 0; i < frames && !handle.IsDone(); ++i)
            driver.Step();
        return handle.IsDone();
    }

    // Boots in dependent order: the asset manager, then the bundles, then the game data. A failed
    // ASSERT only leaves this function, so the caller wraps the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void BootData() {
        // A routine can be done and still have failed, so the error callbacks raise this flag and
        // it is checked apart from Run's result.
        bool failed = false;
        ASSERT_TRUE(Run(AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; },
                                                            "", false)));
        const auto text = Engine::Files::ReadAll(Engine::Application::resourcesPath() +
                                                 "/Data/Settings/AssetDownloadSettings.json");
        ASSERT_TRUE(text.has_value());
        const Engine::Json settings = Engine::ParseJson(*text);
        // The bundle names come from the shipped settings, not from a list kept here. They go into
        // the preloader, which also feeds the data boot below.
        for (const auto& name : settings["bundlesToLoad"])
            preloader.bundles.push_back(name.get<std::string>());
        for (const std::string& name : preloader.bundles)
            ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
                name, [] {}, [&](const AssetError&) { failed = true; })));
        ASSERT_FALSE(failed);
        Host* host = Engine::Node::Create("Preloader")->AddComponent<Host>();
        ASSERT_TRUE(Run(
            host->StartRoutine(Testing::LoadAndStart(DataManager::instance(), Testing::BootOf(preloader)))));
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakePreloader preloader;
    Testing::FakeUserDataService users;
    Testing::FakeUserService user;
    std::shared_ptr<Engine::TtfFonts> fonts;
};

// Every step of a sequence, groups opened, each with where it stands.
void Walk(const std::vector<std::shared_ptr<PlotPointAction>>& steps, const std::string& where,
          std::vector<std::pair<std::string, std::shared_ptr<PlotPointAction>>>& out) {
    // Depth first: a group is listed before its sub-actions, so the result keeps the order of the
    // sequence.
    for (size_t i = 0; i < steps.size(); ++i) {
        // The index counts within the step's own group. In a scene called Intro, a group at index
        // 2 is "Intro step 2" and its first sub-action is "Intro step 2 step 0".
        const std::string at = where + " step " + std::to_string(i);
        // Null steps are listed too, so that SceneFaults can report them; the cast below gives
        // null for them and nothing is opened.
        out.emplace_back(at, steps[i]);
        if (auto group = std::dynamic_pointer_cast<PlotPointGroupAction>(steps[i]))
            Walk(group->subActions(), at, out);
    }
}

// What is wrong with the scene, one line a fault.
std::vector<std::string> SceneFaults(const PlotPointSequenceData& scene, Engine::Node* canvas) {
    // Plays the steps in order against a real stage under the canvas. What a step is checked
    // against depends on the steps before it: the current stage, the slots given out so far and
    // the last shot.
    std::vector<std::string> faults;
    std::vector<std::pair<std::string, std::shared_ptr<PlotPointAction>>> steps;
    Walk({scene.actions().begin(), scene.actions().end()}, scene.name, steps);
    // The stage now standing, or null. This function destroys it when another template replaces it
    // and at the end.
    PlotPointTemplate* stage = nullptr;
    // Character name to slot name, filled by the slot steps and read by the dialogue steps. A
    // later setup of the same character replaces the earlier slot.
    std::map<std::string, std::string> slotOf;
    int lines = 0;
    for (const auto& [where, step] : steps) {
        if (step == nullptr) {
            faults.push_back(where + " does not load");
            continue;
        }
        if (auto setTemplate = std::dynamic_pointer_cast<Actions::SetTemplate>(step)) {
            // The old stage goes before the new one is built, so two stages never share the canvas
            // by way of this pointer.
            if (stage != nullptr)
                Engine::Node::Destroy(stage->node());
            stage = nullptr;
            const std::shared_ptr<Engine::Blueprint> blueprint = setTemplate->_template.asset();
            // Preset for a blueprint that does not load; otherwise Instantiate gets the string to
            // fill in its own reason.
            std::string error = blueprint ? "" : "it does not load";
            Engine::Node* made =
                blueprint ? Engine::Documents::Instantiate(*blueprint, canvas, &error) : nullptr;
            stage = made ? made->GetComponent<PlotPointTemplate>() : nullptr;
            if (stage == nullptr)
                faults.push_back(where + ": the stage template " + setTemplate->_template.path() +
                                 " is not a stage: " + error);
            else
                stage->Initialize();
        } else if (auto slot = std::dynamic_pointer_cast<Actions::SetupSlot>(step)) {
            // With no stage standing, every slot counts as missing. The same holds for shots
            // below.
            if (stage == nullptr || !stage->HasSlot(slot->_slotName))
                faults.push_back(where + ": no slot " + slot->_slotName);
            if (slot->ChoosePuppet() == nullptr)
                faults.push_back(where + ": the character " + slot->_costumeAssetReference.path() +
                                 slot->_abstractCharacterDataAssetReference.path() + " gives no puppet");
            // A slot set up without a character name still has its puppet checked, but no line can
            // be matched to it.
            if (!slot->_characterName.empty())
                slotOf[slot->_characterName] = slot->_slotName;
        } else if (auto shot = std::dynamic_pointer_cast<Actions::TransitionShot>(step)) {
            // The shot is looked up only after HasShot has confirmed it. A shot at x 540 puts the
            // scene root at x -540; y and z stay as they are, and a stage without a scene root is
            // not moved.
            if (stage == nullptr || !stage->HasShot(shot->_shot))
                faults.push_back(where + ": no shot " + shot->_shot);
            else if (Engine::Node* target = stage->LookupShot(shot->_shot); stage->sceneRoot() != nullptr)
                // The scene's camera moves as the runner moves it, so the later lines are looked at there.
                Engine::GetTransform(stage->sceneRoot())->localPosition.x =
                    -Engine::GetTransform(target)->localPosition.x;
        } else if (auto line = std::dynamic_pointer_cast<Actions::Dialogue>(step)) {
            // Counted before any check, so lines that turn out faulty still count for the test
            // after the loop.
            ++lines;
            const std::string text = line->_text.GetLocalized();
            const auto speaker = slotOf.find(line->_character);
            if (text.empty())
                faults.push_back(where + ": an empty line");
            // Without a slot or a stage there is no bubble to measure, so the step ends here.
            if (speaker == slotOf.end() || stage == nullptr) {
                faults.push_back(where + ": " + line->_character + " speaks from no slot");
                continue;
            }
            stage->SetDialogueForSlot(speaker->second, text, line->_offscreenBubbleType,
                                      line->_flipSpeechBubbleTail);
            const Engine::RichText* shown = nullptr;
            // A std::function, because the lambda has to call itself by name. The walk does not
            // stop at a match, so the last matching label in tree order is the one measured.
            std::function<void(Engine::Node*)> find = [&](Engine::Node* node) {
                // An inactive node ends the search of its whole branch, so a hidden bubble holding
                // the same text does not count as showing the line.
                if (!node->activeInHierarchy())
                    return;
                if (auto* label = node->GetComponent<Engine::RichText>(); label && label->text() == text)
                    shown = label;
                for (Engine::Node* child : node->children())
                    find(child);
            };
            find(stage->node());
            if (shown == nullptr) {
                faults.push_back(where + ": \"" + text + "\" shows in no bubble");
                continue;
            }
            // The label's own rectangle is the limit, with one unit of slack on each side: a
            // rectangle from -200 to 200 accepts text from -201 to 201. Truncation is asked
            // separately, since text that was cut short could have bounds that fit.
            const Engine::Rect rect = Engine::RectTransform::Of(shown->node())->rect();
            const Engine::Rect bounds = shown->textBounds();
            if (shown->isTruncated() || bounds.xMin() < rect.xMin() - 1 || bounds.xMax() > rect.xMax() + 1 ||
                bounds.yMin() < rect.yMin() - 1 || bounds.yMax() > rect.yMax() + 1)
                faults.push_back(where + ": \"" + text + "\" does not fit its bubble");
        }
    }
    if (stage != nullptr)
        Engine::Node::Destroy(stage->node());
    // The pointer is only compared here, not followed, so it still tells whether the last template
    // gave a stage.
    if (stage == nullptr && lines > 0)
        faults.push_back(scene.name + ": lines without a stage");
    return faults;
}

TEST_F(ShippedStory, EverySceneTheDataNamesLoadsAndEveryLineFitsItsBubble) {
    // Checked before the boot, since no bubble can be judged without real text measurements.
    ASSERT_NE(fonts, nullptr) << "the renderer's fonts are needed to measure the lines";
    ASSERT_NO_FATAL_FAILURE(BootData());
    DataManager* data = DataManager::instance();
    // Starts after the boot, so the check at the end covers only what is logged from here on.
    Engine::Testing::LogCapture log;
    Engine::Node* canvas = Engine::Node::Create("Canvas");
    // The same size as the screen set in the fixture, so stages are laid out at those dimensions.
    canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
    canvas->AddComponent<Engine::Canvas>();
    driver.Step();

    // What names a scene, and the scene it names (null: it names one that does not load).
    std::vector<std::pair<std::string, std::shared_ptr<PlotPointSequenceData>>> scenes;
    // A reference without a path fails at once and is not listed. One with a path is listed even
    // when its asset is null, so the loop below can report it under its label.
    const auto named =
        [&](const std::string& what,
            const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& reference) {
            EXPECT_TRUE(reference.IsAssetPathAssigned()) << what << " names no scene";
            if (reference.IsAssetPathAssigned())
                scenes.emplace_back(what + " (" + reference.path() + ")", LoadedAsset(reference));
        };
    // An empty list would let the loop pass without checking anything; the seasons are guarded the
    // same way.
    ASSERT_FALSE(data->allPermanentCharactersData().empty());
    for (const auto& character : data->allPermanentCharactersData())
        named("the reveal of " + character->name, character->unlockCharacterPlotPoint());
    ASSERT_FALSE(data->allPermanentSeasonsData.empty());
    for (const auto& season : data->allPermanentSeasonsData) {
        if (season->hasIntroPlotPoint())
            named("the intro of " + season->name, season->introPlotPointSequenceDataAssetReference());
        EXPECT_FALSE(season->goalPlotPoints().empty()) << season->name << " names no goal scenes";
        std::set<int32_t> counts;
        for (const auto& goal : season->goalPlotPoints()) {
            // insert gives false for a number already in the set, so a second scene for, say, 5
            // goals fails here. The two checks after it keep the number between 1 and the season's
            // goal total.
            EXPECT_TRUE(counts.insert(goal.goalsCompleted()).second)
                << season->name << ": two scenes for " << goal.goalsCompleted() << " goals";
            EXPECT_GT(goal.goalsCompleted(), 0);
            EXPECT_LE(goal.goalsCompleted(), season->goalsUntilComplete());
            named(season->name + "'s scene for " + std::to_string(goal.goalsCompleted()) + " goals",
                  goal._plotPointSequenceDataAssetReference);
        }
        // Asked of every season without a condition, unlike the intro and the boss scene, which
        // are looked at only when the season has them.
        named("the end of " + season->name, season->endSeasonPlotPointSequenceDataAssetReference());
        if (const auto boss = season->finaleBossData(); boss && boss->hasPlotPoint())
            named("the fight of " + season->name, boss->_plotPointDataAssetReference);
    }
    for (const auto& [what, scene] : scenes) {
        SCOPED_TRACE(what);
        // Fatal, so the first scene that does not load ends the test, while the faults inside a
        // loaded scene are all gathered and reported.
        ASSERT_NE(scene, nullptr) << "does not load";
        EXPECT_FALSE(scene->actions().empty());
        for (const std::string& fault : SceneFaults(*scene, canvas))
            ADD_FAILURE() << fault;
        driver.Step();
    }
    // Catches errors the engine or the content logged while scenes loaded and played, even where
    // no fault was found.
    for (const auto& entry : log.entries())
        EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
}

}  // namespace

}  // namespace shipped_story_test
