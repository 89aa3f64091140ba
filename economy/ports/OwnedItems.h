#pragma once
// What the businesses and the trades ask of what the player owns: whether the
// current progress holds an item of a kind for a design data, and when a
// character or a costume joins the collection (a business's boosts change).
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include "data/records/UpgradeableType.h"
#include "engine/Event.h"

class IProgressData;

class OwnedItems {
public:
    virtual ~OwnedItems() = default;

    // The running service; null when none is installed.
    static OwnedItems* instance();
    static void SetInstance(OwnedItems* service);

    // The current progress holds an item of that kind for the data.
    virtual bool IsUnlocked(UpgradeableType type, const IProgressData& data) const = 0;
    // Raised when a character, or a costume, is added to the collection.
    virtual Engine::Subscribable<>& onCharacterAdded() = 0;
    virtual Engine::Subscribable<>& onCostumeAdded() = 0;
};
