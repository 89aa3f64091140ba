#pragma once
// The characters of the dependency-container sample: a player character and a
// stream of enemies, each with a name, an attack value and a class.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

namespace Moorfield::Core::Example {

enum class CharacterClass { Knight = 0, Assassin = 1, Thief = 2 };

const char* ToString(CharacterClass characterClass);

class CharacterData {
public:
    CharacterData() = default;
    CharacterData(std::string name, uint32_t atq, Example::CharacterClass characterClass)
        : _name(std::move(name)), _atq(atq), _characterClass(characterClass) {}

    const std::string& Name() const { return _name; }
    uint32_t Atq() const { return _atq; }
    Example::CharacterClass CharacterClass() const { return _characterClass; }

private:
    std::string _name;
    uint32_t _atq = 0;
    Example::CharacterClass _characterClass = Example::CharacterClass::Knight;
};

// A design-data asset holding one character.
class CharacterDataAsset {
public:
    CharacterDataAsset() = default;
    explicit CharacterDataAsset(CharacterData data) : _data(std::move(data)) {}
    const CharacterData& Data() const { return _data; }

private:
    CharacterData _data;
};

}  // namespace Moorfield::Core::Example
