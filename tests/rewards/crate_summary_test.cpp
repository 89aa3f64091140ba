/*
 * Builds the crate summary dialog from a JSON document and checks how it lays out the cards moved
 * into it. MoveCardToSummaryScreen puts a card in a new cell made from the cell template, and
 * CenterLastCards then moves the cells of an incomplete last row to a second container. The tests
 * read the result from the node tree, stepping the frame driver so that destroyed nodes are gone
 * before they count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/crates/dialogs/SummaryScreenCrateDialog.h"

namespace crate_summary_test {

namespace {

using Features::Crates::Dialog::CellSummaryScreen;
using Features::Crates::Dialog::SummaryScreenCrateDialog;

// A "$node" value refers to the node with that id elsewhere in the document. The Place node
// measures 200 x 200, the room a card is fitted into, and Bare has no CellSummaryScreen, for the
// test of a wrong template.
constexpr const char* kSummary = R"({
    "name": "Summary", "components": [{"$type": "SummaryScreenCrateDialog", "fields": {
        "_summaryContainer": {"$node": "summary"}, "_summaryCardsContainer": {"$node": "cards"},
        "_summaryCardsContainerToCenterNotFullRows": {"$node": "centred"}, "_cellBlueprint": {"$node": "cell"}}}],
    "children": [
        {"name": "Summary", "id": "summary"},
        {"name": "Cards", "id": "cards", "components": [{"$type": "RectTransform"}]},
        {"name": "Centred", "id": "centred", "active": false},
        {"name": "Cell", "id": "cell", "active": false,
         "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 300}}},
                        {"$type": "CellSummaryScreen", "fields": {
             "_cardContainer": {"$node": "place"}, "_cardQuantityContainer": {"$node": "count"}}}],
         "children": [
            {"name": "Place", "id": "place", "components": [{"$type": "RectTransform",
                "fields": {"sizeDelta": {"x": 200, "y": 200}}}]},
            {"name": "Count", "id": "count"}]},
        {"name": "Bare", "id": "bare", "active": false}]})";

// Members are destroyed after the destructor body, so the driver is still there for the step that
// follows destroying the canvas.
class SummaryTest : public ::testing::Test {
protected:
    // The types have to be registered before the document is instantiated, because its components
    // are found by their type names.
    SummaryTest() {
        Engine::RegisterDocumentTypes();
        SummaryScreenCrateDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kSummary), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        summary = root->GetComponent<SummaryScreenCrateDialog>();
        driver.Step();
    }
    ~SummaryTest() override {
        Engine::Node::Destroy(canvas);
        driver.Step();
    }

    // A card of the given name and size, moved into a new cell.
    void AddCard(const std::string& name) {
        Engine::Node* card = Engine::Node::Create(name, canvas);
        card->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 150});
        summary->MoveCardToSummaryScreen(card, quantity, true);
    }

    // The names of the cards in each row container, in child order.
    static std::vector<std::string> CardsIn(const Engine::Node* container) {
        std::vector<std::string> names;
        // Each cell holds its card as the first child of its card container, so the names are read
        // through the cell and not from the row's direct children.
        for (const Engine::Node* cell : container->children())
            names.push_back(cell->GetComponent<CellSummaryScreen>()->cardContainer()->GetChild(0)->name());
        return names;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Node* canvas = nullptr;
    Engine::Node* quantity = nullptr;
    SummaryScreenCrateDialog* summary = nullptr;
};

// An incomplete last row moves to the centred row, its last card first.
TEST_F(SummaryTest, TheCardsOfAnIncompleteLastRowMoveToTheCentredRowLastFirst) {
    struct Case {
        int cards;
        std::vector<std::string> centred;
    };
    // A row holds three cards. 3 and 6 leave nothing over, 7 leaves one and 8 leaves two. With 2
    // cards there is no full row above, so they stay where they are.
    const Case cases[] = {
        {2, {}}, {3, {}}, {6, {}}, {7, {"c7"}}, {8, {"c8", "c7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        Engine::Node* cards = summary->_summaryCardsContainer.Get();
        Engine::Node* centred = summary->_summaryCardsContainerToCenterNotFullRows.Get();
        for (Engine::Node* old : cards->children())
            Engine::Node::Destroy(old);
        for (Engine::Node* old : centred->children())
            Engine::Node::Destroy(old);
        centred->SetActive(false);
        // The step comes before new cards are added, so the child counts below see only this
        // case's cells.
        driver.Step();
        for (int i = 1; i <= c.cards; ++i)
            AddCard("c" + std::to_string(i));
        summary->CenterLastCards(c.cards);
        EXPECT_EQ(CardsIn(centred), c.centred);
        // Cells are moved, not copied: of 8 cards, 6 stay and 2 are centred.
        EXPECT_EQ(cards->childCount(), size_t(c.cards) - c.centred.size());
        EXPECT_EQ(centred->activeSelf(), !c.centred.empty());
    }
}

TEST_F(SummaryTest, ACardFitsItsCellKeepingItsProportions) {
    AddCard("card");
    const CellSummaryScreen* cell = summary->lastCell();
    ASSERT_NE(cell, nullptr);
    const Engine::Node* card = cell->cardContainer()->GetChild(0);
    const Engine::Vector2 size = Engine::RectTransform::Of(card)->sizeDelta();
    // 100 x 150 into 200 x 200: as tall as the place, two thirds as wide.
    EXPECT_FLOAT_EQ(size.y, 200);
    // The scales that would fill the place are 200 / 100 = 2 and 200 / 150 = 1.333. The smaller
    // applies to both sides, giving a width of 133.33.
    EXPECT_NEAR(size.x, 133.33f, 0.01f);
}

TEST_F(SummaryTest, ACellTemplateWithoutItsComponentIsAnError) {
    summary->_cellBlueprint = Engine::NodeReference(summary->node()->FindChild("Bare"));
    Engine::Node* card = Engine::Node::Create("card", canvas);
    // The throw must not leave a half-made cell behind, so the container is counted after a step.
    EXPECT_THROW(summary->MoveCardToSummaryScreen(card, nullptr, false), std::logic_error);
    driver.Step();
    EXPECT_EQ(summary->_summaryCardsContainer.Get()->childCount(), 0u);
}

}  // namespace

}  // namespace crate_summary_test
