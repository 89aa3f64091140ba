/*
 * Writes a season's title and number into two optional labels and shows or hides the node that
 * carries them.
 */
#include "characters/screens/SeasonUnlockDisplay.h"

#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/Node.h"

namespace Features::Screens::CharacterScreen {

// Each label is filled on its own, so a layout may leave out either one.
void SeasonUnlockDisplay::Setup(const std::string& title, int32_t seasonNumber) {
    if (Engine::RichText* text = _seasonText.Get())
        text->SetText(title);
    if (Engine::RichText* number = _seasonNumberText.Get())
        number->SetText(std::to_string(seasonNumber));
}

// Takes the number from the character's unlock season and leaves the writing to the overload
// above.
void SeasonUnlockDisplay::Setup(const std::string& title, const AbstractCharacterData& character) {
    Setup(title, character.unlockSeason());
}

// Switches the whole node, not just the two labels.
void SeasonUnlockDisplay::Show(bool visible) {
    node()->SetActive(visible);
}

void SeasonUnlockDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = SeasonUnlockDisplay;
        F::Register<D, Engine::SerializableComponent>(
            "SeasonUnlockDisplay",
            {F::Field("_seasonText", &D::_seasonText), F::Field("_seasonNumberText", &D::_seasonNumberText)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
