#pragma once
// SeasonUnlockDisplay: a small label saying from which season something
// unlocks: a title and the season's number.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "engine/Documents.h"
#include "engine/RichText.h"

class AbstractCharacterData;

namespace Features::Screens::CharacterScreen {

class SeasonUnlockDisplay : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _seasonText;  // may be absent
    Engine::ComponentReference<Engine::RichText> _seasonNumberText;

    void Setup(const std::string& title, int32_t seasonNumber);
    // The character's unlock season as the number.
    void Setup(const std::string& title, const AbstractCharacterData& character);
    void Show(bool visible);

    static void RegisterType();
};

}  // namespace Features::Screens::CharacterScreen
