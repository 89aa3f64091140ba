/*
 * Keeps an ordered list of promo references and answers look-ups by reference name, position or
 * identity. Each look-up resolves the references through LoadedAsset and passes over those that
 * give null. PreloadAssets loads the list in a task of its own, one reference at a time, while the
 * list may still change. Adding and removing go by reference name, which keeps the names of the
 * resolved promos distinct as they are added.
 */
#include "data/records/PromoConfigurationData.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/records/CoreFieldCodecs.h"

MOORFIELD_RECORD_DESCRIBE(BasePromoConfigurationData, MOORFIELD_BASE_PROMO_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(PromoConfigurationData, MOORFIELD_PROMO_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(GlobalPromoConfigurationData, MOORFIELD_GLOBAL_PROMO_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::AssetReferencePromoData;
using Moorfield::Services::AssetManagement::LoadedAsset;

Engine::RoutineHandle BasePromoConfigurationData::PreloadAssets() {
    auto task = Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()));
    return task->Start();
}

Engine::Routine BasePromoConfigurationData::PreloadRoutine(BasePromoConfigurationData* self,
                                                           Engine::LifetimeWatch alive) {
    // By position: a promo added meanwhile is loaded too, and a removed one is not touched.
    for (size_t i = 0; alive && i < self->_promoData.size(); ++i) {
        // The loop tests the watch before it reads the list size, so once the asset is gone, the
        // routine ends after the current wait without touching it.
        auto task = Moorfield::Core::TaskManager::CreateTask(self->_promoData[i].LoadAsyncRoutine(nullptr));
        Engine::RoutineHandle load = task->Start();
        co_yield load;
    }
}

bool BasePromoConfigurationData::AddPromoData(const AssetReferencePromoData& promo) {
    const auto added = LoadedAsset(promo);
    // Without a resolved asset there is no name to compare, so such a reference is appended
    // unchecked and the result is true.
    if (added != nullptr)
        for (const auto& reference : _promoData) {
            const auto listed = LoadedAsset(reference);
            if (listed != nullptr && listed->promoReferenceName() == added->promoReferenceName()) {
                Moorfield::Core::Debug::LogError("BasePromoConfigurationData: " + added->name +
                                                 " has the same reference name as " + listed->name + " (" +
                                                 added->promoReferenceName() + "); not added");
                return false;
            }
        }
    _promoData.push_back(promo);
    return true;
}

bool BasePromoConfigurationData::RemovePromoData(const PromoData& promo) {
    for (auto it = _promoData.begin(); it != _promoData.end(); ++it) {
        const auto listed = LoadedAsset(*it);
        // Matching goes by name, so a different asset object with the same reference name is
        // removed too; ContainsPromo compares addresses instead.
        if (listed != nullptr && listed->promoReferenceName() == promo.promoReferenceName()) {
            // Erasing invalidates the iterator, so the method must return here and not go on with
            // the loop.
            _promoData.erase(it);
            return true;
        }
    }
    return false;
}

bool BasePromoConfigurationData::ContainsPromo(const PromoData& promo) const {
    return std::any_of(_promoData.begin(), _promoData.end(), [&](const AssetReferencePromoData& reference) {
        return LoadedAsset(reference).get() == &promo;
    });
}

// Positions in the result can differ from the ids GetPromoData takes: if the second of three
// references has no asset, the third promo is at 1 here, but its id stays 2.
std::vector<BasePromoConfigurationData::Promo> BasePromoConfigurationData::GetAllPromoData() const {
    std::vector<Promo> promos;
    for (const auto& reference : _promoData)
        if (auto promo = LoadedAsset(reference))
            promos.push_back(std::move(promo));
    return promos;
}

BasePromoConfigurationData::Promo BasePromoConfigurationData::GetPromoData(
    const std::string& referenceName) const {
    for (const auto& reference : _promoData) {
        auto promo = LoadedAsset(reference);
        if (promo != nullptr && promo->promoReferenceName() == referenceName)
            return promo;
    }
    return nullptr;
}

BasePromoConfigurationData::Promo BasePromoConfigurationData::GetPromoData(int32_t id) const {
    // With three references, the ids 0 to 2 are accepted; -1 and 3 log an error.
    if (id < 0 || size_t(id) >= _promoData.size()) {
        Moorfield::Core::Debug::LogError("Attempting to retrieve invalid global promo id " +
                                         std::to_string(id));
        return nullptr;
    }
    // Null is possible here as well, without a logged error, when the reference at a valid
    // position has no asset.
    return LoadedAsset(_promoData[size_t(id)]);
}

std::shared_ptr<FirstTimeBuyerPackCardData> PromoConfigurationData::firstTimeBuyerPackData() const {
    return LoadedAsset(_firstTimeBuyerPackData);
}

std::shared_ptr<Blueprint> PromoConfigurationData::firstTimeBuyerPackBlueprint() const {
    return LoadedAsset(_firstTimeBuyerPackBlueprint);
}
