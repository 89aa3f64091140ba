#pragma once
// ShardController: offers an unlock as soon as enough unlock shards arrive.
// On the addition that takes a kind's holdings from below its unlock cost to
// the cost or above, it queues one UI sequence; when the sequence starts it
// waits, a frame at a time, until the player is in the permanent game and the
// screen may be interrupted, then opens "UnlockReadyDialog" while the unlock
// can still be granted. The sequence ends with the unlock's presentation, at
// once when the unlock is no longer possible, or when the dialog closes
// without an unlock.
//
// Created by the boot once the player is loaded; Reset (the game reset) and
// the destructor stop listening.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ports/IResettable.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class Shard;
class Shards;
class UserData;

class ShardController : public IResettable {
public:
    static constexpr const char* TELVAR_EVENT_COLLECTOR_UNLOCK_READY = "CollectorUnlockReady";
    static constexpr const char* TELVAR_EVENT_COLLECTOR_UNLOCK_READY_CLOSED = "CollectorUnlockReadyClosed";
    static constexpr float kOfferTimeoutSeconds = 240;

    explicit ShardController(const std::shared_ptr<UserData>& user);
    ~ShardController() override;
    ShardController(const ShardController&) = delete;
    ShardController& operator=(const ShardController&) = delete;

    void Reset() override;

    // How many offers this controller queued (the console and tests read it).
    int32_t offersQueued() const { return _offersQueued; }

private:
    void HandleShardAdded(Shard& shard, int32_t added, bool isNew);
    static Engine::Routine OfferWhenSafe(std::string shardType, std::function<void()> onSequenceEnd);
    static void Offer(const std::string& shardType, std::function<void()> onSequenceEnd);

    std::weak_ptr<Shards> _shards;
    Engine::Subscription _added;
    int32_t _offersQueued = 0;
};
