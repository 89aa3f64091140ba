/*
 * Builds a running season pass around the real controller and the real dialogs, with the rest of
 * the game replaced by values and counters in World. Its constructor registers types, loads the
 * shipped texts, dialogs and cards, and points the process-wide sources and hooks at its members;
 * Start then makes the controller from a pass document. From there a test completes goals, changes
 * screens or sets flags, steps scene.driver, and looks at given, actions, saves or the dialog
 * nodes. Faults walks a shown dialog and lists what a player would stumble over. One World at a
 * time may live, because the tables, the asset manager and the UI controller are shared by the
 * process.
 */
#pragma once
// What the tests of the season pass's map button and dialogs share: the
// screens' test scene with the shipped dialog blueprints, a running pass (its
// controller over goals the test completes and milestone rewards that give
// liquor), the UI hooks over values the test sets, and what was given, saved,
// opened and sent.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/records/AssetReferences.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/BundlePacker.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/ui/SeasonPassHudSetUp.h"
#include "seasonpass/ui/SeasonPassUIController.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "tests/seasonpass/SeasonPassTesting.h"
#include "tests/support/ShippedSource.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/ScreenTesting.h"

namespace SeasonPassHudTesting {

using namespace SeasonPassTesting;

// The path is relative to the shipped bundles' folder. A file that cannot be opened gives empty
// text and no error here, so a wrong path shows up in the caller.
inline std::string ShippedText(const std::string& path) {
    std::ifstream in(std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/bundles/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The root node document of a shipped blueprint.
inline std::string ShippedDialog(const std::string& name) {
    return Engine::ParseJson(ShippedText("prefabs/Prefabs/Dialogs/" + name + ".asset"))["root"].dump();
}

// What the player was given, item by item.
struct Given {
    std::string what;
    double quantity;
    std::string subSource;
};

// Instead of paying, it notes the payment in the list it was given by reference, so that list must
// outlive the item. The quantity noted is the one passed to RewardPlayer, not the item's own
// count, so a test sees what the payer really asked for. It accepts any content mode.
class GivenItem final : public CrateItemDataBase {
public:
    GivenItem(std::string what, double count, CrateContentType kind, std::vector<Given>& given)
        : _what(std::move(what)), _count(count), _kind(kind), _given(given) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return _kind; }
    std::string GetRewardName() const override { return _what; }
    double GetRewardItemQuantity() override { return _count; }
    void RewardPlayer(double quantity, const std::string&, const std::string& subSource, const std::string&,
                      const std::string&, int32_t, UserDataContent) override {
        _given.push_back({_what, quantity, subSource});
    }

private:
    std::string _what;
    double _count;
    CrateContentType _kind;
    std::vector<Given>& _given;
};

// A reward's display name names its item; "cash" rewards give cash, points
// rewards give season-pass points, the others liquor.
class Generator final : public CrateItemGenerator {
public:
    explicit Generator(std::vector<Given>& given) : _given(given) {}
    std::shared_ptr<CrateItemDataBase> GenerateItem(const ::Features::Crates::Reward& reward) override {
        // Points rewards use the game's own item and know nothing of the given list, so look for
        // their effect in the pass and not among the given items.
        if (reward.rewardType() == ::RewardType::SeasonPassPoints)
            return std::make_shared<Crates::SeasonPassPointCrateItemData>(reward.count());
        const std::string name = reward.displayName().value_or("?");
        // The search is pinned to position 0, which makes it a test of the prefix: "cash 50" is
        // Cash, while "more cash" is Liquors.
        const CrateContentType kind =
            name.rfind("cash", 0) == 0 ? CrateContentType::Cash : CrateContentType::Liquors;
        return std::make_shared<GivenItem>(name, reward.count(), kind, _given);
    }

private:
    std::vector<Given>& _given;
};

// The type is fixed to SoftCurrency, so what the Generator makes of the reward hangs on the name
// alone; a points reward needs JSON of its own. The name goes in unescaped and must hold no quote
// or backslash. The count is written with six decimals, 10 as 10.000000.
inline std::string RewardJson(const std::string& name, double count) {
    return R"({"rewardType": "SoftCurrency", "contentMode": "Permanent", "dataId": "x", "displayName": ")" +
           name + R"(", "count": )" + std::to_string(count) + R"(, "cardType": "None"})";
}

// Milestones of 100 points each; a milestone's rewards are the names given.
inline std::string Tracks(const std::vector<std::vector<std::string>>& free,
                          const std::vector<std::vector<std::string>>& paid) {
    // Each inner list is one milestone. For {{"a", "b"}, {"c"}} the first milestone gives a and b,
    // the second c, 10 of each; an empty inner list makes a milestone without rewards, and an
    // empty outer list an empty track.
    auto track = [](const std::vector<std::vector<std::string>>& milestones) {
        std::string text;
        for (size_t i = 0; i < milestones.size(); ++i) {
            std::string rewards;
            for (size_t j = 0; j < milestones[i].size(); ++j)
                rewards += (j ? "," : "") + RewardJson(milestones[i][j], 10);
            // The comma goes before each element but the first, as JSON allows none at the end.
            // The std::string around the literal is needed: without it the line would add two
            // character pointers, which does not compile.
            text += (i ? "," : "") + std::string(R"({"requiredPoints": 100, "rewards": [)") + rewards + "]}";
        }
        return text;
    };
    return R"({"Free": [)" + track(free) + R"(], "Paid": [)" + track(paid) + "]}";
}

// Construct it, call Start, then act and check. The hooks read the members at the moment they are
// asked, so changing a flag, the clock or the time left takes effect on the next question with
// nothing to refresh.
struct World {
    ScreenTest::Scene scene;
    // The shipped cards of the dialogs, in a "prefabs" bundle the asset references resolve in.
    Testing::TempFolder shipped;
    // Shared by the controller's sources and the fake goals, so progress written by one is seen by
    // the other.
    std::shared_ptr<Repo> repo = std::make_shared<Repo>();
    std::shared_ptr<const SeasonPassChallengeSettings> settings;
    std::unique_ptr<SeasonPassController> controller;
    // Gathers the goals in the order the controller asks for them, including those not active at
    // the moment.
    std::vector<std::shared_ptr<FakeGoal>> made;
    std::vector<Given> given;
    std::optional<Engine::TimeSpan> timeLeft = Engine::TimeSpan::FromDays(3);
    // A fixed clock. Stepping frames does not move it; a test that needs a later time assigns one.
    Engine::DateTime now = Engine::DateTime(2027, 1, 3, 12, 0, 0, Engine::DateTimeKind::Utc);
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    UserDataContent mode = UserDataContent::Permanent;
    ScreenID screen = ScreenID::Map;
    Engine::Event<ScreenID, ScreenID> transitions;
    bool serviceExists = true, settingsValid = true, delay = false, safe = true, plotPending = false;
    std::vector<ScreenID> shownScreens;
    std::vector<std::string> actions;
    int openMenus = 0, closeMenus = 0, saves = 0;
    std::function<void()> ftueLoaded, ftueDone;
    UILocalizationSettings texts;

    World() {
        SetUpSeasonPassHud();
        UILocalizationSettings::RegisterTypes();
        Engine::Json shippedTexts = Engine::ParseJson(
            ShippedText("data/Assets/AssetBundles/Data/Settings/UILocalizationSettings.asset"));
        // The texts object already exists and just its fields are to be filled, so the document's
        // type tag is taken out first.
        shippedTexts.erase("$type");
        Engine::Fields::Overwrite(texts, shippedTexts);
        for (const char* name : {"SeasonPassForceRewardDialog", "SeasonPassPurchaseDialog",
                                 "GoalClaimOverlay_SeasonPass", "SeasonPassFTUEDialog"})
            scene.AddDialog(name, ShippedDialog(name));
        // EXPECT and not ASSERT, because an ASSERT returns from the function and cannot be used in
        // a constructor. The test is marked failed but runs on.
        EXPECT_TRUE(LoadCards()) << "the shipped cards load";

        SeasonPassSources& sources = SeasonPassSources::Get();
        sources = SeasonPassSources();
        sources.seasonPassStatus = [this] { return repo; };
        sources.safeNow = [this] { return now; };
        sources.contentMode = [this] { return mode; };
        sources.contentChanged = &contentChanged;
        sources.currentSettings = [this] { return settings; };
        sources.gameAction = [this](const std::string& action, const std::string& source,
                                    const std::string& subSource, const std::string& details) {
            actions.push_back(action + "|" + source + "|" + subSource + "|" + details);
        };
        SeasonPassRewardSources::Get() = SeasonPassRewardSources();
        SeasonPassRewardSources::Get().makeGenerator = [this] { return std::make_unique<Generator>(given); };

        SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
        hooks = SeasonPassUiHooks();
        // Asks the pointer each time, so the hook gives null until Start has made a controller.
        hooks.controller = [this] { return controller.get(); };
        hooks.serviceExists = [this] { return serviceExists; };
        hooks.isSettingsValid = [this] { return settingsValid; };
        hooks.runningDelayBeforeNewSeasonPass = [this] { return delay; };
        hooks.currentScreen = [this] { return screen; };
        hooks.screenTransitions = [this]() -> Engine::Subscribable<ScreenID, ScreenID>* {
            return &transitions;
        };
        // Only notes the request: screen stays as it was and no transition is raised. A test that
        // wants the change to happen calls Transition.
        hooks.showScreen = [this](ScreenID id) { shownScreens.push_back(id); };
        // Dialogs, unlike screens, go to the scene's own screen manager and are really shown, so
        // their nodes can be inspected.
        hooks.showDialogSync = [this](const std::string& key, bool overlay, bool fullScreen,
                                      std::function<void(Engine::Component*)> ready) {
            scene.screens->ShowDialogSync(key, overlay, fullScreen, std::move(ready));
        };
        // This hook and the next share the one flag; the two answers cannot be set apart.
        hooks.isSafeForInterruption = [this] { return safe; };
        hooks.isSafeForPlotPoint = [this] { return safe; };
        hooks.goalPlotPointPending = [this] { return plotPending; };
        hooks.playOpenMenu = [this] { ++openMenus; };
        hooks.playCloseMenu = [this] { ++closeMenus; };
        hooks.texts = [this] { return &texts; };
        hooks.saveData = [this] { ++saves; };
        // The UI controller outlives a single test, so what it kept from the one before is
        // dropped, here with the new hooks already in place.
        SeasonPassUIController::Get().Reset();
    }
    ~World() {
        // The controller goes first, while the sources it may ask are still filled. The UI
        // controller is likewise reset before the hooks are emptied. The tables must be emptied in
        // the end, since their lambdas hold the address of this World.
        controller.reset();
        Moorfield::Services::AssetManagement::AssetManager::Instance().ResetForTests();
        Moorfield::Services::AssetManagement::AssetManager::dataProvider = nullptr;
        Engine::Resources::UnloadAll();
        SeasonPassUIController::Get().Reset();
        SeasonPassUiHooks::Get() = SeasonPassUiHooks();
        SeasonPassSources::Get() = SeasonPassSources();
        SeasonPassRewardSources::Get() = SeasonPassRewardSources();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Packs the three card blueprints into a bundle in the temporary folder, starts the asset
    // manager on it and loads the bundle. False means that either step failed or did not finish in
    // its frames.
    bool LoadCards() {
        using namespace Moorfield::Services::AssetManagement;
        Engine::RegisterBuiltInAssetTypes();
        RegisterAssetSourceTypes();
        RegisterAssetReferenceTypes();
        // The manager is a single instance, so it is brought back to its start before it is
        // initialised on this World's folder.
        AssetManager::Instance().ResetForTests();
        std::vector<Engine::PackedAsset> assets;
        for (const char* path : {"Prefabs/SeasonPass/SeasonPassRewardCard.asset",
                                 "Prefabs/SeasonPass/SeasonPassQuestClaimCard.asset",
                                 "Prefabs/SeasonPass/SeasonPassPurchaseRewardItem.asset"}) {
            // The file is read from under "prefabs/", but the asset is packed under the path
            // without that prefix, because that is the path inside the bundle.
            Engine::Json document = Engine::ParseJson(ShippedText(std::string("prefabs/") + path));
            document.erase("$type");
            assets.push_back({path, "Blueprint", document.dump()});
        }
        Testing::ShipLocalSource(shipped.path,
                                 {{"prefabs", Engine::BundlePacker::PackBundle("prefabs", assets)}});
        bool failed = false;
        auto ready =
            AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; }, "", false);
        // Loading advances with the frames, so they are stepped by hand. The limit of 400 turns a
        // load that never ends into a failed test instead of a hang.
        for (int i = 0; i < 400 && !ready.IsDone(); ++i)
            scene.driver.Step();
        // Being done is not enough: an operation can end by way of its error callback, which sets
        // failed.
        if (!ready.IsDone() || failed || !AssetManager::Instance().isReady())
            return false;
        auto load = AssetManager::Instance().LoadBundle(
            "prefabs", [] {}, [&](const AssetError&) { failed = true; });
        for (int i = 0; i < 400 && !load.IsDone(); ++i)
            scene.driver.Step();
        return load.IsDone() && !failed;
    }

    // Starts the pass with the document; its introduction seen before unless told.
    void Start(const std::string& document = Document(), bool ftueSeen = true) {
        // Written to the record before the controller is made, so the controller finds it there
        // when it initialises.
        repo->SetHasSeenSeasonPassFTUE(ftueSeen);
        settings = Settings(document);
        SeasonPassController::Hooks hooks;
        hooks.makeGoal = [this](const GoalDataPtr& data) {
            auto goal = std::make_shared<FakeGoal>(data, repo);
            made.push_back(goal);
            return goal;
        };
        hooks.timeLeftInSeason = [this] { return timeLeft; };
        // Adds to the same counter as the UI's save hook, so saves is the sum of both; compare it
        // before and after an action.
        hooks.saveData = [this] { ++saves; };
        // The introduction: queued at once; its story scene reports its loading when the test says.
        hooks.canPrepareFtue = [] { return true; };
        hooks.hasPlotPoint = [](const std::string&) { return true; };
        // Runs the sequence inside the call and hands it an empty callback for its end, as nothing
        // waits behind it in a queue.
        hooks.queueSequence = [](std::function<void(std::function<void()>)> start) { start([] {}); };
        hooks.canShowFtue = [] { return true; };
        // No scene is played. The two callbacks are kept for the test, which calls ftueLoaded and
        // then ftueDone to move the introduction on. Until this hook has run they are empty, and
        // calling an empty std::function throws.
        hooks.playPlotPoint = [this](const std::string&, std::function<void()> loaded,
                                     std::function<void()> done) {
            ftueLoaded = std::move(loaded);
            ftueDone = std::move(done);
        };
        controller = std::make_unique<SeasonPassController>(std::move(hooks));
        auto task = controller->Initialize(settings);
        // One frame is allowed for the controller's task to finish. The ASSERT after it leaves
        // Start alone, not the test that called it.
        scene.driver.Step(1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    std::shared_ptr<FakeGoal> Active(const std::string& id) const {
        // Looks among the goals active now, so a goal that exists but waits its turn gives null.
        // The cast below holds because makeGoal makes nothing but FakeGoal.
        for (const LaneGoal& pair : controller->GetActiveGoals())
            if (*pair.second->GoalData()->Id() == id)
                return std::static_pointer_cast<FakeGoal>(pair.second);
        return nullptr;
    }

    void Transition(ScreenID to) {
        const ScreenID from = screen;
        // Set before the event, so a handler that asks currentScreen already gets the new screen.
        // The handlers receive the old screen first, then the new.
        screen = to;
        transitions.Invoke(from, to);
    }

    // Counts events in the scene's own record by exact name; the game actions sent through the
    // sources are in actions instead.
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& event : scene.telvar.sent)
            n += event.name == name ? 1 : 0;
        return n;
    }
};

// What a shown dialog gets wrong: a live button with no label or icon, a
// text cut off (measured with the engine's default metrics; the shipped
// dialogs' test in tests/app measures with the renderer's fonts).
inline std::vector<std::string> Faults(const Engine::Node* top) {
    // One entry per fault, so an empty list is what a test expects. The walk leaves out an
    // inactive node with everything below it.
    std::vector<std::string> faults;
    std::function<void(const Engine::Node*)> walk = [&](const Engine::Node* node) {
        if (!node->activeSelf())
            return;
        // A button that is enabled but not interactable is checked too, since it is still seen.
        if (const auto* button = node->GetComponent<Engine::Button>();
            button != nullptr && button->enabled()) {
            bool labelled = false;
            std::function<void(const Engine::Node*)> look = [&](const Engine::Node* part) {
                if (!part->activeSelf())
                    return;
                if (const auto* text = part->GetComponent<Engine::RichText>();
                    text != nullptr && !text->text().empty())
                    labelled = true;
                // The button's own image is its background and does not count as an icon, hence
                // part != node; an image with a sprite on a node below it does. Text counts on the
                // button itself as well.
                if (const auto* image = part->GetComponent<Engine::Image>();
                    part != node && image != nullptr && image->sprite() != nullptr)
                    labelled = true;
                for (const Engine::Node* child : part->children())
                    look(child);
            };
            look(node);
            if (!labelled)
                faults.push_back("button without a label: " + node->name());
        }
        if (const auto* text = node->GetComponent<Engine::RichText>();
            text != nullptr && text->enabled() && !text->text().empty() && text->isTruncated())
            faults.push_back("text clipped: " + node->name() + " \"" + text->text() + "\"");
        for (const Engine::Node* child : node->children())
            walk(child);
    };
    walk(top);
    return faults;
}

}  // namespace SeasonPassHudTesting
