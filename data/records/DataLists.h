#pragma once
// Data-asset lists of typed references, the two kinds the design data is built
// from:
//  - AssetReferenceDataList: `dataList` converts every reference to its data
//    asset; Preload starts every entry's load in one frame (so a list's bundle
//    reads overlap) and ends when each entry has loaded and each entry that
//    preloads assets of its own (IPreloadable) has done so. An entry whose asset
//    cannot be found counts as finished when its load reports its end.
//  - PreloadableDataList: deals its references over a fixed number of lanes;
//    each lane loads its references one after another, the lanes side by side,
//    so no more loads than lanes are in flight.
//
// Also here: AbstractSkin (the base of the skin data assets) and the data-name
// marker. The concrete lists are registered with the field registry by the
// module whose data they list (characters, economy, goals, story), where that
// data's type is complete.
//
// Threading: main thread only; "side by side" means several frame-stepped
// tasks advancing in the same frames.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "data/records/DataReferences.h"
#include "data/records/IPreloadable.h"
#include "engine/Bundles.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"

namespace DataListDetail {
// The file name of a stored path without its folders and its extension.
std::string_view FileStem(std::string_view path);
}  // namespace DataListDetail

template <class TAssetReference, class TData>
class AssetReferenceDataList : public Engine::Asset {
public:
    std::vector<TAssetReference> _dataList;

    // A new list on every call, one entry per reference, each its asset (loaded
    // when not cached) or nothing when it cannot be found.
    std::vector<std::shared_ptr<TData>> dataList() {
        std::vector<std::shared_ptr<TData>> out;
        out.reserve(_dataList.size());
        for (TAssetReference& reference : _dataList)
            out.push_back(reference.asset());
        return out;
    }
    std::vector<TAssetReference>& dataReferenceList() { return _dataList; }

    Engine::RoutineHandle Preload() {
        return Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()))->Start();
    }

    // Enumerates the references, not the data.
    typename std::vector<TAssetReference>::iterator begin() { return _dataList.begin(); }
    typename std::vector<TAssetReference>::iterator end() { return _dataList.end(); }

    // The first reference whose path's bare file name is `name`; its asset, or nothing.
    std::shared_ptr<TData> GetAssetByName(std::string_view name) {
        for (TAssetReference& reference : _dataList)
            if (DataListDetail::FileStem(reference.path()) == name)
                return reference.asset();
        return nullptr;
    }
    // Loads nothing.
    bool HasAssetWithName(std::string_view name) const {
        for (const TAssetReference& reference : _dataList)
            if (DataListDetail::FileStem(reference.path()) == name)
                return true;
        return false;
    }

    // The stored fields of a concrete list.
    static std::vector<Engine::FieldDescription> ListFields() {
        return {Engine::Fields::Field("_dataList", &AssetReferenceDataList::_dataList)};
    }

private:
    static Engine::Routine PreloadRoutine(AssetReferenceDataList* self, Engine::LifetimeWatch alive) {
        auto finished = std::make_shared<size_t>(0);
        const size_t count = self->_dataList.size();
        if (count == 0)
            co_return;
        auto onLoaded = [finished](Moorfield::Services::AssetManagement::WeakReference<TData>& reference) {
            // The load has reported its outcome: read the cache, do not try again.
            std::shared_ptr<TData> data = reference.IsAssetLoaded() ? reference.asset() : nullptr;
            if (auto* preloadable = dynamic_cast<IPreloadable*>(data.get()))
                preloadable->Preload([finished] { ++*finished; });
            else
                ++*finished;
        };
        for (TAssetReference& reference : self->_dataList)
            Moorfield::Core::TaskManager::CreateTask(reference.LoadAsyncRoutine(onLoaded))->Start();
        while (alive && *finished < count)
            co_yield nullptr;
    }

    Moorfield::Services::AssetManagement::ReferenceLife _life;
};

template <class AssetReferenceType, class TData>
class PreloadableDataList : public Engine::Asset {
public:
    // The lanes of the current preload; made afresh by each preload.
    std::vector<std::vector<AssetReferenceType*>> _sublists;

    virtual std::vector<AssetReferenceType>& GetAssetReferenceList() = 0;
    virtual int GetSublistCount() const = 0;

    Engine::RoutineHandle Preload() {
        return Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()))->Start();
    }

    bool SublistsAreEmpty() const {
        const size_t lanes = size_t(std::max(0, GetSublistCount()));
        for (size_t i = 0; i < lanes && i < _sublists.size(); ++i)
            if (!_sublists[i].empty())
                return false;
        return true;
    }

private:
    static Engine::Routine PreloadRoutine(PreloadableDataList* self, Engine::LifetimeWatch alive) {
        const int lanes = self->GetSublistCount();
        std::vector<AssetReferenceType>& references = self->GetAssetReferenceList();
        if (lanes <= 0 && !references.empty())
            throw std::invalid_argument("A preloadable data list needs at least one lane for its references");
        self->_sublists.assign(size_t(std::max(0, lanes)), {});
        for (size_t i = 0; i < references.size(); ++i)
            self->_sublists[i % size_t(lanes)].push_back(&references[i]);
        for (size_t lane = 0; lane < self->_sublists.size(); ++lane)
            Moorfield::Core::TaskManager::CreateTask(PreloadSublistRoutine(self, alive, lane))->Start();
        do {
            co_yield nullptr;
        } while (alive && !self->SublistsAreEmpty());
    }

    static Engine::Routine PreloadSublistRoutine(PreloadableDataList* self, Engine::LifetimeWatch alive,
                                                 size_t lane) {
        // A later preload replaces the lanes; this one works through its own copy.
        const std::vector<AssetReferenceType*> work = self->_sublists[lane];
        for (AssetReferenceType* reference : work) {
            if (!alive)
                co_return;
            Engine::Routine load = reference->LoadAsyncRoutine(nullptr);
            co_yield std::move(load);
        }
        if (alive && lane < self->_sublists.size())
            self->_sublists[lane].clear();
    }

    Moorfield::Services::AssetManagement::ReferenceLife _life;
};

// The concrete lists.
class BusinessAssetReferenceDataList
    : public AssetReferenceDataList<AssetReferenceBusinessData, BusinessData> {};
class CharacterAssetReferenceDataList
    : public AssetReferenceDataList<AssetReferenceAbstractCharacterData, AbstractCharacterData> {};
class CostumeAssetReferenceDataList : public AssetReferenceDataList<AssetReferenceCostumeData, CostumeData> {
};
class ShardsAssetReferenceDataList : public AssetReferenceDataList<AssetReferenceShardData, ShardData> {};
class SeasonAssetReferenceDataList : public AssetReferenceDataList<AssetReferenceSeasonData, SeasonData> {};
class PlotPointAssetReferenceDataList
    : public AssetReferenceDataList<AssetReferencePlotPointSequenceData, PlotPointSequenceData> {};

class BusinessDataSortedList : public PreloadableDataList<AssetReferenceBusinessData, BusinessData> {
public:
    std::vector<AssetReferenceBusinessData> _businessData;
    std::vector<AssetReferenceBusinessData>& GetAssetReferenceList() override { return _businessData; }
    int GetSublistCount() const override { return 5; }
};
class CharacterDataSortedList
    : public PreloadableDataList<AssetReferenceAbstractCharacterData, AbstractCharacterData> {
public:
    std::vector<AssetReferenceAbstractCharacterData> _characterData;
    std::vector<AssetReferenceAbstractCharacterData>& GetAssetReferenceList() override {
        return _characterData;
    }
    int GetSublistCount() const override { return 6; }
};
class CostumeDataSortedList : public PreloadableDataList<AssetReferenceCostumeData, CostumeData> {
public:
    std::vector<AssetReferenceCostumeData> _costumeData;
    std::vector<AssetReferenceCostumeData>& GetAssetReferenceList() override { return _costumeData; }
    int GetSublistCount() const override { return 6; }
};
class ShardDataList : public PreloadableDataList<AssetReferenceShardData, ShardData> {
public:
    std::vector<AssetReferenceShardData> _shardData;
    std::vector<AssetReferenceShardData>& GetAssetReferenceList() override { return _shardData; }
    int GetSublistCount() const override { return 6; }
};

// The base of the skin data assets: a data asset that re-dresses a TData.
template <class TData>
class AbstractSkin : public Engine::Asset {};

// Marks a string field as holding a data name, for editor tooling only.
class DataNameStringAttribute {};
