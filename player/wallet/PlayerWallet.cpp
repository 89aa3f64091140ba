/*
 * Applies balance changes to the player's records, reads balances back and passes on the records'
 * change notices. A change runs from ChangeCurrency, which has the amount checked and the target
 * world resolved, to ApplyChecked, which picks the record that holds the currency. ZoltCoins
 * belong to the user record, while Cash and Liquor belong to a world's progress record. Missing
 * records make a change do nothing and a balance read as zero.
 */
#include "player/wallet/PlayerWallet.h"

#include <memory>
#include <optional>

#include "core/Debug.h"
#include "player/CurrencyAmounts.h"
#include "player/PlayerWorlds.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

void PlayerWallet::ChangeCurrency(Change change, UserDataCurrency currency, double amount,
                                  UserDataContent forceContentType, std::string_view operation) {
    const std::optional<double> checked = CurrencyAmounts::Checked(amount, currency, operation);
    if (checked)
        ApplyChecked(change, currency, *checked, worlds_.Target(forceContentType));
    // The cash-in and currency-in analytics events come with the game's analytics events.
}

void PlayerWallet::ApplyChecked(Change change, UserDataCurrency currency, double amount,
                                UserDataContent target) {
    const std::shared_ptr<UserData> data = worlds_.userData();
    if (data == nullptr)
        return;
    // Handled before the world lookup, because the target world plays no part in this currency.
    if (currency == UserDataCurrency::ZoltCoins) {
        if (change == Change::Add)
            data->AddZoltCoins(amount);
        else
            RemoveZoltCoinsChecked(amount);
        return;
    }
    if (currency != UserDataCurrency::Cash && currency != UserDataCurrency::Liquor)
        return;
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(target);
    if (record == nullptr)
        return;
    if (change == Change::Add)
        data->AddCurrency(currency, amount, *record);
    else
        data->RemoveCurrency(currency, amount, *record);
}

// The user record must exist when this is called; ApplyChecked has already returned if it does
// not.
void PlayerWallet::RemoveZoltCoinsChecked(double amount) {
    const std::shared_ptr<UserData> data = worlds_.userData();
    // The spending is counted in the current world's goal tracks: without a
    // world nothing can be counted, so nothing is taken.
    if (data->currentUserDataProgress == nullptr) {
        Moorfield::Core::Debug::LogError(
            "[UserDataService] RemoveZoltCoins: no world is current; nothing taken");
        return;
    }
    // The amount passes through an integer, so a whole number of coins is taken, whereas an add
    // hands its amount over as it is.
    data->RemoveZoltCoins(double(UserData::CastZoltcoinCurrencyToInt(amount)));
}

double PlayerWallet::Quantity(UserDataCurrency currency) const {
    const std::shared_ptr<UserData> data = worlds_.userData();
    if (data == nullptr)
        return 0.0;
    switch (currency) {
        case UserDataCurrency::ZoltCoins:
            return data->zoltCoins();
        case UserDataCurrency::Liquor:
        case UserDataCurrency::Cash: {
            const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
            if (record == nullptr)
                return 0.0;
            return currency == UserDataCurrency::Cash ? record->cash() : record->liquors();
        }
        default:
            return 0.0;
    }
}

double PlayerWallet::QuantityWithOffset(UserDataCurrency currency) const {
    // The offset is added, so an amount to be held back has to be stored as a negative one: a
    // balance of 150 with a pending group of -50 gives 100, and 150 again once the group is
    // cleared.
    return Quantity(currency) + offsets_.Sum(currency, worlds_.mode());
}

void PlayerWallet::OnRecordBalanceChanged(const Moorfield::GenericStore::GSObject& record,
                                          UserDataCurrency currency, double now, double old) {
    // While following is off, notices are dropped, not queued for later.
    if (!following_)
        return;
    const std::shared_ptr<UserData> data = worlds_.userData();
    if (data == nullptr)
        return;
    switch (currency) {
        case UserDataCurrency::ZoltCoins:
            if (&record == data.get())
                zoltCoinsChanged_.Invoke(now, old);
            return;
        case UserDataCurrency::Cash:
            // Compared by address, so a change in a world that is not the current one raises no
            // event here.
            if (&record == data->currentUserDataProgress.get())
                cashChanged_.Invoke(now, old);
            return;
        case UserDataCurrency::Liquor:
            if (&record == data->currentUserDataProgress.get())
                liquorsChanged_.Invoke(now, old);
            return;
        default:
            return;
    }
}
