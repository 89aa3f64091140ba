#pragma once
// The sample's two character providers, both scene components:
// AssetCharacterDataProvider reads the characters from assets and hands out the
// enemies in turn, starting again at the first after the last;
// RandomCharacterDataProvider makes them up from its names and attack ranges.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Example/ICharacterDataProvider.h"
#include "engine/Component.h"

namespace Moorfield::Core::Example {

class AssetCharacterDataProvider : public Engine::Component, public ICharacterDataProvider {
public:
    const CharacterDataAsset* _playerData = nullptr;
    std::vector<const CharacterDataAsset*> _enemiesData;

    void Load(std::function<void(ICharacterDataProvider*)> onLoaded) override;
    CharacterData GetPlayerData() override;
    // Throws IndexOutOfRangeException when there are no enemies.
    CharacterData GetNextEnemyData() override;

private:
    size_t _enemyIndex = 0;
};

class RandomCharacterDataProvider : public Engine::Component, public ICharacterDataProvider {
public:
    std::vector<std::string> _names;
    uint32_t _playerMinAtq = 0;
    uint32_t _playerMaxAtq = 0;
    uint32_t _enemyMinAtq = 0;
    uint32_t _enemyMaxAtq = 0;

    void Load(std::function<void(ICharacterDataProvider*)> onLoaded) override;
    CharacterData GetPlayerData() override { return _player; }
    CharacterData GetNextEnemyData() override;

private:
    CharacterData Generate(uint32_t minAtq, uint32_t maxAtq) const;

    std::vector<CharacterClass> _classes;
    CharacterData _player;
};

}  // namespace Moorfield::Core::Example
