/*
 * Opens the real season-pass screen over a real controller and lets a test judge it as a player
 * would. ScreenWorld's constructor sets the device size, fonts, types, bundle, sources and hooks,
 * then a canvas; Run makes the controller from a document such as PassDocument builds; Open
 * instantiates the screen under the canvas and enters it. The hooks answer from the world's
 * members and count or list what the screen asked for. Faults then walks the shown nodes,
 * measuring texts and casting taps. Call Run before Open, and Open before the helpers that look at
 * the screen; one world may live at a time, as its tables are shared by the process.
 */
#pragma once
// The season-pass screen as the game ships it, opened on a 720 x 1280 screen
// over a running pass: the shipped blueprints packed as the "prefabs" bundle,
// the shipped UI texts, a controller of the pass with goals the test
// completes, liquor items for every reward, and the screen manager, the HUD
// and the dialogs as hooks that record what they were asked.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/records/UILocalizationSettings.h"
#include "engine/Device.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/SceneManager.h"
#include "engine/render/TtfFonts.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/ui/ChallengeGoalRewardDisplay.h"
#include "seasonpass/ui/SeasonPassProgressBar.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassScreenSetUp.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "support/ShippedBundles.h"
#include "tests/seasonpass/SeasonPassTesting.h"
#include "ui/ScreenTypes.h"
#include "ui/UiOverlap.h"

namespace SeasonPassScreenTesting {

using namespace SeasonPassTesting;

// An unreadable file gives empty text and no error here, so a mistyped path shows up where the
// text is used.
inline std::string ContentFile(const std::string& path) {
    std::ifstream in(std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/bundles/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the player was given.
struct Given {
    std::string what;
    double quantity;
};

// Can be given in any content mode, and paying it just adds a line to the world's list. The
// quantity comes from the caller, so a payment of 20 for an item made with 10 is noted as 20.
class LiquorItem final : public CrateItemDataBase {
public:
    LiquorItem(std::string what, double count, std::vector<Given>& given)
        : _what(std::move(what)), _count(count), _given(given) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Liquors; }
    std::string GetRewardName() const override { return _what; }
    double GetRewardItemQuantity() override { return _count; }
    void RewardPlayer(double quantity, const std::string&, const std::string&, const std::string&,
                      const std::string&, int32_t, UserDataContent) override {
        _given.push_back({_what, quantity});
    }

private:
    std::string _what;
    double _count;
    std::vector<Given>& _given;
};

class LiquorGenerator final : public CrateItemGenerator {
public:
    explicit LiquorGenerator(std::vector<Given>& given) : _given(given) {}
    std::shared_ptr<CrateItemDataBase> GenerateItem(const ::Features::Crates::Reward& reward) override {
        // The reward's type is not looked at: whatever the document names becomes liquor. A reward
        // without a display name is noted as "?".
        return std::make_shared<LiquorItem>(reward.displayName().value_or("?"), reward.count(), _given);
    }

private:
    std::vector<Given>& _given;
};

// The name is put in as it stands, so it must need no JSON escaping.
inline std::string RewardJson(const std::string& name, double count) {
    return R"({"rewardType": "SoftCurrency", "contentMode": "Permanent", "dataId": "x", "displayName": ")" +
           name + R"(", "count": )" + std::to_string(count) + R"(, "cardType": "None"})";
}

// Free milestones needing `free` points each (and Paid ones needing `paid`).
inline std::string Tracks(const std::vector<int32_t>& free, const std::vector<int32_t>& paid) {
    // For Tracks({100, 200}, {50}) the Free track gets free0 at 100 points and free1 at 200, 10 of
    // each, and the Paid track gets paid0 at 50 points, 20 of it. The number in the name is the
    // milestone's index from 0, so the given list tells which milestone of which track paid.
    const auto milestone = [](int32_t points, const std::string& reward) {
        return R"({"requiredPoints": )" + std::to_string(points) + R"(, "rewards": [)" + reward + "]}";
    };
    std::string text = R"({"Free": [)";
    for (size_t i = 0; i < free.size(); ++i)
        text += (i ? "," : "") + milestone(free[i], RewardJson("free" + std::to_string(i), 10));
    text += R"(], "Paid": [)";
    for (size_t i = 0; i < paid.size(); ++i)
        text += (i ? "," : "") + milestone(paid[i], RewardJson("paid" + std::to_string(i), 20));
    return text + "]}";
}

// One default goal, two daily lanes of two goals, one quest chain of five;
// every goal gives 5 liquor.
inline std::string PassDocument(const std::string& tracks, const std::string& extra = "") {
    // The goal ids are def; d1a and d1b; d2a and d2b; q1 to q5, and Goal and CardOf find goals by
    // them. The caller's extra text lands just before the closing brace of the document, so it
    // must begin with a comma, as in , "key": 1.
    const std::string reward = "[" + RewardJson("goal liquor", 5) + "]";
    const auto goal = [&](const std::string& id) { return Goal(id, reward); };
    // The two gradient colours are written one without and one with a leading #, so both spellings
    // pass through the screen.
    return R"({"challengeId": "sp", "isChallengeActive": true, "startDate": 0, "endDate": 4102444800000,
      "dailyResetTimeInMinutes": 1440, "challengeProgressBarRewards": )" +
           tracks + R"(,
      "goalSettings": {
        "Default": {"type": "Default", "goalsLane": {"Default": [)" +
           goal("def") + R"(]}},
        "Daily": {"type": "Daily", "goalsLane": {"1": [)" +
           goal("d1a") + "," + goal("d1b") + R"(], "2": [)" + goal("d2a") + "," + goal("d2b") +
           R"(]}},
        "Quest": {"type": "Quest", "goalsLane": {"q": [)" +
           goal("q1") + "," + goal("q2") + "," + goal("q3") + "," + goal("q4") + "," + goal("q5") +
           R"(]}}},
      "startingQuestIds": ["q"], "purchaseScreenData": {"productId": "pass", "backgroundImageUrl": "",
      "exclusiveRewardImageUrl": "", "description": "", "purchaseReminderDescription": ""},
      "ftuePlotpoint": "", "gradientColor1": "336699", "gradientColor2": "#102030", "gradientOverlayAlpha": "0.5",
      "gradientOverlayColor": "", "backgroundImagePatternScale": "0.8", "backgroundImagePatternUrl": "",
      "dailyColor": "3080C0", "defaultColor": "", "questColor": "C08030", "featuredReward": "", "longName": "",
      "shortName": "Sedge Pass", "mainBGImage": "", "featuredRewardTier": 1, "assetBundleVersion": "",
      "ftueDialogDescriptionText": "", "purchaseReminderPlotpoint": "")" +
           extra + "}";
}

// The screen's surroundings are plain members here. A test changes them at any time, and the hooks
// give the new value on the next question.
struct ScreenWorld {
    using Screen = Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassScreen;

    // Declared first because input is built from its driver; members are initialised in the order
    // they are declared.
    Testing::ShippedBundles bundles;
    Engine::Testing::LogCapture log;
    Engine::Testing::UiInput input{bundles.driver};
    UILocalizationSettings texts;
    std::shared_ptr<Repo> repo = std::make_shared<Repo>();
    std::shared_ptr<const SeasonPassChallengeSettings> settings;
    std::unique_ptr<SeasonPassController> controller;
    std::vector<Given> given;
    // Holds each goal made since the world began, active or not. Goal searches it.
    std::vector<std::shared_ptr<FakeGoal>> made;
    Engine::DateTime now = Engine::DateTime(2027, 1, 3, 12, 0, 0, Engine::DateTimeKind::Utc);
    ScreenID current = ScreenID::SeasonPass;
    std::vector<ScreenID> shown;
    std::vector<std::string> dialogsAsked;
    std::vector<LaneGoals> claimLists;
    // Empty until the claim dialog has been set up; calling it before that throws.
    std::function<void()> closeClaimDialog;
    bool plotPointOpen = false, purchaseOpen = false, questClaimDialogShips = true;
    int borrowed = 0, returned = 0, destroyed = 0, purchaseDialogs = 0, hudHidden = 0;
    std::vector<int32_t> reminders;
    Engine::Node* canvas = nullptr;
    // Not owned: the node lives under the canvas and goes with it. It is null until Open succeeds,
    // and CardOf, Bar and Card use it unchecked.
    Screen* screen = nullptr;
    std::shared_ptr<Engine::TtfFonts> fonts;

    ScreenWorld() {
        // Set before the canvas is made, since its scale comes from the screen's size.
        Engine::Device::facts().screenWidth = 720;
        Engine::Device::facts().screenHeight = 1280;
        // The texts are measured as the renderer draws them.
        fonts = Engine::TtfFonts::Open();
        EXPECT_NE(fonts, nullptr) << "the renderer's fonts";
        // Without the fonts the metrics stay as they were, and the expectation above has already
        // failed the test.
        if (fonts)
            Engine::FontMetrics::Set(std::make_shared<Engine::TtfFontMetrics>(fonts));
        // Types come before documents: a blueprint's components and the fields of the texts can be
        // built once their types are registered.
        Engine::RegisterUiTypes();
        RegisterScreenTypes();
        UiOverlap::RegisterType();
        UILocalizationSettings::RegisterTypes();
        SetUpSeasonPassScreen();
        // Reads from under "prefabs/" but names the asset by its path inside the bundle, the one
        // Open asks for.
        const auto pack = [](const std::string& path) {
            return Engine::PackedAsset{path, "Blueprint", ContentFile("prefabs/" + path)};
        };
        EXPECT_TRUE(bundles.Load(
            {{"prefabs",
              {pack("Prefabs/Screens/SeasonPassScreen.asset"), pack("Prefabs/SeasonPass/GoalCard.asset"),
               pack("Prefabs/SeasonPass/GoalReward.asset"), pack("Prefabs/SeasonPass/MilestoneRow.asset"),
               pack("Prefabs/SeasonPass/LootablePoints.asset")}}}));
        Engine::SceneManager::Register("empty", [] {});
        bundles.driver.LoadScene("empty");
        Engine::Json shipped = Engine::ParseJson(
            ContentFile("data/Assets/AssetBundles/Data/Settings/UILocalizationSettings.asset"));
        // The type tag is no field of the texts object, which exists already, so it is taken out
        // before the overwrite.
        shipped.erase("$type");
        Engine::Fields::Overwrite(texts, shipped);

        SeasonPassSources& sources = SeasonPassSources::Get();
        sources = SeasonPassSources();
        sources.seasonPassStatus = [this] { return repo; };
        sources.safeNow = [this] { return now; };
        sources.currentSettings = [this] { return settings; };
        SeasonPassRewardSources::Get() = SeasonPassRewardSources();
        SeasonPassRewardSources::Get().makeGenerator = [this] {
            return std::make_unique<LiquorGenerator>(given);
        };

        SeasonPassScreenSources& ui = SeasonPassScreenSources::Get();
        ui = SeasonPassScreenSources();
        ui.controller = [this] { return controller.get(); };
        ui.currentScreen = [this] { return current; };
        // Besides noting the request it changes current, so the screen's next question about where
        // the player is gets the new answer. No other screen is opened.
        ui.showScreen = [this](ScreenID id) {
            shown.push_back(id);
            current = id;
        };
        // Knows one screen, the one made by Open, and gives null for any other id or before then.
        ui.existingScreen = [this](ScreenID id) -> Engine::Component* {
            return id == ScreenID::SeasonPass ? screen : nullptr;
        };
        ui.destroySeasonPassScreen = [this] { ++destroyed; };
        // Clearing questClaimDialogShips lets a test follow what the screen does when the claim
        // dialog does not exist.
        ui.hasDialog = [this](const std::string& key) {
            return questClaimDialogShips && key == Screen::kQuestClaimDialog;
        };
        // Makes a bare node instead of the real dialog and calls onReady before returning, so what
        // the screen does with a ready dialog happens within the same call. The second callback is
        // not kept.
        ui.showDialog = [this](const std::string& key, std::function<void(Engine::Component*)> onReady,
                               std::function<void()>) {
            dialogsAsked.push_back(key);
            Engine::Node* dialog = Engine::Node::Create(key, canvas);
            dialog->AddComponent<Engine::RectTransform>();
            onReady(dialog->GetComponent<Engine::RectTransform>());
        };
        ui.isPlotPointDialogOpen = [this] { return plotPointOpen; };
        ui.isPurchaseDialogOpen = [this] { return purchaseOpen; };
        // Counted apart from the returns, so a test can check that the bars lent to the screen
        // came back: the two numbers match once it has let go.
        ui.borrowCurrencyBars = [this](Engine::Node* anchor) {
            EXPECT_NE(anchor, nullptr);
            ++borrowed;
        };
        ui.returnCurrencyBars = [this] { ++returned; };
        ui.hideHud = [this] { ++hudHidden; };
        ui.openPurchaseDialog = [this] { ++purchaseDialogs; };
        ui.showPurchaseReminder = [this](int32_t tier) { reminders.push_back(tier); };
        ui.texts = [this] { return &texts; };
        // Takes the place of the dialog's set-up: the claims are noted, and the closing callback
        // waits until the test calls closeClaimDialog. A later dialog replaces the callback, while
        // claimLists keeps one entry for each.
        SeasonPassQuestClaimHooks::Get().setUp =
            [this](Engine::Component*, const LaneGoals& claims,
                   const std::shared_ptr<const SeasonPassChallengeSettings>&, std::function<void()> closed) {
                claimLists.push_back(claims);
                closeClaimDialog = std::move(closed);
            };

        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        auto* drawn = canvas->AddComponent<Engine::Canvas>();
        // The reference of 1080 x 1920 has the same shape as the 720 x 1280 screen: 720 / 1080 and
        // 1280 / 1920 are both 2/3, so one scale fits width and height and nothing depends on
        // which of them is matched.
        drawn->scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
        drawn->referenceResolution = {1080, 1920};
        canvas->AddComponent<Engine::GraphicRaycaster>();
    }

    ~ScreenWorld() {
        // The nodes go first and a frame is stepped before the controller and the sources are
        // taken away, so whatever the screen does on its way out still finds them. The tables are
        // emptied last because their lambdas hold the address of this world.
        if (canvas != nullptr)
            Engine::Node::Destroy(canvas);
        bundles.driver.Step();
        Engine::FontMetrics::Set(nullptr);
        controller.reset();
        SeasonPassScreenSources::Get() = SeasonPassScreenSources();
        SeasonPassQuestClaimHooks::Get() = SeasonPassQuestClaimHooks();
        SeasonPassSources::Get() = SeasonPassSources();
        SeasonPassRewardSources::Get() = SeasonPassRewardSources();
    }

    // Starts the pass of the document.
    void Run(const std::string& document) {
        settings = Settings(document);
        // Stops before a controller is made from settings that did not parse. It returns from Run
        // only; the calling test goes on unless it checks for the failure.
        ASSERT_NE(settings, nullptr);
        SeasonPassController::Hooks hooks;
        hooks.makeGoal = [this](const GoalDataPtr& data) {
            auto goal = std::make_shared<FakeGoal>(data, repo);
            made.push_back(goal);
            return goal;
        };
        // Fixed at three days and not worked out from now, so moving the clock leaves the time
        // left as it is.
        hooks.timeLeftInSeason = [] {
            return std::optional<Engine::TimeSpan>(Engine::TimeSpan::FromDays(3));
        };
        controller = std::make_unique<SeasonPassController>(std::move(hooks));
        auto task = controller->Initialize(settings);
        // Gives the controller's task a frame to finish, so the goals exist by the time Run
        // returns.
        bundles.driver.Step(1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    // The shipped screen, entered as the screen manager enters it, after a few frames.
    Screen* Open() {
        // The reference resolves in the bundle loaded by the constructor. If that failed, the
        // blueprint is null and so is the result, with the expectation below already reported.
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference(
            "Prefabs/Screens/SeasonPassScreen.asset", "prefabs");
        const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
        EXPECT_NE(blueprint, nullptr);
        if (!blueprint)
            return nullptr;
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, canvas, &error);
        EXPECT_NE(made, nullptr) << error;
        // Stored before the screen is entered, so a hook that asks for the existing screen during
        // OnScreenEnter finds it.
        screen = made != nullptr ? made->GetComponent<Screen>() : nullptr;
        if (screen != nullptr)
            screen->OnScreenEnter();
        bundles.driver.Step(5);
        return screen;
    }

    std::shared_ptr<FakeGoal> Goal(const std::string& id) const {
        // Goes through the goals in the order they were made and returns the first with the id.
        // Were the controller to make a goal anew under the same id, the older one would be found.
        for (const auto& goal : made)
            if (goal->GoalData()->Id() == id)
                return goal;
        return nullptr;
    }
    // The shown goal card of the goal; null when none shows it.
    SeasonPassScreen::GoalCard* CardOf(const std::string& id) const {
        // The list may hold empty places, hidden cards and cards without a goal, so each of these
        // is ruled out before the ids are compared.
        for (SeasonPassScreen::GoalCard* card : screen->goalCards())
            if (card != nullptr && card->node()->activeInHierarchy() && card->goal() &&
                card->goal()->GoalData()->Id() == id)
                return card;
        return nullptr;
    }
    SeasonPassProgressBar* Bar() const { return screen->_progressBar.Get(); }
    ChallengeGoalRewardDisplay* Card(int32_t milestone, RewardSettingType track) const {
        return screen->GetGoalRewardDisplay(milestone, track);
    }
    // The index counts from 0 within one track, matching the numbers in the reward names that
    // Tracks writes.
    MilestoneRewardPtr Milestone(RewardSettingType track, size_t index) const {
        return settings->TrackRewards(track).at(index);
    }
};

// --- what a player would find wrong on the screen ---

inline bool Shows(const Engine::Node* node) {
    // Looks at the whole chain of parents: an active node under an inactive one does not show.
    return node != nullptr && node->activeInHierarchy();
}

inline std::string PathOf(const Engine::Node* node) {
    std::string path = node->name();
    // The loop ends at the node that has no parent, so the root's name is left out: for Canvas >
    // Screen > Row > Button the path is "Screen/Row/Button". A root given by itself still yields
    // its own name.
    for (const Engine::Node* up = node->parent(); up != nullptr && up->parent() != nullptr; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

// Searches the node and what is below it and stops at the first sign of a label. A sprite on the
// button's own node is enough, so a button that is a picture passes without text.
inline bool HasLabel(const Engine::Node* node) {
    if (!Shows(node))
        return false;
    // Text made of blanks, tabs and line breaks alone does not count as a label.
    if (const auto* text = node->GetComponent<Engine::RichText>();
        text != nullptr && text->enabled() && text->text().find_first_not_of(" \t\n") != std::string::npos)
        return true;
    if (const auto* image = node->GetComponent<Engine::Image>();
        image != nullptr && image->sprite() != nullptr)
        return true;
    for (const Engine::Node* child : node->children())
        if (HasLabel(child))
            return true;
    return false;
}

// Whether the point lies within the masks above the node (a row scrolled out of view takes no tap).
inline bool InsideViews(const Engine::Node* node, Engine::Vector2 at) {
    Engine::Rect clip;
    // With no mask above the node there is nothing to cut it off, so any point is inside. A point
    // exactly on the mask's edge counts as inside.
    return !Engine::RectMask2D::ClipOf(node, clip) ||
           (at.x >= clip.xMin() && at.x <= clip.xMax() && at.y >= clip.yMin() && at.y <= clip.yMax());
}

// Every button that shows says what it does; no text runs out of its
// rectangle; every shown, usable button on the screen takes a tap at its centre.
inline std::vector<std::string> Faults(const Engine::Node* root) {
    std::vector<std::string> faults;
    // Held in a std::function so that the lambda can call itself for the children. A hidden node
    // ends the walk for everything below it.
    std::function<void(const Engine::Node*)> walk = [&](const Engine::Node* node) {
        if (!Shows(node))
            return;
        if (const auto* button = node->GetComponent<Engine::Button>();
            button != nullptr && button->enabled()) {
            if (!HasLabel(node))
                faults.push_back("a button with no label: " + PathOf(node));
            // Filled by CenterOf, so the comparisons in the condition below must stay after that
            // call.
            Engine::Vector2 at;
            // The tap is tried only where a player could make it. A button that is not
            // interactable, has its centre off the screen or is scrolled out of its mask is passed
            // over and not reported. On the 720 wide screen x may be 0 but not 720.
            if (button->interactable() && Engine::Testing::UiInput::CenterOf(node, at) && at.x >= 0 &&
                at.y >= 0 && at.x < float(Engine::Device::facts().screenWidth) &&
                at.y < float(Engine::Device::facts().screenHeight) && InsideViews(node, at)) {
                Engine::RaycastHit hit;
                bool reached = false;
                // The ray often meets a label or an icon inside the button, so the search climbs
                // from the node that was hit. If it meets the button, the tap arrives; if
                // something from another branch lies on top, the climb reaches the root without it
                // and the button is reported.
                if (Engine::EventSystem::Raycast(at, hit))
                    for (const Engine::Node* up = hit.node; up != nullptr && !reached; up = up->parent())
                        reached = up == node;
                if (!reached)
                    faults.push_back("a tap misses the button: " + PathOf(node));
            }
        }
        if (const auto* text = node->GetComponent<Engine::RichText>();
            text != nullptr && text->enabled() && !text->text().empty()) {
            // Compares the drawn text with its rectangle on all four sides, allowing 1 unit over
            // each edge. In a rectangle that ends at x = 100, text reaching 101 passes and text
            // reaching 101.5 is reported. Text the layout has already shortened is reported
            // whatever its bounds.
            const Engine::Rect rect = node->GetComponent<Engine::RectTransform>()->rect();
            const Engine::Rect bounds = text->textBounds();
            if (text->isTruncated() || bounds.xMin() < rect.xMin() - 1 || bounds.xMax() > rect.xMax() + 1 ||
                bounds.yMin() < rect.yMin() - 1 || bounds.yMax() > rect.yMax() + 1)
                faults.push_back("a text cut by its rectangle: " + PathOf(node) + " \"" + text->text() +
                                 "\"");
        }
        for (const Engine::Node* child : node->children())
            walk(child);
    };
    walk(root);
    return faults;
}

}  // namespace SeasonPassScreenTesting
