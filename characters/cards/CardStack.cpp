/*
 * Holds one card under the card container and shows a text in a separate label container. The
 * count, message and item methods all end in ShowLabel, which sets the text and makes the label
 * visible; the label's active flag is the only record of whether one is shown. InsertCard links
 * the card's press to the stack's own event. It has to come before RenderStackIfHidden, which does
 * nothing without a card, and before SetFillAnchor if the card is to be stretched too.
 */
#include "characters/cards/CardStack.h"

#include "characters/CharacterTexts.h"
#include "characters/cards/CardText.h"
#include "characters/cards/CurrencyCardDisplay.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

using Moorfield::Core::Debug;

void CardStack::Awake() {
    // The label starts hidden, which lets RenderStackIfHidden fill it later.
    if (Engine::Node* container = _stackContainer.Get())
        container->SetActive(false);
}

void CardStack::OnDestroy() {
    _cardClick = {};
}

bool CardStack::isStackLabelShown() const {
    const Engine::Node* container = _stackContainer.Get();
    return container != nullptr && container->activeSelf();
}

void CardStack::InsertCard(CardDisplayBase* card) {
    Engine::Node* container = _cardContainer.Get();
    if (container != nullptr) {
        for (Engine::Node* child : container->children())
            child->SetParent(nullptr);
    }
    if (card == nullptr) {
        Debug::LogWarning(
            "Attempting to inset a 'null' card display into CardStack. Please review data and factories for "
            "validation.");
        return;
    }
    if (container != nullptr && card->node() != nullptr) {
        // The card goes under its new parent first, because the local position and scale set below
        // are relative to that parent.
        card->node()->SetParent(container);
        Engine::Transform* transform = Engine::GetTransform(card->node());
        transform->SetRotation(Engine::GetTransform(container)->rotation());
        transform->localPosition = {0, 0, 0};
        transform->localScale = {1, 1, 1};
    }
    // The old subscription is dropped first, so presses on the previous card no longer reach this
    // stack.
    _cardClick = {};
    _cardDisplay = Engine::Ref<CardDisplayBase>(card);
    Engine::Ref<CardStack> self(this);
    // The handler holds a reference it can test instead of a bare pointer, so a press that finds
    // the stack gone does nothing.
    _cardClick = card->onClick.Subscribe([self](CardDisplayBase& pressed) {
        if (CardStack* stack = self.Get())
            stack->onClick.Invoke(pressed);
    });
}

void CardStack::ShowLabel(const std::string& text) {
    if (Engine::RichText* label = _stackDisplayText.Get())
        label->SetText(text);
    if (Engine::Node* container = _stackContainer.Get())
        container->SetActive(true);
}

void CardStack::RenderStackCount(int32_t count) {
    ShowLabel(Engine::Format("x{0}", count));
}

void CardStack::RenderStackMessage(const std::string& text) {
    ShowLabel(text);
}

void CardStack::HideStackCount() {
    if (Engine::Node* container = _stackContainer.Get())
        container->SetActive(false);
}

void CardStack::RenderStackIfHidden(const CrateItemDataBase* item, double quantity) {
    // A label set earlier by a count or message wins over the one derived from the item.
    if (item == nullptr || isStackLabelShown() || _cardDisplay.Get() == nullptr)
        return;
    switch (item->GetCrateContentType()) {
        case CrateContentType::Cash:
        case CrateContentType::ZoltCoins:
        case CrateContentType::Liquors:
            ShowLabel(CardText::CurrencyQuantity(quantity, 2));
            // The amount now stands in the label, so the pile hides its own to avoid showing it
            // twice.
            if (auto* pile = dynamic_cast<CurrencyPileCardDisplay*>(_cardDisplay.Get()))
                pile->HideQuantity();
            return;
        default:
            break;
    }
    if (item->IsUnlock()) {
        const DataManager* data = DataManager::instance();
        const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
        // Without localization data the label still appears, with an empty text, and so counts as
        // shown from then on.
        ShowLabel(texts != nullptr ? texts->Get(CharacterTexts::promoUnlockCard).GetLocalized()
                                   : std::string());
    }
}

void CardStack::SetFillAnchor() {
    if (!_isInGridLayout)
        return;
    // Anchors at the parent's opposite corners with zero offsets make the node take the parent's
    // size: under a 200 by 300 parent it becomes 200 by 300.
    auto stretch = [](Engine::Node* target) {
        if (target == nullptr)
            return;
        if (auto* rect = target->GetComponent<Engine::RectTransform>()) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetAnchoredPosition({0, 0});
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
        }
    };
    stretch(_cardContainer.Get());
    if (CardDisplayBase* card = _cardDisplay.Get())
        stretch(card->node());
    if (Engine::Node* container = _stackContainer.Get()) {
        if (auto* rect = container->GetComponent<Engine::RectTransform>()) {
            // Both anchors meet at the middle of the bottom edge, so the label keeps its own size
            // and is placed 50 units below that point.
            rect->SetAnchorMin({0.5f, 0});
            rect->SetAnchorMax({0.5f, 0});
            rect->SetAnchoredPosition({0, -50});
        }
    }
}

void CardStack::RegisterType() {
    static const bool once = [] {
        Engine::RegisterDocumentTypes();
        using F = Engine::Fields;
        using D = CardStack;
        F::Register<D, Engine::SerializableComponent>("CardStack",
                                                      {F::Field("_stackDisplayText", &D::_stackDisplayText),
                                                       F::Field("_stackContainer", &D::_stackContainer),
                                                       F::Field("_cardContainer", &D::_cardContainer)});
        return true;
    }();
    (void)once;
}
