/*
 * Keeps the shard balances as a list of entries and finds one by scanning that list for its type.
 * Adding and removing follow one path: refuse a bad amount, report to analytics, change the entry,
 * then raise the specific event and after it the general one. Listeners therefore see the entry
 * with its new amount.
 */
#include "player/records/Shards.h"

#include "player/records/ItemAmounts.h"
#include "player/records/PlayerRecordSources.h"

MOORFIELD_GSOBJECT_TYPE(Shard, Moorfield::GenericStore::GSObject, "Shard");
MOORFIELD_GSOBJECT_TYPE(Shards, Moorfield::GenericStore::GSObject, "Shards");

using Moorfield::GenericStore::GSObjectPtr;

Shard::Shard() = default;

Shard::Shard(const std::string& shardType, int32_t amount) {
    SetShardType(shardType);
    SetAmount(amount);
}

Shards::Shards() = default;

std::vector<std::shared_ptr<Shard>> Shards::listShards() {
    std::vector<std::shared_ptr<Shard>> entries;
    // Items that are null or of another record type are skipped. The vector is a new one, but its
    // entries are the stored objects, so changing one changes the saved amount.
    for (const GSObjectPtr& item : GetListProperty<GSObjectPtr>(COLLECTION_KEY))
        if (auto entry = std::dynamic_pointer_cast<Shard>(item))
            entries.push_back(std::move(entry));
    return entries;
}

std::shared_ptr<Shard> Shards::Find(const std::string& shardType) {
    for (const std::shared_ptr<Shard>& entry : listShards())
        if (entry->shardType() == shardType)
            return entry;
    return nullptr;
}

int32_t Shards::GetShardAmount(const std::string& shardType) {
    const std::shared_ptr<Shard> entry = Find(shardType);
    return entry ? entry->amount() : 0;
}

namespace {

// Sends only when the caller asked for it and a receiver is installed; otherwise the change goes
// unreported.
void Send(PlayerItemChange::Kind kind, int32_t amount, const ItemAnalytics& analytics) {
    if (!analytics.send)
        return;
    if (const auto& send = PlayerRecordSources::Get().sendItemChange)
        send({kind, amount, analytics.source, analytics.subSource, analytics.itemType, analytics.itemName,
              analytics.itemAmount, false, nullptr, nullptr});
}

}  // namespace

bool Shards::AddShards(const std::string& shardType, int32_t amount, const ItemAnalytics& analytics) {
    if (!ItemAmounts::IsApplicable(amount, "#Shards#", "AddShards"))
        return false;
    // Goes out before the balance changes and carries the amount asked for, even if the addition
    // then saturates.
    Send(PlayerItemChange::Kind::ShardsIn, amount, analytics);
    std::shared_ptr<Shard> entry = Find(shardType);
    const bool isNew = entry == nullptr;
    // The listeners hear the change the holding made: less than asked when it saturated.
    int32_t added = amount;
    if (isNew) {
        entry = std::make_shared<Shard>(shardType, amount);
        AddItemToListProperty(GSObjectPtr(entry), COLLECTION_KEY);
    } else {
        const int32_t before = entry->amount();
        entry->SetAmount(ItemAmounts::Add(before, amount));
        // With 2147483600 held, adding 100 stops at 2147483647, so listeners hear 47. The
        // difference is taken in 64 bits.
        added = int32_t(int64_t(entry->amount()) - int64_t(before));
    }
    onShardAdded.Invoke(*entry, added, isNew);
    onShardsChanged.Invoke(*entry, added, isNew);
    return true;
}

bool Shards::RemoveShards(const std::string& shardType, int32_t amount, const ItemAnalytics& analytics) {
    if (!ItemAmounts::IsApplicable(amount, "#Shards#", "RemoveShards"))
        return false;
    // A type never received is refused before anything is sent. An existing entry may go below 0:
    // 3 less 5 leaves -2 and still returns true.
    const std::shared_ptr<Shard> entry = Find(shardType);
    if (!entry)
        return false;
    Send(PlayerItemChange::Kind::ShardsOut, amount, analytics);
    entry->SetAmount(ItemAmounts::Subtract(entry->amount(), amount));
    onShardRemoved.Invoke(*entry, amount, false);
    onShardsChanged.Invoke(*entry, amount, false);
    return true;
}

// Raises none of the events.
void Shards::Reset() {
    ClearListProperty(COLLECTION_KEY);
}
