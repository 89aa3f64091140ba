#pragma once
// What the player owns of the collectible design data: the owned characters,
// whether an item of a kind is owned, and the events of new characters and
// costumes.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "data/records/UpgradeableType.h"
#include "engine/Event.h"

class ICharacter;
class IProgressData;
class IUpgradeable;

class PlayerCollection {
public:
    virtual ~PlayerCollection() = default;

    // The running service; null when none is installed.
    static PlayerCollection* instance();
    static void SetInstance(PlayerCollection* service);

    // UserData::characters: the characters the player owns.
    virtual std::vector<std::shared_ptr<ICharacter>> characters() const = 0;
    // UserData::IsUnlocked: the current progress holds an item of that kind for the data.
    virtual bool IsUnlocked(UpgradeableType type, const IProgressData& data) const = 0;
    // UserData::GetUpgradeableFromData: the player's item of that kind for the
    // data in the current progress; null when none.
    virtual std::shared_ptr<IUpgradeable> GetUpgradeableFromData(UpgradeableType type,
                                                                 const IProgressData& data) const = 0;
    // UserData::highestCostumeLevel of the current progress (1 without one).
    virtual int32_t highestCostumeLevel() const = 0;
    virtual void SetHighestCostumeLevel(int32_t level) = 0;
    // UserData::onCharacterAdded and onCostumeAdded.
    virtual Engine::Subscribable<>& onCharacterAdded() = 0;
    virtual Engine::Subscribable<>& onCostumeAdded() = 0;
};
