/*
 * Puts a display blueprint into a container and registers the component's blueprint fields with
 * the engine. Placement goes in a fixed order: blank the container's image, destroy the old
 * children, instantiate, then stretch the new node. Each step but the instantiation is optional.
 */
#include "characters/CostumeDisplay.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

Engine::Node* CostumeDisplay::AddAndScaleBlueprintToTransform(const Engine::Blueprint* blueprint,
                                                              Engine::Node* container, bool resetAnchors,
                                                              bool clearChildrenBeforeAdding,
                                                              bool clearImage) {
    // Tested before any clearing, so a missing blueprint leaves the container's present content
    // untouched.
    if (blueprint == nullptr || container == nullptr)
        return nullptr;
    if (clearImage)
        if (auto* image = container->GetComponent<Engine::Image>()) {
            image->SetSprite(nullptr);
            image->color = Engine::Color{0, 0, 0, 0};
        }
    if (clearChildrenBeforeAdding)
        for (Engine::Node* child : container->children())
            Engine::Node::Destroy(child);
    // Comes after the clearing, or the new node would be among the children destroyed. If the
    // blueprint is refused here, the container has already been emptied.
    Engine::Node* added = Engine::Documents::Instantiate(*blueprint, container);
    if (added != nullptr && resetAnchors)
        if (auto* rect = added->GetComponent<Engine::RectTransform>()) {
            // Anchors on opposite corners tie the node to the container's edges, and the zero size
            // delta leaves no margin.
            rect->SetAnchors(Engine::Vector2{0, 0}, Engine::Vector2{1, 1});
            rect->SetSizeDelta(Engine::Vector2{0, 0});
        }
    return added;
}

void CostumeDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        // The component's fields are asset references, so their types are registered ahead of the
        // component that uses them.
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        F::Register<CostumeDisplay, Engine::SerializableComponent>(
            "CostumeDisplay",
            {F::Field("_puppetBlueprint", &CostumeDisplay::_puppetBlueprint),
             F::Field("_largeBlueprint", &CostumeDisplay::_largeBlueprint),
             F::Field("_cardBlueprint", &CostumeDisplay::_cardBlueprint),
             F::Field("_smallBlueprint", &CostumeDisplay::_smallBlueprint),
             F::Field("_headBlueprint", &CostumeDisplay::_headBlueprint),
             F::Field("_newCharacterBlueprint", &CostumeDisplay::_newCharacterBlueprint),
             F::Field("_characterInfoBlueprint", &CostumeDisplay::_characterInfoBlueprint)});
        return true;
    }();
    (void)once;
}
