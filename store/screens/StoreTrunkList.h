#pragma once
// StoreTrunkList: one crate section of the store screen. It shows, as cards,
// the crates the player's current season sells that are of the section's
// types, each made from its type's card blueprint, sorted by crate type, and
// its title only when there is at least one. The store screen rebuilds a
// section (Clear, Setup, UpdateNotifications) when it is made, on a new
// season and on a content switch, and never patches it.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/CrateType.h"
#include "engine/Documents.h"
#include "engine/RichText.h"
#include "store/screens/IStoreTrunkCardDisplay.h"

class CrateData;
class SeasonData;
namespace Engine {
class Node;
}

class StoreTrunkList : public Engine::SerializableComponent {
public:
    using BlueprintReference = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

    // A crate type the section shows, with the blueprint of its cards.
    struct SupportedCrateType : Engine::Record {
        CrateType _type = CrateType::None;
        BlueprintReference _blueprint;

        CrateType type() const { return _type; }
        const BlueprintReference& blueprint() const { return _blueprint; }
    };

    // --- set in the blueprint ---
    Engine::NodeReference _titlePanel;
    // Optional: the title's label, given the section's title text.
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::NodeReference _trunkContainer;
    std::vector<SupportedCrateType> _supportedCrateTypes;

    // Builds the cards of the current season's crates (StoreCrateSources; none without a season).
    void Setup(IStoreTrunkCardDisplay::CrateCallback callback = nullptr);
    // Builds the cards of that season's crates.
    void Setup(const SeasonData* season, IStoreTrunkCardDisplay::CrateCallback callback);
    // Destroys every card under the container and forgets the list.
    void Clear();
    // Every crate card under the container, at any depth, updates its mark.
    void UpdateNotifications();
    // Every card of the list redraws.
    void OnScreenEnter();

    bool IsTypeSupported(CrateType type) const;
    // The blueprint of the first supported entry of that type; null without one.
    const BlueprintReference* GetBlueprintForType(CrateType type) const;
    // The fixed order of crate types: true when a comes before b.
    static bool CompareTrunkTypes(IStoreTrunkCardDisplay* a, IStoreTrunkCardDisplay* b);
    // The node of the first card of that crate type (None: the first card with
    // a crate); else the first card with a crate when anyTrunkIfNotFound, else null.
    Engine::Node* GetTrunkObjectForType(CrateType type, bool anyTrunkIfNotFound);
    // The first active crate card under the container, in hierarchy order,
    // that shows that crate (the store screen's GetTrunkCard asks each
    // section); null without one.
    IStoreTrunkCardDisplay* GetTrunkCard(const CrateData* crate) const;

    const std::vector<IStoreTrunkCardDisplay*>& list() const { return _list; }

    static void RegisterType();

private:
    std::vector<IStoreTrunkCardDisplay*> _list;
};
