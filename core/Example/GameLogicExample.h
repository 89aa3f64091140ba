#pragma once
// The sample's fight screen. CharacterUI shows one character as three lines of
// text. GameLogicExample hides its fight and result canvases at creation;
// Init shows the player and the first enemy on the fight canvas; the
// next-enemy button brings the fight canvas back with the next enemy; the
// fight button resolves the fight and shows the result canvas.
//
// The buttons call OnNextEnemyButton / OnFightButton.
//
// Threading: main thread only.

#include <string>

#include "core/Example/CombatResolvers.h"
#include "core/Example/ICharacterDataProvider.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace Moorfield::Core::Example {

class CharacterUI : public Engine::Component {
public:
    void Show(const CharacterData& data);

    std::string _nameText;
    std::string _classText;
    std::string _atqText;
};

class GameLogicExample : public Engine::Component {
public:
    Engine::Node* _fightCanvas = nullptr;
    Engine::Node* _resultCanvas = nullptr;
    CharacterUI* _playerUI = nullptr;
    CharacterUI* _enemyUI = nullptr;
    std::string _resultText;

    void Awake() override;
    void Init(ICharacterDataProvider* characterDataProvider, ICombatResolver* combatResolver);

    void OnNextEnemyButton();
    void OnFightButton();

private:
    ICharacterDataProvider* _characterDataProvider = nullptr;
    ICombatResolver* _combatResolver = nullptr;
    CharacterData _player;
    CharacterData _enemy;
};

}  // namespace Moorfield::Core::Example
