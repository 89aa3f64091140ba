#pragma once
// The player's currencies: cash and liquor of a content's progress record (the
// event's for TimeLimitedEvent, the permanent game's for every other value)
// and the premium coins of the user record, changed with their analytics
// texts, and the balance events the screens refresh on.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Event.h"

// What a currency change tells the analytics about itself (the cash-in and
// currency-in events, which come with the game's analytics events). None of
// it changes a balance. Every field has its default, so a caller names only
// the ones it sets.
struct CurrencyChangeOptions {
    bool sendTelvarEvent = true;
    std::string source{};
    std::string subSource{};
    std::string itemType{};
    std::string itemSubType{};
    std::string itemName{};
    std::string itemDisplayName{};
    int32_t numPurchases = 0;
    int32_t itemCountPerPurchase = 0;
};

class Wallet {
public:
    virtual ~Wallet() = default;

    // The running service; null when none is installed.
    static Wallet* instance();
    static void SetInstance(Wallet* service);

    // Currency changes, with what the analytics are told of them;
    // forceContentType None means the current content mode. An amount that is
    // NaN, infinite or negative is refused here, once, with a logged error: no
    // balance changes.
    virtual void AddCurrency(UserDataCurrency currencyType, double amount,
                             const CurrencyChangeOptions& options = {},
                             UserDataContent forceContentType = UserDataContent::None) = 0;
    virtual void RemoveCurrency(UserDataCurrency currencyType, double amount,
                                const CurrencyChangeOptions& options = {},
                                UserDataContent forceContentType = UserDataContent::None) = 0;
    // UserData::GetCurrencyQuantity: the stored balance (cash and liquor of the current progress).
    virtual double GetCurrencyQuantity(UserDataCurrency currencyType) const = 0;
    // The balance the HUD shows: the stored one plus the pending display offsets.
    virtual double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const = 0;
    // UserData::cash: the stored cash.
    double cash() const { return GetCurrencyQuantity(UserDataCurrency::Cash); }
    // The current world's balance events, (new value, old value): raised once
    // for each change, by the record whose balance changed.
    virtual Engine::Subscribable<double, double>& onCashChanged() = 0;
    virtual Engine::Subscribable<double, double>& onZoltCoinsChanged() = 0;
    virtual Engine::Subscribable<double, double>& onLiquorsChanged() = 0;
};
