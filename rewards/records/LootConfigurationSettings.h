#pragma once
// The loot presentation tuning, a built-in resource ("Data/Settings/LootSettings"):
// the burst's tuning and the loot types, each a plain record here that the
// loot presentation builds its types from (rewards/loot/LootTypes.h).
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/RecordFields.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

// One look of a sprite-rank loot type: what one sprite of it stands for.
class LootTypeSpriteRankSettings : public Engine::Record {
public:
    Moorfield::Services::AssetManagement::AssetReferenceSprite _sprite;
    double _amount = 0;
};

class LootTypeSettings : public Engine::Record {
public:
    enum class Kind : int32_t { Currency = 0, Card = 1 };
    // The key the configuration's look-up and the four main types use.
    std::string _name;
    Kind _kind = Kind::Currency;
    UserDataCurrency _currency = UserDataCurrency::None;
    std::string _displayName;
    int32_t _desiredSpriteCount = 0;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _displaySprite;
    std::vector<LootTypeSpriteRankSettings> _lootSpriteRanks;
};

MOORFIELD_ENUM_FIELD(LootTypeSettings::Kind);

class LootConfigurationSettings : public Engine::Asset {
public:
    // Item displays made ready at start-up (the pool's size).
    int32_t _maxExplosionSprites = 0;
    // Most sprites one burst shows.
    int32_t _maxSingleExplosionSprites = 0;
    // Seconds of a burst's spreading phase.
    float _explosionDuration = 0.2f;
    float _explosionStrength = 1;
    // Seconds of flight after which every sprite still flying lands at once.
    float _maxSecondsToDrain = 3;
    float _drainMaxStrength = 30;
    float _minForceToStayAlive = 0.02f;
    std::vector<LootTypeSettings> _lootTypes;
    // The names of the main game's four types among _lootTypes.
    std::string _cashType, _liquorType, _zoltcoinsType, _cardType;

    int32_t maxExplosionSprites() const { return _maxExplosionSprites; }
    int32_t maxSingleExplosionSprites() const { return _maxSingleExplosionSprites; }
    float explosionDuration() const { return _explosionDuration; }
    float maxSecondsToDrain() const { return _maxSecondsToDrain; }
    const std::vector<LootTypeSettings>& lootTypes() const { return _lootTypes; }
};

// Registers LootConfigurationSettings and its records. Idempotent.
void RegisterLootConfigurationTypes();
