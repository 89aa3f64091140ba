#pragma once
// CardStack: a frame that holds one card with a label under it: a stack count
// ("x3"), a currency amount, the unlock text or any message. A press on the
// held card is raised again as the stack's own press, with the card.
//
// The stack owns its card's node (placed under its card container) and
// listens to the card until it is destroyed or given another card.
//
// Threading: main thread.

#include <string>

#include "characters/cards/CardDisplayBase.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"

class CrateItemDataBase;

class CardStack : public Engine::SerializableComponent {
public:
    // Raised with the held card when it is pressed.
    Engine::OwnedEvent<CardStack, CardDisplayBase&> onClick;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _stackDisplayText;
    Engine::NodeReference _stackContainer;
    Engine::NodeReference _cardContainer;

    CardDisplayBase* CardDisplay() const { return _cardDisplay.Get(); }
    void SetIsInGridLayout(bool inGrid) { _isInGridLayout = inGrid; }
    bool isStackLabelShown() const;

    // Moves out whatever the container held (not destroying it) and places
    // the card there; a missing card is warned about and leaves it empty.
    void InsertCard(CardDisplayBase* card);
    void RenderStackCount(int32_t count);
    // Labels a currency (with its drawn quantity) or unlock item unless a
    // label is already shown.
    void RenderStackIfHidden(const CrateItemDataBase* item, double quantity);
    void RenderStackMessage(const std::string& text);
    void HideStackCount();
    // In a grid layout: the card fills the stack and the label sits at its bottom.
    void SetFillAnchor();

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowLabel(const std::string& text);

    Engine::Ref<CardDisplayBase> _cardDisplay;
    Engine::Subscription _cardClick;
    bool _isInGridLayout = false;
};
