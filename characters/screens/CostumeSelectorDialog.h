#pragma once
// CostumeSelectorDialog (lookup key "CostumeSelectorDialog"): a character's
// costumes in the selector's order (the default one first, then the unlocked,
// then the locked ones), each with its picture, its name and what a tap does:
// "WORN" for the one the character wears, "WEAR" for another unlocked one (a
// tap equips it), "LOCKED" for the rest. The count line reads "{0} / {1}"
// unlocked. The default costume counts as owned: it comes with the character. Shows up to kSlots costumes;
// the blueprint's slots beyond the character's costumes are hidden.
//
// The map opens it for a character tapped at its business; the character
// screen may open it by key and call Setup.
//
// Threading: main thread.

#include <array>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;
class CostumeData;

class CostumeSelectorDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "CostumeSelectorDialog";
    static constexpr size_t kSlots = 3;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _countText;
    Engine::ComponentReference<Engine::Button> _closeButton;
    // Slot i: its node, button, picture, name and state.
    Engine::NodeReference _slot0, _slot1, _slot2;
    Engine::ComponentReference<Engine::Button> _slot0Button, _slot1Button, _slot2Button;
    Engine::ComponentReference<Engine::Image> _slot0Picture, _slot1Picture, _slot2Picture;
    Engine::ComponentReference<Engine::RichText> _slot0Name, _slot1Name, _slot2Name, _slot0State, _slot1State,
        _slot2State;

    void Setup(std::shared_ptr<AbstractCharacterData> character);
    // Equips the costume of that slot when it is unlocked and not worn.
    void HandleSlotPressed(size_t index);
    void Refresh();

    const std::shared_ptr<CostumeData>& costumeAt(size_t index) const { return _shown[index]; }
    std::string stateTextAt(size_t index) const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Slot {
        Engine::NodeReference* root;
        Engine::ComponentReference<Engine::Button>* button;
        Engine::ComponentReference<Engine::Image>* picture;
        Engine::ComponentReference<Engine::RichText>*name, *state;
    };
    Slot SlotAt(size_t index);
    bool IsOwned(const std::shared_ptr<CostumeData>& costume) const;

    std::shared_ptr<AbstractCharacterData> _character;
    std::array<std::shared_ptr<CostumeData>, kSlots> _shown;
    std::array<Engine::Subscription, kSlots> _clicks;
    Engine::Subscription _closeClick, _equipped;
};
