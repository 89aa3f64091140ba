#pragma once
// PagedCostumeSelector: a character's costumes as pages of costume cards
// (three a page by default). A card per place on the page: an unlocked
// costume shows its card, with the equipped badge on the one the character
// wears; a locked one a locked card; places beyond the page are hidden. The
// page buttons turn the pages; a press on a card is reported with its costume.
//
// The cards are copies of a template node of the selector's blueprint that
// carries a CostumeCardDisplay.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

class AbstractCharacterData;
class CostumeCardDisplay;
class CostumeData;
class Paginator;

namespace Features::Screens::CharacterScreen {

class PagedCostumeSelector : public Engine::SerializableComponent {
public:
    static constexpr const char* kCardNodeName = "CostumeCard_PagedElement";

    // Raised with the pressed card and its costume.
    Engine::OwnedEvent<PagedCostumeSelector, CostumeCardDisplay&, std::shared_ptr<CostumeData>> onCardPressed;

    Engine::NodeReference _costumeCardContainer;
    Engine::NodeReference _costumeCardBlueprint;
    int32_t _numCardsPerPage = 3;
    bool _allowPartialPages = false;
    bool _allowSingleCostume = true;
    Engine::ComponentReference<Engine::Button> _nextPageButton;      // optional
    Engine::ComponentReference<Engine::Button> _previousPageButton;  // optional

    PagedCostumeSelector();
    ~PagedCostumeSelector() override;

    int32_t costumeCount() const;
    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData, bool initializeCostumes,
               bool shouldUpdateDisplay);
    void UpdateDisplays(bool cleanupDisplaysFirst);
    void CleanupDisplays();
    void ToggleCostumeCardButtonsEnabled(bool enabled);
    CostumeCardDisplay* FindCard(const CostumeData& costume) const;
    void UnequipAll();

    const std::vector<CostumeCardDisplay*>& cards() const { return _costumeCards; }
    Paginator* paginator() const { return _costumePaginator.get(); }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleCardPressed(CostumeCardDisplay& card, std::shared_ptr<CostumeData> costume);
    void TurnPage(bool next);

    std::shared_ptr<AbstractCharacterData> _abstractCharacterData;
    std::unique_ptr<Paginator> _costumePaginator;
    std::vector<CostumeCardDisplay*> _costumeCards;
    Engine::Subscription _nextClick, _previousClick;
};

}  // namespace Features::Screens::CharacterScreen
