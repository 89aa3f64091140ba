// The perk rows and the costume bonuses dialog over a small player and a
// baker with three costumes: which rows a character and a costume bonus
// show, when the next value and its arrow show, the order of the costumes
// (unlocked first, never the default one) and the level a locked costume is
// shown at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardViewTypes.h"
#include "characters/cards/TradeAndStoreCards.h"
#include "characters/screens/CardRewardDialog.h"
#include "characters/screens/CharacterInfoDialog.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/CostumeBonusesDialog.h"
#include "characters/screens/SeasonUnlockDisplay.h"
#include "characters/screens/UpgradePerkItem.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace costume_bonuses_dialog_test {

namespace {

using namespace Features::Screens::CharacterScreen;

// A row template as a blueprint gives it: icon, current value, arrow, next value.
template <class Row>
Engine::Node* RowTemplate(Engine::Node* parent) {
    // Builds the row as a child of the given parent with its component fields wired by hand. The
    // node is created active and hidden only at the end, once every part is in place.
    Engine::Node* node = Engine::Node::Create("PerkRow", parent);
    auto* row = node->AddComponent<Row>();
    row->_leftIcon.Set(Engine::Node::Create("Icon", node)->AddComponent<Engine::Image>());
    row->_currentValue.Set(Engine::Node::Create("Current", node)->AddComponent<Engine::RichText>());
    row->_arrow.Set(Engine::Node::Create("Arrow", node));
    row->_nextValue.Set(Engine::Node::Create("Next", node)->AddComponent<Engine::RichText>());
    // The condition is decided at compile time, so a row type that has no bonusIcon still compiles
    // here.
    if constexpr (std::is_same_v<Row, UpgradePerkItemWithBusinessIcon>)
        row->bonusIcon.Set(Engine::Node::Create("Bonus", node)->AddComponent<Engine::Image>());
    // Rows counts active children only. A hidden template is never counted as a row, and a copy of
    // it counts only once the code under test has activated it.
    node->SetActive(false);
    return node;
}

// Collects the visible rows among the direct children, in child order. The lookup also finds
// UpgradePerkItemWithBusinessIcon rows, since they come back as UpgradePerkItem. The pointers are
// borrowed and go stale once their nodes are destroyed.
std::vector<UpgradePerkItem*> Rows(Engine::Node* container) {
    std::vector<UpgradePerkItem*> rows;
    for (Engine::Node* child : container->children())
        if (auto* row = child->GetComponent<UpgradePerkItem>(); row != nullptr && child->activeSelf())
            rows.push_back(row);
    return rows;
}

// Shared setting of all the tests: one baker with four costumes, a fake player who owns nothing
// until a test says so, and a root node under which the tests build their trees.
class CostumeBonusesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        // The lambda reads the fixture's user on each call and so depends on the fixture being
        // alive. TearDown replaces the source with null for that reason.
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        baker->_cardType = "baker_cards";
        baker->_rarity = ItemRarity::Common;
        // Levels 1 to 3: payout x1, x2, x1.5 (so x1, x2, x3 in all).
        baker->_upgradeBonuses = {UpgradePerk(1, 1, 1, 1), UpgradePerk(2, 1, 1, 1),
                                  UpgradePerk(1.5f, 1, 1, 1)};
        // The tests pick costumes by index, so this order matters: Apron is 0, Hat 1, Boots 2 and
        // Scarf 3. Apron is the one the dialog test expects to be left out as the default.
        for (const char* name : {"Apron", "Hat", "Boots", "Scarf"}) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = std::string("Costumes/") + name + ".asset";
            costume->_dataName = name;
            costume->_cardType = std::string(name) + "_cards";
            costume->_displayName = Moorfield::Services::Localization::LocalizableString(std::string(name));
            auto bonus = std::make_shared<CostumeBonusData>();
            bonus->businessInfluence = BusinessInfluence::All;
            // Two levels, so that an owned costume can stand at level 2. Only payout is improved,
            // which gives each costume exactly one row.
            bonus->_perksPerLevel = {UpgradePerk(2, 1, 1, 1), UpgradePerk(2, 1, 1, 1)};
            costume->SetBonuses({bonus});
            costumes.push_back(costume);
            data.AddCostume(costume);
        }
        baker->SetAllCostumeData(costumes);
        data.AddCharacter(baker);
        InstallCharacterServices();
        // The one fake player serves all five ports, passed by address. They must be cleared
        // before the fixture goes away.
        CardPorts::Install({&player, &player, &player, &player, &player});
        CostumeSources sources;
        // Asks the fake player at call time, so a costume a test hands over after SetUp still
        // counts as unlocked.
        sources.isUnlocked = [this](const CostumeData& costume) {
            return player.IsUnlocked(UpgradeableType::Costume, costume);
        };
        CostumeSources::Install(std::move(sources));
        root = Engine::Node::Create("Root");
    }
    // Undoes SetUp while the fixture's members still exist. The tree goes first, and the frame
    // step lets its destruction finish while the sources, ports and services are still installed.
    void TearDown() override {
        Engine::Node::Destroy(root);
        driver.Step();
        // Empty sources drop the lambda that captured this fixture.
        CostumeSources::Install({});
        CardPorts::Install({});
        ClearCharacterServices();
        UserData::SetCurrentSource(nullptr);
    }
    // Gives the player the baker at the given level. The level is set before the player receives
    // the character, and the returned pointer shares ownership, so a test can pass the same
    // character on.
    std::shared_ptr<Character> Own(int32_t level) {
        auto character = std::make_shared<Character>(baker);
        character->SetLevel(level);
        player.Own(*baker, character);
        return character;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::vector<std::shared_ptr<CostumeData>> costumes;
    // Not owned through this pointer: SetUp creates the node and TearDown destroys it with
    // everything a test put under it.
    Engine::Node* root = nullptr;
};

// A character's payout row: the next value and its arrow only while the next
// level improves it and the row is not told to show the current value only.
TEST_F(CostumeBonusesTest, ACharactersRowShowsTheNextValueOnlyWhileTheNextLevelImprovesIt) {
    struct Case {
        int32_t level;
        bool currentOnly;
        std::string current;
        // Expected visibility of both the arrow and the next value, which must show or hide
        // together.
        bool arrow;
        std::string next;
    };
    // At level 2 the payout is 1 * 2 = 2 and the next level makes it 2 * 1.5 = 3. The third case
    // has that same improvement ahead but asks for the current value only; level 3 has no further
    // level to show.
    for (const Case& c : {Case{1, false, "x1", true, "x2"}, Case{2, false, "x2", true, "x3"},
                          Case{2, true, "x2", false, ""}, Case{3, false, "x3", false, ""}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.currentOnly ? " current only" : ""));
        auto character = Own(c.level);
        // Each case gets its own template and container, so rows made for an earlier case can't
        // mix with this one's.
        Engine::Node* templ = RowTemplate<UpgradePerkItem>(root);
        Engine::Node* container = Engine::Node::Create("Rows", root);
        const auto rows = UpgradePerkItem::TryToCreateAllAvailableCharacterPerks(*character, *templ,
                                                                                 *container, c.currentOnly);
        // An assertion that ends the test, because the checks below read rows[0].
        ASSERT_EQ(rows.size(), 1u) << "payout is the baker's only perk";
        EXPECT_EQ(rows[0]->_currentValue->text(), c.current);
        EXPECT_EQ(rows[0]->_arrow->activeSelf(), c.arrow);
        EXPECT_EQ(rows[0]->_nextValue->node()->activeSelf(), c.arrow);
        // A hidden next value must be empty as well, not just out of sight.
        EXPECT_EQ(rows[0]->_nextValue->text(), c.next);
        EXPECT_FALSE(templ->activeSelf()) << "the template stays hidden";
    }
}

// A character's row of a perk it cannot show is refused.
TEST_F(CostumeBonusesTest, ACharacterRowOfARewardIsRefused) {
    auto character = Own(1);
    // Setup is called on the template's own component; no copy is needed, as the call is expected
    // to throw.
    auto* row = RowTemplate<UpgradePerkItem>(root)->GetComponent<UpgradePerkItem>();
    EXPECT_THROW(row->Setup(*character, UpgradePerkType::Reward, false), Engine::NotImplementedException);
}

// A costume bonus's rows: one per perk type it improves; a tap-power row
// hides its own icon (the bonus icon says it); a template without the row
// component is logged, destroyed and stops the rows.
TEST_F(CostumeBonusesTest, ACostumeBonusMakesARowPerTypeAndATemplateWithoutItsComponentStops) {
    CostumeBonusData tapping;
    tapping.businessInfluence = BusinessInfluence::TapPower;
    // Only tap power is above 1, so the single row expected below can come from nothing else.
    tapping._perksPerLevel = {UpgradePerk(1, 1, 1, 2)};
    Engine::Node* templ = RowTemplate<UpgradePerkItemWithBusinessIcon>(root);
    Engine::Node* container = Engine::Node::Create("Rows", root);
    ASSERT_TRUE(
        CostumeBonusPreviewer::TryCreatePerkItemForCostumeBonusData(tapping, 1, *templ, *container, false));
    auto rows = Rows(container);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->_leftIcon->node()->activeSelf());

    // This template carries the plain row component instead of the one with the bonus icon, so the
    // same bonus that succeeded above must now return false.
    Engine::Node* plain = RowTemplate<UpgradePerkItem>(root);
    Engine::Node* other = Engine::Node::Create("Other", root);
    EXPECT_FALSE(
        CostumeBonusPreviewer::TryCreatePerkItemForCostumeBonusData(tapping, 1, *plain, *other, false));
    // The rejected copy is gone from the container only after a frame has run, so the step comes
    // before the check for no children.
    driver.Step();
    EXPECT_TRUE(other->children().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error,
                              "will be destroyed as result of PerkItemUpgradePerkItemWithBusinessIcon"));
}

// The dialog: the baker's own row, then the costumes other than the default
// one, unlocked before locked in list order; an owned costume at its level,
// a locked one at level 1.
TEST_F(CostumeBonusesTest, TheDialogListsUnlockedCostumesFirstAndNeverTheDefault) {
    // Level 2 is what makes the baker's own row read x2 further down.
    Own(2);
    // Boots stands third in the costume list. Owning it must move it ahead of Hat, and its level
    // of 2 tells it apart from the locked costumes shown at level 1.
    auto boots = std::make_shared<Costume>(costumes[2]);
    boots->SetLevel(2);
    player.Own(*costumes[2], boots);
    // Apron is owned too, so its absence from the list can't be put down to its being locked.
    player.Own(*costumes[0], std::make_shared<Costume>(costumes[0]));

    Engine::Node* node = Engine::Node::Create("CostumeBonusesDialog", root);
    // The dialog stays inactive while its fields are wired and is activated once all are set, so
    // whatever runs on activation finds them filled.
    node->SetActive(false);
    auto* dialog = node->AddComponent<CostumeBonusesDialog>();
    Engine::Node* perks = Engine::Node::Create("Perks", node);
    dialog->perksContainer.Set(perks);
    dialog->perkBlueprint.Set(RowTemplate<UpgradePerkItem>(node));
    Engine::Node* previewer = Engine::Node::Create("Previewer", node);
    auto* preview = previewer->AddComponent<CostumeBonusPreviewer>();
    preview->costumeName.Set(Engine::Node::Create("Name", previewer)->AddComponent<Engine::RichText>());
    Engine::Node* previewRows = Engine::Node::Create("Rows", previewer);
    preview->perksContainer.Set(previewRows);
    preview->perkBlueprint.Set(RowTemplate<UpgradePerkItemWithBusinessIcon>(previewer));
    // The previewer is itself a template with a row template inside it. It sits beside the costume
    // list, not in it, so the loop over the list below doesn't meet it.
    dialog->costumeBonusPreviewerBlueprint.Set(previewer);
    Engine::Node* list = Engine::Node::Create("Costumes", node);
    dialog->costumeBonusesContainer.Set(list);
    node->SetActive(true);

    // The refused call comes first, so the exact counts below also show that it left no rows
    // behind.
    EXPECT_THROW(dialog->Setup(nullptr), Engine::ArgumentNullException);
    dialog->Setup(baker);
    ASSERT_EQ(Rows(perks).size(), 1u);
    EXPECT_EQ(Rows(perks)[0]->_currentValue->text(), "x2");
    std::vector<std::string> names;
    std::vector<int32_t> levels;
    // Walks every child of the list, hidden ones included, so a stray node without a previewer
    // fails the test.
    for (Engine::Node* child : list->children()) {
        auto* shown = child->GetComponent<CostumeBonusPreviewer>();
        ASSERT_NE(shown, nullptr);
        names.push_back(shown->costumeName->text());
        levels.push_back(shown->shownLevel());
        EXPECT_EQ(Rows(shown->perksContainer.Get()).size(), 1u) << shown->costumeName->text();
    }
    // From Apron, Hat, Boots, Scarf the default drops out, the owned Boots moves to the front, and
    // the locked Hat and Scarf keep their order.
    EXPECT_EQ(names, (std::vector<std::string>{"Boots", "Hat", "Scarf"}));
    EXPECT_EQ(levels, (std::vector<int32_t>{2, 1, 1}));
}

// The character info dialog: the perks of the first level only, one row
// each in the order payout, timer, tap power; a costume's rows follow its
// bonuses, a tap-power bonus always adding its row.
TEST_F(CostumeBonusesTest, TheCharacterInfoShowsTheFirstLevelsPerksInOrder) {
    Engine::Node* node = Engine::Node::Create("CharacterInfoDialog", root);
    node->SetActive(false);
    auto* dialog = node->AddComponent<CharacterInfoDialog>();
    dialog->_titleText.Set(Engine::Node::Create("Title", node)->AddComponent<Engine::RichText>());
    dialog->_rarityText.Set(Engine::Node::Create("Rarity", node)->AddComponent<Engine::RichText>());
    Engine::Node* rows = Engine::Node::Create("Rows", node);
    dialog->_upgradePerkItemContainer.Set(rows);
    dialog->_upgradePerkItemBlueprint.Set(RowTemplate<UpgradePerkItem>(node));
    node->SetActive(true);

    auto tapper = std::make_shared<CharacterData>();
    tapper->_dataName = "Tapper";
    // Two levels with different payouts: had the dialog multiplied them, the row would read x10
    // instead of x2. The second and third factors of 1 must add no row.
    tapper->_upgradeBonuses = {UpgradePerk(2, 1, 1, 3), UpgradePerk(5, 1, 1, 1)};
    dialog->Setup(std::static_pointer_cast<AbstractCharacterData>(tapper));
    EXPECT_EQ(dialog->_titleText->text(), "Tapper");
    std::vector<std::string> shown;
    for (UpgradePerkItem* row : Rows(rows)) {
        shown.push_back(row->_currentValue->text());
        EXPECT_FALSE(row->_arrow->activeSelf()) << "the first level only";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"x2", "x3"})) << "payout, then tap power";

    // The tapper's rows are removed by hand, and the step completes their destruction, so the
    // count for the costume below covers its own rows only.
    for (Engine::Node* child : rows->children())
        Engine::Node::Destroy(child);
    driver.Step();
    auto sash = std::make_shared<CostumeData>();
    sash->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Sash"));
    auto all = std::make_shared<CostumeBonusData>();
    all->businessInfluence = BusinessInfluence::All;
    all->_perksPerLevel = {UpgradePerk(3, 1, 1, 1)};
    auto flat = std::make_shared<CostumeBonusData>();
    flat->businessInfluence = BusinessInfluence::One;
    // Every factor is 1, so this bonus has nothing to show.
    flat->_perksPerLevel = {UpgradePerk(1, 1, 1, 1)};
    auto tap = std::make_shared<CostumeBonusData>();
    tap->businessInfluence = BusinessInfluence::TapPower;
    // The same factors of 1 as the flat bonus, yet this one still gets a row because its influence
    // is tap power.
    tap->_perksPerLevel = {UpgradePerk(1, 1, 1, 1)};
    sash->SetBonuses({all, flat, tap});
    dialog->Setup(sash);
    EXPECT_EQ(dialog->_titleText->text(), "Sash");
    // One row from the payout of 3, none from the flat bonus and one from tap power make 2.
    EXPECT_EQ(Rows(rows).size(), 2u) << "the all-business payout and the tap power; the flat bonus adds none";

    EXPECT_THROW(dialog->Setup(std::shared_ptr<AbstractCharacterData>()), Engine::ArgumentNullException);
}

// The card reward dialog shows the item's card with its quantity; closing it
// cleans the card up before anyone hears of the close, and a listener of the
// close that destroys the dialog leaves nothing dangling.
TEST_F(CostumeBonusesTest, TheCardRewardCleansItsCardUpBeforeItsCloseIsHeard) {
    RegisterCardViewTypes();
    Own(2);
    Engine::Node* node = Engine::Node::Create("CardRewardDialog", root);
    node->SetActive(false);
    auto* dialog = node->AddComponent<CardRewardDialog>();
    Engine::Node* cards = Engine::Node::Create("Cards", node);
    dialog->_cardContainer.Set(cards);
    Engine::Node* templ = Engine::Node::Create("CharacterCard", node);
    auto* templCard = templ->AddComponent<TradeRewardCharacterCardDisplay>();
    templCard->_nameText.Set(Engine::Node::Create("Name", templ)->AddComponent<Engine::RichText>());
    templCard->_quantityText.Set(Engine::Node::Create("Quantity", templ)->AddComponent<Engine::RichText>());
    // Only the character card has a template here, which is enough because the baker is a
    // character.
    dialog->_characterCardBlueprint.Set(templ);
    node->SetActive(true);

    dialog->Initialize(baker, 3);
    ASSERT_EQ(dialog->cards().size(), 1u);
    auto* shown = dynamic_cast<TradeRewardCharacterCardDisplay*>(dialog->cards()[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->_quantityText->text(), "x3");
    // The card shows the name in capitals, while the record holds "The Baker".
    EXPECT_EQ(shown->_nameText->text(), "THE BAKER");
    // The card must hold its data now, or finding it empty during the close would prove nothing.
    EXPECT_NE(shown->abstractCharacterData(), nullptr);

    // This reference follows the card's life without keeping it alive: it must still resolve while
    // the close is heard and read null once the card is destroyed.
    Engine::Ref<TradeRewardCharacterCardDisplay> card(shown);
    // Starts false, so the test also fails if the listener is never called.
    bool cleanedFirst = false;
    auto closing = dialog->onClosed.Subscribe([&](DialogBase* closed) {
        // Both halves matter: the card must still exist at this moment and its data must already
        // be cleared. A card that was already gone would count as a failure.
        cleanedFirst = card.Get() != nullptr && card.Get()->abstractCharacterData() == nullptr;
        // Destroys the dialog from inside its own close event, so Close has to finish with its
        // node already marked for destruction.
        Engine::Node::Destroy(closed->node());
    });
    dialog->Close();
    EXPECT_TRUE(cleanedFirst);
    driver.Step();
    EXPECT_EQ(card.Get(), nullptr);

    // A kind without a card template shows nothing.
    Engine::Node* other = Engine::Node::Create("Other", root);
    // No template is set on this dialog, so a costume reward must be accepted without an error and
    // produce no card.
    auto* empty = other->AddComponent<CardRewardDialog>();
    empty->Initialize(costumes[1], 2);
    EXPECT_TRUE(empty->cards().empty());
}

// The season label: the title when it has a title field, the number as plain digits.
TEST_F(CostumeBonusesTest, TheSeasonLabelShowsTheCharactersUnlockSeason) {
    Engine::Node* node = Engine::Node::Create("Season", root);
    auto* label = node->AddComponent<SeasonUnlockDisplay>();
    // Only the number field is wired at first, so the first Setup has to cope with a missing title
    // field.
    label->_seasonNumberText.Set(Engine::Node::Create("Number", node)->AddComponent<Engine::RichText>());
    baker->_unlockSeason = 12;
    label->Setup("Unlocks in season", *baker);
    EXPECT_EQ(label->_seasonNumberText->text(), "12");
    // With the title field now in place, the second Setup must fill both texts. It takes the
    // season number directly instead of reading it from a character.
    label->_seasonText.Set(Engine::Node::Create("Title", node)->AddComponent<Engine::RichText>());
    label->Setup("Season", 3);
    EXPECT_EQ(label->_seasonText->text(), "Season");
    EXPECT_EQ(label->_seasonNumberText->text(), "3");
    // Hiding the label switches off its whole node, not just the texts.
    label->Show(false);
    EXPECT_FALSE(node->activeSelf());
}

}  // namespace

}  // namespace costume_bonuses_dialog_test
