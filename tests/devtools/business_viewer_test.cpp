// The business viewer over a small preview scene made in code: the renovation
// steps on the panels and the extra copies, the fence panels, the UI toggles,
// a business without flat buildings, a scene without its objects, and the
// shipped preview scene's buttons.
#include "devtools/BusinessViewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/records/BusinessData.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Selectable.h"
#include "map/BusinessSign.h"
#include "map/ports/AutomatedBusinessTraveller.h"

namespace business_viewer_test {

namespace {

using namespace Moorfield::Utilities::DebugErrors;
using Engine::Node;

// Builds a blueprint in memory, so the tests need no asset files. The blueprint's name and the
// name inside the JSON are set separately; the callers here keep them equal, because the checks
// look for copies by names such as "Flat0(Clone)".
std::shared_ptr<Engine::Blueprint> MakeBlueprint(const std::string& name, const std::string& json) {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = name;
    blueprint->root = Engine::ParseJson(json);
    return blueprint;
}

// A business whose building and flat buildings are handed in.
class PreviewData final : public BusinessData {
public:
    std::shared_ptr<Engine::Blueprint> building;
    // Index 0 is the building shown at level 0, and higher levels move along the list. The getter
    // returns a copy of the list, so a change made here shows only to code that asks again.
    std::vector<std::shared_ptr<Engine::Blueprint>> flats;
    std::shared_ptr<Engine::Blueprint> businessBlueprint() const override { return building; }
    std::vector<std::shared_ptr<Engine::Blueprint>> flatBusinessBlueprints() override { return flats; }
};

// Stands in for the traveller and notes the name of each node it is told to leave, in call order.
// A null node is recorded as "(none)" and not skipped, so such a call still counts.
class RecordingTraveller final : public AutomatedBusinessTraveller {
public:
    std::vector<std::string> left;
    void AddToAutomatedBusinesses(const BusinessData&) override {}
    int32_t NumberOfAutomatedBusinesses() const override { return 1; }
    void LeaveNode(Node* node) override { left.push_back(node ? node->name() : "(none)"); }
};

// Walks a path separated by slashes from the parent and creates the steps that do not exist. For
// "A/B" the first slash is at 1, giving step "A" and a new start of 2; no further slash is found,
// so "B" is the last step and is returned. Existing children are reused, which lets AddPanel fetch
// the same "Canvas" that MakeScene made.
Node* Path(Node* parent, const std::string& path) {
    Node* at = parent;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string step =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Node* next = at->FindChild(step);
        if (next == nullptr)
            next = Node::Create(step, at);
        at = next;
        if (slash == std::string::npos)
            return at;
        start = slash + 1;
    }
}

// The pointers refer into the scene and own nothing, so a Panel must not be used once its root has
// been destroyed.
struct Panel {
    Node* node = nullptr;
    MapPanelBusinessPreviewDisplayController* controller = nullptr;
    std::vector<Node*> elements;  // in UiKeys order
};

// A test calls MakeScene, then AddPanel for each panel, then Activate, and steps the driver for a
// few frames so that the viewer can load. Root and viewer always refer to the latest scene. A test
// that loops over cases destroys the root and steps one frame before building the next, because
// the viewer allows a single live instance.
struct BusinessViewerTest : ::testing::Test {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    std::shared_ptr<PreviewData> data = std::make_shared<PreviewData>();
    RecordingTraveller traveller;
    BusinessViewer* viewer = nullptr;
    Node* root = nullptr;

    void SetUp() override {
        BusinessViewer::RegisterType();
        data->name = "Assets/AssetBundles/Data/Businesses/Workshop.asset";
        data->building = MakeBlueprint("Building", R"({"name": "Building", "children": [
            {"name": "Footprint"},
            {"name": "Sign", "components": [{"$type": "BusinessSign"}]}]})");
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Flat" + std::to_string(i);
            data->flats.push_back(MakeBlueprint(name, R"({"name": ")" + name + R"("})"));
        }
        // Reports success at once, so loading in these tests depends on frames alone and not on
        // real bundles. A test that needs a failure replaces this source before it activates the
        // scene.
        BusinessViewer::sources().initialize = [](auto done, auto) { done(); };
        // These sources are shared by all viewers, and the lambdas capture the fixture. TearDown
        // must therefore put the defaults back, or a later viewer would call into a fixture that
        // is gone.
        BusinessViewer::sources().businesses = [this] {
            return std::vector<std::shared_ptr<BusinessData>>{data};
        };
        BusinessViewer::sources().traveller = [this] { return &traveller; };
    }
    void TearDown() override { BusinessViewer::sources() = BusinessViewer::DefaultSources(); }

    // The preview scene: the canvas with the renovation screen and the
    // off-season dialog, and an ordinary and a fence panel.
    void MakeScene(bool topMode = false, bool withDialog = true) {
        // Built inactive, so that every component starts with its fields set.
        root = Node::Create("Preview");
        root->SetActive(false);
        Node* canvas = Node::Create("Canvas", root);
        Path(canvas,
             "Business Upgrade Screen/Scroll View/Viewport/Container/Active Business List/"
             "BusinessUpgradePanelItem/Icon Backdrop/Container");
        // The screen and the dialog start hidden, and their copies of the business get no level
        // while hidden. Tests that need them to take part toggle them first.
        canvas->FindChild("Business Upgrade Screen")->SetActive(false);
        if (withDialog) {
            Path(canvas, "OffSeasonUpgradeDialog/Business Container");
            canvas->FindChild("OffSeasonUpgradeDialog")->SetActive(false);
        }
        viewer = root->AddComponent<BusinessViewer>();
        viewer->_usesTopPanel = topMode;
        // The viewer finds its business by this building. It is the same object that PreviewData
        // returns, so the match succeeds unless a test sets another blueprint before Activate.
        viewer->SetBusinessBlueprint(data->building);
    }
    void Activate() { root->SetActive(true); }
    Panel AddPanel(const std::string& name, int32_t orientation = 2) {
        Panel panel;
        panel.node = Node::Create(name, Path(root, "Canvas"));
        Node::Create("Business Container", panel.node);
        panel.controller = panel.node->AddComponent<MapPanelBusinessPreviewDisplayController>();
        panel.controller->_orientation = orientation;
        // The order has to follow UiKeys, since the loop below pairs refs[i] with UiKeys()[i]. A
        // key added or moved there needs the same change here, or the elements would be bound to
        // the wrong references.
        Engine::NodeReference* refs[] = {&panel.controller->_collectIcon, &panel.controller->_automationIcon,
                                         &panel.controller->_customers,   &panel.controller->_timerIcon,
                                         &panel.controller->_signs,       &panel.controller->_buyButton,
                                         &panel.controller->_characters};
        for (size_t i = 0; i < BusinessViewer::UiKeys().size(); ++i) {
            Node* element = Node::Create(BusinessViewer::UiKeys()[i], panel.node);
            refs[i]->Set(element);
            panel.elements.push_back(element);
        }
        return panel;
    }
    // Reads each element's own active flag, not whether it is visible in the scene, so a hidden
    // parent does not affect the result. The order is that of UiKeys.
    std::vector<bool> Shown(const Panel& panel) const {
        std::vector<bool> shown;
        for (Node* element : panel.elements)
            shown.push_back(element->activeSelf());
        return shown;
    }
};

// The names of a container's live copies that show.
std::vector<std::string> Showing(Node* container) {
    // A node asked to be destroyed can still be listed under its parent for a while. Such nodes
    // are left out, or a building that is on its way out would be counted beside its successor.
    std::vector<std::string> names;
    for (Node* child : container->children())
        if (child->activeSelf() && !child->IsDestroyRequested())
            names.push_back(child->name());
    return names;
}

TEST_F(BusinessViewerTest, EachLevelPlaysTheRenovationForASecondThenShowsItsFlatBuildingTheLastPastTheList) {
    MakeScene();
    Panel panel = AddPanel("Map Panel");
    Activate();
    driver.Step(3);
    ASSERT_TRUE(viewer->loaded());
    Node* container = panel.controller->businessContainer();
    EXPECT_EQ(Showing(container), std::vector<std::string>{"Flat0(Clone)"});
    // The extra copies stand in the screen and the dialog, their footprints hidden.
    Node* screenCopy = viewer->uiBusinessInstance(BusinessViewer::BUSINESS_UPGRADE_KEY);
    ASSERT_NE(screenCopy, nullptr);
    ASSERT_NE(viewer->uiBusinessInstance(BusinessViewer::OFFSEASON_UPGRADE_KEY), nullptr);
    EXPECT_FALSE(screenCopy->FindChild("Footprint")->activeSelf());

    // The three flat buildings have indexes 0 to 2. Levels 1 and 2 use their own index, and levels
    // 3 and 4 stay at the last one, Flat2. CanShowUpgrade is false for the first level only.
    struct Step {
        int32_t level;
        bool canShowUpgrade;
        const char* flat;
    };
    const Step steps[] = {{1, false, "Flat1(Clone)"},
                          {2, true, "Flat2(Clone)"},
                          {3, true, "Flat2(Clone)"},
                          {4, true, "Flat2(Clone)"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        // Cleared for each level, so the size check below counts only the departure caused by this
        // increment.
        traveller.left.clear();
        viewer->IncrementLevel();
        EXPECT_EQ(viewer->Level(), step.level);
        EXPECT_EQ(traveller.left.size(), 1u) << "the traveller steps off the flat building before it goes";
        driver.Step(2);
        Engine::Animator* animator = panel.controller->businessUpgradeAnimator();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(Showing(container), std::vector<std::string>{"Building(Clone)"});
        EXPECT_EQ(animator->GetBool("CanShowUpgrade"), step.canShowUpgrade);
        EXPECT_TRUE(animator->GetBool("IsUpgrade"));
        EXPECT_EQ(animator->GetInteger("Level"), step.level);
        // The sign faces the panel's side.
        BusinessSign* sign =
            panel.controller->currentAnimatedBusiness()->FindChild("Sign")->GetComponent<BusinessSign>();
        ASSERT_NE(sign, nullptr);

        // The clip lasts one second. After two frames and 0.5 seconds the animated building must
        // still be there; another 0.7 brings the total to at least 1.2 seconds, past the end, and
        // the flat building has taken its place.
        driver.Advance(0.5);
        EXPECT_EQ(Showing(container), std::vector<std::string>{"Building(Clone)"}) << "still within the clip";
        driver.Advance(0.7);
        EXPECT_EQ(Showing(container), std::vector<std::string>{step.flat});
    }
    // The screen's copy is inactive while the screen is hidden: it got nothing.
    Engine::Animator* screenAnimator = BusinessViewer::PreviewAnimator(screenCopy);
    // Four increments have passed, yet the level in this animator is still 0, because the screen
    // was never toggled on in this test.
    EXPECT_EQ(screenAnimator->GetInteger("Level"), 0);

    // Starting over brings both the level and the panel back to the state right after loading,
    // with the first flat building shown.
    viewer->ReInitAll();
    driver.Step(2);
    EXPECT_EQ(viewer->Level(), 0);
    EXPECT_EQ(Showing(container), std::vector<std::string>{"Flat0(Clone)"});
    EXPECT_EQ(screenAnimator->GetInteger("Level"), 0);
}

TEST_F(BusinessViewerTest, ShownCopiesInTheScreenGetTheLevelAndTheFirstLevelHidesTheUpgradeEffect) {
    MakeScene();
    AddPanel("Map Panel");
    Activate();
    driver.Step(3);
    // Shown before the first increment, so that this copy receives the levels directly. No frame
    // is stepped between the increments and the checks, so the animator's values must be set
    // within the call itself.
    viewer->ToggleBusinessUpgradeScreen();
    EXPECT_TRUE(viewer->businessUpgradeScreen()->activeSelf());
    EXPECT_FALSE(viewer->offSeasonUpgradeDialog()->activeSelf());
    Engine::Animator* screen =
        BusinessViewer::PreviewAnimator(viewer->uiBusinessInstance(BusinessViewer::BUSINESS_UPGRADE_KEY));
    viewer->IncrementLevel();
    EXPECT_FALSE(screen->GetBool("CanShowUpgrade"));
    EXPECT_TRUE(screen->GetBool("IsUpgrade"));
    EXPECT_EQ(screen->GetInteger("Level"), 1);
    viewer->IncrementLevel();
    EXPECT_TRUE(screen->GetBool("CanShowUpgrade"));
    EXPECT_EQ(screen->GetInteger("Level"), 2);

    // The dialog takes over from the screen, and its copy is told the level.
    viewer->ToggleOffSeasonUpgradeDialog();
    // At most one of the two overlays shows at a time. The dialog was hidden during both
    // increments, so the level 2 read from its copy below can only have been handed over when it
    // was opened.
    EXPECT_FALSE(viewer->businessUpgradeScreen()->activeSelf());
    EXPECT_TRUE(viewer->offSeasonUpgradeDialog()->activeSelf());
    EXPECT_EQ(
        BusinessViewer::PreviewAnimator(viewer->uiBusinessInstance(BusinessViewer::OFFSEASON_UPGRADE_KEY))
            ->GetInteger("Level"),
        2);
}

// The first clip would end at about 1.0 seconds. The second increment comes at 0.4 and restarts
// the wait, moving the end to about 1.4. At 1.2 the renovation must still show, and at 1.7 only
// Flat2 does. If the first wait were left running, Flat1 would appear early and could stay beside
// Flat2.
TEST_F(BusinessViewerTest, ALevelAskedForMidClipTakesOverSoOneFlatBuildingStays) {
    MakeScene();
    Panel panel = AddPanel("Map Panel");
    Activate();
    driver.Step(3);
    viewer->IncrementLevel();
    driver.Advance(0.4);
    viewer->IncrementLevel();
    driver.Advance(0.8);
    EXPECT_EQ(Showing(panel.controller->businessContainer()), std::vector<std::string>{"Building(Clone)"});
    driver.Advance(0.5);
    EXPECT_EQ(Showing(panel.controller->businessContainer()), std::vector<std::string>{"Flat2(Clone)"});
}

// The viewer's top panel mode selects which panels take part: without it "Map Panel" is used, with
// it "Map Fence Panel". Both kinds are present in each case, so the choice has to come from the
// mode and not from what happens to exist.
TEST_F(BusinessViewerTest, APanelOfTheOtherKindHidesItsUiAndTakesNoPart) {
    struct Case {
        bool topMode;
        const char* taking;
        const char* idle;
    };
    for (const Case& c :
         {Case{false, "Map Panel", "Map Fence Panel"}, Case{true, "Map Fence Panel", "Map Panel"}}) {
        SCOPED_TRACE(c.taking);
        MakeScene(c.topMode);
        Panel taking = AddPanel(c.taking);
        Panel idle = AddPanel(c.idle);
        Activate();
        driver.Step(3);
        EXPECT_EQ(viewer->controllers(),
                  std::vector<MapPanelBusinessPreviewDisplayController*>{taking.controller});
        EXPECT_EQ(Shown(idle), std::vector<bool>(7, false));
        EXPECT_EQ(Shown(taking), std::vector<bool>(7, true));
        // Runs each kind of operation once, then lets the clip finish. The idle panel must come
        // out without a building and with its seven elements still hidden, so none of the
        // operations may reach beyond the controllers list.
        viewer->IncrementLevel();
        viewer->ToggleAllUI();
        viewer->DisableUIElement("Timer");
        driver.Advance(1.5);
        EXPECT_TRUE(idle.controller->businessContainer()->children().empty())
            << "no building on the idle panel";
        EXPECT_EQ(Shown(idle), std::vector<bool>(7, false));
        // The old viewer has to be gone before the next case, as a second one would be removed
        // while it lives. The extra frame lets the destruction take effect.
        Node::Destroy(root);
        driver.Step(1);
    }
}

// The flag and the elements are separate. The flag starts on; the first toggle turns it off while
// the flat building shows, so nothing moves. During the renovation the next toggle turns it on,
// with all seven shown, and the one after turns it off, with all seven hidden.
TEST_F(BusinessViewerTest, ToggleAllUiMovesTheElementsOnlyWhileTheRenovationShows) {
    MakeScene();
    Panel panel = AddPanel("Map Panel");
    Activate();
    driver.Step(3);
    // The flat building shows: the flag flips, the elements stay.
    viewer->ToggleAllUI();
    EXPECT_FALSE(panel.controller->uiEnabled());
    EXPECT_EQ(Shown(panel), std::vector<bool>(7, true));
    // During the renovation the elements follow the flag.
    viewer->IncrementLevel();
    viewer->ToggleAllUI();
    EXPECT_TRUE(panel.controller->uiEnabled());
    EXPECT_EQ(Shown(panel), std::vector<bool>(7, true));
    viewer->ToggleAllUI();
    EXPECT_EQ(Shown(panel), std::vector<bool>(7, false));

    // One key flips its element alone, both ways.
    viewer->DisableUIElement("Signs");
    std::vector<bool> expected(7, false);
    // Signs is the fifth key, index 4. It turns on although the flag for the whole UI is off, so a
    // single key works on the element's own state.
    expected[4] = true;
    EXPECT_EQ(Shown(panel), expected);
    viewer->DisableUIElement("Signs");
    EXPECT_EQ(Shown(panel), std::vector<bool>(7, false));
    // A key that matches no element is ignored and leaves the others as they were.
    viewer->DisableUIElement("Nothing");
    EXPECT_EQ(Shown(panel), std::vector<bool>(7, false));
}

TEST_F(BusinessViewerTest, ABusinessWithoutFlatBuildingsOrWithoutAMatchLogsTheErrorAndShowsNoFlatBuilding) {
    struct Case {
        const char* name;
        bool clearFlats;
        bool otherBlueprint;
    };
    for (const Case& c :
         {Case{"no flat buildings", true, false}, Case{"no business of that building", false, true}}) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases of the loop. Without clearing it, the error of the first
        // case would satisfy the check of the second.
        log.Clear();
        if (c.clearFlats)
            data->flats.clear();
        MakeScene();
        if (c.otherBlueprint)
            viewer->SetBusinessBlueprint(MakeBlueprint("Other", R"({"name": "Other"})"));
        Panel panel = AddPanel("Map Panel");
        Activate();
        driver.Step(3);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, BusinessViewer::kError));
        EXPECT_EQ(panel.controller->currentFlatBusiness(), nullptr);
        // The steps that follow do nothing harmful.
        viewer->IncrementLevel();
        // Longer than the one-second clip, so the step that would swap in a flat building has its
        // chance to run and must cope with having none.
        driver.Advance(1.5);
        viewer->ReInitAll();
        driver.Step(1);
        EXPECT_EQ(panel.controller->currentFlatBusiness(), nullptr);
        Node::Destroy(root);
        driver.Step(1);
    }
}

// Both cases stop the setup before anything is built. The panel's container stays empty and no
// extra copy exists, so a failure leaves no half-made preview behind. The missing dialog is
// reported by its quoted name, the failed load with the message given to the error callback.
TEST_F(BusinessViewerTest, AMissingSceneObjectOrAFailedAssetLoadLeavesThePreviewUnloaded) {
    struct Case {
        const char* name;
        bool withDialog;
        bool assetsFail;
        const char* logged;
    };
    for (const Case& c : {Case{"no dialog", false, false, "\"OffSeasonUpgradeDialog\""},
                          Case{"assets fail", true, true, "[BusinessViewer] no bundles"}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // This replacement stays in place until TearDown, so the failing load has to be the last
        // case of the list.
        if (c.assetsFail)
            BusinessViewer::sources().initialize = [](auto, auto error) { error("no bundles"); };
        MakeScene(false, c.withDialog);
        Panel panel = AddPanel("Map Panel");
        Activate();
        driver.Step(5);
        EXPECT_FALSE(viewer->loaded());
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged));
        EXPECT_TRUE(panel.controller->businessContainer()->children().empty()) << "nothing was set up";
        EXPECT_EQ(viewer->uiBusinessInstance(BusinessViewer::BUSINESS_UPGRADE_KEY), nullptr);
        Node::Destroy(root);
        driver.Step(1);
    }
}

TEST_F(BusinessViewerTest, ASecondViewerGoesAndAButtonThatOutlivesItsViewerDoesNothing) {
    MakeScene();
    Node* button = Node::Create("Increment", root);
    // The button is set while the root is still inactive, so the viewer finds it when it starts
    // and can bind its click.
    viewer->_incrementLevelButton.Set(button->AddComponent<Engine::Button>());
    Activate();
    driver.Step(3);
    Node* second = Node::Create("Second");
    // The second viewer sits on an active node of its own and starts at once. The first instance
    // wins, and the newcomer is removed together with its node, which is why the search by name
    // finds nothing.
    second->AddComponent<BusinessViewer>();
    driver.Step(1);
    EXPECT_EQ(BusinessViewer::Instance(), viewer);
    EXPECT_EQ(Node::Find("Second"), nullptr);

    button->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(viewer->Level(), 1);
    // The viewer goes alone; its button stays a frame longer.
    button->SetParent(nullptr);
    Node::Destroy(viewer);
    driver.Step(1);
    EXPECT_EQ(BusinessViewer::Instance(), nullptr);
    // No check follows: the test passes if the click returns normally. A handler that used the
    // destroyed viewer would touch freed memory here.
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    Node::Destroy(button);
}

// The shipped preview scene: every button is labelled and bound to an
// operation; none is left over.
TEST(BusinessViewerScene, EveryButtonOfTheShippedPreviewIsLabelledAndBound) {
    Engine::Testing::FrameDriver driver;
    BusinessViewer::RegisterType();
    const std::string path =
        std::string(MOORFIELD_FIXTURES_DIR) +
        "/../../content/bundles/prefabs/Prefabs/BusinessViewer/BusinessViewerScene.asset";
    const Engine::Json document = Engine::ParseJson(Engine::Files::ReadAll(path).value_or(""));
    ASSERT_TRUE(document.contains("root")) << path;
    // Calls neither callback, so the viewer neither loads nor fails. The buttons must be bound
    // without waiting for the assets.
    BusinessViewer::sources().initialize = [](auto, auto) {};  // stays loading: the buttons alone
    std::string error;
    Node* root = Engine::Documents::Instantiate(document["root"], nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    BusinessViewer* viewer = root->GetComponentInChildren<BusinessViewer>();
    ASSERT_NE(viewer, nullptr);
    driver.Step(2);

    // Gathers the buttons the viewer knows from its references. An empty reference enters the set
    // as null, which the count of nullptr below turns into a failure.
    std::set<Engine::Button*> bound;
    for (const auto* ref : {&viewer->_incrementLevelButton, &viewer->_reInitButton, &viewer->_toggleUiButton,
                            &viewer->_upgradeScreenButton, &viewer->_offSeasonDialogButton})
        bound.insert(ref->Get());
    for (const auto& ref : viewer->_uiElementButtons)
        bound.insert(ref.Get());
    EXPECT_EQ(viewer->_uiElementButtons.size(), BusinessViewer::UiKeys().size());
    EXPECT_EQ(bound.count(nullptr), 0u) << "every operation has its button";

    // Visits the whole tree with an explicit stack, starting at the root itself. The children are
    // pushed before the button test, since that test skips the rest of the loop for nodes without
    // one.
    std::vector<Node*> pending{root};
    size_t buttons = 0;
    while (!pending.empty()) {
        Node* next = pending.back();
        pending.pop_back();
        for (Node* child : next->children())
            pending.push_back(child);
        Engine::Button* button = next->GetComponent<Engine::Button>();
        if (button == nullptr)
            continue;
        ++buttons;
        SCOPED_TRACE(next->name());
        Engine::RichText* label = next->GetComponentInChildren<Engine::RichText>();
        // The label may sit on the button's node or deeper, but it has to exist before its text
        // can be read, so a missing one ends the test.
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text().empty());
        EXPECT_TRUE(bound.count(button)) << "a button no operation answers";
        EXPECT_FALSE(button->onClick.empty()) << "a dead button";
    }
    // Each button found was already looked up in the bound set. Equal totals add the other
    // direction: no bound button lies outside the scene's tree.
    EXPECT_EQ(buttons, bound.size());
    // This test does not use the fixture and has no TearDown, so it restores the shared sources
    // itself. Otherwise later viewers would stay loading forever.
    BusinessViewer::sources() = BusinessViewer::DefaultSources();
    Node::Destroy(root);
    driver.Step(1);
}

}  // namespace

}  // namespace business_viewer_test
