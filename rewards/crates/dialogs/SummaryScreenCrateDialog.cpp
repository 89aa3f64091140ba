/*
 * Builds the summary grid of a crate's cards. For each card MoveCardToSummaryScreen clones a cell
 * from the blueprint, moves the card itself into it and fits it to the space there, and can add a
 * copy of the quantity label. CenterLastCards comes after the cards are in, as it takes the
 * children of an incomplete last row of three out of the grid and into a separate container.
 * ToggleSummaryScreen switches the summary and its grid, but not that separate container.
 */
#include "rewards/crates/dialogs/SummaryScreenCrateDialog.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/nodes/NullChecker.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace Features::Crates::Dialog {

using Utilities::Extensions::NullChecker;

void CellSummaryScreen::Awake() {
    NullChecker::CheckForNull(this, _cardContainer.Get(), node()->name());
    NullChecker::CheckForNull(this, _cardQuantityContainer.Get(), node()->name());
}

void SummaryScreenCrateDialog::Awake() {
    NullChecker::CheckForNull(this, _summaryContainer.Get(), node()->name());
    NullChecker::CheckForNull(this, _summaryCardsContainer.Get(), node()->name());
    NullChecker::CheckForNull(this, _summaryCardsContainerToCenterNotFullRows.Get(), node()->name());
    NullChecker::CheckForNull(this, _cellBlueprint.Get(), node()->name());
}

void SummaryScreenCrateDialog::ToggleSummaryScreen(bool on) {
    if (Engine::Node* summary = _summaryContainer.Get())
        summary->SetActive(on);
    if (Engine::Node* cards = _summaryCardsContainer.Get())
        cards->SetActive(on);
}

// Scales the node to the largest size that fits its parent with its proportions kept. A 200 by 300
// card in a 100 by 120 space has ratios 0.5 and 0.4; the smaller wins, giving 80 by 120.
void SummaryScreenCrateDialog::FitIntoContainer(Engine::Node* node) {
    Engine::RectTransform* rect = node != nullptr ? Engine::RectTransform::Of(node) : nullptr;
    const Engine::RectTransform* parent = rect != nullptr ? rect->parentRect() : nullptr;
    if (rect == nullptr || parent == nullptr)
        return;
    const Engine::Vector2 own = rect->size();
    const Engine::Vector2 room = parent->size();
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones, before the divisions below.
    if (!(own.x > 0 && own.y > 0 && room.x > 0 && room.y > 0))
        return;
    const float scale = std::fmin(room.x / own.x, room.y / own.y);
    // Both anchors go to the parent's centre first, because the size delta that follows is written
    // as a full size, not as a difference from the parent's.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({own.x * scale, own.y * scale});
}

void SummaryScreenCrateDialog::MoveCardToSummaryScreen(Engine::Node* card, const Engine::Node* quantity,
                                                       bool cloneQuantity) {
    if (card == nullptr)
        return;
    const Engine::Node* original = _cellBlueprint.Get();
    Engine::Node* cards = _summaryCardsContainer.Get();
    if (original == nullptr || cards == nullptr)
        return;
    Engine::Node* copy = Engine::Documents::InstantiateClone(*original, cards);
    CellSummaryScreen* cell = copy != nullptr ? copy->GetComponent<CellSummaryScreen>() : nullptr;
    if (cell == nullptr) {
        // The clone is already in the grid at this point, so it is destroyed before the throw;
        // otherwise an empty cell would remain among the cards.
        if (copy != nullptr)
            Engine::Node::Destroy(copy);
        throw std::logic_error("The cell blueprint " + original->name() +
                               " has no CellSummaryScreen component");
    }
    copy->SetActive(true);
    // Holds just the latest cell; the next card's cell replaces it.
    _cell = Engine::Ref<CellSummaryScreen>(cell);
    if (Engine::Node* place = cell->cardContainer()) {
        // The parent has to change before the fit, which measures the card's current parent. Scale
        // and position are reset afterwards, so nothing from the card's former place shifts or
        // enlarges it in the cell.
        card->SetParent(place);
        FitIntoContainer(card);
        if (Engine::Transform* transform = Engine::GetTransform(card)) {
            transform->localScale = {1, 1, 1};
            transform->localPosition = {0, 0, 0};
        }
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(card))
            rect->SetAnchoredPosition({0, 0});
    }
    // Unlike the card, the label is copied, so the original stays where it was.
    if (cloneQuantity && quantity != nullptr)
        if (Engine::Node* place = cell->cardQuantityContainer())
            if (Engine::Node* made = Engine::Documents::InstantiateClone(*quantity, place))
                if (Engine::Transform* transform = Engine::GetTransform(made))
                    transform->localScale = {1, 1, 1};
}

// Seven cards leave one over (7 % 3) and eight leave two, and those move to the centring
// container. Full rows, and totals of three or fewer, stay as they are.
void SummaryScreenCrateDialog::CenterLastCards(int32_t totalCards) {
    if (totalCards <= 3 || totalCards % 3 == 0)
        return;
    Engine::Node* cards = _summaryCardsContainer.Get();
    Engine::Node* centred = _summaryCardsContainerToCenterNotFullRows.Get();
    if (cards == nullptr || centred == nullptr)
        return;
    const int32_t left = totalCards % 3;
    // The last child first, so the left-over cards end in reverse order.
    for (int32_t i = 0; i < left && cards->childCount() > 0; ++i)
        cards->GetChild(cards->childCount() - 1)->SetParent(centred);
    centred->SetActive(true);
}

void CellSummaryScreen::RegisterType() {
    // The static's initialiser runs on the first call only, so calling this again registers
    // nothing twice.
    static const bool once = [] {
        using Engine::Fields;
        using C = CellSummaryScreen;
        Fields::Register<C, Engine::SerializableComponent>(
            "CellSummaryScreen", {Fields::Field("_cardContainer", &C::_cardContainer),
                                  Fields::Field("_cardQuantityContainer", &C::_cardQuantityContainer)});
        return true;
    }();
    (void)once;
}

void SummaryScreenCrateDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using S = SummaryScreenCrateDialog;
        // The cell type has no call of its own in RegisterCrateDialogTypes, so it is registered
        // from here, ahead of the dialog whose blueprint cells need it.
        CellSummaryScreen::RegisterType();
        Fields::Register<S, Engine::SerializableComponent>(
            "SummaryScreenCrateDialog", {Fields::Field("_summaryContainer", &S::_summaryContainer),
                                         Fields::Field("_summaryCardsContainer", &S::_summaryCardsContainer),
                                         Fields::Field("_summaryCardsContainerToCenterNotFullRows",
                                                       &S::_summaryCardsContainerToCenterNotFullRows),
                                         Fields::Field("_cellBlueprint", &S::_cellBlueprint)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Crates::Dialog
