#pragma once
// The display offsets of the balances, as the map's panels use them: an amount
// already credited but still flying towards the HUD is held back from the
// shown balance until its group is cleared.
//
// The player-state service implements it and installs its instance.
//
// Threading: main thread.

#include <cstdint>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Event.h"

class CurrencyOffsets {
public:
    virtual ~CurrencyOffsets() = default;

    // The running service; null when none is installed.
    static CurrencyOffsets* instance();
    static void SetInstance(CurrencyOffsets* service);

    // An offset of the currency in the active content, added to the group
    // when one is given (-1: a new group); returns its group id.
    virtual int32_t AddCurrencyOffset(UserDataCurrency currencyType, double amount,
                                      int32_t existingGroupId) = 0;
    // Adds to a pending group only: nothing when no such group is pending (a
    // landing sprite lifts its share of a group that may already be cleared).
    virtual void AddToCurrencyOffsetGroup(double amount, int32_t groupId) = 0;
    // Drops every offset of the group (the flight has landed).
    virtual void ClearCurrencyOffset(int32_t groupId) = 0;
    // Drops every pending offset of the currency in that content (a world
    // left while its rewards were still flying).
    virtual void ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) = 0;
    // Raised with (currency, content mode) whenever a group of them changed,
    // so the shown balance is redrawn.
    virtual Engine::Subscribable<UserDataCurrency, UserDataContent>& onCurrencyOffsetChanged() = 0;
};
