/*
 * Shows a character's costumes in a fixed set of slots and lets the player put on an owned one.
 * Setup stores the character, listens for its equip event and calls Refresh, which rebuilds the
 * list and redraws every slot from it. _shown links drawing and input: Refresh records which
 * costume each slot holds, and a press looks its costume up there. The word from stateTextAt is
 * both the label and the rule for whether a slot can be pressed.
 */
#include "characters/screens/CostumeSelectorDialog.h"

#include <cctype>
#include <utility>

#include "characters/CostumeSelectorPages.h"
#include "characters/cards/CardText.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"

namespace {

using CardText::Upper;

}  // namespace

// Gathers one slot's separate fields as pointers, so the loops can treat all slots alike. The
// pointers refer to members of this dialog and are valid only while it lives. Any index above 1
// gives the last slot, so callers must keep the index in range.
CostumeSelectorDialog::Slot CostumeSelectorDialog::SlotAt(size_t index) {
    switch (index) {
        case 0:
            return {&_slot0, &_slot0Button, &_slot0Picture, &_slot0Name, &_slot0State};
        case 1:
            return {&_slot1, &_slot1Button, &_slot1Picture, &_slot1Name, &_slot1State};
        default:
            return {&_slot2, &_slot2Button, &_slot2Picture, &_slot2Name, &_slot2State};
    }
}

void CostumeSelectorDialog::Awake() {
    // Wired once, with the index captured by value. The handler reads _shown when pressed, so it
    // stays right however often Refresh changes what the slot holds.
    for (size_t i = 0; i < kSlots; ++i)
        _clicks[i] = DialogParts::OnClick(*SlotAt(i).button, [this, i] { HandleSlotPressed(i); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] {
        // Presses that arrive once the dialog is closed are dropped, so closing is not started
        // twice.
        if (!isClosed())
            HandleCloseButtonPress();
    });
}

void CostumeSelectorDialog::Setup(std::shared_ptr<AbstractCharacterData> character) {
    _character = std::move(character);
    // The former character's subscription is dropped first, so its equips no longer redraw this
    // dialog. With a null character it stays empty, the title is blank, the count reads "0 / 0"
    // and every slot is hidden.
    _equipped = {};
    if (_character != nullptr)
        _equipped = _character->onCostumeEquip.Subscribe([this] { Refresh(); });
    DialogParts::SetLabel(_titleText,
                          Upper(_character != nullptr ? _character->displayName() : std::string()));
    Refresh();
}

bool CostumeSelectorDialog::IsOwned(const std::shared_ptr<CostumeData>& costume) const {
    // The default costume comes with the character, whether or not a record of it was saved.
    return costume != nullptr && _character != nullptr &&
           (costume == _character->defaultCostume() || costume->IsUnlocked());
}

// Empty for an index out of range, an empty slot or no character. Ownership is tested before
// wearing, so a costume that is not owned reads "LOCKED" even if it is the current one.
std::string CostumeSelectorDialog::stateTextAt(size_t index) const {
    // The conditional makes a temporary shared pointer, and binding it to a const reference keeps
    // it alive to the end of the method.
    const std::shared_ptr<CostumeData>& costume = index < kSlots ? _shown[index] : nullptr;
    if (costume == nullptr || _character == nullptr)
        return {};
    if (!IsOwned(costume))
        return "LOCKED";
    return _character->currentCostumeData() == costume ? "WORN" : "WEAR";
}

void CostumeSelectorDialog::Refresh() {
    std::vector<std::shared_ptr<CostumeData>> order;
    if (_character != nullptr)
        order = CostumeSelectorPages::ScrollOrder(*_character);
    // Counted over the whole order, not just the costumes that fit the slots: with five costumes
    // of which two are owned the label reads "2 / 5", whatever the slots show.
    size_t owned = 0;
    for (const std::shared_ptr<CostumeData>& costume : order)
        owned += IsOwned(costume) ? 1 : 0;
    DialogParts::SetLabel(_countText, std::to_string(owned) + " / " + std::to_string(order.size()));
    for (size_t i = 0; i < kSlots; ++i) {
        // Slots past the end of the list are set to null, not merely hidden, so stateTextAt gives
        // an empty text for them and a press has no effect.
        _shown[i] = i < order.size() ? order[i] : nullptr;
        const Slot slot = SlotAt(i);
        if (Engine::Node* root = slot.root->Get())
            root->SetActive(_shown[i] != nullptr);
        if (_shown[i] == nullptr)
            continue;
        DialogParts::SetLabel(*slot.name, _shown[i]->GetDisplayName());
        // Must follow the assignment to _shown above, because stateTextAt reads the costume from
        // there.
        const std::string state = stateTextAt(i);
        DialogParts::SetLabel(*slot.state, state);
        if (Engine::Image* picture = slot.picture->Get()) {
            const std::shared_ptr<Engine::Sprite> sprite = _shown[i]->GetDisplayIcon();
            picture->SetSprite(sprite);
            picture->node()->SetActive(sprite != nullptr);
        }
        // Only an owned costume that is not worn can be pressed. The word is compared as text here
        // and in HandleSlotPressed, so a change to it in stateTextAt must be made in all three
        // places.
        if (Engine::Button* button = slot.button->Get())
            button->SetInteractable(state == "WEAR");
    }
}

void CostumeSelectorDialog::HandleSlotPressed(size_t index) {
    // The state is worked out again at the press instead of relying on the button, since it may
    // have changed after the last redraw.
    if (index >= kSlots || isClosed() || _character == nullptr || stateTextAt(index) != "WEAR")
        return;
    // Held: the equip's listeners may drop the dialog's or anyone's hold on them.
    const std::shared_ptr<AbstractCharacterData> character = _character;
    const std::shared_ptr<CostumeData> costume = _shown[index];
    Engine::Ref<CostumeSelectorDialog> self(this);
    character->EquipCostume(costume);
    // The equip's listeners may have destroyed the dialog, hence the check through the Ref. The
    // explicit Refresh keeps the slots right without depending on the equip event.
    if (CostumeSelectorDialog* alive = self.Get())
        alive->Refresh();
}

void CostumeSelectorDialog::OnDestroy() {
    // Released first, because its handler captures a bare this and must not run while the dialog
    // is being torn down.
    _equipped = {};
    _character.reset();
    DialogBase::OnDestroy();
}

void CostumeSelectorDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = CostumeSelectorDialog;
        // The names must match those used in the blueprint. Adding a slot means adding its five
        // fields here, a case in SlotAt and a matching kSlots.
        std::vector<Engine::FieldDescription> fields = {Fields::Field("_titleText", &D::_titleText),
                                                        Fields::Field("_countText", &D::_countText),
                                                        Fields::Field("_closeButton", &D::_closeButton),
                                                        Fields::Field("_slot0", &D::_slot0),
                                                        Fields::Field("_slot1", &D::_slot1),
                                                        Fields::Field("_slot2", &D::_slot2),
                                                        Fields::Field("_slot0Button", &D::_slot0Button),
                                                        Fields::Field("_slot1Button", &D::_slot1Button),
                                                        Fields::Field("_slot2Button", &D::_slot2Button),
                                                        Fields::Field("_slot0Picture", &D::_slot0Picture),
                                                        Fields::Field("_slot1Picture", &D::_slot1Picture),
                                                        Fields::Field("_slot2Picture", &D::_slot2Picture),
                                                        Fields::Field("_slot0Name", &D::_slot0Name),
                                                        Fields::Field("_slot1Name", &D::_slot1Name),
                                                        Fields::Field("_slot2Name", &D::_slot2Name),
                                                        Fields::Field("_slot0State", &D::_slot0State),
                                                        Fields::Field("_slot1State", &D::_slot1State),
                                                        Fields::Field("_slot2State", &D::_slot2State)};
        Fields::Register<D, Engine::SerializableComponent>("CostumeSelectorDialog", std::move(fields));
        return true;
    }();
    (void)once;
}
