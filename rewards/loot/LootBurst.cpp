/*
 * Spawns loot sprites at a point, spreads them for a moment, then flies them to the HUD target,
 * settling each share as its sprite lands. Explode builds the burst and starts SpawnItems, which
 * starts ExplosionRoutine. ExplosionRoutine moves the nodes and, through the display callbacks,
 * sets the spread and landed flags; SpawnItems polls those flags and raises the completion
 * callbacks. RecycleItemsNow lands everything itself, and its _recycled mark ends both routines.
 * GameLootExplosion picks the loot type and tuning, then hands over to LootBurst.
 */
#include "rewards/loot/LootBurst.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "economy/ports/PlayerContent.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rewards/ports/ILootTarget.h"
#include "rewards/records/LootConfigurationSettings.h"

namespace {

using Moorfield::Core::Debug;
using Moorfield::Core::TaskManager;

// Distances below this count as none (a direction of zero).
constexpr double kNoDistance = 1e-5;
// A sprite this close to its destination (world units) has landed.
constexpr double kLandingDistance = 0.25;
// Flight speed, world units a second.
constexpr double kFlightSpeed = 10;

double FrameStep() {
    const double step = Engine::Time::deltaTime();
    return std::isfinite(step) && step > 0 ? step : 0;
}

// Scales a random point of the square from -1 to 1 to length 1: (0.3, 0.4) has length 0.5 and
// gives (0.6, 0.8). A point almost at the centre would divide by nearly zero, so it gives no
// direction and the sprite's spread target is its spawn point.
Engine::Vector2 RandomDirection() {
    const float x = Engine::Random::Range(-1.0f, 1.0f);
    const float y = Engine::Random::Range(-1.0f, 1.0f);
    const double length = std::sqrt(double(x) * x + double(y) * y);
    if (length < kNoDistance)
        return {0, 0};
    return {float(x / length), float(y / length)};
}

}  // namespace

std::shared_ptr<LootBurst> LootBurst::Explode(std::shared_ptr<LootType> type, LootPayload payload,
                                              SpawnParameters spawn, OffsetParameters offset, Tuning tuning,
                                              Engine::Node* displayParent,
                                              std::function<void()> onLootsSpawned,
                                              std::function<void()> onExplosionComplete,
                                              std::function<void()> onAllItemsCollected) {
    // Read once and kept in the burst, so a share that lands later is given under the mode that
    // held at the start.
    const PlayerContent* player =
        type != nullptr && type->context != nullptr ? type->context->Ports().content : nullptr;
    const UserDataContent content = player != nullptr ? player->contentMode() : UserDataContent::None;
    ILootTarget* target = type != nullptr ? type->GetLootTarget() : nullptr;
    if (type == nullptr || target == nullptr) {
        Debug::LogError("[LootExplosion] no loot type or HUD target: the loot lands at once");
        // In offset mode the amount has been paid already, so giving it here would pay it twice.
        if (type != nullptr && !offset.isOffset)
            type->Give(payload, content);
        if (onLootsSpawned)
            onLootsSpawned();
        if (onExplosionComplete)
            onExplosionComplete();
        if (onAllItemsCollected)
            onAllItemsCollected();
        return nullptr;
    }
    auto burst = std::make_shared<LootBurst>();
    burst->_type = std::move(type);
    burst->_target = target;
    burst->_content = content;
    burst->_offset = offset;
    burst->_tuning = tuning;
    burst->_parent = displayParent;
    burst->_onExplosionCollected = std::move(onExplosionComplete);
    burst->_onAllItemsCollected = std::move(onAllItemsCollected);

    // The lower count wins: a type that wants 8 sprites under a cap of 5 asks GetSprites for 5.
    const double wanted =
        std::min<double>(burst->_type->desiredSpriteCount, tuning.maxSingleExplosionSprites);
    for (LootSprite& sprite : burst->_type->GetSprites(payload, wanted))
        burst->_sprites.push_back({std::move(sprite), false, false});
    burst->_shown = burst->_sprites.size();

    const double unit = burst->Unit();
    // Display i belongs to sprite i. Displays are erased as they land, but _sprites keeps its size
    // and order, so the index captured below stays right.
    for (size_t i = 0; i < burst->_sprites.size(); ++i) {
        LootItemDisplay display;
        Engine::Node* node = Engine::Node::Create("LootItemDisplay", displayParent);
        node->AddComponent<Engine::RectTransform>();
        auto* image = node->AddComponent<Engine::Image>();
        // Flying loot never takes a tap meant for the buttons under it.
        image->raycastTarget = false;
        image->SetSprite(burst->_sprites[i].loot.sprite);
        image->SetNativeSize();
        Engine::GetTransform(node)->SetPosition(spawn.position);
        display.node = node;
        // With a unit of 108 and the default 2.2 the base is 237.6, so the sprite aims about 190
        // to 285 away.
        const double distance = tuning.targetExplosionDistance * Engine::Random::Range(0.8f, 1.2f) * unit;
        const Engine::Vector2 direction = RandomDirection();
        display.targetExplosionPosition = {float(spawn.position.x + direction.x * distance),
                                           float(spawn.position.y + direction.y * distance)};
        // The burst owns these callbacks through _spawnedItems, so capturing a shared pointer
        // would make an ownership cycle.
        std::weak_ptr<LootBurst> weak = burst;
        display.onExplosionCompleted = [weak, i] {
            if (const auto self = weak.lock())
                self->_sprites[i].spread = true;
        };
        display.onCollected = [weak, i] {
            if (const auto self = weak.lock())
                self->Land(i);
        };
        burst->_spawnedItems.push_back(std::move(display));
    }
    // The tasks hold the burst while they run; it holds none of them back.
    TaskManager::CreateTask(burst->SpawnItems(burst, std::move(onLootsSpawned)))->Start();
    return burst;
}

// A parent 1080 high gives 108; without a parent, a RectTransform or a usable height the unit is
// 100. The flight asks again every frame, while the spread targets keep the unit from the start of
// the burst.
double LootBurst::Unit() const {
    const Engine::Node* parent = _parent.Get();
    const Engine::RectTransform* rect = parent != nullptr ? Engine::RectTransform::Of(parent) : nullptr;
    const double height = rect != nullptr ? rect->WorldBounds().height : 0;
    return std::isfinite(height) && height > 0 ? height / 10 : 100;
}

void LootBurst::Land(size_t index) {
    if (index >= _sprites.size() || _sprites[index].landed)
        return;
    // Set before the share is settled, so a call back into the burst from there can't settle it
    // twice.
    _sprites[index].landed = true;
    _sprites[index].spread = true;
    // Give and RemoveOffset may lead to the last owner letting go; this keeps the burst and the
    // sprite reference below valid.
    const std::shared_ptr<LootBurst> hold = shared_from_this();
    const LootSprite& sprite = _sprites[index].loot;
    if (sprite.lootType == nullptr)
        return;
    if (_offset.isOffset)
        sprite.lootType->RemoveOffset(sprite.amountOrData, _offset.groupId);
    else
        sprite.lootType->Give(sprite.amountOrData, _content);
}

void LootBurst::RaiseExplosionCollected() {
    // The callback is moved out and the member cleared before the call, so it runs at most once
    // even if it recycles the burst. The explicit nullptr matters because a moved-from
    // std::function is in an unspecified state.
    if (std::function<void()> raise = std::move(_onExplosionCollected)) {
        _onExplosionCollected = nullptr;
        raise();
    }
}

void LootBurst::RaiseAllCollected() {
    _finished = true;
    if (std::function<void()> raise = std::move(_onAllItemsCollected)) {
        _onAllItemsCollected = nullptr;
        raise();
    }
}

// Waits until every sprite has spread, then until every sprite has landed, and raises one callback
// after each wait. An empty burst passes both on the first step without yielding, because all_of
// is true for an empty list and none are left to land.
Engine::Routine LootBurst::SpawnItems(std::shared_ptr<LootBurst> self, std::function<void()> onLootsSpawned) {
    // `self` keeps the burst alive while it runs, whoever else lets it go.
    const std::weak_ptr<LootBurst> weak = self;
    {
        const auto burst = weak.lock();
        if (burst == nullptr)
            co_return;
        TaskManager::CreateTask(burst->ExplosionRoutine(burst))->Start();
    }
    if (onLootsSpawned)
        onLootsSpawned();
    while (true) {
        const auto burst = weak.lock();
        if (burst == nullptr || burst->_recycled)
            co_return;
        if (std::all_of(burst->_sprites.begin(), burst->_sprites.end(),
                        [](const Sprite& s) { return s.spread; }))
            break;
        co_yield nullptr;
    }
    size_t total = 0;
    {
        const auto burst = weak.lock();
        if (burst == nullptr || burst->_recycled)
            co_return;
        burst->RaiseExplosionCollected();
        // The baseline for noticing a landing: with 5 in flight, the first later check that finds
        // 1 to 4 left plays the sound.
        total = size_t(std::count_if(burst->_sprites.begin(), burst->_sprites.end(),
                                     [](const Sprite& s) { return !s.landed; }));
    }
    bool soundPlayed = false;
    while (true) {
        {
            const auto burst = weak.lock();
            if (burst == nullptr || burst->_recycled)
                co_return;
            const size_t left = size_t(std::count_if(burst->_sprites.begin(), burst->_sprites.end(),
                                                     [](const Sprite& s) { return !s.landed; }));
            if (left == 0) {
                burst->RaiseAllCollected();
                co_return;
            }
            if (left < total && !soundPlayed) {
                soundPlayed = true;
                if (ConfiguredClip clip = burst->_type->GetCollectedSound())
                    PlayConfiguredSound(clip, 1);
            }
        }
        co_yield nullptr;
    }
}

Engine::Routine LootBurst::ExplosionRoutine(std::shared_ptr<LootBurst> self) {
    const std::weak_ptr<LootBurst> weak = self;
    self.reset();
    double t = 0;
    if (const auto burst = weak.lock())
        burst->_target->OnCollectableItemSpawned();
    while (true) {
        const auto burst = weak.lock();
        if (burst == nullptr || burst->_recycled)
            co_return;
        if (t >= burst->_tuning.explosionDuration)
            break;
        // Each frame covers a share of the remaining way, so sprites start fast and slow down. At
        // 60 frames a second k is 0.025, and the default 0.2 seconds takes a sprite about a
        // quarter of the way. The clamp stops a long frame from overshooting.
        const double k = std::clamp(FrameStep() * 1.5, 0.0, 1.0);
        for (const LootItemDisplay& display : burst->_spawnedItems)
            if (Engine::Node* node = display.node.Get()) {
                Engine::Transform* transform = Engine::GetTransform(node);
                Engine::Vector3 at = transform->position();
                at.x += float((display.targetExplosionPosition.x - at.x) * k);
                at.y += float((display.targetExplosionPosition.y - at.y) * k);
                at.z = 0;
                transform->SetPosition(at);
            }
        t += FrameStep();
        co_yield nullptr;
    }
    Engine::Vector2 destination;
    {
        const auto burst = weak.lock();
        if (burst == nullptr || burst->_recycled)
            co_return;
        // Copies: a callback may change the list.
        std::vector<std::function<void()>> spread;
        for (const LootItemDisplay& display : burst->_spawnedItems)
            if (display.onExplosionCompleted)
                spread.push_back(display.onExplosionCompleted);
        // These only set the spread flags; SpawnItems sees them at its next step and raises the
        // explosion callback.
        for (const auto& done : spread)
            done();
        // Read once, after the spread, so the flight keeps heading for this point even if the
        // target moves later.
        destination = burst->_target->GetLootTargetWorldRect().center();
    }
    t = 0;
    while (true) {
        const auto burst = weak.lock();
        if (burst == nullptr || burst->_recycled)
            co_return;
        const double unit = burst->Unit();
        // Past this time every sprite left lands in this pass, wherever it is. Frames without a
        // usable delta time add nothing to t, so they don't bring it closer.
        const bool drain = t >= burst->_tuning.maxSecondsToDrain;
        // The index advances only past a sprite still flying, because erasing a landed display
        // moves the next one into slot i.
        for (size_t i = 0; i < burst->_spawnedItems.size();) {
            LootItemDisplay& display = burst->_spawnedItems[i];
            Engine::Node* node = display.node.Get();
            bool landed = drain || node == nullptr;
            if (!landed) {
                Engine::Transform* transform = Engine::GetTransform(node);
                Engine::Vector3 at = transform->position();
                const double dx = destination.x - at.x, dy = destination.y - at.y;
                const double distance = std::sqrt(dx * dx + dy * dy);
                // With a unit of 108, a sprite within 27 of the destination has landed; one
                // further off moves 1080 a second, or 18 a frame at 60 frames a second. Capping
                // the step at the distance keeps a long frame from overshooting.
                if (distance > kLandingDistance * unit) {
                    const double step = std::min(distance, FrameStep() * kFlightSpeed * unit);
                    if (distance >= kNoDistance) {
                        at.x += float(dx / distance * step);
                        at.y += float(dy / distance * step);
                    }
                    transform->SetPosition(at);
                } else {
                    landed = true;
                }
            }
            if (!landed) {
                ++i;
                continue;
            }
            // A display destroyed by someone else still pays its share.
            std::function<void()> collected = std::move(display.onCollected);
            Engine::Ref<Engine::Node> gone = display.node;
            burst->_spawnedItems.erase(burst->_spawnedItems.begin() + std::ptrdiff_t(i));
            if (collected) {
                burst->_target->DidCollect();
                collected();
            }
            if (Engine::Node* alive = gone.Get())
                Engine::Node::Destroy(alive);
            // DidCollect or the landing action may have recycled the burst, which empties
            // _spawnedItems and lands the rest, so the loop must stop.
            if (burst->_recycled)
                co_return;
        }
        if (drain || burst->_spawnedItems.empty())
            co_return;
        t += FrameStep();
        co_yield nullptr;
    }
}

void LootBurst::RecycleItemsNow() {
    if (_recycled)
        return;
    // Marked before anything runs, so a landing action or callback that recycles again returns at
    // once.
    _recycled = true;
    const std::shared_ptr<LootBurst> hold = shared_from_this();
    std::vector<LootItemDisplay> displays = std::move(_spawnedItems);
    _spawnedItems.clear();
    for (LootItemDisplay& display : displays) {
        if (display.onCollected)
            display.onCollected();
        if (Engine::Node* node = display.node.Get())
            Engine::Node::Destroy(node);
    }
    // Catches a share whose display has already left the list: if DidCollect recycles the burst,
    // ExplosionRoutine still holds that sprite's callback. Land skips shares already settled, and
    // so ignores the routine's late call as well.
    for (size_t i = 0; i < _sprites.size(); ++i)
        Land(i);
    // The routines see the mark at their next step and end.
    RaiseExplosionCollected();
    RaiseAllCollected();
}

// --- GameLootExplosion ------------------------------------------------------

std::shared_ptr<LootBurst> GameLootExplosion::Explode(std::shared_ptr<::LootType> type, LootPayload payload,
                                                      LootBurst::SpawnParameters spawn,
                                                      LootBurst::OffsetParameters offset,
                                                      std::function<void()> onLootsSpawned,
                                                      std::function<void()> onExplosionComplete,
                                                      std::function<void()> onAllItemsCollected) {
    LootBurst::Tuning tuning;
    if (const std::shared_ptr<LootConfigurationSettings> loaded = settings ? settings() : nullptr) {
        tuning.maxSingleExplosionSprites = std::max(0, loaded->maxSingleExplosionSprites());
        // The finite check has to come before the clamp: std::clamp passes a NaN through, and
        // since t >= NaN is never true, the phase would never end.
        const double duration = loaded->explosionDuration();
        const double drain = loaded->maxSecondsToDrain();
        // Design data: a phase that is no finite number, negative or very long is clamped.
        tuning.explosionDuration = std::isfinite(duration) ? std::clamp(duration, 0.0, 10.0) : 0.2;
        tuning.maxSecondsToDrain = std::isfinite(drain) ? std::clamp(drain, 0.0, 30.0) : 3.0;
    }
    return LootBurst::Explode(std::move(type), std::move(payload), std::move(spawn), offset, tuning,
                              displayParent ? displayParent() : nullptr, std::move(onLootsSpawned),
                              std::move(onExplosionComplete), std::move(onAllItemsCollected));
}

void GameLootExplosion::Explode(LootType type, double amount, const Engine::Vector3& worldPosition,
                                const std::string& sortingLayer, int32_t offsetGroupId,
                                std::function<void()> onAllCollected) {
    std::shared_ptr<::LootType> loot;
    if (catalog != nullptr) {
        // A value outside these cases leaves loot null, as a missing catalog does.
        // LootBurst::Explode then gives nothing and runs onAllCollected at once.
        switch (type) {
            case LootType::cash:
                loot = catalog->cash();
                break;
            case LootType::liquor:
                loot = catalog->liquor();
                break;
            case LootType::zoltcoins:
                loot = catalog->zoltcoins();
                break;
        }
    }
    // The panel paid already: the sprites lift its offset group as they land.
    Explode(std::move(loot), amount, {worldPosition, sortingLayer}, {true, offsetGroupId}, nullptr, nullptr,
            std::move(onAllCollected));
}
