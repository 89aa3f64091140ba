#pragma once
// Where the sample's characters come from. Load calls back with the provider
// once it is ready; then the player and the enemies can be read.
//
// Threading: main thread only.

#include <functional>

#include "core/Example/CharacterData.h"

namespace Moorfield::Core::Example {

class ICharacterDataProvider {
public:
    virtual ~ICharacterDataProvider() = default;
    virtual void Load(std::function<void(ICharacterDataProvider*)> onLoaded) = 0;
    virtual CharacterData GetPlayerData() = 0;
    virtual CharacterData GetNextEnemyData() = 0;
};

}  // namespace Moorfield::Core::Example
