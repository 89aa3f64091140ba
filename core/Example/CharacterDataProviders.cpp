/*
 * Supplies the sample's characters, either from data assets or by random generation. Load runs its
 * callback before it returns, handing over the provider itself. For assets it restarts the enemy
 * sequence; for random characters it fills the class pool and fixes the player, while each enemy
 * is generated on request.
 */
#include "core/Example/CharacterDataProviders.h"

#include "core/SystemExceptions.h"
#include "engine/Random.h"

namespace Moorfield::Core::Example {

const char* ToString(CharacterClass characterClass) {
    switch (characterClass) {
        case CharacterClass::Knight:
            return "Knight";
        case CharacterClass::Assassin:
            return "Assassin";
        case CharacterClass::Thief:
            return "Thief";
    }
    return "?";
}

void AssetCharacterDataProvider::Load(std::function<void(ICharacterDataProvider*)> onLoaded) {
    _enemyIndex = 0;
    if (onLoaded)
        onLoaded(this);
}

CharacterData AssetCharacterDataProvider::GetPlayerData() {
    if (!_playerData)
        throw NullReferenceException(kNullReferenceMessage);
    return _playerData->Data();
}

CharacterData AssetCharacterDataProvider::GetNextEnemyData() {
    if (_enemiesData.empty())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    // Wrapping happens on the read after the last enemy: with two assets the index goes 0, 1, 2,
    // and the 2 becomes 0 here.
    if (_enemyIndex >= _enemiesData.size())
        _enemyIndex = 0;
    // The index advances before the null check, so a null entry throws once and the next call
    // moves past it.
    const CharacterDataAsset* enemy = _enemiesData[_enemyIndex++];
    if (!enemy)
        throw NullReferenceException(kNullReferenceMessage);
    return enemy->Data();
}

void RandomCharacterDataProvider::Load(std::function<void(ICharacterDataProvider*)> onLoaded) {
    _classes = {CharacterClass::Knight, CharacterClass::Assassin, CharacterClass::Thief};
    // The class pool must be filled first, since Generate falls back to Knight when it is empty.
    _player = Generate(_playerMinAtq, _playerMaxAtq);
    if (onLoaded)
        onLoaded(this);
}

CharacterData RandomCharacterDataProvider::GetNextEnemyData() {
    return Generate(_enemyMinAtq, _enemyMaxAtq);
}

CharacterData RandomCharacterDataProvider::Generate(uint32_t minAtq, uint32_t maxAtq) const {
    std::string name;
    if (!_names.empty())
        name = _names[Engine::Random::Range(0, static_cast<int32_t>(_names.size()))];
    // The cast below drops the fraction, so the upper bound is raised by one to give maxAtq a full
    // share: for 5 to 8, a draw of 8.7 yields 8.
    const float atq = Engine::Random::Range(static_cast<float>(minAtq), static_cast<float>(maxAtq) + 1.0f);
    const CharacterClass characterClass =
        _classes.empty() ? CharacterClass::Knight
                         : _classes[Engine::Random::Range(0, static_cast<int32_t>(_classes.size()))];
    return CharacterData(std::move(name), static_cast<uint32_t>(atq), characterClass);
}

}  // namespace Moorfield::Core::Example
