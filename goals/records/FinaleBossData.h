#pragma once
// FinaleBossData: the season finale's boss, one per season (the season names
// it): the character fought, the fight's length and the reward bars the
// player fills one after the other by tapping, each with the crate shown as
// the prize while it fills (and given when it is the last bar filled; the
// first bar's crate when none was).
//
// Amounts from the design data are held to what a fight can use (logged):
// a duration that is NaN or below 0 is 0, one above MAX_DURATION (infinite
// too) is MAX_DURATION; a bar whose health is not a finite amount above 0
// cannot be filled (barHealth() gives +infinity), so a broken bar ends the
// fight by time-up instead of filling at once.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/DataReferences.h"
#include "engine/Bundles.h"

class CrateData;

class FinaleBossData : public Engine::Asset {
public:
    static constexpr float MAX_DURATION = 3600.0f;

    class RewardBar : public Engine::Record {
    public:
        double _barHealth = 0;
        Moorfield::Services::AssetManagement::AssetReferenceCrateData _rewardCrateAssetReference;

        // The damage that fills the bar; +infinity for a health the bar
        // cannot be filled with.
        double barHealth() const;
        std::shared_ptr<CrateData> rewardCrate() const;
        // The crate's number of rewards; 0 without a crate.
        int32_t numberOfRewards() const;
    };

    // --- the design data ---
    Moorfield::Services::AssetManagement::AssetReferenceCharacterData _bossCharacterDataAssetReference;
    float _duration = 0;
    std::vector<RewardBar> _rewardBars;
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData _plotPointDataAssetReference;
    // The boss's picture on the fight's stage.
    Moorfield::Services::AssetManagement::AssetReferenceSprite _bossSpriteAssetReference;

    // Seconds of the fight, held to 0..MAX_DURATION.
    float duration() const;
    const std::vector<RewardBar>& rewardBars() const { return _rewardBars; }
    int32_t barCount() const { return int32_t(_rewardBars.size()); }
    // The bar at the index; null outside the list.
    const RewardBar* bar(int32_t index) const;
    // The level of the reward for a fight that ended with `barIndex` bars
    // filled: the last bar filled, the first when none was (max(barIndex - 1,
    // 0)), held to the list; -1 when the boss has no bars.
    int32_t RewardLevel(int32_t barIndex) const;
    // The crate of that level; null when there is none.
    std::shared_ptr<CrateData> RewardCrate(int32_t barIndex) const;
    // The boss's picture; null without one.
    std::shared_ptr<Engine::Sprite> bossSprite() const;
    // The boss character's display name; empty without a character.
    std::string bossDisplayName() const;
    bool hasPlotPoint() const { return !_plotPointDataAssetReference.path().empty(); }
};

// Registers FinaleBossData, its bar record and its reference. Idempotent.
void RegisterFinaleBossDataTypes();
