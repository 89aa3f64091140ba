// The story as the boot installs it: the map's scenes service, the dim the
// map's presentations use, the save block the scenes set on the game
// controller, and the teardown that ends the scenes and lifts that block.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "assets/records/AssetReferences.h"
#include "boot/BaseGameController.h"
#include "boot/StorySetUp.h"
#include "engine/Documents.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "story/PlotPointDialog.h"
#include "story/StoryFixtures.h"
#include "story/ports/PlotPointScenes.h"
#include "story/ports/TutorialDim.h"
#include "story/scenes/StoryScenes.h"
#include "story/steps/BossFightSteps.h"
#include "story/steps/ControlSteps.h"
#include "story/steps/PopupSteps.h"
#include "story/steps/SceneSteps.h"
#include "story/steps/WaitSteps.h"
#include "story/tutorial/DimScreen.h"
#include "ui/GameScreenManager.h"

namespace story_set_up_test {

namespace {

using StoryTesting::NotingStep;
using StoryTesting::Sequence;

class StorySetUpTest : public ::testing::Test {
protected:
    StorySetUpTest() {
        BaseGameController::SetInstance(&controller);
        Engine::Node* root = Engine::Node::Create("Screens");
        root->SetActive(false);
        dialogs = Engine::Node::Create("DialogContainer", root);
        effects = Engine::Node::Create("EffectsContainer", root);
        effects->AddComponent<Engine::RectTransform>();
        screens = root->AddComponent<GameScreenManager>();
        screens->_dialogContainer = dialogs;
        screens->_effectsContainer = effects;
        root->SetActive(true);
        BootStory::Install(*screens);
    }
    ~StorySetUpTest() override {
        BootStory::Reset();
        BaseGameController::SetInstance(nullptr);
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    BaseGameController controller;
    GameScreenManager* screens = nullptr;
    Engine::Node* dialogs = nullptr;
    Engine::Node* effects = nullptr;
};

// A scene blocks saving on the controller while it plays, under the dialogs;
// the teardown ends it without its callback and gives saving back.
TEST_F(StorySetUpTest, AScenesSaveBlockIsTheControllersAndTheTeardownLiftsIt) {
    ASSERT_EQ(PlotPointScenes::instance(), BootStory::Scenes());
    int done = 0;
    PlotPointDialog* runner = BootStory::Scenes()->Play(
        Sequence({std::make_shared<StoryTesting::StageStep>(), NotingStep::Make("a", 30)}), [&] { ++done; });
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->node()->parent(), dialogs);
    EXPECT_TRUE(controller.settings()->blockSaving);
    EXPECT_EQ(PlotPointScenes::instance()->activeSceneCount(), 1);
    driver.Step(2);
    BootStory::Reset();
    driver.Step(40);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(controller.settings()->blockSaving);
    EXPECT_EQ(PlotPointScenes::instance()->activeSceneCount(), 0);
}

// The map's dim is the story's overlay, first under the effects container,
// and the teardown takes it down.
TEST_F(StorySetUpTest, TheMapsDimIsTheStorysOverlay) {
    TutorialDim* dim = TutorialDim::instance();
    ASSERT_NE(dim, nullptr);
    Engine::Node* other = Engine::Node::Create("Sparkle", effects);
    Engine::Node* lifted = Engine::Node::Create("Panel", dialogs);
    lifted->AddComponent<Engine::RectTransform>();
    int ready = 0;
    dim->CreateDuplicates({lifted}, [&] { ++ready; });
    driver.Step(3);
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(DimScreen::IsActive());
    EXPECT_EQ(PlotPointDialog::dimScreen()->parent(), effects);
    EXPECT_EQ(PlotPointDialog::dimScreen()->GetSiblingIndex(), 0);
    EXPECT_EQ(other->GetSiblingIndex(), 1);
    EXPECT_EQ(lifted->parent(), PlotPointDialog::dimScreen());
    BootStory::Reset();
    driver.Step();
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_EQ(lifted->parent(), dialogs);
}

}  // namespace

// Over the program's screens, steps whose dialog or control cannot come (a
// pop-up the dialog list does not hold, no fight open, a screen that is not
// shown) end with their error lines within the bounded wait, and the scene
// goes on to its end.
TEST_F(StorySetUpTest, StepsWhoseTargetCannotComeEndTheirWait) {
    namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
    auto closeButton = std::make_shared<Overlay::HighlightScreenCloseButton>();
    closeButton->_screenID = Overlay::ActionableCloseButtonScreens::StoreScreen;
    int done = 0;
    BootStory::Scenes()->Play(Sequence({std::make_shared<Overlay::ShowPopup>(),
                                        std::make_shared<Overlay::BossFightWaitForFightEnd>(), closeButton,
                                        std::make_shared<Overlay::WaitForDialogClose>()}),
                              [&] { ++done; });
    driver.Advance(4 * (Overlay::kTargetWaitSeconds + 1));
    EXPECT_EQ(done, 1);
    for (const char* line : {"ShowPopup: the dialog", "BossFightWaitForFightEnd: no boss fight is open",
                             "HighlightScreenCloseButton: the store's close button not found",
                             "WaitForDialogClose: dialog 0 not found"})
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, line)) << line;
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_FALSE(controller.settings()->blockSaving);
}

// A tutorial pause over the program's screens raises their tap blocker for
// its length and lowers it after, also when the game is reset meanwhile.
TEST_F(StorySetUpTest, APauseRaisesTheScreensTapBlockerForItsLength) {
    namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
    Engine::Node* blocker = Engine::Node::Create("TapBlocker", screens->node());
    blocker->SetActive(false);
    screens->_tapBlocker = blocker;
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "ended");
        auto pause = std::make_shared<Overlay::WaitForDuration>();
        pause->_duration = 3;
        int done = 0;
        BootStory::Scenes()->Play(Sequence({pause}), [&] { ++done; });
        driver.Step(2);
        EXPECT_TRUE(blocker->activeSelf());
        if (reset)
            BootStory::Reset();
        else
            driver.Advance(3.5);
        driver.Step(2);
        EXPECT_FALSE(blocker->activeSelf());
        EXPECT_EQ(done, reset ? 0 : 1);
    }
}

// Serves blueprints by path, as the asset manager would from its bundles.
class BlueprintLoader final : public Moorfield::Services::AssetManagement::AssetReferenceLoader {
public:
    using Error = Moorfield::Services::AssetManagement::ErrorCallback;
    BlueprintLoader() : previous(Install(this)) {}
    ~BlueprintLoader() override { Install(previous); }
    bool IsBundleDownloaded(const std::string&) const override { return false; }
    bool IsBundleLoaded(const std::string&) const override { return false; }
    Engine::RoutineHandle LoadBundle(std::string, std::function<void()>, Error,
                                     Moorfield::Services::AssetManagement::ProgressCallback) override {
        return {};
    }
    std::shared_ptr<Engine::Asset> GetAsset(const std::string& name, const std::string&,
                                            const Error&) override {
        const auto found = served.find(name);
        return found != served.end() ? found->second : nullptr;
    }
    std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string&, const std::string& name,
                                                      const std::string& type, const Error& error) override {
        return GetAsset(name, type, error);
    }
    Engine::RoutineHandle GetAssetAsync(std::string name, std::string type,
                                        std::function<void(std::shared_ptr<Engine::Asset>)> done,
                                        Error error) override {
        done(GetAsset(name, type, error));
        return {};
    }
    Engine::RoutineHandle GetAssetFromBundleAsync(std::string, std::string name, std::string type,
                                                  std::function<void(std::shared_ptr<Engine::Asset>)> done,
                                                  Error error) override {
        done(GetAsset(name, type, error));
        return {};
    }
    std::map<std::string, std::shared_ptr<Engine::Asset>> served;
    AssetReferenceLoader* previous;
};

// A costume display blueprint stands for the puppet it names in a scene's
// slot, read from the blueprint as the boot installs it; a blueprint
// without a display is placed as it is.
TEST_F(StorySetUpTest, ACostumeDisplayInASlotPlacesItsPuppet) {
    namespace Actions = Moorfield::Hollowmere::Features::PlotPoints::Actions;
    BlueprintLoader loader;
    const auto blueprint = [&](const std::string& path, Engine::Json components) {
        auto made = std::make_shared<Engine::Blueprint>();
        made->name = path;
        made->root = Engine::Json{{"name", path}, {"components", std::move(components)}};
        loader.served[path] = made;
        return made;
    };
    blueprint("Prefabs/Story/Puppets/Chef.asset", Engine::Json::array());
    blueprint("Prefabs/Costumes/Chef.asset",
              Engine::Json::array({Engine::Json{{"$type", "RectTransform"}},
                                   Engine::Json{{"$type", "CostumeDisplay"},
                                                {"fields",
                                                 {{"_puppetBlueprint",
                                                   {{"_path", "Prefabs/Story/Puppets/Chef.asset"},
                                                    {"bundleToCheck", "prefabs"}}}}}}}));
    blueprint(
        "Prefabs/Costumes/Unnamed.asset",
        Engine::Json::array({Engine::Json{{"$type", "CostumeDisplay"}, {"fields", Engine::Json::object()}}}));
    blueprint("Prefabs/Story/Puppets/Plain.asset", Engine::Json::array({Engine::Json{{"$type", "Image"}}}));

    class Placing : public StoryTesting::TableScene {
    public:
        std::string placed;
        void SetUpSlot(const std::string&, const std::string&,
                       const std::shared_ptr<Engine::Blueprint>& puppet, bool) override {
            placed = puppet ? puppet->name : "none";
        }
    };
    const std::pair<const char*, const char*> cases[] = {
        {"Prefabs/Costumes/Chef.asset", "Prefabs/Story/Puppets/Chef.asset"},
        {"Prefabs/Story/Puppets/Plain.asset", "Prefabs/Story/Puppets/Plain.asset"},
        {"Prefabs/Costumes/Unnamed.asset", "Prefabs/Costumes/Unnamed.asset"},
    };
    for (const auto& [named, placed] : cases) {
        SCOPED_TRACE(named);
        Actions::SetupSlot slot;
        slot._slotName = "Left";
        slot._costumeAssetReference = Actions::BlueprintReference(named, "prefabs");
        Placing scene;
        slot.PreviewPerform(scene);
        EXPECT_EQ(scene.placed, placed);
    }
}

}  // namespace story_set_up_test
