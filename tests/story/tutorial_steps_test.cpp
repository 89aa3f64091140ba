#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "boot/ModuleSetUps.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/steps/TutorialSteps.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"

namespace tutorial_steps_test {

namespace {

using StoryTesting::ButtonNode;
using StoryTesting::UiNode;

namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
using StoryTesting::Journal;
using StoryTesting::NotingStep;
using StoryTesting::Sequence;

// A HUD with the business-screen button and the cash bar, and a map that
// shows the buy button of one business; it has no other targets, and the
// player owns no business.
class FakeTargets final : public TutorialTargets {
public:
    Engine::Node* BottomHudButton(HudButton button) override {
        return button == HudButton::BusinessScreen ? hudButton : nullptr;
    }
    Engine::Node* CurrencyBarNode(CurrencyBar bar) override {
        return bar == CurrencyBar::Cash ? cashBar : nullptr;
    }
    Engine::Node* MapPanelButton(const BusinessData& business, MapButton button) override {
        if (&business != shown.get())
            return nullptr;
        if (button == MapButton::BuyBusiness)
            return buyButton;
        const auto it = otherButtons.find(button);
        return it == otherButtons.end() ? nullptr : it->second;
    }
    bool FreeForDim(bool onMap) override {
        dimAsked.push_back(onMap);
        return free;
    }
    bool CanAfford(const BusinessData&, MapButton) override { return affordable; }
    bool ScrollToBusiness(const BusinessData& business, std::function<void()> done) override {
        if (&business != shown.get())
            return false;
        scrolled = std::move(done);
        return true;
    }
    Engine::Node* EffectsContainer() override { return effects; }
    Business* PlayerBusiness(const BusinessData& business) override {
        return &business == shown.get() ? owned : nullptr;
    }

    Engine::Node* hudButton = nullptr;
    Engine::Node* cashBar = nullptr;
    Engine::Node* buyButton = nullptr;
    // The panel's other buttons the map shows.
    std::map<MapButton, Engine::Node*> otherButtons;
    Engine::Node* effects = nullptr;
    // No dialog to cover, the cash for a purchase; whether each ask was for the map.
    bool free = true, affordable = true;
    std::vector<bool> dimAsked;
    std::shared_ptr<BusinessData> shown;
    // The player's business of `shown`; none unless a test gives one.
    Business* owned = nullptr;
    std::function<void()> scrolled;
};

std::shared_ptr<BusinessData> Business(const std::string& name) {
    auto data = std::make_shared<BusinessData>();
    data->name = name;
    return data;
}

namespace Assets = Moorfield::Services::AssetManagement;

// Serves the businesses the test made, by name, as the asset manager would.
class NamedAssetLoader final : public Assets::AssetReferenceLoader {
public:
    NamedAssetLoader() : previous(Assets::AssetReferenceLoader::Install(this)) {}
    ~NamedAssetLoader() override { Assets::AssetReferenceLoader::Install(previous); }
    bool IsBundleDownloaded(const std::string&) const override { return false; }
    bool IsBundleLoaded(const std::string&) const override { return false; }
    Engine::RoutineHandle LoadBundle(std::string, std::function<void()>, Assets::ErrorCallback,
                                     Assets::ProgressCallback) override {
        return {};
    }
    std::shared_ptr<Engine::Asset> GetAsset(const std::string& assetName, const std::string&,
                                            const Assets::ErrorCallback&) override {
        const auto it = served.find(assetName);
        return it == served.end() ? nullptr : it->second;
    }
    std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string&, const std::string&,
                                                      const std::string&,
                                                      const Assets::ErrorCallback&) override {
        return nullptr;
    }
    Engine::RoutineHandle GetAssetAsync(std::string assetName, std::string typeName,
                                        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete,
                                        Assets::ErrorCallback onError) override {
        onComplete(GetAsset(assetName, typeName, onError));
        return {};
    }
    Engine::RoutineHandle GetAssetFromBundleAsync(std::string, std::string, std::string,
                                                  std::function<void(std::shared_ptr<Engine::Asset>)>,
                                                  Assets::ErrorCallback) override {
        return {};
    }
    std::map<std::string, std::shared_ptr<Engine::Asset>> served;
    Assets::AssetReferenceLoader* previous;
};

// The loader the fixture installs.
NamedAssetLoader*& Loader() {
    static NamedAssetLoader* loader = nullptr;
    return loader;
}

template <class Reference>
void Point(Reference& reference, const std::shared_ptr<BusinessData>& business) {
    Loader()->served[business->name] = business;
    reference = Reference(business->name);
}

class TutorialStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpModules();
        Loader() = &loader;
        ASSERT_EQ(Assets::AssetReferenceLoader::current(), &loader);
        PlotPointDialog::ResetStatics();
        Journal::Get() = {};
        Engine::Node* screens = UiNode("Screens", nullptr);
        Engine::Node* hud = UiNode("Hud", screens);
        targets.hudButton = ButtonNode("BusinessScreenButton", hud);
        targets.cashBar = UiNode("CashBar", hud);
        Engine::Node* map = UiNode("Map", screens);
        targets.buyButton = ButtonNode("BuyButton", map);
        targets.effects = UiNode("Effects", screens);
        targets.shown = Business("Farm");
        StoryTesting::UseEffectsContainer([this] { return targets.effects; });
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
    }
    void TearDown() override {
        Loader() = nullptr;
        StoryTesting::ClearOverlayHooks();
        PlotPointDialog::ResetStatics();
    }
    void Run(std::vector<std::shared_ptr<PlotPointAction>> steps) {
        steps.push_back(NotingStep::Make("after", 0));
        runner->Run(Sequence(std::move(steps)), [this] { ++completed; });
    }
    bool Reached(const std::string& event) const {
        const auto& events = Journal::Get().events;
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    Engine::Button* ButtonOf(Engine::Node* node) { return node->GetComponent<Engine::Button>(); }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    NamedAssetLoader loader;
    FakeTargets targets;
    PlotPointDialog* runner = nullptr;
    int completed = 0;
};

// Every step that waits for a target that never comes ends with its error
// line within the bounded wait, and the sequence goes on: no dim, no finger,
// taps back to the scene.
TEST_F(TutorialStepsTest, MissingTargetsEndWithAnError) {
    const std::shared_ptr<BusinessData> hidden = Business("Quarry");
    struct Case {
        std::string name;
        std::function<std::shared_ptr<PlotPointAction>()> make;
        std::string error;  // empty: the step ends quietly
    };
    const std::vector<Case> cases = {
        {"dim HUD button",
         [] {
             auto step = std::make_shared<Overlay::DimBottomHudButton>();
             step->_bottomHudButton = TutorialTargets::HudButton::StoreScreen;
             return step;
         },
         "DimBottomHudButton: HUD button 2 not found"},
        {"dim currency bar",
         [] {
             auto step = std::make_shared<Overlay::DimCurrencyBar>();
             step->_currencyBar = Overlay::CurrencyBars::LiquorBar;
             return step;
         },
         "DimCurrencyBar: bar 1 not found"},
        {"dim map button of a business without a panel",
         [&] {
             auto step = std::make_shared<Overlay::DimMapButton>();
             Point(step->_targetBusinessDataAssetReference, hidden);
             return step;
         },
         "DimMapButton: the map shows no panel for Quarry"},
        {"dim map button that is not shown",
         [this] {
             auto step = std::make_shared<Overlay::DimMapButton>();
             Point(step->_targetBusinessDataAssetReference, targets.shown);
             step->_mapButton = TutorialTargets::MapButton::CollectBubble;
             step->hasFinishedScrolling = true;
             return step;
         },
         "DimMapButton: map button 3 of Farm not found"},
        {"dim map button without a business", [] { return std::make_shared<Overlay::DimMapButton>(); },
         "DimMapButton: map button 0 of (no business) not found"},
        {"highlight HUD button",
         [] {
             auto step = std::make_shared<Overlay::HighlightBottomHudButton>();
             step->_bottomHudButton = TutorialTargets::HudButton::CharacterScreen;
             return step;
         },
         "Unable to retrieve the button"},
        {"highlight map button",
         [this] {
             auto step = std::make_shared<Overlay::HighlightMapButton>();
             Point(step->_targetBusinessDataAssetReference, targets.shown);
             step->_mapButton = TutorialTargets::MapButton::AutomateBusiness;
             return step;
         },
         "HighlightMapButton: map button 2 of Farm not found"},
        {"finger on map button",
         [&] {
             auto step = std::make_shared<Overlay::ShowFingerOnMapButton>();
             Point(step->_targetBusinessDataAssetreference, hidden);
             return step;
         },
         "ShowFingerOnMapButton: map button 0 of Quarry not found"},
        {"wait for buying a business the player lacks",
         [&] {
             auto step = std::make_shared<Overlay::WaitForBuyBusiness>();
             Point(step->_businessDataAssetreference, hidden);
             return step;
         },
         "WaitForBuyBusiness: the player has no business Quarry"},
        {"wait for collecting",
         [&] {
             auto step = std::make_shared<Overlay::WaitForCollect>();
             Point(step->_businessDataAssetreference, hidden);
             return step;
         },
         "WaitForCollect: the player has no business Quarry"},
        {"wait for upgrading",
         [&] {
             auto step = std::make_shared<Overlay::WaitForUpgradeBusiness>();
             Point(step->_businessDataAssetreference, hidden);
             step->_level = 5;
             return step;
         },
         "WaitForUpgradeBusiness: the player has no business Quarry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal::Get() = {};
        Engine::Testing::LogCapture caught;
        Run({c.make()});
        driver.Advance(Overlay::kTargetWaitSeconds + 2);
        EXPECT_TRUE(Reached("after>"));
        if (!c.error.empty())
            EXPECT_TRUE(caught.Contains(Engine::LogType::Error, c.error)) << [&] {
                std::string all;
                for (const auto& entry : caught.entries())
                    all += entry.message + "\n";
                return all;
            }();
        else
            EXPECT_TRUE(caught.entries(Engine::LogType::Error).empty());
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
        EXPECT_FALSE(runner->ignoreTaps());
    }
}

// The first-start shape: dim the map's buy button, point at it, highlight it.
// The tap reaches the button's own listener, ends the step, and takes the
// dim and the finger down with the button back in its place.
TEST_F(TutorialStepsTest, HighlightedButtonTapEndsTheStepAndPutsItBack) {
    auto dim = std::make_shared<Overlay::DimMapButton>();
    Point(dim->_targetBusinessDataAssetReference, targets.shown);
    dim->_mapButton = TutorialTargets::MapButton::BuyBusiness;
    auto finger = std::make_shared<Overlay::ShowFingerOnMapButton>();
    Point(finger->_targetBusinessDataAssetreference, targets.shown);
    finger->_mapButton = TutorialTargets::MapButton::BuyBusiness;
    finger->_fingerState = FloatingFingerState::NormalTap;
    auto highlight = std::make_shared<Overlay::HighlightMapButton>();
    Point(highlight->_targetBusinessDataAssetReference, targets.shown);
    highlight->_mapButton = TutorialTargets::MapButton::BuyBusiness;
    int bought = 0;
    const auto own = ButtonOf(targets.buyButton)->onClick.Subscribe([&] { ++bought; });
    Engine::Node* map = targets.buyButton->parent();

    Run({dim, finger, highlight});
    driver.Step(3);
    ASSERT_TRUE(targets.scrolled);
    targets.scrolled();
    driver.Advance(1.5);
    ASSERT_TRUE(DimScreen::IsActive());
    EXPECT_EQ(targets.buyButton->parent(), PlotPointDialog::dimScreen());
    ASSERT_NE(FloatingFinger::GetFloatingFinger(), nullptr);
    EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), targets.buyButton);
    EXPECT_TRUE(runner->ignoreTaps());
    EXPECT_FALSE(Reached("after>"));

    ButtonOf(targets.buyButton)->onClick.Invoke();
    driver.Step(2);
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
    EXPECT_FALSE(runner->ignoreTaps());
    EXPECT_EQ(targets.buyButton->parent(), map);
    EXPECT_EQ(map->childCount(), 1u);
    // A second run of the same dim does not wait for a scroll again.
    targets.scrolled = nullptr;
    Run({dim, std::make_shared<Overlay::RemoveDim>()});
    driver.Advance(1.5);
    EXPECT_FALSE(targets.scrolled);
    EXPECT_EQ(completed, 2);
}

// A highlight abandoned while it waits (the scene torn down) leaves no
// listener behind: a later tap does the button's own work only, and the dim
// and the finger are gone.
TEST_F(TutorialStepsTest, AbandonedHighlightLeavesNothingBehind) {
    auto dim = std::make_shared<Overlay::DimBottomHudButton>();
    auto highlight = std::make_shared<Overlay::HighlightBottomHudButton>();
    Engine::Node* hud = targets.hudButton->parent();
    Run({dim, highlight});
    driver.Step(4);
    ASSERT_TRUE(DimScreen::IsActive());
    ASSERT_TRUE(runner->ignoreTaps());
    Engine::Node::Destroy(runner->node());
    driver.Step(2);
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_EQ(targets.hudButton->parent(), hud);
    int taps = 0;
    const auto own = ButtonOf(targets.hudButton)->onClick.Subscribe([&] { ++taps; });
    ButtonOf(targets.hudButton)->onClick.Invoke();
    driver.Step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Reached("after>"));
}

// A player quicker than the tutorial buys the business before its wait for
// the purchase begins: the wait ends at once instead of waiting for a
// purchase that has come already (and keeping saving blocked for good). A
// business not yet bought is waited for.
TEST_F(TutorialStepsTest, TheWaitForABuyEndsAtOnceForABusinessAlreadyBought) {
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built ? "bought before" : "not bought yet");
        Journal::Get() = {};
        ::Business business;
        business.SetProperty(built, "isBuilt");
        targets.owned = &business;
        auto step = std::make_shared<Overlay::WaitForBuyBusiness>();
        Point(step->_businessDataAssetreference, targets.shown);
        const int before = completed;
        Run({step});
        driver.Step(5);
        EXPECT_EQ(Reached("after>"), built);
        EXPECT_EQ(completed - before, built ? 1 : 0);
        runner->Run(nullptr, nullptr);
        targets.owned = nullptr;
    }
}

// A dim waits, for as long as it takes, while it would cover a dialog the
// player is at, or (on the map) for the cash its purchase needs; a dialog that
// comes up during its scroll or its second makes it wait again. Nothing is
// lifted meanwhile, nothing is logged as missing, and the map is the player's.
TEST_F(TutorialStepsTest, TheDimWaitsForTheDialogsItWouldCoverAndForTheCashAPurchaseNeeds) {
    enum class Held { ByADialog, ByThePrice, ByADialogDuringItsSecond };
    for (const Held held : {Held::ByADialog, Held::ByThePrice, Held::ByADialogDuringItsSecond}) {
        SCOPED_TRACE(int(held));
        Journal::Get() = {};
        Engine::Testing::LogCapture caught;
        targets.free = held != Held::ByADialog;
        targets.affordable = held != Held::ByThePrice;
        targets.dimAsked.clear();
        auto dim = std::make_shared<Overlay::DimMapButton>();
        Point(dim->_targetBusinessDataAssetReference, targets.shown);
        dim->_mapButton = TutorialTargets::MapButton::BuyBusiness;
        dim->hasFinishedScrolling = true;
        Run({dim});
        if (held == Held::ByADialogDuringItsSecond) {
            driver.Step(2);
            targets.free = false;
        }
        // Longer than any wait for a target: the dim still waits.
        driver.Advance(Overlay::kTargetWaitSeconds * 3);
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_FALSE(Reached("after>"));
        EXPECT_TRUE(caught.entries(Engine::LogType::Error).empty());
        ASSERT_FALSE(targets.dimAsked.empty());
        EXPECT_TRUE(targets.dimAsked.back()) << "a map control asks for the map";
        targets.free = targets.affordable = true;
        driver.Advance(1.5);
        EXPECT_TRUE(DimScreen::IsActive());
        EXPECT_EQ(targets.buyButton->parent(), PlotPointDialog::dimScreen());
        EXPECT_TRUE(Reached("after>"));
        DimScreen::GetDimScreen()->removeDim();
        driver.Step();
    }
    // A HUD control waits for the dialogs too, whatever screen shows.
    targets.free = false;
    targets.dimAsked.clear();
    Journal::Get() = {};
    Run({std::make_shared<Overlay::DimBottomHudButton>()});
    driver.Advance(Overlay::kTargetWaitSeconds * 2);
    EXPECT_FALSE(DimScreen::IsActive());
    ASSERT_FALSE(targets.dimAsked.empty());
    EXPECT_FALSE(targets.dimAsked.back());
    targets.free = true;
    driver.Step(4);
    EXPECT_TRUE(DimScreen::IsActive());
    EXPECT_TRUE(Reached("after>"));
}

// What a map button buys was bought another way (a typed command, a tap
// before the step began): its dim, finger and highlight end at once, quietly,
// with nothing left on screen, and the tutorial goes on.
TEST_F(TutorialStepsTest, AStepWhosePurchaseWasMadeAnotherWayEndsQuietly) {
    Engine::Node* automate = ButtonNode("AutomateButton", targets.buyButton->parent());
    targets.otherButtons[TutorialTargets::MapButton::AutomateBusiness] = automate;
    struct Case {
        const char* name;
        TutorialTargets::MapButton button;
        const char* property;
    };
    for (const Case& c :
         {Case{"bought", TutorialTargets::MapButton::BuyBusiness, "purchased"},
          Case{"automated", TutorialTargets::MapButton::AutomateBusiness, "hasAutoCollect"}}) {
        SCOPED_TRACE(c.name);
        Journal::Get() = {};
        Engine::Testing::LogCapture caught;
        ::Business business;
        business.SetProperty(true, "isBuilt");
        business.SetProperty(true, c.property);
        targets.owned = &business;
        // The panel greys what it no longer sells: no price to wait for.
        targets.affordable = false;
        auto dim = std::make_shared<Overlay::DimMapButton>();
        Point(dim->_targetBusinessDataAssetReference, targets.shown);
        dim->_mapButton = c.button;
        dim->hasFinishedScrolling = true;
        auto finger = std::make_shared<Overlay::ShowFingerOnMapButton>();
        Point(finger->_targetBusinessDataAssetreference, targets.shown);
        finger->_mapButton = c.button;
        auto highlight = std::make_shared<Overlay::HighlightMapButton>();
        Point(highlight->_targetBusinessDataAssetReference, targets.shown);
        highlight->_mapButton = c.button;
        Run({dim, finger, highlight});
        driver.Step(3);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
        EXPECT_FALSE(runner->ignoreTaps());
        EXPECT_TRUE(caught.entries(Engine::LogType::Error).empty());
        EXPECT_TRUE(caught.Contains(Engine::LogType::Log, "is done already"));
        targets.owned = nullptr;
        targets.affordable = true;
    }
}

// A highlight also ends when what its tap does comes another way: the level
// bought by a typed command ends the level-up's highlight as its tap would,
// the button's own listener untouched and the dim taken down.
TEST_F(TutorialStepsTest, AHighlightEndsWhenWhatItsTapDoesHappensAnotherWay) {
    Engine::Node* level = ButtonNode("LevelBubble", targets.buyButton->parent());
    targets.otherButtons[TutorialTargets::MapButton::AddCustomer] = level;
    ::Business business;
    business.SetProperty(true, "isBuilt");
    business.SetProperty(int32_t(1), "level");
    targets.owned = &business;
    auto dim = std::make_shared<Overlay::DimMapButton>();
    Point(dim->_targetBusinessDataAssetReference, targets.shown);
    dim->_mapButton = TutorialTargets::MapButton::AddCustomer;
    dim->hasFinishedScrolling = true;
    auto highlight = std::make_shared<Overlay::HighlightMapButton>();
    Point(highlight->_targetBusinessDataAssetReference, targets.shown);
    highlight->_mapButton = TutorialTargets::MapButton::AddCustomer;
    int taps = 0;
    const auto own = ButtonOf(level)->onClick.Subscribe([&] { ++taps; });
    Run({dim, highlight});
    driver.Advance(1.5);
    ASSERT_TRUE(DimScreen::IsActive());
    ASSERT_TRUE(runner->ignoreTaps());
    EXPECT_FALSE(Reached("after>"));
    business.SetProperty(int32_t(2), "level");
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_FALSE(runner->ignoreTaps());
    EXPECT_EQ(taps, 0);
    targets.owned = nullptr;
}

// The finger says what to tap in its bubble, which stays on the screen: under
// the finger, or above its target when there is no room under it; a step
// without a text shows no bubble. Each text is logged for the terminal.
TEST_F(TutorialStepsTest, TheFingerSaysWhatToTapInABubbleOnTheScreen) {
    Engine::Node* screens = targets.buyButton->parent()->parent();
    auto* canvas = screens->AddComponent<Engine::Canvas>();
    (void)canvas;
    auto* screen = Engine::RectTransform::Of(screens);
    screen->SetSizeDelta({720, 1280});
    auto* button = Engine::RectTransform::Of(targets.buyButton);
    button->SetSizeDelta({160, 70});
    struct Case {
        const char* name;
        float buttonY;  // the button's height on the screen, from its bottom
        const char* text;
        bool below;
    };
    for (const Case& c : {Case{"near the top", 1000, "Tap BUILD! to open the Farm.", true},
                          Case{"near the bottom", 150, "Tap BUILD! to open the Farm.", false},
                          Case{"no text", 600, "", true}}) {
        SCOPED_TRACE(c.name);
        Journal::Get() = {};
        Engine::Testing::LogCapture caught;
        Engine::GetTransform(targets.buyButton)->SetPosition({690, c.buttonY, 0});
        auto finger = std::make_shared<Overlay::ShowFingerOnMapButton>();
        Point(finger->_targetBusinessDataAssetreference, targets.shown);
        finger->_mapButton = TutorialTargets::MapButton::BuyBusiness;
        finger->_y = -60;
        finger->_text = Moorfield::Services::Localization::LocalizableString(c.text);
        Run({finger});
        driver.Step(2);
        FloatingFinger* shown = FloatingFinger::GetFloatingFinger();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->bubbleText(), c.text);
        if (*c.text == '\0') {
            EXPECT_FALSE(caught.Contains(Engine::LogType::Log, "[Tutorial]"));
            FloatingFinger::Hide();
            continue;
        }
        EXPECT_TRUE(caught.Contains(Engine::LogType::Log, std::string("[Tutorial] ") + c.text));
        const Engine::Rect bubble = Engine::RectTransform::Of(shown->_bubble.Get())->WorldBounds();
        const Engine::Rect place = screen->WorldBounds();
        EXPECT_GE(bubble.xMin(), place.xMin());
        EXPECT_LE(bubble.xMax(), place.xMax());
        EXPECT_GE(bubble.yMin(), place.yMin());
        EXPECT_LE(bubble.yMax(), place.yMax());
        const Engine::Rect at = Engine::RectTransform::Of(shown->node())->WorldBounds();
        const Engine::Rect target = button->WorldBounds();
        if (c.below)
            EXPECT_LE(bubble.yMax(), at.yMin());
        else
            EXPECT_GE(bubble.yMin(), target.yMax());
        FloatingFinger::Hide();
    }
}

}  // namespace

}  // namespace tutorial_steps_test
