#pragma once
// The burst that carries loot to the HUD: a handful of sprites appear at a
// point, spread for a moment, then fly to the loot type's HUD target. Each
// landed sprite gives its share (give mode) or lifts the pending display
// offset of its group by it (offset mode, for loot already paid), so the bar
// counts up as the sprites land. The burst reports once when the spreading
// is over and once when the last sprite has landed; recycling it lands every
// sprite still flying at once.
//
// Sprites are image nodes under the display parent (the screens' effects
// container). Motion is in world units of a tenth of the parent's height
// (UI world space is screen pixels), a fixed step per frame, no physics.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/ports/LootExplosion.h"

class LootConfigurationSettings;
namespace Engine {
class Node;
}

// One sprite on screen.
struct LootItemDisplay {
    Engine::Ref<Engine::Node> node;
    Engine::Vector2 targetExplosionPosition;
    std::function<void()> onExplosionCompleted;
    std::function<void()> onCollected;
};

class LootBurst : public std::enable_shared_from_this<LootBurst> {
public:
    struct SpawnParameters {
        Engine::Vector3 position;
        std::string layer;
    };
    struct OffsetParameters {
        bool isOffset = false;
        int32_t groupId = -1;
    };
    struct Tuning {
        int32_t maxSingleExplosionSprites = 0;
        double explosionDuration = 0.2;
        double maxSecondsToDrain = 3;
        // How far a sprite spreads, in world units (a random 0.8 to 1.2 of it).
        double targetExplosionDistance = 2.2;
    };

    // Lands every sprite still flying at once (each landing action runs once),
    // then raises both completion callbacks that have not run.
    void RecycleItemsNow();
    bool finished() const { return _finished; }
    size_t spritesShown() const { return _shown; }

    // Starts a burst; the spawn step runs before it returns, so an empty burst
    // has raised both callbacks by then. Null (logged) without a loot type or
    // a HUD target: the callbacks then run at once and a give-mode burst gives
    // its loot straight away, so nothing is lost.
    static std::shared_ptr<LootBurst> Explode(std::shared_ptr<LootType> type, LootPayload payload,
                                              SpawnParameters spawn, OffsetParameters offset, Tuning tuning,
                                              Engine::Node* displayParent,
                                              std::function<void()> onLootsSpawned,
                                              std::function<void()> onExplosionComplete,
                                              std::function<void()> onAllItemsCollected);

private:
    struct Sprite {
        LootSprite loot;
        bool spread = false;
        bool landed = false;
    };
    Engine::Routine SpawnItems(std::shared_ptr<LootBurst> self, std::function<void()> onLootsSpawned);
    Engine::Routine ExplosionRoutine(std::shared_ptr<LootBurst> self);
    void Land(size_t index);
    void RaiseExplosionCollected();
    void RaiseAllCollected();
    double Unit() const;

    std::shared_ptr<LootType> _type;
    ILootTarget* _target = nullptr;
    UserDataContent _content = UserDataContent::None;
    OffsetParameters _offset;
    Tuning _tuning;
    Engine::Ref<Engine::Node> _parent;
    std::vector<Sprite> _sprites;
    std::vector<LootItemDisplay> _spawnedItems;
    std::function<void()> _onExplosionCollected;
    std::function<void()> _onAllItemsCollected;
    bool _recycled = false;
    bool _finished = false;
    size_t _shown = 0;
};

// The burst as the map's panels ask for it (rewards/ports/LootExplosion.h):
// cash already paid, its offset group lifted as the sprites land. Installed
// by the boot (LootExplosion::SetInstance); it does not install itself.
class GameLootExplosion final : public LootExplosion {
public:
    GameLootExplosion() = default;
    GameLootExplosion(const GameLootExplosion&) = delete;
    GameLootExplosion& operator=(const GameLootExplosion&) = delete;

    void Explode(LootType type, double amount, const Engine::Vector3& worldPosition,
                 const std::string& sortingLayer, int32_t offsetGroupId,
                 std::function<void()> onAllCollected) override;
    // The full form, with the tuning of the installed settings.
    std::shared_ptr<LootBurst> Explode(std::shared_ptr<::LootType> type, LootPayload payload,
                                       LootBurst::SpawnParameters spawn, LootBurst::OffsetParameters offset,
                                       std::function<void()> onLootsSpawned,
                                       std::function<void()> onExplosionComplete,
                                       std::function<void()> onAllItemsCollected);

    // The loot types; none by default (every burst then lands at once).
    std::shared_ptr<LootTypeCatalog> catalog;
    std::function<std::shared_ptr<LootConfigurationSettings>()> settings;
    std::function<Engine::Node*()> displayParent;
};
