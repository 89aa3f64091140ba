#pragma once
// How the sample decides a fight: CombatResolver lets the higher attack win
// (equal attacks draw); PlayerWinCombatResolver always lets the player win.
//
// Threading: any thread (no state).

#include "core/Example/CharacterData.h"

namespace Moorfield::Core::Example {

enum class CombatResult { Enemy = -1, Draw = 0, Player = 1 };

const char* ToString(CombatResult result);

class ICombatResolver {
public:
    virtual ~ICombatResolver() = default;
    virtual CombatResult Resolve(const CharacterData& player, const CharacterData& enemy) const = 0;
};

class CombatResolver : public ICombatResolver {
public:
    CombatResult Resolve(const CharacterData& player, const CharacterData& enemy) const override {
        if (player.Atq() > enemy.Atq())
            return CombatResult::Player;
        if (player.Atq() < enemy.Atq())
            return CombatResult::Enemy;
        return CombatResult::Draw;
    }
};

class PlayerWinCombatResolver : public ICombatResolver {
public:
    CombatResult Resolve(const CharacterData&, const CharacterData&) const override {
        return CombatResult::Player;
    }
};

}  // namespace Moorfield::Core::Example
