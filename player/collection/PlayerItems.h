#pragma once
// The player's collection, the part of the player-state service behind its
// PlayerCollection, PlayerCards and CostTables ports: the owned characters
// and costumes and the look-ups of owned items, the cards of each world, the
// cost rows and impulse-buy rules of the current world, and the collection
// events of the current world (followed from its activation to its
// deactivation).
//
// Threading: main thread; every event is raised inside the call that causes it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/ItemRarity.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"

class Cards;
class ICharacter;
class IProgressData;
class IUpgradeable;
class PlayerWorlds;

class PlayerItems {
public:
    explicit PlayerItems(const PlayerWorlds& worlds) : worlds_(worlds) {}
    PlayerItems(const PlayerItems&) = delete;
    PlayerItems& operator=(const PlayerItems&) = delete;

    // --- owned items (the current world, else the mode's) ---
    std::vector<std::shared_ptr<ICharacter>> characters() const;
    bool IsUnlocked(UpgradeableType type, const IProgressData& data) const;
    std::shared_ptr<IUpgradeable> GetUpgradeableFromData(UpgradeableType type,
                                                         const IProgressData& data) const;
    int32_t highestCostumeLevel() const;
    void SetHighestCostumeLevel(int32_t level);

    // --- cards ---
    std::shared_ptr<Cards> cards() const;
    int32_t GetCardAmount(UserDataContent content, const std::string& cardType) const;
    struct CardChange {
        bool sendTelvarEvent = false;
        std::string source;
        std::string subSource;
        std::string itemType;
        std::string itemName;
        int32_t itemAmount = 0;
        UserDataContent forceContentType = UserDataContent::None;
    };
    bool AddCards(const IProgressData& asset, int32_t amount, const CardChange& change);
    void RemoveCards(const std::string& cardType, int32_t amount, const CardChange& change);

    // --- cost tables of the current world ---
    std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                UpgradeableType type) const;
    bool CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const;
    bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const;
    std::optional<RandomCardWeighting> GetRandomCardWeighting(ItemRarity rarity) const;

    // --- events of the current world ---
    // Follows the current world's records (Unfollow lets go).
    void Follow();
    void Unfollow() { subscriptions_.clear(); }
    Engine::Subscribable<>& onCardsChanged() { return cardsChanged_; }
    Engine::Subscribable<>& onCharacterAdded() { return characterAdded_; }
    Engine::Subscribable<>& onCostumeAdded() { return costumeAdded_; }

private:
    const PlayerWorlds& worlds_;
    std::vector<Engine::Subscription> subscriptions_;
    Engine::Event<> cardsChanged_;
    Engine::Event<> characterAdded_;
    Engine::Event<> costumeAdded_;
};
