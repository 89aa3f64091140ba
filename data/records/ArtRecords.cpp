/*
 * Serves the sprites of the rarity and currency records through LoadedAsset, which loads on
 * demand, and offers routines that fill the same references ahead of use. Both Preload methods
 * hand PreloadImages pointers to the record's own reference members, so the record has to stay at
 * its address until the routine ends. PreloadImages runs LoadSpriteAsset as a separate task for
 * each image and yields its handle before it turns to the next.
 */
#include "data/records/ArtRecords.h"

#include "core/tasks/TaskManager.h"
#include "data/records/ConfigurationReferences.h"

using Moorfield::Services::AssetManagement::AssetReferenceSprite;
using Moorfield::Services::AssetManagement::LoadedAsset;

std::shared_ptr<Engine::Sprite> RaritySettings::panelBackingSprite() const {
    return LoadedAsset(_panelBackingSprite);
}
std::shared_ptr<Engine::Sprite> RaritySettings::cardBackingSprite() const {
    return LoadedAsset(_cardBackingSprite);
}
std::shared_ptr<Engine::Sprite> RaritySettings::cardBackingSpriteMini() const {
    return LoadedAsset(_cardBackingSpriteMini);
}

std::shared_ptr<Engine::Sprite> CurrencySettings::icon() const {
    return LoadedAsset(_icon);
}
std::shared_ptr<Engine::Sprite> CurrencySettings::altIcon() const {
    return LoadedAsset(_altIcon);
}
std::shared_ptr<Engine::Sprite> CurrencySettings::creditIcon() const {
    return LoadedAsset(_creditIcon);
}
std::shared_ptr<Engine::Sprite> CurrencySettings::cardBackingSprite() const {
    return LoadedAsset(_cardBackingSprite);
}
std::shared_ptr<Engine::Sprite> CurrencySettings::cardBackingSpriteMini() const {
    return LoadedAsset(_cardBackingSpriteMini);
}

Engine::Routine LoadSpriteAsset(AssetReferenceSprite* reference) {
    if (reference == nullptr || reference->path().empty()) {
        // A missing or pathless reference still yields once and then ends normally, so a caller
        // waiting on the handle needs no special case.
        co_yield nullptr;
        co_return;
    }
    // The task is a local of the coroutine, so it lives in the frame while the routine is
    // suspended on the handle.
    auto task = Moorfield::Core::TaskManager::CreateTask(reference->LoadAsyncRoutine(nullptr));
    Engine::RoutineHandle load = task->Start();
    co_yield load;
    co_yield nullptr;
}

namespace {

// Loads the images one after another, waits a frame and calls back with the record.
template <class R>
Engine::Routine PreloadImages(R* record, std::vector<AssetReferenceSprite*> references,
                              std::function<void(R&)> onPreloadDone) {
    // The list is a by-value parameter and therefore part of the coroutine frame; it outlasts the
    // return of Preload.
    for (AssetReferenceSprite* reference : references) {
        auto task = Moorfield::Core::TaskManager::CreateTask(LoadSpriteAsset(reference));
        Engine::RoutineHandle load = task->Start();
        co_yield load;
    }
    co_yield nullptr;
    // Calling an empty std::function would throw, so the callback is optional only because of this
    // test.
    if (onPreloadDone)
        onPreloadDone(*record);
}

}  // namespace

Engine::Routine RaritySettings::Preload(std::function<void(RaritySettings&)> onPreloadDone) {
    return PreloadImages(this, {&_panelBackingSprite, &_cardBackingSprite, &_cardBackingSpriteMini},
                         std::move(onPreloadDone));
}

Engine::Routine CurrencySettings::Preload(std::function<void(CurrencySettings&)> onPreloadDone) {
    return PreloadImages(this,
                         {&_icon, &_altIcon, &_creditIcon, &_cardBackingSprite, &_cardBackingSpriteMini},
                         std::move(onPreloadDone));
}
