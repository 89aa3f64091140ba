#pragma once
// The account's shards (key "shards" of the player's root record), one entry
// per shard type ever received, shared by both content modes. Entries are
// never removed; amounts are not floored at 0, saturate instead of wrapping,
// and a negative amount is refused (logged).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "player/records/Cards.h"
#include "save/records/GSObject.h"

class Shard : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(Shard)
public:
    Shard();
    Shard(const std::string& shardType, int32_t amount);

    std::string shardType() { return GetProperty<std::string>(std::string(), "shardType"); }
    void SetShardType(const std::string& type) { SetProperty(type, "shardType"); }
    int32_t amount() { return GetProperty<int32_t>(0, "amount"); }
    void SetAmount(int32_t value) { SetProperty(value, "amount"); }
};

class Shards : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(Shards)
public:
    static constexpr const char* COLLECTION_KEY = "collection";

    Shards();

    // (entry, amount of the change, whether the entry is new); an addition
    // that saturated reports what it added, not what was asked.
    using ShardsChangedDelegate = Engine::OwnedEvent<Shards, Shard&, int32_t, bool>;
    ShardsChangedDelegate onShardAdded;
    ShardsChangedDelegate onShardRemoved;
    ShardsChangedDelegate onShardsChanged;

    std::vector<std::shared_ptr<Shard>> listShards();
    // The shard type is a shard data's legacy card type (its shard type key).
    bool AddShards(const std::string& shardType, int32_t amount, const ItemAnalytics& analytics);
    bool RemoveShards(const std::string& shardType, int32_t amount, const ItemAnalytics& analytics);
    int32_t GetShardAmount(const std::string& shardType);
    void Reset();

    std::shared_ptr<Shard> Find(const std::string& shardType);
};
