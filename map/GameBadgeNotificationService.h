#pragma once
// GameBadgeNotificationService: the in-game badge flags (the
// BadgeNotificationService port). It keeps what was added to the collection
// while it lives (characters, repeaters, costumes, shards), whether an
// upgrade or a character unlock is affordable, whether the free timer crate
// is ready and whether the store's card offers were refreshed, and raises one
// change event that the HUD's screen buttons, the character screen and the
// tabs read the flags on. Nothing of it is saved.
//
// The scans over the player's collection, the shard walk, the store's card
// slots and the season's crate timer belong to later subsystems and come in
// through `rules`; the player-data events come from the record's and the
// player service's events when Setup subscribes them, or are handed to the
// handlers by whoever owns them. The new-item lists keep items by identity
// only, to answer "is it new"; they never reach into an item.
//
// Threading: main thread.

#include <functional>
#include <optional>
#include <vector>

#include "app/TimerService.h"
#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "data/records/ScreenID.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "ui/ports/BadgeNotificationService.h"

class IUpgradeable;

class GameBadgeNotificationService : public ServiceBase, public BadgeNotificationService, public IResettable {
public:
    enum class Kind { Character, Repeater, Costume, Business };

    struct Rules {
        // Characters and repeaters owned by default, and default costumes, are never new.
        std::function<bool(const IUpgradeable&)> isOwnedByDefault;
        // Whether the item's data has shard data (its addition may change the unlock flag).
        std::function<bool(const IUpgradeable&)> hasShardData;
        // Whether some owned item of the kind can afford its next upgrade (businesses:
        // purchased and active in the season).
        std::function<bool(Kind)> anyAffordableUpgrade;
        // The shard walk: enough shards to unlock a character or repeater not yet unlocked.
        std::function<bool()> anyAffordableCharacterUnlock;
        // Seconds until the season's free timer crate is ready; none when the season has none.
        std::function<std::optional<double>()> secondsUntilTimedCrate;
        // Whether a store card slot holds a card the player can pay for.
        std::function<bool()> anyAffordableStoreCard;
        // StoreState::cardsRefreshed, cleared by the read.
        std::function<bool()> takeCardsRefreshed;
    };

    Rules rules;

    ~GameBadgeNotificationService() override;

    static GameBadgeNotificationService* instance();

    // ServiceBase: publishes the instance and queues it for the reset.
    void Initialize() override;
    void Reset() override;
    // At the bootstrap, after the HUD: listens to the player's data and computes every flag.
    void Setup();

    bool isSetup() const override { return _isSetup; }
    bool hasBreakpoints() const override { return false; }
    Engine::Subscribable<>& OnAffordableItemChanged() override { return onAffordableItemChanged; }

    bool isNotificationRegisteredForBusinessUpgradeScreen() const { return hasAffordableBusinessUpgrades; }
    bool isNotificationRegisteredForCharacterScreen() const;
    bool isNotificationRegisteredForStore() const { return hasTimedTrunks || storeCardsRefreshed; }
    // The flag of a HUD screen button; false for a screen without one.
    bool FlagForScreen(ScreenID screen) const;

    void CheckNotifications();
    void CheckCardsRefreshed();
    void HandleCardsUpdated();
    void ResetCardsUpdatedFlag();
    void UpdateStoreCardNotification();
    void UpdateTrunkStatus();

    bool IsNew(Kind kind, const IUpgradeable& item) const;
    bool IsNewShard(const void* shard) const;
    void ResetNewFlag(Kind kind, const IUpgradeable& item);
    void ResetNewShardFlag(const void* shard);

    // --- player-data events ---
    void OnItemAdded(Kind kind, const IUpgradeable& item);
    void OnShardAdded(const void* shard, bool isNew);
    void OnShardRemoved();
    void OnPremiumCurrencyChanged();
    void OnAscensionStarted();
    void OnCrateOpened() { UpdateTrunkStatus(); }
    void CardsChanged();
    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);

    bool newCharacterAdded = false, newRepeaterAdded = false, newCostumeAdded = false, newShardAdded = false;
    bool hasAffordableCharacterUpgrades = false, hasAffordableRepeaterUpgrades = false,
         hasAffordableCostumeUpgrades = false, hasAffordableBusinessUpgrades = false;
    bool hasAffordableCharacterUnlock = false;
    bool hasTimedTrunks = false;
    bool hasAffordableStoreCards = false;
    bool storeCardsRefreshed = false;

    Engine::Event<> onAffordableItemChanged;

protected:
    void OnDestroy() override;

private:
    std::vector<const void*>& ListOf(Kind kind);
    bool& FlagOf(Kind kind);
    void RecalculateAffordableCharacterUnlock();
    void Changed() { onAffordableItemChanged.Invoke(); }

    bool _isSetup = false;
    std::vector<const void*> _newCharacters, _newRepeaters, _newCostumes, _newShards;
    TimerService::TimerEventRequestPtr _timerTrunks;
    std::vector<Engine::Subscription> _subscriptions;
};
