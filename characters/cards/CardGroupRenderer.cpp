/*
 * Turns a list of reward items into a row of slots, each holding the card the factory makes for
 * its item. Awake detaches the slot template and looks up the scrolling and layout components;
 * Render clears the container, switches those components on and clones one slot per item. A
 * routine started at the end of Render waits for the layout to size the row, then centres a row
 * narrower than the viewport.
 */
#include "characters/cards/CardGroupRenderer.h"

#include "data/records/ConfigurationReferences.h"
#include "engine/Fields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "ui/Templates.h"

using Moorfield::Services::AssetManagement::LoadedAsset;

std::shared_ptr<CrateBlueprintFactory> CardGroupRenderer::crateBlueprintFactory() const {
    return LoadedAsset(_crateBlueprintFactoryReference);
}

void CardGroupRenderer::Awake() {
    if (Engine::Node* slot = _slotSource.Get()) {
        slot->SetActive(true);
        // Render destroys every child of the container, so a template lying there must be moved
        // out first. With no parent left to take it down, OnDestroy destroys it.
        slot->SetParent(nullptr);
    }
    _scrollView = Engine::Ref<Engine::ScrollRect>(node()->GetComponent<Engine::ScrollRect>());
    if (Engine::RectTransform* container = _container.Get()) {
        _horizontalLayout = Engine::Ref<Engine::HorizontalLayoutGroup>(
            container->node()->GetComponent<Engine::HorizontalLayoutGroup>());
        _contentSizer = Engine::Ref<Engine::ContentSizeFitter>(
            container->node()->GetComponent<Engine::ContentSizeFitter>());
    }
}

void CardGroupRenderer::OnDestroy() {
    if (Engine::Node* slot = _slotSource.Get())
        Engine::Node::Destroy(slot);
}

void CardGroupRenderer::SetLayoutEnabled(bool enabled) {
    if (Engine::ScrollRect* scroll = _scrollView.Get())
        scroll->SetEnabled(enabled);
    if (Engine::HorizontalLayoutGroup* layout = _horizontalLayout.Get())
        layout->SetEnabled(enabled);
    if (Engine::ContentSizeFitter* sizer = _contentSizer.Get())
        sizer->SetEnabled(enabled);
}

void CardGroupRenderer::Render(const std::vector<std::shared_ptr<CrateItemDataBase>>& items) {
    Engine::RectTransform* container = _container.Get();
    if (container == nullptr)
        return;
    for (Engine::Node* child : container->node()->children())
        Engine::Node::Destroy(child);
    // Centring the previous row may have switched these off, and the new row needs them to get its
    // width.
    SetLayoutEnabled(true);
    _centred = false;

    const std::shared_ptr<CrateBlueprintFactory> factory = crateBlueprintFactory();
    Engine::Node* slotSource = _slotSource.Get();
    for (const auto& item : items) {
        Engine::Node* card = factory != nullptr ? factory->GenerateCard(item.get()) : nullptr;
        if (slotSource == nullptr) {
            // Without a slot template the card has nowhere to go, so it is destroyed rather than
            // left without a parent.
            if (card != nullptr)
                Engine::Node::Destroy(card);
            continue;
        }
        Engine::Node* slot = Engine::Documents::InstantiateClone(*slotSource, container->node());
        TemplateSlot* template_ = slot != nullptr ? slot->GetComponent<TemplateSlot>() : nullptr;
        if (template_ != nullptr)
            template_->Display(card, false);
        else if (card != nullptr)
            Engine::Node::Destroy(card);
    }
    // A centring still waiting was started for the previous row; it is stopped so that only one
    // routine positions the container.
    if (_centring && !_centring.IsDone())
        StopRoutine(_centring);
    _centring = StartRoutine(CentreRoutine());
}

Engine::Routine CardGroupRenderer::CentreRoutine() {
    // The layout sizes the row at the end of this frame.
    co_yield nullptr;
    Engine::RectTransform* viewport = _viewport.Get();
    Engine::RectTransform* container = _container.Get();
    if (viewport == nullptr || container == nullptr)
        co_return;
    const float viewportWidth = viewport->rect().width;
    const float rowWidth = container->rect().width;
    // A row exactly as wide as the viewport also stops here, with scrolling and layout left on.
    if (viewportWidth <= rowWidth)
        co_return;
    SetLayoutEnabled(false);
    const Engine::Vector2 position = container->anchoredPosition();
    // A viewport of 1000 and a row of 600 give x = 500 - 300 = 200; y is kept.
    container->SetAnchoredPosition({viewportWidth * 0.5f - rowWidth * 0.5f, position.y});
    _centred = true;
}

void CardGroupRenderer::RegisterType() {
    static const bool once = [] {
        Engine::RegisterDocumentTypes();
        TemplateSlot::RegisterType();
        RegisterCrateCardFactoryTypes();
        using F = Engine::Fields;
        using D = CardGroupRenderer;
        F::Register<D, Engine::SerializableComponent>(
            "CardGroupRenderer",
            {F::Field("_crateBlueprintFactoryReference", &D::_crateBlueprintFactoryReference),
             F::Field("_viewport", &D::_viewport), F::Field("_container", &D::_container),
             F::Field("_slotSource", &D::_slotSource),
             F::Field("_displayInfoPopupsForUnlocks", &D::_displayInfoPopupsForUnlocks, false)});
        return true;
    }();
    (void)once;
}
