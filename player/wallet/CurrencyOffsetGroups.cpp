/*
 * Keeps pending currency amounts in a map from group id to record and moves the records between
 * that map and a pool. Add takes a record from Spawn and files it under an id; the Clear overloads
 * all end in the one that takes a list of ids, which hands each record to Recycle. Sum and Find
 * read the map without changing it. The change event comes after the map is updated, so a handler
 * that calls Sum gets the new total.
 */
#include "player/wallet/CurrencyOffsetGroups.h"

#include "core/Debug.h"
#include "player/CurrencyAmounts.h"

int32_t CurrencyOffsetGroups::NextFreeGroupId() {
    // After the counter wraps, an id still held by a pending group is passed
    // over, so no group ever replaces another.
    for (int32_t tried = 0; tried < CurrencyOffset::MAX_GROUP_ID; ++tried) {
        const int32_t id = nextGroupId_;
        // The counter moves on before the id is tested, so the next pass tries a different one.
        // After MAX_GROUP_ID - 1 comes MIN_GROUP_ID; MAX_GROUP_ID itself is not handed out.
        nextGroupId_ = id + 1 >= CurrencyOffset::MAX_GROUP_ID ? CurrencyOffset::MIN_GROUP_ID : id + 1;
        if (!groups_.contains(id))
            return id;
    }
    return CurrencyOffset::NO_GROUP_ID;
}

int32_t CurrencyOffsetGroups::Add(UserDataCurrency currencyType, UserDataContent contentMode, double amount,
                                  int32_t existingGroupId) {
    int32_t groupId = existingGroupId;
    if (existingGroupId == CurrencyOffset::NO_GROUP_ID) {
        groupId = NextFreeGroupId();
        if (groupId == CurrencyOffset::NO_GROUP_ID) {
            Moorfield::Core::Debug::LogError("[UserDataService] every currency offset group is pending");
            return CurrencyOffset::NO_GROUP_ID;
        }
        groups_[groupId] = Spawn(currencyType, contentMode, amount, groupId);
    } else if (const auto found = groups_.find(existingGroupId); found != groups_.end()) {
        found->second->AddAmount(amount);
    } else {
        // An id that is not pending, such as one cleared earlier, starts a new group under that
        // same id. The counter stays put, and NextFreeGroupId skips the id while it is held.
        groups_[existingGroupId] = Spawn(currencyType, contentMode, amount, existingGroupId);
    }
    changed_.Invoke(currencyType, contentMode);
    return groupId;
}

int32_t CurrencyOffsetGroups::AddToGroup(double amount, int32_t existingGroupId) {
    if (const auto found = groups_.find(existingGroupId); found != groups_.end()) {
        found->second->AddAmount(amount);
        // Copied out before the event, because a handler may clear this group and so invalidate
        // the iterator.
        const UserDataCurrency currency = found->second->currencyType();
        const UserDataContent content = found->second->contentMode();
        changed_.Invoke(currency, content);
    }
    return existingGroupId;
}

void CurrencyOffsetGroups::Clear(UserDataCurrency currencyType, UserDataContent contentMode,
                                 const std::vector<int32_t>& groupIds) {
    for (const int32_t id : groupIds) {
        const auto found = groups_.find(id);
        if (found == groups_.end())
            continue;
        // Ownership leaves the map before the erase, which would otherwise destroy the record
        // instead of letting it be pooled. An id listed twice is simply not found the second time.
        std::unique_ptr<CurrencyOffset> record = std::move(found->second);
        groups_.erase(found);
        Recycle(std::move(record));
    }
    // Raised once per call, however many groups went, and also when none of the ids was pending.
    changed_.Invoke(currencyType, contentMode);
}

void CurrencyOffsetGroups::Clear(int32_t groupId) {
    const auto found = groups_.find(groupId);
    if (found == groups_.end())
        return;
    const UserDataCurrency currency = found->second->currencyType();
    const UserDataContent content = found->second->contentMode();
    Clear(currency, content, {groupId});
}

void CurrencyOffsetGroups::Clear(UserDataCurrency currencyType, UserDataContent contentMode) {
    // The ids are gathered first, since erasing groups inside this loop would invalidate its
    // iterator.
    std::vector<int32_t> ids;
    for (const auto& [id, record] : groups_)
        if (record->currencyType() == currencyType && record->contentMode() == contentMode)
            ids.push_back(id);
    Clear(currencyType, contentMode, ids);
    // The loot presentation drops its cached sprites of the currency when it comes.
}

double CurrencyOffsetGroups::Sum(UserDataCurrency currencyType, UserDataContent contentMode) const {
    double sum = 0;
    for (const auto& [id, record] : groups_)
        if (record->currencyType() == currencyType && record->contentMode() == contentMode)
            sum = CurrencyAmounts::FiniteSum(sum, record->amount());
    return sum;
}

const CurrencyOffset* CurrencyOffsetGroups::Find(int32_t groupId) const {
    // The pointer is borrowed: once the group is cleared, its record is wiped and may be reused
    // for another group.
    const auto found = groups_.find(groupId);
    return found == groups_.end() ? nullptr : found->second.get();
}

std::unique_ptr<CurrencyOffset> CurrencyOffsetGroups::Spawn(UserDataCurrency currencyType,
                                                            UserDataContent contentMode, double amount,
                                                            int32_t groupId) {
    std::unique_ptr<CurrencyOffset> record;
    if (!pool_.empty()) {
        record = std::move(pool_.front());
        pool_.pop_front();
    } else {
        record = std::make_unique<CurrencyOffset>();
    }
    record->Set(currencyType, contentMode, amount, groupId);
    return record;
}

void CurrencyOffsetGroups::Recycle(std::unique_ptr<CurrencyOffset> record) {
    if (record == nullptr)
        return;
    record->Clear();
    pool_.push_back(std::move(record));
}
