// One costume of a character's costume strip over a small player: the
// button and title of the default, a locked, an affordable and a
// not-affordable costume, the wear press (only an owned costume of an owned
// character not already worn), the refresh after an upgrade elsewhere, the
// main press opening the upgrade dialog, and a choice whose listener takes
// the previewer down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Costume.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/CostumeMiniPreviewer.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/UpgradeCardDialogEvents.h"
#include "data/records/CostRecords.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "ui/DialogParts.h"
#include "ui/ScreenTypes.h"

namespace costume_mini_previewer_test {

namespace {

using Features::Screens::CharacterScreen::UpgradeCardDialog::CostumeMiniPreviewer;

// Puts fakes behind the process-wide sources and ports the previewer reads, with one unlocked
// character and three costumes: Apron is the default, Hat is owned and Cape is neither. TearDown
// has to undo these installs, because several of them point at members of the fixture and would
// dangle in the next test.
class CostumeMiniPreviewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterCharacterRecordTypes();
        RegisterCharacterScreenTypes();
        RegisterCostRecordTypes();
        UILocalizationSettings::RegisterTypes();
        // Fixed words replace the localized texts, so the tests can compare button and title
        // labels exactly.
        Engine::Fields::Overwrite(data.texts, Engine::Json{{"_upgrade", {{"_text", "UPGRADE"}}},
                                                           {"_view", {{"_text", "VIEW"}}},
                                                           {"_default", {{"_text", "DEFAULT"}}},
                                                           {"_unlocksFromEvents", {{"_text", "EVENTS"}}}});
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "Baker";
        // The order matters, since the tests pick costumes by index: 0 is Apron, 1 is Hat, 2 is
        // Cape.
        for (const char* name : {"Apron", "Hat", "Cape"}) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = std::string("Costumes/") + name + ".asset";
            costume->_dataName = name;
            // Builds the key under which cards are held: Hat gives "Hat_cards", the entry the
            // tests fill in user.cards.
            costume->_cardType = std::string(name) + "_cards";
            auto bonus = std::make_shared<CostumeBonusData>();
            bonus->_perksPerLevel = {UpgradePerk(1.1f, 1, 1, 1), UpgradePerk(1.2f, 1, 1, 1)};
            costume->SetBonuses({bonus});
            costumes.push_back(costume);
            data.AddCostume(costume);
        }
        baker->SetAllCostumeData(costumes);
        data.AddCharacter(baker);
        user.Unlock(*baker);
        // Kept as a member so that a test can hand the same Hat back to the player after clearing
        // what is unlocked.
        hat = std::make_shared<Costume>(costumes[1]);
        user.Own(*costumes[1], hat);
        // With these costs two Hat cards and 100 cash pay for the upgrade, while 10 cash falls
        // short; the tests below depend on both outcomes.
        user.upgradeCosts[0] = UpgradeCosts(2, 0, 50);
        CharacterDataSources::Edit().isUnlocked = [this](const AbstractCharacterData& character) {
            return user.IsUnlocked(character.GetAssociatedUpgradeableType(), character);
        };
        CostumeSources sources;
        // Apron is unlocked by name, without the player owning it, because the default comes with
        // the character. The other costumes go by the fake user's records.
        sources.isUnlocked = [this](const CostumeData& costume) {
            return costume.GetDataName() == "Apron" || user.IsUnlocked(UpgradeableType::Costume, costume);
        };
        sources.isDefault = [](const CostumeData& costume) { return costume.GetDataName() == "Apron"; };
        CostumeSources::Install(std::move(sources));
        // One fake user stands behind all five ports, so cards, cash and ownership seen through
        // different ports agree.
        CardPorts::Install({&user, &user, &user, &user, &user});
        ScreenServices::Install([this] {
            ScreenServices services;
            services.screens = &screens;
            services.texts = &data.texts;
            services.data = &data;
            return services;
        });
        // Held by pointer so that TearDown can drop the port at a chosen point, after the
        // previewers are gone.
        costs = std::make_unique<Testing::InstalledPort<CostTables>>(&user);
        root = Engine::Node::Create("Root");
    }
    void TearDown() override {
        // The nodes go first, and the frame step lets their destruction finish while the services
        // they may still use are installed.
        Engine::Node::Destroy(root);
        driver.Step();
        costs.reset();
        ScreenServices::Install(nullptr);
        CardPorts::Install({});
        CostumeSources::Install({});
        CharacterDataSources::Edit().isUnlocked = nullptr;
        // A test may set a reporter that captures its local vector by reference; left in place, it
        // would write to a dead vector in a later test.
        CostumeMiniPreviewer::actionReporter() = nullptr;
    }

    // A previewer as a strip's template gives it.
    CostumeMiniPreviewer* Make() {
        // The node hangs under root, so destroying root in TearDown removes it. The caller gets a
        // plain pointer and owns nothing.
        Engine::Node* node = Engine::Node::Create("Previewer", root);
        auto* previewer = node->AddComponent<CostumeMiniPreviewer>();
        const auto button = [node](const char* name) {
            return Engine::Node::Create(name, node)->AddComponent<Engine::Button>();
        };
        previewer->wearCostumeButton.Set(button("Wear"));
        // The button and its image share one node and the label is a child of it, so hiding that
        // node hides the whole button.
        Engine::Button* main = button("Main");
        previewer->mainButton.Set(main);
        previewer->mainButtonImage.Set(main->node()->AddComponent<Engine::Image>());
        previewer->mainButtonText.Set(
            Engine::Node::Create("Label", main->node())->AddComponent<Engine::RichText>());
        Engine::Node* figure = Engine::Node::Create("Figure", node);
        previewer->costumeContainer.Set(figure);
        previewer->costumeImage.Set(figure->AddComponent<Engine::Image>());
        previewer->dimSelectedCover.Set(Engine::Node::Create("Dim", node));
        previewer->checkmarkIcon.Set(Engine::Node::Create("Check", node));
        previewer->costumeIcon.Set(Engine::Node::Create("Icon", node));
        previewer->affordableBadge.Set(Engine::Node::Create("Badge", node));
        previewer->infoTitle.Set(Engine::Node::Create("Title", node)->AddComponent<Engine::RichText>());
        return previewer;
    }

    // An unset reference counts as not shown. Only the node's own active flag is read, so a hidden
    // parent makes no difference.
    static bool Shown(const Engine::NodeReference& node) {
        return node.Get() != nullptr && node.Get()->activeSelf();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService user;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
    std::unique_ptr<Testing::InstalledPort<CostTables>> costs;
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::vector<std::shared_ptr<CostumeData>> costumes;
    std::shared_ptr<Costume> hat;
    Engine::Node* root = nullptr;
};

TEST_F(CostumeMiniPreviewerTest, EachCostumeOffersWhatItsStateAllows) {
    // The cards are enough for every row, which leaves cash to decide the Hat's state: 100 gives a
    // yellow UPGRADE with a badge, 10 gives a green VIEW without one.
    user.cards[{UserDataContent::Permanent, "Hat_cards"}] = 2;
    struct Case {
        size_t costume;
        double cash;
        bool button;
        const char* label;
        bool yellow;
        bool badge;
        const char* title;  // empty: hidden
        bool selected;
    } cases[] = {
        {0, 100, false, "", false, false, "DEFAULT", true},  // the default, worn
        {1, 100, true, "UPGRADE", true, true, "", false},    // owned, affordable
        {1, 10, true, "VIEW", false, false, "", false},      // owned, cash short
        {2, 100, false, "", false, false, "EVENTS", false},  // not owned
    };
    for (const Case& c : cases) {
        // Makes a failing row recognizable: the Hat with 10 cash reads 1010, with 100 cash 1100,
        // and the Cape 2100.
        SCOPED_TRACE(c.costume * 1000 + int(c.cash));
        user.SetCash(c.cash);
        // A fresh previewer for each row keeps the state of an earlier costume from leaking into
        // the next check.
        CostumeMiniPreviewer* previewer = Make();
        previewer->Setup(baker, costumes[c.costume], {});
        EXPECT_EQ(previewer->mainButton->node()->activeSelf(), c.button);
        if (c.button) {
            EXPECT_EQ(DialogParts::LabelOf(previewer->mainButtonText), c.label);
            // The red channel stands for the whole colour, which tells the backgrounds apart only
            // while yellow and green differ in red.
            EXPECT_EQ(previewer->mainButtonImage->color.r,
                      c.yellow ? previewer->yellowButtonBackground.r : previewer->greenButtonBackground.r);
        }
        EXPECT_EQ(Shown(previewer->affordableBadge), c.badge);
        EXPECT_EQ(DialogParts::IsShown(previewer->infoTitle), std::string(c.title) != "");
        if (std::string(c.title) != "") {
            EXPECT_EQ(DialogParts::LabelOf(previewer->infoTitle), c.title);
        }
        // The flag, the dimming cover and the checkmark must agree; in this table they are on just
        // for the worn default.
        EXPECT_EQ(previewer->selected(), c.selected);
        EXPECT_EQ(Shown(previewer->dimSelectedCover), c.selected);
        EXPECT_EQ(Shown(previewer->checkmarkIcon), c.selected);
    }
}

TEST_F(CostumeMiniPreviewerTest, AnUpgradeElsewhereRefreshesTheButton) {
    user.cards[{UserDataContent::Permanent, "Hat_cards"}] = 2;
    // Starts short of cash, so that the later switch to ready can come only from the refresh.
    user.SetCash(10);
    CostumeMiniPreviewer* previewer = Make();
    previewer->Setup(baker, costumes[1], {});
    EXPECT_FALSE(previewer->readyForUpgrade());
    user.SetCash(100);
    // Setup is not called again; the static event alone has to make the previewer read the new
    // cash and relabel its button.
    Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogEvents::OnCardUpgraded().Invoke();
    EXPECT_TRUE(previewer->readyForUpgrade());
    EXPECT_EQ(DialogParts::LabelOf(previewer->mainButtonText), "UPGRADE");
}

TEST_F(CostumeMiniPreviewerTest, OnlyAnOwnedCostumeNotWornIsWornByAPress) {
    std::vector<std::string> reported;
    // Records action and source as one string, which lets a single comparison check both, as in
    // "ChangeCostume:Hat".
    CostumeMiniPreviewer::actionReporter() = [&](const std::string& action, const std::string& source) {
        reported.push_back(action + ":" + source);
    };
    std::vector<std::shared_ptr<CostumeData>> chosen;
    const auto chose = [&](const std::shared_ptr<CostumeData>& costume) { chosen.push_back(costume); };
    CostumeMiniPreviewer* worn = Make();
    worn->Setup(baker, costumes[0], chose);
    CostumeMiniPreviewer* locked = Make();
    locked->Setup(baker, costumes[2], chose);
    // Costume 0 is worn and costume 2 is not owned, so neither press may call the listener or
    // change what the character wears.
    worn->HandleCostumePressed();
    locked->HandleCostumePressed();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(baker->currentCostumeData(), costumes[0]);

    CostumeMiniPreviewer* owned = Make();
    owned->Setup(baker, costumes[1], chose);
    // Goes through the button instead of calling the handler, so this also covers the button being
    // connected to it.
    owned->wearCostumeButton->onClick.Invoke();
    EXPECT_EQ(baker->currentCostumeData(), costumes[1]);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], costumes[1]);
    EXPECT_TRUE(owned->selected());
    // One entry in total, which also shows that the two refused presses reported nothing.
    EXPECT_EQ(reported, (std::vector<std::string>{"ChangeCostume:Hat"}));
    // The same previewer now stands for the worn costume, so a second press must not choose it
    // again.
    owned->HandleCostumePressed();
    EXPECT_EQ(chosen.size(), 1u) << "worn now";

    // A character the player does not own wears nothing.
    user.unlocked.clear();
    // Owning the Hat again leaves the locked character as the sole reason to refuse the press.
    user.Own(*costumes[1], hat);
    // The Hat is still worn from the press above; without going back to the Apron, the last check
    // could not tell a refused press from an accepted one.
    baker->EquipCostume(costumes[0]);
    CostumeMiniPreviewer* unowned = Make();
    unowned->Setup(baker, costumes[1], chose);
    unowned->HandleCostumePressed();
    EXPECT_EQ(baker->currentCostumeData(), costumes[0]);
}

TEST_F(CostumeMiniPreviewerTest, TheMainPressOpensTheCostumesUpgradeDialogAndGivesTheButtonBack) {
    CostumeMiniPreviewer* previewer = Make();
    previewer->Setup(baker, costumes[1], {});
    previewer->mainButton->onClick.Invoke();
    // The fake screen manager just records the request, so the test can look at the button while
    // the dialog is still pending.
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "UpgradeCardDialog");
    EXPECT_FALSE(previewer->mainButton->interactable()) << "until the dialog is there";
    // Plays the arrival of the dialog by hand. The button must come back even when the callback
    // receives null, or it would stay dead after a dialog that did not open.
    screens.requests[0].onReady(nullptr);
    EXPECT_TRUE(previewer->mainButton->interactable());
}

TEST_F(CostumeMiniPreviewerTest, AChoiceWhoseListenerDestroysThePreviewerEndsCleanly) {
    CostumeMiniPreviewer* previewer = Make();
    int chosen = 0;
    previewer->Setup(baker, costumes[1], [&](const std::shared_ptr<CostumeData>&) {
        ++chosen;
        // Destroys the previewer while its own press handler is still running, so the handler must
        // not rely on its members after the listener returns.
        Engine::Node::Destroy(previewer->node());
    });
    previewer->HandleCostumePressed();
    // Lets the pending destruction finish before the checks; the new costume stays on the
    // character although the previewer is gone.
    driver.Step();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(baker->currentCostumeData(), costumes[1]);
}

}  // namespace

}  // namespace costume_mini_previewer_test
