#pragma once
// SummaryScreenCrateDialog: lays a crate's turned cards out as a summary, in
// cells of three a row, an incomplete last row centred (its cards move to a
// row of their own, last card first). CellSummaryScreen is one cell: the
// card's place and the quantity's place.
//
// Threading: main thread.

#include "engine/Documents.h"

namespace Features::Crates::Dialog {

class CellSummaryScreen : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference _cardContainer, _cardQuantityContainer;

    Engine::Node* cardContainer() const { return _cardContainer.Get(); }
    Engine::Node* cardQuantityContainer() const { return _cardQuantityContainer.Get(); }

    static void RegisterType();

protected:
    void Awake() override;
};

class SummaryScreenCrateDialog : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference _summaryContainer, _summaryCardsContainer,
        _summaryCardsContainerToCenterNotFullRows;
    // The cell to copy; it carries a CellSummaryScreen.
    Engine::NodeReference _cellBlueprint;

    void ToggleSummaryScreen(bool on);
    // Moves the card into a new cell (and a copy of its quantity when asked).
    // A cell template without a CellSummaryScreen is an error (thrown).
    void MoveCardToSummaryScreen(Engine::Node* card, const Engine::Node* quantity, bool cloneQuantity);
    // Sizes the node to the largest rectangle of its own proportions inside its parent.
    static void FitIntoContainer(Engine::Node* node);
    // Moves the cards of an incomplete last row to the centred row.
    void CenterLastCards(int32_t totalCards);

    CellSummaryScreen* lastCell() const { return _cell.Get(); }

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Ref<CellSummaryScreen> _cell;
};

}  // namespace Features::Crates::Dialog
