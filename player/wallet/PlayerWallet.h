#pragma once
// The player's wallet, the part of the player-state service behind its Wallet
// and CurrencyOffsets ports: currency changes into the right world's record,
// the balances with and without the pending display offsets, and the one
// balance event of each currency.
//
// Amounts: every entry here checks its amount once (CurrencyAmounts::Checked:
// NaN, infinite and negative amounts are refused with a logged error and
// change nothing); the records below trust what they are given.
//
// Balance events: the record whose balance changed tells the wallet
// (PlayerRecordSources::balanceChanged, which the service installs), and the
// wallet raises its event once when that record is the current world's while
// the service follows it; nothing relays the change on the way.
//
// Threading: main thread; every event is raised inside the call that causes it.

#include <string_view>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Event.h"
#include "player/wallet/CurrencyOffsetGroups.h"

class PlayerWorlds;
class StoreLiquorCardData;
namespace Moorfield::GenericStore {
class GSObject;
}

class PlayerWallet {
public:
    explicit PlayerWallet(const PlayerWorlds& worlds) : worlds_(worlds) {}
    PlayerWallet(const PlayerWallet&) = delete;
    PlayerWallet& operator=(const PlayerWallet&) = delete;

    enum class Change { Add, Remove };
    // A change of a currency in the world of the forced content (else the
    // current one); `operation` names it in the refusal's log line.
    void ChangeCurrency(Change change, UserDataCurrency currency, double amount,
                        UserDataContent forceContentType, std::string_view operation);

    double Quantity(UserDataCurrency currency) const;
    double QuantityWithOffset(UserDataCurrency currency) const;

    CurrencyOffsetGroups& offsets() { return offsets_; }
    const CurrencyOffsetGroups& offsets() const { return offsets_; }

    // Whether the current world's balance changes reach the events (from the
    // world's activation to its deactivation).
    void Follow(bool follow) { following_ = follow; }
    void OnRecordBalanceChanged(const Moorfield::GenericStore::GSObject& record, UserDataCurrency currency,
                                double now, double old);

    Engine::Subscribable<double, double>& onCashChanged() { return cashChanged_; }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() { return zoltCoinsChanged_; }
    Engine::Subscribable<double, double>& onLiquorsChanged() { return liquorsChanged_; }
    Engine::Subscribable<const StoreLiquorCardData&>& onSoftCurrencyPurchased() {
        return softCurrencyPurchased_;
    }
    void RaiseSoftCurrencyPurchased(const StoreLiquorCardData& card) { softCurrencyPurchased_.Invoke(card); }

private:
    void ApplyChecked(Change change, UserDataCurrency currency, double amount, UserDataContent target);
    void RemoveZoltCoinsChecked(double amount);

    const PlayerWorlds& worlds_;
    CurrencyOffsetGroups offsets_;
    bool following_ = false;
    Engine::Event<double, double> cashChanged_;
    Engine::Event<double, double> zoltCoinsChanged_;
    Engine::Event<double, double> liquorsChanged_;
    Engine::Event<const StoreLiquorCardData&> softCurrencyPurchased_;
};
