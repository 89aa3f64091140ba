/*
 * Fills one dialog with a portrait, title and rarity line, then adds a row per perk by cloning a
 * template node. Awake hides that template and wires the close button; both Setup overloads fill
 * the header first, then choose which perk types get a row and hand each type to the
 * UpgradePerkItem on a fresh clone. Rows are appended to the container and not cleared here, so a
 * second Setup on the same dialog would add its rows to the earlier ones.
 */
#include "characters/screens/CharacterInfoDialog.h"

#include <utility>

#include "characters/Character.h"
#include "characters/CharacterTexts.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/UpgradePerkItem.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "player/ports/ContentMode.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

void CharacterInfoDialog::Awake() {
    _closeClick = DialogParts::OnClick(closeButton, [this] { HandleCloseButtonPress(); });
    // The template sits in the blueprint as a live node, so it is switched off here and only its
    // copies are seen.
    if (Engine::Node* templ = _upgradePerkItemBlueprint.Get())
        templ->SetActive(false);
}

std::string CharacterInfoDialog::GetRarityText(ItemRarity rarity, UserDataContent contentMode) {
    const DataManager* data = CardPorts::data();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    // Without localization settings the result is an empty string, which blanks the rarity label
    // instead of stopping the dialog.
    if (texts == nullptr)
        return std::string();
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            return texts->Get(CharacterTexts::eventString).GetLocalized();
        case UserDataContent::Permanent:
            return texts->GetRarityString(rarity);
        default:
            return std::string();
    }
}

void CharacterInfoDialog::ShowHeader(const std::shared_ptr<Engine::Sprite>& portrait,
                                     const std::string& title, ItemRarity rarity) {
    if (Engine::Node* container = _characterContainer.Get())
        if (auto* image = container->GetComponent<Engine::Image>()) {
            image->SetSprite(portrait);
            // With no portrait the alpha becomes 0: the image stays active but is fully
            // transparent. The next portrait brings it back to 1.
            image->color = Engine::Color{1, 1, 1, portrait ? 1.0f : 0.0f};
        }
    if (Engine::RichText* text = _titleText.Get())
        text->SetText(title);
    // With no content mode port the main game is assumed, so the label shows the rarity's name.
    const ContentMode* modes = CardPorts::Get().modes;
    if (Engine::RichText* text = _rarityText.Get())
        text->SetText(
            GetRarityText(rarity, modes != nullptr ? modes->contentMode() : UserDataContent::Permanent));
}

// Gives back an active copy of the row template, or null when the container or template is unset
// or the copy fails. Callers have to test for null before they look for a component on it.
Engine::Node* CharacterInfoDialog::NewRow() {
    Engine::Node* container = _upgradePerkItemContainer.Get();
    const Engine::Node* templ = _upgradePerkItemBlueprint.Get();
    if (container == nullptr || templ == nullptr)
        return nullptr;
    Engine::Node* row = Engine::Documents::Clone(*templ, container);
    if (row != nullptr)
        row->SetActive(true);
    return row;
}

void CharacterInfoDialog::Setup(std::shared_ptr<AbstractCharacterData> data) {
    if (!data)
        throw Engine::ArgumentNullException("abstractCharacterData");
    ShowHeader(data->GetDisplayIcon(), data->displayName(), data->GetRarity());
    if (std::dynamic_pointer_cast<RepeaterData>(data) != nullptr) {
        // A repeater's timer row needs its cycle times at each level: not drawn yet.
        return;
    }
    // The cast is only a test of the kind; the code below goes on using the base pointer.
    // Repeaters have already returned by now.
    if (std::dynamic_pointer_cast<CharacterData>(data) == nullptr)
        throw Engine::NotImplementedException("the character info shows characters, repeaters and costumes");
    // The perks at the first level, through a state that only shows the data.
    const std::shared_ptr<Character> shown = Character::MakeDisplayOnly(data);
    // The order of this list is the order of the rows.
    for (UpgradePerkType type : {UpgradePerkType::Payout, UpgradePerkType::TimerReduction,
                                 UpgradePerkType::Discount, UpgradePerkType::TapPower}) {
        // Tested before NewRow, so a type the data lacks leaves no blank row. Data with only
        // payout and tap power at level 1 ends up with two rows.
        if (!data->HasUpgradePerkAtLevel(type, PROGRESS_FIRST_LEVEL))
            continue;
        if (type == UpgradePerkType::Discount) {
            Debug::LogError("[CharacterInfoDialog] a discount perk has no row: " + data->GetDataName());
            continue;
        }
        Engine::Node* row = NewRow();
        if (auto* item = row != nullptr ? row->GetComponent<UpgradePerkItem>() : nullptr)
            item->Setup(*shown, type, true);
    }
}

void CharacterInfoDialog::Setup(std::shared_ptr<CostumeData> costume) {
    if (!costume)
        throw Engine::ArgumentNullException("costumeData");
    ShowHeader(costume->GetDisplayIcon(), costume->displayName(), costume->GetRarity());
    for (const auto& bonus : costume->bonuses()) {
        if (!bonus)
            continue;
        // One combined perk stands for the bonus at level 1; both multipliers below are read from
        // it.
        const UpgradePerk perk = UpgradePerkUtilities::CombineAdditivePerks(
            bonus->GetPerksUpToUpgradeLevel(PROGRESS_FIRST_LEVEL), true);
        std::vector<UpgradePerkType> types;
        if (bonus->businessInfluence == BusinessInfluence::TapPower) {
            types.push_back(UpgradePerkType::TapPower);
        } else {
            // A multiplier of 1 changes nothing and gets no row. Payout 1.5 with speed 1 gives a
            // payout row alone; 2 and 2 give payout, then timer; 1 and 1 give none.
            if (perk.payoutMultiplier() > 1)
                types.push_back(UpgradePerkType::Payout);
            if (perk.speedMultiplier() > 1)
                types.push_back(UpgradePerkType::TimerReduction);
        }
        for (UpgradePerkType type : types) {
            Engine::Node* row = NewRow();
            // The same perk goes in as the current and the next value, because this dialog
            // presents a single level.
            if (auto* item = row != nullptr ? row->GetComponent<UpgradePerkItem>() : nullptr)
                item->Setup(type, perk, perk, true);
        }
    }
}

void CharacterInfoDialog::RegisterType() {
    // The initializer of a function-local static runs once, so later calls skip the registration.
    static const bool once = [] {
        UpgradePerkItem::RegisterType();
        using F = Engine::Fields;
        using D = CharacterInfoDialog;
        // The strings are the names under which blueprints find these fields. Renaming a member is
        // free, but changing its string breaks the blueprints that use it.
        F::Register<D, Engine::SerializableComponent>(
            "CharacterInfoDialog",
            {F::Field("_characterContainer", &D::_characterContainer), F::Field("_titleText", &D::_titleText),
             F::Field("_rarityText", &D::_rarityText),
             F::Field("_upgradePerkItemContainer", &D::_upgradePerkItemContainer),
             F::Field("_upgradePerkItemBlueprint", &D::_upgradePerkItemBlueprint),
             F::Field("closeButton", &D::closeButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
