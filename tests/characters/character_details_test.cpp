// The details panels: a locked character's shard progress, an unlocked
// costume's bonus rows (which kinds show, rows reused over refreshes, an
// upgrade refreshing the panel), and an unlocked character's costume bonuses
// button (shown only with costumes to compare, one dialog per double tap).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/CostumeSourcesInstall.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/CharacterDetailsDisplays.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/CostumePerkItem.h"
#include "characters/screens/LegendaryCardUpgradeDialog.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/UpgradePerkItem.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "ui/CardsProgressBar.h"
#include "ui/ScreenTypes.h"

namespace character_details_test {

namespace {

using namespace Features::Screens::CharacterScreen;

// Hangs a new named node under the parent and returns its component. The pointer is borrowed: it
// must not be used once that node is destroyed.
template <class T>
T* Add(Engine::Node* parent, const char* name) {
    return Engine::Node::Create(name, parent)->AddComponent<T>();
}

// Builds the bonus of one influence. Entry 0 of perks belongs to costume level 1, and the entries
// up to a level are added up.
std::shared_ptr<CostumeBonusData> Bonus(BusinessInfluence influence, std::vector<UpgradePerk> perks) {
    auto bonus = std::make_shared<CostumeBonusData>();
    bonus->businessInfluence = influence;
    bonus->_perksPerLevel = std::move(perks);
    return bonus;
}

// A fixture with one Common character, the miller, and the shard that unlocks it, wired to a fake
// player, fake game data and fake screens. The panels reach these through global services, so
// SetUp installs them and TearDown has to take each of them out again.
class CharacterDetailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        CoreConfigurationData::RegisterTypes();
        // The lambda reads the member when it is called, so it must be cleared before the fixture
        // goes.
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        // The same progress is returned whichever content is asked for.
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        // The miller is Common, so its unlock costs the 10 shards given here. The costume season
        // of 2 is what the costume button is measured against.
        Engine::Fields::Overwrite(
            data.configuration,
            Engine::ParseJson(R"({"_characterUnlockCosts": {"_commonUnlockCosts": {"_shards": 10}},
                                 "_minSeasonForCostumes": 2, "_isCostumeEnabledOnProd": true})"));
        miller->name = "Characters/Miller.asset";
        miller->_dataName = "The Miller";
        miller->_cardType = "miller";
        miller->_rarity = ItemRarity::Common;
        data.AddCharacter(miller);
        millerShards->name = "Shards/MillerShard.asset";
        // The locked panel test credits its shards under this same key, so the two strings must
        // agree.
        millerShards->_shardType = "miller_shard";
        millerShards->SetUnlockTarget(miller);
        data.shardList().Add(millerShards);
        InstallCharacterServices();
        // One fake player stands behind all five ports, so what a test sets on it is seen through
        // each of them.
        CardPorts::Install({&player, &player, &player, &player, &player});
        ShardUtilities::services().data = [this] { return &data; };
        // Takes a function instead of a finished struct: the services are put together from the
        // fixture's members when it is called. Installing nullptr in TearDown ends that.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.screens = &screens;
            services.collection = &player;
            services.data = &data;
            return services;
        });
        InstallCostumeSources();
        root = Engine::Node::Create("Root");
    }
    // The nodes go first and a frame is stepped while the services are still installed, so panels
    // on their way out can still reach them. The globals are cleared afterwards, because their
    // lambdas and pointers lead into this fixture.
    void TearDown() override {
        Engine::Node::Destroy(root);
        driver.Step();
        UninstallCostumeSources();
        ScreenServices::Install(nullptr);
        ShardUtilities::services() = {};
        CardPorts::Install({});
        ClearCharacterServices();
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
    }

    // A costume panel as its blueprint gives it, with a row template.
    UnlockedCostumeDetailsDisplay* CostumePanel() {
        Engine::Node* node = Engine::Node::Create("CostumePanel", root);
        // Kept inactive while the references are filled in and switched on last, so that whatever
        // the component does on activation finds them set.
        node->SetActive(false);
        auto* panel = node->AddComponent<UnlockedCostumeDetailsDisplay>();
        panel->infoMainContainer.Set(Engine::Node::Create("Info", node));
        panel->bonusesContainer.Set(Engine::Node::Create("Bonuses", panel->infoMainContainer.Get()));
        // The template hangs under the panel's node and not under the bonuses container, so the
        // container's child count is the number of rows made from it.
        Engine::Node* templ = Engine::Node::Create("Row", node);
        auto* row = templ->AddComponent<CostumePerkItem>();
        row->_currentValue.Set(Add<Engine::RichText>(templ, "Current"));
        row->_arrow.Set(Engine::Node::Create("Arrow", templ));
        row->_nextValue.Set(Add<Engine::RichText>(templ, "Next"));
        panel->bonusBlueprint.Set(templ);
        panel->noBonusesText.Set(Add<Engine::RichText>(node, "NoBonuses"));
        panel->characterInfluenceIcon.Set(Add<Engine::Image>(node, "Influence"));
        panel->bonusAppliesToText.Set(Add<Engine::RichText>(node, "AppliesTo"));
        node->SetActive(true);
        return panel;
    }

    // Writes each row as "current>next", for example "x1.5>x2.5". The next part is left empty when
    // its node is inactive, whatever text it still holds, so the comparison covers what a player
    // would see.
    std::vector<std::string> Rows(const UnlockedCostumeDetailsDisplay& panel) {
        std::vector<std::string> rows;
        for (CostumePerkItem* row : panel.perkItems())
            rows.push_back(
                row->_currentValue.Get()->text() + ">" +
                (row->_nextValue.Get()->node()->activeSelf() ? row->_nextValue.Get()->text() : ""));
        return rows;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> miller = std::make_shared<CharacterData>();
    std::shared_ptr<ShardData> millerShards = std::make_shared<ShardData>();
    Engine::Node* root = nullptr;
};

// A locked shard character with 3 of 10 shards: "3/10" and the bar at 0.3; a
// character not unlocked with shards shows no shard part.
TEST_F(CharacterDetailsTest, ALockedShardCharacterShowsTheShardsHeldAgainstTheCost) {
    Engine::Node* node = Engine::Node::Create("Locked", root);
    auto* panel = node->AddComponent<LockedCharacterDetailsDisplay>();
    panel->_shardDetailsText.Set(Add<Engine::RichText>(node, "Details"));
    panel->_shardProgressBar.Set(Add<Engine::Slider>(node, "Bar"));
    panel->_shardProgressBarText.Set(Add<Engine::RichText>(node, "Count"));
    // The panel divides these by the cost of 10 from the configuration: 3 / 10 = 0.3.
    user->userData()->shards()->AddShards("miller_shard", 3, {});

    panel->Setup(miller, UserDataContent::Permanent);
    panel->Refresh();
    EXPECT_TRUE(panel->_shardDetailsText.Get()->node()->activeSelf());
    EXPECT_EQ(panel->_shardProgressBarText.Get()->text(), "3/10");
    EXPECT_FLOAT_EQ(panel->_shardProgressBar.Get()->value(), 0.3f);

    auto plain = std::make_shared<CharacterData>();
    plain->name = "Characters/Plain.asset";
    // With this reward type the character has no shard to collect, so the same panel has to hide
    // the part it showed a moment ago.
    plain->_shardType = ShardData::RewardType::None;
    // Emptied by hand first; if it is still empty after the refresh, nothing was written for the
    // plain character.
    panel->_shardProgressBarText.Get()->SetText("");
    panel->Setup(plain, UserDataContent::Permanent);
    panel->Refresh();
    EXPECT_FALSE(panel->_shardDetailsText.Get()->node()->activeSelf());
    EXPECT_EQ(panel->_shardProgressBarText.Get()->text(), "");
}

// Which rows a costume's bonuses give (values added up from the 1x start):
// tap power always one row; otherwise payout and speed where either value is
// above 1; none at all shows only the no-bonus text.
TEST_F(CharacterDetailsTest, ACostumesRowsFollowItsBonuses) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<CostumeBonusData>> bonuses;
        std::vector<std::string> rows;
    };
    // For the growing payout, level 1 gives 1 + 0.5 = 1.5 and level 2 adds another 1 for 2.5,
    // hence "x1.5>x2.5". The bonuses with a single perk have no next level, so their rows end
    // after the arrow sign. In the last case payout and speed come from one bonus and tap power
    // from the other.
    const std::vector<Case> cases = {
        {"no bonus", {}, {}},
        {"speed only", {Bonus(BusinessInfluence::All, {UpgradePerk(1, 2.5f, 1, 1)})}, {"x2.5>"}},
        {"payout grows at the next level",
         {Bonus(BusinessInfluence::All, {UpgradePerk(1.5f, 1, 1, 1), UpgradePerk(2, 1, 1, 1)})},
         {"x1.5>x2.5"}},
        {"tap power", {Bonus(BusinessInfluence::TapPower, {UpgradePerk(1, 1, 1, 1.5f)})}, {"x1.5>"}},
        {"three rows in order",
         {Bonus(BusinessInfluence::All, {UpgradePerk(3, 4, 1, 1)}),
          Bonus(BusinessInfluence::TapPower, {UpgradePerk(1, 1, 1, 3)})},
         {"x3>", "x4>", "x3>"}},
    };
    for (const Case& c : cases) {
        auto costumeData = std::make_shared<CostumeData>();
        costumeData->name = "Costumes/Hat.asset";
        costumeData->SetBonuses(c.bonuses);
        auto costume = std::make_shared<Costume>(costumeData);
        // A new panel for each case, so no row of an earlier case can be counted. The old ones
        // stay under root until TearDown.
        UnlockedCostumeDetailsDisplay* panel = CostumePanel();
        panel->Setup(costumeData, costume);
        panel->Refresh();
        EXPECT_EQ(Rows(*panel), c.rows) << c.what;
        // The info part and the no-bonus text exclude each other; exactly one of them is active.
        EXPECT_EQ(panel->infoMainContainer.Get()->activeSelf(), !c.bonuses.empty()) << c.what;
        EXPECT_EQ(panel->noBonusesText.Get()->node()->activeSelf(), c.bonuses.empty()) << c.what;
    }
}

// Rows are reused over refreshes, and an upgrade of the costume refreshes the
// panel with the new level's values; a listener that destroys the panel
// during the upgrade leaves nothing dangling.
TEST_F(CharacterDetailsTest, AnUpgradeRefreshesTheCostumePanelAndReusesItsRows) {
    auto costumeData = std::make_shared<CostumeData>();
    costumeData->name = "Costumes/Hat.asset";
    costumeData->_cardType = "hat";
    // Each perk of 2 adds 1 to the start of 1, so levels 1 to 4 read 2, 3, 4 and 5.
    costumeData->SetBonuses(
        {Bonus(BusinessInfluence::All, {UpgradePerk(2, 1, 1, 1), UpgradePerk(2, 1, 1, 1),
                                        UpgradePerk(2, 1, 1, 1), UpgradePerk(2, 1, 1, 1)})});
    auto costume = std::make_shared<Costume>(costumeData);
    // The rows are keyed by level minus one: 0, 1 and 2 serve the three upgrades below, from
    // levels 1, 2 and 3.
    for (int level = 0; level < 3; ++level)
        player.upgradeCosts[level] = UpgradeCosts(1, 0, 0);
    UnlockedCostumeDetailsDisplay* panel = CostumePanel();
    panel->Setup(costumeData, costume);
    panel->Refresh();
    ASSERT_EQ(Rows(*panel), (std::vector<std::string>{"x2>x3"}));
    // Kept to compare identity later: the row after the upgrade must be this very object with new
    // text, not a new one that looks the same.
    CostumePerkItem* first = panel->perkItems()[0];
    panel->Refresh();
    // The second refresh must not add a row beside the first.
    EXPECT_EQ(panel->bonusesContainer.Get()->childCount(), 1u);

    // Refresh is not called after this, so the new text shows that the panel itself listens to the
    // costume.
    costume->Upgrade(true);
    ASSERT_EQ(panel->perkItems().size(), 1u);
    EXPECT_EQ(panel->perkItems()[0], first);
    EXPECT_EQ(Rows(*panel), (std::vector<std::string>{"x3>x4"}));

    // The listener runs inside the second upgrade and destroys the panel while that upgrade is
    // still being announced. Clearing doomed afterwards keeps the third upgrade from destroying
    // the same node twice.
    Engine::Node* doomed = panel->node();
    const Engine::Subscription drop = costume->onUpgraded.Subscribe([&](IUpgradeable&) {
        if (doomed != nullptr)
            Engine::Node::Destroy(doomed);
        doomed = nullptr;
    });
    costume->Upgrade(true);
    // Lets the destruction finish before the costume announces its next upgrade.
    driver.Step();
    costume->Upgrade(true);  // the destroyed panel no longer listens
    // One start level and three upgrades make 4, so losing the panel did not stop the costume.
    EXPECT_EQ(costume->level(), 4);
}

// The costume bonuses button: hidden for a character of one costume; with two
// it opens the dialog once per double tap, and again after a second.
TEST_F(CharacterDetailsTest, TheCostumeBonusesButtonShowsWithTwoCostumesAndOpensOneDialogPerDoubleTap) {
    Engine::Node* node = Engine::Node::Create("Unlocked", root);
    auto* panel = node->AddComponent<UnlockedCharacterDetailsDisplay>();
    auto* button = Add<Engine::Button>(node, "CostumeBonuses");
    panel->costumeBonusesButton.Set(button);
    panel->viewCostumeBonusesText.Set(Add<Engine::RichText>(button->node(), "Label"));
    // Past the costume season of 2 in the configuration, so the number of costumes decides alone
    // in the first two setups.
    player.seasonIndex = 3;
    auto owned = std::make_shared<Character>(miller);
    // The unlocked panel shows the player's own character, so the miller has to be owned before
    // Setup.
    player.Own(*miller, owned);

    const auto costume = [](const char* name) {
        auto made = std::make_shared<CostumeData>();
        made->name = std::string("Costumes/") + name + ".asset";
        return made;
    };
    miller->SetAllCostumeData({costume("Smock")});
    panel->Setup(miller, UserDataContent::Permanent);
    EXPECT_FALSE(button->node()->activeSelf());

    // Replaces the whole list. The panel is set up again afterwards, as the button is decided from
    // the costumes found then.
    miller->SetAllCostumeData({costume("Smock"), costume("Cap")});
    panel->Setup(miller, UserDataContent::Permanent);
    ASSERT_TRUE(button->node()->activeSelf());
    button->onClick.Invoke();
    // The second press comes in the same frame and has to be swallowed: one request is expected.
    button->onClick.Invoke();
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "CostumeBonusesDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    EXPECT_EQ(screens.requests[0].layer, -1);
    // Moves time just past the one-second pause, after which the next press opens a second dialog.
    driver.Advance(1.1);
    EXPECT_FALSE(panel->tempDisabled());
    button->onClick.Invoke();
    EXPECT_EQ(screens.requests.size(), 2u);

    player.seasonIndex = 1;  // before costumes come
    // Both costumes are still there, so the season alone hides the button now.
    panel->Setup(miller, UserDataContent::Permanent);
    EXPECT_FALSE(button->node()->activeSelf());
}

// Without the player's character the card bar hides and the line is logged.
TEST_F(CharacterDetailsTest, AnUnownedCharacterHidesTheCardBar) {
    Engine::Node* node = Engine::Node::Create("Unlocked", root);
    auto* panel = node->AddComponent<UnlockedCharacterDetailsDisplay>();
    // The player owns nothing here. Setup has to get through without an item to upgrade, and it
    // leaves a plain log line instead of an error.
    panel->Setup(miller, UserDataContent::Permanent);
    EXPECT_EQ(panel->UpgradingItem, nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Log, UnlockedDetailsDisplay::kNoUpgradeableMessage));
}

// The not-enough-cards dialog that points to the event: while the event is
// playable it offers the event (whose start dialog the press opens) or no
// thanks; otherwise a plain OK, and going to the ended event says it is over.
TEST_F(CharacterDetailsTest, TheLegendaryCardDialogOffersTheEventOnlyWhileItIsPlayable) {
    for (bool playable : {true, false}) {
        int starts = 0;
        // The hooks are global. This lambda copies the flag, while the one below refers to the
        // counter of this pass and is therefore replaced in the next pass and cleared after the
        // loop.
        LegendaryCardUpgradeDialog::hooks().eventPlayable = [playable] { return playable; };
        LegendaryCardUpgradeDialog::hooks().requestEventStartDialog = [&] { ++starts; };
        Engine::Node* node = Engine::Node::Create("Legendary", root);
        // Inactive until the button references are set, as with the costume panel.
        node->SetActive(false);
        auto* dialog = node->AddComponent<LegendaryCardUpgradeDialog>();
        for (auto* part : {&dialog->_goToEventButtonNode, &dialog->_okayButtonNode, &dialog->_nopeButtonNode})
            part->Set(Engine::Node::Create("Button", node));
        auto* go = dialog->_goToEventButtonNode.Get()->AddComponent<Engine::Button>();
        dialog->_goToEventButton.Set(go);
        node->SetActive(true);
        // The fake screens are shared by both passes, so a request left from the first would be
        // counted in the second.
        screens.requests.clear();
        dialog->Setup(miller);
        EXPECT_EQ(dialog->_goToEventButtonNode.Get()->activeSelf(), playable);
        EXPECT_EQ(dialog->_nopeButtonNode.Get()->activeSelf(), playable);
        EXPECT_EQ(dialog->_okayButtonNode.Get()->activeSelf(), !playable);
        // Pressed in both passes, although its node is hidden in the second. That covers a press
        // when the event is already over: the dialog still closes, and a message is shown in place
        // of the event's start dialog.
        go->onClick.Invoke();
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(starts, playable ? 1 : 0);
        if (!playable) {
            ASSERT_EQ(screens.requests.size(), 1u);
            EXPECT_EQ(screens.requests[0].lookupKey, "BasicDialog");
        } else {
            EXPECT_TRUE(screens.requests.empty());
        }
        driver.Step();
    }
    // The start hook still refers to a counter that no longer exists, so it must not stay
    // installed.
    LegendaryCardUpgradeDialog::hooks() = {};
}

}  // namespace

}  // namespace character_details_test
