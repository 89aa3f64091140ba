#pragma once
// CostumeDisplay: the root component of a costume's display blueprint. It
// holds the blueprints of every place the character is shown in that
// costume (map puppet, large portrait, card, small view, head, the
// new-character presentation and the character info dialog) and places one
// into a container.
//
// Threading: main thread.

#include <memory>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"

namespace Engine {
class Node;
}

class CostumeDisplay : public Engine::SerializableComponent {
public:
    using BlueprintReference = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

    BlueprintReference _puppetBlueprint;
    BlueprintReference _largeBlueprint;
    BlueprintReference _cardBlueprint;
    BlueprintReference _smallBlueprint;
    BlueprintReference _headBlueprint;
    // May be left unset: the large blueprint stands in.
    BlueprintReference _newCharacterBlueprint;
    BlueprintReference _characterInfoBlueprint;

    BlueprintReference& puppetBlueprint() { return _puppetBlueprint; }
    BlueprintReference& largeBlueprint() { return _largeBlueprint; }
    BlueprintReference& smallBlueprint() { return _smallBlueprint; }
    BlueprintReference& headBlueprint() { return _headBlueprint; }
    // The card blueprint when set, else the large one; the stored one without fallback.
    BlueprintReference& cardBlueprint() { return OrLarge(_cardBlueprint); }
    void SetCardBlueprint(BlueprintReference blueprint) { _cardBlueprint = std::move(blueprint); }
    BlueprintReference& GetCardBlueprintReference() { return _cardBlueprint; }
    BlueprintReference& newCharacterBlueprint() { return OrLarge(_newCharacterBlueprint); }
    BlueprintReference& characterInfoBlueprint() { return OrLarge(_characterInfoBlueprint); }

    // Places a blueprint into a container: with `clearImage` the container's
    // own image loses its sprite and turns fully transparent; with
    // `clearChildrenBeforeAdding` its children are destroyed first; with
    // `resetAnchors` the new node is stretched over the container. Returns the
    // new node; null for no blueprint or container, or a refused blueprint.
    static Engine::Node* AddAndScaleBlueprintToTransform(const Engine::Blueprint* blueprint,
                                                         Engine::Node* container, bool resetAnchors,
                                                         bool clearChildrenBeforeAdding, bool clearImage);

    static void RegisterType();

private:
    BlueprintReference& OrLarge(BlueprintReference& own) {
        return own.IsAssetPathAssigned() ? own : _largeBlueprint;
    }
};
