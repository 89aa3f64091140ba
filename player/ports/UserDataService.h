#pragma once
// The player-state service, as earlier subsystems see it: the content mode and
// its switch, the start after the services are up, and what the game data keeps
// in step with of the loaded player's record (UserData::current): the saved
// event progress and the next event's times. The service itself comes with the
// player-state subsystem, which installs its instance.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/records/ItemRarity.h"
#include "data/records/CostRecords.h"
#include "data/records/UpgradeableType.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "player/records/UserDataContent.h"
#include "player/records/UserDataCurrency.h"

class AbstractBusiness;
class AbstractBusinessData;
class Character;
class IProgressData;
class Repeater;
class RepeaterData;
class TradeData;
class TradeState;

class UserDataService {
public:
    virtual ~UserDataService() = default;

    // The running service; null when none is installed.
    static UserDataService* instance();
    static void SetInstance(UserDataService* service);

    // The content mode the player is in.
    virtual UserDataContent contentMode() const = 0;
    // The content switch: nothing when the mode is unchanged; otherwise the
    // worlds are switched and onContentChanged is raised.
    virtual void SetContentMode(UserDataContent mode) = 0;
    // Raised after a switch with (new mode, previous mode).
    Engine::OwnedEvent<UserDataService, UserDataContent, UserDataContent> onContentChanged;

    virtual bool isInitialized() const = 0;
    // Initialises both worlds' content and activates the current one; once,
    // after all services are initialised.
    virtual void PostServicesInitialization() = 0;

    // The loaded player's record: false while there is none.
    virtual bool hasCurrentUser() const = 0;
    // The season index of the current content's progress.
    virtual int32_t currentSeasonIndex() const = 0;
    // The event progress record's event id ("contentName"); none while the
    // player has no event progress record.
    virtual std::optional<std::string> eventProgressContentName() const = 0;
    // Resets the event progress record to its defaults (businesses kept) and
    // gives it the event id; nothing while there is no record.
    virtual void ResetEventProgress(const std::string& contentName) = 0;
    // The saved flag that keeps debug event times.
    virtual bool forceDebugEventTimes() const = 0;
    // Sets the next event's start and end to the minimum date.
    virtual void ClearNextEventTimes() = 0;
    // The player's notification state records that the permission was asked for.
    virtual bool notificationPermissionRequested() const { return false; }
    // The content's progress holds a business that collects automatically.
    virtual bool HasAutoCollectingBusiness(UserDataContent /*content*/) const { return false; }

    // --- What the economy reads and changes of the player's records ------------
    // A content's progress record is the event's for TimeLimitedEvent and the
    // permanent game's for every other value; without a content named, the
    // current progress record.

    // Currency changes with their analytics texts; forceContentType None means
    // the current content mode.
    virtual void AddCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                             const std::string& source = {}, const std::string& subSource = {},
                             const std::string& itemType = {}, const std::string& itemSubType = {},
                             const std::string& itemName = {}, const std::string& itemDisplayName = {},
                             int32_t numPurchases = 0, int32_t itemCountPerPurchase = 0,
                             UserDataContent forceContentType = UserDataContent::None) = 0;
    virtual void RemoveCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                                const std::string& source = {}, const std::string& subSource = {},
                                const std::string& itemType = {}, const std::string& itemSubType = {},
                                const std::string& itemName = {}, const std::string& itemDisplayName = {},
                                int32_t numPurchases = 0, int32_t itemCountPerPurchase = 0,
                                UserDataContent forceContentType = UserDataContent::None) = 0;
    // The balance the HUD shows: the stored one plus the pending display offsets.
    virtual double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const = 0;
    // The renovation cost row of the content's cost tables; nothing when the
    // tables have no such row.
    virtual std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                        UpgradeableType type) const = 0;
    // UserData::cash: the stored cash.
    double cash() const { return GetCurrencyQuantity(UserDataCurrency::Cash); }
    // UserProgressData::highestBusinessLevel.
    virtual int32_t highestBusinessLevel() const = 0;
    virtual void SetHighestBusinessLevel(int32_t level) = 0;
    // Adds to the counter of the easy, the medium and the hard GoalState, in that order.
    virtual void AddGoalBusinessUpgradesCompleted(int32_t amount) = 0;
    virtual void AddGoalCustomersPurchased(int32_t amount) = 0;
    // Cards::GetCardAmount in the content's record (the event's for
    // TimeLimitedEvent, else the permanent one).
    virtual int32_t GetCardAmount(UserDataContent content, const std::string& cardType) const = 0;
    // Cards::RemoveCards with its analytics texts; forceContentType as for currencies.
    virtual void RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                             const std::string& source, const std::string& subSource,
                             const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                             UserDataContent forceContentType) = 0;
    // UserData::adBonusEndTimeUtc; the earliest date when the player never had an ad bonus.
    virtual Engine::DateTime adBonusEndTimeUtc() const = 0;
    // Adds to UserData::cashWhileAway.
    virtual void AddCashWhileAway(double amount) = 0;
    // UserData::GetUpgradeableFromData for a business.
    virtual std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const = 0;
    // UserData::characters: the characters the player owns.
    virtual std::vector<std::shared_ptr<Character>> characters() const = 0;
    // UserData::onCharacterAdded and onCostumeAdded.
    Engine::OwnedEvent<UserDataService> onCharacterAdded;
    Engine::OwnedEvent<UserDataService> onCostumeAdded;

    // --- Repeaters and trades ----------------------------------------------------

    // Cards::AddCards with its analytics texts; forceContentType as for currencies.
    virtual void AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent,
                          const std::string& source, const std::string& subSource,
                          const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                          UserDataContent forceContentType) = 0;
    // Cards::onCardsChanged of the current content's card record.
    Engine::OwnedEvent<UserDataService> onCardsChanged;
    // The player's repeater of that data in that content's progress; null when none.
    virtual std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data,
                                                  UserDataContent content) const = 0;
    // The repeaters of that content's progress, in list order.
    virtual std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent content) const = 0;
    // Adds to the counter of the easy, the medium and the hard GoalState of
    // that content's progress, in that order.
    virtual void AddGoalRepeatersCollected(UserDataContent content, double amount) = 0;
    virtual void AddGoalTradesCompleted(UserDataContent content, int32_t amount) = 0;
    // The trade state of the current content's progress, and of a content's.
    std::shared_ptr<TradeState> tradeState() const { return GetTradeState(contentMode()); }
    virtual std::shared_ptr<TradeState> GetTradeState(UserDataContent content) const = 0;
    // The season index of that content's progress.
    virtual int32_t GetSeasonIndex(UserDataContent content) const = 0;
    // UserData::IsUnlocked: the current progress holds an item of that kind for the data.
    virtual bool IsUnlocked(UpgradeableType type, const IProgressData& data) const = 0;
    // UserData::GetCurrencyQuantity: the stored balance (cash and liquor of the current progress).
    virtual double GetCurrencyQuantity(UserDataCurrency currencyType) const = 0;
    // Whether the player holds what the trade takes: enough cards of its
    // taken asset, or enough of its taken currency.
    virtual bool CanAffordTrade(const TradeData& trade) const = 0;
    // UserData::onCashChanged, onZoltCoinsChanged and onLiquorsChanged: (new value, old value).
    Engine::OwnedEvent<UserDataService, double, double> onCashChanged;
    Engine::OwnedEvent<UserDataService, double, double> onZoltCoinsChanged;
    Engine::OwnedEvent<UserDataService, double, double> onLiquorsChanged;

protected:
    // How an implementation raises the events above.
    template <class Event, class... Args>
    static void Raise(const Event& event, Args&&... args) {
        event.Invoke(std::forward<Args>(args)...);
    }
};
