// The paged costume selector over a baker with five costumes, three cards a
// page: which costumes each page shows with and without partial pages, the
// hidden cards, the equipped badge, the page buttons, a character of one
// costume that may not show it, and a press reported with its costume.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardViewTypes.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/PagedCostumeSelector.h"
#include "core/ui/Paginator.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace paged_costume_selector_test {

namespace {

using namespace Features::Screens::CharacterScreen;

// Builds a paged costume selector by hand over one baker with five costumes and checks what its
// cards and page buttons show. SetUp creates the records and installs the services, card ports and
// costume sources; Selector then wires a fresh selector under the shared root, so one test can
// build several. A test must set the lock, the worn costume and the costume list before it calls
// Setup on the selector. From there it drives the selector through button clicks and card presses,
// and reads the result back with Shown or from the cards themselves.
class PagedCostumeSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        RegisterScreenTypes();
        RegisterCardViewTypes();
        RegisterCharacterScreenTypes();
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        // Costume numbers start at 1 but the vector starts at 0, so costumes[2] is "Costume3".
        for (int i = 1; i <= 5; ++i) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = "Costumes/Costume" + std::to_string(i) + ".asset";
            costume->_dataName = "Costume" + std::to_string(i);
            costumes.push_back(costume);
            data.AddCostume(costume);
        }
        baker->SetAllCostumeData(costumes);
        data.AddCharacter(baker);
        InstallCharacterServices();
        // One fake player stands behind all five ports.
        CardPorts::Install({&player, &player, &player, &player, &player});
        CostumeSources sources;
        // The lambda reads the locked member on each call, so a test can choose its locked costume
        // after SetUp. While the member is null no costume's address equals it, and all five count
        // as unlocked.
        sources.isUnlocked = [this](const CostumeData& costume) { return &costume != locked; };
        CostumeSources::Install(std::move(sources));
        root = Engine::Node::Create("Root");
    }
    void TearDown() override {
        // The nodes go first, with a frame stepped to finish their destruction, while the sources
        // they may still ask are installed. The sources are emptied afterwards because the unlock
        // lambda holds this fixture's address.
        Engine::Node::Destroy(root);
        driver.Step();
        CostumeSources::Install({});
        CardPorts::Install({});
        ClearCharacterServices();
    }

    PagedCostumeSelector* Selector(bool partialPages, bool allowSingle = true) {
        Engine::Node* node = Engine::Node::Create("Selector", root);
        // The node stays inactive until both flags and all references are set, so the selector
        // first becomes active fully wired.
        node->SetActive(false);
        auto* selector = node->AddComponent<PagedCostumeSelector>();
        selector->_allowPartialPages = partialPages;
        selector->_allowSingleCostume = allowSingle;
        selector->_costumeCardContainer.Set(Engine::Node::Create("Cards", node));
        // The blueprint is a child of the selector's node, beside the card container and not
        // inside it, so it is not itself one of the page's cards.
        Engine::Node* templ = Engine::Node::Create("CardTemplate", node);
        auto* card = templ->AddComponent<CostumeCardDisplay>();
        card->_nameText.Set(Engine::Node::Create("Name", templ)->AddComponent<Engine::RichText>());
        card->_lockedCover.Set(Engine::Node::Create("Locked", templ));
        card->_equippedCover.Set(Engine::Node::Create("Equipped", templ));
        card->_cardButton.Set(Engine::Node::Create("Button", templ)->AddComponent<Engine::Button>());
        selector->_costumeCardBlueprint.Set(templ);
        selector->_nextPageButton.Set(Engine::Node::Create("Next", node)->AddComponent<Engine::Button>());
        selector->_previousPageButton.Set(
            Engine::Node::Create("Previous", node)->AddComponent<Engine::Button>());
        node->SetActive(true);
        return selector;
    }

    // The shown cards' costumes by number, "-" for a hidden card.
    std::vector<std::string> Shown(const PagedCostumeSelector& selector) {
        // A hidden card keeps its place as "-", so the result has one entry per card and its index
        // is the card's position on the page. The active check comes first, and the costume is
        // tested for null before its name is read.
        std::vector<std::string> shown;
        for (CostumeCardDisplay* card : selector.cards())
            shown.push_back(card->node()->activeSelf() && card->costumeData() ? card->costumeData()->_dataName
                                                                              : "-");
        return shown;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::vector<std::shared_ptr<CostumeData>> costumes;
    // Compared by address only; the costumes vector keeps the record alive.
    const CostumeData* locked = nullptr;
    Engine::Node* root = nullptr;
};

// Five costumes, three a page: with partial pages the second page holds 4 and
// 5 and hides the third card; without (the default) the last page ends full.
TEST_F(PagedCostumeSelectorTest, TheSecondPageFollowsThePageBoundaries) {
    struct Case {
        bool partial;
        std::vector<std::string> second;
    };
    // With partial pages the second page starts at index 3 and has two costumes for three cards.
    // Without them it starts at 5 - 3 = 2, so Costume3 appears on both pages.
    for (const Case& c :
         {Case{true, {"Costume4", "Costume5", "-"}}, Case{false, {"Costume3", "Costume4", "Costume5"}}}) {
        PagedCostumeSelector* selector = Selector(c.partial);
        selector->Setup(baker, true, true);
        // Fatal on purpose: the lines below index the cards, which would be out of range if fewer
        // were made.
        ASSERT_EQ(selector->cards().size(), 3u);
        EXPECT_EQ(selector->cards()[0]->node()->name(), "CostumeCard_PagedElement0");
        EXPECT_EQ(selector->costumeCount(), 5);
        EXPECT_EQ(Shown(*selector), (std::vector<std::string>{"Costume1", "Costume2", "Costume3"}));
        EXPECT_FALSE(selector->_previousPageButton.Get()->interactable());
        EXPECT_TRUE(selector->_nextPageButton.Get()->interactable());
        selector->_nextPageButton.Get()->onClick.Invoke();
        EXPECT_EQ(Shown(*selector), c.second) << c.partial;
        EXPECT_TRUE(selector->_previousPageButton.Get()->interactable());
        EXPECT_FALSE(selector->_nextPageButton.Get()->interactable());
        // From the full last page, which starts at index 2, a step back of three would give -1;
        // the first page must still start at Costume1.
        selector->_previousPageButton.Get()->onClick.Invoke();
        EXPECT_EQ(Shown(*selector), (std::vector<std::string>{"Costume1", "Costume2", "Costume3"}));
    }
}

// The worn costume's card carries the equipped badge; a locked costume shows
// a locked card; a press on an unlocked card is reported with its costume.
TEST_F(PagedCostumeSelectorTest, TheWornCostumeIsEquippedALockedOneLockedAndAPressIsReported) {
    // Both the lock and the worn costume are in place before Setup, so the cards are expected to
    // show them from the start. They concern the third and the second card of the first page.
    locked = costumes[2].get();
    baker->EquipCostume(costumes[1]);
    PagedCostumeSelector* selector = Selector(false);
    selector->Setup(baker, true, true);
    ASSERT_EQ(selector->cards().size(), 3u);
    EXPECT_FALSE(selector->cards()[0]->_equippedCover.Get()->activeSelf());
    EXPECT_TRUE(selector->cards()[1]->_equippedCover.Get()->activeSelf());
    EXPECT_TRUE(selector->cards()[2]->isLocked());
    EXPECT_EQ(selector->FindCard(*costumes[1]), selector->cards()[1]);
    std::vector<std::shared_ptr<CostumeData>> pressed;
    const Engine::Subscription told =
        selector->onCardPressed.Subscribe([&](CostumeCardDisplay&, std::shared_ptr<CostumeData> costume) {
            pressed.push_back(std::move(costume));
        });
    selector->cards()[0]->HandleCardPressed();
    // Pressing the locked card must add nothing, which is why one entry is expected after two
    // presses.
    selector->cards()[2]->HandleCardPressed();
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], costumes[0]);
    // Takes the badge off the cards; whether the baker's record changes is not checked here.
    selector->UnequipAll();
    EXPECT_FALSE(selector->cards()[1]->_equippedCover.Get()->activeSelf());
}

// A character of one costume that may not show it shows no card.
TEST_F(PagedCostumeSelectorTest, ASingleCostumeThatMayNotShowHidesEveryCard) {
    // Replaces the list of five, so the selector has fewer costumes than cards. The full last page
    // would start at 1 - 3 = -2, yet the allowed case must still show Costume1 on the first card
    // and hide the other two.
    baker->SetAllCostumeData({costumes[0]});
    for (bool allow : {true, false}) {
        PagedCostumeSelector* selector = Selector(false, allow);
        selector->Setup(baker, true, true);
        EXPECT_EQ(Shown(*selector), allow ? (std::vector<std::string>{"Costume1", "-", "-"})
                                          : (std::vector<std::string>{"-", "-", "-"}))
            << allow;
    }
}

}  // namespace

}  // namespace paged_costume_selector_test
