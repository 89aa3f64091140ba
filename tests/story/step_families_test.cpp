/*
 * Runs tutorial steps through a real PlotPointDialog, frame by frame, and checks what they leave
 * behind: whether the sequence went on, whether the scene has its taps back, whether a dim or
 * finger is still up, and which errors were logged. GameTargets plays the game: a test fills its
 * public members, and it records what the steps ask of it. Callbacks that steps hand over, such as
 * the end of a scroll or the load of a dialog, are stored until the test calls them. A test
 * therefore sets up targets, calls Run, lets frames pass, fires a callback, lets frames pass again
 * and then asserts. The journal, the overlay statics and the repeater switches are shared by the
 * whole process, so the fixture resets them before each test, and a test that loops over cases
 * clears the journal itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "StoryFixtures.h"
#include "boot/ModuleSetUps.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/ShardData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Event.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Selectable.h"
#include "rewards/records/CrateData.h"
#include "story/PlotPointDialog.h"
#include "story/steps/BossFightSteps.h"
#include "story/steps/ControlSteps.h"
#include "story/steps/GameStateSteps.h"
#include "story/steps/PopupSteps.h"
#include "story/steps/TutorialSteps.h"
#include "story/steps/UnbuiltSteps.h"
#include "story/steps/WaitSteps.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"

namespace step_families_test {

namespace {

using StoryTesting::ButtonNode;
using StoryTesting::UiNode;

namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
namespace Assets = Moorfield::Services::AssetManagement;
using StoryTesting::Journal;
using StoryTesting::NotingStep;
using StoryTesting::Sequence;
using Control = TutorialTargets::Control;

// A game with only what a test puts in: controls and bars by kind, a fight
// dialog, crate and dialog events, a timed-crate card, pop-ups that open
// (or not) and load when the test says.
class GameTargets final : public TutorialTargets {
public:
    Engine::Node* BottomHudButton(HudButton) override { return nullptr; }
    // A find is used because operator[] would insert a null entry for a bar that was only asked
    // about, and SetCurrencyBarPress, which goes by bars.count, would then accept presses for a
    // bar that does not exist. The nodes are plain pointers, unlike those in controls and keyed,
    // so an entry has to be replaced before it is read again once its node is destroyed.
    Engine::Node* CurrencyBarNode(CurrencyBar bar) override {
        const auto it = bars.find(bar);
        return it == bars.end() ? nullptr : it->second;
    }
    Engine::Node* MapPanelButton(const BusinessData&, MapButton) override { return nullptr; }
    bool ScrollToBusiness(const BusinessData&, std::function<void()>) override { return false; }
    Engine::Node* EffectsContainer() override { return effects; }
    // The player owns nothing in these tests. A step that resolves its business asset still gets
    // null here, which is how the "the player has no business" cases come about.
    Business* PlayerBusiness(const BusinessData&) override { return nullptr; }

    // The stored Ref reads null once its node is destroyed, so a test can take a control away just
    // by destroying its node, without touching the map.
    Engine::Node* ControlNode(Control control) override {
        const auto it = controls.find(control);
        return it == controls.end() ? nullptr : it->second.Get();
    }
    // The record is ignored: whichever character, business or repeater a step names, it gets the
    // one node stored for that kind of control. A test that needs to tell two cards apart has to
    // use two kinds.
    Engine::Node* KeyedControlNode(KeyedControl control, const IProgressData&) override {
        const auto it = keyed.find(control);
        return it == keyed.end() ? nullptr : it->second.Get();
    }
    bool ForceMultiBuyState(int32_t state) override {
        forcedStates.push_back(state);
        return true;
    }
    // An empty function is stored like any other. A step that gives a bar its own action back
    // therefore leaves an entry whose function is empty, and tests tell "taken" from "given back"
    // by that and not by whether the entry exists.
    bool SetCurrencyBarPress(CurrencyBar bar, std::function<void()> pressed) override {
        if (bars.count(bar) == 0)
            return false;
        presses[bar] = std::move(pressed);
        return true;
    }
    // Without a card the call is refused and timedCrateMode keeps its value, so a test that wants
    // the wait to last has to set timedCrateCard first.
    bool SetTimedCrateTutorialMode(bool on) override {
        if (!timedCrateCard)
            return false;
        timedCrateMode = on;
        return true;
    }
    // The empty Subscription stands for a game that cannot report crates. With reportsCrates set,
    // the crate's type is passed on unfiltered, so telling one crate from another is left to the
    // step.
    Engine::Subscription OnCrateClosed(std::function<void(CrateType)> closed) override {
        return reportsCrates ? crateClosed.Subscribe(std::move(closed)) : Engine::Subscription{};
    }
    // The dialog kind is ignored; the one automationDialog answers for all of them, and it reads
    // null before a test sets it and after the node is destroyed.
    Engine::Node* OpenDialog(DialogKind) override { return automationDialog.Get(); }
    // One event serves all dialogs, so dialogClosed.Invoke() reaches every step that is
    // subscribed, whichever dialog it subscribed for. A null dialog gets an empty Subscription and
    // hears nothing.
    Engine::Subscription OnDialogClosed(Engine::Node* dialog, std::function<void()> closed) override {
        return dialog != nullptr ? dialogClosed.Subscribe(std::move(closed)) : Engine::Subscription{};
    }
    Engine::Node* BossFightDialog() override { return fight.Get(); }
    // The control is recorded even for a null fight. An empty applied list therefore proves that a
    // step made no call at all, not merely that its call had no effect.
    void ControlBossFight(Engine::Node*, BossFightControl control) override { applied.push_back(control); }
    bool BossFightCountdownComplete(Engine::Node*) override { return countdownDone; }
    bool BossFightComplete(Engine::Node*) override { return fightDone; }
    bool SequenceDelayed() override { return sequenceDelayed; }
    void ToggleTapBlocker(bool on) override { tapBlocker = on; }
    // A refused request is not recorded, so popups lists only the dialogs the game agreed to open.
    // There is a single pendingLoad: a later pop-up replaces the callback of an earlier one, and
    // after a refusal the old callback is still there.
    bool ShowPopup(const PopupRequest& request, std::function<void(Engine::Node*)> loaded) override {
        if (!popupsOpen)
            return false;
        // The vector may move its elements here, so a reference into popups, or a callback run
        // from inside it, does not survive a step opening another dialog. Callers copy what they
        // need first.
        popups.push_back(request);
        pendingLoad = std::move(loaded);
        return true;
    }

    bool RateGameReminder() override { return reminder; }
    void SetRateGameReminder(bool remind) override { reminder = remind; }
    // Action and source are joined into one string, so the answer "yes" to LikeGame is recorded as
    // "LikeGame/yes", the form the expected lists use.
    void SendGameAction(const std::string& action, const std::string& source) override {
        gameActions.push_back(action + "/" + source);
    }
    // The stored name stands for the text.
    std::string UiText(UiTextKey key) override { return std::string(key.field); }
    std::string StorePageUrl() override { return storePage; }

    // The end of the scroll is never reported from here: done is kept in listScrolled until the
    // test calls it, which lets a test hold a scroll open for as long as it likes. When
    // listsScroll is off, nothing is recorded or kept.
    bool ScrollListToCard(KeyedControl control, Engine::Node* card, std::function<void()> done) override {
        if (!listsScroll)
            return false;
        scrolledCards.emplace_back(control, card);
        listScrolled = std::move(done);
        return true;
    }

    // --- the store: its cards by kind, crate and index, its scrolls ---
    ScreenID CurrentScreen() override { return current; }
    Engine::Node* StoreCardNode(StoreCard card, const CrateData* crate, int32_t index) override {
        // Counted before the screen is checked, so a look-up made while the store is not shown
        // counts too. A count that stays the same proves that a step did not ask.
        ++storeLookUps;
        if (current != ScreenID::Store)
            return nullptr;
        // The crate is compared by pointer. A step finds a trunk card only if its asset reference
        // resolves to the very CrateData object used in the key, which holds because NamedAssets
        // hands out the shared object it was given.
        const auto it = storeCards.find({card, crate, index});
        Engine::Node* found = it == storeCards.end() ? nullptr : it->second.Get();
        // As the store's lists: a lifted card has left its list.
        const DimScreen* dim = DimScreen::GetDimScreen();
        // FindLifted(found) == found means that the card itself has been lifted, and it is then
        // hidden from the look-up. A step that runs under the dim has to get the card from the dim
        // instead.
        return found != nullptr && dim != nullptr && dim->FindLifted(found) == found ? nullptr : found;
    }
    // Off the store screen the scroll is refused and leaves no record. On it, done waits in
    // storeScrolled for the test, so a step that waits for the scroll stands still until then.
    bool ScrollStoreToCard(Engine::Node* card, std::function<void()> done) override {
        if (current != ScreenID::Store)
            return false;
        storeScrolls.push_back(card);
        storeScrolled = std::move(done);
        return true;
    }
    // No screen is current at the start, so a store test has to set ScreenID::Store itself before
    // any card can be found.
    ScreenID current = ScreenID::None;
    std::map<std::tuple<StoreCard, const CrateData*, int32_t>, Engine::Ref<Engine::Node>> storeCards;
    int storeLookUps = 0;
    std::vector<Engine::Node*> storeScrolls;
    std::function<void()> storeScrolled;
    // --- end of the store ---

    bool listsScroll = true;
    std::vector<std::pair<KeyedControl, Engine::Node*>> scrolledCards;
    std::function<void()> listScrolled;
    std::map<CurrencyBar, Engine::Node*> bars;
    std::map<CurrencyBar, std::function<void()>> presses;
    std::map<Control, Engine::Ref<Engine::Node>> controls;
    std::map<KeyedControl, Engine::Ref<Engine::Node>> keyed;
    std::vector<int32_t> forcedStates;
    Engine::Node* effects = nullptr;
    bool timedCrateCard = false;
    bool timedCrateMode = false;
    bool reportsCrates = false;
    Engine::Event<CrateType> crateClosed;
    Engine::Ref<Engine::Node> automationDialog;
    Engine::Event<> dialogClosed;
    Engine::Ref<Engine::Node> fight;
    std::vector<BossFightControl> applied;
    bool countdownDone = false;
    bool fightDone = false;
    bool sequenceDelayed = false;
    bool tapBlocker = false;
    bool popupsOpen = true;
    std::vector<PopupRequest> popups;
    std::function<void(Engine::Node*)> pendingLoad;
    bool reminder = true;
    std::vector<std::string> gameActions;
    std::string storePage = "https://store.example/moorfield";
};

// Serves the assets the test made, by name.
class NamedAssets final : public Assets::AssetReferenceLoader {
public:
    // Install puts this loader in place for the whole process and returns the one that was active.
    // The destructor installs that one again, so the test's assets are not served beyond the
    // fixture's life.
    NamedAssets() : previous(Assets::AssetReferenceLoader::Install(this)) {}
    ~NamedAssets() override { Assets::AssetReferenceLoader::Install(previous); }
    bool IsBundleDownloaded(const std::string&) const override { return false; }
    bool IsBundleLoaded(const std::string&) const override { return false; }
    Engine::RoutineHandle LoadBundle(std::string, std::function<void()>, Assets::ErrorCallback,
                                     Assets::ProgressCallback) override {
        return {};
    }
    // Only the name counts; the type is ignored. For an unknown name the result is null and the
    // error callback is not called, so an error line about a missing asset has to come from the
    // step.
    std::shared_ptr<Engine::Asset> GetAsset(const std::string& assetName, const std::string&,
                                            const Assets::ErrorCallback&) override {
        const auto it = served.find(assetName);
        return it == served.end() ? nullptr : it->second;
    }
    // Bundles hold nothing here: this answers null for all names, and the asynchronous form below
    // never calls its completion callback. Steps under test have to load by plain asset name.
    std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string&, const std::string&,
                                                      const std::string&,
                                                      const Assets::ErrorCallback&) override {
        return nullptr;
    }
    // The completion callback runs inside this call, before the handle is returned, and gets null
    // for an unknown name. A step that loads this way has its asset in the same frame.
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

// Holds the one runner and the fake game that the tests share. Tests that destroy the runner, or
// that leave it ignoring taps, put a new one into runner and call SetGame again; Run then uses the
// new one.
class StepFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpModules();
        // The dim and the finger are kept in statics that would otherwise carry over from the test
        // that ran before in this process.
        PlotPointDialog::ResetStatics();
        Journal::Get() = {};
        screens = UiNode("Screens", nullptr);
        targets.effects = UiNode("Effects", screens);
        // The hook reads targets.effects when it is called, so it follows later changes. It also
        // captures this fixture, which is why the overlay hooks are cleared in TearDown.
        StoryTesting::UseEffectsContainer([this] { return targets.effects; });
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        // The first argument is null: there is no game behind the runner, and steps reach the game
        // through targets alone.
        runner->SetGame(nullptr, &targets);
        // Both switches are process-wide. Setting them to their defaults here lets a test conclude
        // that a step put them back, and not that an earlier test had left them that way.
        RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors = false;
        RepeaterUtilities::showCollectFromRepeaterErrors = true;
    }
    void TearDown() override {
        StoryTesting::ClearOverlayHooks();
        PlotPointDialog::ResetStatics();
        // Device facts are global and the notification test overwrites the system name, so the
        // value read when the fixture was built is written back.
        Engine::Device::facts().operatingSystem = savedSystem;
    }
    // Takes the steps by value so that it can append one of its own. It only starts the sequence;
    // the test moves the frames on. The completion callback adds to completed, which the tests of
    // abandoned steps expect to stay at 0.
    void Run(std::vector<std::shared_ptr<PlotPointAction>> steps) {
        // The appended step writes to the journal when its turn comes, so the entry "after>" shows
        // that the steps before it have let the sequence go on.
        steps.push_back(NotingStep::Make("after", 0));
        runner->Run(Sequence(std::move(steps)), [this] { ++completed; });
    }
    // Looks for an exact match in everything noted since the journal was last cleared. Without a
    // clear between two runs, the "after>" of the first would answer for the second.
    bool Reached(const std::string& event) const {
        const auto& events = Journal::Get().events;
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Makes the asset available under its own name and sets the reference to that name, the way
    // content refers to assets. The name therefore has to be set before this call, and a second
    // asset with the same name replaces the first.
    template <class Reference>
    void Point(Reference& reference, const std::shared_ptr<Engine::Asset>& asset) {
        assets.served[asset->name] = asset;
        reference = Reference(asset->name);
    }
    // Joins the error messages, one to a line, to be printed when an expectation on the log fails.
    // With no errors the result is empty.
    static std::string AllErrors(const Engine::Testing::LogCapture& caught) {
        std::string all;
        for (const auto& entry : caught.entries(Engine::LogType::Error))
            all += entry.message + "\n";
        return all;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    NamedAssets assets;
    GameTargets targets;
    Engine::Node* screens = nullptr;
    PlotPointDialog* runner = nullptr;
    int completed = 0;
    const std::string savedSystem = Engine::Device::facts().operatingSystem;
};

// Returns a factory and not a step, so that the step is built when its case runs and no step
// carries state from one case to another. It fits steps that a case can use with their default
// fields.
template <class Step>
std::function<std::shared_ptr<PlotPointAction>()> Plain() {
    return [] { return std::make_shared<Step>(); };
}

// Every wait step, and every step that waits for a dialog to load, whose
// target never comes (nothing the player owns, a dialog that cannot open or
// never loads, an event the game cannot report, no fight) ends with its
// error line within the bounded wait: the sequence goes on, taps are back
// with the scene, no dim is left and the game's switches are at their
// defaults. The steps whose target is the end of something (a reveal, a
// dialog already closed, a pause) end quietly.
TEST_F(StepFamiliesTest, WaitsWithoutTheirTargetEndWithAnError) {
    auto costume = std::make_shared<CostumeData>();
    costume->name = "Tuxedo";
    auto business = std::make_shared<BusinessData>();
    business->name = "Quarry";
    // make is called inside the loop, which means that the assets a case serves through Point are
    // added only when its turn comes.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<PlotPointAction>()> make;
        std::string error;  // empty: the step ends quietly
    };
    const std::vector<Case> cases = {
        {"buy a business the player lacks",
         [&] {
             // The asset does resolve; what is missing is the player's business, since
             // PlayerBusiness answers null. The error can therefore name the business, Quarry.
             auto step = std::make_shared<Overlay::WaitForBuyBusiness>();
             Point(step->_businessDataAssetreference, business);
             return step;
         },
         "WaitForBuyBusiness: the player has no business Quarry"},
        {"collect from a business the player lacks",
         [&] {
             auto step = std::make_shared<Overlay::WaitForCollect>();
             Point(step->_businessDataAssetreference, business);
             return step;
         },
         "WaitForCollect: the player has no business Quarry"},
        {"upgrade a business the player lacks",
         [&] {
             auto step = std::make_shared<Overlay::WaitForUpgradeBusiness>();
             Point(step->_businessDataAssetreference, business);
             step->_level = 3;
             return step;
         },
         "WaitForUpgradeBusiness: the player has no business Quarry"},
        {"a pause", [] { return std::make_shared<Overlay::WaitForDuration>(); }, ""},
        {"a nested sequence that does not resolve", Plain<Overlay::PlayPlotPoint>(),
         "PlayPlotPoint: no sequence named"},
        {"no character reveal playing", Plain<Overlay::WaitForCharacterReveal>(), ""},
        {"crates the game does not report closed", Plain<Overlay::WaitForCloseCrate>(),
         "WaitForCloseCrate: the game reports no crates closed"},
        {"crates the game does not report opened", Plain<Overlay::WaitForOpenCrate>(),
         "WaitForOpenCrate: the game reports no crates opened"},
        {"no timed-crate card", Plain<Overlay::WaitForTimerCrateClosed>(),
         "WaitForTimerCrateClosed: the store has no timed-crate card"},
        {"a repeater that does not resolve",
         [] {
             auto step = std::make_shared<Overlay::WaitForCollectFromRepeater>();
             // The reference is set by name without Point, so nothing serves "Gone.asset" and the
             // look-up gives null. The error line has only the reference's own name to go by.
             step->_repeaterDataAssetReference = AssetReferenceRepeaterData("Gone.asset");
             return step;
         },
         "WaitForCollectFromRepeater: no repeater Gone.asset"},
        {"a costume dialog that never opens", Plain<Overlay::WaitForCostumeDialogIsOpened>(),
         "WaitForCostumeDialogIsOpened: the costume upgrade dialog did not open"},
        {"an equip without its character", Plain<Overlay::WaitForCostumeEquip>(),
         "WaitForCostumeEquip: no character (none) or costume (none)"},
        {"an upgrade of a costume the player lacks",
         [&] {
             // The costume resolves to its record, which is why the expected line carries the
             // record's name, Tuxedo, and not "(none)" as for the equip step with no references
             // set.
             auto step = std::make_shared<Overlay::WaitForCostumeUpgrade>();
             Point(step->_costumeDataAssetReference, costume);
             return step;
         },
         "WaitForCostumeUpgrade was set to a Costume the user does not have: Tuxedo"},
        {"an automation dialog that never opens", Plain<Overlay::WaitForDialogClose>(),
         "WaitForDialogClose: dialog 0 not found"},
        {"a close of no dialog named", Plain<Overlay::WaitForDialogCloseGeneric>(),
         "WaitForDialogCloseGeneric: no dialog named"},
        {"a close of a dialog not open",
         [] {
             // No node called ShopDialog exists in the scene. For a wait on a close this counts as
             // already closed, so the step ends without an error; the wait on an open further down
             // uses the same name and does end with one.
             auto step = std::make_shared<Overlay::WaitForDialogCloseGeneric>();
             step->_dialogBlueprint = Assets::AssetReferenceBlueprint("ShopDialog");
             return step;
         },
         ""},
        {"a dialog that never opens",
         [] {
             auto step = std::make_shared<Overlay::WaitForDialogOpen>();
             step->_dialogBlueprint = Assets::AssetReferenceBlueprint("ShopDialog");
             return step;
         },
         "WaitForDialogOpen: dialog ShopDialog did not open"},
        {"goals the game does not report", Plain<Overlay::WaitForGoalComplete>(),
         "WaitForGoalComplete: the game reports no goals"},
        {"a fight start with no fight", Plain<Overlay::BossFightWaitForFightStart>(),
         "BossFightWaitForFightStart: no boss fight is open"},
        {"a fight end with no fight", Plain<Overlay::BossFightWaitForFightEnd>(),
         "BossFightWaitForFightEnd: no boss fight is open"},
        {"a screen close button that never becomes usable",
         [] {
             auto step = std::make_shared<Overlay::HighlightScreenCloseButton>();
             step->_screenID = Overlay::ActionableCloseButtonScreens::CharacterScreen;
             return step;
         },
         "HighlightScreenCloseButton: the character screen's close button not found"},
        {"a dim of a dialog button that never comes", Plain<Overlay::DimUpgradeBusinessButton>(),
         "DimUpgradeBusinessButton: the upgrade-business dialog's button not found"},
        {"a character card that never shows",
         [&] {
             // The character is served, but targets.keyed is empty, so it is the card that is not
             // found. The line names Mabel from the resolved record.
             auto step = std::make_shared<Overlay::HighlightCharacterCard>();
             auto character = std::make_shared<CharacterData>();
             character->name = "Mabel";
             Point(step->_abstractCharacterDataAssetReference, character);
             return step;
         },
         "HighlightCharacterCard: the control of Mabel not found"},
        {"a costume upgrade button not in the dialog",
         [&] {
             auto step = std::make_shared<Overlay::HighlightUpgradeCostumeButton>();
             Point(step->assetReferenceCostumeData, costume);
             return step;
         },
         "Cannot highlight the upgrade button because CostumeUpgradeButton is null."},
        {"a repeater slot not on the map",
         [] {
             // The same unserved name as in the collect wait above, with a different line: this
             // step reports the control it could not find, and the wait reports the repeater.
             auto step = std::make_shared<Overlay::DimRepeaterCollectButton>();
             step->_repeaterDataAssetReference = AssetReferenceRepeaterData("Gone.asset");
             return step;
         },
         "DimRepeaterCollectButton: the control of Gone.asset not found"},
        {"a costume dim with no costume assigned", Plain<Overlay::DimUpgradeCostumeButton>(),
         "Abstract Costume Data Asset Reference is not assigned to DimUpgradeCostumeButton Action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal::Get() = {};
        // A capture for each case, so that an error logged by an earlier case cannot satisfy the
        // check of a later one.
        Engine::Testing::LogCapture caught;
        // The cases share one runner, so each of them also shows that the step before it left the
        // runner able to play another sequence.
        Run({c.make()});
        // Two seconds more than the longest wait allowed: time for the wait to run out and for the
        // following step to be reached.
        driver.Advance(Overlay::kTargetWaitSeconds + 2);
        EXPECT_TRUE(Reached("after>"));
        // An empty error asks for no error at all, while a given one only has to be among those
        // logged. Other errors next to it do not fail the case.
        if (c.error.empty())
            EXPECT_TRUE(caught.entries(Engine::LogType::Error).empty()) << AllErrors(caught);
        else
            EXPECT_TRUE(caught.Contains(Engine::LogType::Error, c.error)) << AllErrors(caught);
        EXPECT_FALSE(runner->ignoreTaps());
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_FALSE(RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors);
        EXPECT_TRUE(RepeaterUtilities::showCollectFromRepeaterErrors);
    }

    // Pop-ups: one the game cannot open, one that never loads.
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "never loads" : "cannot open");
        Journal::Get() = {};
        // With false, ShowPopup refuses and the step knows at once. With true, the request is
        // accepted, but pendingLoad is never called, so the step has to give up by its own time
        // limit. The two ends have different lines.
        targets.popupsOpen = opens;
        Engine::Testing::LogCapture caught;
        Run({std::make_shared<Overlay::ShowPopup>()});
        driver.Advance(Overlay::kTargetWaitSeconds + 2);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_TRUE(caught.Contains(Engine::LogType::Error, opens ? "ShowPopup: the dialog did not open"
                                                                  : "ShowPopup: the dialog cannot open"))
            << AllErrors(caught);
        EXPECT_FALSE(runner->ignoreTaps());
    }
}

// A wait abandoned while it waits (its scene torn down) puts the game's
// switches back: the repeater collect checks its server clock again, the
// timed-crate card is out of its tutorial mode, and a late event acts on
// nothing.
TEST_F(StepFamiliesTest, AbandonedWaitsPutTheSwitchesBack) {
    auto repeater = std::make_shared<RepeaterData>();
    repeater->name = "Still";
    // Both are needed to keep the timed-crate step waiting. Without the card its mode cannot be
    // switched on, and without crate reports there is no close to wait for; either way it would
    // end with an error instead.
    targets.timedCrateCard = true;
    targets.reportsCrates = true;
    struct Case {
        std::string name;
        std::function<std::shared_ptr<PlotPointAction>()> make;
        // Tells whether the step has changed the game's switches. It is checked before the
        // teardown as well as after it, so that the second check means something.
        std::function<bool()> inTutorialMode;
    };
    const std::vector<Case> cases = {
        {"repeater collect",
         [&] {
             auto step = std::make_shared<Overlay::WaitForCollectFromRepeater>();
             Point(step->_repeaterDataAssetReference, repeater);
             return step;
         },
         [] {
             return RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors &&
                    !RepeaterUtilities::showCollectFromRepeaterErrors;
         }},
        {"timed crate", Plain<Overlay::WaitForTimerCrateClosed>(), [this] { return targets.timedCrateMode; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case destroyed its runner's node, so each case needs a new runner.
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
        Journal::Get() = {};
        Run({c.make()});
        driver.Step(2);
        // If the switches had never been changed, finding them at their defaults after the
        // teardown would prove nothing, so the test stops here in that case.
        ASSERT_TRUE(c.inTutorialMode());
        EXPECT_TRUE(runner->ignoreTaps());
        // Destroying the runner's node is how the scene is torn down in these tests: the sequence
        // loses its owner in the middle of a step, and the step gets no chance to end by itself.
        Engine::Node::Destroy(runner->node());
        driver.Step(2);
        EXPECT_FALSE(c.inTutorialMode());
        EXPECT_FALSE(RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors);
        EXPECT_TRUE(RepeaterUtilities::showCollectFromRepeaterErrors);
        EXPECT_FALSE(targets.timedCrateMode);
        // CrateType::Timer is the type that does end this wait, so a listener that had survived
        // the teardown would react to it.
        targets.crateClosed.Invoke(CrateType::Timer);
        driver.Step();
        EXPECT_FALSE(Reached("after>"));
    }
    // Neither abandoned sequence may call its completion callback, not even after the late event.
    EXPECT_EQ(completed, 0);
}

// A pause blocks every tap while it lasts, and the blocker goes when it
// ends or when its scene is torn down.
TEST_F(StepFamiliesTest, PauseBlocksTapsOnlyWhileItLasts) {
    for (const bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "ended");
        // A new runner for each round, because the abandoned round destroys the one it used.
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
        Journal::Get() = {};
        auto pause = std::make_shared<Overlay::WaitForDuration>();
        pause->_duration = 2;
        Run({pause});
        driver.Step(2);
        EXPECT_TRUE(targets.tapBlocker);
        // Two different ways off: in one the step ends and lifts the blocker itself; in the other
        // the step is cut short, and the blocker still has to be gone afterwards. Otherwise the
        // player could tap nothing.
        if (abandoned) {
            Engine::Node::Destroy(runner->node());
            driver.Step(2);
        } else {
            // 2.5 seconds is longer than the 2-second pause by enough to let the next step run as
            // well.
            driver.Advance(2.5);
            EXPECT_TRUE(Reached("after>"));
            EXPECT_FALSE(runner->ignoreTaps());
        }
        EXPECT_FALSE(targets.tapBlocker);
    }
}

// The timed-crate wait ends at a timed crate's close only; the card is back
// to its own checks after it.
TEST_F(StepFamiliesTest, TimedCrateWaitEndsAtTheTimedCrateOnly) {
    targets.timedCrateCard = true;
    targets.reportsCrates = true;
    Run({std::make_shared<Overlay::WaitForTimerCrateClosed>()});
    driver.Step(2);
    ASSERT_TRUE(targets.timedCrateMode);
    // The fake game passes on the closes of all crate types, so this checks the step's own filter
    // with three that do not match.
    for (const CrateType other : {CrateType::StoreGold, CrateType::Cash, CrateType::GoalBronze})
        targets.crateClosed.Invoke(other);
    // Frames have to pass before the check; an end caused wrongly by one of these closes might
    // otherwise show only later.
    driver.Step(2);
    EXPECT_FALSE(Reached("after>"));
    EXPECT_TRUE(runner->ignoreTaps());
    targets.crateClosed.Invoke(CrateType::Timer);
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(targets.timedCrateMode);
    EXPECT_FALSE(runner->ignoreTaps());
}

// The automation dialog's wait: found, it ends at the dialog's close, or
// when the dialog is gone without one.
TEST_F(StepFamiliesTest, DialogCloseWaitEndsWithTheDialog) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        Journal::Get() = {};
        // The node exists in the scene from here, but the step cannot get it through OpenDialog
        // until automationDialog is set below. This separates looking for the dialog from waiting
        // for its close.
        Engine::Node* dialog = UiNode("BuyAutoCollectDialog", screens);
        Run({std::make_shared<Overlay::WaitForDialogClose>()});
        driver.Step(2);
        // While the step is still looking, the scene keeps its taps. They are taken from it only
        // once there is a dialog for the player to use.
        EXPECT_FALSE(runner->ignoreTaps()) << "not before the dialog is found";
        targets.automationDialog = dialog;
        driver.Step(2);
        EXPECT_TRUE(runner->ignoreTaps());
        EXPECT_FALSE(Reached("after>"));
        // Destroying the node fires no close event. The step has to notice that the dialog no
        // longer exists, or it would wait for an event that cannot come.
        if (destroyed)
            Engine::Node::Destroy(dialog);
        else
            targets.dialogClosed.Invoke();
        driver.Step(2);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_FALSE(runner->ignoreTaps());
        // In the other round, Invoke only announced the close and the node is still in the scene,
        // so it is removed before the next round creates one with the same name.
        if (!destroyed)
            Engine::Node::Destroy(dialog);
        targets.automationDialog = nullptr;
    }
}

// The boss fight's scene: the pauses and resumes reach the open fight in
// order, the resume hands the taps to the fight (also with no fight open),
// the start wait ends once the countdown is done, and the end wait ends the
// frame after the fight dialog goes.
TEST_F(StepFamiliesTest, BossFightStepsDriveTheOpenFight) {
    // targets.fight is still empty, so this is the resume step with no fight open.
    Run({std::make_shared<Overlay::BossFightResumeFight>()});
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    // The sequence is over and the scene still ignores taps. That is this step's lasting effect
    // and not something left over by mistake: the taps are meant for the fight.
    EXPECT_TRUE(runner->ignoreTaps());
    EXPECT_FALSE(runner->handlePlayerTap());
    // GameTargets would have recorded a call even for a null fight, so the empty list shows that
    // the step made none.
    EXPECT_TRUE(targets.applied.empty());

    // The first runner is still ignoring taps, so the second part starts with a new one.
    runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
    runner->SetGame(nullptr, &targets);
    Journal::Get() = {};
    Engine::Node* fight = UiNode("FinaleBongoBattleDialog", screens);
    targets.fight = fight;
    Run({std::make_shared<Overlay::BossFightPauseCountdown>(),
         std::make_shared<Overlay::BossFightResumeCountdown>(),
         std::make_shared<Overlay::BossFightWaitForFightStart>(),
         std::make_shared<Overlay::BossFightPauseFight>(), std::make_shared<Overlay::BossFightResumeFight>(),
         std::make_shared<Overlay::BossFightWaitForFightEnd>()});
    // Five frames are enough for the two countdown steps, and the sequence then stops at the start
    // wait because countdownDone is false. That is why two controls are recorded and not four.
    driver.Step(5);
    using C = TutorialTargets::BossFightControl;
    EXPECT_EQ(targets.applied, (std::vector<C>{C::PauseCountdown, C::ResumeCountdown}));
    targets.countdownDone = true;
    driver.Step(5);
    EXPECT_EQ(targets.applied,
              (std::vector<C>{C::PauseCountdown, C::ResumeCountdown, C::PauseFight, C::ResumeFight}));
    EXPECT_FALSE(Reached("after>"));
    // Created this late, the capture holds only what is logged once the fight is destroyed.
    Engine::Testing::LogCapture caught;
    // fightDone was never set, so the dialog goes without a finished fight. The end wait logs this
    // as an error, but it still lets the sequence go on.
    Engine::Node::Destroy(fight);
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_TRUE(caught.Contains(Engine::LogType::Error, "BossFightWaitForFightEnd: the boss fight closed"));
}

// The permission request opens from API level 33 on; below it, or with no
// level to read, the step shows nothing and goes on with taps restored.
TEST_F(StepFamiliesTest, NotificationRequestFromApiLevel33) {
    // level is what AndroidApiLevel should read from the name, and 0 stands for no level found.
    // opens is what the step should then do.
    struct Case {
        std::string system;
        int32_t level;
        bool opens;
    };
    // The number is read directly after "API-". "API-33 (TP1A)" gives 33 and opens the request,
    // while "API-32" gives 32 and does not. "API-" and "API-x3" have no digit in that place and
    // give 0. "API-999999999999" would not fit into 32 bits and is limited to 9999, which still
    // counts as 33 or later.
    const std::vector<Case> cases = {
        {"Android OS 13 / API-33 (TP1A)", 33, true},
        {"Android OS 14 / API-34 (UP1A)", 34, true},
        {"Android OS 15 / API-35", 35, true},
        {"Android OS 12 / API-32 (SP2A)", 32, false},
        {"Android OS 9 / API-28", 28, false},
        {"Android OS (desktop host)", 0, false},
        {"API-", 0, false},
        {"API-x3", 0, false},
        {"API-999999999999", 9999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(Overlay::AndroidApiLevel(c.system), c.level);
        Journal::Get() = {};
        targets.popups.clear();
        // The callback of the previous case belongs to a step that has ended, so it is dropped
        // rather than left to be called by this one.
        targets.pendingLoad = nullptr;
        // The step reads the system from the device facts, so the name is set before Run. TearDown
        // restores the real one.
        Engine::Device::facts().operatingSystem = c.system;
        auto step = std::make_shared<Overlay::ShowNotificationPopup>();
        step->_notificationName = "shopsFull";
        Run({step});
        driver.Step(2);
        // The fake game would accept the request, so an empty list means that the step decided
        // against it by itself. Stopping on a mismatch also protects the popups[0] and pendingLoad
        // used below.
        ASSERT_EQ(targets.popups.size(), c.opens ? 1u : 0u);
        if (!c.opens) {
            EXPECT_TRUE(Reached("after>"));
            EXPECT_FALSE(runner->ignoreTaps());
            continue;
        }
        EXPECT_EQ(targets.popups[0].popup, TutorialTargets::Popup::Notification);
        EXPECT_EQ(targets.popups[0].name, "shopsFull");
        EXPECT_TRUE(runner->ignoreTaps());
        Engine::Node* dialog = UiNode("NotificationPermissionsDialog", screens);
        // The test plays the game and reports the dialog as loaded. After that only its close ends
        // the step.
        targets.pendingLoad(dialog);
        driver.Step(2);
        EXPECT_FALSE(Reached("after>")) << "until the dialog closes";
        targets.dialogClosed.Invoke();
        driver.Step(2);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_FALSE(runner->ignoreTaps());
        Engine::Node::Destroy(dialog);
    }
}

// The pop-ups that end once their dialog is filled: the new costume leaves
// taps going through the scene, the unlock-ready restores them; an unlock
// the player holds no shards for goes on at once with taps back.
TEST_F(StepFamiliesTest, PopupsThatEndWhenFilled) {
    auto costume = std::make_shared<CostumeData>();
    costume->name = "Tuxedo";
    auto showCostume = std::make_shared<Overlay::ShowNewCostumeDialog>();
    Point(showCostume->_costumeDataReference, costume);
    Run({showCostume});
    driver.Step(2);
    ASSERT_EQ(targets.popups.size(), 1u);
    // The pointers are compared: the request has to carry the costume record itself, resolved from
    // the reference, and not just its name.
    EXPECT_EQ(targets.popups[0].asset, costume);
    // Opening is not enough. The step ends when the dialog has been loaded and filled, which
    // happens at the pendingLoad call below.
    EXPECT_FALSE(Reached("after>"));
    targets.pendingLoad(UiNode("NewCostumeDialog", screens));
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_TRUE(runner->ignoreTaps()) << "left for a later step";

    // No shards of that kind: the game refuses the dialog.
    runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
    runner->SetGame(nullptr, &targets);
    Journal::Get() = {};
    // The refusal stands for the game's answer when the player has no shards; the step is expected
    // to go on within two frames and not to wait for a load.
    targets.popupsOpen = false;
    auto shard = std::make_shared<ShardData>();
    shard->name = "Shard.asset";
    auto unlock = std::make_shared<Overlay::ShowUnlockReadyPopup>();
    Point(unlock->_shardDataAssetReference, shard);
    Run({unlock});
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(runner->ignoreTaps());
}

// What the player does to the dialog the rate-the-game step opened last.
enum class Do {
    Load,     // the dialog comes up
    Yes,      // its yes button: the answer, then the close
    No,       // its no button: the answer (when it has one), then the close
    Rate,     // a rating sent from the rating dialog: the reminder goes, then the close
    Close,    // the close without an answer (the back key)
    Destroy,  // the dialog's node goes without a close
    Wait,     // nothing comes for longer than the step waits
};

// Turns a request into one string so that a whole run can be compared as a list. For a question it
// gives the dialog's name and its four texts, and since UiText returns the field name of a key,
// the parts read like "_likeGameDialogTitle". A kind of pop-up that these tests do not expect
// becomes "other" and matches none of the expected lists.
std::string Describe(const TutorialTargets::PopupRequest& popup) {
    using Popup = TutorialTargets::Popup;
    switch (popup.popup) {
        case Popup::Question:
            return popup.name + ":" + popup.title + "," + popup.content + "," + popup.button + "," +
                   popup.noButton;
        case Popup::RateGame:
            return "RateGameDialog";
        case Popup::RateLater:
            return "RateLaterDialog";
        default:
            return "other";
    }
}

// Written in the format that Describe builds: name, colon, then title, content, yes button and no
// button separated by commas. A change to one needs a change to the other.
const std::string kLikeQuestion =
    "YesNoDialog:_likeGameDialogTitle,_likeGameContent,_likeGameButton,_hateGameButton";
const std::string kFeedbackQuestion =
    "YesNoDialog:_leaveFeedbackDialogTitle,_leaveFeedbackContent,_leaveFeedbackButton,_"
    "dontLeaveFeedbackButton";

// The rate-the-game step along each path of the player's answers: the
// dialogs it opens in order, the answers reported, the reminder left and the
// page opened. Taps go through to the dialogs until the step goes on, which
// happens only after the last thing the player does, and are the scene's
// again then; a "no" clears the reminder and is reported at once, before the
// feedback question closes.
TEST_F(StepFamiliesTest, RateTheGameFollowsTheAnswers) {
    // reminder, script and storePage are what goes in. The other lists, reminderAfter and error
    // are what should come out. An empty error means that no error may be logged at all.
    struct Case {
        std::string name;
        bool reminder;
        std::vector<Do> script;
        std::vector<std::string> dialogs;
        std::vector<std::string> reported;
        bool reminderAfter;
        std::vector<std::string> opened;
        std::string storePage;
        std::string error;
    };
    const std::string page = "https://store.example/moorfield";
    const std::string rate = "RateGameDialog", later = "RateLaterDialog";
    const std::string notOpened = "ShowRateGamePopup: the dialog did not open";
    // The script for "the rating closed unrated" reads: the question loads, yes, the rating dialog
    // loads, it is closed, the ask-later dialog loads. That opens three dialogs and reports
    // "LikeGame/yes", and the step is over once the third has loaded, without waiting for its
    // close. With the reminder already off, as in the first case, the script is empty because no
    // dialog is opened.
    const std::vector<Case> cases = {
        {"answered before", false, {}, {}, {}, false, {}, page, ""},
        {"like, then a rating",
         true,
         {Do::Load, Do::Yes, Do::Load, Do::Rate},
         {kLikeQuestion, rate},
         {"LikeGame/yes"},
         false,
         {},
         page,
         ""},
        {"like, then the rating closed unrated: on once ask-later is up",
         true,
         {Do::Load, Do::Yes, Do::Load, Do::Close, Do::Load},
         {kLikeQuestion, rate, later},
         {"LikeGame/yes"},
         true,
         {},
         page,
         ""},
        {"like, then the rating dialog gone",
         true,
         {Do::Load, Do::Yes, Do::Load, Do::Destroy, Do::Load},
         {kLikeQuestion, rate, later},
         {"LikeGame/yes"},
         true,
         {},
         page,
         ""},
        {"like, then a rating dialog that never comes",
         true,
         {Do::Load, Do::Yes, Do::Wait},
         {kLikeQuestion, rate},
         {"LikeGame/yes"},
         true,
         {},
         page,
         notOpened},
        {"dislike, then feedback",
         true,
         {Do::Load, Do::No, Do::Load, Do::Yes},
         {kLikeQuestion, kFeedbackQuestion},
         {"LikeGame/no"},
         false,
         {page},
         page,
         ""},
        {"dislike, then no feedback",
         true,
         {Do::Load, Do::No, Do::Load, Do::No},
         {kLikeQuestion, kFeedbackQuestion},
         {"LikeGame/no"},
         false,
         {},
         page,
         ""},
        {"dislike, then the feedback question gone",
         true,
         {Do::Load, Do::No, Do::Load, Do::Destroy},
         {kLikeQuestion, kFeedbackQuestion},
         {"LikeGame/no"},
         false,
         {},
         page,
         ""},
        {"dislike, then feedback to a store page that is no web address",
         true,
         {Do::Load, Do::No, Do::Load, Do::Yes},
         {kLikeQuestion, kFeedbackQuestion},
         {"LikeGame/no"},
         false,
         {},
         "javascript:alert(1)",
         "ShowRateGamePopup: the store page is not a web address"},
        {"dislike, then feedback while the game names no store page",
         true,
         {Do::Load, Do::No, Do::Load, Do::Yes},
         {kLikeQuestion, kFeedbackQuestion},
         {"LikeGame/no"},
         false,
         {},
         "",
         ""},
        {"the question closed unanswered",
         true,
         {Do::Load, Do::Close},
         {kLikeQuestion},
         {},
         true,
         {},
         page,
         ""},
        {"the question gone unanswered",
         true,
         {Do::Load, Do::Destroy},
         {kLikeQuestion},
         {},
         true,
         {},
         page,
         ""},
        {"a question that never comes", true, {Do::Wait}, {kLikeQuestion}, {}, true, {}, page, notOpened},
    };
    std::vector<std::string> opened;
    // Addresses that a step opens are collected in the list instead of reaching a browser, and
    // each case compares that list with its own.
    const Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runner for each case keeps a case that stops early from blocking the ones after
        // it.
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
        Journal::Get() = {};
        targets.popups.clear();
        targets.pendingLoad = nullptr;
        targets.gameActions.clear();
        targets.reminder = c.reminder;
        targets.storePage = c.storePage;
        opened.clear();
        Engine::Testing::LogCapture caught;
        Run({std::make_shared<Overlay::ShowRateGamePopup>()});
        driver.Step(2);
        // A Ref, so that it reads null after Do::Destroy and the clean-up at the end of the case
        // does not destroy the node a second time.
        Engine::Ref<Engine::Node> shown;
        for (const Do action : c.script) {
            // Checked before each action: as long as there is something left in the script, the
            // step must not have ended. Together with the check after the loop, this places the
            // end at the last action.
            EXPECT_FALSE(Reached("after>"));
            EXPECT_TRUE(runner->ignoreTaps());
            ASSERT_FALSE(targets.popups.empty());
            const TutorialTargets::PopupRequest& last = targets.popups.back();
            // Read before the action, because the answer may open the next dialog and change the
            // count.
            const bool firstQuestion = targets.popups.size() == 1;
            switch (action) {
                case Do::Load:
                    shown = UiNode("Dialog", screens);
                    // pendingLoad belongs to the dialog opened last, so Load always brings up the
                    // newest one.
                    targets.pendingLoad(shown.Get());
                    break;
                case Do::Yes:
                case Do::No: {
                    // Copied out of the request on purpose. The answer can make the step open the
                    // next dialog, which adds to targets.popups; the vector may then move its
                    // elements, and the function would be destroyed while it runs.
                    const std::function<void()> answer = action == Do::Yes ? last.onYes : last.onNo;
                    // A question can come without a callback for one of its answers, and calling
                    // an empty std::function throws.
                    if (answer)
                        answer();
                    // The close follows the answer at once, in the same frame. The step must take
                    // it as the end of an answered question and not as one closed without an
                    // answer.
                    targets.dialogClosed.Invoke();
                    break;
                }
                case Do::Rate:
                    // A rating and a plain close reach the step through the same event. The only
                    // difference is the reminder, cleared here by the test as the rating dialog
                    // would do it: with it cleared the step is finished, and with it still set the
                    // step opens the ask-later dialog.
                    targets.reminder = false;
                    targets.dialogClosed.Invoke();
                    break;
                case Do::Close:
                    targets.dialogClosed.Invoke();
                    break;
                case Do::Destroy:
                    Engine::Node::Destroy(shown.Get());
                    break;
                case Do::Wait:
                    // One second longer than the step waits for a load, so its time limit runs out
                    // during this action.
                    driver.Advance(Overlay::kTargetWaitSeconds + 1);
                    break;
            }
            driver.Step(2);
            // Only a "no" to the first question is an answer about the game. The feedback question
            // is open by now and unanswered, so finding both effects here shows that they do not
            // depend on it.
            if (action == Do::No && firstQuestion) {
                EXPECT_FALSE(targets.reminder) << "cleared at the answer";
                EXPECT_EQ(targets.gameActions, (std::vector<std::string>{"LikeGame/no"}));
            }
        }
        EXPECT_TRUE(Reached("after>"));
        EXPECT_FALSE(runner->ignoreTaps());
        std::vector<std::string> dialogs;
        for (const auto& popup : targets.popups)
            dialogs.push_back(Describe(popup));
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(targets.gameActions, c.reported);
        EXPECT_EQ(targets.reminder, c.reminderAfter);
        EXPECT_EQ(opened, c.opened);
        if (c.error.empty())
            EXPECT_TRUE(caught.entries(Engine::LogType::Error).empty()) << AllErrors(caught);
        else
            EXPECT_TRUE(caught.Contains(Engine::LogType::Error, c.error)) << AllErrors(caught);
        // A close is only an event in these tests and leaves the node in the scene, so the last
        // dialog shown is removed here.
        if (Engine::Node* left = shown.Get())
            Engine::Node::Destroy(left);
        driver.Step();
    }
    Engine::Application::SetUrlOpener(previous);
}

// A rate-the-game step abandoned while its question is up (the scene torn
// down) hears nothing more: a late answer reports nothing, opens nothing and
// keeps the reminder.
TEST_F(StepFamiliesTest, AnAbandonedRateTheGameHearsNoLateAnswer) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "a late yes" : "a late no");
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
        targets.popups.clear();
        targets.gameActions.clear();
        targets.reminder = true;
        Run({std::make_shared<Overlay::ShowRateGamePopup>()});
        driver.Step(2);
        targets.pendingLoad(UiNode("YesNoDialog", screens));
        driver.Step(2);
        ASSERT_EQ(targets.popups.size(), 1u);
        // A copy, so that the callbacks can still be called after the runner is gone. It stands
        // for a dialog that outlives the tutorial and is answered later.
        const TutorialTargets::PopupRequest question = targets.popups[0];
        // The step is abandoned here with its question loaded and unanswered.
        Engine::Node::Destroy(runner->node());
        driver.Step(2);
        (yes ? question.onYes : question.onNo)();
        // The close comes after the late answer, as it would from the real dialog, so both of the
        // step's ways of hearing about the question are tried.
        targets.dialogClosed.Invoke();
        driver.Step(4);
        EXPECT_EQ(targets.popups.size(), 1u);
        EXPECT_TRUE(targets.gameActions.empty());
        EXPECT_TRUE(targets.reminder);
    }
    EXPECT_EQ(completed, 0);
}

// Only an http or https address with a host goes to the browser.
TEST(RateTheGame, OnlyWebAddressesGoToTheBrowser) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://store.example/moorfield", true},
        {"http://store.example", true},
        {"HTTPS://Store.Example/app?id=1", true},
        {"", false},
        {"store.example/moorfield", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"https:/store.example", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://store#Intent;end", false},
        {"market://details?id=moorfield", false},
        {"https://store.example/a b", false},
        {"https://store.example/\n", false},
    };
    for (const auto& [address, web] : cases)
        EXPECT_EQ(Overlay::IsWebAddress(address), web) << address;
}

// The currency bars' highlight: every bar glows and takes the press; a press
// on one ends the step and gives every bar its own action back. A tap on the
// dim ends it as well.
TEST_F(StepFamiliesTest, CurrencyBarHighlightEndsAtAPressOnAnyBar) {
    using Bar = TutorialTargets::CurrencyBar;
    for (const bool onDim : {false, true}) {
        SCOPED_TRACE(onDim ? "tap on the dim" : "press on a bar");
        Journal::Get() = {};
        // Each round puts new nodes in place of those of the round before.
        for (const Bar bar : {Bar::Cash, Bar::Liquor, Bar::ZoltCoins})
            targets.bars[bar] = UiNode("Bar" + std::to_string(static_cast<int32_t>(bar)), screens);
        auto dim = std::make_shared<Overlay::DimCurrencyBar>();
        dim->_currencyBar = Overlay::CurrencyBars::All;
        auto highlight = std::make_shared<Overlay::HighlightCurrencyBar>();
        highlight->_currencyBar = Overlay::CurrencyBars::All;
        Run({dim, highlight});
        driver.Step(6);
        ASSERT_TRUE(DimScreen::IsActive());
        // One entry for each of the three bars. The loop below then checks that each holds a real
        // function, that is, that the highlight has taken the press over.
        ASSERT_EQ(targets.presses.size(), 3u);
        for (const auto& [bar, press] : targets.presses)
            EXPECT_TRUE(static_cast<bool>(press)) << static_cast<int32_t>(bar);
        EXPECT_TRUE(runner->ignoreTaps());
        // The dim has a button of its own over the screen, and a tap beside the bars lands on it.
        if (onDim)
            PlotPointDialog::dimScreen()->GetComponent<Engine::Button>()->onClick.Invoke();
        else
            targets.presses[Bar::Liquor]();
        driver.Step(2);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_FALSE(runner->ignoreTaps());
        // The entries are still there, now with empty functions, which is how GameTargets shows
        // that a bar has its own action back. This has to hold for all bars and not just for the
        // one that was pressed.
        for (const auto& [bar, press] : targets.presses)
            EXPECT_FALSE(static_cast<bool>(press)) << static_cast<int32_t>(bar);
        // Otherwise the count of three in the second round could be met by entries from the first.
        targets.presses.clear();
    }
}

// A dialog's button, dimmed, pointed at and highlighted: the tap reaches the
// button's own listener, ends the step and takes the dim and the finger
// down; a button whose dialog goes before the tap ends the step the same way.
TEST_F(StepFamiliesTest, DialogButtonHighlightEndsWithItsTapOrItsDialog) {
    for (const bool dialogGoes : {false, true}) {
        SCOPED_TRACE(dialogGoes ? "dialog gone" : "tapped");
        Journal::Get() = {};
        Engine::Node* dialog = UiNode("UpgradeBusinessDialog", screens);
        Engine::Node* button = ButtonNode("UpgradeButton", dialog);
        targets.controls[Control::UpgradeBusinessDialogButton] = button;
        int taps = 0;
        // Stands for the button's own action. The highlight may listen next to it but must not
        // replace it or keep the tap from it.
        const auto own = button->GetComponent<Engine::Button>()->onClick.Subscribe([&] { ++taps; });
        Run({std::make_shared<Overlay::DimUpgradeBusinessButton>(),
             std::make_shared<Overlay::ShowFingerOnUpgradeBusinessButton>(),
             std::make_shared<Overlay::HighlightUpgradeBusinessButton>()});
        driver.Step(8);
        ASSERT_TRUE(DimScreen::IsActive());
        ASSERT_NE(FloatingFinger::GetFloatingFinger(), nullptr);
        // The finger is attached to the button node itself, so the step has resolved the same
        // control as the dim.
        EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), button);
        EXPECT_TRUE(runner->ignoreTaps());
        if (dialogGoes) {
            // From here on ControlNode answers null for this control, and no tap can come any
            // more. The highlight has to end by itself and take the overlay down, or the scene
            // would stay dimmed without taps.
            Engine::Node::Destroy(button);
        } else {
            button->GetComponent<Engine::Button>()->onClick.Invoke();
            EXPECT_EQ(taps, 1);
        }
        driver.Step(2);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_FALSE(DimScreen::IsActive());
        // The finger was put up by a different step. The highlight's end clears it as well,
        // through the runner's shared overlay.
        EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
        EXPECT_FALSE(runner->ignoreTaps());
        Engine::Node::Destroy(dialog);
    }
}

// A card's dim first scrolls the card's list to it and waits for the scroll;
// a character card then waits a second more; a list that does not scroll
// lifts the card at once.
TEST_F(StepFamiliesTest, ACardsDimScrollsItsListToTheCardFirst) {
    auto character = std::make_shared<CharacterData>();
    character->name = "Mabel";
    auto business = std::make_shared<BusinessData>();
    business->name = "Bakery";
    Engine::Node* characterCard = UiNode("CharacterCard", screens);
    Engine::Node* businessCard = UiNode("BusinessCard", screens);
    targets.keyed[TutorialTargets::KeyedControl::CharacterCard] = characterCard;
    targets.keyed[TutorialTargets::KeyedControl::BusinessCard] = businessCard;
    // Builds a new step on each call, because the test dims the character card in two separate
    // sequences.
    const auto dimCharacter = [&] {
        auto step = std::make_shared<Overlay::DimCharacterCard>();
        Point(step->_abstractCharacterDataAssetReference, character);
        return step;
    };
    auto dimBusiness = std::make_shared<Overlay::DimBusinessCard>();
    Point(dimBusiness->_businessDataAssetreference, business);

    // The dim is removed between the two cards so that the second scroll and lift start with no
    // dim up.
    Run({dimCharacter(), std::make_shared<Overlay::RemoveDim>(), dimBusiness});
    driver.Step(3);
    ASSERT_EQ(targets.scrolledCards.size(), 1u);
    EXPECT_EQ(targets.scrolledCards[0].first, TutorialTargets::KeyedControl::CharacterCard);
    EXPECT_EQ(targets.scrolledCards[0].second, characterCard);
    // Three seconds is also longer than the second a character card waits, so this shows that the
    // second is counted from the end of the scroll and not from the start of the step.
    driver.Advance(3);
    EXPECT_FALSE(DimScreen::IsActive()) << "the dim waits for the list's scroll";
    ASSERT_TRUE(targets.listScrolled);
    // The callback is taken out and the member emptied before the call. That way a new scroll
    // started later is visible: listScrolled can be set again only by another request.
    std::exchange(targets.listScrolled, nullptr)();
    driver.Advance(0.5);
    EXPECT_FALSE(DimScreen::IsActive()) << "a character card settles for a second";
    // 0.5 and 0.6 make 1.1 seconds since the scroll ended, just over the one second of the
    // character card.
    driver.Advance(0.6);
    driver.Step(4);
    // The dim went up over the character card; the next steps took it down
    // and scrolled to the business card.
    ASSERT_EQ(targets.scrolledCards.size(), 2u);
    EXPECT_EQ(targets.scrolledCards[1].second, businessCard);
    ASSERT_TRUE(targets.listScrolled);
    std::exchange(targets.listScrolled, nullptr)();
    // A few frames and no Advance: a business card has no extra wait after its scroll.
    driver.Step(4);
    EXPECT_TRUE(DimScreen::IsActive()) << "a business card lifts as soon as its list is there";
    EXPECT_TRUE(Reached("after>"));

    // A list that does not scroll: the card is lifted without waiting.
    PlotPointDialog::ResetStatics();
    // The business card's dim is still up and is taken down here. If it stayed, the check at the
    // end would pass without the new step doing anything.
    if (DimScreen* dim = DimScreen::GetDimScreen())
        dim->removeDim();
    targets.listsScroll = false;
    Journal::Get() = {};
    Run({dimCharacter()});
    // 1.1 seconds leaves room for the character card's own second. What this part shows is that a
    // list which refuses to scroll does not hold the dim back.
    driver.Advance(1.1);
    driver.Step(4);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_TRUE(DimScreen::IsActive());
}

// A character's card: the tap on the button inside it ends the highlight;
// the multiplier's highlight first asks for the state it names.
TEST_F(StepFamiliesTest, CardHighlightEndsAtItsButton) {
    auto character = std::make_shared<CharacterData>();
    character->name = "Mabel";
    Engine::Node* card = UiNode("Card", screens);
    // The button sits two levels below the card, inside a frame, so the step has to search the
    // card's whole subtree and not only its direct children.
    Engine::Node* inside = ButtonNode("CardButton", UiNode("Frame", card));
    targets.keyed[TutorialTargets::KeyedControl::CharacterCard] = card;
    Engine::Node* multiplier = ButtonNode("Multiplier", screens);
    targets.controls[Control::MultiplierButton] = multiplier;
    auto highlight = std::make_shared<Overlay::HighlightCharacterCard>();
    Point(highlight->_abstractCharacterDataAssetReference, character);
    auto multiply = std::make_shared<Overlay::HighlightMultiplierButton>();
    // Without this flag the state below is only a value in the step; with it, the step asks the
    // game to switch before it highlights.
    multiply->_forceState = true;
    multiply->_stateToSet = MultiBuyState::Max;
    Run({highlight, multiply});
    driver.Step(3);
    EXPECT_TRUE(runner->ignoreTaps());
    // The state has not been asked for yet, because the multiplier step does not start before the
    // card's highlight has ended.
    EXPECT_TRUE(targets.forcedStates.empty());
    inside->GetComponent<Engine::Button>()->onClick.Invoke();
    driver.Step(3);
    EXPECT_EQ(targets.forcedStates, std::vector<int32_t>{static_cast<int32_t>(MultiBuyState::Max)});
    // The taps are held back again, this time by the second highlight, which waits for its own
    // button.
    EXPECT_TRUE(runner->ignoreTaps());
    multiplier->GetComponent<Engine::Button>()->onClick.Invoke();
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(runner->ignoreTaps());
}

// A step whose subsystem is not in this game (the events' dialogs) ends with
// its line; a highlight then ends as its tap would: the dim an earlier step
// put up is gone and taps are back with the scene.
TEST_F(StepFamiliesTest, StepsOfSubsystemsNotInTheGameEndAndTakeTheDimDown) {
    // Gives the dim step a node to lift, so that there is a dim up for the failing highlight to
    // take down.
    targets.bars[TutorialTargets::CurrencyBar::Cash] = UiNode("CashBar", screens);
    Engine::Testing::LogCapture caught;
    Run({std::make_shared<Overlay::DimCurrencyBar>(),
         std::make_shared<Overlay::HighlightEventDialogButton>()});
    driver.Step(8);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_TRUE(caught.Contains(Engine::LogType::Error,
                                "HighlightEventDialogButton: the events' dialogs is not in this game"));
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_FALSE(runner->ignoreTaps());
}

// --- the store's cards ---

std::shared_ptr<CrateData> GoldCrate() {
    // The name is used twice: it is the key under which Point serves the crate, and it appears in
    // the error line of the case without a trunk card.
    auto crate = std::make_shared<CrateData>();
    crate->name = "GoldCrate";
    return crate;
}

// Each kind of store card: the steps wait for the store to be the current
// screen, the dim scrolls the store to the card and lifts it once the
// scroll ends; under that dim the finger and the highlight take the lifted
// card without scrolling again, and only a tap on the card's own button
// (not on a neighbouring card) ends the highlight and takes the overlay down.
TEST_F(StepFamiliesTest, StoreCardStepsWaitForTheStoreAndItsScroll) {
    using Kind = TutorialTargets::StoreCard;
    // One object for all cases, since the fake store compares crates by pointer.
    const auto crate = GoldCrate();
    // type is what the step is given and kind is the key the fake store uses. Naming both in each
    // case checks how the step maps one to the other.
    struct Case {
        const char* name;
        Overlay::StoreCardType type;
        Kind kind;
        bool withCrate;
        int32_t index;
    };
    // A trunk is found by its crate and has index 0 here. The other kinds have no crate and are
    // found by their index alone, which differs from case to case.
    const std::vector<Case> cases = {
        {"trunk", Overlay::StoreCardType::Trunks, Kind::Trunks, true, 0},
        {"liquor", Overlay::StoreCardType::Liquor, Kind::Liquor, false, 2},
        {"ZoltCoins", Overlay::StoreCardType::ZoltCoins, Kind::ZoltCoins, false, 1},
        {"time skip", Overlay::StoreCardType::TimeSkip, Kind::TimeSkip, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal::Get() = {};
        targets.current = ScreenID::Map;
        targets.storeScrolls.clear();
        targets.storeCards.clear();
        Engine::Node* card = UiNode("Card", screens);
        Engine::Node* buy = ButtonNode("Buy", UiNode("Frame", card));
        // The next card of the list, and the same place in another list.
        Engine::Node* next = ButtonNode("Next", screens);
        Engine::Node* elsewhere = ButtonNode("Elsewhere", screens);
        // For the liquor case the wanted card is {Liquor, none, 2}, next is {Liquor, none, 3} and
        // elsewhere is {ZoltCoins, none, 2}. A step that mixed up the index or the list would
        // therefore get a real card, but the wrong one, and fail the checks below.
        targets.storeCards[{c.kind, c.withCrate ? crate.get() : nullptr, c.index}] = card;
        targets.storeCards[{c.kind, nullptr, c.index + 1}] = next;
        // The liquor case takes the ZoltCoins list here and the others take the liquor list, so
        // the entry never overwrites the wanted card.
        targets.storeCards[{c.kind == Kind::Liquor ? Kind::ZoltCoins : Kind::Liquor, nullptr, c.index}] =
            elsewhere;
        // All three steps share the StoreCardStep fields. The crate reference stays unset for the
        // kinds that are found by index.
        const auto fill = [&](Overlay::StoreCardStep& step) {
            step._storeCardType = c.type;
            step._index = c.index;
            if (c.withCrate)
                Point(step._crateDataAssetReference, crate);
        };
        auto dim = std::make_shared<Overlay::DimStoreCard>();
        fill(*dim);
        auto finger = std::make_shared<Overlay::ShowFingerOnStoreCard>();
        fill(*finger);
        auto highlight = std::make_shared<Overlay::HighlightStoreCard>();
        fill(*highlight);
        int taps = 0;
        const auto own = buy->GetComponent<Engine::Button>()->onClick.Subscribe([&] { ++taps; });

        Run({dim, finger, highlight});
        driver.Step(5);
        EXPECT_TRUE(targets.storeScrolls.empty()) << "nothing happens before the store is shown";
        EXPECT_FALSE(DimScreen::IsActive());
        // Changing the current screen is all that opening the store means here. No event is fired,
        // so the waiting step has to keep checking the screen.
        targets.current = ScreenID::Store;
        driver.Step(2);
        ASSERT_EQ(targets.storeScrolls, std::vector<Engine::Node*>{card});
        driver.Step(5);
        EXPECT_FALSE(DimScreen::IsActive()) << "the lift waits for the scroll";
        ASSERT_TRUE(targets.storeScrolled);
        // Reports the end of the scroll and leaves the member empty, so a second scroll would be
        // noticed.
        std::exchange(targets.storeScrolled, nullptr)();
        driver.Step(6);
        ASSERT_TRUE(DimScreen::IsActive());
        // From now on StoreCardNode answers null for this card, as it has left its list. The
        // finger and the highlight can get it only through the dim.
        EXPECT_EQ(DimScreen::GetDimScreen()->FindLifted(card), card);
        EXPECT_EQ(DimScreen::GetDimScreen()->FindLifted(next), nullptr);
        EXPECT_EQ(dim->_card.Get(), card);
        ASSERT_NE(FloatingFinger::GetFloatingFinger(), nullptr);
        EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), card);
        EXPECT_EQ(finger->_parentContainer.Get(), card);
        EXPECT_EQ(targets.storeScrolls.size(), 1u) << "the lifted card is not scrolled to again";
        EXPECT_TRUE(runner->ignoreTaps());

        // Both taps are on real buttons with nothing of the test's attached. They would end the
        // highlight only if it listened beyond its own card.
        next->GetComponent<Engine::Button>()->onClick.Invoke();
        elsewhere->GetComponent<Engine::Button>()->onClick.Invoke();
        driver.Step(2);
        EXPECT_FALSE(Reached("after>")) << "a tap on another card does not end it";
        buy->GetComponent<Engine::Button>()->onClick.Invoke();
        EXPECT_EQ(taps, 1);
        driver.Step(3);
        EXPECT_TRUE(Reached("after>"));
        EXPECT_EQ(highlight->_card.Get(), card);
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
        EXPECT_FALSE(runner->ignoreTaps());
        // The one listener left is the test's own. A count of 2 would mean that the highlight had
        // not unsubscribed.
        EXPECT_EQ(buy->GetComponent<Engine::Button>()->onClick.size(), 1u) << "the step's listener is gone";
        for (Engine::Node* node : {card, next, elsewhere})
            Engine::Node::Destroy(node);
        driver.Step();
    }
}

// A card the store does not show, a type the step does not know, or a store
// that is never shown: each store-card step ends with its line and no
// scroll, and the sequence goes on. The dim and the finger leave the dim an
// earlier step put up; the highlight ends as its tap would and takes it down.
TEST_F(StepFamiliesTest, StoreCardStepsWithoutTheirCardEndWithTheirLine) {
    const auto crate = GoldCrate();
    targets.bars[TutorialTargets::CurrencyBar::Cash] = UiNode("CashBar", screens);
    // A card the store does show, which no case asks for.
    targets.storeCards[{TutorialTargets::StoreCard::Liquor, nullptr, 0}] = ButtonNode("Liquor0", screens);
    // One reason for a card not to be found, with the end of the line that all three kinds of step
    // log for it.
    struct Where {
        const char* name;
        ScreenID screen;
        Overlay::StoreCardType type;
        bool withCrate;
        int32_t index;
        const char* line;  // after "STEP: "
    };
    // The last case names liquor card 0, which the map above does hold, so it is the screen alone
    // that keeps the step from it. It is also the one that uses up the whole wait; the others fail
    // with the store already shown.
    const std::vector<Where> wheres = {
        {"a crate without a card", ScreenID::Store, Overlay::StoreCardType::Trunks, true, 0,
         "the store shows no trunk card for GoldCrate"},
        {"past the liquor list", ScreenID::Store, Overlay::StoreCardType::Liquor, false, 9,
         "the store shows no liquor card 9"},
        {"a type of no list", ScreenID::Store, static_cast<Overlay::StoreCardType>(7), false, 0,
         "the store shows no card of type 7"},
        {"the store never shown", ScreenID::Map, Overlay::StoreCardType::Liquor, false, 0,
         "the store is not shown"},
    };
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<PlotPointAction>(const Where&)> make;
        // The dim and finger steps fail without touching a dim that is already up. The highlight
        // is the step that normally ends the overlay, so it clears it also when it fails.
        bool leavesTheDim;
    };
    // Takes any of the three step types, fills in the shared fields and returns the step as a
    // PlotPointAction, so that the factories in kinds have one type.
    const auto make = [&](auto step, const Where& w) {
        step->_storeCardType = w.type;
        step->_index = w.index;
        if (w.withCrate)
            Point(step->_crateDataAssetReference, crate);
        return std::shared_ptr<PlotPointAction>(step);
    };
    const std::vector<Kind> kinds = {
        {"DimStoreCard", [&](const Where& w) { return make(std::make_shared<Overlay::DimStoreCard>(), w); },
         true},
        {"ShowFingerOnStoreCard",
         [&](const Where& w) { return make(std::make_shared<Overlay::ShowFingerOnStoreCard>(), w); }, true},
        {"HighlightStoreCard",
         [&](const Where& w) { return make(std::make_shared<Overlay::HighlightStoreCard>(), w); }, false},
    };
    // Three kinds of step with four reasons each make twelve runs, all on the same runner.
    for (const Kind& kind : kinds)
        for (const Where& w : wheres) {
            SCOPED_TRACE(std::string(kind.name) + ", " + w.name);
            Journal::Get() = {};
            targets.current = w.screen;
            targets.storeScrolls.clear();
            targets.storeLookUps = 0;
            Engine::Testing::LogCapture caught;
            // The currency bar's dim comes first so that each run has a dim whose fate can be
            // checked afterwards.
            Run({std::make_shared<Overlay::DimCurrencyBar>(), kind.make(w)});
            driver.Step(6);
            // Only the store that is never shown needs this long; the extra second takes it past
            // the limit.
            driver.Advance(Overlay::kTargetWaitSeconds + 1);
            driver.Step(3);
            EXPECT_TRUE(Reached("after>"));
            EXPECT_TRUE(caught.Contains(Engine::LogType::Error, std::string(kind.name) + ": " + w.line))
                << AllErrors(caught);
            EXPECT_TRUE(targets.storeScrolls.empty());
            // In this list the condition leaves only type 7. With no list to look in, the step has
            // to give up before it asks the store for a card.
            if (w.type != Overlay::StoreCardType::Trunks && w.type != Overlay::StoreCardType::Liquor) {
                EXPECT_EQ(targets.storeLookUps, 0) << "a type of no list looks nothing up";
            }
            EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
            EXPECT_FALSE(runner->ignoreTaps());
            EXPECT_EQ(DimScreen::IsActive(), kind.leavesTheDim);
            // Two of the three kinds leave the dim up, so it is removed before the next run checks
            // for it.
            PlotPointDialog::ResetStatics();
            if (DimScreen* dim = DimScreen::GetDimScreen())
                dim->removeDim();
            driver.Step();
        }
}

// A Trunks step without its crate looks nothing up and scrolls nowhere: it
// takes the card its last run found while that card is there, and ends with
// its line once the card has gone.
TEST_F(StepFamiliesTest, ATrunkStepWithoutItsCrateKeepsItsLastCard) {
    const auto crate = GoldCrate();
    Engine::Node* card = ButtonNode("Trunk", screens);
    targets.current = ScreenID::Store;
    targets.storeCards[{TutorialTargets::StoreCard::Trunks, crate.get(), 0}] = card;
    // The card type is left at its default. The card is stored under Trunks and is found, so that
    // is the default.
    auto dim = std::make_shared<Overlay::DimStoreCard>();
    Point(dim->_crateDataAssetReference, crate);
    auto finger = std::make_shared<Overlay::ShowFingerOnStoreCard>();
    Point(finger->_crateDataAssetReference, crate);
    // With the dim removed in between, the card is back in its list when the finger step runs.
    // That step therefore looks it up and scrolls for itself, which makes the two scrolls counted
    // below.
    Run({dim, std::make_shared<Overlay::RemoveDim>(), finger});
    driver.Step(3);
    ASSERT_TRUE(targets.storeScrolled);
    std::exchange(targets.storeScrolled, nullptr)();
    driver.Step(6);
    ASSERT_TRUE(targets.storeScrolled);
    std::exchange(targets.storeScrolled, nullptr)();
    driver.Step(3);
    ASSERT_TRUE(Reached("after>"));
    ASSERT_EQ(targets.storeScrolls.size(), 2u);
    EXPECT_FALSE(DimScreen::IsActive());

    // The same two step objects run again without their crates. Each still remembers the card of
    // its first run, and that is all they have to go by now.
    dim->_crateDataAssetReference = {};
    finger->_crateDataAssetReference = {};
    PlotPointDialog::ResetStatics();
    // The later comparison is against this number, so the look-ups of the first run do not matter.
    const int lookUps = targets.storeLookUps;
    Journal::Get() = {};
    Run({dim, finger});
    driver.Step(8);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_EQ(targets.storeLookUps, lookUps);
    EXPECT_EQ(targets.storeScrolls.size(), 2u);
    ASSERT_TRUE(DimScreen::IsActive());
    EXPECT_EQ(DimScreen::GetDimScreen()->FindLifted(card), card);
    ASSERT_NE(FloatingFinger::GetFloatingFinger(), nullptr);
    EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), card);

    // The card gone: nothing to take.
    DimScreen::GetDimScreen()->removeDim();
    PlotPointDialog::ResetStatics();
    // The step's remembered card no longer exists. With no crate and no card it has to fail rather
    // than use the old node.
    Engine::Node::Destroy(card);
    driver.Step();
    Journal::Get() = {};
    Engine::Testing::LogCapture caught;
    Run({dim});
    driver.Step(8);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_TRUE(
        caught.Contains(Engine::LogType::Error, "DimStoreCard: the store shows no trunk card for (none)"));
    EXPECT_FALSE(DimScreen::IsActive());
}

// A store card's highlight abandoned (its runner gone) while it waits for
// the store or for the tap leaves no listener on the card's buttons: a
// later tap does only the button's own action.
TEST_F(StepFamiliesTest, AnAbandonedStoreCardHighlightLeavesNoListener) {
    for (const bool storeShown : {false, true}) {
        SCOPED_TRACE(storeShown ? "waiting for the tap" : "waiting for the store");
        Journal::Get() = {};
        targets.current = storeShown ? ScreenID::Store : ScreenID::Map;
        Engine::Node* card = UiNode("Card", screens);
        Engine::Node* buy = ButtonNode("Buy", card);
        // The card has two buttons at different depths, Buy directly below it and Info inside a
        // frame. The counts below show that the highlight listens to both.
        Engine::Node* info = ButtonNode("Info", UiNode("Frame", card));
        targets.storeCards[{TutorialTargets::StoreCard::TimeSkip, nullptr, 0}] = card;
        int taps = 0;
        const auto own = buy->GetComponent<Engine::Button>()->onClick.Subscribe([&] { ++taps; });
        auto highlight = std::make_shared<Overlay::HighlightStoreCard>();
        highlight->_storeCardType = Overlay::StoreCardType::TimeSkip;
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
        Run({highlight});
        driver.Step(2);
        if (storeShown) {
            ASSERT_TRUE(targets.storeScrolled);
            // The highlight starts listening only after its scroll has ended, so the scroll is
            // completed before the listeners are counted.
            std::exchange(targets.storeScrolled, nullptr)();
            driver.Step(2);
            // Buy has the test's listener and the step's; Info has only the step's. These counts
            // make sure that there is something to clean up in this round.
            ASSERT_EQ(buy->GetComponent<Engine::Button>()->onClick.size(), 2u);
            ASSERT_EQ(info->GetComponent<Engine::Button>()->onClick.size(), 1u);
        }
        Engine::Node::Destroy(runner->node());
        driver.Step(2);
        // In the first round the step was waiting for exactly this. If it were still alive, it
        // would now find the card and add its listeners.
        targets.current = ScreenID::Store;
        driver.Step(4);
        EXPECT_EQ(buy->GetComponent<Engine::Button>()->onClick.size(), 1u);
        EXPECT_TRUE(info->GetComponent<Engine::Button>()->onClick.empty());
        buy->GetComponent<Engine::Button>()->onClick.Invoke();
        driver.Step(2);
        // The button's own listener heard the tap once, which shows that the clean-up removed only
        // what the step had added.
        EXPECT_EQ(taps, 1);
        EXPECT_FALSE(Reached("after>"));
        Engine::Node::Destroy(card);
        driver.Step();
    }
    EXPECT_EQ(completed, 0);
}

// A store card's highlight whose store closes before the tap ends as the tap
// would: taps back with the scene, the dim and the finger down.
TEST_F(StepFamiliesTest, AStoreCardHighlightEndsWhenTheStoreCloses) {
    Engine::Node* card = ButtonNode("Liquor", screens);
    targets.current = ScreenID::Store;
    targets.storeCards[{TutorialTargets::StoreCard::Liquor, nullptr, 0}] = card;
    auto dim = std::make_shared<Overlay::DimStoreCard>();
    dim->_storeCardType = Overlay::StoreCardType::Liquor;
    auto highlight = std::make_shared<Overlay::HighlightStoreCard>();
    highlight->_storeCardType = Overlay::StoreCardType::Liquor;
    Run({dim, highlight});
    driver.Step(2);
    ASSERT_TRUE(targets.storeScrolled);
    std::exchange(targets.storeScrolled, nullptr)();
    driver.Step(6);
    ASSERT_TRUE(DimScreen::IsActive());
    ASSERT_TRUE(runner->ignoreTaps());
    // Ten quiet frames show that the highlight does not end by itself while the store stays open.
    driver.Step(10);
    EXPECT_FALSE(Reached("after>")) << "it waits for the tap while the store is shown";
    // The card's node still exists and is still lifted; only the current screen has changed. The
    // highlight therefore has to watch the screen as well as the card.
    targets.current = ScreenID::Map;
    driver.Step(3);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_FALSE(runner->ignoreTaps());
    // The test attached no listener of its own here, so any that was left would be the step's.
    EXPECT_TRUE(card->GetComponent<Engine::Button>()->onClick.empty());
}

// --- end of the store's cards ---

// The finger on a business's map panel: a business without a panel, on a
// step that never found one, puts the finger under the effects container;
// one found is kept for a later run that finds none.
TEST_F(StepFamiliesTest, FingerOnABusinessFallsBackToItsLastPanel) {
    auto business = std::make_shared<BusinessData>();
    business->name = "Bakery";
    auto finger = std::make_shared<Overlay::ShowFingerOnBusiness>();
    Point(finger->_targetBusinessDataAssetReference, business);
    // No map panel is stored and this step has never found one, so it falls back to the effects
    // container.
    Run({finger});
    driver.Step(2);
    ASSERT_NE(FloatingFinger::GetFloatingFinger(), nullptr);
    EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), targets.effects);

    Engine::Node* panel = UiNode("BakeryPanel", screens);
    targets.keyed[TutorialTargets::KeyedControl::MapPanel] = panel;
    Journal::Get() = {};
    // The same step object is run again on purpose: the panel it finds now has to be remembered in
    // the step for the third run.
    Run({finger});
    driver.Step(2);
    EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), panel);
    // The look-up gives nothing from here on, but the panel's node itself still exists, so the
    // remembered one can be used.
    targets.keyed.clear();
    Journal::Get() = {};
    Run({finger});
    driver.Step(2);
    EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), panel);
}

// The map scroll steps wait while the map scrolls, and not for ever.
TEST_F(StepFamiliesTest, MapScrollWaitsWhileTheMapScrolls) {
    // The fake game reports that its sequence is delayed, which is how a scrolling map looks to
    // the step. The flag is read again as frames pass, so clearing it lets the step end.
    targets.sequenceDelayed = true;
    Run({std::make_shared<Overlay::ScrollToMapScreenBusiness>()});
    driver.Step(3);
    EXPECT_FALSE(Reached("after>"));
    targets.sequenceDelayed = false;
    driver.Step(2);
    EXPECT_TRUE(Reached("after>"));

    runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
    runner->SetGame(nullptr, &targets);
    Journal::Get() = {};
    // The flag stays set this time, so only the step's own time limit can end the wait, and it
    // then logs an error.
    targets.sequenceDelayed = true;
    Engine::Testing::LogCapture caught;
    Run({std::make_shared<Overlay::ScrollToMapScreenCharacter>()});
    driver.Advance(Overlay::kTargetWaitSeconds + 2);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_TRUE(caught.Contains(Engine::LogType::Error,
                                "ScrollToMapScreenCharacter: the map did not end its scroll"));
}

// Every step of the families is known to the field registry by its name, so
// content can list it.
TEST_F(StepFamiliesTest, ContentNamesEveryStep) {
    // Content refers to steps by these strings, so a step that is renamed or not registered breaks
    // content without breaking the build. A new step of these families needs its name added here
    // to be covered.
    for (const char* name : {"WaitForCharacterReveal",
                             "WaitForCloseCrate",
                             "WaitForOpenCrate",
                             "WaitForTimerCrateClosed",
                             "WaitForCollectFromRepeater",
                             "WaitForCostumeDialogIsOpened",
                             "WaitForCostumeEquip",
                             "WaitForCostumeUpgrade",
                             "WaitForDialogClose",
                             "WaitForDialogCloseGeneric",
                             "WaitForDialogOpen",
                             "WaitForGoalComplete",
                             "OpenScreen",
                             "BossFightPauseCountdown",
                             "BossFightResumeCountdown",
                             "BossFightPauseFight",
                             "BossFightResumeFight",
                             "BossFightWaitForFightStart",
                             "BossFightWaitForFightEnd",
                             "AutomateGoalDisplay",
                             "ForceRepeaterReadyToCollect",
                             "HideGoal",
                             "MakeCharacterOrCostumeUpgradeFree",
                             "ResetDimColour",
                             "SetDimColour",
                             "RewardShards",
                             "SpeedUpBusiness",
                             "ScrollToMapScreenBusiness",
                             "ScrollToMapScreenCharacter",
                             "RewardShardsAndShowPopup",
                             "ShowNewCostumeDialog",
                             "ShowNewGoal",
                             "ShowNotificationPopup",
                             "ShowPopup",
                             "ShowRateGamePopup",
                             "ShowUnlockReadyPopup",
                             "ShowUpgradeCharacterDialog",
                             "DimBossFightButton",
                             "DimMultiplierButton",
                             "DimEventButton",
                             "DimEventTracker",
                             "DimPromoButton",
                             "DimEndSeasonDialogButton",
                             "DimUpgradeBusinessButton",
                             "DimUpgradeCharacterButton",
                             "DimUnlockWithShardsButton",
                             "DimScreenCloseButton",
                             "ShowFingerOnBossFightButton",
                             "ShowFingerOnMultiplierButton",
                             "ShowFingerOnEventButton",
                             "ShowFingerOnEventTracker",
                             "ShowFingerOnPromoButton",
                             "ShowFingerOnEndSeasonDialogButton",
                             "ShowFingerOnUpgradeBusinessButton",
                             "ShowFingerOnUpgradeCharacterButton",
                             "ShowFloatingFingerOnUnlockWithShardsButton",
                             "ShowFingerOnScreenCloseButton",
                             "HighlightBossFightButton",
                             "HighlightMultiplierButton",
                             "HighlightEventButton",
                             "HighlightEndSeasonDialogButton",
                             "HighlightUpgradeBusinessButton",
                             "HighlightUpgradeCharacterButton",
                             "HighlightScreenCloseButton",
                             "HighlightCurrencyBar",
                             "DimBusinessCard",
                             "DimCharacterCard",
                             "DimMapCharacter",
                             "DimUpgradeCostumeButton",
                             "ShowFingerOnBusinessCard",
                             "ShowFingerOnCharacterCard",
                             "ShowFingerOnUpgradeCostumeButton",
                             "HighlightBusinessCard",
                             "HighlightCharacterCard",
                             "HighlightUpgradeCostumeButton",
                             "ShowFingerOnBusiness",
                             "DimStoreCard",
                             "ShowFingerOnStoreCard",
                             "HighlightStoreCard",
                             "DimDialogConfirmButton",
                             "ShowFingerOnDialogConfirmButton",
                             "HighlightDialogConfirmButton",
                             "DimEventDialogButton",
                             "ShowFingerOnEventDialogButton",
                             "HighlightEventDialogButton",
                             "HighlightEventTracker",
                             "DimGoalDisplay",
                             "ShowFingerOnGoalDisplay",
                             "HighlightGoalDisplay",
                             "DimRepeaterCollectButton",
                             "ShowFingerOnRepeaterCollectButton",
                             "DimCostumePreviewerInSelector",
                             "ShowFingerOnCostumeSelector",
                             "HighlightPromoButton",
                             "HighlightUnlockWithShardsButton",
                             "UpdateHighlightStateCostumeMiniPreviewerButton"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Engine::Fields::IsSubclassOf(name, "PlotPointAction"));
        // Creates the step from its name alone, as loading content would, and so also checks that
        // it can be built with its default fields.
        const std::unique_ptr<Engine::Record> made = Engine::Fields::Create(name);
        // A dynamic_cast of a null pointer gives null, so a name that cannot be created fails this
        // expectation and the loop goes on to the next name.
        EXPECT_NE(dynamic_cast<PlotPointAction*>(made.get()), nullptr);
    }
}

}  // namespace

}  // namespace step_families_test
