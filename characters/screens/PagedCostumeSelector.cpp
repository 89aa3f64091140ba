/*
 * Shows one page of a character's costumes at a time on a fixed set of reusable cards. Setup
 * builds the paginator and clones one card per place, and UpdateDisplays then fills those cards
 * from the states CostumeSelectorPages works out for the current page. Turning a page moves the
 * paginator and fills the same cards again, so no node is created or destroyed between two calls
 * of Setup. A press travels from the card through a weak reference to HandleCardPressed and out
 * through onCardPressed. Setup has to run before the other methods have anything to work on.
 */
#include "characters/screens/PagedCostumeSelector.h"

#include <string>
#include <utility>

#include "characters/CostumeSelectorPages.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "core/Debug.h"
#include "core/ui/Paginator.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

// Constructor and destructor are defined here because the header only forward-declares Paginator,
// and a unique_ptr needs the complete type to delete it.
PagedCostumeSelector::PagedCostumeSelector() = default;
PagedCostumeSelector::~PagedCostumeSelector() = default;

// The blueprint node is only a source for clones, so it is switched off and does not appear as an
// extra card.
void PagedCostumeSelector::Awake() {
    if (Engine::Node* templ = _costumeCardBlueprint.Get())
        templ->SetActive(false);
}

int32_t PagedCostumeSelector::costumeCount() const {
    return _costumePaginator ? _costumePaginator->total() : 0;
}

// Can be called again for another character: the old cards are destroyed and the paginator is
// replaced. With initializeCostumes false the paginator starts empty, and a caller can fill it
// through paginator(). With shouldUpdateDisplay false the new cards stay unfilled until
// UpdateDisplays is called.
void PagedCostumeSelector::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                                 bool initializeCostumes, bool shouldUpdateDisplay) {
    _abstractCharacterData = std::move(abstractCharacterData);
    for (CostumeCardDisplay* card : _costumeCards)
        if (card != nullptr)
            Engine::Node::Destroy(card->node());
    _costumeCards.clear();
    // A configured count of 0 or less becomes 1, so the paginator is never given an empty page
    // size.
    const int32_t perPage = _numCardsPerPage > 0 ? _numCardsPerPage : 1;
    _costumePaginator = std::make_unique<Paginator>(perPage, _allowPartialPages);
    if (initializeCostumes && _abstractCharacterData)
        for (const std::shared_ptr<CostumeData>& costume : _abstractCharacterData->allCostumeData())
            if (costume)
                _costumePaginator->Add(costume);
    Engine::Node* container = _costumeCardContainer.Get();
    const Engine::Node* templ = _costumeCardBlueprint.Get();
    // Three cards a page gives nodes ending in 0, 1 and 2. If the container or the template is
    // missing, no card is made and the paginator still works.
    for (int32_t index = 0; index < perPage && container != nullptr && templ != nullptr; ++index) {
        Engine::Node* node = Engine::Documents::Clone(*templ, container);
        auto* card = node != nullptr ? node->GetComponent<CostumeCardDisplay>() : nullptr;
        if (card == nullptr) {
            Debug::LogError("[PagedCostumeSelector] the card template holds no costume card");
            if (node != nullptr)
                Engine::Node::Destroy(node);
            // Each round clones the same template, so further rounds would only repeat the error.
            break;
        }
        node->SetName(std::string(kCardNodeName) + std::to_string(index));
        // The card's callback holds a Ref rather than `this`, so a press that arrives after the
        // selector is gone does nothing.
        const Engine::Ref<PagedCostumeSelector> self(this);
        card->onCostumePressed = [self](CostumeCardDisplay& pressed, std::shared_ptr<CostumeData> costume) {
            if (PagedCostumeSelector* alive = self.Get())
                alive->HandleCardPressed(pressed, std::move(costume));
        };
        _costumeCards.push_back(card);
    }
    _nextClick = DialogParts::OnClick(_nextPageButton, [this] { TurnPage(true); });
    _previousClick = DialogParts::OnClick(_previousPageButton, [this] { TurnPage(false); });
    // Freshly cloned cards have shown nothing yet, so no cleanup is asked for.
    if (shouldUpdateDisplay)
        UpdateDisplays(false);
}

// At the first or last page the paginator refuses the move, and the cards are left untouched.
void PagedCostumeSelector::TurnPage(bool next) {
    if (!_costumePaginator)
        return;
    if (next ? _costumePaginator->TryNextPage() : _costumePaginator->TryPreviousPage())
        UpdateDisplays(true);
}

void PagedCostumeSelector::CleanupDisplays() {
    for (CostumeCardDisplay* card : _costumeCards)
        card->Cleanup();
    if (!_costumePaginator)
        return;
    for (const std::shared_ptr<IPageable>& item : _costumePaginator->GetCurrent())
        if (auto costume = std::dynamic_pointer_cast<CostumeData>(item)) {
            // Releases the hold that UpdateDisplays puts on an unlocked costume. The costume the
            // character currently wears keeps its display loaded.
            costume->preventUnloading = false;
            if (!_abstractCharacterData || _abstractCharacterData->currentCostumeData() != costume)
                costume->UnloadDisplay();
        }
}

void PagedCostumeSelector::UpdateDisplays(bool cleanupDisplaysFirst) {
    if (cleanupDisplaysFirst)
        CleanupDisplays();
    if (_costumePaginator && _abstractCharacterData) {
        const std::vector<CostumeSelectorPages::CardState> states = CostumeSelectorPages::PageCards(
            *_costumePaginator, int32_t(_costumeCards.size()), _allowSingleCostume, *_abstractCharacterData);
        // Cards and states are matched by index, and the shorter of the two lists ends the loop.
        for (size_t index = 0; index < _costumeCards.size() && index < states.size(); ++index) {
            CostumeCardDisplay* card = _costumeCards[index];
            const CostumeSelectorPages::CardState& state = states[index];
            card->node()->SetActive(state.kind != CostumeSelectorPages::CardState::Kind::Hidden);
            switch (state.kind) {
                case CostumeSelectorPages::CardState::Kind::Hidden:
                    break;
                case CostumeSelectorPages::CardState::Kind::Locked:
                    // A locked place may come without a costume; the card is then locked without
                    // being set up. An unlocked state must carry one, since it is dereferenced
                    // below.
                    if (state.costume)
                        card->Setup(state.costume);
                    card->LockCard();
                    break;
                case CostumeSelectorPages::CardState::Kind::Unlocked:
                    card->Setup(state.costume);
                    card->UnlockCard();
                    card->SetShowEquippedBadge(state.equipped);
                    card->UpdateAffordableNotificationState();
                    card->UpdateNewNotificationState();
                    state.costume->preventUnloading = true;
                    break;
            }
        }
    }
    // Runs even without a character or paginator, in which case both page buttons are disabled.
    if (Engine::Button* next = _nextPageButton.Get())
        next->SetInteractable(_costumePaginator && _costumePaginator->HasNextPage());
    if (Engine::Button* previous = _previousPageButton.Get())
        previous->SetInteractable(_costumePaginator && _costumePaginator->HasPreviousPage());
}

void PagedCostumeSelector::ToggleCostumeCardButtonsEnabled(bool enabled) {
    for (CostumeCardDisplay* card : _costumeCards)
        if (Engine::Button* button = card->_cardButton.Get())
            button->SetInteractable(enabled);
}

void PagedCostumeSelector::HandleCardPressed(CostumeCardDisplay& card, std::shared_ptr<CostumeData> costume) {
    onCardPressed.Invoke(card, std::move(costume));
}

// Compares addresses, so it finds only the very same costume object, and gives null when no card
// holds it.
CostumeCardDisplay* PagedCostumeSelector::FindCard(const CostumeData& costume) const {
    for (CostumeCardDisplay* card : _costumeCards)
        if (card->costumeData().get() == &costume)
            return card;
    return nullptr;
}

// Clears the badges only. The character's data is unchanged, so the next UpdateDisplays sets them
// again from the page states.
void PagedCostumeSelector::UnequipAll() {
    for (CostumeCardDisplay* card : _costumeCards)
        card->SetShowEquippedBadge(false);
}

// The page button handlers capture a raw `this`, so their subscriptions must not outlive the
// selector.
void PagedCostumeSelector::OnDestroy() {
    _nextClick = {};
    _previousClick = {};
    for (CostumeCardDisplay* card : _costumeCards)
        card->onCostumePressed = nullptr;
}

void PagedCostumeSelector::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = PagedCostumeSelector;
        // The defaults given here repeat the member initialisers in the header; change both
        // together.
        F::Register<D, Engine::SerializableComponent>(
            "PagedCostumeSelector", {F::Field("_costumeCardContainer", &D::_costumeCardContainer),
                                     F::Field("_costumeCardBlueprint", &D::_costumeCardBlueprint),
                                     F::Field("_numCardsPerPage", &D::_numCardsPerPage, 3),
                                     F::Field("_allowPartialPages", &D::_allowPartialPages, false),
                                     F::Field("_allowSingleCostume", &D::_allowSingleCostume, true),
                                     F::Field("_nextPageButton", &D::_nextPageButton),
                                     F::Field("_previousPageButton", &D::_previousPageButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
