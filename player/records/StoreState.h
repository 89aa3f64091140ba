#pragma once
// StoreState: the store's three single-card offers of one content mode (the
// "storeState" sub-record of a progress record): which cards stand in the
// three slots, when they were last drawn, and how often each card type was
// bought since (the store's price equation reads it as "numberPurchased").
// While its content is the current one it keeps a game-clock trigger that
// redraws the cards every configured interval.
//
// The record asks no service: Activate hands it what it needs of the season,
// the player's items, the store configuration, the store screen and the game
// clock (StoreStateContext), which it keeps until Deactivate.
//
// The setters of "lastStoreResetTime" and the three slots raise
// PropertyChanged with the key when the stored value changed.
//
// The record is held by a shared_ptr (as every saved record is): its trigger
// calls it only while it is alive.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/IProgressData.h"
#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "player/records/GameClockTriggers.h"
#include "save/records/GSObject.h"

// What a store state reads of the game while its content is the current one.
class StoreStateContext {
public:
    virtual ~StoreStateContext() = default;
    virtual GameClockTriggers& clock() = 0;
    // cardResetIntervalSeconds of the store configuration.
    virtual double cardResetIntervalSeconds() const = 0;
    // The current season's store assets in list order; empty without a season.
    virtual std::vector<std::shared_ptr<const IProgressData>> SeasonStoreAssets() const = 0;
    // Every upgradeable of the current progress record.
    virtual std::vector<std::shared_ptr<const IUpgradeable>> Upgradeables() const = 0;
    // For a business: whether it is purchased and active in the current season.
    virtual bool IsPurchasedActiveBusiness(const IUpgradeable& business) const = 0;
    // The design data of a legacy card type; null when there is none.
    virtual std::shared_ptr<const IProgressData> DataFromCardType(const std::string& cardType) const = 0;
    // Makes sure the store screen exists and has it show its card-refresh notification.
    virtual void ShowCardRefreshNotification() = 0;
};

class StoreState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(StoreState)
public:
    // The purchases of one card type since the last draw.
    class CardPurchaseData : public Moorfield::GenericStore::GSObject {
        MOORFIELD_GSOBJECT(CardPurchaseData)
    public:
        CardPurchaseData();
        std::string cardType() { return GetProperty<std::string>(std::string(), "cardType"); }
        void SetCardType(const std::string& type) { SetProperty(type, "cardType"); }
        int32_t amount();
        void SetAmount(int32_t amount) { SetProperty(amount, "amount"); }
    };

    // A show character whose cards are never drawn at random.
    static constexpr const char* CARD_PIM_VARRO = "Pim Varro";
    static constexpr const char* RESET_TRIGGER_ID = "RESET STORE STATE";

    StoreState();

    // Game-clock local time; the minimum date: never drawn. A stored value
    // that is no date reads as never drawn (logged).
    Engine::DateTime lastStoreResetTime();
    void SetLastStoreResetTime(Engine::DateTime time);
    // The legacy card types in the slots; empty: no card.
    std::string slot1CardType() { return SlotCardType(1); }
    std::string slot2CardType() { return SlotCardType(2); }
    std::string slot3CardType() { return SlotCardType(3); }
    // The slots as design data (through the active context); null for an
    // empty slot, a card type without data, or no context.
    std::shared_ptr<const IProgressData> slot1CardData() { return SlotCardData(1); }
    std::shared_ptr<const IProgressData> slot2CardData() { return SlotCardData(2); }
    std::shared_ptr<const IProgressData> slot3CardData() { return SlotCardData(3); }
    // Stores the data's legacy card type; null stores the empty string.
    void SetSlot1CardData(const IProgressData* data) { SetSlot(1, data); }
    void SetSlot2CardData(const IProgressData* data) { SetSlot(2, data); }
    void SetSlot3CardData(const IProgressData* data) { SetSlot(3, data); }

    bool cardsRefreshed() const { return _cardsRefreshed; }
    const GameClockTriggers::TriggerPtr& resetTimer() const { return _resetTimer; }

    // Its content became the current one: keeps the context and calls Refresh.
    void Activate(StoreStateContext& context);
    // Its content stopped being current: cancels and forgets the trigger and
    // forgets the context.
    void Deactivate();
    // After every content switch; redraws when the interval has passed or
    // nothing was drawn yet. Never throws (errors are logged).
    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);
    // Amends the reset trigger, or creates it.
    void Refresh();
    // Draws three new cards now and empties the purchase counts.
    void UpdateCards();
    // Never drawn, every slot empty.
    void Reset();
    void AddCardPurchase(const IProgressData& data);
    int32_t GetCardPurchases(const IProgressData& data);
    bool IsCardAvailableForPurchase(const IProgressData* data);
    // Whether the trigger's remaining time exceeds the interval (the device
    // clock went back); false without a trigger.
    bool IsRemainingTimeBiggerThanDefault();
    void ResetLastStoreResetTime();
    void ResetCardsFlag() { _cardsRefreshed = false; }

    Engine::OwnedEvent<StoreState> onCardsUpdated;
    Engine::OwnedEvent<StoreState, const std::string&> PropertyChanged;

private:
    static std::string SlotKey(int slot);
    std::string SlotCardType(int slot);
    std::shared_ptr<const IProgressData> SlotCardData(int slot);
    void SetSlot(int slot, const IProgressData* data);
    void SetSlotCardType(int slot, const std::string& cardType);
    bool StandsInASlot(const std::string& cardType);
    void UpdateAvailableCardDatas();
    std::shared_ptr<const IProgressData> GetAvailableCardData();
    std::shared_ptr<const IProgressData> GetRandomCard();
    bool IsValidAsRandomCard(const IUpgradeable& upgradeable);
    void HandleResetTimerComplete();
    GameClockTriggers::Callback ResetCallback();
    bool RequireContext(const char* operation) const;

    StoreStateContext* _context = nullptr;
    bool _cardsRefreshed = false;
    GameClockTriggers::TriggerPtr _resetTimer;
    std::vector<std::shared_ptr<const IProgressData>> _availableCardDatas;
};
