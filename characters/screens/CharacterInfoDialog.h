#pragma once
// CharacterInfoDialog (lookup key "CharacterInfoDialog"): a character,
// repeater or costume as an offer shows it: its portrait, name, rarity and
// the perks it brings at its first level, one row each.
//
// Rows are copies of the blueprint's own row template (an UpgradePerkItem).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/ItemRarity.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;
class CostumeData;

namespace Features::Screens::CharacterScreen {

class CharacterInfoDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "CharacterInfoDialog";
    static constexpr int32_t PROGRESS_FIRST_LEVEL = 1;

    Engine::NodeReference _characterContainer;
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::RichText> _rarityText;
    Engine::NodeReference _upgradePerkItemContainer;
    Engine::NodeReference _upgradePerkItemBlueprint;
    Engine::ComponentReference<Engine::Button> closeButton;

    // A character's rows: payout, timer and tap power of its first level; a
    // repeater shows none yet. Null throws Engine::ArgumentNullException;
    // another kind Engine::NotImplementedException (after the portrait,
    // title and rarity are set).
    void Setup(std::shared_ptr<AbstractCharacterData> data);
    // A costume's rows: per bonus, tap power always for a tap-power bonus,
    // else payout and timer where its first level improves them.
    void Setup(std::shared_ptr<CostumeData> costume);

    // The event's word in an event, the rarity's name in the main game.
    static std::string GetRarityText(ItemRarity rarity, UserDataContent contentMode);

    static void RegisterType();

protected:
    void Awake() override;

private:
    void ShowHeader(const std::shared_ptr<Engine::Sprite>& portrait, const std::string& title,
                    ItemRarity rarity);
    Engine::Node* NewRow();

    Engine::Subscription _closeClick;
};

}  // namespace Features::Screens::CharacterScreen
