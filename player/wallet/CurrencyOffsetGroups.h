#pragma once
// The pending display offsets of the balances: each group holds an amount
// already credited but still flying towards the HUD, held back from the shown
// balance until its group is cleared. Group ids count up and wrap, passing
// over ids still pending, so no group ever replaces another; cleared records
// are pooled for reuse. The wallet part of the player-state service owns it.
//
// Threading: main thread; the change event is raised inside the call.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "player/CurrencyOffset.h"

class CurrencyOffsetGroups {
public:
    // An offset of the currency in that content, added to the group when one
    // is given (NO_GROUP_ID: a new group); its group id, or NO_GROUP_ID when
    // every id is pending (logged).
    int32_t Add(UserDataCurrency currencyType, UserDataContent contentMode, double amount,
                int32_t existingGroupId);
    // Adds to a pending group; nothing for an unknown id.
    int32_t AddToGroup(double amount, int32_t existingGroupId);
    void Clear(int32_t groupId);
    void Clear(UserDataCurrency currencyType, UserDataContent contentMode);
    void Clear(UserDataCurrency currencyType, UserDataContent contentMode,
               const std::vector<int32_t>& groupIds);
    // The sum of the pending groups of the currency in that content.
    double Sum(UserDataCurrency currencyType, UserDataContent contentMode) const;
    const CurrencyOffset* Find(int32_t groupId) const;

    std::unique_ptr<CurrencyOffset> Spawn(UserDataCurrency currencyType, UserDataContent contentMode,
                                          double amount, int32_t groupId);
    void Recycle(std::unique_ptr<CurrencyOffset> record);
    size_t poolSize() const { return pool_.size(); }
    int32_t nextGroupId() const { return nextGroupId_; }

    // (currency, content mode) of the groups that changed.
    Engine::Subscribable<UserDataCurrency, UserDataContent>& onChanged() { return changed_; }

private:
    int32_t NextFreeGroupId();

    std::map<int32_t, std::unique_ptr<CurrencyOffset>> groups_;
    std::deque<std::unique_ptr<CurrencyOffset>> pool_;
    int32_t nextGroupId_ = 0;
    Engine::Event<UserDataCurrency, UserDataContent> changed_;
};
