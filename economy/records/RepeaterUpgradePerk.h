#pragma once
// One level's perk of a repeater: the reward its collection yields at that
// level and how much faster its timer runs.
//
// Threading: main thread.

#include <memory>

#include "data/records/RecordFields.h"
#include "economy/records/IUpgradePerk.h"
#include "engine/Fields.h"

class CrateItemDataBase;
namespace Moorfield::Services::AssetManagement {
class AssetReferenceDataAsset;
}

class RepeaterUpgradePerk : public Engine::Record, public IUpgradePerk {
public:
    RepeaterUpgradePerk();
    ~RepeaterUpgradePerk() override;
    RepeaterUpgradePerk(const RepeaterUpgradePerk&);
    RepeaterUpgradePerk& operator=(const RepeaterUpgradePerk&);

    // The reward crate item, as a reference to its data asset (a crate item is
    // a data asset of one of the crate item kinds).
    Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceDataAsset> _reward;
    float _speedMultiplier = 1.0f;

    float speedMultiplier() const { return _speedMultiplier; }

    // The reward crate item, loaded on first use; null without one (or when
    // the referenced asset is no crate item).
    std::shared_ptr<CrateItemDataBase> reward() const;
    // speedMultiplier for TimerReduction, 1 for every other kind.
    double GetMultiplier(UpgradePerkType type) const override;
    // TimerReduction while the speed multiplier is above 1; Reward always.
    bool HasUpgradePerk(UpgradePerkType type) const override;
    // Speeds add (the other's minus 1); rewards are not combined.
    void Add(const IUpgradePerk& other) override;
    void ClampToMinimumAdditiveValues() override;
    std::shared_ptr<CrateItemDataBase> GetReward() const override { return reward(); }

    static std::vector<Engine::FieldDescription> SerialisedFields();
};
