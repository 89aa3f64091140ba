/*
 * Resolves the map asset's references on request and loads its panel art ahead of use. Preload
 * starts one task that resets the ready flags, starts a separate task for each panel list and,
 * when a footer path is set, one for the bottom image, then keeps yielding until isPreloaded finds
 * the five flags set. The load routines work through raw pointers into the asset, so after a wait
 * they test the lifetime watch before they touch it again.
 */
#include "data/records/MapConfigurationData.h"

#include <memory>

#include "core/tasks/TaskManager.h"
#include "data/records/CoreFieldCodecs.h"

MOORFIELD_RECORD_DESCRIBE(MapScreenCharacter, MOORFIELD_MAP_SCREEN_CHARACTER)
MOORFIELD_RECORD_DESCRIBE(MapConfigurationData, MOORFIELD_MAP_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData;
using Moorfield::Services::AssetManagement::LoadedAsset;

std::shared_ptr<BusinessData> MapConfigurationData::oilRefineryBusiness() const {
    if (oilRefineryBusinessData.path().empty())
        return nullptr;
    return LoadedAsset(oilRefineryBusinessData);
}

const AssetReferenceAbstractCharacterData* MapConfigurationData::GetMapScreenCharacterForKey(
    const std::string& key) const {
    // Built on the first call and then kept, so the character list should be complete before
    // anyone looks up a key. With the keys "a", "b", "a" the table holds a at 0 and b at 1.
    if (!_mapScreenCharactersLookupCache) {
        std::unordered_map<std::string, size_t> cache;
        // Keys are unique; a repeated key keeps its first entry.
        for (size_t i = 0; i < mapScreenCharacters.size(); ++i)
            cache.emplace(mapScreenCharacters[i].characterKey, i);
        _mapScreenCharactersLookupCache = std::move(cache);
    }
    auto it = _mapScreenCharactersLookupCache->find(key);
    // The size test covers a list that has become shorter since the table was built.
    if (it == _mapScreenCharactersLookupCache->end() || it->second >= mapScreenCharacters.size())
        return nullptr;
    return &mapScreenCharacters[it->second].characterData;
}

bool MapConfigurationData::IsEventDialogType(const Moorfield::Core::Type* type) const {
    if (type == nullptr)
        return false;
    for (const Moorfield::Core::TypeReference& listed : _eventDialogTypes)
        if (listed.type() == type)
            return true;
    return false;
}

bool MapConfigurationData::IsTopBusiness(const BusinessData* businessData) const {
    if (_businessesAllowedAtTopOfMap.empty())
        return oilRefineryBusiness().get() == businessData;
    for (const auto& reference : _businessesAllowedAtTopOfMap) {
        const auto listed = LoadedAsset(reference);
        // The null test keeps a reference without an asset from matching a null argument.
        if (listed != nullptr && listed.get() == businessData)
            return true;
    }
    return false;
}

Engine::RoutineHandle MapConfigurationData::Preload() {
    auto task = Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()));
    return task->Start();
}

// The flag means finished, not succeeded: a list that fails to load still sets it, as otherwise
// the wait in PreloadRoutine would never end. A list that did load sets it only after its own
// blueprints are in.
Engine::Routine MapConfigurationData::PreloadList(ListRef* list, bool* flag, Engine::LifetimeWatch alive) {
    auto load = Moorfield::Core::TaskManager::CreateTask(list->LoadAsyncRoutine(nullptr));
    Engine::RoutineHandle loading = load->Start();
    co_yield loading;
    if (!alive)
        co_return;
    if (auto loaded = list->asset()) {
        auto preload = Moorfield::Core::TaskManager::CreateTask(loaded->Preload());
        Engine::RoutineHandle preloading = preload->Start();
        co_yield preloading;
        if (!alive)
            co_return;
    }
    *flag = true;
}

Engine::Routine MapConfigurationData::PreloadBottomSprite(MapConfigurationData* self,
                                                          Engine::LifetimeWatch alive) {
    // The cabin and ocean paths serve only as a condition here; the footer is the one image
    // loaded. If either path is unset, the flag is set without a load.
    if (self->bottomMapSpriteFooter.IsAssetPathAssigned() &&
        self->bottomMapSpriteCabin.IsAssetPathAssigned() &&
        self->bottomMapSpriteOcean.IsAssetPathAssigned()) {
        auto load =
            Moorfield::Core::TaskManager::CreateTask(self->bottomMapSpriteFooter.LoadAsyncRoutine(nullptr));
        Engine::RoutineHandle loading = load->Start();
        co_yield loading;
        if (!alive)
            co_return;
    }
    self->_bottomMapSpritePreloaded = true;
}

Engine::Routine MapConfigurationData::PreloadRoutine(MapConfigurationData* self,
                                                     Engine::LifetimeWatch alive) {
    // Cleared before the tasks start, so that a repeated Preload waits for its own loads and does
    // not end at once on the flags of the last run.
    self->_mapPanelItemPreloaded = false;
    self->_mapPanelItemEndPreloaded = false;
    self->_mapPanelBGPreloaded = false;
    self->_mapPanelBGEndPreloaded = false;
    using Moorfield::Core::TaskManager;
    TaskManager::CreateTask(PreloadList(&self->mapPanelItemBlueprints, &self->_mapPanelItemPreloaded, alive))
        ->Start();
    TaskManager::CreateTask(
        PreloadList(&self->mapPanelItemEndBlueprints, &self->_mapPanelItemEndPreloaded, alive))
        ->Start();
    TaskManager::CreateTask(PreloadList(&self->mapPanelBGBlueprints, &self->_mapPanelBGPreloaded, alive))
        ->Start();
    TaskManager::CreateTask(
        PreloadList(&self->mapPanelBGEndBlueprints, &self->_mapPanelBGEndPreloaded, alive))
        ->Start();
    if (self->bottomMapSpriteFooter.IsAssetPathAssigned()) {
        self->_bottomMapSpritePreloaded = false;
        TaskManager::CreateTask(PreloadBottomSprite(self, alive))->Start();
    } else {
        // With no footer there is no task to set this flag, so it is set here to let the loop
        // below end.
        self->_bottomMapSpritePreloaded = true;
    }
    // The watch is tested first because isPreloaded reads the asset's members.
    while (alive && !self->isPreloaded())
        co_yield nullptr;
}
