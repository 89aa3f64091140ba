#pragma once
// The load of one design-data list into one of the repository's lists, for the
// content steps of the modules whose data the lists hold (data/DataKinds.h):
// the list asset is fetched by name (or handed in), its preload awaited, and
// its entries filed in order, each then found by its id. An entry whose asset
// could not be loaded is left out and named in the log; an absent list is
// logged and leaves the repository's list as it was.
//
// Every routine here counts its end on the repository (CountFileLoaded), as
// the stage's progress count expects of each list.
//
// Threading: main thread only; the routines run as frame-stepped tasks.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/DataManager.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace DataListLoading {

using Self = std::shared_ptr<DataManager>;

// Runs on each entry right after it is filed (before any entry is found by its id).
template <class Data>
using PerItem = std::function<void(DataManager&, const std::shared_ptr<Data>&)>;

// The field registry's name of an asset type.
template <class T>
std::string TypeName() {
    Engine::RegisterBuiltInAssetTypes();
    return Engine::Fields::NameOf<T>();
}

// "DataManager: "<name>" was not found; <skipped>", as the load logs a missing asset.
void LogMissing(const std::string& assetName, const std::string& skipped);

// Waits for the list's preload, then files its entries in order into target.
template <class List, class Data>
Engine::Routine PreloadAssetData(Self self, std::shared_ptr<List> list,
                                 DataManager::ManagedDataList<Data>* target, PerItem<Data> perItem,
                                 std::string listName) {
    const Engine::RoutineHandle preload = list->Preload();
    co_yield preload;
    for (auto& reference : list->dataReferenceList()) {
        if (!reference.IsAssetLoaded()) {
            Moorfield::Core::Debug::LogError("DataManager: the entry \"" + reference.path() + "\" of " +
                                             listName + " could not be loaded; it is left out.");
            continue;
        }
        std::shared_ptr<Data> data = reference.asset();
        target->Add(data);
        if (perItem)
            perItem(*self, data);
    }
    for (const std::shared_ptr<Data>& data : target->allData)
        target->AddLookup(data, listName);
}

// The list's entries into target; an absent list is logged.
template <class List, class Data>
Engine::Routine LoadListContent(Self self, std::shared_ptr<List> list,
                                DataManager::ManagedDataList<Data>* target, PerItem<Data> perItem,
                                std::string listName) {
    if (list != nullptr) {
        Engine::RoutineHandle preload =
            Moorfield::Core::TaskManager::CreateTask(
                PreloadAssetData<List, Data>(self, list, target, perItem, listName))
                ->Start();
        co_yield preload;
    } else {
        LogMissing(listName, "its entries are not loaded.");
    }
    self->CountFileLoaded();
}

// The list asset fetched by its name, then its entries into target.
template <class List, class Data>
Engine::Routine LoadListByName(Self self, std::string listName, DataManager::ManagedDataList<Data>* target,
                               PerItem<Data> perItem) {
    auto arrived = std::make_shared<std::shared_ptr<List>>();
    Engine::RoutineHandle fetch =
        Moorfield::Services::AssetManagement::AssetManager::Instance().GetAssetAsync(
            listName, TypeName<List>(),
            [arrived](std::shared_ptr<Engine::Asset> asset) {
                *arrived = std::dynamic_pointer_cast<List>(asset);
            },
            {});
    co_yield fetch;
    Engine::Routine content = LoadListContent<List, Data>(self, *arrived, target, perItem, listName);
    co_yield std::move(content);
}

}  // namespace DataListLoading
