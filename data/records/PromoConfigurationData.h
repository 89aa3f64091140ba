#pragma once
// The promotion lists: the base list of promo offers, its timed and seasonal
// kind with the first-time buyer pack ("PromoSettings.asset", and the event's
// own), and its global kind ("GlobalPromoConfigurationData.asset").
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/records/ConfigurationReferences.h"
#include "data/records/PromoData.h"
#include "data/records/RecordFields.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

class BasePromoConfigurationData : public Engine::Asset {
    using PromoRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferencePromoData>;
#define MOORFIELD_BASE_PROMO_CONFIGURATION_DATA(F, H, P) H(PromoRefs, _promoData, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_BASE_PROMO_CONFIGURATION_DATA)

public:
    using Promo = std::shared_ptr<PromoData>;

    // Loads every promo, one after another; the handle of the started task.
    Engine::RoutineHandle PreloadAssets();
    // Appends the reference unless a listed promo has the same reference name
    // (then logs an error naming both and gives false).
    bool AddPromoData(const Moorfield::Services::AssetManagement::AssetReferencePromoData& promo);
    // Removes the first listed promo with the same reference name.
    bool RemovePromoData(const PromoData& promo);
    // Whether the very same promo asset is listed.
    bool ContainsPromo(const PromoData& promo) const;
    // Every listed promo, in order (a reference whose asset is missing is left out).
    std::vector<Promo> GetAllPromoData() const;
    // The first promo of that reference name; null for none.
    Promo GetPromoData(const std::string& referenceName) const;
    // The promo at that position; null (and an error logged) outside the list.
    Promo GetPromoData(int32_t id) const;
    // The first promo whose class is exactly T and that satisfies the
    // predicate; a subclass of T does not count.
    template <class T>
    std::shared_ptr<T> GetPromoData(const std::function<bool(const T&)>& predicate) const {
        for (const Promo& promo : GetAllPromoData())
            if (promo != nullptr && typeid(*promo) == typeid(T) && predicate(static_cast<const T&>(*promo)))
                return std::static_pointer_cast<T>(promo);
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetPromoData(const std::string& referenceName) const {
        return GetPromoData<T>(std::function<bool(const T&)>(
            [&](const T& promo) { return promo.promoReferenceName() == referenceName; }));
    }

    const std::vector<Moorfield::Services::AssetManagement::AssetReferencePromoData>& promoData() const {
        return _promoData;
    }

private:
    static Engine::Routine PreloadRoutine(BasePromoConfigurationData* self, Engine::LifetimeWatch alive);
    Moorfield::Data::OwnLifetime _life;
};

class PromoConfigurationData : public BasePromoConfigurationData {
    using PackRef = Moorfield::Services::AssetManagement::AssetReferenceFirstTimeBuyerPackData;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
#define MOORFIELD_PROMO_CONFIGURATION_DATA(F, H, P)                                    \
    F(int32_t, _firstTimeBuyerPackSeason, firstTimeBuyerPackSeason, 2)                 \
    F(int32_t, _firstTimeBuyerPackCompletedGoals, firstTimeBuyerPackCompletedGoals, 0) \
    H(PackRef, _firstTimeBuyerPackData, )                                              \
    H(BlueprintRef, _firstTimeBuyerPackBlueprint, )                                    \
    F(float, _canShowPromoCheckIntervalSeconds, canShowPromoCheckIntervalSeconds, 5.0f)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_PROMO_CONFIGURATION_DATA)

public:
    std::shared_ptr<FirstTimeBuyerPackCardData> firstTimeBuyerPackData() const;
    std::shared_ptr<Blueprint> firstTimeBuyerPackBlueprint() const;
};

class GlobalPromoConfigurationData : public BasePromoConfigurationData {
#define MOORFIELD_GLOBAL_PROMO_CONFIGURATION_DATA(F, H, P)                       \
    F(bool, _fetchPromosOnApplicationFocus, fetchPromosOnApplicationFocus, true) \
    F(bool, _fetchPromosOnTimer, fetchPromosOnTimer, true)                       \
    F(int32_t, _fetchFrequencyInMinutes, fetchFrequencyInMinutes, 20)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_GLOBAL_PROMO_CONFIGURATION_DATA)
};
