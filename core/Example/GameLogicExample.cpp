/*
 * Runs the sample's fight screen. Init stores the collaborators and the player, then draws the
 * first enemy through the same path as the next-enemy button. A fight compares the stored player
 * and enemy and writes the result text. Canvases and character panels are optional and skipped
 * when null.
 */
#include "core/Example/GameLogicExample.h"

#include "engine/Format.h"

namespace Moorfield::Core::Example {

const char* ToString(CombatResult result) {
    switch (result) {
        case CombatResult::Enemy:
            return "Enemy";
        case CombatResult::Draw:
            return "Draw";
        case CombatResult::Player:
            return "Player";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

void CharacterUI::Show(const CharacterData& data) {
    _nameText = Engine::Format("Name: {0}", data.Name());
    _classText = Engine::Format("Class: {0}", ToString(data.CharacterClass()));
    _atqText = Engine::Format("Atq: {0}", data.Atq());
}

void GameLogicExample::Awake() {
    if (_fightCanvas)
        _fightCanvas->SetActive(false);
    if (_resultCanvas)
        _resultCanvas->SetActive(false);
}

void GameLogicExample::Init(ICharacterDataProvider* characterDataProvider, ICombatResolver* combatResolver) {
    _characterDataProvider = characterDataProvider;
    _combatResolver = combatResolver;
    _player = _characterDataProvider->GetPlayerData();
    if (_playerUI)
        _playerUI->Show(_player);
    // Comes last because it reads the provider stored above; it also switches the canvases from
    // their hidden start state.
    OnNextEnemyButton();
}

void GameLogicExample::OnNextEnemyButton() {
    // A press before Init has no provider to draw from and changes nothing.
    if (!_characterDataProvider)
        return;
    _enemy = _characterDataProvider->GetNextEnemyData();
    if (_enemyUI)
        _enemyUI->Show(_enemy);
    if (_resultCanvas)
        _resultCanvas->SetActive(false);
    if (_fightCanvas)
        _fightCanvas->SetActive(true);
}

void GameLogicExample::OnFightButton() {
    if (!_combatResolver)
        return;
    // Resolves against the enemy last drawn, so repeated presses fight the same one. The fight
    // canvas is left as it is.
    _resultText = Engine::Format("Result: {0}", ToString(_combatResolver->Resolve(_player, _enemy)));
    if (_resultCanvas)
        _resultCanvas->SetActive(true);
}

}  // namespace Moorfield::Core::Example
