#pragma once
// CrateCardReveal: the card of one crate item as the crate dialog turns it
// over. The dialog makes one from the art configuration's reveal blueprint for
// every showing and renders each item into it in turn.
//
// The card is made by the core configuration's crate card factory. Where no
// factory ships (or it makes no card for the item), the reveal shows its own
// plain face: the item's name and picture on `_plainCard`.
//
// The reveal's end: the animator's reveal state calls HandleAnimationComplete.
// A reveal without an animation controller (the shipped one) ends by itself
// `_revealSeconds` after PlayReveal, so the dialog's sequence runs the same.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/CrateItemDataBase.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"

namespace Features::Crates::Dialog {

class CrateCardReveal : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference _quantityDisplay;
    Engine::ComponentReference<Engine::RichText> _cardQuantityText;
    Engine::ComponentReference<Engine::Animator> _sparkles;
    Engine::NodeReference _cardContainer;
    Engine::NodeReference _cardBackDisplay;
    float _characterItemScale = 1;
    Engine::ComponentReference<Engine::Animator> _animator;
    // The plain face, shown when no card is made for the item.
    Engine::NodeReference _plainCard;
    Engine::ComponentReference<Engine::RichText> _plainCardName;
    Engine::ComponentReference<Engine::Image> _plainCardIcon;
    float _revealSeconds = 0.35f;

    // Raised when a card's reveal has ended.
    Engine::OwnedEvent<CrateCardReveal> OnAnimationCompete;

    // Shows the drawn item: its card (with the later items' cards of the same
    // kind left out of its count, `offset`), its drawn quantity for cards and
    // shards.
    void Render(const DrawnCrateItem& drawn, int32_t offset = 0);
    void DisplayData(const DrawnCrateItem& drawn, int32_t offset);
    void DisplayQuantity(int32_t quantity);
    void HideQuantity();
    void PlayInit();
    void PlayReveal();
    void PlayFinish();
    void HandleAnimationComplete();

    // The card made for the item on show (null for the plain face).
    Engine::Node* card() const { return _cardDisplay.Get(); }
    // The quantity text as "x{0}" writes it.
    static std::string QuantityText(int32_t quantity);

    // How a card is made for an item; by default the core configuration's
    // crate card factory. Tests and tools may replace it (empty: the default).
    using CardMaker = std::function<Engine::Node*(const DrawnCrateItem&)>;
    static void SetCardMaker(CardMaker maker);

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine EndRevealAfter(float seconds);
    bool HasRevealAnimation() const;
    void ShowPlainFace(const DrawnCrateItem& drawn);

    Engine::Ref<Engine::Node> _cardDisplay;
    Engine::RoutineHandle _revealEnd;
};

}  // namespace Features::Crates::Dialog
