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

#include "engine/Event.h"
#include "player/records/UserDataContent.h"
#include "player/records/UserDataCurrency.h"

class Wallet {
public:
    virtual ~Wallet() = default;

    // The running service; null when none is installed.
    static Wallet* instance();
    static void SetInstance(Wallet* service);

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
    // UserData::GetCurrencyQuantity: the stored balance (cash and liquor of the current progress).
    virtual double GetCurrencyQuantity(UserDataCurrency currencyType) const = 0;
    // The balance the HUD shows: the stored one plus the pending display offsets.
    virtual double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const = 0;
    // UserData::cash: the stored cash.
    double cash() const { return GetCurrencyQuantity(UserDataCurrency::Cash); }
    // UserData::onCashChanged, onZoltCoinsChanged and onLiquorsChanged: (new value, old value).
    virtual Engine::Subscribable<double, double>& onCashChanged() = 0;
    virtual Engine::Subscribable<double, double>& onZoltCoinsChanged() = 0;
    virtual Engine::Subscribable<double, double>& onLiquorsChanged() = 0;
};
